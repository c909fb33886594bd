/*
 * Holds a control's place, font, tip, enabled and visible state in plain members and pushes it
 * onto a Qt widget once one is attached, so that a replacement widget can be given the same state.
 * Setters store their value first; applyFont and applyGeometry then rebuild the widget's look and
 * place from the members and do nothing while there is no widget. Hooks on the widget carry focus,
 * contextual-menu and drop events back to the control's handlers. The window supplies the content
 * widget, whose coordinates the stored places use.
 */
#include "framework/ui/Control.h"

#include "framework/threads/Application.h"
#include "framework/ui/ContextMenu.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/Menu.h"
#include "framework/ui/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTextDocument>
#include <algorithm>
#include <map>

Control::Control(Window *window, const QString &name, int index)
    : window_(window), name_(name), index_(index) {}

Control::~Control() {
    // Widgets may not be destroyed without a living application object, hence the two checks.
    // widget_ is a QPointer and is null if a Qt parent has already deleted the widget, so it is
    // not deleted twice.
    if (widget_ && QCoreApplication::instance() && !QCoreApplication::closingDown())
        delete widget_.data();
}

void Control::SetWidget(QWidget *widget) {
    widget_ = widget;
    widget->setParent(window_->ContentWidget());
    // Index 2 of a control named Field gives "Field(2)"; index -1 gives plain "Field".
    widget->setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_);
    widget->setProperty("controlName", name_);
    widget->setProperty("controlIndex", index_);
    applyFont();
    applyGeometry();
    installHooks();
    // Qt hides a widget when its parent changes, so it must be shown again. Doing this last keeps
    // it from appearing with a wrong font or place.
    widget->setVisible(visible_);
}

// The handler fills an empty root item, and the pop-up then runs on it. False covers a missing
// widget, a handler that declines, an empty menu and a dismissed one; true means that an item was
// chosen, whatever ContextualMenuAction answers.
bool Control::ShowContextualMenu(int x, int y) {
    if (!widget_)
        return false;
    auto base = MakeRef<MenuItem>();
    if (!ConstructContextualMenu(base, x, y) || base->Count() == 0)
        return false;
    Ref<MenuItem> chosen = detail::PopUpMenu(widget_, QPoint(x, y), base);
    if (chosen.IsNil())
        return false;
    ContextualMenuAction(chosen);
    return true;
}

QPoint Control::KeyboardMenuPlace() const {
    // QRect counts inclusive edges: a widget of 100 by 20 gives (49, 9).
    return widget_ ? widget_->rect().center() : QPoint();
}

namespace {
// The keys that ask for the focused control's contextual menu: the Menu
// key, which the platform hands the focused widget as a contextual-menu
// event of the keyboard, and Shift+F10, as the desktops of Linux have it.
bool AsksForTheMenu(const QEvent *e) {
    if (e->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent *>(e)->reason() == QContextMenuEvent::Keyboard;
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(e);
    // The modifiers must equal Shift exactly, so Ctrl+Shift+F10 does not count.
    return key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier;
}
} // namespace

// Hooks belong to one widget, so this runs again for each widget that SetWidget or ReplaceWidget
// brings in.
void Control::installHooks() {
    detail::EventHook::Install(widget_, [this](QObject *, QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            Guarded([this] { GotFocus(); });
        else if (e->type() == QEvent::FocusOut)
            Guarded([this] { LostFocus(); });
        // Focus events end here with false, since they never ask for the menu. Menu keys also get
        // false when nobody handles ConstructContextualMenu, which leaves them to the widget's own
        // menu.
        if (!AsksForTheMenu(e) || !ConstructContextualMenu.IsHandled())
            return false;
        const QPoint at = KeyboardMenuPlace();
        Guarded([&] { ShowContextualMenu(at.x(), at.y()); });
        return true;
    });
    // Scroll areas get the contextual click on their viewport.
    QWidget *clickTarget = widget_;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget_.data()))
        clickTarget = area->viewport();
    // Requests from the keyboard are left to the first hook. Both hooks sit on the same widget
    // unless it is a scroll area, and this one would open the menu at the event's position instead
    // of KeyboardMenuPlace.
    detail::EventHook::Install(clickTarget, [this, clickTarget](QObject *, QEvent *e) {
        if (e->type() != QEvent::ContextMenu || !ConstructContextualMenu.IsHandled() ||
            AsksForTheMenu(e))
            return false;
        // The event's position is relative to the click target, while handlers expect it relative
        // to the control. With a viewport set in by 2 pixels, a click at (10, 10) becomes (12,
        // 12).
        const QPoint at = clickTarget->mapTo(widget_, static_cast<QContextMenuEvent *>(e)->pos());
        Guarded([&] { ShowContextualMenu(at.x(), at.y()); });
        return true;
    });
    // Picks up rules that were added before there was a widget, and renews the watch for a
    // replacement widget.
    if (drops_.Any())
        detail::WatchDrops(widget_, &drops_,
                           [this](DragItem &item, int action) { DropObject(item, action); });
}

void Control::AcceptFileDrop(const QString &fileType) {
    // Read before the rule is added, since only the first rule installs a watch. The watch holds a
    // pointer to drops_, so later rules take effect without another one, which would raise
    // DropObject twice.
    const bool first = !drops_.Any();
    if (!drops_.fileTypes.contains(fileType, Qt::CaseInsensitive))
        drops_.fileTypes << fileType;
    if (first && widget_)
        detail::WatchDrops(widget_, &drops_,
                           [this](DragItem &item, int action) { DropObject(item, action); });
}

void Control::AcceptTextDrop() {
    // The watch is shared with AcceptFileDrop: if a file type was accepted earlier, setting the
    // flag is enough.
    const bool first = !drops_.Any();
    drops_.text = true;
    if (first && widget_)
        detail::WatchDrops(widget_, &drops_,
                           [this](DragItem &item, int action) { DropObject(item, action); });
}

void Control::ReplaceWidget(QWidget *widget) {
    QPointer<QWidget> old = widget_;
    // The new widget goes under the old one's parent, so a control inside a container stays there.
    // Without an old widget it starts on the window's content.
    QWidget *host = old ? old->parentWidget() : window_->ContentWidget();
    widget_ = widget;
    widget->setParent(host);
    widget->setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_);
    widget->setProperty("controlName", name_);
    widget->setProperty("controlIndex", index_);
    widget->setEnabled(enabled_);
    // Stores the same text again; the call is there to put the tip on the new widget.
    SetHelpTag(helpTag_);
    applyFont();
    applyGeometry();
    installHooks();
    // The old widget must live until here, because stackUnder needs it as a sibling to take over
    // its place in the stacking order.
    if (old) {
        widget->stackUnder(old);
        delete old.data();
    }
    widget->setVisible(visible_);
}

void Control::SetParent(Control *container, int page) {
    parent_ = container;
    page_ = page;
    // Moves the widget into the container's host as well. The stored place stays in window
    // coordinates and does not change.
    applyGeometry();
}

void Control::SetPlace(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    applyGeometry();
    // Children of a container keep their window places.
    if (ChildHost(-1) || ChildHost(0))
        window_->relayoutControls();
    PlaceChanged();
}

void Control::RelayoutWindow() {
    window_->relayoutControls();
}

void Control::SetLocks(bool left, bool top, bool right, bool bottom) {
    lockLeft_ = left;
    lockTop_ = top;
    lockRight_ = right;
    lockBottom_ = bottom;
}

// dw and dh are the window's growth, negative when it shrinks. With left 10, width 100 and dw 50,
// a right lock alone gives left 60, both locks give width 150, and no right lock changes nothing.
// Only the numbers change here; the widget moves at the next applyGeometry.
void Control::applyLocks(int dw, int dh) {
    if (lockRight_) {
        if (lockLeft_)
            width_ += dw;
        else
            left_ += dw;
    }
    if (lockBottom_) {
        if (lockTop_)
            height_ += dh;
        else
            top_ += dh;
    }
    if (dw || dh)
        PlaceChanged();
}

void Control::applyGeometry() {
    if (!widget_)
        return;
    QWidget *content = window_->ContentWidget();
    // A control without a container, or whose container has no host for this page, falls back to
    // the window's content.
    QWidget *host = parent_ ? parent_->ChildHost(page_) : nullptr;
    if (!host)
        host = content;
    // Changing the parent hides the widget, so its visibility is set again.
    if (widget_->parentWidget() != host) {
        widget_->setParent(host);
        widget_->setVisible(visible_);
    }
    // Qt wants positions relative to the host. With the host at (20, 40) in the content, left 50,
    // top 60, width 100, and room of 4 left and 6 right, the widget gets x 26, y 20 and width 110.
    // mapTo needs the content to be an ancestor of the host, hence the check.
    QPoint origin(0, 0);
    if (host != content && content->isAncestorOf(host))
        origin = host->mapTo(content, QPoint(0, 0));
    // A window shrunk below a control's size leaves it empty rather than
    // turned inside out; its own numbers still add up when the window grows.
    widget_->setGeometry(left_ - roomLeft_ - origin.x(), top_ - origin.y(),
                         std::max(0, width_ + roomLeft_ + roomRight_), std::max(0, height_));
}

void Control::SetEnabled(bool v) {
    enabled_ = v;
    if (widget_)
        widget_->setEnabled(v);
}

void Control::SetVisible(bool v) {
    visible_ = v;
    if (widget_)
        widget_->setVisible(v);
}

// The text is kept even without a widget. A tip such as "<b>x</b>" is escaped and wrapped, so its
// tags show as typed, and pre-wrap keeps its line breaks.
void Control::SetHelpTag(const QString &text) {
    helpTag_ = text;
    if (!widget_)
        return;
    // Qt takes a tip that looks like markup for rich text; the program's tips
    // are plain.
    if (Qt::mightBeRichText(text))
        widget_->setToolTip(QStringLiteral("<p style='white-space:pre-wrap'>") +
                            text.toHtmlEscaped() + QStringLiteral("</p>"));
    else
        widget_->setToolTip(text);
}

void Control::SetTextFont(const QString &family) {
    textFont_ = family;
    applyFont();
}

void Control::SetTextSize(int pixels) {
    textSize_ = pixels;
    applyFont();
}

void Control::SetBold(bool v) {
    bold_ = v;
    applyFont();
}

void Control::SetItalic(bool v) {
    italic_ = v;
    applyFont();
}

void Control::SetUnderline(bool v) {
    underline_ = v;
    applyFont();
}

namespace {

// The family that stands for the designs' "System": the forms were laid out
// for a desktop font narrower than most Linux desktops' default, and
// Liberation Sans (Arial's widths, installed with the program) keeps their
// texts inside their places. Without it, the desktop's font.
QFont SystemFont() {
    // Worked out once, at the first call, which therefore needs a running QApplication. A later
    // change of the application's font is not followed.
    static const QFont font = [] {
        QFont f = QApplication::font();
        const QString family = QStringLiteral("Liberation Sans");
        if (QFontDatabase::hasFamily(family))
            f.setFamily(family);
        return f;
    }();
    return font;
}

} // namespace

void Control::applyFont() {
    if (!widget_)
        return;
    // Starts from the base font each time, so nothing of an earlier family or style lingers.
    QFont f = SystemFont();
    // compare answers 0 for equal names, so the family is set only when it is neither of the two
    // system names, in any letter case.
    if (!textFont_.isEmpty() && textFont_.compare(QStringLiteral("System"), Qt::CaseInsensitive) &&
        textFont_.compare(QStringLiteral("SmallSystem"), Qt::CaseInsensitive))
        f.setFamily(textFont_);
    f.setPixelSize(textSize_ > 0 ? textSize_ : 12);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    widget_->setFont(f);
}

void Control::SetFocus() {
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

void Control::SetTabIndex(int v) {
    tabIndex_ = v;
    window_->applyTabOrder();
}

void Control::SetMouseCursor(const QCursor &cursor) {
    if (widget_)
        widget_->setCursor(cursor);
}

void Control::ResetMouseCursor() {
    if (widget_)
        widget_->unsetCursor();
}

bool Control::Active() const {
    const QWidget *top = window_ ? window_->NativeWindow() : nullptr;
    return top && top->isActiveWindow();
}

bool Control::HasFocus() const {
    return widget_ && widget_->hasFocus();
}

void Control::Refresh() {
    if (widget_)
        widget_->update();
}

namespace {

// An event filter that is a child of the widget it watches and so goes away with it.
class KeyWatcher : public QObject {
  public:
    KeyWatcher(QObject *parent, std::function<bool(const QString &)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = Control::KeyText(key);
            // Keys without text, such as Shift pressed alone, go straight to the widget.
            if (!text.isEmpty()) {
                // Stays false if the handler fails, so the key then still reaches the widget.
                bool handled = false;
                CallGuarded([&] { handled = handler_(text); });
                if (handled)
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(const QString &)> handler_;
};

} // namespace

void Control::WatchKeys(QWidget *target, std::function<bool(const QString &)> handler) {
    // Qt asks the filter installed last first, so a later handler on the same target sees keys
    // before an earlier one.
    target->installEventFilter(new KeyWatcher(target, std::move(handler)));
}

bool Control::PressWindowDefault() {
    return window_ && window_->pressDefault(false);
}

void Control::Guarded(const std::function<void()> &fn) {
    CallGuarded(fn);
}

QString Control::KeyText(const QKeyEvent *event) {
    // Special keys are mapped by key code because the event's text cannot tell them all apart;
    // arrows, for instance, have none. Shift+Tab arrives as Key_Backtab and gives the same
    // character as Tab.
    switch (event->key()) {
    case Qt::Key_Return:
        return QString(QChar(KeyCode::Return));
    case Qt::Key_Enter:
        return QString(QChar(KeyCode::Enter));
    case Qt::Key_Backspace:
        return QString(QChar(KeyCode::Backspace));
    case Qt::Key_Delete:
        return QString(QChar(KeyCode::Delete));
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QString(QChar(KeyCode::Tab));
    case Qt::Key_Escape:
        return QString(QChar(KeyCode::Escape));
    case Qt::Key_Left:
        return QString(QChar(KeyCode::LeftArrow));
    case Qt::Key_Right:
        return QString(QChar(KeyCode::RightArrow));
    case Qt::Key_Up:
        return QString(QChar(KeyCode::UpArrow));
    case Qt::Key_Down:
        return QString(QChar(KeyCode::DownArrow));
    case Qt::Key_Home:
        return QString(QChar(KeyCode::Home));
    case Qt::Key_End:
        return QString(QChar(KeyCode::End));
    case Qt::Key_PageUp:
        return QString(QChar(KeyCode::PageUp));
    case Qt::Key_PageDown:
        return QString(QChar(KeyCode::PageDown));
    default:
        return event->text();
    }
}
