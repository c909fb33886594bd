/*
 * Plays a user's gestures on a ListBox from code: a check or a typed text is set in the cell and
 * CellAction then called, while a row's drag goes as enter, move and drop events to the tree's
 * viewport.
 */
#include "tests/support/ListGestures.h"

#include "framework/ui/ListBox.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <memory>

namespace TestSupport {

void ClickCheck(ListBox &list, int row) {
    list.SetCellCheck(row, 0, !list.CellCheck(row, 0));
    list.CellAction(row, 0);
}

void TypeInCell(ListBox &list, int row, int column, const QString &text) {
    list.SetCellType(row, column, ListBox::TypeEditable);
    list.SetCell(row, column, text);
    list.CellAction(row, column);
}

void DragSelectedRowTo(ListBox &list, int position) {
    QTreeWidget *tree = list.Tree();
    QPoint at;
    // With three rows, position 1 aims one pixel below the top of row 1, and position 3 aims 20
    // pixels below the bottom of row 2, the last.
    if (position < list.ListCount()) {
        const QRect r = tree->visualItemRect(tree->topLevelItem(position));
        at = QPoint(r.left() + 40, r.top() + 1);
    } else {
        const QRect r = tree->visualItemRect(tree->topLevelItem(list.ListCount() - 1));
        at = QPoint(r.left() + 40, r.bottom() + 20);
    }
    // The caller owns what mimeData returns and the events only borrow the pointer, so it has to
    // outlive all three.
    std::unique_ptr<QMimeData> data(
        tree->model()->mimeData({tree->model()->index(list.ListIndex(), 0)}));
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
}

} // namespace TestSupport
