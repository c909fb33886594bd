#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "app/MenuCommands.h"
#include "core/host/HostServices.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "tests/support/GuiHarness.h"
#include "tests/viewer/ModalSteps.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/FloatSettings.h"
#include "ui/prefs/About.h"
#include "ui/prefs/WindowPrefs.h"
#include "ui/viewer/DialogFullPreview.h"

#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

using namespace MenusTest;

namespace {

// The cases set recorders of their own in place of the shell's targets; the
// shell's go back afterwards, for the cases after them use the real windows.
class MenuCommands : public Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        shellTargets_ = AppMenus::WindowTargets();
    }
    void TearDown() override {
        AppMenus::WindowTargets() = shellTargets_;
        Fixture::TearDown();
    }

  private:
    AppMenus::Targets shellTargets_;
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

// The drawer's item (Ctrl+L) shows the filled drawer beside the browser
// window and hides it again; its check follows the preference, which the
// drawer's close box clears too.
TEST_F(MenuCommands, WindowFloatSettingsTogglesTheDrawerBesideTheBrowser) {
    MenusApp app;
    ZuvuroStrings::ShowSettingsWindow = false;
    Menu()->UpdateCycle();
    ASSERT_FALSE(WindowFloatSettings()->Checked);
    EXPECT_EQ(WindowFloatSettings()->Shortcut(), QKeySequence("Ctrl+L"));
    Ref<DialogPrevWindow> browser = DialogPrev();
    AppMenus::AddDrawerToggle(*browser);
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(browser); }));
    Menu()->UpdateCycle();
    ASSERT_TRUE(WindowFloatSettings()->Enabled) << "served by the browser window";
    Menu()->Choose("WindowFloatSettings");
    ASSERT_TRUE(FloatSettingsShown());
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    EXPECT_TRUE(ZuvuroStrings::ShowSettingsWindow);
    EXPECT_TRUE(WindowFloatSettings()->Checked);
    EXPECT_EQ(drawer->NativeWindow()->parentWidget(), browser->NativeWindow())
        << "attached beside the browser window";
    Menu()->Choose("WindowFloatSettings");
    EXPECT_FALSE(FloatSettingsShown());
    EXPECT_FALSE(ZuvuroStrings::ShowSettingsWindow);

    Menu()->Choose("WindowFloatSettings");
    ASSERT_TRUE(FloatSettingsShown());
    EXPECT_FALSE(drawer->Close()) << "the close box hides the drawer";
    EXPECT_FALSE(FloatSettingsShown());
    EXPECT_FALSE(WindowFloatSettings()->Checked) << "at once, before the menu is next updated";
    Menu()->UpdateCycle();
    EXPECT_FALSE(WindowFloatSettings()->Checked);
    drawer->Close(true);
    browser->Close(true);
}

// The preference keeps the drawer's state from the last run: the refresh
// that follows the browser window's start shows the drawer again beside it.
TEST_F(MenuCommands, TheDrawerShownAtTheLastQuitShowsAgainAtStartUp) {
    MenusApp app;
    ZuvuroStrings::ShowSettingsWindow = true;
    Ref<DialogPrevWindow> browser = DialogPrev();
    Host().RefreshSettingsWindow();
    ASSERT_TRUE(FloatSettingsShown());
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    EXPECT_TRUE(WindowFloatSettings()->Checked);
    EXPECT_EQ(drawer->NativeWindow()->parentWidget(), browser->NativeWindow());
    EXPECT_FALSE(drawer->WarmingUp());
    // A refresh while it is shown only fills it again.
    Host().RefreshSettingsWindow();
    EXPECT_TRUE(FloatSettingsShown());
    drawer->Close(true);
    browser->Close(true);
    ZuvuroStrings::ShowSettingsWindow = false;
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

// The Window menu names every shown window: the browser window in its own
// entry ("None" without it), then the others in the order they came, the one
// in front checked. Choosing one brings it to the front; Bring all to front
// is there whenever a window is. While a modal window is in front, it is
// listed too, and nothing of the list can be chosen.
TEST_F(MenuCommands, TheWindowMenuListsEveryShownWindow) {
    MenusApp app;
    Menu()->UpdateCycle();
    EXPECT_EQ(MenuWindowMenuNoneOpen()->Text, "None");
    EXPECT_TRUE(EntryTexts("MenuWindowMenuShown").isEmpty());
    EXPECT_FALSE(MenuWindowMenuBringAllToFront()->Enabled) << "no window to bring";

    Ref<DialogPrevWindow> browser = DialogPrev();
    AppMenus::ShowSettingsDrawer();
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    Ref<AboutWindow> box = about();
    box->Show();
    browser->BringToFront();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(browser); }));
    Menu()->UpdateCycle();
    EXPECT_EQ(MenuWindowMenuNoneOpen()->Text, browser->Title());
    EXPECT_TRUE(MenuWindowMenuNoneOpen()->Checked) << "the browser window is in front";
    // The drawer by its own title, or by the command that shows it.
    const QString drawerText =
        drawer->Title().isEmpty() ? WindowFloatSettings()->Text : drawer->Title();
    EXPECT_EQ(EntryTexts("MenuWindowMenuShown"), (QStringList{drawerText, box->Title()}));
    EXPECT_TRUE(MenuWindowMenuBringAllToFront()->Enabled);
    const Ref<MenuItem> boxEntry = Menu()->FindItem("MenuWindowMenuShown", 1);
    ASSERT_TRUE(boxEntry);
    ASSERT_TRUE(boxEntry->Enabled);
    EXPECT_FALSE(boxEntry->Checked);
    // The entries sit between the browser window's entry and the end of the
    // Window menu.
    EXPECT_EQ(boxEntry->Parent(), MenuWindowMenuNoneOpen()->Parent());
    EXPECT_EQ(boxEntry->IndexInParent(), MenuWindowMenuNoneOpen()->IndexInParent() + 2);

    Menu()->Choose(boxEntry);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(box); }));
    Menu()->UpdateCycle();
    EXPECT_TRUE(Menu()->FindItem("MenuWindowMenuShown", 1)->Checked);
    EXPECT_FALSE(MenuWindowMenuNoneOpen()->Checked);

    box->Close();
    Menu()->UpdateCycle();
    EXPECT_EQ(EntryTexts("MenuWindowMenuShown"), QStringList{drawerText}) << "closed, gone";

    QObject context;
    ASSERT_TRUE(ModalSteps::Run(
        &context, [] { return Ref<Window>(ExistingSingleWindow<WindowPrefsWindow>()); },
        [&](Window &prefs) {
            Menu()->UpdateCycle();
            EXPECT_TRUE(EntryTexts("MenuWindowMenuShown").contains(prefs.Title()));
            for (const Ref<MenuItem> &entry : Menu()->FindAll("MenuWindowMenuShown"))
                EXPECT_FALSE(entry->Enabled) << entry->Text.toStdString();
            EXPECT_FALSE(MenuWindowMenuBringAllToFront()->Enabled);
        },
        [] { ShowPreferencesModal(); }));
    drawer->Close(true);
    browser->Close(true);
}

// The two slideshow commands of the browser window open the full-screen
// viewer on the item it shows, by hand or timed.
TEST_F(MenuCommands, SlideshowCommandsOpenTheViewerOnTheShownItem) {
    MenusApp app;
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        Ref<FolderItem> file = MakeFile(name);
        QImage(40, 30, QImage::Format_RGB32).save(file->NativePath());
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = file;
        ZuvuroFichiers::MyImageFiles.Append(item);
    }
    ZuvuroFichiers::n = 2;
    auto browser = DialogPrev();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(browser); }));
    ZuvuroFichiers::MyImageFiles.SetCurrent(1);
    ZuvuroStrings::PicPreview = MakeRef<Picture>(40, 30);
    Menu()->UpdateCycle();
    for (const char *command : {"FileDiaporama", "FileTimedSlideshow"}) {
        SCOPED_TRACE(command);
        int shown = -1;
        bool timed = false;
        QTimer::singleShot(0, [&] {
            TestSupport::WaitUntil([&] {
                Ref<DialogFullPreviewWindow> v = ExistingSingleWindow<DialogFullPreviewWindow>();
                return !v.IsNil() && v->IsModal() && v->ShownPicture();
            });
            Ref<DialogFullPreviewWindow> v = ExistingSingleWindow<DialogFullPreviewWindow>();
            if (v.IsNil())
                return;
            shown = v->IndexPreview();
            timed = v->IsAutoDiaporama();
            v->Close();
        });
        Menu()->Choose(command);
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(timed, QString(command) == "FileTimedSlideshow");
    }
    ZuvuroStrings::PicPreview = nullptr;
    ZuvuroFichiers::MyImageFiles.Clear();
    ZuvuroFichiers::n = -1;
}

// The browser window's picture edit dialogs come up as its sheets, through
// its hooks, on the picture it shows.
TEST_F(MenuCommands, PictureDialogsAreSheetsOfTheBrowserWindow) {
    MenusApp app;
    auto browser = DialogPrev();
    ZuvuroStrings::PicPreview = MakeRef<Picture>(40, 30);
    const auto &hooks = BrowserHooks::WindowTargets();
    struct Case {
        const char *dialog;
        const std::function<void()> &hook;
    } cases[] = {{"SizeDialog", hooks.ShowSizeDialog},
                 {"DialogCrop", hooks.ShowCanvasDialog},
                 {"ContrastDialog", hooks.ShowContrastDialog}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_TRUE(bool(c.hook));
        auto answer = TestSupport::AnswerNextDialog("PushCancel");
        c.hook();
        EXPECT_TRUE(answer->Answered);
        EXPECT_EQ(answer->DialogName, c.dialog);
        EXPECT_TRUE(answer->Sheet);
        EXPECT_EQ(answer->ParentName, "DialogPrev");
    }
    ZuvuroStrings::PicPreview = nullptr;
}

} // namespace
