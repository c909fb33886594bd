#pragma once
#include <QStyleOptionViewItem>

class QPainter;
class QWidget;

// How the cells of a list read: the room a text of a number of characters
// takes, whether a cell shows its text whole, and the mark of the cell the
// keyboard is on. The style draws the cells; these answer with its own
// margins.
namespace ListCells {

// The width of a cell that holds a text of characters characters in the
// font of view, with the style's margins on either side. A character is
// counted at the mean width of the capitals and digits, which file names
// are mostly made of (small letters are narrower).
int TextRoom(const QWidget &view, int characters);

// True when the style draws the cell's text (option as the delegate
// prepared it, its rect the cell's) without cutting it.
bool TextShownWhole(const QStyleOptionViewItem &option, const QWidget &view);

// The frame that marks the cell the keyboard is on, drawn over the cell in
// the colour of its text (the selection's text colour on a selected row),
// so that it shows on either background, in an active or inactive window.
void DrawKeyboardCellMark(QPainter &p, const QStyleOptionViewItem &option);

} // namespace ListCells
