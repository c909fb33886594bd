// Readying the browser window for a new document and for the open one.
#include "app/InitWindow.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "platform/toolbar/HIToolbar.h"
#include "platform/toolbar/HIToolbarItem.h"
#include "tests/support/BrowserToolbar.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char *const kToolbarItems[] = {
    "step2",    "step3",      "slideshow",    "delete",     "next",     "back",
    "crop",     "contrast",   "bw",           "sepia",      "rotate90", "rotate270",
    "checkall", "uncheckall", "resizecanvas", "horizontal", "vertical", "zoom",
    "resize",   "save",       "restore",      "cancel"};

class InitWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/Photos"));
        // The browser window's toolbar, its arrangement kept in the test's
        // own folder.
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        toolbar = TestSupport::AttachBrowserToolbar(DialogPrev().raw());
        ASSERT_TRUE(toolbar);
        TestSupport::ProcessEvents();
        ZuvuroFichiers::PrefsParDefaut();
        ZuvuroFichiers::SettingsParDefaut();
        ZuvuroErreurs::SetAlertSink([this](const QString &heading, const QString &text) {
            alerts << heading + "|" + text;
        });
        // A folder and a document open, the progress bar showing.
        ZuvuroFichiers::SelectedFolder = GetFolderItem(dir.path() + "/Photos");
        ZuvuroFichiers::Doc = GetFolderItem(dir.path() + "/trip.vnp");
        ZuvuroFichiers::OriginalsFolderItem = nullptr;
        ZuvuroFichiers::SkippedFolderItem = nullptr;
        ZuvuroFichiers::FilesFolderItem = nullptr;
        ZuvuroInterface::FixMaxProgress(10);
        ZuvuroInterface::FixValueProgress(4);
    }
    void TearDown() override {
        ZuvuroErreurs::SetAlertSink(nullptr);
        ZuvuroFichiers::SelectedFolder = nullptr;
        ZuvuroFichiers::Doc = nullptr;
    }
    static QAction *Action(const QString &name) {
        return DialogPrev()->NativeWindow()->findChild<QAction *>(TestSupport::ToolbarItemId(name));
    }
    // The items on the toolbar follow; those the toolbar does not hold
    // (the default set leaves some out) are not made by switching them.
    void ExpectToolbar(bool enabled) {
        const QStringList shown = TestSupport::BrowserDefaultIdentifiers();
        for (const char *name : kToolbarItems) {
            QAction *action = Action(QString::fromLatin1(name));
            if (!shown.contains(TestSupport::ToolbarItemId(QString::fromLatin1(name)))) {
                EXPECT_FALSE(action) << name;
                continue;
            }
            ASSERT_TRUE(action) << name;
            // "save" and "cancel" follow the shown picture's edits,
            // "restore" its backup, and the set-up leaves no picture shown;
            // "step3" the folder's pages, which none made.
            const bool picture = QByteArray(name) == "save" || QByteArray(name) == "cancel" ||
                                 QByteArray(name) == "restore";
            const bool pages = QByteArray(name) == "step3";
            EXPECT_EQ(action->isEnabled(), enabled && !picture && !pages) << name;
        }
    }
    void ExpectProgressHidden() {
        EXPECT_FALSE(DialogPrev()->ProgressAvanc->Visible());
        EXPECT_EQ(DialogPrev()->ProgressAvanc->Value(), 0);
    }
    QTemporaryDir dir;
    QStringList alerts;
    Ref<HIToolbar> toolbar;
};

} // namespace

TEST_F(InitWindowTest, ANewDocumentStartsWithNothingOpen) {
    ZuvuroStrings::DirtyDoc = true;
    ZuvuroStrings::CheckedImages = true;
    ZuvuroInterface::InitWindow(false);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    EXPECT_FALSE(ZuvuroFichiers::SelectedFolder);
    EXPECT_FALSE(ZuvuroFichiers::Doc);
    EXPECT_FALSE(ZuvuroStrings::DirtyDoc);
    EXPECT_FALSE(DialogPrev()->Modified());
    EXPECT_FALSE(ZuvuroStrings::CheckedImages);
    ExpectToolbar(false);
    ExpectProgressHidden();

    // Taken off the toolbar, an item is left alone; added again it shows
    // the new document as the others do, not a state of its own: nothing
    // to show the pictures of, nothing edited to save.
    for (const char *name : {"slideshow", "save"}) {
        const QString id = TestSupport::ToolbarItemId(name);
        int at = 0;
        while (toolbar->Items()[size_t(at)]->Identifier() != id)
            ++at;
        toolbar->RemoveItem(at);
        ZuvuroInterface::InitWindow(false);
        EXPECT_FALSE(Action(name)) << name;
        toolbar->AppendItem(id);
        ASSERT_TRUE(Action(name)) << name;
        EXPECT_FALSE(Action(name)->isEnabled()) << name;
    }
}

TEST_F(InitWindowTest, TheOpenFolderAndDocumentStayAndAreMarkedModified) {
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroStrings::CheckedImages = false;
    ZuvuroInterface::InitWindow(true);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();
    ASSERT_TRUE(ZuvuroFichiers::SelectedFolder);
    EXPECT_EQ(ZuvuroFichiers::SelectedFolder->NativePath(), dir.path() + "/Photos");
    ASSERT_TRUE(ZuvuroFichiers::Doc);
    EXPECT_TRUE(ZuvuroStrings::DirtyDoc);
    EXPECT_TRUE(DialogPrev()->Modified());
    EXPECT_TRUE(ZuvuroStrings::CheckedImages);
    ExpectToolbar(true);
    // The special folders are resolved again against the open folder.
    ASSERT_TRUE(ZuvuroFichiers::OriginalsFolderItem);
    ASSERT_TRUE(ZuvuroFichiers::SkippedFolderItem);
    ASSERT_TRUE(ZuvuroFichiers::FilesFolderItem);
    EXPECT_TRUE(
        ZuvuroFichiers::OriginalsFolderItem->NativePath().startsWith(dir.path() + "/Photos"));
    ExpectProgressHidden();
}
