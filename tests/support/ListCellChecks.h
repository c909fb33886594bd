#pragma once
#include <QImage>
#include <QRect>

class QTreeWidget;
class QTreeWidgetItem;

// What a list's cells show, read from the pixels the list draws.
namespace TestSupport {

// True when the cell shows its text as a column wide enough for any text
// shows it: the cell's pixels, but for the right edge where the style keeps
// its margin and the keyboard's mark, are the same as those of the same
// place in a column made far wider. A cut text shows an ellipsis there.
bool CellShowsWhole(QTreeWidget *tree, QTreeWidgetItem *item, int column);

// True when the cell is framed as the keyboard's cell: one pixel inside
// the middle of its top edge stands out from the cell's own colour at the
// edge.
bool CellMarked(QTreeWidget *tree, QTreeWidgetItem *item, int column);

// The list's drawing as the screen shows it, and one cell's place in it.
QImage ListPixels(QTreeWidget *tree);
QRect CellRect(QTreeWidget *tree, QTreeWidgetItem *item, int column);

// How far apart two colours are: the largest difference of their red, green
// and blue (0 to 255).
int ColourDistance(QRgb a, QRgb b);

} // namespace TestSupport
