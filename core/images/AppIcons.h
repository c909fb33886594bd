#pragma once
#include "framework/core/Ref.h"

#include <QCursor>
#include <QIcon>
#include <QtGlobal>

class Picture;

// The icon of a creator and file type pair, as the desktop's icon theme
// shows it (the icon service reference of the original system).
struct IconReference {
    quint32 Creator = 0;
    quint32 Type = 0;
    QIcon Icon;
};
using IconRef = Ref<IconReference>;

namespace ZuvuroFichiers {

// The program's small icon of that id (16 x 16 with its mask), from the
// picture "icons/ics<id>.png" of the resource folder; nil when there is none.
Ref<Picture> GetAppIcon(int id);

// The program's cursor of that id, from the picture "cursors/<id>.png" of
// the resource folder (its hot spot given in the picture, Cursors.h); the
// arrow when there is none.
QCursor GetAppCursor(int id);

// The ids of the cursors over a magnified picture: a click zooms in, an
// Option-click zooms out.
constexpr int kCursorZoomIn = 1003;
constexpr int kCursorZoomOut = 1004;

// The icon of a creator and type, both as the 32-bit numbers of their four
// characters: the Trash for 'macs'/'tdel', a program's icon for type 'APPL'
// (a known web browser or picture program by its creator code, else a
// generic program), else the icon of a document of that kind. A pair the
// icon theme knows nothing of shows "Error in GetIconRef: " and the code in
// a message box and answers nil.
IconRef GetIconRefFromCreatorAndType(quint32 creator, quint32 type);

// A new size x size 32-bit picture of the icon on white, without a mask; a
// nil reference gives a white square.
Ref<Picture> IconRefToPicture(const IconRef &ref, int size);

} // namespace ZuvuroFichiers
