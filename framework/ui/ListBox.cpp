#include "framework/ui/ListBox.h"

#include "framework/core/Exceptions.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/ListCells.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>
#include <map>

namespace {

// How long rows added in a row wait before the view is told of them. The
// view lays out all its rows again for each batch, so a batch waits longer
// the more rows the view holds (a millisecond more for each 25, up to a
// quarter of a second): filling a long list then costs each row the same,
// however many came before it.
constexpr int kBatchMs = 30;
constexpr int kHeldRowsPerMs = 25;
constexpr int kLongestBatchMs = 250;

int BatchWait(int heldRows) {
    return std::min(kLongestBatchMs, kBatchMs + heldRows / kHeldRowsPerMs);
}

enum Roles {
    CheckValueRole = Qt::UserRole + 1, // the check of a cell, kept whatever its type
    CellTypeRole,
    CellTagRole,
};

// What a row carries besides its cells.
class Row : public QTreeWidgetItem {
  public:
    Ref<Picture> picture;
    QVariant tag;
    bool folder = false;
};

// Counts the changes the code makes, during which Qt's signals are not the
// user's.
struct Internal {
    int &depth;
    explicit Internal(int &d) : depth(d) { ++depth; }
    ~Internal() { --depth; }
};

// A row picture as the screen shows it: one drawn for device pixels (16 x 16
// for a 16-pixel icon) is scaled to the screen's scale, or it would be shown
// half its size on a screen of twice the scale.
QPixmap ScreenPixmap(const QImage &image, qreal scale) {
    QPixmap pixmap = QPixmap::fromImage(image);
    if (scale <= 1 || image.devicePixelRatio() > 1)
        return pixmap;
    pixmap = pixmap.scaled((QSizeF(image.size()) * scale).toSize(), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

// Only cells of the editable type open an editor. The keyboard's cell is
// framed, and a cell whose text shows cut gives it whole as its help tag.
class ListBox::Delegate : public QStyledItemDelegate {
  public:
    Delegate(ListBox *owner, QObject *parent) : QStyledItemDelegate(parent), owner_(owner) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // A list of one column (the folder tree) frames its current row only
        // while the keyboard is on it: that frame is the list's focus mark.
        const bool marked = (owner_->marksKeyboardCell() || owner_->tree()->hasFocus()) &&
                            index == owner_->tree()->currentIndex();
        if (!marked) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The frame stands for the style's own focus mark.
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
        ListCells::DrawKeyboardCellMark(*painter, opt);
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override {
        if (!event || !view || event->type() != QEvent::ToolTip || !index.isValid() ||
            index.data(Qt::ToolTipRole).isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString whole = ListCells::TextShownWhole(opt, *view) ? QString() : opt.text;
        // An empty text takes down a help tag still shown for another cell.
        QToolTip::showText(event->globalPos(), whole, view->viewport(), option.rect);
        event->setAccepted(!whole.isEmpty());
        return event->isAccepted();
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QTreeWidgetItem *it = owner_->Tree()->itemFromIndex(index);
        if (!it || owner_->effectiveType(it, index.column()) != TypeEditable)
            return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editing_[editor] = QPersistentModelIndex(index);
        return editor;
    }
    // The cell whose editor this was (and forget it).
    QPersistentModelIndex finished(QWidget *editor) const {
        auto it = editing_.find(editor);
        if (it == editing_.end())
            return {};
        QPersistentModelIndex index = it->second;
        editing_.erase(it);
        return index;
    }

  private:
    ListBox *owner_;
    mutable std::map<QWidget *, QPersistentModelIndex> editing_;
};

// The Qt list, with the program's drop: a dragged row is offered to the
// DragReorderRows event before the list moves it.
class ListBox::Tree_ : public QTreeWidget {
  public:
    explicit Tree_(ListBox *owner) : owner_(owner) {}

  protected:
    // Only an editable cell opens an editor on a click or a key; the click
    // still reaches the delegate (a check box toggles) but no late edit is
    // tried on a cell that would refuse it.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override {
        QTreeWidgetItem *it = itemFromIndex(index);
        if (trigger != AllEditTriggers &&
            (!it || owner_->effectiveType(it, index.column()) != TypeEditable))
            trigger = NoEditTriggers;
        return QTreeWidget::edit(index, trigger, event);
    }
    // A double click on an editable cell edits that cell: the list's
    // DoubleClick, which may start an edit of its own elsewhere in the row,
    // is not raised for it.
    void mouseDoubleClickEvent(QMouseEvent *event) override {
        const QModelIndex index = indexAt(event->position().toPoint());
        QTreeWidgetItem *it = itemFromIndex(index);
        const bool editsCell = it && owner_->effectiveType(it, index.column()) == TypeEditable;
        QTreeWidget::mouseDoubleClickEvent(event);
        if (it && !editsCell && event->button() == Qt::LeftButton)
            ListBox::Guarded([this] { owner_->DoubleClick(); });
    }
    // Alt+Up and Alt+Down move the selected row as a drag one row higher or
    // lower would: the keyboard's way to reorder.
    void keyPressEvent(QKeyEvent *event) override {
        if (MoveCurrentCell(event))
            return;
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier &&
            owner_->marksKeyboardCell() && owner_->toggleRowCheck()) {
            event->accept();
            return;
        }
        const bool up = event->key() == Qt::Key_Up, down = event->key() == Qt::Key_Down;
        if (!owner_->dragReorder_ || event->modifiers() != Qt::AltModifier || !(up || down)) {
            QTreeWidget::keyPressEvent(event);
            return;
        }
        event->accept();
        const int row = owner_->ListIndex();
        const int position = up ? row - 1 : row + 2;
        if (row >= 0 && position >= 0 && position <= owner_->ListCount())
            owner_->dropSelectedRow(position);
    }
    // In a flat list of several columns, Left and Right go from cell to cell
    // of the selected row (the row stays selected), so that the key that
    // edits (F2) reaches every editable cell. Check boxes are passed over.
    bool MoveCurrentCell(QKeyEvent *event) {
        const bool left = event->key() == Qt::Key_Left, right = event->key() == Qt::Key_Right;
        if (!owner_->marksKeyboardCell() || event->modifiers() != Qt::NoModifier ||
            !(left || right) || !currentIndex().isValid())
            return false;
        const QModelIndex now = currentIndex();
        QTreeWidgetItem *it = itemFromIndex(now);
        for (int column = now.column() + (left ? -1 : 1);
             it && column >= 0 && column < columnCount(); column += left ? -1 : 1) {
            if (owner_->effectiveType(it, column) == TypeCheckbox)
                continue;
            selectionModel()->setCurrentIndex(now.siblingAtColumn(column),
                                              QItemSelectionModel::NoUpdate);
            break;
        }
        event->accept();
        return true;
    }
    // A click beside a check box, or a row selected from code, puts the
    // keyboard on the row's nearest cell that is no check box; Qt hears
    // only of that cell, so a screen reader is told of one cell, not two.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override {
        const QModelIndex cell = owner_->keyboardCell(current);
        if (cell == current) {
            QTreeWidget::currentChanged(current, previous);
            return;
        }
        if (previous.isValid())
            update(previous);
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    }
    // The contextual menus work on the selected row: a right click selects
    // nothing.
    void mousePressEvent(QMouseEvent *event) override {
        if (event->button() == Qt::RightButton)
            return;
        QTreeWidget::mousePressEvent(event);
    }
    // A drag of one of this list's own rows. (A drag that comes from no
    // widget of the program cannot carry the item views' own format.)
    bool ownRows(const QDropEvent *event) const {
        return owner_->dragReorder_ && (event->source() == this || !event->source()) &&
               event->mimeData()->hasFormat(
                   QStringLiteral("application/x-qabstractitemmodeldatalist"));
    }
    // The drop moves the row itself. Qt's own drag would remove the dragged
    // rows once more when the desktop answers "moved", and row r would no
    // longer show item r.
    void startDrag(Qt::DropActions) override {
        QModelIndexList dragged;
        for (const QModelIndex &index : selectedIndexes())
            if (model()->flags(index) & Qt::ItemIsDragEnabled)
                dragged << index;
        if (dragged.isEmpty())
            return;
        auto *drag = new QDrag(this);
        drag->setMimeData(model()->mimeData(dragged));
        drag->exec(Qt::MoveAction, Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent *event) override {
        if (ownRows(event))
            event->acceptProposedAction();
        else
            QTreeWidget::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override {
        QTreeWidget::dragMoveEvent(event);
        if (ownRows(event))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override {
        if (!ownRows(event)) {
            QTreeWidget::dropEvent(event);
            return;
        }
        // Insertion position in the list before the move: the row in front
        // of which the row lands, or the row count after the last row.
        const QPoint pos = event->position().toPoint();
        int position = owner_->ListCount();
        if (QTreeWidgetItem *at = itemAt(pos)) {
            const int row = owner_->rowOf(at);
            position = pos.y() > visualItemRect(at).center().y() ? row + 1 : row;
        }
        // The move is done here; Qt must not remove the dragged row after.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        owner_->dropSelectedRow(position);
    }

  private:
    ListBox *owner_;
};

ListBox::ListBox(Window *window, const QString &name, int index) : Control(window, name, index) {
    auto *t = new Tree_(this);
    t->setColumnCount(1);
    t->headerItem()->setText(0, QString());
    t->setHeaderHidden(true);
    t->setRootIsDecorated(false);
    t->setUniformRowHeights(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                       QAbstractItemView::EditKeyPressed);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setIconSize(QSize(16, 16));
    t->header()->setStretchLastSection(false);
    t->header()->setSectionResizeMode(QHeaderView::Interactive);
    // The list gives each column its width: in a narrow list the last ones
    // get what is left, however little.
    t->header()->setMinimumSectionSize(0);
    t->header()->setSectionsClickable(true);
    auto *delegate = new Delegate(this, t);
    t->setItemDelegate(delegate);
    // The end of the user's edit of a cell, with or without a change of its
    // text, is its CellAction; Escape ends it without one.
    QObject::connect(delegate, &QAbstractItemDelegate::closeEditor, t,
                     [this, delegate](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                         const QPersistentModelIndex index = delegate->finished(editor);
                         if (hint == QAbstractItemDelegate::RevertModelCache || !index.isValid())
                             return;
                         QTreeWidgetItem *it = Tree()->itemFromIndex(index);
                         const int row = it ? rowOf(it) : -1;
                         const int column = index.column();
                         if (row >= 0)
                             Guarded([&] { CellAction(row, column); });
                     });
    SetWidget(t);
    columnTypes_.assign(1, TypeNormal);
    flushTimer_ = new QTimer(t);
    flushTimer_->setSingleShot(true);
    QObject::connect(flushTimer_, &QTimer::timeout, t, [this] { flushPending(); });

    QObject::connect(t, &QTreeWidget::itemSelectionChanged, t, [this] {
        if (!internal_)
            selectionMaybeChanged(true);
    });
    QObject::connect(t, &QTreeWidget::itemChanged, t, [this](QTreeWidgetItem *it, int column) {
        if (!internal_)
            userChangedItem(it, column);
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [this](QTreeWidgetItem *it) {
        if (!internal_)
            expand(it, true);
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, t, [this](QTreeWidgetItem *it) {
        if (!internal_)
            collapse(it, true);
    });
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t, [this](int column) {
        bool refused = false;
        Guarded([&] { refused = SortColumn(column); });
        if (!refused && Tree()) {
            Internal in(internal_);
            Tree()->sortItems(column, Qt::AscendingOrder);
            rowsDirty_ = true;
        }
    });
    WatchKeys(t, [this](const QString &key) { return KeyDown(key); });
    // The viewport's own resize comes after the list has placed it (and
    // after a scroll bar came or went).
    detail::EventHook::Install(t->viewport(), [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::Resize)
            applyColumnWidths();
        return false;
    });
}

ListBox::~ListBox() {
    qDeleteAll(pending_);
}

void ListBox::SetScrollBarVertical(bool v) {
    scrollVertical_ = v;
    Tree()->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::SetScrollBarHorizontal(bool v) {
    scrollHorizontal_ = v;
    Tree()->setHorizontalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QTreeWidget *ListBox::Tree() const {
    const_cast<ListBox *>(this)->flushPending();
    return tree();
}

QTreeWidget *ListBox::tree() const {
    return static_cast<QTreeWidget *>(Widget());
}

void ListBox::flushPending() {
    if (pending_.empty())
        return;
    QTreeWidget *t = tree();
    if (!t)
        return;
    QList<QTreeWidgetItem *> items(pending_.begin(), pending_.end());
    pending_.clear();
    Internal in(internal_);
    t->addTopLevelItems(items);
}

// ---- rows -----------------------------------------------------------------

const std::vector<QTreeWidgetItem *> &ListBox::rows() const {
    if (rowsDirty_) {
        rows_.clear();
        if (QTreeWidget *t = tree()) {
            std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *it) {
                rows_.push_back(it);
                for (int i = 0; i < it->childCount(); ++i)
                    walk(it->child(i));
            };
            for (int i = 0; i < t->topLevelItemCount(); ++i)
                walk(t->topLevelItem(i));
        }
        rows_.insert(rows_.end(), pending_.begin(), pending_.end());
        rowsDirty_ = false;
    }
    return rows_;
}

int ListBox::rowOf(const QTreeWidgetItem *it) const {
    const auto &r = rows();
    auto pos = std::find(r.begin(), r.end(), it);
    return pos == r.end() ? -1 : int(pos - r.begin());
}

QTreeWidgetItem *ListBox::item(int row) const {
    const auto &r = rows();
    if (row < 0 || row >= int(r.size()))
        throw OutOfBoundsException(QStringLiteral("%1: no row %2").arg(Name()).arg(row));
    return r[size_t(row)];
}

void ListBox::checkColumn(int column) const {
    if (column < 0 || column >= columnCount_)
        throw OutOfBoundsException(QStringLiteral("%1: no column %2").arg(Name()).arg(column));
}

int ListBox::ListCount() const {
    return int(rows().size());
}

Qt::ItemFlags ListBox::rowFlags() const {
    Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    // Without it a press and a move only drag the selection along.
    if (dragReorder_)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

void ListBox::prepareItem(QTreeWidgetItem *it) {
    it->setFlags(rowFlags());
    for (int c = 0; c < columnCount_; ++c)
        showCell(it, c);
}

void ListBox::addItem(QTreeWidgetItem *it) {
    Internal in(internal_);
    prepareItem(it);
    if (expanding_) {
        flushPending();
        expanding_->addChild(it);
        // The child goes right after the rows of the expanding row: a row
        // listing thousands of folders stays linear rather than walking the
        // whole tree again for each one it adds.
        if (!rowsDirty_ && expandingEnd_ >= 0) {
            rows_.insert(rows_.begin() + expandingEnd_, it);
            lastIndex_ = expandingEnd_;
        } else {
            rowsDirty_ = true;
            lastIndex_ = rowOf(it);
        }
        expandingEnd_ = lastIndex_ + 1;
    } else {
        // A new top row is the last row: filling a long list stays linear.
        // The view learns of new rows a batch at a time: one layout for
        // each batch rather than one for each row.
        pending_.push_back(it);
        if (!rowsDirty_)
            rows_.push_back(it);
        lastIndex_ = int(rows().size()) - 1;
        if (!flushTimer_->isActive())
            flushTimer_->start(BatchWait(tree()->topLevelItemCount()));
    }
}

void ListBox::AddRow(const QString &text) {
    auto *it = new Row;
    it->setText(0, text);
    addItem(it);
}

void ListBox::AddRow(const QStringList &cells) {
    auto *it = new Row;
    for (int c = 0; c < std::min<int>(int(cells.size()), columnCount_); ++c)
        it->setText(c, cells[c]);
    addItem(it);
}

void ListBox::AddFolder(const QString &text) {
    auto *it = new Row;
    it->folder = true;
    it->setText(0, text);
    it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    addItem(it);
}

void ListBox::InsertRow(int row, const QString &text) {
    const int count = ListCount();
    if (row < 0 || row > count)
        throw OutOfBoundsException(QStringLiteral("%1: no row %2").arg(Name()).arg(row));
    if (row == count) {
        AddRow(text);
        return;
    }
    flushPending();
    QTreeWidgetItem *before = item(row);
    auto *it = new Row;
    it->setText(0, text);
    {
        Internal in(internal_);
        prepareItem(it);
        if (QTreeWidgetItem *parent = before->parent())
            parent->insertChild(parent->indexOfChild(before), it);
        else
            Tree()->insertTopLevelItem(Tree()->indexOfTopLevelItem(before), it);
        rowsDirty_ = true;
    }
    lastIndex_ = row;
}

void ListBox::removeItems(const QList<QTreeWidgetItem *> &roots) {
    flushPending();
    std::vector<QTreeWidgetItem *> doomed;
    std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *it) {
        doomed.push_back(it);
        for (int i = 0; i < it->childCount(); ++i)
            collect(it->child(i));
    };
    for (QTreeWidgetItem *r : roots)
        collect(r);
    std::vector<QTreeWidgetItem *> keep;
    for (QTreeWidgetItem *it : selection())
        if (std::find(doomed.begin(), doomed.end(), it) == doomed.end())
            keep.push_back(it);
    Internal in(internal_);
    QTreeWidget *t = Tree();
    // Qt would move the current row, and with it the selection, to a
    // neighbour; the rows that stay keep exactly their selection.
    t->selectionModel()->clearCurrentIndex();
    for (QTreeWidgetItem *r : roots) {
        if (QTreeWidgetItem *parent = r->parent())
            parent->removeChild(r);
        delete r; // takes its children with it
    }
    rowsDirty_ = true;
    t->clearSelection();
    for (QTreeWidgetItem *it : keep)
        it->setSelected(true);
}

void ListBox::RemoveRow(int row) {
    removeItems({item(row)});
    selectionMaybeChanged(false);
}

void ListBox::DeleteAllRows() {
    {
        Internal in(internal_);
        tree()->clear();
        qDeleteAll(pending_);
        pending_.clear();
        rowsDirty_ = true;
    }
    selectionMaybeChanged(false);
}

// ---- cells ----------------------------------------------------------------

int ListBox::effectiveType(const QTreeWidgetItem *it, int column) const {
    const int own = it->data(column, CellTypeRole).toInt();
    if (own != TypeDefault)
        return own;
    return column >= 0 && column < int(columnTypes_.size()) ? columnTypes_[size_t(column)]
                                                            : TypeNormal;
}

void ListBox::showCell(QTreeWidgetItem *it, int column) {
    Internal in(internal_);
    if (effectiveType(it, column) == TypeCheckbox)
        it->setData(column, Qt::CheckStateRole,
                    it->data(column, CheckValueRole).toBool() ? Qt::Checked : Qt::Unchecked);
    else
        it->setData(column, Qt::CheckStateRole, QVariant());
}

QString ListBox::Cell(int row, int column) const {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    return it->text(column);
}

void ListBox::SetCell(int row, int column, const QString &text) {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    Internal in(internal_);
    it->setText(column, text);
}

bool ListBox::CellCheck(int row, int column) const {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    return it->data(column, CheckValueRole).toBool();
}

void ListBox::SetCellCheck(int row, int column, bool checked) {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    Internal in(internal_);
    it->setData(column, CheckValueRole, checked);
    showCell(it, column);
}

int ListBox::ColumnType(int column) const {
    checkColumn(column);
    return columnTypes_[size_t(column)];
}

void ListBox::SetColumnType(int column, int type) {
    checkColumn(column);
    columnTypes_[size_t(column)] = type == TypeDefault ? TypeNormal : type;
    for (QTreeWidgetItem *it : rows())
        showCell(it, column);
}

int ListBox::CellType(int row, int column) const {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    return it->data(column, CellTypeRole).toInt();
}

void ListBox::SetCellType(int row, int column, int type) {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    Internal in(internal_);
    it->setData(column, CellTypeRole, type);
    showCell(it, column);
}

Ref<Picture> ListBox::RowPicture(int row) const {
    return static_cast<Row *>(item(row))->picture;
}

void ListBox::SetRowPicture(int row, const Ref<Picture> &picture) {
    auto *it = static_cast<Row *>(item(row));
    it->picture = picture;
    Internal in(internal_);
    if (picture.IsNil()) {
        it->setIcon(0, QIcon());
        return;
    }
    QTreeWidget *t = tree();
    const QSize size(picture->Width(), picture->Height());
    const bool grows =
        size.width() > t->iconSize().width() || size.height() > t->iconSize().height();
    if (grows)
        t->setIconSize(t->iconSize().expandedTo(size));
    it->setIcon(0, rowIcon(*picture, t->devicePixelRatioF()));
    // The first picture, or a larger one, may need a wider first column.
    if (grows || !rowPictures_) {
        rowPictures_ = true;
        applyColumnWidths();
    }
}

QIcon ListBox::rowIcon(const Picture &picture, qreal scale) {
    // A picture is known by its pixels' and its mask's keys, which change
    // with every drawing on them, so a picture drawn on since is shown anew.
    const Ref<Picture> mask = picture.ExistingMask();
    const RowIcon key{picture.Image().cacheKey(), mask ? mask->Image().cacheKey() : 0,
                      picture.Transparent, scale, QIcon()};
    const auto same = [&key](const RowIcon &r) {
        return r.image == key.image && r.mask == key.mask && r.transparent == key.transparent &&
               r.scale == key.scale;
    };
    if (auto found = std::find_if(rowIcons_.begin(), rowIcons_.end(), same);
        found != rowIcons_.end()) {
        std::rotate(rowIcons_.begin(), found, found + 1);
        return rowIcons_.front().icon;
    }
    RowIcon made = key;
    made.icon = QIcon(ScreenPixmap(picture.Composited(), scale));
    if (rowIcons_.size() >= kRowIconsKept)
        rowIcons_.pop_back();
    rowIcons_.insert(rowIcons_.begin(), made);
    return made.icon;
}

QVariant ListBox::RowTag(int row) const {
    return static_cast<Row *>(item(row))->tag;
}

void ListBox::SetRowTag(int row, const QVariant &tag) {
    static_cast<Row *>(item(row))->tag = tag;
}

QVariant ListBox::CellTag(int row, int column) const {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    return it->data(column, CellTagRole);
}

void ListBox::SetCellTag(int row, int column, const QVariant &tag) {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    Internal in(internal_);
    it->setData(column, CellTagRole, tag);
}

void ListBox::userChangedItem(QTreeWidgetItem *it, int column) {
    if (column < 0 || column >= columnCount_)
        return;
    const int type = effectiveType(it, column);
    if (type == TypeCheckbox) {
        const bool now = it->checkState(column) == Qt::Checked;
        if (now == it->data(column, CheckValueRole).toBool())
            return;
        {
            Internal in(internal_);
            it->setData(column, CheckValueRole, now);
        }
    } else {
        return; // an edited cell reports when its editor closes
    }
    const int row = rowOf(it);
    if (row < 0)
        return;
    Guarded([&] { CellAction(row, column); });
}

bool ListBox::marksKeyboardCell() const {
    return !hierarchical_ && columnCount_ >= 2;
}

QModelIndex ListBox::keyboardCell(const QModelIndex &index) const {
    QTreeWidgetItem *it =
        index.isValid() && marksKeyboardCell() ? tree()->itemFromIndex(index) : nullptr;
    if (!it || effectiveType(it, index.column()) != TypeCheckbox)
        return index;
    // The nearest cell after it, else before it.
    for (int column = index.column() + 1; column < columnCount_; ++column)
        if (effectiveType(it, column) != TypeCheckbox)
            return index.siblingAtColumn(column);
    for (int column = index.column() - 1; column >= 0; --column)
        if (effectiveType(it, column) != TypeCheckbox)
            return index.siblingAtColumn(column);
    return index;
}

bool ListBox::toggleRowCheck() {
    QTreeWidget *t = Tree();
    // Only a selected row: with none, Space has no row to act on.
    QTreeWidgetItem *it = t->currentItem();
    if (!it || !it->isSelected())
        return false;
    for (int column = 0; column < columnCount_; ++column)
        if (effectiveType(it, column) == TypeCheckbox) {
            // As the user's click: the list hears of it and raises CellAction.
            it->setCheckState(column,
                              it->checkState(column) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    return false;
}

void ListBox::EditCell(int row, int column) {
    QTreeWidgetItem *it = item(row);
    checkColumn(column);
    Tree()->scrollToItem(it);
    Tree()->editItem(it, column);
}

// ---- columns ----------------------------------------------------------------

void ListBox::SetColumnCount(int n) {
    n = std::max(1, n);
    columnCount_ = n;
    columnTypes_.resize(size_t(n), TypeNormal);
    {
        Internal in(internal_);
        QTreeWidget *t = Tree();
        const int before = t->columnCount();
        t->setColumnCount(n);
        // Qt numbers headings that were never set; the program's are empty.
        for (int c = before; c < n; ++c)
            t->headerItem()->setText(c, QString());
    }
    for (QTreeWidgetItem *it : rows())
        for (int c = 0; c < n; ++c)
            showCell(it, c);
    applyColumnWidths();
}

void ListBox::SetColumnWidths(const QString &widths) {
    columnWidths_ = widths;
    applyColumnWidths();
}

int ListBox::ColumnWidth(int column) const {
    checkColumn(column);
    return Tree()->columnWidth(column);
}

int ListBox::ColumnRoom(int column) const {
    checkColumn(column);
    return size_t(column) < columnRooms_.size() ? columnRooms_[size_t(column)] : 0;
}

void ListBox::SetColumnRoom(int column, int characters) {
    checkColumn(column);
    if (columnRooms_.size() <= size_t(column))
        columnRooms_.resize(size_t(column) + 1, 0);
    columnRooms_[size_t(column)] = std::max(0, characters);
    applyColumnWidths();
}

int ListBox::scrollBarWidth() const {
    return scrollVertical_ ? Tree()->verticalScrollBar()->sizeHint().width() : 0;
}

int ListBox::checkCellWidth(int column) const {
    QTreeWidget *t = Tree();
    QStyleOptionViewItem opt;
    opt.initFrom(t->viewport());
    opt.font = t->font();
    opt.fontMetrics = QFontMetrics(t->font());
    // The rows' cells hold an empty text: the style keeps its margins.
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    opt.decorationPosition = QStyleOptionViewItem::Left;
    if (column == 0) {
        opt.features |= QStyleOptionViewItem::HasDecoration;
        opt.decorationSize = t->iconSize();
    }
    return t->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), t).width();
}

int ListBox::LeastWidth() const {
    QTreeWidget *t = Tree();
    int width = 2 * t->frameWidth() + scrollBarWidth();
    for (int c = 0; c < columnCount_; ++c) {
        const bool checkboxes = columnTypes_[size_t(c)] == TypeCheckbox;
        width += checkboxes && rows().empty() ? checkCellWidth(c) : leastColumnWidth(c);
    }
    return width;
}

int ListBox::leastColumnWidth(int column) const {
    const bool checkboxes =
        column < int(columnTypes_.size()) && columnTypes_[size_t(column)] == TypeCheckbox;
    // A column of text is never narrower than its heading, which would
    // otherwise be cut to a word nobody reads, nor than its room.
    if (!checkboxes) {
        const int heading = hasHeading_ && !Heading(column).trimmed().isEmpty()
                                ? Tree()->header()->sectionSizeHint(column)
                                : 0;
        return std::max(heading, ListCells::TextRoom(*Tree(), ColumnRoom(column)));
    }
    // A column of check boxes holds no text: it is never narrower than its
    // box and, in the first column, the row pictures beside it.
    if (rows().empty())
        return 0;
    // Rows differ only by their picture: one with a picture tells for all.
    const QTreeWidgetItem *sample = rows().front();
    for (const QTreeWidgetItem *it : rows())
        if (!it->icon(0).isNull()) {
            sample = it;
            break;
        }
    return Tree()->sizeHintForIndex(Tree()->indexFromItem(sample, column)).width();
}

void ListBox::applyColumnWidths() {
    QTreeWidget *t = Tree();
    if (!t)
        return;
    const int total = std::max(0, t->viewport()->width());
    // The columns are laid out as if the vertical scroll bar showed: when it
    // comes, it takes its width from the last shared column alone.
    const int inside = t->width() - 2 * t->frameWidth();
    const int spread = std::max(0, std::min(total, inside - scrollBarWidth()));
    const QStringList parts = columnWidths_.split(QLatin1Char(','));
    std::vector<double> fixed(size_t(columnCount_), -1), shares(size_t(columnCount_), 0);
    for (int c = 0; c < columnCount_; ++c) {
        QString p = c < parts.size() ? parts[c].trimmed() : QString();
        if (p.isEmpty() || p == QStringLiteral("*")) {
            shares[size_t(c)] = 1;
        } else if (p.endsWith(QLatin1Char('*'))) {
            shares[size_t(c)] = std::max(0.0, p.chopped(1).trimmed().toDouble());
        } else if (p.endsWith(QLatin1Char('%'))) {
            fixed[size_t(c)] = total * p.chopped(1).trimmed().toDouble() / 100.0;
        } else {
            fixed[size_t(c)] = p.toDouble();
        }
    }
    auto shareOf = [&](int c) {
        double used = 0, shareSum = 0;
        for (int k = 0; k < columnCount_; ++k) {
            if (fixed[size_t(k)] >= 0)
                used += fixed[size_t(k)];
            else
                shareSum += shares[size_t(k)];
        }
        return shareSum > 0 ? std::max(0.0, spread - used) * shares[size_t(c)] / shareSum : 0.0;
    };
    // A shared column too narrow for its least width takes that width; the
    // others share what is left, which may leave another one too narrow.
    for (bool again = true; again;) {
        again = false;
        for (int c = 0; c < columnCount_; ++c)
            if (const int least = leastColumnWidth(c); fixed[size_t(c)] < 0 && shareOf(c) < least) {
                fixed[size_t(c)] = least;
                again = true;
            }
    }
    std::vector<int> widths(static_cast<size_t>(columnCount_), 0);
    int placed = 0;
    for (int c = 0; c < columnCount_; ++c) {
        widths[size_t(c)] = int(fixed[size_t(c)] >= 0 ? fixed[size_t(c)] : shareOf(c));
        placed += widths[size_t(c)];
    }
    // Too narrow for every least width: the last columns give way first, so
    // that the first ones read whole.
    for (int c = columnCount_ - 1; c >= 0 && placed > spread; --c) {
        const int cut = std::min(widths[size_t(c)], placed - spread);
        widths[size_t(c)] -= cut;
        placed -= cut;
    }
    // The last column given a share takes what is left: the rounding, and
    // the scroll bar's width while it does not show.
    for (int c = columnCount_ - 1; c >= 0; --c)
        if (shares[size_t(c)] > 0 && placed < total) {
            widths[size_t(c)] += total - placed;
            break;
        }
    for (int c = 0; c < columnCount_; ++c)
        t->setColumnWidth(c, widths[size_t(c)]);
}

void ListBox::PlaceChanged() {
    applyColumnWidths();
}

QPoint ListBox::KeyboardMenuPlace() const {
    const int row = ListIndex();
    QTreeWidget *t = Tree();
    if (!t || row < 0)
        return Control::KeyboardMenuPlace();
    QTreeWidgetItem *it = item(row);
    t->scrollToItem(it);
    const QModelIndex current = t->currentIndex();
    const QRect cell = current.isValid() && t->itemFromIndex(current) == it
                           ? t->visualRect(current)
                           : t->visualRect(t->indexFromItem(it, 0));
    return t->viewport()->mapTo(t, QPoint(cell.left(), cell.bottom() + 1));
}

void ListBox::SetHasHeading(bool v) {
    hasHeading_ = v;
    Tree()->setHeaderHidden(!v);
    applyColumnWidths();
}

QString ListBox::Heading(int column) const {
    checkColumn(column);
    return Tree()->headerItem()->text(column);
}

void ListBox::SetHeading(int column, const QString &text) {
    checkColumn(column);
    Internal in(internal_);
    Tree()->headerItem()->setText(column, text);
    applyColumnWidths();
}

// ---- selection ------------------------------------------------------------

std::vector<QTreeWidgetItem *> ListBox::selection() const {
    std::vector<QTreeWidgetItem *> out;
    for (QTreeWidgetItem *it : rows())
        if (it->isSelected())
            out.push_back(it);
    return out;
}

void ListBox::selectionMaybeChanged(bool byUser) {
    std::vector<QTreeWidgetItem *> now = selection();
    if (now == lastSelection_)
        return;
    lastSelection_ = std::move(now);
    if (byUser)
        Guarded([this] { Change(); });
    else
        Change();
}

int ListBox::ListIndex() const {
    const auto &r = rows();
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i]->isSelected())
            return int(i);
    return -1;
}

void ListBox::SetListIndex(int row) {
    QTreeWidgetItem *target = row == -1 ? nullptr : item(row);
    {
        Internal in(internal_);
        QTreeWidget *t = Tree();
        if (!target) {
            t->clearSelection();
        } else {
            t->selectionModel()->setCurrentIndex(t->indexFromItem(target),
                                                 QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
            t->scrollToItem(target);
        }
    }
    selectionMaybeChanged(false);
}

bool ListBox::Selected(int row) const {
    return item(row)->isSelected();
}

void ListBox::SetSelected(int row, bool selected) {
    QTreeWidgetItem *it = item(row);
    {
        Internal in(internal_);
        if (selected && selectionType_ == SelectionSingle)
            Tree()->clearSelection();
        it->setSelected(selected);
    }
    selectionMaybeChanged(false);
}

int ListBox::SelCount() const {
    return int(selection().size());
}

void ListBox::SetSelectionType(int type) {
    selectionType_ = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
    Tree()->setSelectionMode(selectionType_ == SelectionMultiple
                                 ? QAbstractItemView::ExtendedSelection
                                 : QAbstractItemView::SingleSelection);
}

QString ListBox::Text() const {
    const int row = ListIndex();
    return row >= 0 ? item(row)->text(0) : QString();
}

int ListBox::ScrollPosition() const {
    QTreeWidgetItem *top = Tree()->itemAt(QPoint(1, 1));
    return top ? rowOf(top) : 0;
}

void ListBox::SetScrollPosition(int row) {
    if (ListCount() == 0)
        return;
    row = std::clamp(row, 0, ListCount() - 1);
    Tree()->scrollToItem(item(row), QAbstractItemView::PositionAtTop);
}

// ---- reordering ----------------------------------------------------------

void ListBox::SetEnableDragReorder(bool v) {
    dragReorder_ = v;
    QTreeWidget *t = Tree();
    t->setDragEnabled(v);
    t->setAcceptDrops(v);
    t->viewport()->setAcceptDrops(v);
    t->setDropIndicatorShown(v);
    t->setDragDropMode(v ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
    Internal in(internal_);
    for (QTreeWidgetItem *it : rows())
        it->setFlags(rowFlags());
}

void ListBox::dropSelectedRow(int position) {
    const int old = ListIndex();
    if (old < 0)
        return;
    bool handled = false;
    Guarded([&] { handled = DragReorderRows(position, -1); });
    if (handled || old >= ListCount())
        return;
    const int target = old < position ? position - 1 : position;
    if (target != old)
        MoveRow(old, target);
}

void ListBox::MoveRow(int from, int to) {
    QTreeWidgetItem *it = item(from);
    if (to < 0 || to >= ListCount())
        throw OutOfBoundsException(QStringLiteral("%1: no row %2").arg(Name()).arg(to));
    if (to == from || it->parent())
        return; // rows move among the top rows only
    const std::vector<QTreeWidgetItem *> selected = selection();
    QTreeWidgetItem *current = Tree()->currentItem();
    Internal in(internal_);
    QTreeWidget *t = Tree();
    t->selectionModel()->clearCurrentIndex();
    t->takeTopLevelItem(t->indexOfTopLevelItem(it));
    t->insertTopLevelItem(std::clamp(to, 0, t->topLevelItemCount()), it);
    rowsDirty_ = true;
    // The rows that were selected stay so; the selection did not change.
    t->clearSelection();
    for (QTreeWidgetItem *row : selected)
        row->setSelected(true);
    if (current)
        t->selectionModel()->setCurrentIndex(t->indexFromItem(current),
                                             QItemSelectionModel::NoUpdate);
}

// ---- hierarchy ------------------------------------------------------------

void ListBox::SetHierarchical(bool v) {
    hierarchical_ = v;
    Tree()->setRootIsDecorated(v);
}

bool ListBox::RowIsFolder(int row) const {
    return static_cast<Row *>(item(row))->folder;
}

int ListBox::RowDepth(int row) const {
    int depth = 0;
    for (QTreeWidgetItem *p = item(row)->parent(); p; p = p->parent())
        ++depth;
    return depth;
}

bool ListBox::Expanded(int row) const {
    return item(row)->isExpanded();
}

void ListBox::SetExpanded(int row, bool expanded) {
    // Only a row in the Qt list keeps its expanded state.
    flushPending();
    QTreeWidgetItem *it = item(row);
    if (!static_cast<Row *>(it)->folder || it->isExpanded() == expanded)
        return;
    {
        Internal in(internal_);
        it->setExpanded(expanded);
    }
    if (expanded)
        expand(it, false);
    else
        collapse(it, false);
}

void ListBox::expand(QTreeWidgetItem *it, bool byUser) {
    QTreeWidgetItem *outer = expanding_;
    expanding_ = it;
    // An expansion inside this one moves where the outer one's rows end:
    // that is found again when it adds its next row.
    struct Restore {
        ListBox *l;
        QTreeWidgetItem *outer;
        ~Restore() {
            l->expanding_ = outer;
            l->expandingEnd_ = -1;
        }
    } restore{this, outer};
    const int row = rowOf(it);
    expandingEnd_ = row + 1 + descendantCount(it);
    if (byUser)
        Guarded([&] { ExpandRow(row); });
    else
        ExpandRow(row);
}

int ListBox::descendantCount(const QTreeWidgetItem *it) {
    int count = 0;
    for (int i = 0; i < it->childCount(); ++i)
        count += 1 + descendantCount(it->child(i));
    return count;
}

void ListBox::removeChildren(QTreeWidgetItem *it) {
    QList<QTreeWidgetItem *> children;
    for (int i = 0; i < it->childCount(); ++i)
        children << it->child(i);
    removeItems(children);
}

void ListBox::collapse(QTreeWidgetItem *it, bool byUser) {
    removeChildren(it);
    const int row = rowOf(it);
    if (byUser) {
        Guarded([&] {
            selectionMaybeChanged(false);
            CollapseRow(row);
        });
    } else {
        selectionMaybeChanged(false);
        CollapseRow(row);
    }
}
