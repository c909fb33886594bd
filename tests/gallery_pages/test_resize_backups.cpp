// The resize step of a make-all run and the backups it relies on, checked
// with ImageMagick on the files themselves.
#include "GalleryTestSupport.h"
#include "GuiHarness.h"
#include "TestSupport.h"
#include "app/CommandStarters.h"
#include "core/images/ImageList.h"
#include "core/images/StateRecords.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace GalleryTest;

namespace {

QSize Identify(const QString &path) {
    QByteArray out;
    if (TestSupport::Run("identify", {"-format", "%w %h %m", path}, &out) != 0)
        return {};
    const QList<QByteArray> f = out.trimmed().split(' ');
    return f.size() == 3 ? QSize(f[0].toInt(), f[1].toInt()) : QSize();
}

QString Format(const QString &path) {
    QByteArray out;
    TestSupport::Run("identify", {"-format", "%m", path}, &out);
    return QString::fromLatin1(out.trimmed());
}

struct BackupCase {
    const char *name;
    // Prepares the folder (and the settings) before the run.
    std::function<void(const QString &photos)> prepare;
    bool resized;        // the picture is reduced
    bool backupExpected; // photos/originals/big.jpg holds the untouched picture
    bool alert;          // the run reports the pictures it left alone
};

// What a failing case says of itself, instead of its bytes.
void PrintTo(const BackupCase &c, std::ostream *os) {
    *os << c.name << " (" << (c.resized ? "resized" : "not resized") << ", "
        << (c.backupExpected ? "backed up" : "no backup") << ", "
        << (c.alert ? "an alert" : "no alert") << ")";
}

const BackupCase kBackupCases[] = {
    {"BackupMadeFirst", [](const QString &) {}, true, true, false},
    {"BackupsTurnedOff", [](const QString &) { ZuvuroStrings::BackupImages = true; }, true, false,
     false},
    {"FileInTheOriginalsFolderPlace",
     [](const QString &photos) {
         QFile f(photos + "/originals");
         f.open(QIODevice::WriteOnly);
         f.write("not a folder");
     },
     false, false, true},
    {"OriginalsFolderThatCannotBeMade",
     [](const QString &photos) {
         QFile f(photos + "/blocker");
         f.open(QIODevice::WriteOnly);
         ZuvuroFichiers::OriginalsFolderName = photos + "/blocker/originals";
     },
     false, false, true},
    {"FolderInTheBackupsPlace",
     [](const QString &photos) { QDir().mkpath(photos + "/originals/big.jpg"); }, false, false,
     true},
};

class ResizeBackups : public ::testing::TestWithParam<BackupCase> {};

TEST_P(ResizeBackups, NoPictureIsChangedWithoutItsBackup) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    const BackupCase &c = GetParam();
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/big.jpg", 1200, 900));
    const QByteArray before = ReadFile(photos + "/big.jpg");
    ZuvuroStrings::TailleAll = 400;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    c.prepare(photos);
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));

    if (c.resized) {
        EXPECT_EQ(Identify(photos + "/big.jpg"), QSize(400, 300));
    } else {
        EXPECT_EQ(ReadFile(photos + "/big.jpg"), before);
    }
    if (c.backupExpected)
        EXPECT_EQ(ReadFile(photos + "/originals/big.jpg"), before);
    else
        EXPECT_FALSE(QFileInfo(photos + "/originals/big.jpg").isFile());
    bool reported = false;
    for (const Alert &a : box.alerts)
        reported = reported || (a.heading.contains("MKALHT") &&
                                a.explanation.contains("These pictures were left as they are"));
    EXPECT_EQ(reported, c.alert);
    // The pages are written whatever became of the resize, with the sizes
    // the picture now has.
    const QString page = QString::fromLatin1(ReadFile(photos + "/html/big.html"));
    EXPECT_TRUE(page.contains(c.resized ? "<br>400x300<br>" : "<br>1200x900<br>")) << page;
}

INSTANTIATE_TEST_SUITE_P(Cases, ResizeBackups, ::testing::ValuesIn(kBackupCases),
                         TestSupport::NameOfCase());

TEST(ResizeStep, OpenFolderResizesOnlyTheCheckedPicturesAndNeverTheMovies) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("ffmpeg"))
        GTEST_SKIP() << "needs ImageMagick and ffmpeg";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/kept.jpg", 1000, 1000));
    ASSERT_TRUE(MakeImage(photos + "/wide.jpg", 1000, 500));
    ASSERT_TRUE(MakeImage(photos + "/shot.png", 800, 600));
    ASSERT_EQ(TestSupport::Run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                          "testsrc=size=640x480:rate=5:duration=1", "-pix_fmt",
                                          "yuv420p", photos + "/clip.mov"}),
              0);
    const QByteArray movie = ReadFile(photos + "/clip.mov");
    const QByteArray kept = ReadFile(photos + "/kept.jpg");
    // The folder open in the browser window, one picture left out.
    ZuvuroFichiers::SelectedFolder = GetFolderItem(photos);
    for (const char *name : {"clip.mov", "kept.jpg", "shot.png", "wide.jpg"}) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = GetFolderItem(photos + "/" + name);
        item->Checked = QString(name) != "kept.jpg";
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    ZuvuroFichiers::n = ZuvuroFichiers::MyImageFiles.Ubound();
    ZuvuroStrings::TailleAll = 250;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;

    EXPECT_EQ(ReadFile(photos + "/kept.jpg"), kept);
    EXPECT_FALSE(QFileInfo::exists(photos + "/originals/kept.jpg"));
    EXPECT_EQ(ReadFile(photos + "/clip.mov"), movie);
    EXPECT_FALSE(QFileInfo::exists(photos + "/originals/clip.mov"));
    EXPECT_EQ(Identify(photos + "/wide.jpg"), QSize(250, 125));
    // The PNG is replaced by its reduction as a JPEG once it is safe in the
    // originals folder, and the list's item follows it.
    EXPECT_FALSE(QFileInfo::exists(photos + "/shot.png"));
    EXPECT_EQ(Identify(photos + "/originals/shot.png"), QSize(800, 600));
    EXPECT_EQ(Format(photos + "/originals/shot.png"), "PNG");
    EXPECT_EQ(Identify(photos + "/shot.jpg"), QSize(250, 187));
    EXPECT_EQ(Format(photos + "/shot.jpg"), "JPEG");
    EXPECT_EQ(ZuvuroFichiers::MyImageFiles(2)->Chemin->Name(), QStringLiteral("shot.jpg"));
    EXPECT_TRUE(box.notifications.contains("All images resized"));
    EXPECT_EQ(box.notifications.indexOf("All images resized") <
                  box.notifications.indexOf("Make all completed"),
              true);
}

void Write(const QString &path, const QByteArray &data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// What a folder may hold besides pictures: files that are no pictures
// under picture names, special files, links. With and without the resize
// step, the run publishes only what it can read, backs up only pictures
// (a link as the picture it leads to), and names the rest once.
TEST(ResizeStep, FilesThatAreNoPicturesAreNeitherBackedUpNorPublished) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    for (bool resize : {true, false}) {
        SCOPED_TRACE(resize ? "with the resize step" : "without the resize step");
        Sandbox box;
        const QString photos = box.MakeFolder("Photos");
        const QString elsewhere = box.MakeFolder("Elsewhere");
        ASSERT_TRUE(MakeImage(photos + "/good.jpg", 900, 600));
        ASSERT_TRUE(MakeImage(elsewhere + "/real.jpg", 600, 900));
        ASSERT_TRUE(QFile::link(elsewhere + "/real.jpg", photos + "/linked.jpg"));
        ASSERT_TRUE(MakeImage(photos + "/cut.jpg", 900, 600, "plasma:"));
        QByteArray cut = ReadFile(photos + "/cut.jpg");
        cut.truncate(cut.size() / 2);
        Write(photos + "/cut.jpg", cut);
        Write(photos + "/empty.jpg", {});
        // A GIF header announcing 65535 x 65535 pixels, and nothing else.
        Write(photos + "/huge.gif", QByteArray("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13));
        // A small JPEG whose frame header promises 65500 x 65500 pixels.
        QByteArray promise = ReadFile(photos + "/good.jpg");
        const int sof = promise.indexOf("\xFF\xC0");
        ASSERT_GT(sof, 0);
        promise.replace(sof + 5, 4, QByteArray("\xFF\xDC\xFF\xDC", 4));
        Write(photos + "/promise.jpg", promise);
        // A name in Latin-1, which the system's UTF-8 cannot give back.
        {
            const QByteArray good = ReadFile(photos + "/good.jpg");
            const int fd = ::open((QFile::encodeName(photos) + "/caf\xE9.jpg").constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, good.constData(), size_t(good.size())), good.size());
            ::close(fd);
        }
        ASSERT_EQ(::mkfifo(QFile::encodeName(photos + "/pipe.jpg").constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(photos + "/loop.jpg", photos + "/loop.jpg"));
        const QByteArray real = ReadFile(elsewhere + "/real.jpg");
        ZuvuroStrings::ResizeImagesWhileAll = resize;
        ZuvuroStrings::TailleAll = 300;
        ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
        ASSERT_TRUE(RunMakeAll(GetFolderItem(photos)));

        EXPECT_TRUE(QFile::exists(photos + "/html/good.html"));
        EXPECT_TRUE(QFile::exists(photos + "/html/linked.html"));
        for (const char *bad : {"cut", "empty", "huge", "promise", "pipe", "loop"})
            EXPECT_FALSE(QFile::exists(photos + "/html/" + bad + ".html")) << bad;
        const QString index = QString::fromLatin1(ReadFile(photos + "/index.html"));
        EXPECT_TRUE(index.contains("good")) << index.toStdString();
        // As whole words: a title left by another test may hold "&Eacute;".
        for (const char *bad : {"cut", "empty", "huge", "promise", "pipe", "loop"})
            EXPECT_FALSE(index.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(bad))))
                << bad;
        EXPECT_EQ(ReadFile(photos + "/cut.jpg"), cut);
        EXPECT_EQ(QFileInfo(photos + "/empty.jpg").size(), 0);
        EXPECT_EQ(ReadFile(photos + "/promise.jpg"), promise);
        // The file the link leads to is never changed; the backup is a
        // picture, not a link.
        EXPECT_EQ(ReadFile(elsewhere + "/real.jpg"), real);
        const QStringList backups =
            QDir(photos + "/originals").entryList(QDir::Files | QDir::System);
        if (resize) {
            EXPECT_EQ(backups, QStringList({"good.jpg", "linked.jpg"}));
            EXPECT_FALSE(QFileInfo(photos + "/originals/linked.jpg").isSymLink());
            EXPECT_EQ(ReadFile(photos + "/originals/linked.jpg"), real);
            EXPECT_EQ(Identify(photos + "/linked.jpg"), QSize(200, 300));
        } else {
            EXPECT_TRUE(backups.isEmpty()) << backups.join(' ').toStdString();
        }

        // One alert names each file that is no picture, once; special files
        // are no entries of the gallery at all.
        QStringList named;
        for (const Alert &a : box.alerts) {
            EXPECT_TRUE(a.heading.contains("MKALHT")) << a.heading.toStdString();
            named << a.explanation;
        }
        ASSERT_EQ(named.size(), 1) << named.join("\n---\n").toStdString();
        for (const char *bad : {"cut.jpg", "empty.jpg", "huge.gif", "promise.jpg", "caf\\xE9.jpg"})
            EXPECT_EQ(named[0].count(QString(bad)), 1) << bad;
        for (const char *special : {"pipe.jpg", "loop.jpg"})
            EXPECT_FALSE(named[0].contains(special)) << special;
        EXPECT_TRUE(box.notifications.contains("Make all completed"));
        EXPECT_EQ(box.notifications.contains("All images resized"), resize);
    }
}

} // namespace

namespace {

// ImageMagick's peak signal-to-noise ratio of b against a, in dB; "inf" for
// the same pixels. -1 when compare fails.
double PSNR(const QString &a, const QString &b) {
    QByteArray out;
    QProcess p;
    p.start("compare", {"-metric", "PSNR", a, b, "null:"});
    if (!p.waitForFinished(30000))
        return -1;
    out = p.readAllStandardError().trimmed();
    if (out == "inf")
        return 1000;
    bool ok = false;
    const double v = out.split(' ').value(0).toDouble(&ok);
    return ok ? v : -1;
}

} // namespace

// The pictures the command makes from the pictures of a fixture are those the
// program made before they were read once for both sizes on the pixel pool:
// the same sizes, and the same pixels within JPEG noise.
TEST(ResizeStep, ThumbnailsAndReductionsMatchTheFormerOutput) {
    if (!TestSupport::HasTool("compare") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    const QString fixtures = TestSupport::SourceDir() + "/tests/fixtures/pictures";
    for (const char *name : {"forest.jpg", "tall.jpg", "leaf.png"})
        ASSERT_TRUE(QFile::copy(fixtures + "/" + name, photos + "/" + name));
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    QElapsedTimer clock;
    clock.start();
    while (Thread::ActiveCount() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(Thread::ActiveCount(), 0);
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].heading;
    for (const char *made : {"mini/forestsmall.jpg", "mini/tallsmall.jpg", "mini/leafsmall.jpg",
                             "forest.jpg", "tall.jpg", "leaf.jpg"}) {
        const QString former = fixtures + "/former/" + QFileInfo(made).fileName();
        const QString now = photos + "/" + made;
        EXPECT_EQ(Identify(now), Identify(former)) << made;
        EXPECT_GT(PSNR(former, now), 35.0) << made;
    }
}

namespace {

// sha256sum's line for every file of the folder itself (not of the folders
// in it), by name.
QStringList DigestsOfFiles(const QString &folder) {
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (files.isEmpty())
        return {};
    QByteArray out;
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start("sha256sum", files);
    if (!p.waitForFinished(30000))
        return {QStringLiteral("sha256sum did not answer")};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void RunUntilIdle() {
    QElapsedTimer clock;
    clock.start();
    while (Thread::ActiveCount() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// However often the pages were made, the restore gives back the pictures of
// the folder as they were before the first run, and nothing of the program's
// in their place.
TEST(ResizeStep, RestoreAfterRepeatedRunsGivesTheFirstPicturesBack) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "needs ImageMagick and sha256sum";
    QTemporaryDir made;
    const QString fixtures = TestSupport::SourceDir() + "/tests/fixtures/pictures";
    ASSERT_TRUE(MakeImage(made.filePath("sunset.png"), 900, 700));
    ASSERT_EQ(
        TestSupport::Run("convert", {"-size", "640x480", "plasma:", made.filePath("leaf.gif")}), 0);
    QStringList afterOneRun; // the pictures, backups and thumbnails
    for (int runs : {1, 2, 3}) {
        SCOPED_TRACE(runs);
        Sandbox box;
        const QString photos = box.MakeFolder("Photos");
        ASSERT_TRUE(QFile::copy(fixtures + "/forest.jpg", photos + "/forest.jpg"));
        ASSERT_TRUE(QFile::copy(fixtures + "/tall.jpg", photos + "/tall.jpg"));
        ASSERT_TRUE(QFile::copy(made.filePath("sunset.png"), photos + "/sunset.png"));
        ASSERT_TRUE(QFile::copy(made.filePath("leaf.gif"), photos + "/leaf.gif"));
        const QStringList before = DigestsOfFiles(photos);
        ASSERT_EQ(before.size(), 4);
        ZuvuroStrings::ResizeImagesWhileAll = true;
        ZuvuroStrings::TailleAll = 300;
        ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
        for (int i = 0; i < runs; ++i) {
            ZuvuroInterface::MakePages(GetFolderItem(photos), false);
            RunUntilIdle();
            ASSERT_EQ(Thread::ActiveCount(), 0);
        }
        EXPECT_EQ(Identify(photos + "/leaf.jpg"), QSize(300, 225));
        EXPECT_FALSE(QFile::exists(photos + "/leaf.gif"));
        // Made again, the pages hold what one run made: nothing reduced twice.
        QStringList pictures;
        for (const char *sub : {"", "/originals", "/mini"})
            pictures
                << DigestsOfFiles(photos + sub).filter(QRegularExpression("\\.(jpg|gif|png)$"));
        EXPECT_EQ(pictures.filter("small.jpg").size(), 4);
        if (runs == 1)
            afterOneRun = pictures;
        EXPECT_EQ(pictures, afterOneRun);

        ZuvuroInterface::MakeRestoreAll(GetFolderItem(photos));
        RunUntilIdle();
        ASSERT_EQ(Thread::ActiveCount(), 0);
        EXPECT_FALSE(QFile::exists(photos + "/originals"));
        QStringList after = DigestsOfFiles(photos);
        after.removeIf([](const QString &line) { return line.endsWith("index.html"); });
        EXPECT_EQ(after, before);
    }
}

namespace {

// sha256sum's line for every file under folder (links not followed), by
// their paths inside it.
QStringList DigestsUnder(const QString &folder) {
    QByteArray out;
    TestSupport::Run(
        "sh",
        {"-c", "cd \"$0\" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum", folder},
        &out);
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

QByteArray Sha256(const QString &path) {
    QByteArray out;
    TestSupport::Run("sha256sum", {path}, &out);
    return out.left(64);
}

// Originals settings that put the backups where the folder's own pictures
// are, and what the alert then names.
struct PlaceCase {
    const char *name;
    std::function<void(const QString &photos)> prepare;
    QString named;
};

void PrintTo(const PlaceCase &c, std::ostream *os) {
    *os << c.name;
}

const PlaceCase kPlaceCases[] = {
    {"ALinkToTheFolderItself",
     [](const QString &photos) { ASSERT_TRUE(QFile::link(".", photos + "/originals")); },
     "/Photos/originals\" (Backup, on the Folders page of the settings) is no folder of its own: "
     "it is the picture folder"},
    {"TheSettingColon", [](const QString &) { ZuvuroFichiers::OriginalsFolderName = ":"; },
     "/Photos\" itself"},
    {"ALinkToAFolderOfPictures",
     [](const QString &photos) {
         ASSERT_TRUE(QDir().mkpath(photos + "/trip"));
         ASSERT_TRUE(MakeImage(photos + "/trip/b.jpg", 300, 200, "gradient:green-yellow"));
         ASSERT_TRUE(QFile::link("trip", photos + "/originals"));
     },
     "/Photos/trip\", another folder of the picture folder"},
    {"TheSettingDot", [](const QString &) { ZuvuroFichiers::OriginalsFolderName = "."; },
     "The folder setting \".\" (Backup"},
};

class StartersRefuse : public ::testing::TestWithParam<PlaceCase> {};

} // namespace

// Each command that keeps backups in the originals folder, or takes them
// back, is refused by its starter when that folder is no place apart:
// nothing is written, no worker starts, one alert names the place.
TEST_P(StartersRefuse, NothingIsWrittenAndThePlaceIsNamed) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "needs ImageMagick and sha256sum";
    const PlaceCase &c = GetParam();
    struct Starter {
        const char *code;
        std::function<void(const Ref<FolderItem> &)> start;
    };
    const Starter starters[] = {
        {"MAKPAG", [](const Ref<FolderItem> &f) { ZuvuroInterface::MakePages(f, false); }},
        {"MAKRSZ", [](const Ref<FolderItem> &f) { ZuvuroInterface::MakeResize(f); }},
        {"MKADCP", [](const Ref<FolderItem> &f) { ZuvuroInterface::MakeAddCopyright(f, "WW"); }},
        {"MAKRST", [](const Ref<FolderItem> &f) { ZuvuroInterface::MakeRestoreAll(f); }},
    };
    for (const Starter &starter : starters) {
        SCOPED_TRACE(starter.code);
        Sandbox box;
        const QString photos = box.MakeFolder("Photos");
        ASSERT_TRUE(MakeImage(photos + "/a.jpg", 600, 400));
        ASSERT_TRUE(MakeImage(photos + "/b.jpg", 600, 400, "gradient:red-blue"));
        ZuvuroFichiers::CopyrightString = "WW";
        c.prepare(photos);
        const QStringList before = DigestsUnder(photos);
        starter.start(GetFolderItem(photos));
        WaitForAllWorkers();
        EXPECT_EQ(DigestsUnder(photos), before);
        EXPECT_TRUE(box.notifications.isEmpty()) << box.notifications;
        ASSERT_EQ(box.alerts.size(), 1u);
        EXPECT_TRUE(box.alerts[0].heading.contains(starter.code)) << box.alerts[0].heading;
        EXPECT_TRUE(box.alerts[0].explanation.contains(c.named)) << box.alerts[0].explanation;
    }
}

INSTANTIATE_TEST_SUITE_P(Places, StartersRefuse, ::testing::ValuesIn(kPlaceCases),
                         TestSupport::NameOfCase());

// Make pages without the resize step keeps no backups: such originals
// settings stop nothing.
TEST(ResizeStep, OriginalsOfNoPlaceApartStopNoPagesWithoutTheStep) {
    if (!TestSupport::HasTool("convert"))
        GTEST_SKIP() << "needs ImageMagick";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/a.jpg", 600, 400));
    ZuvuroFichiers::OriginalsFolderName = ":";
    ZuvuroStrings::ResizeImagesWhileAll = false;
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    WaitForAllWorkers();
    EXPECT_TRUE(box.alerts.empty()) << box.alerts[0].explanation;
    EXPECT_TRUE(box.notifications.contains("Make all completed"));
    EXPECT_TRUE(QFileInfo::exists(photos + "/index.html"));
}

// The resize step leaves a picture alone when its backup cannot be made,
// and then says how many it resized and which it did not, and posts no
// notice of its own; the pages are made all the same.
TEST(ResizeStep, APictureLeftAloneMeansNoNoticeOfTheStep) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/a.jpg", 800, 600));
    ASSERT_TRUE(MakeImage(photos + "/b.jpg", 800, 600));
    ASSERT_TRUE(QDir().mkpath(photos + "/originals/b.jpg"));
    const QByteArray b = ReadFile(photos + "/b.jpg");
    ZuvuroStrings::TailleAll = 400;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    WaitForAllWorkers();
    EXPECT_EQ(Identify(photos + "/a.jpg"), QSize(400, 300));
    EXPECT_EQ(ReadFile(photos + "/b.jpg"), b);
    EXPECT_FALSE(box.notifications.contains("All images resized")) << box.notifications;
    EXPECT_TRUE(box.notifications.contains("Make all completed")) << box.notifications;
    ASSERT_EQ(box.alerts.size(), 1u);
    // In the run's one alert.
    EXPECT_TRUE(box.alerts[0].heading.contains("MKALHT"));
    EXPECT_TRUE(box.alerts[0].explanation.contains("1 of 2 pictures were done"))
        << box.alerts[0].explanation;
    EXPECT_TRUE(box.alerts[0].explanation.contains(photos + "/b.jpg: no backup copy"))
        << box.alerts[0].explanation;
    EXPECT_FALSE(box.alerts[0].explanation.contains(photos + "/a.jpg"));
}

// A state folder where the record of what the resize step wrote into the
// pictures cannot be written (made read-only): make pages does its work,
// and its alert names the record and why it could not be written.
TEST(ResizeStep, ARecordThatCannotBeWrittenIsNamed) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("identify"))
        GTEST_SKIP() << "needs ImageMagick";
    if (TestSupport::RanAsOrdinaryUser())
        return;
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/a.jpg", 800, 600));
    const QString records = qEnvironmentVariable("XDG_STATE_HOME") + "/vignora/backups";
    ASSERT_TRUE(QDir().mkpath(records));
    ASSERT_EQ(::chmod(QFile::encodeName(records).constData(), 0500), 0);
    struct Writable {
        QString folder;
        ~Writable() { ::chmod(QFile::encodeName(folder).constData(), 0700); }
    } writableAgain{records};
    ZuvuroStrings::TailleAll = 400;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    WaitForAllWorkers();
    // Said once the notice is posted, without holding the run's end.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !box.alerts.empty(); }, 10000));
    EXPECT_EQ(Identify(photos + "/a.jpg"), QSize(400, 300));
    EXPECT_TRUE(box.notifications.contains("Make all completed")) << box.notifications;
    ASSERT_EQ(box.alerts.size(), 1u);
    EXPECT_TRUE(box.alerts[0].heading.contains("MKALHT")) << box.alerts[0].heading;
    const QString record = ZuvuroFichiers::StateRecordPath(
        "backups", ZuvuroFichiers::RecordKeyOf(GetFolderItem(photos)));
    EXPECT_TRUE(box.alerts[0].explanation.contains("could not be written"))
        << box.alerts[0].explanation;
    EXPECT_TRUE(box.alerts[0].explanation.contains(record + " (")) << box.alerts[0].explanation;
}

// A camera's counter that starts again between two runs of make pages: the
// new photo is published as it is (never reduced without a copy of its
// own), named with the way out, and the restore that follows keeps it.
TEST(ResizeStep, APhotoUnderABackedUpNameIsPublishedAsItIs) {
    if (!TestSupport::HasTool("convert") || !TestSupport::HasTool("sha256sum"))
        GTEST_SKIP() << "needs ImageMagick and sha256sum";
    Sandbox box;
    const QString photos = box.MakeFolder("Photos");
    ASSERT_TRUE(MakeImage(photos + "/IMG_0001.JPG", 1200, 900, "gradient:red-blue"));
    const QByteArray first = Sha256(photos + "/IMG_0001.JPG");
    ZuvuroStrings::TailleAll = 400;
    ZuvuroStrings::Size4Pics = SizeMode::LongestSide;
    ZuvuroHTML::LinksOnImages = 5; // a click shows the original
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    WaitForAllWorkers();
    ASSERT_TRUE(box.alerts.empty()) << box.alerts[0].explanation;
    ASSERT_EQ(Sha256(photos + "/originals/IMG_0001.JPG"), first);
    ASSERT_TRUE(ReadFile(photos + "/html/IMG_0001.html").contains("originals/IMG%5F0001.JPG"))
        << ReadFile(photos + "/html/IMG_0001.html").toStdString();

    ASSERT_TRUE(QFile::remove(photos + "/IMG_0001.JPG"));
    ASSERT_TRUE(MakeImage(photos + "/IMG_0001.JPG", 1200, 900, "gradient:green-yellow"));
    const QByteArray second = Sha256(photos + "/IMG_0001.JPG");
    box.notifications.clear();
    ZuvuroInterface::MakePages(GetFolderItem(photos), false);
    WaitForAllWorkers();
    EXPECT_EQ(Sha256(photos + "/IMG_0001.JPG"), second);
    EXPECT_EQ(Sha256(photos + "/originals/IMG_0001.JPG"), first);
    EXPECT_FALSE(box.notifications.contains("All images resized")) << box.notifications;
    EXPECT_TRUE(box.notifications.contains("Make all completed")) << box.notifications;
    ASSERT_EQ(box.alerts.size(), 1u);
    EXPECT_TRUE(box.alerts[0].explanation.contains(photos + "/IMG_0001.JPG: the originals folder "
                                                            "holds the backup of another picture"))
        << box.alerts[0].explanation;
    // Its page shows it at its own size, and no other photo as its original.
    const QByteArray page = ReadFile(photos + "/html/IMG_0001.html");
    EXPECT_TRUE(page.contains("<br>1200x900<br>"));
    EXPECT_FALSE(page.contains("originals/IMG%5F0001.JPG")) << page.toStdString();

    box.alerts.clear();
    box.notifications.clear();
    ZuvuroInterface::MakeRestoreAll(GetFolderItem(photos));
    WaitForAllWorkers();
    EXPECT_EQ(Sha256(photos + "/IMG_0001.JPG"), second);
    EXPECT_EQ(Sha256(photos + "/originals/IMG_0001.JPG"), first);
    EXPECT_FALSE(box.notifications.contains("Originals restored")) << box.notifications;
    ASSERT_EQ(box.alerts.size(), 1u);
    EXPECT_TRUE(box.alerts[0].explanation.contains(photos + "/IMG_0001.JPG: it is not the picture"))
        << box.alerts[0].explanation;
}
