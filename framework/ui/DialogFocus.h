#pragma once

// A dialog gives the keyboard back to the window it was opened from. Every
// modal window the program shows (an alert, a question, the colour and file
// choosers, a sheet, a modal window of its own) is watched from the moment
// it shows: the window that was active then, and the control that had the
// keyboard there, are active again once the dialog has gone. The window
// manager may hand the keyboard to another window of the program meanwhile
// (it tends to prefer the main window to a tool window such as the drawer):
// until the window the dialog came from has it, or the user presses a key or
// a button, it is given back there. A dialog opened while no window of the
// program was active leaves the focus to the desktop.
namespace DialogFocus {

// Starts watching; the window layer calls it when the first window is made.
// Harmless when called again.
void Track();

} // namespace DialogFocus
