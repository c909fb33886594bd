#include "ui/drawer/EditFieldChiifres.h"

EditFieldChiifres::EditFieldChiifres(Window *window, const QString &name, int index)
    : EditField(window, name, index) {
    // Letters are refused at the key, so the field's text never needs mending.
    KeyDown.Add(
        [](const QString &key) {
            if (key.size() != 1)
                return false;
            const QChar ch = key.front();
            return ch.isPrint() && !ch.isDigit();
        },
        ListenerOrder::BeforeHandler);
}
