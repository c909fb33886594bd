#pragma once
#include <QString>

class ListBox;

// The user's hand on a list: what a click, a typed cell and a drag of a row
// send it.
namespace TestSupport {

// A click on a row's check box.
void ClickCheck(ListBox &list, int row);

// Text typed into a cell, the edit then ended.
void TypeInCell(ListBox &list, int row, int column, const QString &text);

// The selected row dropped in front of row `position` (at the list's end
// when it is the number of rows), as a drag does.
void DragSelectedRowTo(ListBox &list, int position);

} // namespace TestSupport
