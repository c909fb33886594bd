/*
 * Turns stored form numbers into the framework's: stored panel index 3 gives page 2, while 0 or a
 * negative number gives -1.
 */
#include "framework/forms/StoredNumbers.h"

#include "framework/ui/StaticText.h"

namespace Forms {

int StaticTextAlignment(int stored) {
    switch (stored) {
    case 0:
        return StaticText::AlignLeft;
    case 1:
        return StaticText::AlignCenter;
    case 2:
        return StaticText::AlignRight;
    default:
        return StaticText::AlignDefault;
    }
}

int PageOfPanelIndex(int stored) {
    return stored > 0 ? stored - 1 : -1;
}

} // namespace Forms
