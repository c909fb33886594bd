// The toolbar's picture-edit items on the shown picture.
#include "ui/browser/DialogPrev.h"

#include <QStringList>

bool DialogPrevWindow::RunEditItem(const QString &name) {
    static const QStringList kEditItems = {
        "cancel",    "save",       "restore",  "crop", "resize",   "resizecanvas", "rotate90",
        "rotate270", "horizontal", "vertical", "zoom", "contrast", "bw",           "sepia"};
    // The edits themselves are not there yet: the items are known and do
    // nothing.
    return kEditItems.contains(name);
}
