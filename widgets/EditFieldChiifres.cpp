#include "widgets/EditFieldChiifres.h"

EditFieldChiifres::EditFieldChiifres(Window *window, const QString &name, int index)
    : EditField(window, name, index) {
    // Added before any handler the window assigns, so the filter holds
    // whatever the window does with KeyDown.
    KeyDown.Add([this](const QString &key) { return !Passes(key) || NewKeyDown(key); },
                ListenerOrder::BeforeHandler);
}

bool EditFieldChiifres::Passes(const QString &key) {
    if (key.size() != 1)
        return false;
    const ushort c = key.at(0).unicode();
    return c == 8 || c == 9 || c == 27 || c == 28 || c == 29 || (c >= '0' && c <= '9');
}
