#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "app/MenuCommands.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"
#include "ui/browser/DialogPrev.h"

#include <QFile>
#include <QMainWindow>
#include <QMenuBar>

using namespace MenusTest;

namespace {

class MenuCommands : public Fixture {
  protected:
    void TearDown() override {
        AppMenus::WindowTargets() = {};
        Fixture::TearDown();
    }
};

// The preview item toggles the preview window from its check, which the
// update cycle takes from the preference.
TEST_F(MenuCommands, WindowPreviewToggles) {
    MenusApp app;
    QStringList shown;
    AppMenus::WindowTargets().ShowPreview = [&] { shown << "show"; };
    AppMenus::WindowTargets().HidePreview = [&] { shown << "hide"; };
    ZuvuroStrings::ShowPreviewWindow = true;
    Menu()->UpdateCycle();
    ASSERT_TRUE(WindowPreview()->Checked);
    Menu()->Choose("WindowPreview");
    EXPECT_FALSE(WindowPreview()->Checked);
    EXPECT_FALSE(ZuvuroStrings::ShowPreviewWindow);
    Menu()->UpdateCycle();
    Menu()->Choose("WindowPreview");
    EXPECT_TRUE(WindowPreview()->Checked);
    EXPECT_TRUE(ZuvuroStrings::ShowPreviewWindow);
    EXPECT_EQ(shown, (QStringList{"hide", "show"}));
}

// Commands whose windows are not there yet do nothing; once a window's code
// has set its target, the command reaches it.
TEST_F(MenuCommands, WindowCommandsReachTheirTargets) {
    MenusApp app;
    Menu()->UpdateCycle();
    // The program's own targets open real (modal) windows; recorders stand in.
    const AppMenus::Targets saved = AppMenus::WindowTargets();
    QStringList calls;
    AppMenus::WindowTargets().ShowPreferencesModal = [&] { calls << "prefs"; };
    AppMenus::WindowTargets().ShowAbout = [&] { calls << "about"; };
    EXPECT_FALSE(Menu()->Choose("Edittitreprefs"));
    EXPECT_FALSE(Menu()->Choose("MenuAbout"));
    EXPECT_EQ(calls, (QStringList{"prefs", "about"}));
    AppMenus::WindowTargets() = saved;
}

// Showing the pages made: nothing before a gallery was made, nothing when
// its first page has gone.
TEST_F(MenuCommands, ShowPagesNeedsAPageThatExists) {
    MenusApp app;
    Menu()->UpdateCycle();
    ZuvuroFichiers::index = nullptr;
    EXPECT_FALSE(Menu()->Choose("EditHelpShowPages"));
    ZuvuroFichiers::index = GetFolderItem(Path("index.html")); // never written
    EXPECT_FALSE(Menu()->Choose("EditHelpShowPages"));
    EXPECT_TRUE(alerts.empty());
}

// Minimize collapses the browser window (made when needed); the None item
// and Bring All to Front bring it back. The browser window carries the bar.
TEST_F(MenuCommands, WindowMenuCollapsesTheBrowserWindow) {
    MenusApp app;
    auto browser = DialogPrev();
    QMainWindow *native = browser->NativeWindow();
    ASSERT_NE(native->findChild<QMenuBar *>("MenuBar"), nullptr);
    TestSupport::ProcessEvents(20);
    TestSupport::SaveScreenshot(*browser, "app_menus_browser_window");
    Menu()->UpdateCycle();
    ASSERT_TRUE(MenuWindowMenuBringAllToFront()->Parent() != nullptr);
    Menu()->Choose("MenuWindowMenuMinimize");
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return native->isMinimized(); }));
    Menu()->UpdateCycle();
    MenuWindowMenuNoneOpen()->Enabled = true; // the browser window's own event enables it
    Menu()->Choose("MenuWindowMenuNoneOpen");
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !native->isMinimized(); }));
    Menu()->Choose("MenuWindowMenuMinimize");
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return native->isMinimized(); }));
    MenuWindowMenuBringAllToFront()->Enabled = true;
    Menu()->Choose("MenuWindowMenuBringAllToFront");
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !native->isMinimized(); }));
}

} // namespace
