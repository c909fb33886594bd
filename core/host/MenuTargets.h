#pragma once
#include <functional>
#include <utility>

// The windows the application's menu commands and the command bus open,
// reached without naming them: the shell sets these at start-up
// (app/AppHost.cpp), tests set their own.
namespace AppMenus {

// One way to a window that a command opens. It is a command, so by the rule
// of the ways up (HostServices.h) calling it does nothing while nobody has
// set it.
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
