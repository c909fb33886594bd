/*
 * Carries out the menu commands: AddMenuCommandHandlers ties item names to the functions here,
 * which pass the work on to the window targets, the document commands or the browser window. The
 * preview and drawer commands also keep two things in step, the item's check mark and the matching
 * flag in ZuvuroStrings. Enabling the menus later copies those flags back into the checks, so a
 * command that changed only the check would lose its effect there.
 */
#include "app/MenuCommands.h"

#include "app/MenuBar.h"
#include "app/RecentMenus.h"
#include "app/WindowHelpers.h"
#include "app/WindowMenu.h"
#include "core/images/FolderLoader.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Application.h"
#include "framework/ui/Window.h"
#include "persistence/DocumentCommands.h"
#include "persistence/SourceFolder.h"
#include "ui/browser/DialogPrev.h"
#include "ui/drawer/FloatSettings.h"

#include <QMainWindow>

namespace {

// The browser window "collapsed into the Dock": minimized, here.
bool Collapsed(Window &window) {
    // Without a native window the answer is false, so the callers that restore a minimized window
    // then leave it alone.
    QMainWindow *native = window.NativeWindow();
    return native && native->isMinimized();
}

// showNormal also ends a maximized or full-screen state, not just a minimized one. The commands
// that restore therefore ask Collapsed first, or a maximized window would shrink when it is merely
// brought forward.
void SetCollapsed(Window &window, bool collapsed) {
    QMainWindow *native = window.NativeWindow();
    if (!native)
        return;
    if (collapsed)
        native->showMinimized();
    else
        native->showNormal();
}

// The target is called without a test, so WindowTargets() has to be filled before a command that
// uses it can be chosen.
void Run(const AppMenus::Target &target) {
    target();
}

} // namespace

namespace AppMenus {

bool Edittitreprefs_Action() {
    Run(WindowTargets().ShowPreferencesModal);
    return false;
}

bool MenuAbout_Action() {
    Run(WindowTargets().ShowAbout);
    return false;
}

bool FileOpen_Action() {
    ZuvuroFichiers::OpenDoc();
    return false;
}

bool FileNew_Action() {
    ZuvuroFichiers::NewDoc();
    return false;
}

bool WindowPreview_Action() {
    Ref<MenuItem> item = WindowPreview();
    // The check mark decides the direction here, while the flag is only written. Both change in
    // the same branch, so the next choice of the item goes the other way.
    if (item->Checked) {
        Run(WindowTargets().HidePreview);
        item->Checked = false;
        ZuvuroStrings::ShowPreviewWindow = false;
    } else {
        Run(WindowTargets().ShowPreview);
        item->Checked = true;
        ZuvuroStrings::ShowPreviewWindow = true;
        // Refreshed last, with the preview already shown and its flag already true.
        ZuvuroInterface::RefreshHTMLPreview();
    }
    return false;
}

// Shows the drawer beside the browser window, filled from the settings, or
// hides it; the menu's check follows ShowSettingsWindow.
bool WindowFloatSettings_Action() {
    // The flag decides here, not the check mark. The hiding branch clears flag and check even when
    // no drawer is found, so the next choice shows the drawer again.
    if (ZuvuroStrings::ShowSettingsWindow) {
        Ref<MenuItem> item = WindowFloatSettings();
        if (Ref<FloatSettingsWindow> drawer = ExistingSingleWindow<FloatSettingsWindow>())
            drawer->Hide();
        ZuvuroStrings::ShowSettingsWindow = false;
        item->Checked = false;
    } else {
        ShowSettingsDrawer();
    }
    return false;
}

void ShowSettingsDrawer() {
    Ref<FloatSettingsWindow> drawer = FloatSettings();
    // In front, the drawer serves its own item, so that Ctrl+L hides it.
    AddDrawerToggle(*drawer);
    // Filled before it is shown, so the drawer does not appear with its former contents.
    drawer->ShowSettings();
    drawer->ShowWithin(DialogPrev().raw());
    // Set whether or not the bar has the item, because the next toggle reads this flag to choose
    // between hiding and showing.
    ZuvuroStrings::ShowSettingsWindow = true;
    if (Ref<MenuItem> item = WindowFloatSettings())
        item->Checked = true;
}

bool EditHelpShowPages_Action() {
    // The local reference keeps one and the same item through both tests and the launch, even if
    // index is given another item meanwhile.
    const Ref<FolderItem> page = ZuvuroFichiers::index;
    if (!page)
        return false;
    // A page that was set but has since gone from the disk ends the command quietly, without a
    // message.
    if (!page->Exists())
        return false;
    ZuvuroFichiers::LaunchFolderItem(page);
    return false;
}

bool EditHelpSelectOrigin_Action() {
    ZuvuroFichiers::SelectOrigin();
    return false;
}

bool EditHelpReload_Action() {
    ZuvuroInterface::LoadOrigin();
    return false;
}

bool MenuWindowMenuBringAllToFront_Action() {
    ZuvuroInterface::BringAllWindowsToFront();
    auto window = DialogPrev();
    // Raising the windows comes first; the browser window is then restored only if it is
    // minimized.
    if (Collapsed(*window))
        SetCollapsed(*window, false);
    return false;
}

bool MenuWindowMenuMinimize_Action() {
    auto window = DialogPrev();
    SetCollapsed(*window, true);
    // Has the items enabled anew as soon as the window is minimized, provided an application
    // object exists.
    if (Application *app = Application::Instance())
        app->EnableMenuItems();
    return false;
}

// Restores a minimized browser window and does nothing to one that is not minimized; unlike the
// bring-to-front command it leaves the other windows alone.
bool MenuWindowMenuNoneOpen_Action() {
    auto window = DialogPrev();
    if (Collapsed(*window))
        SetCollapsed(*window, false);
    return false;
}

// The handler captures nothing, so it keeps no hold on the window it is registered on. The same
// function serves the drawer itself, which ShowSettingsDrawer passes in.
void AddDrawerToggle(Window &browser) {
    browser.AddMenuHandler(QStringLiteral("WindowFloatSettings"),
                           [](int) { return WindowFloatSettings_Action(); });
}

void AddMenuCommandHandlers(Application &app) {
    // The bar exists before its handlers, and before the first window.
    Menu();
    // Adapts a handler without parameters to the signature that takes an item index, and drops the
    // index. The function pointer is captured by value, so the result stays valid after this
    // function returns.
    auto plain = [](bool (*handler)()) { return [handler](int) { return handler(); }; };
    app.AddMenuHandler(QStringLiteral("Edittitreprefs"), plain(Edittitreprefs_Action));
    app.AddMenuHandler(QStringLiteral("MenuAbout"), plain(MenuAbout_Action));
    app.AddMenuHandler(QStringLiteral("FileOpen"), plain(FileOpen_Action));
    app.AddMenuHandler(QStringLiteral("WindowPreview"), plain(WindowPreview_Action));
    app.AddMenuHandler(QStringLiteral("FileNew"), plain(FileNew_Action));
    // Items that form an array need their index, so they bypass plain: index 2 reaches
    // LastItem_Action(2), which opens the slot LastFile[2].
    app.AddMenuHandler(QStringLiteral("LastItem"),
                       [](int index) { return LastItem_Action(index); });
    app.AddMenuHandler(QStringLiteral("OpenRecentClearHistory"),
                       plain(OpenRecentClearHistory_Action));
    app.AddMenuHandler(QStringLiteral("EditHelpShowPages"), plain(EditHelpShowPages_Action));
    app.AddMenuHandler(QStringLiteral("EditHelpSelectOrigin"), plain(EditHelpSelectOrigin_Action));
    app.AddMenuHandler(QStringLiteral("LastDirItem"),
                       [](int index) { return LastDirItem_Action(index); });
    app.AddMenuHandler(QStringLiteral("EditHelpReload"), plain(EditHelpReload_Action));
    app.AddMenuHandler(QStringLiteral("MenuWindowMenuBringAllToFront"),
                       plain(MenuWindowMenuBringAllToFront_Action));
    app.AddMenuHandler(QStringLiteral("MenuWindowMenuMinimize"),
                       plain(MenuWindowMenuMinimize_Action));
    app.AddMenuHandler(QStringLiteral("MenuWindowMenuNoneOpen"),
                       plain(MenuWindowMenuNoneOpen_Action));
    // WindowFloatSettings is absent from these registrations because its handler sits on the
    // windows themselves, through AddDrawerToggle.
    app.AddMenuHandler(QStringLiteral("MenuWindowMenuShown"),
                       [](int index) { return MenuWindowMenuShown_Action(index); });
}

} // namespace AppMenus
