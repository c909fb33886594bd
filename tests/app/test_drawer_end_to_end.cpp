// From the settings drawer to the site: a frame chosen on the Plugins page
// reaches the gallery that make pages writes next, on a private session bus
// with the stand-in notification service, as the program runs.
#include "app/VignoraApp.h"
#include "core/host/CommandSender.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/PopupMenu.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/drawer/FloatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One name serves four uses below: the menu's row, the setting it changes, the prefix of the piece
// files in the site and the folder of the shipped set.
const char *const kFrame = "WhiteMat";

// The pictures a page shows, read with Python's own HTML parser.
QStringList PicturesOfPage(const QString &page, QString *trace) {
    // ISO 8859-1 gives a character to any byte, so decoding cannot fail whatever the page holds.
    // Background attributes are collected from any tag beside the img sources, as a frame's pieces
    // may be shown either way.
    const QString script =
        QStringLiteral("import json, sys\n"
                       "from html.parser import HTMLParser\n"
                       "class P(HTMLParser):\n"
                       "    def __init__(self):\n"
                       "        super().__init__(convert_charrefs=True)\n"
                       "        self.srcs = []\n"
                       "    def handle_starttag(self, tag, attrs):\n"
                       "        a = dict(attrs)\n"
                       "        if tag == 'img' and a.get('src'):\n"
                       "            self.srcs.append(a['src'])\n"
                       "        if a.get('background'):\n"
                       "            self.srcs.append(a['background'])\n"
                       "p = P()\n"
                       "p.feed(open(sys.argv[1], 'rb').read().decode('iso-8859-1'))\n"
                       "print(json.dumps(p.srcs))\n");
    QByteArray out;
    // The output goes to the trace and the empty list fails the caller's check, which prints that
    // trace.
    if (TestSupport::Run("python3", {"-c", script, page}, &out) != 0) {
        *trace += QString::fromUtf8(out);
        return {};
    }
    QStringList srcs;
    for (const QJsonValue &v : QJsonDocument::fromJson(out).array())
        srcs << v.toString();
    return srcs;
}

} // namespace

// The inner half, run on the private bus by the test below.
TEST(DrawerToSite, DISABLED_FrameChosenInTheDrawer) {
    const QString folder = qEnvironmentVariable("VG_DRAWER_FOLDER");
    // Asking for disabled tests on the command line is not enough to run this one; without the
    // variable the outer test sets, it is skipped.
    if (folder.isEmpty())
        GTEST_SKIP() << "run by DrawerToSite.AFrameChosenInTheDrawerFramesTheThumbnails";
    VignoraApp app;
    // The defaults come before the settings the test chooses, which they could otherwise
    // overwrite.
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Preferences);
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
    ZuvuroStrings::CreaMin = true;
    ZuvuroStrings::ThumbsInTable = true;
    ZuvuroFichiers::SelectedFolder = GetFolderItem(folder);
    ZuvuroInterface::LoadOrigin();
    // n is the last index, counted from 0, so three pictures give 2. No thread may be left running
    // either, so that the reader has ended before the drawer is used.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ZuvuroFichiers::n == 2 && Thread::ActiveCount() == 0; }, 20000))
        << "the three pictures are listed: " << ZuvuroFichiers::n;

    Ref<FloatSettingsWindow> drawer = FloatSettings();
    drawer->ShowSettings();
    auto *frames = drawer->Get<PopupMenu>("PopupCadres");
    int row = -1;
    for (int i = 0; i < frames->ListCount(); ++i)
        if (frames->List(i) == QLatin1String(kFrame))
            row = i;
    // Both -1, for a frame not found, and row 0 are refused.
    ASSERT_GT(row, 0) << "the shipped library offers the frame";
    frames->SetListIndex(row); // as the user's choice
    // Shows that setting the row ran the menu's action and reached the setting, before any page is
    // made from it.
    ASSERT_EQ(ZuvuroFichiers::CadreName, kFrame);

    // The browser window's make-pages step sends the command as a script does.
    ASSERT_TRUE(ZuvuroInterface::SendFolderCommand("MKPG", ZuvuroFichiers::SelectedFolder));
    const QString index = folder + "/index.html";
    // Neither condition is enough alone: the page may exist while the run is still writing, and no
    // thread may be active yet just after the command is sent.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return Thread::ActiveCount() == 0 && QFile::exists(index); }, 60000));
    // Gives queued events a chance to start further work; the wait after it then covers any thread
    // they started.
    TestSupport::ProcessEvents(100);
    ASSERT_TRUE(TestSupport::WaitUntil([] { return Thread::ActiveCount() == 0; }, 30000));
    drawer->Close(true);
}

TEST(DrawerToSite, AFrameChosenInTheDrawerFramesTheThumbnails) {
    for (const char *tool : {"dbus-run-session", "gdbus", "python3"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString photos = tmp.path() + "/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
        TestSupport::MakePicture(photos + "/" + name, 120, 90);
    // The program's settings, data and cache go to folders of their own, so the run neither reads
    // nor changes those of the user who runs the tests.
    for (const char *dir : {"home", "config", "data", "cache", "runtime"})
        ASSERT_TRUE(QDir().mkpath(tmp.path() + "/" + dir));
    // The XDG base directory rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(tmp.path() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VG_DRAWER_FOLDER", photos);
    env.insert("HOME", tmp.path() + "/home");
    env.insert("XDG_CONFIG_HOME", tmp.path() + "/config");
    env.insert("XDG_DATA_HOME", tmp.path() + "/data");
    env.insert("XDG_CACHE_HOME", tmp.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", tmp.path() + "/runtime");
    // The paths travel as variables that the shell line quotes, so a space in one does not split
    // it.
    env.insert("FAKE", TestSupport::BinaryDir() + "/tests/vg_fake_notifications");
    env.insert("LOG", tmp.path() + "/notifications.log");
    // The session runs this same test program again, with a filter that picks the disabled inner
    // half.
    env.insert("SELF", QCoreApplication::applicationFilePath());
    QProcess session;
    session.setProcessEnvironment(env);
    session.start(QStringLiteral("dbus-run-session"),
                  {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("\"$FAKE\" \"$LOG\" & F=$!; "
                                  "\"$SELF\" --gtest_also_run_disabled_tests "
                                  "--gtest_filter=DrawerToSite.DISABLED_FrameChosenInTheDrawer; "
                                  "r=$?; kill $F; exit $r")});
    ASSERT_TRUE(session.waitForStarted());
    // Longer than the inner half's three waits together: 20, 60 and 30 seconds make 110, against
    // 150 here.
    ASSERT_TRUE(session.waitForFinished(150000));
    QString trace =
        QString::fromUtf8(session.readAllStandardOutput() + session.readAllStandardError());
    ASSERT_EQ(session.exitCode(), 0) << trace.toStdString();

    const QString index = photos + "/index.html";
    // A skipped inner test also exits with 0, so the page itself is asked for before it is read.
    ASSERT_TRUE(QFile::exists(index)) << trace.toStdString();
    const QStringList pictures = PicturesOfPage(index, &trace);
    ASSERT_FALSE(pictures.isEmpty()) << trace.toStdString();
    // Every frame piece the page shows is the chosen set's, copied into the
    // site beside the page.
    QStringList pieces;
    // The file name is compared, not the whole source, as the page leads to its pieces by a path.
    for (const QString &src : pictures)
        if (QFileInfo(src).fileName().startsWith(QLatin1String(kFrame)))
            pieces << src;
    EXPECT_FALSE(pieces.isEmpty()) << pictures.join(" ").toStdString();
    for (const QString &piece : pieces) {
        // Sources are relative to the page, which lies in the pictures' folder.
        const QString file = QDir(photos).filePath(piece);
        EXPECT_TRUE(QFile::exists(file)) << piece.toStdString();
        // The site's copies carry the frame's name in front; dropping its eight characters gives
        // the name the piece has in the shipped folder.
        const QString name = QFileInfo(piece).fileName().mid(int(strlen(kFrame)));
        const QString shipped =
            TestSupport::SourceDir() + "/resources/VignoraPlugins/frames/" + kFrame + "/" + name;
        QFile a(file), b(shipped);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly))
            << piece.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << "copied as shipped: " << piece.toStdString();
    }
    // The ten pieces, whether this page's layout shows them all or not.
    EXPECT_EQ(QDir(photos + "/files").entryList({QString(kFrame) + "*"}, QDir::Files).size(), 10)
        << QDir(photos + "/files").entryList().join(" ").toStdString();
}
