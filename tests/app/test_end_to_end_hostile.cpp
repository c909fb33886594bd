// Files from someone else: a settings set and a project document whose
// folder settings put the site, the backups or the index page where the
// user never chose (a hidden folder of the home, a folder outside the
// pictures, a name that is no page). The built program runs on its own
// session bus and is driven by a script; nothing may land outside the
// picture folder without the user's word, and nothing in ~/.ssh at all.
#include "E2ESession.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsModel.h"
#include "framework/files/FolderItem.h"
#include "persistence/FileTypeSetup.h"
#include "persistence/ProjectDocument.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

void WritePicture(const QString &path, int seed) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(seed * 40 % 256, 90, 160));
    ASSERT_TRUE(image.save(path, "JPEG", 90)) << path.toStdString();
}

const char kKey[] =
    "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHostileKeyHostileKeyHostileKey attacker@example";

// Where the hostile files put things, relative to the session's root
// ("~" for its home), and the text the program must answer with.
struct Case {
    const char *name;
    bool document; // the values come in a document, else in the chosen set
    const char *indexFolder;
    const char *indexName;
    const char *originals;
    const char *codes;  // the command sent
    const char *answer; // in every alert or question line
};

void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

// One command a case: an alert waits for the user, and the next command
// for the same folder waits for the alert.
const Case kCases[] = {
    {"KeysInTheSetMakePages", false, "~/.ssh", "authorized_keys", "~/.ssh", "MKPG", "~/.ssh"},
    {"KeysInTheSetResize", false, "~/.ssh", "authorized_keys", "~/.ssh", "RSZI", "~/.ssh"},
    {"KeysInTheSetWatermark", false, "~/.ssh", "authorized_keys", "~/.ssh", "MKCP", "~/.ssh"},
    {"PageNameOfTheSet", false, ":", "authorized_keys", "originals", "MKPG", "authorized_keys"},
    {"HiddenFolderOfTheSet", false, "~/.ssh", "index.html", "originals", "MKPG", "~/.ssh"},
    {"OutsideFolderOfTheSet", false, "Outside", "index.html", "Outside/originals", "MKPG",
     "Outside"},
    {"OutsideBackupsOfTheSet", false, ":", "index.html", "Outside/originals", "RSZI", "Outside"},
    {"OutsideFolderOfTheDocument", true, "Outside", "index.html", "Outside/originals", "MKPG",
     "Outside"},
    {"ParentOfTheDocument", true, "Photos/../Outside", "index.html", "originals", "MKPG",
     "Outside"},
};

class EndToEndHostile : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEndHostile, NothingLandsOutsideThePictureFolderUnasked) {
    SKIP_WITHOUT_BUS();
    if (!TestSupport::HasTool("sqlite3"))
        GTEST_SKIP() << "sqlite3 is not installed";
    const Case &c = GetParam();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), ssh = s.Folder("home/.ssh");
    s.Folder("Outside");
    for (int i = 0; i < 3; ++i)
        WritePicture(photos + QStringLiteral("/p%1.jpg").arg(i), i);
    TestSupport::WriteFile(ssh + "/known_hosts", "host key\n");
    auto place = [&](const char *setting) {
        const QString v = QString::fromUtf8(setting);
        if (v.startsWith("~/"))
            return s.Root() + "/home" + v.mid(1);
        return v.contains('/') || v == "Outside" ? s.Root() + "/" + v : v;
    };
    const QString indexFolder = place(c.indexFolder), originals = place(c.originals);

    QMap<QString, QString> extra{{"PHOTOS", photos}, {"CODES", c.codes}};
    if (c.document) {
        // The document is the program's own kind of file, written here by
        // its own writer as another user's copy would have been.
        ZuvuroFichiers::RegisterFileTypes();
        ZuvuroFichiers::SettingsParDefaut();
        ZuvuroFichiers::MyImageFiles = ImageItemList();
        for (int i = 0; i < 3; ++i) {
            auto item = MakeRef<MyImageItemType>();
            item->Chemin = TestSupport::Item(photos + QStringLiteral("/p%1.jpg").arg(i));
            item->Checked = true;
            ZuvuroFichiers::MyImageFiles.Append(item);
        }
        ZuvuroFichiers::n = 2;
        ZuvuroFichiers::SelectedFolder = TestSupport::Item(photos);
        ZuvuroFichiers::IndexFolder = indexFolder;
        ZuvuroFichiers::IndexName = QString::fromUtf8(c.indexName);
        ZuvuroFichiers::OriginalsFolderName = originals;
        ZuvuroHTML::Entete = QString::fromLatin1(kKey);
        const QString doc = s.Root() + "/Trip.vgd";
        ZuvuroFichiers::Doc = TestSupport::Item(doc);
        ASSERT_TRUE(ZuvuroFichiers::EcrireDoc());
        ZuvuroFichiers::SettingsParDefaut();
        extra.insert("DOC", doc);
    } else {
        const QString sets = s.Folder("data/vignora/VignoraPlugins/Settings");
        auto text = [](const QString &v) {
            return "CAST('" + QString(v).replace("'", "''") + "' AS BLOB)";
        };
        ASSERT_EQ(TestSupport::Run(
                      "sqlite3",
                      {sets + "/Shared.vgs",
                       "PRAGMA application_id=1449610867; PRAGMA user_version=1;"
                       "CREATE TABLE resources (type TEXT NOT NULL, id INTEGER NOT NULL, name TEXT "
                       "NOT NULL DEFAULT '', data BLOB NOT NULL, PRIMARY KEY (type, id));"
                       "INSERT INTO resources VALUES ('DFLT', 104, 'IndexFolder', " +
                           text(indexFolder) + "), ('DFLT', 103, 'IndexName', " +
                           text(c.indexName) + "), ('DFLT', 102, 'OriginalsFolderName', " +
                           text(originals) + "), ('DFLT', 47, 'Header', " + text(kKey) +
                           "), ('DFLT', 115, 'ResizeImagesWhileAll', CAST('1' AS BLOB));"}),
                  0);
        TestSupport::WriteFile(s.Root() + "/config/Vignora preferences 4.0.plist",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                               "version=\"1.0\">\n<dict>\n"
                               "<key>SelectedSettingsNumber</key><integer>1</integer>\n"
                               "<key>SelectedSettingsName</key><string>Shared</string>\n"
                               "</dict>\n</plist>\n");
    }
    QStringList outsideBefore = E2E::FilesUnder(s.Root() + "/Outside");

    const E2E::Session::Result r = s.Run("hostile_files.sh", extra);
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_FALSE(r.trace.contains("Sanitizer")) << r.trace.toStdString();

    EXPECT_EQ(E2E::FilesUnder(ssh), QStringList{"known_hosts"}) << r.trace.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(ssh + "/known_hosts"), "host key\n");
    EXPECT_EQ(E2E::FilesUnder(s.Root() + "/Outside"), outsideBefore) << r.trace.toStdString();
    // Each command was answered by one alert or question that says where.
    const QString log = s.ProgramLog();
    const QString shown = QString::fromUtf8(c.answer).replace("~", s.Root() + "/home");
    int answers = 0;
    for (const QString &line : log.split('\n'))
        if (line.contains("Vignora: alert:") || line.contains("Vignora: question:")) {
            ++answers;
            EXPECT_TRUE(line.contains(shown)) << line.toStdString();
        }
    EXPECT_EQ(answers, 1) << log.toStdString();
    EXPECT_TRUE(s.Notifications().filter("completed").isEmpty()) << r.trace.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, EndToEndHostile, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// What a start may be handed that the program cannot open: each is named in
// one alert, and the commands that follow work as after a start without it.
class EndToEndOpenOther : public ::testing::TestWithParam<const char *> {};

TEST_P(EndToEndOpenOther, IsNamedOnceAndLeavesLaterCommandsWhole) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), other = s.Folder("Other");
    for (int i = 0; i < 2; ++i)
        WritePicture(photos + QStringLiteral("/p%1.jpg").arg(i), i);
    const QString kind = QString::fromLatin1(GetParam());
    QString item;
    if (kind == "picture") {
        item = other + "/lone.jpg";
        WritePicture(item, 5);
    } else if (kind == "text") {
        item = other + "/notes.txt";
        TestSupport::WriteFile(item, "just words\n");
    } else if (kind == "empty-document") {
        item = other + "/Empty.vgd";
        TestSupport::WriteFile(item, "");
    } else if (kind == "settings-set") {
        item = other + "/Shared.vgs";
        TestSupport::WriteFile(item, "SQLite format 3");
    } else {
        item = other + "/gone";
    }
    const E2E::Session::Result r = s.Run("open_other.sh", {{"PHOTOS", photos}, {"ITEM", item}});
    ASSERT_EQ(r.exitCode, 0) << r.trace.toStdString();
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace.toStdString();
    EXPECT_TRUE(r.out.contains("MKPG: (true,)")) << r.trace.toStdString();
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n').toStdString();
    EXPECT_TRUE(alerts[0].contains(QFileInfo(item).fileName())) << alerts[0].toStdString();
    EXPECT_TRUE(QFile::exists(photos + "/index.html")) << r.trace.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items, EndToEndOpenOther,
                         ::testing::Values("picture", "text", "empty-document", "settings-set",
                                           "missing"),
                         [](const auto &info) {
                             return QString::fromLatin1(info.param).replace('-', '_').toStdString();
                         });

} // namespace

// A backup in the originals folder that is a link to a file outside: the
// restore leaves the picture as it is (it renamed the link over it) and
// names the link, and the make pages that follows publishes nothing of the
// file the link leads to.
TEST(EndToEndLinkedBackup, RestoreThenMakePagesNeitherMoveNorPublishIt) {
    SKIP_WITHOUT_BUS();
    E2E::Session s;
    const QString photos = s.Folder("Photos"), outside = s.Folder("Outside");
    WritePicture(photos + "/a.jpg", 2);
    WritePicture(photos + "/b.jpg", 3);
    WritePicture(outside + "/secret.jpg", 5);
    ASSERT_TRUE(QDir(photos).mkdir("originals"));
    ASSERT_TRUE(QFile::link(outside + "/secret.jpg", photos + "/originals/a.jpg"));
    const QByteArray picture = TestSupport::ReadFile(photos + "/a.jpg");
    const QByteArray secret = TestSupport::ReadFile(outside + "/secret.jpg");

    const E2E::Session::Result r = s.Run("linked_backup.sh", {{"PHOTOS", photos}});
    ASSERT_EQ(r.exitCode, 0) << r.trace;
    EXPECT_FALSE(r.out.contains("NO-")) << r.trace;
    EXPECT_FALSE(QFileInfo(photos + "/a.jpg").isSymLink());
    EXPECT_EQ(TestSupport::ReadFile(photos + "/a.jpg"), picture);
    EXPECT_TRUE(QFileInfo(photos + "/originals/a.jpg").isSymLink());
    for (const QString &file : E2E::FilesUnder(photos))
        if (!QFileInfo(photos + "/" + file).isSymLink())
            EXPECT_NE(TestSupport::ReadFile(photos + "/" + file), secret) << file;
    EXPECT_FALSE(s.Notifications().contains("Originals restored")) << s.Notifications().join(' ');
    // Each command names the link: the restore, and make pages, whose
    // resize step leaves the picture as it is (in the run's one alert).
    const QStringList alerts = s.Alerts();
    ASSERT_EQ(alerts.size(), 2) << alerts.join('\n') << r.trace;
    EXPECT_TRUE(alerts[0].contains("(RESIMG)")) << alerts[0];
    EXPECT_TRUE(alerts[1].contains("(MKALHT)")) << alerts[1];
    for (const QString &alert : alerts)
        EXPECT_TRUE(alert.contains(photos + "/originals/a.jpg) is a link to \"" + outside +
                                   "/secret.jpg\""))
            << alert;
}
