#include "MenusTestSupport.h"
#include "app/MenuBar.h"
#include "app/RecentDocumentItems.h"
#include "app/RecentMenus.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "tests/support/GuiHarness.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

using namespace MenusTest;

namespace {

class MenuEnabling : public Fixture {
  protected:
    // The enabled items after an update cycle, in menu order (titles and
    // separators left out).
    QStringList Enabled() {
        Menu()->UpdateCycle();
        QStringList names;
        collect(*Menu(), names);
        return names;
    }

  private:
    void collect(const MenuItem &menu, QStringList &names) {
        for (int i = 0; i < menu.Count(); ++i) {
            Ref<MenuItem> item = menu.Item(i);
            if (item->Enabled && !item->IsSeparator() && item->Parent() != Menu().raw())
                names << (item->Index >= 0 ? QString("%1[%2]").arg(item->Name).arg(item->Index)
                                           : item->Name);
            collect(*item, names);
        }
    }
};

// What the application object serves, alone: no window, no document, empty
// recent lists. The entries of empty lists and the clear item stay off, and
// so does everything windows serve.
const QStringList kApplicationItems = {"FileNew",
                                       "FileOpen",
                                       "FileHistory",
                                       "FileQuit",
                                       "EditHelpSelectOrigin",
                                       "EditHelpReload",
                                       "EditMakeAllHTML",
                                       "EditMakeAllHTM",
                                       "EditHelpShowPages",
                                       "Edittitreprefs",
                                       "MenuAbout",
                                       "WindowPreview",
                                       "MenuWindowMenuMinimize"};

TEST_F(MenuEnabling, NoDocumentNoWindow) {
    MenusApp app;
    EXPECT_EQ(Enabled(), kApplicationItems);
    EXPECT_EQ(LastItem(0)->Text, "No History");
    EXPECT_EQ(LastDirItem(0)->Text, "No History");
    EXPECT_FALSE(OpenRecentClearHistory()->Enabled);
    // The check of the preview item follows the preference at every cycle.
    ZuvuroStrings::ShowPreviewWindow = true;
    Menu()->UpdateCycle();
    EXPECT_TRUE(WindowPreview()->Checked);
    ZuvuroStrings::ShowPreviewWindow = false;
    Menu()->UpdateCycle();
    EXPECT_FALSE(WindowPreview()->Checked);
    // The menu titles are usable whenever one of their items is.
    for (const char *title : {"UntitledMenu10", "EditMenu", "ViewMenu", "MenuWindowMenu"})
        EXPECT_TRUE(Menu()->FindItem(title)->Enabled) << title;
}

TEST_F(MenuEnabling, AFolderOpen) {
    MenusApp app;
    Ref<FolderItem> folder = MakeFolder("holiday");
    ZuvuroFichiers::SelectedFolder = folder;
    ZuvuroFichiers::LastFolder = {folder};
    QStringList expected = kApplicationItems;
    expected.insert(expected.indexOf("FileQuit"), "LastDirItem[0]");
    expected.insert(expected.indexOf("FileQuit"), "OpenRecentClearHistory");
    EXPECT_EQ(Enabled(), expected);
    EXPECT_EQ(LastDirItem(0)->Text, folder->AbsolutePath());
    EXPECT_EQ(LastItem(0)->Text, "No History");

    // A document alone makes the clear item available too.
    ZuvuroFichiers::LastFolder.assign(1, nullptr);
    ClearLastDirItems();
    ZuvuroFichiers::LastFile = {MakeFile("doc.vnp")};
    Menu()->UpdateCycle();
    EXPECT_TRUE(OpenRecentClearHistory()->Enabled);
    EXPECT_TRUE(LastItem(0)->Enabled);
    EXPECT_FALSE(LastDirItem(0)->Enabled);
}

// The front window's step comes after the application's: its enabling event
// enables and checks, its handlers enable their AutoEnable items, and it may
// disable what the application's step enabled.
TEST_F(MenuEnabling, TheFrontWindowAddsItsOwn) {
    MenusApp app;
    auto window = MakeRef<ServingWindow>();
    window->Create();
    window->Show();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(window); }));
    QStringList enabled = Enabled();
    EXPECT_TRUE(enabled.contains("FileSave"));
    EXPECT_TRUE(enabled.contains("WindowFloatSettings")); // AutoEnable, served by the window
    EXPECT_FALSE(enabled.contains("ViewCustomize"));      // AutoEnable, served by nobody
    EXPECT_FALSE(enabled.contains("FileSaveAs"));
    EXPECT_FALSE(enabled.contains("FileClose"));
    EXPECT_TRUE(WindowFloatSettings()->Checked);
    window->floatChecked = false;
    window->disableQuit = true; // as the full-screen viewer does
    enabled = Enabled();
    EXPECT_FALSE(WindowFloatSettings()->Checked);
    EXPECT_FALSE(enabled.contains("FileQuit"));
    EXPECT_TRUE(enabled.contains("FileNew"));

    // The Qt menus show the model after the cycle.
    QMenuBar *bar = window->NativeWindow()->findChild<QMenuBar *>("MenuBar");
    EXPECT_TRUE(bar->findChild<QAction *>("FileSave")->isEnabled());
    EXPECT_FALSE(bar->findChild<QAction *>("FileSaveAs")->isEnabled());
    EXPECT_FALSE(bar->findChild<QAction *>("FileQuit")->isEnabled());
    QAction *floating = bar->findChild<QAction *>("WindowFloatSettings");
    EXPECT_TRUE(floating->isEnabled());
    EXPECT_FALSE(floating->isChecked());
}

// A command goes to the front window's handler first, and to the
// application's when the window has none or declines it.
TEST_F(MenuEnabling, DispatchByItemNameWindowFirst) {
    MenusApp app;
    int appNew = 0;
    app.AddMenuHandler("FileNew", [&](int) {
        ++appNew;
        return false;
    });
    auto window = MakeRef<ServingWindow>();
    window->Create();
    window->Show();
    ASSERT_TRUE(
        TestSupport::WaitUntil([&] { return Window::FrontWindow() == Ref<Window>(window); }));
    Menu()->UpdateCycle();

    EXPECT_TRUE(Menu()->Choose("FileNew"));
    EXPECT_EQ(window->calls, QStringList{"FileNew"});
    EXPECT_EQ(appNew, 0);
    window->declineFileNew = true;
    EXPECT_FALSE(Menu()->Choose("FileNew"));
    EXPECT_EQ(window->calls, (QStringList{"FileNew", "FileNew"}));
    EXPECT_EQ(appNew, 1);

    // A disabled item calls nobody.
    EXPECT_FALSE(FileSaveAs()->Enabled);
    EXPECT_FALSE(Menu()->Choose("FileSaveAs"));

    // From the Qt menu: the action named after the item, run once the menu
    // has closed.
    QAction *save =
        window->NativeWindow()->findChild<QMenuBar *>("MenuBar")->findChild<QAction *>("FileSave");
    ASSERT_NE(save, nullptr);
    save->trigger();
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return window->calls.contains("FileSave"); }));

    // From the keyboard: the cycle runs before the shortcut is matched, and
    // the application's own handler serves what the window does not.
    window->calls.clear();
    QTest::keyClick(window->NativeWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return window->calls.contains("FileSave"); }));
    QTest::keyClick(window->NativeWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return app.calls.contains("FileQuit"); }));
}

} // namespace

namespace {

class ModalWindow : public Window {
  protected:
    void Layout() override {
        SetTitle("Modal");
        SetFrame(MovableModal);
        SetSize(300, 120);
    }
    void Event_Open() override {
        AddMenuHandler("FileClose", [this](int) {
            Close();
            return true;
        });
    }
    void Event_EnableMenuItems() override { FileClose()->Enabled = true; }
};

// A full-screen window keeps its bar out of sight, and its shortcuts work.
TEST_F(MenuEnabling, FullScreenWindowsHideTheBarButKeepTheShortcuts) {
    MenusApp app;
    auto window = MakeRef<ServingWindow>();
    window->Create();
    window->Show();
    window->SetFullScreen(true);
    QMenuBar *bar = window->NativeWindow()->findChild<QMenuBar *>("MenuBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !bar->isVisible(); }));
    window->NativeWindow()->activateWindow();
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return QApplication::activeWindow() == window->NativeWindow(); }));
    QTest::keyClick(window->NativeWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return window->calls.contains("FileSave"); }));
    window->SetFullScreen(false);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return bar->isVisible(); }));
}

// While a modal window is in front only its own commands are available: the
// application's step of the cycle is left out. Its hidden bar still takes
// its shortcuts.
TEST_F(MenuEnabling, AModalWindowOffersOnlyItsOwnCommands) {
    MenusApp app;
    auto modal = MakeRef<ModalWindow>();
    modal->Create();
    QStringList enabled;
    bool barHidden = false;
    QTimer::singleShot(50, [&] {
        barHidden = !modal->NativeWindow()->findChild<QMenuBar *>("MenuBar")->isVisible();
        enabled = Enabled();
        QTest::keyClick(modal->NativeWindow(), Qt::Key_W, Qt::ControlModifier);
    });
    // Never left hanging.
    QTimer::singleShot(5000, [&] { modal->Hide(); });
    modal->ShowModal();
    EXPECT_TRUE(barHidden);
    EXPECT_EQ(enabled, QStringList{"FileClose"});
    EXPECT_TRUE(modal->IsClosed());
}

} // namespace
