#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <functional>

class FolderItem;
class Window;

// The ways from the browser window (and the drawer) to the windows they open
// and to the shell services above them. The shell sets them at start-up
// (app/AppHost.cpp), tests set their own. Every hook is a command, so by the
// rule of the ways up (HostServices.h) a hook nobody set does nothing: the
// browser window works before those windows are part of the program.
//     BrowserHooks::WindowTargets().ShowFullPreview = [](int i) { ... };
namespace BrowserHooks {

struct Targets {
    // The settings drawer: refilled from the settings, then shown attached
    // to the browser window; hidden.
    std::function<void()> ShowSettingsDrawer;
    std::function<void()> HideSettingsDrawer;
    // The full-screen viewer, starting at an image-list position; the same
    // as a timed slideshow.
    std::function<void(int index)> ShowFullPreview;
    std::function<void(int index)> ShowTimedSlideshow;
    // The preferences window as a sheet of the browser window.
    std::function<void()> ShowPreferencesSheet;
    // The picture edit dialogs, as sheets: the new size, the canvas size,
    // brightness and contrast.
    std::function<void()> ShowSizeDialog;
    std::function<void()> ShowCanvasDialog;
    std::function<void()> ShowContrastDialog;
    // The shell's: show an item in the file manager (it comes to the front
    // by itself), and bring the program to the front.
    std::function<void(const Ref<FolderItem> &item)> RevealItem;
    std::function<void()> BringProgramToFront;
    // The shell's: the window shows the icon of a file of that creator and
    // type (the browser window a document of the program's).
    std::function<void(Window *window, const QString &creator, const QString &type)> SetWindowProxy;
};
Targets &WindowTargets();

// Calls the hook when it is set.
template <class F, class... A> void Call(const F &hook, A &&...args) {
    if (hook)
        hook(std::forward<A>(args)...);
}

} // namespace BrowserHooks
