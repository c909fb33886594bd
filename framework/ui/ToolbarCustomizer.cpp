/*
 * Shows a dialog that edits a toolbar in place. The sheet keeps no arrangement of its own: a
 * button's handler calls the toolbar, then FillCurrent rebuilds the right-hand list from the
 * toolbar's items and UpdateButtons sets which buttons can be pressed. A row of that list is used
 * directly as an index into the toolbar, so the list has to be refilled after each change of the
 * items. Show is the way in and keeps one sheet per window.
 */
#include "framework/ui/ToolbarCustomizer.h"

#include "framework/core/LocalizedText.h"
#include "framework/ui/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The identifier travels with the entry, since the text shown is usually a label and cannot be
// traced back to it.
constexpr int IdentifierRole = Qt::UserRole;

// The entry belongs to no list yet; the list it is added to takes it over. An item without a label
// shows its identifier, so that no row is blank.
QListWidgetItem *Entry(const QString &identifier, const QString &label, const QImage &image) {
    auto *entry = new QListWidgetItem(label.isEmpty() ? identifier : label);
    entry->setData(IdentifierRole, identifier);
    if (!image.isNull())
        entry->setIcon(QIcon(QPixmap::fromImage(image)));
    return entry;
}

QString LabelOf(const ToolbarItem &item) {
    return item.IsStandard() ? StandardToolbarItem::Label(item.Identifier()) : item.Label();
}

// A text of the sheet in the program's language.
QString Text(const char *key, const char *english) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(english));
}

// A caption of the sheet, its access key marked: Alt and the key press a
// button or check a box, or take the keyboard to the control a label names.
QString Caption(const char *key, const char *english) {
    return Localization::GetMarkedString(QString::fromLatin1(key), QString::fromUtf8(english));
}

// The toolbar must be alive when the sheet is constructed, because Build reads its display mode
// and size unchecked. Later it may go while the sheet is open, so the handlers test toolbar_
// before they use it.
class CustomizationSheet : public QDialog {
  public:
    CustomizationSheet(Toolbar *toolbar, QWidget *parent) : QDialog(parent), toolbar_(toolbar) {
        setObjectName(QStringLiteral("ToolbarCustomization"));
        setWindowTitle(Text("Toolbar.CustomizeTitle", "Customize Toolbar"));
        setWindowModality(Qt::WindowModal);
        // Done and closing both delete the sheet, so the next Show builds a new one from the
        // toolbar's state at that time.
        setAttribute(Qt::WA_DeleteOnClose);
        // Build comes first: filling a list selects a row, which runs UpdateButtons, and that
        // reads both lists and the four buttons.
        Build();
        FillAllowed();
        FillCurrent(0);
    }

  private:
    QPushButton *Button(const QString &name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // Return is Done's wherever the focus is; Space presses the focused
        // button. (A button the focus passes over would otherwise take
        // Return, and Defaults would undo the arrangement.)
        button->setAutoDefault(false);
        return button;
    }

    // A label whose access key takes the keyboard to what it names.
    QLabel *Label(const QString &caption, QWidget *named) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(named);
        return label;
    }

    QListWidget *List(const QString &name) {
        auto *list = new QListWidget(this);
        list->setObjectName(name);
        list->setIconSize(QSize(32, 32));
        list->setMinimumSize(220, 300);
        return list;
    }

    void Build() {
        allowed_ = List(QStringLiteral("AllowedItems"));
        current_ = List(QStringLiteral("CurrentItems"));
        add_ = Button(QStringLiteral("PushAdd"), Caption("Toolbar.Add", "Add →"));
        remove_ = Button(QStringLiteral("PushRemove"), Caption("Toolbar.Remove", "← Remove"));
        up_ = Button(QStringLiteral("PushUp"), Caption("Toolbar.Up", "Up"));
        down_ = Button(QStringLiteral("PushDown"), Caption("Toolbar.Down", "Down"));
        auto *defaults =
            Button(QStringLiteral("PushDefaults"), Caption("Toolbar.Defaults", "Defaults"));
        auto *done = Button(QStringLiteral("PushDone"), Caption("Toolbar.Done", "Done"));
        done->setDefault(true);
        show_ = new QComboBox(this);
        show_->setObjectName(QStringLiteral("PopShow"));
        show_->addItems({Text("Toolbar.IconAndText", "Icon & Text"),
                         Text("Toolbar.IconOnly", "Icon Only"),
                         Text("Toolbar.TextOnly", "Text Only")});
        small_ = new QCheckBox(Caption("Toolbar.SmallSize", "Use Small Size"), this);
        small_->setObjectName(QStringLiteral("CheckSmall"));
        const int mode = toolbar_->DisplayMode();
        // DefaultMode shows as the first row, like IconAndLabel; IconOnly gives row 1 and
        // LabelOnly row 2. Both controls are set before their signals are connected below, so
        // merely opening the sheet does not turn a default mode into a chosen one.
        show_->setCurrentIndex(mode == Toolbar::IconOnly ? 1 : mode == Toolbar::LabelOnly ? 2 : 0);
        small_->setChecked(toolbar_->DisplaySize() == Toolbar::SmallSize);

        auto *middle = new QVBoxLayout;
        middle->addStretch();
        for (QPushButton *b : {add_, remove_, up_, down_})
            middle->addWidget(b);
        middle->addStretch();
        auto *lists = new QGridLayout;
        lists->addWidget(Label(Caption("Toolbar.ItemsToAdd", "Items you can add:"), allowed_), 0,
                         0);
        lists->addWidget(
            Label(Caption("Toolbar.ItemsInToolbar", "Items in the toolbar:"), current_), 0, 2);
        lists->addWidget(allowed_, 1, 0);
        lists->addLayout(middle, 1, 1);
        lists->addWidget(current_, 1, 2);
        auto *bottom = new QHBoxLayout;
        bottom->addWidget(Label(Caption("Toolbar.Show", "Show:"), show_));
        bottom->addWidget(show_);
        bottom->addWidget(small_);
        bottom->addStretch();
        bottom->addWidget(defaults);
        bottom->addWidget(done);
        // Made on the dialog itself, this layout takes over the nested ones and gives their
        // widgets their places.
        auto *all = new QVBoxLayout(this);
        all->addLayout(lists);
        all->addLayout(bottom);

        connect(add_, &QPushButton::clicked, this, [this] { Add(); });
        connect(remove_, &QPushButton::clicked, this, [this] { Remove(); });
        connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
        connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
        connect(defaults, &QPushButton::clicked, this, [this] {
            if (toolbar_)
                toolbar_->UseDefaultItems();
            // Every former item has been replaced, so the old rows no longer stand for anything
            // and the selection starts again at the top.
            FillCurrent(0);
        });
        connect(done, &QPushButton::clicked, this, &QDialog::accept);
        connect(show_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // In the order of the rows added to show_: row 2, "Text Only", gives LabelOnly. The
            // two lists must be changed together.
            static const int modes[] = {Toolbar::IconAndLabel, Toolbar::IconOnly,
                                        Toolbar::LabelOnly};
            if (toolbar_ && index >= 0 && index < 3)
                toolbar_->SetDisplayMode(modes[index]);
        });
        connect(small_, &QCheckBox::toggled, this, [this](bool on) {
            // Clearing the box sets NormalSize; the sheet never goes back to DefaultSize.
            if (toolbar_)
                toolbar_->SetDisplaySize(on ? Toolbar::SmallSize : Toolbar::NormalSize);
        });
        // The choice on the left decides Add, the one on the right decides Remove, Up and Down; a
        // change in either list checks all four again.
        connect(allowed_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
        connect(current_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
        connect(allowed_, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    }

    // The allowed items as the owner makes them: each is made for the
    // sheet's list and dropped again.
    void FillAllowed() {
        allowed_->clear();
        if (!toolbar_)
            return;
        for (const QString &identifier : toolbar_->Allowed()) {
            // The item never enters the toolbar, so the sheet still owns it and it is deleted at
            // the end of each round, once its label and image are copied.
            std::unique_ptr<ToolbarItem> item(toolbar_->MakeItem(identifier));
            // An identifier for which no item is made gets no row, so a row here need not match
            // the position in Allowed().
            if (!item)
                continue;
            allowed_->addItem(Entry(identifier, LabelOf(*item), item->Image()));
        }
        allowed_->setCurrentRow(0);
    }

    // Rebuilds the list and selects the given row, or the last one if the row is past the end:
    // after removing row 4 of five items, row 4 is asked for and row 3 is chosen. An empty toolbar
    // gives -1, no selection.
    void FillCurrent(int row) {
        current_->clear();
        if (toolbar_)
            for (ToolbarItem *item : toolbar_->Items())
                current_->addItem(Entry(item->Identifier(), LabelOf(*item), item->Image()));
        current_->setCurrentRow(std::min(row, current_->count() - 1));
        // Called outright because the selection signal may not come, as when the list stays empty.
        UpdateButtons();
    }

    // An item that may not repeat is added only while it is not there.
    bool CanAdd(const QString &identifier) const {
        if (!toolbar_)
            return false;
        // The first item with this identifier settles the answer by its AllowDuplicates bit.
        for (ToolbarItem *item : toolbar_->Items())
            if (item->Identifier() == identifier)
                return item->Attributes() & ToolbarItem::AllowDuplicates;
        return true;
    }

    void UpdateButtons() {
        const QListWidgetItem *pick = allowed_->currentItem();
        add_->setEnabled(pick && CanAdd(pick->data(IdentifierRole).toString()));
        const int row = current_->currentRow();
        ToolbarItem *item = nullptr;
        // The row is checked against the toolbar's own count before it is used as an index, since
        // the list is only a copy.
        if (toolbar_ && row >= 0 && row < toolbar_->Count())
            item = toolbar_->Items()[size_t(row)];
        remove_->setEnabled(item && !(item->Attributes() & ToolbarItem::CantBeRemoved));
        up_->setEnabled(item && row > 0);
        // With five entries, row 3 can still go down (4 < 5) and row 4 cannot.
        down_->setEnabled(item && row + 1 < current_->count());
    }

    void Add() {
        const QListWidgetItem *pick = allowed_->currentItem();
        if (!toolbar_ || !pick)
            return;
        const QString identifier = pick->data(IdentifierRole).toString();
        // Checked again here because a double click on the list also leads here, whether or not
        // the Add button is enabled.
        if (!CanAdd(identifier))
            return;
        ToolbarItem *item = toolbar_->MakeItem(identifier);
        if (!item)
            return;
        // After the chosen item, or at the end.
        const int row = current_->currentRow();
        // With row 2 chosen the new item goes to index 3; with no choice and five items, to index
        // 5, the end.
        const int at = row >= 0 ? row + 1 : toolbar_->Count();
        if (!toolbar_->InsertItem(item, at)) {
            // A refused item has not been taken over, so it is still the sheet's to delete.
            delete item;
            return;
        }
        // Selecting the new item makes the next Add go right after it, so items added in a row
        // keep their order.
        FillCurrent(at);
    }

    void Remove() {
        const int row = current_->currentRow();
        if (!toolbar_ || row < 0)
            return;
        // The same row then holds the item that followed, so pressing Remove again goes on down
        // the list.
        if (toolbar_->RemoveItemAt(row))
            FillCurrent(row);
    }

    // Shifts the chosen item by step, -1 for up and 1 for down. The selection goes along, from row
    // 2 to row 1 for Up, so that repeated presses carry the same item further.
    void Move(int step) {
        const int row = current_->currentRow();
        if (toolbar_ && toolbar_->MoveItem(row, row + step))
            FillCurrent(row + step);
    }

    // Becomes null by itself when the toolbar is deleted; the sheet does not own it.
    QPointer<Toolbar> toolbar_;
    QListWidget *allowed_ = nullptr;
    QListWidget *current_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QPushButton *up_ = nullptr;
    QPushButton *down_ = nullptr;
    QComboBox *show_ = nullptr;
    QCheckBox *small_ = nullptr;
};

} // namespace

namespace ToolbarCustomizer {

// Does nothing without a toolbar or while the toolbar is on no window, since the sheet needs a
// window as its parent.
void Show(Toolbar *toolbar) {
    QMainWindow *window = toolbar ? toolbar->NativeWindow() : nullptr;
    if (!window)
        return;
    // Found by the object name the constructor sets; changing one name without the other would
    // open a second sheet at each call.
    auto *open = window->findChild<CustomizationSheet *>(QStringLiteral("ToolbarCustomization"),
                                                         Qt::FindDirectChildrenOnly);
    if (!open)
        open = new CustomizationSheet(toolbar, window);
    open->show();
    // Needed for a sheet that is already open, for which show() changes nothing.
    open->raise();
    open->activateWindow();
}

} // namespace ToolbarCustomizer
