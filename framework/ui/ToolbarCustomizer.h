#pragma once

class Toolbar;

// The customisation sheet of a toolbar: a window-modal dialog on the
// toolbar's window ("ToolbarCustomization") with the items the owner allows
// ("AllowedItems") and those now in the toolbar ("CurrentItems"), and the
// buttons "PushAdd", "PushRemove", "PushUp", "PushDown", "PushDefaults" and
// "PushDone", plus the display mode ("PopShow") and size ("CheckSmall").
// Every change goes to the toolbar at once, as the user makes it; an item
// added is made anew by the owner, so it starts from its initial state.
namespace ToolbarCustomizer {

// Opens the sheet, or brings the one already open to the front; returns at
// once.
void Show(Toolbar *toolbar);

} // namespace ToolbarCustomizer
