/*
 * Keeps a list of text rows in a combo box and the chosen row in listIndex_, which is the
 * authority: Qt's own current row is set from it after rows are added, inserted or removed. Those
 * updates run with the combo's signals blocked, and Change is raised by hand only when the choice
 * really changes. A user's choice travels the other way, from the combo's activated signal into
 * listIndex_.
 */
#include "framework/ui/PopupMenu.h"

#include "framework/core/Exceptions.h"
#include "framework/ui/PopupCombo.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

PopupMenu::PopupMenu(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *c = new PopupCombo;
    c->setFocusPolicy(Qt::TabFocus);
    SetWidget(c);
    // activated comes only from the user's choice.
    QObject::connect(c, &QComboBox::activated, c, [this](int row) {
        // activated also fires when the user picks the row already chosen, which is no change.
        if (row == listIndex_)
            return;
        listIndex_ = row;
        Guarded([this] { Change(); });
    });
}

QComboBox *PopupMenu::combo() const {
    return static_cast<QComboBox *>(Widget());
}

void PopupMenu::checkRow(int row) const {
    // Without a combo ListCount is 0 and any row raises, so callers may use combo() unchecked
    // after this.
    if (row < 0 || row >= ListCount())
        throw OutOfBoundsException(QStringLiteral("%1: no row %2").arg(Name()).arg(row));
}

void PopupMenu::showIndex() {
    if (QComboBox *c = combo()) {
        QSignalBlocker block(c);
        c->setCurrentIndex(listIndex_);
    }
}

void PopupMenu::AddRow(const QString &text) {
    if (QComboBox *c = combo()) {
        QSignalBlocker block(c);
        c->addItem(text);
    }
    // Qt makes the first row added to an empty combo current by itself; this puts it back to
    // listIndex_, so -1 stays -1.
    showIndex();
}

void PopupMenu::AddRows(const QStringList &texts) {
    for (const QString &t : texts)
        AddRow(t);
}

void PopupMenu::InsertRow(int row, const QString &text) {
    if (row < 0 || row > ListCount())
        throw OutOfBoundsException(QStringLiteral("%1: no row %2").arg(Name()).arg(row));
    if (QComboBox *c = combo()) {
        QSignalBlocker block(c);
        c->insertItem(row, text);
    }
    // The same text stays chosen: with row 2 chosen, inserting at 0, 1 or 2 makes it 3, while
    // inserting at 3 leaves it.
    if (listIndex_ >= row)
        ++listIndex_;
    showIndex();
}

void PopupMenu::RemoveRow(int row) {
    checkRow(row);
    if (QComboBox *c = combo()) {
        QSignalBlocker block(c);
        c->removeItem(row);
    }
    // Removing row 1 while row 3 is chosen makes the index 2 without Change, since the chosen text
    // is the same. Change waits until the index and the combo agree, so a handler may read or
    // alter the rows.
    bool changed = false;
    if (listIndex_ == row) {
        listIndex_ = -1;
        changed = true;
    } else if (listIndex_ > row) {
        --listIndex_;
    }
    showIndex();
    if (changed)
        Change();
}

void PopupMenu::DeleteAllRows() {
    if (QComboBox *c = combo()) {
        QSignalBlocker block(c);
        c->clear();
    }
    const bool changed = listIndex_ != -1;
    listIndex_ = -1;
    showIndex();
    if (changed)
        Change();
}

int PopupMenu::ListCount() const {
    return combo() ? combo()->count() : 0;
}

QString PopupMenu::List(int row) const {
    checkRow(row);
    return combo()->itemText(row);
}

void PopupMenu::SetList(int row, const QString &text) {
    checkRow(row);
    combo()->setItemText(row, text);
}

QString PopupMenu::Text() const {
    return listIndex_ >= 0 && listIndex_ < ListCount() ? combo()->itemText(listIndex_) : QString();
}

void PopupMenu::SetListIndex(int row) {
    if (row != -1)
        checkRow(row);
    if (row == listIndex_)
        return;
    listIndex_ = row;
    showIndex();
    Change();
}

QVariant PopupMenu::RowTag(int row) const {
    checkRow(row);
    return combo()->itemData(row);
}

void PopupMenu::SetRowTag(int row, const QVariant &tag) {
    checkRow(row);
    combo()->setItemData(row, tag);
}

int PopupMenu::TextWidthNeeded() const {
    QComboBox *c = combo();
    if (!c || c->count() == 0)
        return 0;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.rect = QRect(0, 0, Width(), Height());
    // The style tells how much of the control's width is left for text beside the frame and arrow.
    // The rest, Width() - room, is added to the widest row: a width of 100 with 76 for text and a
    // widest row of 90 needs 114.
    const int room =
        c->style()
            ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
            .width();
    const QFontMetrics fm(c->font());
    // A pop-up no wider than its arrow shows its rows only when open.
    if (room < fm.averageCharWidth() * 3)
        return 0;
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
    return widest + Width() - room;
}
