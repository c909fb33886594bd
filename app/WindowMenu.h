#pragma once

// The Window menu's list of the program's windows: the browser window's own
// entry (MenuWindowMenuNoneOpen, "None" while it is not shown), then one
// entry of the item array MenuWindowMenuShown for every other shown window
// (the drawer, the HTML preview, the preferences, the viewer...), in the
// order they were first shown. The front window's entry is checked;
// choosing an entry brings its window to the front.
namespace AppMenus {

// Brings the list up to date with the windows shown; runs at every update
// cycle of the menu bar. While a modal window is in front the entries are
// listed but not enabled, as the other windows' commands are not.
void ListShownWindows();
// The handler of the entries: brings the window of entry index to the front.
bool MenuWindowMenuShown_Action(int index);

} // namespace AppMenus
