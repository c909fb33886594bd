/*
 * Runs a window's toolbar as a list of identified items, each wrapping a QAction, over a QToolBar.
 * AttachTo makes the native bar; the items come later, from a timer or the first call that needs
 * them, out of the saved arrangement or the owner's defaults. From then on items_ holds the order,
 * and each edit changes the native bar with it, raises Changed and calls Saved. A triggered
 * action, whether from a button, the keyboard or the menu of items that do not fit, ends in
 * Clicked, which tells the owner or opens the customisation sheet.
 */
#include "framework/ui/Toolbar.h"

#include "framework/core/AccessKeys.h"
#include "framework/core/LocalizedText.h"
#include "framework/threads/Application.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/ToolbarArrangement.h"
#include "framework/ui/ToolbarCustomizer.h"
#include "framework/ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace StandardToolbarItem {

bool IsStandard(const QString &identifier) {
    return identifier == Customize || identifier == Separator || identifier == Space ||
           identifier == FlexibleSpace;
}

// The caption comes back with its access key marked, and empty for an identifier that is not a
// standard one. Label gives the same text without the mark.
QString Caption(const QString &identifier) {
    if (identifier == Customize)
        return Localization::GetMarkedString(QStringLiteral("Toolbar.ItemCustomize"),
                                             QStringLiteral("Customize"));
    if (identifier == Separator)
        return Localization::GetMarkedString(QStringLiteral("Toolbar.ItemSeparator"),
                                             QStringLiteral("Separator"));
    if (identifier == Space)
        return Localization::GetMarkedString(QStringLiteral("Toolbar.ItemSpace"),
                                             QStringLiteral("Space"));
    if (identifier == FlexibleSpace)
        return Localization::GetMarkedString(QStringLiteral("Toolbar.ItemFlexibleSpace"),
                                             QStringLiteral("Flexible Space"));
    return {};
}

QString Label(const QString &identifier) {
    return AccessKeys::Plain(Caption(identifier));
}

} // namespace StandardToolbarItem

namespace {

constexpr int IconSide = 32;
constexpr int SmallIconSide = 24;

// A 32 x 32 icon drawn by draw on a transparent ground.
template <class F> QImage DrawIcon(F draw) {
    QImage image(IconSide, IconSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// The picture of the customise item: a palette of three tiles.
QImage CustomizeImage() {
    return DrawIcon([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(QColor(235, 235, 235));
        p.drawRoundedRect(QRectF(2.5, 6.5, 27, 19), 3, 3);
        const QColor tiles[] = {QColor(70, 130, 200), QColor(230, 160, 40), QColor(90, 170, 90)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(tiles[i]);
            // The tiles start at 6, 13.5 and 21 and are 6 wide, so the last ends at 27, inside the
            // plate's right edge at 29.5.
            p.drawRoundedRect(QRectF(6 + i * 7.5, 11, 6, 9), 1.5, 1.5);
        }
    });
}

// The pictures the customisation sheet shows for the separator and the
// spaces: a line, a dashed box, a dashed box with arrows.
QImage SpacingImage(const QString &identifier) {
    return DrawIcon([&identifier](QPainter &p) {
        if (identifier == StandardToolbarItem::Separator) {
            p.setPen(QPen(QColor(120, 120, 120), 2));
            p.drawLine(QPointF(16, 4), QPointF(16, 28));
            return;
        }
        p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
        p.drawRoundedRect(QRectF(4.5, 8.5, 23, 15), 2, 2);
        if (identifier == StandardToolbarItem::FlexibleSpace) {
            p.setPen(QPen(QColor(80, 80, 80), 1.5));
            p.drawLine(QPointF(8, 16), QPointF(24, 16));
            p.drawLine(QPointF(8, 16), QPointF(11, 13));
            p.drawLine(QPointF(8, 16), QPointF(11, 19));
            p.drawLine(QPointF(24, 16), QPointF(21, 13));
            p.drawLine(QPointF(24, 16), QPointF(21, 19));
        }
    });
}

// A picture of any size as a 32 x 32 icon: smaller ones centred, larger ones
// reduced to fit.
QImage AsIcon(const QImage &image) {
    // A null image goes back as it is, which SetImage turns into an empty icon.
    if (image.isNull() || image.size() == QSize(IconSide, IconSide))
        return image;
    QImage fitted = image;
    if (image.width() > IconSide || image.height() > IconSide)
        fitted = image.scaled(IconSide, IconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage icon(IconSide, IconSide, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    // A 64 x 32 picture is first reduced to 32 x 16 and then drawn at (0, 8); a 16 x 16 one keeps
    // its size and is drawn at (8, 8).
    p.drawImage((IconSide - fitted.width()) / 2, (IconSide - fitted.height()) / 2, fitted);
    return icon;
}

// A flexible spacer takes up the width left over in the bar; a fixed one is as wide as a large
// icon, whatever the display size.
QWidget *Spacer(bool flexible) {
    auto *spacer = new QWidget;
    if (flexible)
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        spacer->setFixedWidth(IconSide);
    return spacer;
}

} // namespace

// The answer is a null image for every pair of codes but the one drawn here.
QImage SystemToolbarIcon(quint32 creator, quint32 type) {
    // The toolbar's delete icon ("macs", "tdel"): a grey bin with its lid.
    if (creator != 0x6D616373u || type != 0x7464656Cu)
        return {};
    return DrawIcon([](QPainter &p) {
        p.setPen(QPen(QColor(70, 70, 70), 1.5));
        p.setBrush(QColor(200, 200, 205));
        p.drawRoundedRect(QRectF(8.5, 9.5, 15, 19), 2, 2);
        p.drawRoundedRect(QRectF(6.5, 6.5, 19, 3), 1, 1);
        p.drawRect(QRectF(13.5, 4.5, 5, 2));
        for (double x : {12.5, 16.0, 19.5})
            p.drawLine(QPointF(x, 12.5), QPointF(x, 25.5));
    });
}

// --- ToolbarItem ------------------------------------------------------------

ToolbarItem::ToolbarItem(const QString &identifier, int attributes)
    : identifier_(identifier), attributes_(attributes & ~Selected) {
    using namespace StandardToolbarItem;
    // Selected is kept out of attributes_ from the start, because the action's checked state is
    // what records it. It can be applied only at the end, once action_ exists.
    setObjectName(identifier);
    if (identifier == Space || identifier == FlexibleSpace) {
        // The widget action owns its spacer. Its type also matters later: ShowHiddenItems knows a
        // space by it and leaves it out of the menu.
        auto *action = new QWidgetAction(this);
        action->setDefaultWidget(Spacer(identifier == FlexibleSpace));
        action_ = action;
    } else {
        action_ = new QAction(this);
    }
    action_->setObjectName(identifier);
    if (identifier == Separator)
        action_->setSeparator(true);
    if (identifier == Separator || identifier == Space || identifier == FlexibleSpace) {
        attributes_ |= AllowDuplicates;
        image_ = SpacingImage(identifier);
    }
    if (identifier == Customize) {
        SetLabel(StandardToolbarItem::Caption(identifier));
        SetImage(CustomizeImage());
    }
    if (attributes & Selected)
        ChangeAttributes(Selected, 0);
}

ToolbarItem::~ToolbarItem() = default;

::Toolbar *ToolbarItem::Toolbar() const {
    // An item belongs to a toolbar exactly when that toolbar is its parent, which Place sets. Fill
    // and InsertItem rely on this to turn away an item already held.
    return qobject_cast<::Toolbar *>(parent());
}

void ToolbarItem::SetLabel(const QString &caption) {
    // caption_ keeps the access key mark for the menu of hidden items, while label_ is the plain
    // text.
    caption_ = caption;
    label_ = AccessKeys::Plain(caption);
    // The toolbar shows no mnemonic: "B&W" is shown as it is written.
    const QString shown = AccessKeys::Unmarked(label_);
    action_->setText(shown);
    // Tool buttons show the icon text and menus the text. With both set, KeyEveryEntry can mark a
    // key in the text while the button goes on showing the plain label.
    action_->setIconText(shown);
}

void ToolbarItem::SetHelpText(const QString &shortText, const QString &longText) {
    help_ = shortText;
    longHelp_ = longText;
    // With no short text the long one serves as the tooltip too, so an item with any help text
    // shows some.
    action_->setToolTip(shortText.isEmpty() ? longText : shortText);
    action_->setStatusTip(longText);
}

bool ToolbarItem::Enabled() const {
    return action_->isEnabled();
}

void ToolbarItem::SetEnabled(bool enabled) {
    action_->setEnabled(enabled);
}

int ToolbarItem::Attributes() const {
    // Selected is read from the action each time, so it cannot disagree with what the button
    // shows.
    return attributes_ | (action_->isChecked() ? Selected : 0);
}

void ToolbarItem::ChangeAttributes(int set, int clear) {
    // For the stored attributes clear wins over set when a bit is in both; for Selected, set wins,
    // as it is tested first. Selecting makes the action checkable, and it stays so after Selected
    // is cleared.
    attributes_ = (attributes_ | set) & ~clear & ~Selected;
    if (set & Selected) {
        action_->setCheckable(true);
        action_->setChecked(true);
    } else if (clear & Selected) {
        action_->setChecked(false);
    }
}

void ToolbarItem::SetImage(const QImage &image) {
    image_ = AsIcon(image);
    action_->setIcon(image_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image_)));
}

// --- Toolbar ----------------------------------------------------------------

namespace {
// Every toolbar alive, for synchronising an application's preferences.
// Never destroyed: a window that ends while the program ends still takes
// its toolbar off the list.
QList<Toolbar *> &LiveToolbars() {
    static auto *toolbars = new QList<Toolbar *>;
    return *toolbars;
}
} // namespace

Toolbar::Toolbar(const QString &identifier, const QString &applicationIdentifier, int attributes)
    : identifier_(identifier), application_(applicationIdentifier), attributes_(attributes) {
    setObjectName(identifier);
    LiveToolbars().append(this);
}

Toolbar::~Toolbar() {
    LiveToolbars().removeOne(this);
}

// Returns true if no toolbar alive has this identifier, and false as soon as one of those that
// have it still has an unsaved arrangement.
bool Toolbar::SynchronizeApplication(const QString &applicationIdentifier) {
    bool done = true;
    for (Toolbar *toolbar : LiveToolbars())
        if (toolbar->ApplicationIdentifier() == applicationIdentifier)
            done = toolbar->SynchronizePreferences() && done;
    return done;
}

Toolbar *Toolbar::OfWindow(const Window *window) {
    QMainWindow *native = window ? window->NativeWindow() : nullptr;
    // AttachTo makes the toolbar a direct child of the native window, which is why a search of the
    // direct children is enough. A null window gives nullptr.
    return native ? native->findChild<Toolbar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Toolbar::ChangeAttributes(int set, int clear) {
    // A bit in both set and clear ends up cleared.
    attributes_ = (attributes_ | set) & ~clear;
}

void Toolbar::SetDisplayMode(int mode) {
    // This range check also keeps displayMode_ a valid index into the style table of ApplyDisplay.
    // An unknown mode, or the one already in use, raises no Changed.
    if (mode < DefaultMode || mode > LabelOnly || mode == displayMode_)
        return;
    displayMode_ = mode;
    ApplyDisplay();
    Changed(DisplayModeChanged);
}

void Toolbar::SetDisplaySize(int size) {
    if (size < DefaultSize || size > SmallSize || size == displaySize_)
        return;
    displaySize_ = size;
    ApplyDisplay();
    Changed(DisplaySizeChanged);
}

void Toolbar::ApplyDisplay() {
    // Before AttachTo there is no bar to change; the mode and size are only remembered, and
    // AttachTo applies them.
    if (!widget_)
        return;
    static const Qt::ToolButtonStyle styles[] = {Qt::ToolButtonTextUnderIcon,
                                                 Qt::ToolButtonTextUnderIcon,
                                                 Qt::ToolButtonIconOnly, Qt::ToolButtonTextOnly};
    widget_->setToolButtonStyle(styles[displayMode_]);
    const int side = displaySize_ == SmallSize ? SmallIconSide : IconSide;
    widget_->setIconSize(QSize(side, side));
}

bool Toolbar::AttachTo(Window *window, const QString &name) {
    QMainWindow *native = window ? window->NativeWindow() : nullptr;
    // One toolbar serves one window: the call fails without a native window, when this toolbar is
    // attached already, or when the window has another.
    if (!native || widget_ || OfWindow(window))
        return false;
    widget_ = new QToolBar(native);
    widget_->setObjectName(name);
    widget_->setWindowTitle(QStringLiteral("Toolbar"));
    widget_->setMovable(false);
    widget_->setFloatable(false);
    widget_->setContextMenuPolicy(Qt::PreventContextMenu);
    // The bar starts hidden and waits for SetVisible(true).
    widget_->hide();
    native->addToolBar(Qt::TopToolBarArea, widget_);
    // The window owns the toolbar from here on, and OfWindow and NativeWindow find each from the
    // other through this parent link.
    setParent(native);
    ApplyDisplay();
    MenuForHiddenItems();
    KeyboardAccess();
    // The owner registers its items once it has the toolbar, so the items
    // are made when the event loop next runs, or when first needed.
    QTimer::singleShot(0, this, [this] { EnsureFilled(); });
    return true;
}

void Toolbar::MenuForHiddenItems() {
    // Qt's own overflow button spreads the toolbar over the window in extra
    // rows until it is clicked again (and its layout puts that back at every
    // pass); the items that do not fit are offered in a menu instead, which
    // closes once an item is chosen.
    auto *more = widget_->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    if (!more)
        return;
    // Its arrow says nothing to a listener.
    more->setAccessibleName(Localization::GetLocalizedString(QStringLiteral("Toolbar.More"),
                                                             QStringLiteral("More items")));
    detail::EventHook::Install(more, [this, more](QObject *, QEvent *event) {
        const auto type = event->type();
        // Presses and releases both answer true, so that the button's own click, which would
        // spread the bar out, does not follow. Only the left button opens the menu.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                ShowHiddenItems(more);
            return true;
        }
        if (type == QEvent::MouseButtonRelease)
            return true;
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Other keys are passed on; the arrows, Tab and Escape are then dealt with by
            // ButtonKey.
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter &&
                key != Qt::Key_Down)
                return false;
            if (type == QEvent::KeyPress)
                ShowHiddenItems(more);
            return true;
        }
        return false;
    });
}

void Toolbar::KeyboardAccess() {
    // Ctrl+F5 is the key the desktop this program comes from gives its
    // toolbars; the items stay out of the window's Tab chain.
    auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5), widget_->parentWidget());
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this, [this] {
        const std::vector<QToolButton *> buttons = ReachableButtons();
        if (buttons.empty())
            return;
        QWidget *focus = QApplication::focusWidget();
        // The widget to go back to is noted only when the focus comes from outside the bar.
        // Pressing the shortcut again while on a button would otherwise make Escape return to that
        // button.
        if (!focus || !widget_->isAncestorOf(focus))
            focusBefore_ = focus;
        FocusButton(buttons.front());
    });
}

std::vector<QToolButton *> Toolbar::ReachableButtons() const {
    std::vector<QToolButton *> buttons;
    if (!widget_ || !widget_->isVisible())
        return buttons;
    for (QToolButton *b : widget_->findChildren<QToolButton *>())
        if (b->isVisible() && b->isEnabled())
            buttons.push_back(b);
    // findChildren gives the buttons in the order of the object tree, which inserting and moving
    // items can set apart from the order on screen; the keys must follow the latter.
    std::sort(buttons.begin(), buttons.end(),
              [](QToolButton *a, QToolButton *b) { return a->x() < b->x(); });
    return buttons;
}

void Toolbar::FocusButton(QToolButton *button) {
    // Each button is hooked once, however often it gets the focus; a second hook would handle each
    // key twice. The entry goes when the button is destroyed, so that a later button at the same
    // address gets a hook of its own.
    if (!hooked_.contains(button)) {
        hooked_.insert(button);
        QPointer<QToolButton> watched(button);
        // The toolbar may go before its buttons.
        QPointer<Toolbar> self(this);
        detail::EventHook::Install(button, [self, watched](QObject *, QEvent *event) {
            if (event->type() != QEvent::KeyPress || !watched || !self)
                return false;
            return self->ButtonKey(watched, static_cast<QKeyEvent *>(event));
        });
        connect(button, &QObject::destroyed, this, [this, button] { hooked_.remove(button); });
    }
    button->setFocus(Qt::TabFocusReason);
}

// Returns true for a key dealt with here and false for one left to the button, such as Space,
// which Qt's buttons take as a click.
bool Toolbar::ButtonKey(QToolButton *button, QKeyEvent *key) {
    const bool more = button->objectName() == QLatin1String("qt_toolbar_ext_button");
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const std::vector<QToolButton *> buttons = ReachableButtons();
        auto at = std::find(buttons.begin(), buttons.end(), button);
        if (buttons.empty() || at == buttons.end())
            return false;
        const bool back = key->key() == Qt::Key_Left || key->key() == Qt::Key_Backtab;
        const auto n = std::ptrdiff_t(buttons.size());
        // Going back adds n - 1 instead of subtracting 1, which keeps the index from going below
        // zero. With four buttons, Left on the first gives (0 + 3) % 4 = 3, the last, and Right on
        // the last gives (3 + 1) % 4 = 0. Tab goes round in the same way, so Escape is the key
        // that leaves the bar.
        const std::ptrdiff_t i = ((at - buttons.begin()) + (back ? n - 1 : 1)) % n;
        FocusButton(buttons[size_t(i)]);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The overflow button opens its menu itself.
        if (more)
            return false;
        button->click();
        return true;
    case Qt::Key_Escape:
        // If the widget that had the focus before is gone, or there was none, the window itself
        // takes it.
        if (focusBefore_)
            focusBefore_->setFocus(Qt::OtherFocusReason);
        else if (QWidget *window = widget_->parentWidget())
            window->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// Builds the menu afresh at each opening from the actions whose button is not visible, in the
// bar's order, with those marked StandsApart moved to the end. Hidden items Open, separator, Print
// and a StandsApart item Delete give Open, a line, Print, a line, Delete.
void Toolbar::ShowHiddenItems(QToolButton *more) {
    QMenu menu(more);
    menu.setObjectName(QStringLiteral("HiddenToolbarItems"));
    QSet<QAction *> apart;
    QHash<QAction *, QString> captions;
    for (ToolbarItem *item : items_) {
        if (item->Attributes() & ToolbarItem::StandsApart)
            apart.insert(item->Action());
        captions.insert(item->Action(), item->Caption());
    }
    QList<QAction *> last;
    for (QAction *action : widget_->actions()) {
        if (qobject_cast<QWidgetAction *>(action))
            continue; // spaces
        QWidget *button = widget_->widgetForAction(action);
        if (button && button->isVisible())
            continue;
        if (action->isSeparator()) {
            // A separator is added only after an entry, so the menu neither begins with a line nor
            // shows two in a row.
            if (!menu.isEmpty() && !menu.actions().constLast()->isSeparator())
                menu.addSeparator();
            continue;
        }
        if (apart.contains(action))
            last << action;
        else
            menu.addAction(action);
    }
    if (!last.isEmpty()) {
        if (!menu.isEmpty() && !menu.actions().constLast()->isSeparator())
            menu.addSeparator();
        menu.addActions(last);
    }
    if (menu.isEmpty())
        return;
    // The entries are the bar's own actions, so their texts are changed for the time of the menu
    // only. exec returns once the menu has closed, and the old texts are put back after it.
    const QHash<QAction *, QString> plain = KeyEveryEntry(menu, captions);
    more->setDown(true);
    menu.exec(more->mapToGlobal(QPoint(0, more->height())));
    more->setDown(false);
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
        it.key()->setText(it.value());
}

QHash<QAction *, QString> Toolbar::KeyEveryEntry(QMenu &menu,
                                                 const QHash<QAction *, QString> &captions) {
    // The menu offers the toolbar's own actions, whose texts the buttons
    // show plain: while it is up, each shows its caption's access key, or a
    // free letter of it where an entry above has that key (which items do
    // not fit changes with the window's width and the user's arrangement).
    QHash<QAction *, QString> plain;
    // Shared by all entries and passed along in menu order, so an upper entry has the first choice
    // of a letter.
    QSet<QChar> taken;
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        plain.insert(action, action->text());
        action->setText(AccessKeys::WithFreeKey(captions.value(action), taken));
    }
    return plain;
}

QMainWindow *Toolbar::NativeWindow() const {
    return qobject_cast<QMainWindow *>(parent());
}

void Toolbar::SetVisible(bool visible) {
    if (widget_)
        widget_->setVisible(visible);
}

bool Toolbar::IsVisible() const {
    // Asks whether the bar was hidden, not whether it is on screen, so a bar switched on in a
    // window not yet shown counts as visible.
    return widget_ && !widget_->isHidden();
}

void Toolbar::SetContentSeparator(bool shown) {
    // An empty style sheet gives the bar the border of the desktop's style again.
    if (widget_)
        widget_->setStyleSheet(shown ? QString() : QStringLiteral("QToolBar { border: none; }"));
}

// Returns a copy of the list, so a caller may insert or remove items while going through it.
std::vector<ToolbarItem *> Toolbar::Items() {
    EnsureFilled();
    return items_;
}

int Toolbar::Count() {
    EnsureFilled();
    return int(items_.size());
}

QStringList Toolbar::Arrangement() {
    QStringList identifiers;
    for (ToolbarItem *item : Items())
        identifiers << item->Identifier();
    return identifiers;
}

// The owner's list with repeats dropped, each identifier staying where it first stands.
QStringList Toolbar::Allowed() {
    QStringList allowed;
    for (const QString &identifier : AllowedIdentifiers())
        if (!allowed.contains(identifier))
            allowed << identifier;
    return allowed;
}

ToolbarItem *Toolbar::MakeItem(const QString &identifier) {
    // The owner is asked first and may supply its own item even for a standard identifier. An
    // identifier neither side knows gives nullptr, which Fill skips.
    ToolbarItem *item = CreateItem(identifier);
    if (!item && StandardToolbarItem::IsStandard(identifier))
        item = new ToolbarItem(identifier);
    return item;
}

void Toolbar::EnsureFilled() {
    // filling_ stops a second filling when one of the owner's functions called below asks for the
    // items; such a call sees the items placed so far. It also keeps Saved from writing a
    // half-built list.
    if (filled_ || filling_)
        return;
    filling_ = true;
    std::optional<QStringList> saved;
    if (attributes_ & AutoSavesConfig)
        saved = ToolbarArrangement::Read(application_, identifier_);
    QStringList identifiers;
    // A saved list that is there but empty leaves the toolbar empty; only when there is none do
    // the defaults come in.
    if (saved) {
        // Only what the owner allows now, and an item that may not repeat
        // only once, whatever the file says.
        const QStringList allowed = Allowed();
        QSet<QString> seen;
        for (const QString &identifier : *saved) {
            const bool standard = StandardToolbarItem::IsStandard(identifier);
            if (!standard && !allowed.contains(identifier))
                continue;
            // With A and B allowed, a saved A, Space, X, A, Space becomes A, Space, Space: X is
            // not allowed and A may not repeat. Separators and spaces pass any number of times,
            // Customize once.
            const bool repeats = standard && identifier != StandardToolbarItem::Customize;
            if (!repeats && seen.contains(identifier))
                continue;
            seen.insert(identifier);
            identifiers << identifier;
        }
    } else {
        identifiers = DefaultIdentifiers();
    }
    Fill(identifiers);
    filling_ = false;
    filled_ = true;
}

void Toolbar::Fill(const QStringList &identifiers) {
    for (const QString &identifier : identifiers) {
        ToolbarItem *item = MakeItem(identifier);
        if (!item)
            continue;
        if (item->Toolbar()) // the owner handed out an item held already
            continue;
        Place(item, int(items_.size()));
        Changed(ItemAdded);
    }
}

// The one place where an item joins the toolbar. index must lie from 0 to the number of items; at
// that number before is null, and Qt then appends the action.
void Toolbar::Place(ToolbarItem *item, int index) {
    QAction *before = index < int(items_.size()) ? items_[size_t(index)]->Action() : nullptr;
    items_.insert(items_.begin() + index, item);
    item->setParent(this);
    if (widget_)
        widget_->insertAction(before, item->Action());
    connect(item->Action(), &QAction::triggered, item, [this, item](bool checked) {
        // The owner decides what a click selects; undo Qt's own toggle.
        if (item->Action()->isCheckable())
            item->Action()->setChecked(!checked);
        Clicked(item);
    });
    // An item deleted from elsewhere takes itself off the list, so items_ holds no dangling
    // pointer.
    connect(item, &QObject::destroyed, this, [this, item] {
        items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    });
}

void Toolbar::Clicked(ToolbarItem *item) {
    const QPointer<ToolbarItem> previous = clicked_;
    clicked_ = item;
    // The destructor puts clicked_ back on every way out, an exception included. A click handled
    // inside another, as when a handler runs an event loop, thus gives the outer item back at its
    // end; the QPointer turns null if that item was deleted meanwhile.
    struct Restore {
        QPointer<ToolbarItem> &clicked;
        QPointer<ToolbarItem> previous;
        ~Restore() { clicked = previous; }
    } restore{clicked_, previous};
    if (item->Identifier() == StandardToolbarItem::Customize) {
        CallGuarded([this] { ShowCustomizationSheet(); });
        return;
    }
    // The other standard items have no action of their own, so the owner does not hear of them.
    if (!item->IsStandard())
        CallGuarded([this, item] { ItemClicked(item); });
}

bool Toolbar::InsertItem(ToolbarItem *item, int index) {
    // On false the caller keeps the item; on true the toolbar owns it.
    if (!item || item->Toolbar())
        return false;
    // Filling comes first: index counts within the complete list, and filling later would append
    // the saved items after this one.
    EnsureFilled();
    const int count = int(items_.size());
    // Any index outside the list, such as -1, means the end.
    if (index < 0 || index > count)
        index = count;
    Place(item, index);
    Changed(ItemAdded);
    Saved();
    return true;
}

bool Toolbar::RemoveItemAt(int index) {
    EnsureFilled();
    if (index < 0 || index >= int(items_.size()))
        return false;
    ToolbarItem *item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    if (widget_)
        widget_->removeAction(item->Action());
    // The item is off the list already, so its destroyed signal has nothing left to do here.
    // Cutting triggered as well keeps an item that waits for deleteLater from reporting further
    // clicks.
    item->disconnect(this);
    QObject::disconnect(item->Action(), &QAction::triggered, item, nullptr);
    // The item whose click is being handled goes once that click is over:
    // its action is still sending the signal.
    if (item == clicked_) {
        // Without a parent its Toolbar() is null at once, though the object lives on until the
        // event loop deletes it.
        item->setParent(nullptr);
        item->deleteLater();
    } else {
        delete item;
    }
    Changed(ItemRemoved);
    Saved();
    return true;
}

// to is the item's place after the move, counted without the gap it leaves. In A, B, C, D, moving
// 0 to 2 gives B, C, A, D.
bool Toolbar::MoveItem(int from, int to) {
    EnsureFilled();
    const int count = int(items_.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    ToolbarItem *item = items_[size_t(from)];
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, item);
    if (widget_) {
        widget_->removeAction(item->Action());
        // Read from the list already rearranged: in that example the neighbour is item 3, D. An
        // item moved to the last place has none, and null appends it.
        QAction *before = to + 1 < count ? items_[size_t(to + 1)]->Action() : nullptr;
        widget_->insertAction(before, item->Action());
    }
    Changed(LayoutChanged);
    Saved();
    return true;
}

void Toolbar::UseDefaultItems() {
    EnsureFilled();
    // Holds back Saved during the removals and the filling, so the file is written once at the end
    // and never with a half-emptied list. It must be false again before the Saved below, which
    // would otherwise return at once.
    filling_ = true;
    while (!items_.empty())
        RemoveItemAt(int(items_.size()) - 1);
    Fill(DefaultIdentifiers());
    filling_ = false;
    Changed(LayoutChanged);
    Saved();
}

void Toolbar::Saved() {
    if (filling_ || !(attributes_ & AutoSavesConfig))
        return;
    QStringList identifiers;
    for (ToolbarItem *item : items_)
        identifiers << item->Identifier();
    // A failed write is remembered, and SynchronizePreferences tries again with the arrangement as
    // it is by then.
    savePending_ = !ToolbarArrangement::Write(application_, identifier_, identifiers);
}

// Returns true also when nothing was waiting to be written.
bool Toolbar::SynchronizePreferences() {
    if (savePending_)
        Saved();
    return !savePending_;
}

void Toolbar::ShowCustomizationSheet() {
    // Without a native bar and window there is nothing to customise, and the call does nothing.
    if (!widget_ || !NativeWindow())
        return;
    EnsureFilled();
    ToolbarCustomizer::Show(this);
}
