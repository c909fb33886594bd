#pragma once
#include <QCursor>
#include <QString>

// Pointer shapes of the program's own and the hidden pointer.
namespace Cursors {

// The cursor drawn in a picture file (a PNG with transparency). Its hot spot
// is the file's text field "HotSpot" ("x,y" in the picture's pixels), the
// picture's centre when the field is missing or outside it. The arrow when
// the file cannot be read.
QCursor FromFile(const QString &path);

// Hides the pointer until the mouse next moves.
void Obscure();

} // namespace Cursors
