#pragma once
#include "core/host/MenuTargets.h"

class Application;
class Window;

// The application object's menu commands that open windows, start the
// document commands, show the pages made, choose or reload the source folder
// and manage the browser window from the Window menu. Each hands the work on
// and answers false (the framework may go on with the item's own action).
namespace AppMenus {

bool Edittitreprefs_Action();
bool MenuAbout_Action();
bool FileOpen_Action();
bool WindowPreview_Action();
bool WindowFloatSettings_Action();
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
// The drawer's item belongs to the browser window: enabled while it is in
// front, and toggling the drawer attached beside it.
void AddDrawerToggle(Window &browser);
// Fills the drawer, shows it beside the browser window and checks its item.
void ShowSettingsDrawer();

} // namespace AppMenus
