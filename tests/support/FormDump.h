#pragma once
#include <QString>
#include <QStringList>

class Window;

// A text picture of a window as its form built it, for comparing two builds:
// one line for the window, one per control in creation order (name and
// index, kind, place and the room it was given for its text, parent and page, edge locks, font,
// texts and rows, help tag, start value, tab index, how it takes the focus, its accessible name,
// visible and enabled), then the keyboard order. Take it where the build watcher sees the window
// (Window::SetBuildWatcher), before the window's own code fills the controls.
namespace TestSupport {

QStringList FormDump(const Window &window);

// The controls that take the focus by Tab, in the order of the window's focus
// chain from the first of them in creation order, shown or not.
QStringList KeyboardOrder(const Window &window);

} // namespace TestSupport
