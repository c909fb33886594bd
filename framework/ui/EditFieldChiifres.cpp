#include "framework/ui/EditFieldChiifres.h"

#include "framework/ui/InputState.h"

EditFieldChiifres::EditFieldChiifres(Window *window, const QString &name, int index)
    : EditField(window, name, index) {
    KeyDown.Add(
        [this](const QString &key) {
            if (!AcceptsKey(key))
                return true;
            NewKeyDown(key);
            return false;
        },
        ListenerOrder::BeforeHandler);
}

bool EditFieldChiifres::AcceptsKey(const QString &key) {
    if (key.isEmpty())
        return false;
    const char16_t code = key.at(0).unicode();
    // Select all, copy, cut and undo are the desktop's Command keys: on the
    // original desktop the menu bar took them before the field saw a key.
    if (Keyboard::AsyncCommandKey() && (code == 1 || code == 3 || code == 24 || code == 26))
        return true;
    switch (code) {
    case 8:  // Backspace
    case 9:  // Tab
    case 27: // Escape
    case 28: // left arrow
    case 29: // right arrow
        return true;
    default:
        return code >= u'0' && code <= u'9';
    }
}
