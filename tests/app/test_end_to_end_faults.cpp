// The built program in a hostile world, driven over its command bus as an
// outside script would: special files among the pictures, a disk that fills
// up, commands sent back to back, a damaged preferences file and the
// system's signals to end. Nothing waits a fixed time: the scripts wait for
// the notifications (or the alert in the program's log).
#include "E2ESession.h"
#include "framework/files/FolderItem.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

// A picture that JPEG cannot squeeze much: its file is a good 30 KB.
void WritePicture(const QString &path, int seed) {
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * seed) & 255, (y * 7 + seed) & 255, (x ^ y) & 255));
    ASSERT_TRUE(image.save(path, "JPEG", 90)) << path.toStdString();
}

QByteArray Read(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The session's folder Photos with two pictures, beach.jpg and forest.jpg.
QString BeachAndForest(const E2E::Session &s) {
    const QString photos = s.Folder("Photos");
    WritePicture(photos + "/beach.jpg", 3);
    WritePicture(photos + "/forest.jpg", 5);
    return photos;
}

int Count(const QStringList &list, const QString &value) {
    return int(list.count(value));
}

// A folder as the world makes them: a FIFO named like a picture, an empty
// and a cut-short picture, control characters and markup in the
// descriptions file.
TEST(EndToEndFaults, AFolderOfOddFilesHoldsNoCommandAndPublishesOnlyItsPictures) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(photos + "/pic.jpg").constData(), 0600), 0);
    {
        QFile cut(photos + "/cut.jpg"), empty(photos + "/empty.jpg"),
            lines(photos + "/descriptions");
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly) && empty.open(QIODevice::WriteOnly) &&
                    lines.open(QIODevice::WriteOnly));
        cut.write(Read(photos + "/beach.jpg").left(3000));
        // Lines of beach, cut, empty, forest: the folder's order.
        static const char text[] = "Sea\0side <script>alert(1)</script>\ncut\nempty\n"
                                   "Green\x01\x1b[31m forest\x7f\n";
        lines.write(text, sizeof text - 1);
    }

    const E2E::Session::Result r = s.Run("odd_files.sh", {{"PHOTOS", photos}, {"ALERTS", "3"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    for (const char *id : {"MKTS", "MKPG", "RSZI"})
        EXPECT_TRUE(r.out.contains(QString(id) + ": (true,)")) << id << r.trace;
    EXPECT_TRUE(r.out.contains("STILL: (false,)")) << r.trace;
    // The pictures have their pages; the FIFO is no picture and is left be.
    EXPECT_TRUE(QFile::exists(photos + "/html/beach.html"));
    EXPECT_TRUE(QFile::exists(photos + "/html/forest.html"));
    for (const char *odd : {"pic", "cut", "empty"})
        EXPECT_FALSE(QFile::exists(photos + "/html/" + odd + ".html")) << odd;
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(photos + "/pic.jpg").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(photos + "/empty.jpg").size(), 0);
    EXPECT_FALSE(QFile::exists(photos + "/originals/cut.jpg"));
    EXPECT_FALSE(QFile::exists(photos + "/originals/empty.jpg"));
    // Each command names the files that are no pictures once, after its
    // notification; the FIFO is no entry at all.
    const QStringList alerts = s.Alerts();
    EXPECT_EQ(alerts.size(), 3) << alerts.join('\n');
    for (const QString &alert : alerts) {
        EXPECT_EQ(alert.count("/cut.jpg"), 1) << alert;
        EXPECT_EQ(alert.count("/empty.jpg"), 1) << alert;
        EXPECT_FALSE(alert.contains("pic.jpg")) << alert;
    }
    // The descriptions reach the pages as text, without their controls.
    const QByteArray beach = Read(photos + "/html/beach.html");
    EXPECT_TRUE(beach.contains("Seaside &lt;script&gt;alert(1)&lt;/script&gt;")) << beach.data();
    EXPECT_TRUE(Read(photos + "/html/forest.html").contains("Green[31m forest"));
    for (const QString &page : E2E::FilesUnder(photos)) {
        if (!page.endsWith(".html"))
            continue;
        const QByteArray bytes = Read(photos + "/" + page);
        EXPECT_FALSE(bytes.contains("<script>alert")) << page;
        for (char c : bytes)
            EXPECT_FALSE((uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                         uchar(c) == 0x7F)
                << page << " holds the byte " << int(uchar(c));
    }
}

struct DiskCase {
    const char *name;
    const char *bytes; // what fits on the disk
    bool closeFails;
};

void PrintTo(const DiskCase &c, std::ostream *os) {
    *os << c.name;
}

class EndToEndFullDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(EndToEndFullDisk, NothingIsLostAndTheRunStopsWithOneAlert) {
    SKIP_WITHOUT_BUS();
    const DiskCase &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    QMap<QString, QByteArray> originals;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        WritePicture(photos + "/" + name, 11 + i * 17);
        originals.insert(name, Read(photos + "/" + name));
    }
    QMap<QString, QString> env{{"PHOTOS", photos}, {"VG_DISK_BYTES", c.bytes}};
    if (c.closeFails)
        env.insert("VG_DISK_CLOSE", "1");
    const E2E::Session::Result r = s.Run("full_disk.sh", env);
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("MKPG: (true,)")) << r.trace;
    EXPECT_TRUE(r.out.contains("STILL: (false,)")) << r.trace;

    // One alert, naming the disk; and no success is posted.
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n') << r.trace;
    EXPECT_TRUE(alerts[0].contains("is full")) << alerts[0];
    EXPECT_TRUE(alerts[0].contains('"' + QStorageInfo(photos).rootPath() + '"')) << alerts[0];
    const QStringList notices = s.Notifications();
    for (const char *success : {"Make all completed", "All images resized"})
        EXPECT_EQ(Count(notices, success), 0) << success;
    // The thumbnails, made side by side, may all have fitted; then they are
    // all there, and whole.
    if (Count(notices, "Thumbs created") > 0) {
        for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
            const QString mini =
                photos + "/mini/" + QFileInfo(it.key()).completeBaseName() + "small.jpg";
            EXPECT_FALSE(QImage(mini).isNull()) << mini;
        }
    }

    // Every picture is whole at its name, or its backup is; no empty file
    // and no part-written one is left anywhere.
    for (auto it = originals.cbegin(); it != originals.cend(); ++it) {
        const QByteArray now = Read(photos + "/" + it.key());
        if (now != it.value()) {
            EXPECT_EQ(Read(photos + "/originals/" + it.key()), it.value()) << it.key();
        }
        EXPECT_FALSE(now.isEmpty()) << it.key();
    }
    for (const QString &file : E2E::FilesUnder(photos)) {
        EXPECT_GT(QFileInfo(photos + "/" + file).size(), 0) << file;
        EXPECT_FALSE(QFileInfo(file).fileName().startsWith('.')) << file;
    }
}

const DiskCase kDiskCases[] = {
    {"FullAfterAFewPictures", "60000", false},
    {"FullFromTheStart", "0", false},
    {"EveryCloseFails", "1000000000", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, EndToEndFullDisk, ::testing::ValuesIn(kDiskCases),
                         TestSupport::NameOfCase());

// A folder that takes nothing, whoever runs the program (root too: the
// stand-in holds it to the folder's read-only state, which permissions alone
// would not). Make pages says which folder and why, once, and claims nothing.
TEST(EndToEndFaults, MakePagesOnAReadOnlyFolderNamesTheFolderAndTheCauseOnce) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const QStringList before = E2E::FilesUnder(photos);
    ASSERT_TRUE(QFile::setPermissions(photos, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup));
    const E2E::Session::Result r =
        s.Run("read_only.sh", {{"PHOTOS", photos}, {"VG_DISK_READONLY", "1"}});
    QFile::setPermissions(photos, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("MKPG: (true,)")) << r.trace;
    EXPECT_TRUE(r.out.contains("STILL: (false,)")) << r.trace;
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << r.trace;
    EXPECT_TRUE(alerts[0].contains('"' + photos + '"')) << alerts[0];
    EXPECT_TRUE(alerts[0].contains(QString::fromLocal8Bit(std::strerror(EACCES)))) << alerts[0];
    QStringList claims = s.Notifications();
    claims.removeAll("Folder read");
    EXPECT_TRUE(claims.isEmpty()) << claims.join(", ");
    EXPECT_EQ(E2E::FilesUnder(photos), before);
}

TEST(EndToEndFaults, EveryAcceptedMakePagesEventRunsToItsEnd) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const E2E::Session::Result r = s.Run("repeated.sh", {{"PHOTOS", photos}, {"COUNT", "30"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    // All are taken (far fewer than may wait for one folder), and each one
    // that was answered true has run to its notification.
    EXPECT_TRUE(r.out.contains("ACCEPTED: 30")) << r.trace;
    EXPECT_EQ(Count(s.Notifications(), "Make all completed"), 30) << r.trace;
    EXPECT_TRUE(s.Alerts().isEmpty()) << s.Alerts().join('\n');
}

// The same folder opened over and over: each time without a fault, and the
// program's log says a line that comes again and again once, with its count
// ("(× N)") after it, instead of once per opening.
TEST(EndToEndFaults, OpeningOneFolderAgainAndAgainLogsEachLineOnce) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const E2E::Session::Result r = s.Run("opened_again.sh", {{"PHOTOS", photos}, {"COUNT", "40"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("OPENED: 40")) << r.trace;
    EXPECT_TRUE(s.Alerts().isEmpty()) << s.Alerts().join('\n');
    QMap<QString, int> seen;
    for (const QString &line : s.ProgramLog().split('\n')) {
        static const QRegularExpression count(QString::fromUtf8(" \\(\u00d7 \\d+\\)$"));
        if (!line.isEmpty() && !count.match(line).hasMatch())
            ++seen[line];
    }
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key();
}

// Commands on a folder that holds no picture (a script's, on a folder of
// notes): each says so, naming itself and the folder, writes nothing (no
// originals or thumbnails folder, no page) and announces nothing.
TEST(EndToEndFaults, CommandsWithNothingToDoSaySoAndWriteNothing) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString notes = s.Folder("Notes");
    TestSupport::WriteFile(notes + "/notes.txt", "just words\n");
    const E2E::Session::Result r =
        s.Run("hostile_files.sh", {{"PHOTOS", notes}, {"CODES", "RSZI RIMG MKTS MKPG"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    for (const char *code : {"RSZI", "RIMG", "MKTS", "MKPG"})
        EXPECT_TRUE(r.out.contains(QString(code) + ": (true,)")) << code << r.trace;
    EXPECT_FALSE(r.out.contains("NO-ANSWER")) << r.trace;
    const QStringList alerts = s.Alerts();
    const QStringList commands = {"Resize images", "Rename images", "Make thumbnails",
                                  "Make pages"};
    ASSERT_EQ(alerts.size(), commands.size()) << alerts.join('\n');
    for (int i = 0; i < commands.size(); ++i)
        EXPECT_TRUE(
            alerts[i].contains(commands[i] + ": The folder \"" + notes + "\" holds no picture"))
            << alerts[i];
    QStringList claims = s.Notifications();
    claims.removeAll("Folder read");
    EXPECT_TRUE(claims.isEmpty()) << claims.join(", ");
    EXPECT_EQ(E2E::FilesUnder(notes), QStringList{"notes.txt"});
}

// A descriptions file that cannot be read as a file, as a mistake or a
// hostile script leaves it.
struct NotAFileCase {
    const char *name;
    std::function<void(const QString &path)> make;
    const char *cause; // how the alert names it
};

void PrintTo(const NotAFileCase &c, std::ostream *os) {
    *os << c.name;
}

const NotAFileCase kNotAFileCases[] = {
    {"Fifo", [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0644), 0); },
     "FIFO"},
    {"LinkToItself", [](const QString &path) { ASSERT_TRUE(QFile::link("descriptions", path)); },
     "in a loop"},
    {"TwoLinksInALoop",
     [](const QString &path) {
         ASSERT_TRUE(QFile::link("lines", path));
         ASSERT_TRUE(QFile::link("descriptions", QFileInfo(path).path() + "/lines"));
     },
     "in a loop"},
};

class EndToEndDescriptionsNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// The folder opens (nothing waits on the FIFO, no alert holds the reading),
// the thumbnails, the pages and the rename are made of all its pictures, the
// file is named once with what it is, and it is left as it was.
TEST_P(EndToEndDescriptionsNotAFile, TheFolderOpensAndEveryCommandWorksOnItsPictures) {
    SKIP_WITHOUT_BUS();
    const NotAFileCase &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    const QStringList pictures = {"beach", "cove", "forest"};
    for (int i = 0; i < pictures.size(); ++i)
        WritePicture(photos + "/" + pictures[i] + ".jpg", 3 + 2 * i);
    c.make(photos + "/descriptions");
    struct stat before {};
    ASSERT_EQ(::lstat(QFile::encodeName(photos + "/descriptions").constData(), &before), 0);

    const E2E::Session::Result r = s.Run("descriptions_not_a_file.sh", {{"PHOTOS", photos}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    for (const char *id : {"MKTS", "MKPG", "RIMG"})
        EXPECT_TRUE(r.out.contains(QString(id) + ": (true,)")) << id << r.trace;
    EXPECT_TRUE(r.out.contains("STILL: (false,)")) << r.trace;
    // Every picture got its page and its thumbnail, then its new name.
    for (const QString &picture : pictures) {
        EXPECT_TRUE(QFile::exists(photos + "/html/" + picture + ".html")) << picture << r.trace;
        EXPECT_TRUE(QFile::exists(photos + "/mini/" + picture + "small.jpg")) << picture;
        EXPECT_FALSE(QFile::exists(photos + "/" + picture + ".jpg")) << picture;
    }
    QStringList renamed;
    for (const QString &file : E2E::FilesUnder(photos))
        if (!file.contains('/') && file.startsWith("Trip") && file.endsWith(".jpg"))
            renamed << file;
    EXPECT_EQ(renamed.size(), pictures.size()) << E2E::FilesUnder(photos).join(' ');
    // Named once, for what it is, however often the folder is read.
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n') << r.trace;
    EXPECT_TRUE(alerts[0].contains("(READOR)")) << alerts[0];
    EXPECT_TRUE(alerts[0].contains(c.cause)) << alerts[0];
    EXPECT_TRUE(alerts[0].contains(photos + "/descriptions")) << alerts[0];
    EXPECT_FALSE(alerts[0].contains("holds no picture")) << alerts[0];
    struct stat after {};
    ASSERT_EQ(::lstat(QFile::encodeName(photos + "/descriptions").constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EndToEndDescriptionsNotAFile, ::testing::ValuesIn(kNotAFileCases),
                         TestSupport::NameOfCase());

class EndToEndRenameKilled : public ::testing::TestWithParam<int> {};

// The pictures of folder in the reader's order (names compared without
// regard to case), each paired with its line of the descriptions file.
QMap<QString, QString> LinesOfPictures(const QString &folder, const QString &descriptions) {
    QStringList names;
    for (const QString &name : FolderItem(folder).EntryNames())
        if (name.endsWith(".jpg"))
            names << name;
    const QStringList lines = QString::fromUtf8(Read(descriptions)).split('\n');
    QMap<QString, QString> paired;
    for (int i = 0; i < names.size(); ++i)
        paired.insert(names[i], lines.value(i));
    return paired;
}

// Ten pictures a ... j in photos, each described by its own seed.
struct TenDescribed {
    QMap<QByteArray, QString> lineOf; // picture content -> its description
    QList<QByteArray> contents;
};

TenDescribed MakeTenDescribed(const QString &photos) {
    TenDescribed ten;
    QByteArray descriptions;
    for (int i = 0; i < 10; ++i) {
        const QString name = QString(QChar('a' + i)) + ".jpg";
        WritePicture(photos + "/" + name, 7 + i * 13);
        ten.contents << Read(photos + "/" + name);
        const QString line = QStringLiteral("picture number %1").arg(i);
        ten.lineOf.insert(ten.contents.last(), line);
        descriptions += line.toUtf8() + "\n";
    }
    QFile f(photos + "/descriptions");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(descriptions);
    return ten;
}

TEST_P(EndToEndRenameKilled, EveryDescriptionStaysWithItsPictureAndASecondRunFinishes) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    const TenDescribed ten = MakeTenDescribed(photos);
    const QMap<QByteArray, QString> &lineOf = ten.lineOf;
    const QList<QByteArray> &contents = ten.contents;
    const E2E::Session::Result r =
        s.Run("rename_killed.sh",
              {{"PHOTOS", photos}, {"VG_CUT_AFTER_RENAMES", QString::number(GetParam())}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("FIRST: (true,)")) << r.trace;
    EXPECT_TRUE(r.out.contains("KILLED: 137")) << r.trace; // 128 + SIGKILL
    EXPECT_TRUE(r.out.contains("SECOND: (true,)")) << r.trace;
    // Killed part-way: some pictures renamed, some not (or on their way).
    const QString afterKill = QString::fromUtf8(Read(s.Root() + "/after-kill.txt"));
    EXPECT_TRUE(afterKill.contains(".vignora-renaming")) << afterKill;
    // (The record is the first rename, the ten pictures on their way the
    // next ten.)
    EXPECT_EQ(afterKill.contains("Trip"), GetParam() > 11) << afterKill;

    // Once started again, before any further rename: each picture has its
    // own description.
    const QString started = s.Root() + "/after-start";
    const QMap<QString, QString> lines = LinesOfPictures(started, started + "/descriptions");
    EXPECT_EQ(lines.size(), 10) << QStringList(lines.keys()).join(' ');
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        EXPECT_EQ(it.value(), lineOf.value(Read(started + "/" + it.key())))
            << it.key() << " after the start";

    // The second run finished the series in the first run's order (from
    // the preferences' first number, whatever it is).
    const QMap<QString, QString> finished = LinesOfPictures(photos, photos + "/descriptions");
    const QStringList names = finished.keys();
    ASSERT_EQ(names.size(), 10) << names.join(' ');
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(names[i].startsWith("Trip")) << names[i];
        EXPECT_EQ(Read(photos + "/" + names[i]), contents[i]) << names[i];
        EXPECT_EQ(finished.value(names[i]), QStringLiteral("picture number %1").arg(i)) << names[i];
    }
    EXPECT_FALSE(QFileInfo::exists(photos + "/.vignora-renaming"));
    EXPECT_TRUE(s.Alerts().isEmpty()) << s.Alerts().join('\n');
}

// The folder copied (cp -a: every file a new inode) before any program read
// it again: the copy is put right where it is, by the names and contents
// the record kept, each picture with its own line.
TEST_P(EndToEndRenameKilled, ACopyOfTheFolderIsPutRightByNamesAndContents) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), copy = s.Root() + "/Copy";
    const TenDescribed ten = MakeTenDescribed(photos);
    const E2E::Session::Result r =
        s.Run("rename_killed_copied.sh", {{"PHOTOS", photos},
                                          {"COPY", copy},
                                          {"VG_CUT_AFTER_RENAMES", QString::number(GetParam())}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("KILLED: 137")) << r.trace;
    const QString copied = QString::fromUtf8(Read(s.Root() + "/copied.txt"));
    ASSERT_TRUE(copied.contains(".vignora-renaming")) << copied;

    const QMap<QString, QString> lines = LinesOfPictures(copy, copy + "/descriptions");
    EXPECT_EQ(lines.size(), 10) << QStringList(lines.keys()).join(' ') << r.trace;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        EXPECT_EQ(it.value(), ten.lineOf.value(Read(copy + "/" + it.key()))) << it.key();
    EXPECT_FALSE(QFileInfo::exists(copy + "/.vignora-renaming"));
    EXPECT_TRUE(s.Alerts().isEmpty()) << s.Alerts().join('\n');
}

// Killed with the record just written, with pictures on their way, and with
// some at their new names.
INSTANTIATE_TEST_SUITE_P(CutAfter, EndToEndRenameKilled, ::testing::Values(1, 6, 15));

// The watermark, text or picture, cut part-way and done again: the pictures
// are those of one run in one go. The picture mark is the one the settings
// set chose; no settings drawer has loaded it (a script sends the command).
class EndToEndWatermark : public ::testing::TestWithParam<bool> {};

TEST_P(EndToEndWatermark, ACutRunDoneAgainGivesThePicturesOfOneRun) {
    SKIP_WITHOUT_BUS();
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 is not installed";
    const bool pictureMark = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), once = s.Folder("Once");
    for (int i = 0; i < 4; ++i) {
        const QString name = QString(QChar('a' + i)) + ".jpg";
        WritePicture(photos + "/" + name, 5 + i * 29);
        QFile::copy(photos + "/" + name, once + "/" + name);
    }
    if (pictureMark) {
        // The chosen settings set (made by sqlite3, as an outside tool
        // would) asks for the shipped picture mark at the bottom right.
        const QString sets = s.Folder("data/vignora/VignoraPlugins/Settings");
        ASSERT_EQ(TestSupport::Run(
                      "sqlite3",
                      {sets + "/Marked.vgs",
                       "PRAGMA application_id=1449610867; PRAGMA user_version=1;"
                       "CREATE TABLE resources (type TEXT NOT NULL, id INTEGER NOT NULL, name TEXT "
                       "NOT NULL DEFAULT '', data BLOB NOT NULL, PRIMARY KEY (type, id));"
                       "INSERT INTO resources VALUES ('DFLT', 111, 'CopyrightPictureIndex', "
                       "CAST('1' AS BLOB)), ('DFLT', 1111, 'CopyrightPictureName', "
                       "CAST('CopyrightSign.png' AS BLOB)), ('DFLT', 58, 'CopyrightPosition', "
                       "CAST('5' AS BLOB));"}),
                  0);
        QFile prefs(s.Root() + "/config/Vignora preferences 4.0.plist");
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                    "<key>SelectedSettingsNumber</key><integer>1</integer>\n"
                    "<key>SelectedSettingsName</key><string>Marked</string>\n"
                    "</dict>\n</plist>\n");
    }
    QMap<QString, QByteArray> before;
    for (const QString &name : QDir(photos).entryList(QDir::Files))
        before.insert(name, Read(photos + "/" + name));
    const E2E::Session::Result r = s.Run(
        "watermark_killed.sh", {{"PHOTOS", photos}, {"ONCE", once}, {"VG_CUT_AFTER_RENAMES", "3"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("KILLED: 137")) << r.trace;
    EXPECT_TRUE(r.out.contains("AGAIN: (true,)")) << r.trace;
    EXPECT_TRUE(r.out.contains("ONCE: (true,)")) << r.trace;
    EXPECT_TRUE(s.Alerts().isEmpty()) << s.Alerts().join('\n');

    EXPECT_EQ(E2E::FilesUnder(photos), E2E::FilesUnder(once));
    for (const QString &file : E2E::FilesUnder(once))
        EXPECT_EQ(Read(photos + "/" + file), Read(once + "/" + file)) << file;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        EXPECT_NE(Read(photos + "/" + it.key()), it.value()) << it.key() << " is not stamped";
        EXPECT_EQ(Read(photos + "/originals/" + it.key()), it.value()) << it.key();
    }
    if (pictureMark) {
        // The mark is in the bottom right corner, the top left is as it was.
        const QImage original = QImage::fromData(before.first());
        const QImage stamped(photos + "/" + before.firstKey());
        int changedCorner = 0, changedElsewhere = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                changedCorner += qAbs(qGray(stamped.pixel(319 - x, 239 - y)) -
                                      qGray(original.pixel(319 - x, 239 - y))) > 40;
                changedElsewhere +=
                    qAbs(qGray(stamped.pixel(x, y)) - qGray(original.pixel(x, y))) > 40;
            }
        EXPECT_GT(changedCorner, 50);
        EXPECT_LT(changedElsewhere, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, EndToEndWatermark, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Picture" : "Text"; });

class EndToEndSignals : public ::testing::TestWithParam<const char *> {};

TEST_P(EndToEndSignals, ADamagedPreferencesFileHoldsNothingAndTheSignalSavesThem) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    WritePicture(photos + "/beach.jpg", 3);
    const QString prefs = s.Root() + "/config/Vignora preferences 4.0.plist";
    const QByteArray damaged = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>brows";
    {
        QFile f(prefs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    const E2E::Session::Result r =
        s.Run("damaged_prefs.sh", {{"PHOTOS", photos}, {"SIGNAL", GetParam()}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    // The command was answered and done while the alert still waited.
    EXPECT_TRUE(r.out.contains("MKTS: (true,)")) << r.trace;
    EXPECT_TRUE(r.out.contains("ALERTS: 1")) << r.trace;
    // The signal ended the program as its Quit does: the damaged file is set
    // aside and whole preferences are written in its place.
    EXPECT_TRUE(r.out.contains("EXIT: 0")) << r.trace;
    EXPECT_EQ(Read(prefs + ".unreadable"), damaged);
    if (TestSupport::HasTool("python3")) {
        QByteArray out;
        EXPECT_EQ(TestSupport::Run("python3",
                                   {"-c",
                                    "import plistlib,sys; d=plistlib.load(open(sys.argv[1],'rb')); "
                                    "print(len(d), d['brows'])",
                                    prefs},
                                   &out),
                  0)
            << out.toStdString();
        EXPECT_EQ(out.trimmed(), "58 sfri");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, EndToEndSignals, ::testing::Values("TERM", "INT", "HUP"));

} // namespace

namespace {

// A command that reads the folder (the thumbnails here) completes a rename
// that a killed run left, even on a folder the program has not opened:
// every picture is back in sight.
TEST(EndToEndFaults, AThumbnailsCommandCompletesAKilledRename) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    for (int i = 0; i < 10; ++i)
        WritePicture(photos + "/" + QString(QChar('a' + i)) + ".jpg", 7 + i * 13);
    const E2E::Session::Result r =
        s.Run("rename_killed_then_thumbs.sh", {{"PHOTOS", photos}, {"VG_CUT_AFTER_RENAMES", "5"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_TRUE(r.out.contains("KILLED: 137")) << r.trace;
    EXPECT_TRUE(r.out.contains("MKTS: (true,)")) << r.trace;
    EXPECT_FALSE(QFileInfo::exists(photos + "/.vignora-renaming")) << r.trace;
    EXPECT_EQ(QDir(photos).entryList({"*.jpg"}, QDir::Files).size(), 10) << r.trace;
}

} // namespace

namespace {

QString Sha256Of(const QString &path) {
    QByteArray out;
    if (TestSupport::Run("sha256sum", {path}, &out) != 0)
        return {};
    return QString::fromLatin1(out).section(' ', 0, 0);
}

// The line of the script's output that begins with key, without the key.
QString Said(const QString &out, const QString &key) {
    for (const QString &line : out.split('\n'))
        if (line.startsWith(key + ": "))
            return line.mid(key.size() + 2).trimmed();
    return {};
}

// The chosen settings set of the session gives the index folder index.
void ChooseIndexFolder(const E2E::Session &s, const QString &index) {
    const QString sets = s.Folder("data/vignora/VignoraPlugins/Settings");
    ASSERT_EQ(TestSupport::Run(
                  "sqlite3",
                  {sets + "/Shared.vgs",
                   "PRAGMA application_id=1449610867; PRAGMA user_version=1;"
                   "CREATE TABLE resources (type TEXT NOT NULL, id INTEGER NOT NULL, name TEXT "
                   "NOT NULL DEFAULT '', data BLOB NOT NULL, PRIMARY KEY (type, id));"
                   "INSERT INTO resources VALUES ('DFLT', 104, 'IndexFolder', CAST('" +
                       index + "' AS BLOB));"}),
              0);
    TestSupport::WriteFile(s.Root() + "/config/Vignora preferences 4.0.plist",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                           "version=\"1.0\">\n<dict>\n"
                           "<key>SelectedSettingsNumber</key><integer>1</integer>\n"
                           "<key>SelectedSettingsName</key><string>Shared</string>\n"
                           "</dict>\n</plist>\n");
}

struct IndexCase {
    const char *name;
    const char *indexFolder; // the setting; the page lies there
};

void PrintTo(const IndexCase &c, std::ostream *os) {
    *os << c.name;
}

class EndToEndIndexPage : public ::testing::TestWithParam<IndexCase> {};

// An index page the user wrote by hand, where make pages would write its
// own: kept byte for byte, named in the alert, no page written and no
// success claimed. Once it is moved away, the program's own index page is
// written, and a second make pages replaces it (the former one going to the
// Trash), as before.
TEST_P(EndToEndIndexPage, AHandWrittenIndexPageIsKeptAndNamed) {
    SKIP_WITHOUT_BUS();
    if (!TestSupport::HasTool("sqlite3") || !TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "sqlite3 or sha256sum is not installed";
    const IndexCase &c = GetParam();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const QString setting = QString::fromUtf8(c.indexFolder);
    if (setting != ":")
        ChooseIndexFolder(s, setting);
    const QString folder = setting == ":" ? photos : s.Folder("Photos/" + setting);
    const QString index = folder + "/index.html";
    TestSupport::WriteFile(index, "<html><body>My own album, <b>by hand</b></body></html>\n");
    const QString digest = Sha256Of(index);
    ASSERT_FALSE(digest.isEmpty());

    const E2E::Session::Result r = s.Run("index_pages.sh", {{"PHOTOS", photos}, {"INDEX", index}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_EQ(Said(r.out, "MKPG"), "(true,)") << r.trace;
    EXPECT_TRUE(Said(r.out, "BEFORE").startsWith(digest)) << r.trace;
    EXPECT_TRUE(Said(r.out, "AFTER").startsWith(digest)) << "kept byte for byte: " << r.trace;
    EXPECT_EQ(Said(r.out, "PAGES"), "0") << "no page written: " << r.trace;
    EXPECT_EQ(Said(r.out, "DONE"), "0") << "no success claimed: " << r.trace;
    EXPECT_EQ(Sha256Of(s.Root() + "/hand.html"), digest);
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n') << r.trace;
    EXPECT_TRUE(
        alerts[0].contains("Make pages: \"" + index + "\" is not a page this program wrote"))
        << alerts[0];

    // The program's own page is replaced by the next make pages.
    const QByteArray first = Read(s.Root() + "/first.html");
    EXPECT_TRUE(first.contains("<META name=\"generator\" content=\"Vignora\">")) << first.data();
    EXPECT_TRUE(Read(index).contains("<META name=\"generator\" content=\"Vignora\">"));
    EXPECT_EQ(Read(s.Root() + "/data/Trash/files/index.html"), first);
    EXPECT_TRUE(QFile::exists(photos + "/html/beach.html"));
}

const IndexCase kIndexCases[] = {
    {"InThePictureFolder", ":"},
    {"InTheIndexFolderOfTheSettings", "site"},
};

INSTANTIATE_TEST_SUITE_P(Places, EndToEndIndexPage, ::testing::ValuesIn(kIndexCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A script that asks the program ten thousand times to open paths that do
// not exist, as fast as the bus takes the calls: each is named in the log,
// and the program still answers, shows one alert window (the others wait
// their turn, and those beyond the few that may wait are counted in it or
// the next), and holds no more memory after the last call than after the
// first thousand.
TEST(EndToEndFaults, TenThousandOpensOfMissingPathsLeaveOneAlertAndTheProgramAnswering) {
    SKIP_WITHOUT_BUS();
    for (const char *tool : {"Xvfb", "xdotool", "xprop"})
        if (!TestSupport::HasTool(tool))
            GTEST_SKIP() << tool << " is not installed";
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const int first = 1000, later = 9000;
    const E2E::Session::Result r = s.Run(
        "many_opens.sh",
        {{"PHOTOS", photos}, {"FIRST", QString::number(first)}, {"LATER", QString::number(later)}},
        600000);
    ASSERT_EQ(r.exitCode, 0) << r.trace.left(20000);
    EXPECT_FALSE(r.out.contains("NO-")) << r.out;
    EXPECT_EQ(Said(r.out, "FIRST-CALLS"), QString("ANSWERED: %1 TRUE: 0 FAILED: 0").arg(first))
        << r.out;
    EXPECT_EQ(Said(r.out, "LATER-CALLS"), QString("ANSWERED: %1 TRUE: 0 FAILED: 0").arg(later))
        << r.out;
    EXPECT_EQ(Said(r.out, "PING"), "()") << r.out;
    EXPECT_EQ(Said(r.out, "DIALOGS"), "1") << r.out;
    EXPECT_EQ(Said(r.out, "ALERTS"), QString::number(first + later)) << r.out;
    const long before = Said(r.out, "RSS-FIRST").toLong(),
               after = Said(r.out, "RSS-LATER").toLong();
    ASSERT_GT(before, 0) << r.out;
#if defined(VIGNORA_SANITIZE) && VIGNORA_SANITIZE
    const long bound = 64 * 1024; // the sanitizers' own records of the calls
#else
    const long bound = 32 * 1024;
#endif
    EXPECT_LT(after - before, bound) << "kB more after " << later << " more calls: " << r.out;
}

// The causes the program can name, each in the alert (or the bus's refusal)
// it gives, in its own words rather than "An object that was needed is
// missing" or "must be the absolute path of an existing folder".
struct WordsCase {
    const char *name;
    const char *code;
    // What the folder holds besides two pictures: "loop" a link named after
    // itself, "html loop" the pages' folder as such a link, "empty" an
    // empty photo.jpeg.
    const char *setup;
    // The folder the command names: "" the picture folder, "long" a path
    // too long, "loop" the link to itself.
    const char *folder;
    const char *said; // in the alert or the refusal; %1 the picture folder
};

void PrintTo(const WordsCase &c, std::ostream *os) {
    *os << c.name;
}

class EndToEndWords : public ::testing::TestWithParam<WordsCase> {};

TEST_P(EndToEndWords, EachCauseIsNamed) {
    SKIP_WITHOUT_BUS();
    const WordsCase &c = GetParam();
    E2E::Session s;
    const QString photos = BeachAndForest(s);
    const QString setup = QString::fromUtf8(c.setup);
    if (setup == "loop") {
        ASSERT_TRUE(QFile::link("loop", photos + "/loop"));
    }
    if (setup == "html loop") {
        ASSERT_TRUE(QFile::link("html", photos + "/html"));
    }
    if (setup == "empty")
        TestSupport::WriteFile(photos + "/photo.jpeg", "");
    QString folder = photos;
    if (QString(c.folder) == "loop")
        folder = photos + "/loop";
    if (QString(c.folder) == "long")
        while (QFile::encodeName(folder).size() <= 4400)
            folder += "/" + QString(200, 'd');
    const QString said = QString::fromUtf8(c.said).arg(photos);
    const QStringList before = E2E::FilesUnder(photos);

    const E2E::Session::Result r = s.Run(
        "words.sh", {{"PHOTOS", photos}, {"CODE", c.code}, {"FOLDER", folder}, {"WAITFOR", said}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    const QString log = s.ProgramLog();
    EXPECT_TRUE(log.contains(said)) << said << "\n" << log;
    EXPECT_FALSE(log.contains("An object that was needed is missing")) << log;
    EXPECT_FALSE(log.contains("must be the absolute path of an existing folder")) << log;
    if (QString(c.folder).isEmpty() && setup != "empty") {
        // Refused at the start: nothing written, nothing claimed.
        EXPECT_EQ(E2E::FilesUnder(photos), before);
        QStringList claims = s.Notifications();
        claims.removeAll("Folder read");
        EXPECT_TRUE(claims.isEmpty()) << claims.join(", ");
    }
    if (!QString(c.folder).isEmpty()) {
        EXPECT_TRUE(r.out.contains(QString(c.code) + ": (false,)")) << r.out;
    }
}

const WordsCase kWordsCases[] = {
    {"PagesFolderLinkedToItself", "MKPG", "html loop", "",
     "Make pages: \"%1/html\" cannot be used: a link on its way leads round in a loop (Too many "
     "levels of symbolic links). Nothing was written."},
    {"ThumbnailsWithThePagesFolderLinkedToItself", "MKTS", "html loop", "",
     "\"%1/html\" cannot be used: a link on its way leads round in a loop"},
    {"PathTooLongOverTheBus", "MKPG", "", "long",
     "refused: \"----\" names no folder to work on: \"%1/ddd"},
    {"PathTooLongOverTheBusIsMeasured", "RSZI", "", "long", "the path is too long: it has 44"},
    {"LinkToItselfOverTheBus", "MKPG", "loop", "loop",
     "refused: \"----\" names no folder to work on: \"%1/loop\": a link on its way leads round "
     "in a loop"},
    {"EmptyJpegInMakePages", "MKPG", "empty", "", "%1/photo.jpeg (it is empty)"},
    {"EmptyJpegInResize", "RSZI", "empty", "",
     "(RSZIMG): These files could not be read as "
     "pictures. They were left as they are: / "
     "%1/photo.jpeg (it is empty)"},
    {"EmptyJpegInThumbnails", "MKTS", "empty", "", "%1/photo.jpeg (it is empty)"},
};

INSTANTIATE_TEST_SUITE_P(Causes, EndToEndWords, ::testing::ValuesIn(kWordsCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
