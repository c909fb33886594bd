// A setting chosen in the settings drawer reaches the gallery that the next
// make pages writes: the program in this process, on a session bus of its
// own with the stand-in notification service, the pages read back with
// Python's HTML parser.
#include "app/AppleEvent.h"
#include "app/CommandStarters.h"
#include "app/MenuCommands.h"
#include "app/VignoraApp.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/CheckBox.h"
#include "framework/ui/PopupMenu.h"
#include "tests/app/PrivateBus.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestSupport.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/FloatSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The number of thumbnails (pictures of the thumbnails folder) in each table
// row that holds any, one row after the other.
const char kThumbnailsPerRow[] = R"(
import sys
from html.parser import HTMLParser
class Rows(HTMLParser):
    def __init__(self):
        super().__init__()
        self.rows = []
    def handle_starttag(self, tag, attrs):
        if tag == 'tr':
            self.rows.append(0)
        elif tag == 'img' and self.rows and dict(attrs).get('src', '').startswith('mini/'):
            self.rows[-1] += 1
p = Rows()
p.feed(open(sys.argv[1], encoding='latin-1').read())
print(','.join(str(n) for n in p.rows if n))
)";

QString LogText(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// The inner half, run by the test below inside its session.
TEST(DrawerToGallery, DISABLED_ColumnsChosenInTheDrawerInsideTheSession) {
    const QString photos = qEnvironmentVariable("VG_DRAWER_PHOTOS");
    const QString log = qEnvironmentVariable("LOG");
    if (photos.isEmpty())
        GTEST_SKIP() << "run by DrawerToGallery.ColumnsChosenInTheDrawerReachThePages";
    VignoraApp app;
    // A first start: the default preferences and gallery settings.
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroStrings::ShowSettingsWindow = false;
    Ref<DialogPrevWindow> browser = DialogPrev();
    // The folder open in the browser window, its pictures listed.
    ZuvuroFichiers::SelectedFolder = GetFolderItem(photos);
    ZuvuroInterface::LoadOrigin();
    ASSERT_TRUE(TestSupport::WaitUntil([] { return ZuvuroFichiers::n == 4; }, 30000))
        << ZuvuroFichiers::n << " " << LogText(log).toStdString();
    AppMenus::ShowSettingsDrawer();
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    ASSERT_TRUE(drawer->Visible());

    // As the user does: thumbnails in a table of three columns.
    drawer->BevelSettings_Action(1);
    drawer->Get<CheckBox>("CheckThumbsInIndex")->SetValue(true);
    drawer->Get<CheckBox>("CheckThumbsTable")->SetValue(true);
    auto *columns = drawer->Get<PopupMenu>("PopColumns");
    ASSERT_TRUE(columns->Enabled());
    columns->SetListIndex(2);
    EXPECT_EQ(ZuvuroStrings::NumberColumns, 3);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);

    AppleEvent event(CommandClass(), QStringLiteral("MKPG"));
    event.SetStringParam(QStringLiteral("----"), photos);
    ASSERT_TRUE(event.Send());
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return LogText(log).contains(QStringLiteral("Make all completed")); }, 90000))
        << LogText(log).toStdString();
    // The gallery is made; closing asks nothing about the document.
    ZuvuroStrings::DirtyDoc = false;
    drawer->Close(true);
    browser->Close(true);
}

TEST(DrawerToGallery, ColumnsChosenInTheDrawerReachThePages) {
    for (const char *tool : {"dbus-run-session", "gdbus", "python3"})
        if (!TestSupport::HasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " is not installed";
    if (!ZuvuroInterface::WorkerAvailable(QStringLiteral("MakeAllHTML")))
        GTEST_SKIP() << "the make-all worker is not part of this build";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString photos = tmp.path() + "/Photos";
    ASSERT_TRUE(QDir().mkpath(photos));
    const char *names[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    for (const char *name : names)
        ASSERT_TRUE(TestSupport::MakeImage(photos + "/" + name, 300, 200, "gradient:navy-white"));
    const PrivateBus::Result run = PrivateBus::RunInner(
        "DrawerToGallery.DISABLED_*", "org.freedesktop.Notifications",
        {{"VG_DRAWER_PHOTOS", photos}, {"LOG", tmp.path() + "/notifications.log"}}, tmp.path());
    const QString &trace = run.trace;
    ASSERT_EQ(run.exitCode, 0) << trace.toStdString();

    ASSERT_TRUE(QFile::exists(photos + "/index.html")) << trace.toStdString();
    QProcess python;
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"), QString::fromLatin1(kThumbnailsPerRow), photos + "/index.html"});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), "3,2")
        << "five thumbnails in rows of three; " << python.readAllStandardError().toStdString();
}
