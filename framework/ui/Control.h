#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/DropWatch.h"
#include "framework/ui/Event.h"

#include <QCursor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class Window;
class MenuItem;
class QKeyEvent;

// A control on a window. The program places every control at its designed
// pixel place (left, top, width, height in the window's content area, also
// for a control that lies inside a container such as a group box or a tab
// page) and lets edge locks move or stretch it when the window's size
// changes; no Qt layout is involved.
//
// A control belongs to its window, which creates it (Window::NewControl) and
// deletes it with itself. Its widget carries the designed name as its
// objectName, so tests find it with findChild; a member of a control array
// is named "name(index)".
//
// Values that the window's code sets raise the control's change event just
// as a user's change does (Qt's own signals are not relied on for that).
// Events raised by the user's actions run guarded: a failure that escapes a
// handler goes to the application's handler of uncaught failures and the
// program goes on. Events raised by a setter run in the caller's stack, so a
// failure reaches the caller as it would in the original code.
class Control {
  public:
    Control(Window *window, const QString &name, int index = -1);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QString Name() const { return name_; }
    // The member's index in its control array; -1 for a control that is not
    // a member of one.
    int Index() const { return index_; }
    bool IsArrayMember() const { return index_ >= 0; }
    // The window that holds the control.
    Window *ParentWindow() const { return window_; }

    // The containing control (a group box, a tab panel), nil when the control
    // lies directly on the window. A container shows its children on one of
    // its pages when it has pages (TabPanelIndex).
    Control *Parent() const { return parent_; }
    void SetParent(Control *container, int page = 0);
    int TabPanelIndex() const { return page_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetPlace(v, top_, width_, height_); }
    void SetTop(int v) { SetPlace(left_, v, width_, height_); }
    void SetWidth(int v) { SetPlace(left_, top_, v, height_); }
    void SetHeight(int v) { SetPlace(left_, top_, width_, v); }
    void SetPlace(int left, int top, int width, int height);

    // A locked edge keeps its distance to the same edge of the window when
    // the window is resized: locked left and right, the control grows with
    // the window's width; locked right only, it moves with the right edge.
    // An edge that is not locked on either side of an axis stays where it is
    // (as if locked left or top). No edge is locked at first.
    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }
    void SetLockLeft(bool v) { lockLeft_ = v; }
    void SetLockTop(bool v) { lockTop_ = v; }
    void SetLockRight(bool v) { lockRight_ = v; }
    void SetLockBottom(bool v) { lockBottom_ = v; }
    void SetLocks(bool left, bool top, bool right, bool bottom);

    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    // The control's own visibility; a control on a hidden page or in a hidden
    // container is not seen even while Visible is true.
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);

    // The tip shown when the mouse rests on the control (plain text).
    QString HelpTag() const { return helpTag_; }
    void SetHelpTag(const QString &text);

    // Font as the forms give it: "System" is the desktop's font; sizes are
    // pixels (the designs' points at 72 dpi), 0 meaning the default of 12.
    QString TextFont() const { return textFont_; }
    int TextSize() const { return textSize_; }
    bool Bold() const { return bold_; }
    bool Italic() const { return italic_; }
    bool Underline() const { return underline_; }
    void SetTextFont(const QString &family);
    void SetTextSize(int pixels);
    void SetBold(bool v);
    void SetItalic(bool v);
    void SetUnderline(bool v);

    void SetFocus();
    bool HasFocus() const;
    // Place in the window's keyboard order (Tab); controls with equal numbers
    // keep their creation order.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int v);
    // The pointer's shape while it is over the control; ResetMouseCursor
    // goes back to the window's (the arrow).
    void SetMouseCursor(const QCursor &cursor);
    void ResetMouseCursor();
    // Redraws the control at the next paint.
    virtual void Refresh();

    // True while the control's window is the active (front) window. Every
    // control is repainted when its window comes to the front or goes to the
    // back, so a control may draw itself dimmed behind other windows.
    bool Active() const;

    // Raised once, after all controls of the window exist and before the
    // window's own Open event.
    Event<void()> Open;
    // Raised when the window closes, after the window's own Close event.
    Event<void()> Close;
    Event<void()> GotFocus;
    Event<void()> LostFocus;

    // Drops the control takes (see detail::DropRules for the file types);
    // each raises DropObject with what was dropped and the drop action.
    void AcceptFileDrop(const QString &fileType);
    void AcceptTextDrop();
    Event<void(DragItem &item, int action)> DropObject;

    // A contextual click (right button) on the control: the handler fills
    // base with items (x, y relative to the control) and answers true to
    // show them; the chosen item then comes to ContextualMenuAction. The
    // items show enabled. Without a handler the widget's own menu, if any,
    // shows. The keyboard opens the same menu with the Menu key or
    // Shift+F10 while the control has the focus, at KeyboardMenuPlace.
    Event<bool(const Ref<MenuItem> &base, int x, int y)> ConstructContextualMenu;
    Event<bool(const Ref<MenuItem> &item)> ContextualMenuAction;
    // Builds and shows the contextual menu as a right click at (x, y) does;
    // answers whether an item was chosen.
    bool ShowContextualMenu(int x, int y);

    QWidget *Widget() const { return widget_; }

    // The width the control's text takes on one line at its font, with the
    // control's own margins; 0 for a control whose text may scroll or wrap,
    // or that shows none. A window gives a control whose text needs more
    // than its place the room beside it that no other control takes, so
    // that the text is not cut (the place itself stays as designed).
    virtual int TextWidthNeeded() const { return 0; }
    // The widget's extra width to the left and to the right of the place.
    int RoomLeft() const { return roomLeft_; }
    int RoomRight() const { return roomRight_; }

    // The key as the program's handlers compare it: the typed character, or
    // the classic control characters for the special keys (13 Return, 3 Enter,
    // 8 Backspace, 127 forward Delete, 9 Tab, 27 Escape, 28-31 left, right,
    // up, down arrows, 1 Home, 4 End, 11 Page Up, 12 Page Down).
    static QString KeyText(const QKeyEvent *event);

  protected:
    // The framework raises the control's own events through these. A
    // subclass that does work of its own on an event overrides one and
    // raises the event to the window from there.
    virtual void Event_Open() { Open(); }
    virtual void Event_Close() { Close(); }

    // Subclasses create their widget and hand it over once, in their
    // constructor; the control then owns it.
    void SetWidget(QWidget *widget);
    // Puts a new widget in the old one's place (an edit field that turns
    // multi-line); the old widget is deleted.
    void ReplaceWidget(QWidget *widget);
    // The widget children are put into, for a container (page -1: the
    // container's own area).
    virtual QWidget *ChildHost(int page) {
        (void)page;
        return nullptr;
    }
    // Applied after a change of place or size.
    virtual void PlaceChanged() {}
    // Where the keyboard's contextual menu opens, relative to the control:
    // the place of what the keys work on (its middle, for a control that
    // is one thing).
    virtual QPoint KeyboardMenuPlace() const;
    // Once every control of the window is made and its handlers are bound,
    // before the keyboard order is set: a control that a click operates
    // makes itself reachable by Tab here (full keyboard access).
    virtual void ControlsBuilt() {}
    // Places every control of the window again (a container's inner area
    // moved).
    void RelayoutWindow();
    // Runs a handler raised by the user's action, guarded.
    static void Guarded(const std::function<void()> &fn);
    // Offers every key typed into target to handler first (guarded); a true
    // answer means the key was handled and the widget never sees it.
    static void WatchKeys(QWidget *target, std::function<bool(const QString &key)> handler);
    // Presses the window's default button, as Return does where no control
    // takes it; answers whether one was pressed.
    bool PressWindowDefault();

  private:
    friend class Window;
    void applyFont();
    void applyGeometry();
    void installHooks();
    void applyLocks(int dw, int dh);

    Window *window_;
    QString name_;
    int index_;
    QPointer<QWidget> widget_;
    Control *parent_ = nullptr;
    int page_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool lockLeft_ = false, lockTop_ = false, lockRight_ = false, lockBottom_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    QString helpTag_;
    QString textFont_ = QStringLiteral("System");
    int textSize_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
    int tabIndex_ = 0;
    int roomLeft_ = 0, roomRight_ = 0;
    detail::DropRules drops_;
};
