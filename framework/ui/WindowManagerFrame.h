#pragma once
#include <QMargins>
#include <optional>

class QWindow;

// What the desktop's window manager says of the frame (title bar and
// borders) it puts around a window, read from the window manager itself
// rather than worked out from the window tree: the tree shows a frame that
// is still being built (the window at its frame's corner, the title bar not
// yet above it) as if it were the whole frame.
//
// On an X display with a window manager that follows the desktop's window
// manager conventions (EWMH) these are the frame extents; elsewhere (no
// window manager, the offscreen platform) nothing is known and the answers
// are empty.
namespace WindowManagerFrame {

// The frame the window manager gives the window, or will give it: once
// Expect has asked, the window manager answers for a window it has not
// framed yet.
std::optional<QMargins> Extents(const QWindow *window);

// Asks the window manager for the frame it will give the window when it
// shows, and waits for the answer at most waitMs; answers it, or nothing
// when the window manager does not answer in time or does not take the
// question. A window placed from it opens with its frame where it was
// meant to be, instead of with its title bar above the screen until the
// frame comes.
std::optional<QMargins> Expect(const QWindow *window, int waitMs);

} // namespace WindowManagerFrame
