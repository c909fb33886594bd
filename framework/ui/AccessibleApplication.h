#pragma once

// What a screen reader is told of the program as a whole: its windows, one
// frame each. A top-level window that has no window on the screen (the
// page the preview's web engine draws off screen, which Qt names
// "Offscreen") is left out, so that a reader lists no frame nobody can see.
// A reader is told that the focus moved only when the keyboard moved: a
// list that walks to a row while the keyboard is elsewhere (the folder tree
// going to the folder just opened) tells it nothing.
namespace AccessibleApplication {

// Puts this view of the program in the place of Qt's own, before a reader
// first asks for it; once, at start-up and again from every new window.
void Install();

} // namespace AccessibleApplication
