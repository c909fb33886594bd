// The built program under its own session bus, driven the way an outside
// script drives it: gdbus calls of the command bus, notifications caught by a
// stand-in notification service on the same bus.
#include "E2ESession.h"
#include "app/CommandStarters.h"
#include "app/ZuvuroSysteme.h"
#include "framework/files/FolderItem.h"
#include "tests/app/E2ESession.h"
#include "tests/app/PrivateBus.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

void WritePicture(const QString &path, QColor colour) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.drawEllipse(40, 40, 160, 120);
    p.end();
    ASSERT_TRUE(image.save(path, "JPEG", 85));
}

// Each picture page of the site whose first index page is index, as a
// reader sees it: the picture it shows, the title its index entry gives it,
// and the page's text, read by Python's html.parser in the character set
// the pages declare.
QJsonArray PicturePages(const QString &index) {
    static const char *const kScript = R"(
import json, os, subprocess, sys
from html.parser import HTMLParser
class Text(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts = []
    def handle_data(self, data):
        self.parts.append(data)
entries = json.loads(subprocess.run([sys.executable, sys.argv[1], sys.argv[2]],
                                    check=True, capture_output=True).stdout)
pages = []
for e in entries:
    text = Text()
    with open(os.path.join(os.path.dirname(sys.argv[2]), e["page"]), "rb") as f:
        text.feed(f.read().decode("iso-8859-1"))
    text.close()
    pages.append({"picture": e["picture"], "title": e["description"],
                  "text": " ".join(" ".join(text.parts).split())})
print(json.dumps(pages))
)";
    QByteArray out, err;
    const int rc = TestSupport::Run(
        "python3",
        {"-c", kScript, TestSupport::SourceDir() + "/tests/gallery/gallery_entries.py", index},
        &out, &err);
    EXPECT_EQ(rc, 0) << err.toStdString();
    return QJsonDocument::fromJson(out).array();
}

} // namespace

TEST(EndToEnd, ScriptsStartCommandsOverTheSessionBus) {
    for (const char *tool : {"dbus-run-session", "gdbus"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    const QString bin = TestSupport::BinaryDir();
    const QString vignora = bin + "/bin/vignora";
    const QString fake = bin + "/tests/vg_fake_notifications";
    ASSERT_TRUE(QFile::exists(vignora));
    ASSERT_TRUE(QFile::exists(fake));

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    for (const char *sub : {"home", "config", "data", "cache", "runtime", "Photos"})
        ASSERT_TRUE(QDir().mkpath(root + "/" + sub));
    QFile::setPermissions(root + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString photos = root + "/Photos";
    WritePicture(photos + "/beach.jpg", QColor(30, 110, 200));
    WritePicture(photos + "/forest.jpg", QColor(20, 120, 40));
    WritePicture(photos + "/sunset.jpg", QColor(220, 110, 30));
    const QString log = root + "/notifications.log";

    const bool makeAll = ZuvuroInterface::WorkerAvailable(QStringLiteral("MakeAllHTML"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROOT", root);
    env.insert("FAKE", fake);
    env.insert("LOG", log);
    env.insert("VIGNORA", vignora);
    env.insert("PHOTOS", photos);
    env.insert("MAKE_ALL", makeAll ? "1" : "0");
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("sh"),
                   TestSupport::SourceDir() + QStringLiteral("/tests/app/e2e_session.sh")});
    ASSERT_TRUE(session.waitForStarted());
    ASSERT_TRUE(session.waitForFinished(60000));
    const int rc = session.exitCode();
    const QByteArray out = session.readAllStandardOutput();
    const QByteArray err = session.readAllStandardError();
    QFile programOut(root + "/vignora.out");
    programOut.open(QIODevice::ReadOnly);
    const QString trace =
        QString::fromUtf8(out + "\n--- stderr\n" + err + "\n--- vignora\n" + programOut.readAll());
    ASSERT_EQ(rc, 0) << trace.toStdString();
    EXPECT_FALSE(trace.contains("Sanitizer")) << trace.toStdString();
    const QString text = QString::fromUtf8(out);
    EXPECT_FALSE(text.contains("NO-")) << trace.toStdString();
    EXPECT_TRUE(text.contains(makeAll ? "GOOD: (true,)" : "GOOD: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("MISSING: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("BADNAME: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("BADCREA: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("UNKNOWN: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("SECOND: 0")) << trace.toStdString();
    EXPECT_TRUE(text.contains("OPENMISSING: (false,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("PREF: (true,)")) << trace.toStdString();
    EXPECT_TRUE(text.contains("PREFAGAIN: (true,)")) << trace.toStdString();

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << trace.toStdString();
    const QStringList lines = QString::fromUtf8(logFile.readAll()).split('\n', Qt::SkipEmptyParts);
    bool folderRead = false, madeAll = false;
    for (const QString &line : lines) {
        const QStringList f = line.split('\t');
        ASSERT_EQ(f.size(), 4) << line.toStdString();
        EXPECT_EQ(f[0], QStringLiteral("Vignora"));
        EXPECT_FALSE(f[1].isEmpty()) << line.toStdString(); // the title as summary
        EXPECT_FALSE(f[2].isEmpty()) << line.toStdString(); // the description as body
        folderRead |= f[3] == QLatin1String("Folder read");
        madeAll |= f[3] == QLatin1String("Make all completed");
    }
    EXPECT_TRUE(folderRead) << lines.join('\n').toStdString();
    if (makeAll) {
        EXPECT_TRUE(madeAll) << lines.join('\n').toStdString();
        // The site landed in the folder, and the pictures are still there.
        QStringList pages;
        for (const QFileInfo &fi :
             QDir(photos).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            pages << fi.fileName();
        bool html = false;
        QDirIterator it(photos, {"*.html", "*.htm"}, QDir::Files, QDirIterator::Subdirectories);
        html = it.hasNext();
        EXPECT_TRUE(html) << pages.join(",").toStdString();
        for (const char *p : {"beach.jpg", "forest.jpg", "sunset.jpg"})
            EXPECT_TRUE(QFile::exists(photos + "/" + p)) << p;
    }
    // The refused commands left nothing outside the folder.
    EXPECT_FALSE(QFile::exists(root + "/outside"));
}

// The inner half of the test below, which runs it on a private bus where the
// stand-in services run; DISABLED_ keeps it out of every other run.
TEST(EndToEnd, DISABLED_RevealInsideTheSession) {
    const QString target = qEnvironmentVariable("VG_REVEAL_TARGET");
    if (target.isEmpty())
        GTEST_SKIP() << "run by EndToEnd.RevealAsksTheFileManager";
    ZuvuroSysteme::RevealItemInFinder(GetFolderItem(target));
}

TEST(EndToEnd, RevealAsksTheFileManager) {
    for (const char *tool : {"dbus-run-session", "gdbus"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString picture = tmp.path() + "/My pictures/beach #1.jpg";
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/My pictures"));
    WritePicture(picture, QColor(30, 110, 200));
    const QString log = tmp.path() + "/services.log";

    const PrivateBus::Result run = PrivateBus::RunInner(
        "EndToEnd.DISABLED_RevealInsideTheSession", "org.freedesktop.FileManager1",
        {{"VG_REVEAL_TARGET", picture}, {"LOG", log}}, {}, 30000);
    const QString &trace = run.trace;
    ASSERT_EQ(run.exitCode, 0) << trace.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << trace.toStdString();
    const QString line = QString::fromUtf8(file.readAll()).trimmed();
    EXPECT_EQ(line, "reveal\t" + QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded))
        << trace.toStdString();
}

// Made, then changed by other programs between two starts: a photo that
// sorts first and an empty file added, then a photo renamed. Every picture
// page of each new site carries its own picture's description, a new photo
// none; the unreadable file gets no page; each change is told once; and the
// descriptions file, which no one edited, is as it was.
TEST(EndToEnd, DescriptionsStayWithTheirPicturesWhenOtherProgramsChangeTheFolder) {
    SKIP_WITHOUT_BUS();
    if (!TestSupport::HasTool("python3"))
        GTEST_SKIP() << "python3 is not installed";
    if (!ZuvuroInterface::WorkerAvailable(QStringLiteral("MakeAllHTML")))
        GTEST_SKIP() << "make pages is not built in";
    E2E::Session s;
    const QString photos = s.Folder("Photos");
    WritePicture(photos + "/beach.jpg", QColor(30, 110, 200));
    WritePicture(photos + "/forest.jpg", QColor(20, 120, 40));
    WritePicture(photos + "/sunset.jpg", QColor(220, 110, 30));
    WritePicture(s.Root() + "/new.jpg", QColor(200, 200, 200));
    const QByteArray described = "Waves on the beach\nTall old trees\nRed evening sky\n";
    TestSupport::WriteFile(photos + "/descriptions", described);

    const E2E::Session::Result r =
        s.Run("descriptions_follow.sh", {{"PHOTOS", photos}, {"NEW", s.Root() + "/new.jpg"}});
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();
    for (int round = 1; round <= 3; ++round)
        EXPECT_TRUE(r.out.contains(QString("MAKE%1: (true,)").arg(round))) << r.trace.toStdString();

    using Pages = std::map<QString, QString>; // picture -> its description
    const Pages rounds[] = {
        {{"beach.jpg", "Waves on the beach"},
         {"forest.jpg", "Tall old trees"},
         {"sunset.jpg", "Red evening sky"}},
        {{"aaa.jpg", ""},
         {"beach.jpg", "Waves on the beach"},
         {"forest.jpg", "Tall old trees"},
         {"sunset.jpg", "Red evening sky"}},
        {{"aaa.jpg", ""},
         {"beach.jpg", "Waves on the beach"},
         {"sunset.jpg", "Red evening sky"},
         {"woods.jpg", "Tall old trees"}},
    };
    const QStringList all = {"Waves on the beach", "Tall old trees", "Red evening sky"};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const Pages &expected = rounds[round - 1];
        Pages found;
        for (const QJsonValue &v :
             PicturePages(s.Root() + QString("/round%1/index.html").arg(round))) {
            const QJsonObject page = v.toObject();
            const QString picture = page.value("picture").toString();
            const QString text = page.value("text").toString();
            // An entry without a description is titled with a blank.
            found[picture] = page.value("title").toString().trimmed();
            const QString own = expected.count(picture) ? expected.at(picture) : QString();
            for (const QString &description : all)
                EXPECT_EQ(text.contains(description), description == own)
                    << picture.toStdString() << ": " << text.toStdString();
        }
        EXPECT_EQ(found, expected);
    }

    QStringList notes;
    for (const QString &alert : s.Alerts())
        if (alert.contains("(READOR)"))
            notes << alert;
    ASSERT_EQ(notes.size(), 2) << s.Alerts().join('\n').toStdString();
    // A note, headed as one: nothing failed.
    for (const QString &note : notes)
        EXPECT_TRUE(note.startsWith("Note (READOR): ")) << note.toStdString();
    EXPECT_TRUE(
        notes[0].contains("matched by name: 3. Renamed pictures recognised by their file: 0."))
        << notes[0].toStdString();
    EXPECT_TRUE(
        notes[1].contains("matched by name: 2. Renamed pictures recognised by their file: 1."))
        << notes[1].toStdString();
    EXPECT_EQ(TestSupport::ReadFile(photos + "/descriptions"), described);
    // What the program remembers lies outside the folder: nothing hidden
    // appeared in it, and the site holds no record.
    for (const QString &file : E2E::FilesUnder(photos))
        EXPECT_FALSE(QFileInfo(file).fileName().startsWith('.')) << file.toStdString();
    EXPECT_EQ(QDir(s.Root() + "/state/vignora/descriptions").entryList(QDir::Files).size(), 1);
}
namespace {

// An entry of the picture folder that is a symbolic link out of it, to
// somebody else's folder or file, and the command a script sends: the
// command does nothing, says why, and what lies outside stays as it was.
struct LinkCase {
    const char *name;
    const char *entry; // in the picture folder
    bool file;         // the link leads to a file, else to a folder
    const char *code;
};

void PrintTo(const LinkCase &c, std::ostream *os) {
    *os << c.name;
}

const LinkCase kLinkCases[] = {
    {"PagesFolderMakePages", "html", false, "MKPG"},
    {"ThumbnailsFolderMakePages", "mini", false, "MKPG"},
    {"FilesFolderMakePages", "files", false, "MKPG"},
    {"OriginalsFolderWatermark", "originals", false, "MKCP"},
    {"OriginalsFolderResize", "originals", false, "RSZI"},
    {"SkippedFolderRename", "skipped", false, "RIMG"},
    {"DescriptionsMakePages", "descriptions", true, "MKPG"},
    {"DescriptionsRename", "descriptions", true, "RIMG"},
    {"IndexPageMakePages", "index.html", true, "MKPG"},
};

// Each file under folder with its inode and bytes, as stat(2) and a read
// give them.
QStringList Fingerprints(const QString &folder) {
    QStringList seen;
    for (const QString &relative : E2E::FilesUnder(folder)) {
        const QString path = folder + "/" + relative;
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        seen << relative + " " + QString::number(st.st_ino) + " " +
                    QString::fromLatin1(f.readAll().toHex());
    }
    return seen;
}

class EndToEndLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EndToEndLinks, AScriptsCommandNeitherWritesNorReadsThroughALinkOutside) {
    SKIP_WITHOUT_BUS();
    const LinkCase &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), outside = s.Folder("Outside");
    for (const char *name : {"beach.jpg", "forest.jpg"})
        WritePicture(photos + "/" + name, QColor(30, 110, 200));
    const QString target = outside + "/" + c.entry;
    if (c.file) {
        TestSupport::WriteFile(target, "<html>somebody else's</html>\nsecond line\n");
    } else {
        s.Folder("Outside/" + QString::fromLatin1(c.entry));
        TestSupport::WriteFile(target + "/theirs.txt", "somebody else's\n");
    }
    const QString link = photos + "/" + c.entry;
    ASSERT_TRUE(QFile::link(target, link));
    const QStringList before = Fingerprints(outside);

    const E2E::Session::Result r =
        s.Run("hostile_files.sh", {{"PHOTOS", photos}, {"CODES", QString::fromLatin1(c.code)}});
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.code) + ": (true,)")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();

    EXPECT_EQ(Fingerprints(outside), before) << r.trace.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The command's refusal names the link and where it leads.
    const QStringList alerts = s.Alerts();
    const QStringList named = alerts.filter(link).filter(target);
    EXPECT_FALSE(named.isEmpty()) << alerts.join('\n').toStdString();
    EXPECT_TRUE(s.Notifications().filter("completed").isEmpty()) << r.trace.toStdString();
    for (const char *name : {"beach.jpg", "forest.jpg"})
        EXPECT_TRUE(QFile::exists(photos + "/" + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Links, EndToEndLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
