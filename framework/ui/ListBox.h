#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Control.h"

#include <QIcon>
#include <QModelIndex>
#include <QVariant>
#include <vector>

class Picture;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// A list of rows and columns. Rows are counted from 0 in the order they are
// shown; in a hierarchical list a folder row's children follow it while it
// is expanded and do not exist while it is collapsed.
//
// Events:
// - Change: the selection changed, by the user or because code set
//   ListIndex / Selected or removed a selected row.
// - CellAction(row, column): only the user's toggling of a check cell or end
//   of an edit of an editable cell (Return or leaving the cell, changed or
//   not; Escape ends it without one); setting cells or checks from code
//   raises nothing.
// - DoubleClick (on a row, not on an editable cell, which the double click
//   edits), KeyDown(key) (true swallows the key), SortColumn(column)
//   (true refuses the sort; otherwise the rows are sorted by that column),
//   ExpandRow(row) (a folder row opened: rows added meanwhile become its
//   children), CollapseRow(row).
//
// In a flat list of several columns the keyboard is on one cell of the
// selected row, the one its keys edit: Left and Right move it from cell to
// cell, it never rests on a check box (Space toggles the row's box), and it
// is drawn with a frame and is the cell a screen reader is told has the
// focus. A cell whose text shows cut gives it whole as its help tag.
//
// Reaching a row or a column that does not exist raises
// OutOfBoundsException.
class ListBox : public Control {
  public:
    enum CellTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };
    enum SelectionTypes { SelectionSingle = 0, SelectionMultiple = 1 };

    ListBox(Window *window, const QString &name, int index = -1);
    ~ListBox() override;

    int ColumnCount() const { return columnCount_; }
    void SetColumnCount(int n);
    // Widths of the columns as the forms give them, separated by commas:
    // pixels ("40"), percent of the list's width ("25%") or shares of what is
    // left ("2*", "*"). Columns without an entry share what is left.
    QString ColumnWidths() const { return columnWidths_; }
    void SetColumnWidths(const QString &widths);
    int ColumnWidth(int column) const;
    // A column of text keeps room for a text of characters characters in the
    // list's font (ListCells::TextRoom) before the columns after it share
    // what is left; 0 keeps none. Where the list is too narrow for every
    // column's least width, the last columns give way first.
    int ColumnRoom(int column) const;
    void SetColumnRoom(int column, int characters);
    // The width at which every column has its least width (its heading
    // whole, its room kept, a check box with the row's picture beside it),
    // with the list's border and a vertical scroll bar.
    int LeastWidth() const;

    bool HasHeading() const { return hasHeading_; }
    void SetHasHeading(bool v);
    QString Heading(int column) const;
    void SetHeading(int column, const QString &text);

    int ColumnType(int column) const;
    void SetColumnType(int column, int type);
    // A cell's own type; TypeDefault takes its column's.
    int CellType(int row, int column) const;
    void SetCellType(int row, int column, int type);

    void AddRow(const QString &text);
    void AddRow(const QStringList &cells);
    void InsertRow(int row, const QString &text);
    // Moves the top row at from to to (counted once it has left its place),
    // as the user's drag does: the rows selected stay selected, and nothing
    // is raised.
    void MoveRow(int from, int to);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    // The row that the last AddRow, AddFolder or InsertRow made; -1 before.
    int LastIndex() const { return lastIndex_; }

    QString List(int row) const { return Cell(row, 0); }
    void SetList(int row, const QString &text) { SetCell(row, 0, text); }
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    bool CellCheck(int row, int column) const;
    void SetCellCheck(int row, int column, bool checked);
    // The small picture shown before the row's first cell; nil for none.
    Ref<Picture> RowPicture(int row) const;
    void SetRowPicture(int row, const Ref<Picture> &picture);
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant &tag);

    // The selected row (the first, with several), -1 for none. Setting it
    // selects that row alone, or nothing for -1, and raises Change when the
    // selection changed.
    int ListIndex() const;
    void SetListIndex(int row);
    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;
    int SelectionType() const { return selectionType_; }
    void SetSelectionType(int type);
    // The first cell of the selected row, empty with none.
    QString Text() const;

    // Scroll bars, each shown while the rows need it; at first the list
    // scrolls vertically only.
    bool ScrollBarVertical() const { return scrollVertical_; }
    bool ScrollBarHorizontal() const { return scrollHorizontal_; }
    void SetScrollBarVertical(bool v);
    void SetScrollBarHorizontal(bool v);

    // The row shown at the top.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    // Starts the user's editing of a cell, as a click on an editable cell
    // does.
    void EditCell(int row, int column);

    // The user may drag the selected row to another place (or move it a
    // row with Alt+Up and Alt+Down): DragReorderRows
    // (position, parent row) comes first, with the insertion position
    // counted before the move (the row in front of which it lands, the row
    // count after the last); true means the handler did the move itself,
    // false lets the list move the row, which stays selected.
    bool EnableDragReorder() const { return dragReorder_; }
    void SetEnableDragReorder(bool v);

    // Hierarchical rows.
    bool Hierarchical() const { return hierarchical_; }
    void SetHierarchical(bool v);
    // A folder row: it shows a disclosure triangle, also while it has no
    // children.
    void AddFolder(const QString &text);
    bool RowIsFolder(int row) const;
    // Nesting depth: 0 for a top row.
    int RowDepth(int row) const;
    bool Expanded(int row) const;
    // Expanding a collapsed folder raises ExpandRow at once, which adds its
    // children; collapsing removes them and raises CollapseRow.
    void SetExpanded(int row, bool expanded);

    Event<void()> Change;
    Event<void(int row, int column)> CellAction;
    Event<void()> DoubleClick;
    Event<bool(const QString &key)> KeyDown;
    Event<bool(int column)> SortColumn;
    Event<void(int row)> ExpandRow;
    Event<void(int row)> CollapseRow;
    Event<bool(int position, int parentRow)> DragReorderRows;

    // The Qt list, with every row added so far.
    QTreeWidget *Tree() const;

  protected:
    void PlaceChanged() override;
    // Just below the selected row's cell the keyboard is on (the row's
    // first cell when it is on another row), the row scrolled into view
    // first.
    QPoint KeyboardMenuPlace() const override;

  private:
    class Delegate;
    class Tree_;
    QTreeWidget *tree() const;
    // Rows added at the end that the Qt list does not hold yet.
    void flushPending();
    void dropSelectedRow(int position);
    QTreeWidgetItem *item(int row) const;
    void checkColumn(int column) const;
    const std::vector<QTreeWidgetItem *> &rows() const;
    int rowOf(const QTreeWidgetItem *it) const;
    void addItem(QTreeWidgetItem *it);
    Qt::ItemFlags rowFlags() const;
    void prepareItem(QTreeWidgetItem *it);
    void showCell(QTreeWidgetItem *it, int column);
    int effectiveType(const QTreeWidgetItem *it, int column) const;
    void applyColumnWidths();
    int leastColumnWidth(int column) const;
    // A check box cell with, in the first column, a row picture: what a row
    // of a list that has none yet will need.
    int checkCellWidth(int column) const;
    int scrollBarWidth() const;
    // A flat list of several columns: the keyboard is on one of its cells.
    bool marksKeyboardCell() const;
    // The cell the keyboard is on when index is current: index itself, or
    // the nearest cell of its row that is no check box.
    QModelIndex keyboardCell(const QModelIndex &index) const;
    // Toggles the check box of the keyboard's row as a click would; false
    // when the row has none or is not selected.
    bool toggleRowCheck();
    std::vector<QTreeWidgetItem *> selection() const;
    void selectionMaybeChanged(bool byUser);
    void userChangedItem(QTreeWidgetItem *it, int column);
    void expand(QTreeWidgetItem *it, bool byUser);
    void collapse(QTreeWidgetItem *it, bool byUser);
    void removeChildren(QTreeWidgetItem *it);
    static int descendantCount(const QTreeWidgetItem *it);
    void removeItems(const QList<QTreeWidgetItem *> &roots);

    int columnCount_ = 1;
    QString columnWidths_;
    bool hasHeading_ = false;
    bool rowPictures_ = false; // a row has shown a picture
    std::vector<int> columnTypes_;
    std::vector<int> columnRooms_;
    int selectionType_ = SelectionSingle;
    bool hierarchical_ = false;
    bool dragReorder_ = false;
    bool scrollVertical_ = true;
    bool scrollHorizontal_ = false;
    int lastIndex_ = -1;
    int internal_ = 0;
    mutable bool rowsDirty_ = true;
    mutable std::vector<QTreeWidgetItem *> rows_;
    std::vector<QTreeWidgetItem *> lastSelection_;
    QTreeWidgetItem *expanding_ = nullptr;
    // While a row is expanding: the row index just past its rows so far,
    // where its next child goes; -1 when not known.
    int expandingEnd_ = -1;
    std::vector<QTreeWidgetItem *> pending_;
    QTimer *flushTimer_ = nullptr;
    // The icons of the row pictures shown last, the latest first: the rows
    // that show one picture (every file of a kind shows its kind's) share
    // its icon rather than each holding pixels of its own.
    struct RowIcon {
        qint64 image, mask;
        int transparent;
        qreal scale;
        QIcon icon;
    };
    static constexpr size_t kRowIconsKept = 8;
    std::vector<RowIcon> rowIcons_;
    QIcon rowIcon(const Picture &picture, qreal scale);
};
