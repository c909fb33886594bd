#pragma once
#include <QPoint>
#include <Qt>
#include <optional>

// The keyboard and mouse as the program's handlers read them: the keys held
// at the moment a handler runs, as far as the program's input has come (a
// handler run for a key or a click reads the keys held with it, however long
// it waited in the queue; one run later, by a timer, reads those of the last
// key or pointer event the program had), and the pointer as the last mouse
// event left it.
namespace Keyboard {

// The Command key is Control here, and Option is Alt (the desktop's own
// shortcut keys).
bool AsyncCommandKey();
bool AsyncOptionKey();
bool AsyncShiftKey();

// Whether the user's last press in the program was of a key rather than of
// a mouse button: a command it starts was chosen from the keyboard (Return
// on a toolbar item). Followed from the first window on (Mouse::Track).
bool LastPressWasKey();

// For tests: the keys answer as if exactly these modifiers were held, until
// it is called again with nullopt. Key events sent by a test carry no
// lasting state, so a handler that asks for the keys later needs this.
void OverrideModifiers(std::optional<Qt::KeyboardModifiers> held);

} // namespace Keyboard

namespace Mouse {

// Screen position of the last mouse event anywhere in the program (a press,
// release, move or wheel), (0, 0) before the first.
QPoint LastPosition();

// True when the last press was a contextual click: the secondary button.
// (Control-click is a Command-click here.)
bool IsContextualClick();

// Starts following the mouse and the presses of keys; the window layer
// calls it when the first window is made. Harmless when called again.
void Track();

} // namespace Mouse
