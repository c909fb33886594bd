#pragma once
#include <functional>

class Application;

// The application object's menu commands that open windows, start the
// document commands, show the pages made, choose or reload the source folder
// and manage the browser window from the Window menu. Each hands the work on
// and answers false (the framework may go on with the item's own action).
namespace AppMenus {

bool Edittitreprefs_Action();
bool MenuAbout_Action();
bool FileOpen_Action();
bool WindowPreview_Action();
bool FileNew_Action();
bool EditHelpShowPages_Action();
bool EditHelpSelectOrigin_Action();
bool EditHelpReload_Action();
bool MenuWindowMenuBringAllToFront_Action();
bool MenuWindowMenuMinimize_Action();
bool MenuWindowMenuNoneOpen_Action();

// Builds the menu bar when it does not exist yet (Menu(), MenuBar.h), then
// registers, on app, the handlers of this header and those of the recent
// submenu (RecentMenus.h) under their item names. The quit and make-pages
// handlers are the application class's own (ApplicationAddMenuHandlers,
// which calls this).
void AddMenuCommandHandlers(Application &app);

// The windows that some commands open. Their code sets these when it is
// built; while one is unset its command does nothing.
struct Targets {
    std::function<void()> ShowPreferencesModal; // WindowPrefs, shown modal on its own
    std::function<void()> ShowAbout;            // the about box, not modal
    std::function<void()> ShowPreview;          // PreviewHTML: made when needed, shown
    std::function<void()> HidePreview;          // PreviewHTML: made when needed, hidden
};
Targets &WindowTargets();

} // namespace AppMenus
