#pragma once
#include <functional>
#include <utility>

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

// One way to a window that a command opens: calling it does nothing while
// the window's code has not set it.
class Target {
  public:
    Target() = default;
    template <class F> Target &operator=(F &&fn) {
        fn_ = std::function<void()>(std::forward<F>(fn));
        return *this;
    }
    void operator()() const {
        if (fn_)
            fn_();
    }
    explicit operator bool() const { return bool(fn_); }

  private:
    std::function<void()> fn_;
};

// The windows that some commands open. Their code sets these when it is
// built (WindowTargets().ShowAbout = [] { about()->Show(); };).
struct Targets {
    Target ShowPreferencesModal; // WindowPrefs, shown modal on its own
    Target ShowAbout;            // the about box, not modal
    Target ShowPreview;          // PreviewHTML: made when needed, shown
    Target HidePreview;          // PreviewHTML: made when needed, hidden
};
Targets &WindowTargets();

} // namespace AppMenus
