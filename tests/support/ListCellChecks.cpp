/*
 * Judges a tree's cells by grabbing its viewport as an RGB32 image and comparing pixels at the
 * places CellRect gives, both in viewport coordinates. A cell therefore has to be in view:
 * CellShowsWhole scrolls to it first, while CellMarked leaves that to its caller.
 */
#include "tests/support/ListCellChecks.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

namespace TestSupport {

namespace {

// The style's margin beside a cell's text and the keyboard's mark on it.
constexpr int kRightEdge = 4;

} // namespace

QImage ListPixels(QTreeWidget *tree) {
    return tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect CellRect(QTreeWidget *tree, QTreeWidgetItem *item, int column) {
    return tree->visualRect(tree->indexFromItem(item, column));
}

bool CellShowsWhole(QTreeWidget *tree, QTreeWidgetItem *item, int column) {
    tree->scrollToItem(item);
    const QRect cell = CellRect(tree, item, column);
    // Nothing is left to compare beside the margin, so only an empty text counts as whole.
    if (cell.width() <= kRightEdge)
        return item->text(column).isEmpty();
    const QRect compared(cell.left(), cell.top(), cell.width() - kRightEdge, cell.height());
    const QImage asShown = ListPixels(tree).copy(compared);
    const int width = tree->columnWidth(column);
    // Only this column grows; the ones before it stay where they are.
    const bool stretch = tree->header()->stretchLastSection();
    // A stretched last section takes its width from the viewport and would override the one set
    // below.
    tree->header()->setStretchLastSection(false);
    tree->setColumnWidth(column, std::max(width, 4000));
    const QImage wide = ListPixels(tree).copy(compared);
    tree->setColumnWidth(column, width);
    tree->header()->setStretchLastSection(stretch);
    return asShown == wide;
}

bool CellMarked(QTreeWidget *tree, QTreeWidgetItem *item, int column) {
    const QImage pixels = ListPixels(tree);
    const QRect cell = CellRect(tree, item, column);
    const int x = cell.left() + cell.width() / 2;
    // White (255) at the edge over a grey of 127 differs by 128 and counts as marked; over a grey
    // of 128 it differs by 127 and does not.
    return ColourDistance(pixels.pixel(x, cell.top() + 1), pixels.pixel(x, cell.top())) >= 128;
}

int ColourDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace TestSupport
