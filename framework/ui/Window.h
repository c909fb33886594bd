#pragma once
#include "framework/core/Exceptions.h"
#include "framework/core/Ref.h"
#include "framework/graphics/Color.h"
#include "framework/threads/Application.h"
#include "framework/threads/Timer.h"
#include "framework/ui/Control.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class QScreen;
#include <vector>

class QKeyEvent;
class QMainWindow;
class QWidget;
class PushButton;
class MenuItem;
class Graphics;
namespace detail {
class WindowWidget;
class ContentArea;
} // namespace detail

// A window of the program. The program derives its window classes from it,
// builds the window in Layout (title, kind, size) and CreateControls (the
// controls, each created with NewControl at its designed place) and answers
// the window's events by overriding the Event_ members. A window whose
// controls are designed as a table builds them from it instead
// (framework/forms/Form.h).
//
// Lifetime: a window is held in a Ref (make it with MakeRef or SingleWindow).
// While it is open the framework's window list holds it too; closing it
// takes it off the list, so the window ends with its last holder, after the
// running event. Its Qt widget lives exactly as long as the Window object.
//
// Sizes are those of the content area, the part below any menu bar or
// toolbar, where the controls are placed.
//
//     class WindowPrefs : public Window {
//       public:
//         PushButton *PushSave = nullptr;
//       protected:
//         void Layout() override {
//             SetName(QStringLiteral("WindowPrefs"));
//             SetTitle(GetLocalizedString("ZuvuroInterface.TitrePrefs", "Preferences"));
//             SetFrame(SheetWindow);
//             SetSize(419, 350);
//             SetResizeable(false);
//         }
//         void CreateControls() override {
//             PushSave = NewControl<PushButton>(QStringLiteral("PushSave"));
//             PushSave->SetPlace(237, 314, 100, 20);
//             PushSave->SetDefault(true);
//             PushSave->Action = [this] { PushSave_Action(); };
//             auto *edit = NewControl<EditField>(QStringLiteral("edit"), 2); // array member
//             edit->TextChange = [this, edit] { edit_TextChange(edit->Index()); };
//         }
//         void Event_Open() override { ... }
//     };
//     Ref<WindowPrefs> prefs = SingleWindow<WindowPrefs>();  // built and opened once
//     prefs->ShowModalWithin(DialogPrev().raw());              // a sheet
class Window : public std::enable_shared_from_this<Window> {
  public:
    // Frame kinds, numbered as the forms give them.
    enum FrameKind {
        DocumentWindow = 0,
        MovableModal = 1,
        ModalDialog = 2,
        FloatingWindow = 3,
        PlainBox = 4,
        ShadowedBox = 5,
        RoundedWindow = 6,
        GlobalFloating = 7,
        SheetWindow = 8,
        MetalWindow = 9,
        DrawerWindow = 10,
    };
    // Placements: the system's default, centred on the parent window,
    // centred on the main screen.
    enum Placement { DefaultPlacement = 0, ParentWindowPlacement = 1, MainScreenPlacement = 2 };

    Window();
    virtual ~Window();
    Window(const Window &) = delete;
    Window &operator=(const Window &) = delete;

    // Builds the window once: Layout, CreateControls, then every control's
    // Open in creation order, then Event_Open. Show and ShowModal build a
    // window that was not built yet. A window whose layout leaves it visible
    // (the default) is shown at the end.
    void Create();
    // Builds the window as Create does, without showing it: for a window
    // about to be shown modal or within another, which would otherwise come
    // up as an ordinary window first and be taken down and shown again at
    // once (which a busy window manager may lose, leaving the window unseen).
    void CreateUnshown();
    // Raises Event_EnableMenuItems (the menu bar is about to be used).
    void EnableMenuItems();
    bool IsCreated() const { return created_; }
    bool IsClosed() const { return closed_; }

    // The class name of the window ("DialogPrev"), its widget's objectName.
    QString Name() const;
    void SetName(const QString &name);

    QString Title() const { return title_; }
    void SetTitle(const QString &title);

    int Left() const;
    int Top() const;
    int Width() const { return contentSize_.width(); }
    int Height() const { return contentSize_.height(); }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v) { SetSize(v, contentSize_.height()); }
    void SetHeight(int v) { SetSize(contentSize_.width(), v); }
    void SetSize(int width, int height);
    void SetBounds(int left, int top, int width, int height);

    int MinWidth() const { return minSize_.width(); }
    int MinHeight() const { return minSize_.height(); }
    int MaxWidth() const { return maxSize_.width(); }
    int MaxHeight() const { return maxSize_.height(); }
    void SetMinSize(int width, int height);
    void SetMaxSize(int width, int height);
    bool Resizeable() const { return resizeable_; }
    void SetResizeable(bool v);

    int Frame() const { return frame_; }
    void SetFrame(int kind);
    int WindowPlacement() const { return placement_; }
    void SetPlacement(int placement) { placement_ = placement; }
    bool CloseBox() const { return closeBox_; }
    bool MinimizeBox() const { return minimizeBox_; }
    bool MaximizeBox() const { return maximizeBox_; }
    void SetCloseBox(bool v);
    void SetMinimizeBox(bool v);
    void SetMaximizeBox(bool v);

    // Shows the window (building it first when needed) and brings it to the
    // front. Setting Visible false hides it without closing it.
    void Show();
    // Brings a shown window to the front and gives it the keyboard, out of
    // the task bar first when it was minimized.
    void BringToFront();
    void Hide();
    bool Visible() const;
    void SetVisible(bool v);
    // Asks Event_CancelClose first; a true answer keeps the window open.
    // Otherwise raises Event_Close, hides the window and takes it off the
    // window list. Returns whether the window closed.
    bool Close(bool appQuitting = false);

    // Shows the window application-modal and returns when it has been closed
    // or hidden. From a cooperative thread the window is shown by the main
    // context while the thread waits. A window already shown modally only
    // comes to the front and the call returns at once: a second modal loop
    // would keep its caller waiting under the first.
    void ShowModal();
    // Shows the window as a sheet of parent: modal to that window only.
    // Returns when the sheet has been closed or hidden.
    void ShowModalWithin(Window *parent);
    bool IsModal() const { return modalDepth_ > 0; }
    // Shows the window non-modally attached to the side of parent, the way
    // a drawer slides out of its window; it follows the parent while it moves
    // or resizes. facing -1 lets the framework choose the side (the right one
    // when there is room on the screen).
    void ShowWithin(Window *parent, int facing = -1);

    // Covering the whole screen, without frame (the full-screen viewer).
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool v);
    // A background colour of the window's own; without one the desktop's.
    bool HasBackColor() const { return hasBackColor_; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    void SetHasBackColor(bool v);
    void SetMouseCursor(const QCursor &cursor);
    void ResetMouseCursor();
    // Where the last mouse event anywhere in the program left the pointer,
    // in this window's content coordinates (also outside the window).
    int MouseX() const;
    int MouseY() const;
    // Repaints the whole window, its background and every control, at the
    // next paint.
    void Refresh();

    // The "modified" mark in the title bar.
    bool Modified() const { return modified_; }
    void SetModified(bool v);

    // Controls in creation order, including those inside containers.
    // (Inside a class derived from Window the name Control means these
    // lookups; write ::Control for the class.)
    int ControlCount() const { return int(controls_.size()); }
    // Raises OutOfBoundsException beyond the count.
    ::Control *Control(int i) const;
    // The first control of that name (names compared without regard to case),
    // nullptr when there is none.
    ::Control *Control(const QString &name) const;
    // The member of a control array; nullptr when there is none.
    ::Control *Control(const QString &name, int index) const;
    // Typed lookups that raise NilObjectException when the control is missing
    // or of another kind, the way the program's code fails on a nil control.
    template <class C> C *Get(const QString &name, int index = -1) const {
        ::Control *c = index < 0 ? Control(name) : Control(name, index);
        auto *typed = dynamic_cast<C *>(c);
        if (!typed)
            throw NilObjectException(QStringLiteral("no control ") + name);
        return typed;
    }

    // Creates a control of class C (constructible from window, name, index)
    // and adds it to the window; index -1 for a control that is not in an
    // array. The window owns it.
    template <class C> C *NewControl(const QString &name, int index = -1) {
        auto c = std::make_unique<C>(this, name, index);
        C *raw = c.get();
        adopt(std::move(c));
        return raw;
    }

    // The control that has the keyboard focus, nullptr when none has.
    ::Control *Focus() const;

    // A timer of the window (off until given a mode), named as designed; it
    // ends with the window.
    ::Timer *NewTimer(const QString &name);

    // The push buttons that Return/Enter and Escape press (a PushButton with
    // Default or Cancel set registers itself).
    PushButton *DefaultButton() const { return defaultButton_; }
    PushButton *CancelButton() const { return cancelButton_; }

    // Files (see detail::DropRules for the types) dropped on the window's
    // background or on a control that takes none raise Event_DropObject.
    void AcceptFileDrop(const QString &fileType);

    // Menu commands served by this window while it is the front window.
    void AddMenuHandler(const QString &itemName, MenuHandler handler);
    MenuHandlerTable &MenuHandlers() { return menuHandlers_; }

    // The Qt side, for the framework's own parts (toolbars, menus, drawers)
    // and tests.
    QMainWindow *NativeWindow() const;
    QWidget *ContentWidget() const;

    // The program's menu bar goes on through this hook: it runs for every
    // window that is built from then on, after Layout and before the
    // controls, so that the sizes the layout set stay those of the content
    // area.
    using MenuBarAttacher = std::function<void(Window &)>;
    static void SetMenuBarAttacher(MenuBarAttacher attacher);

    // Runs for every window built from then on, once its controls are made,
    // placed and put in keyboard order and before any of them opens: the
    // window as its form made it, before its own code fills it. The form
    // checks see every window there.
    using BuildWatcher = std::function<void(Window &)>;
    static void SetBuildWatcher(BuildWatcher watcher);

    // Hides every shown floating window of the program (the tool windows that
    // stay above the others), so that a full-screen window or a sheet is not
    // covered; ShowAllFloatingWindows shows those again. Calls nest: the
    // windows come back at the outermost Show.
    static void HideAllFloatingWindows();
    static void ShowAllFloatingWindows();

    // The frame the desktop puts around the window (its title bar and
    // borders), as the window manager says it; asked for, with a short
    // wait, when the window has not been framed yet. Empty where nobody
    // frames windows.
    QMargins FrameMargins() const;
    // The window's outer rectangle on the screen, its frame included.
    QRect FrameRect() const;

    // Open windows, front-most first.
    static int WindowCount();
    static Ref<Window> WindowAt(int i);
    static Ref<Window> FrontWindow();
    // The open windows that are shown (minimized ones too), in the order in
    // which they were first shown: the order a list of them keeps.
    static std::vector<Ref<Window>> ShownWindows();
    // Raises every shown window that is not minimized, keeping the active
    // one on top of them.
    static void BringAllToFront();
    // The windows a menu command goes to, in turn: the front window, and
    // behind a drawer or a floating window the document window it serves.
    static std::vector<Ref<Window>> MenuTargets();
    // A tool window: a drawer or a floating window, which stays above the
    // window it belongs to and never holds the menu bar's commands alone.
    bool IsToolWindow() const;
    // The frame moved, as little as it takes, to lie whole within area
    // (a screen's available rectangle); its top left corner wins when it
    // cannot fit.
    static QRect KeptOnScreen(const QRect &frame, const QRect &area);
    // The open window whose widget is w (or holds w), nil when none.
    static Ref<Window> FromWidget(const QWidget *w);

  protected:
    // Building hooks: window properties first, then the controls.
    virtual void Layout() {}
    virtual void CreateControls() {}

    virtual void Event_Open() {}
    // Answers true to keep the window open.
    virtual bool Event_CancelClose(bool appQuitting) {
        (void)appQuitting;
        return false;
    }
    virtual void Event_Close() {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    virtual void Event_Moved() {}
    // The window was maximized (the zoom box), minimized, or brought back
    // from either.
    virtual void Event_Maximize() {}
    virtual void Event_Minimize() {}
    virtual void Event_Restore() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_EnableMenuItems() {}
    // Keys that no control took (see Control::KeyText); true when handled.
    // Return, Enter and Escape not handled here press the default and cancel
    // buttons; Escape closes a window other than a document window that has
    // a close box and no cancel button.
    virtual bool Event_KeyDown(const QString &key) {
        (void)key;
        return false;
    }
    // The mouse on the window's own background, in content coordinates.
    // MouseDown answering true is followed by MouseDrag and MouseUp.
    virtual bool Event_MouseDown(int x, int y) {
        (void)x, (void)y;
        return false;
    }
    virtual void Event_MouseDrag(int x, int y) { (void)x, (void)y; }
    virtual void Event_MouseUp(int x, int y) { (void)x, (void)y; }
    virtual void Event_MouseMove(int x, int y) { (void)x, (void)y; }
    virtual void Event_DropObject(DragItem &item, int action) { (void)item, (void)action; }
    // A contextual click on the window's background: fill base and answer
    // true to show its items; the chosen one comes to
    // Event_ContextualMenuAction.
    virtual bool Event_ConstructContextualMenu(const Ref<MenuItem> &base, int x, int y) {
        (void)base, (void)x, (void)y;
        return false;
    }
    virtual bool Event_ContextualMenuAction(const Ref<MenuItem> &item) {
        (void)item;
        return false;
    }
    // Draws the window's background, under its controls.
    virtual void Event_Paint(Graphics &g) { (void)g; }

  private:
    friend class ::Control;
    friend class ::PushButton;
    friend class detail::WindowWidget;
    friend class detail::ContentArea;

    void adopt(std::unique_ptr<::Control> c);
    void applyFlags();
    void applyWindowSize();
    void contentResized(const QSize &size);
    void relayoutControls();
    void applyTabOrder();
    void giveTextsRoom();
    void widgetClosing(bool *accept);
    void closeControls();
    void activationChanged(bool active);
    void runModal(Window *parent);
    void endModal();
    void setDefaultButton(PushButton *b, bool on);
    void setCancelButton(PushButton *b, bool on);
    bool pressDefault(bool cancel);
    bool closeByEscape();
    void placeOnScreen(Window *parent);
    void applyPlacing(const QMargins &frame);
    void windowManagerMoved();
    void moveFrameTo(const QPoint &frameTopLeft, const QMargins &frame);
    QScreen *screenItBelongsTo() const;
    QScreen *screenOfFrame() const;
    void fitLeastSizeToScreen();
    bool frameCame() const;
    void setEdgeReserve(const QMargins &wanted);
    // The strip asked for while another was being laid out, once that is.
    void applyWantedReserve();
    // Drawers shown within this window take their places (and strips) for
    // its present frame.
    void placeAttachedWindows();
    void layOutContentAgain();
    // The step runs once the events now waiting are handled, unless the
    // window is gone by then.
    void afterPendingEvents(void (Window::*step)());
    void releaseParentsReserve();
    void showFullScreenNow();
    void keepOnScreen();
    void keepOnScreen(const QMargins &border);
    void keepOnScreenSoon();
    void frameMayBeKnown();
    void frameMayHaveChanged();
    void settleOnFrame(const QMargins &frame);
    void lookForFrameLater();
    void watchNativeWindow();
    void followParent();
    void detachFromParent();
    void releaseAttachedWindows();
    bool keyDown(QKeyEvent *event);
    QSize chromeSize() const;
    void listOpen();
    void unlistOpen();

    QPointer<detail::WindowWidget> widget_;
    detail::ContentArea *content_ = nullptr;
    std::vector<std::unique_ptr<::Control>> controls_;
    QString title_;
    QSize contentSize_{400, 300};
    QSize appliedSize_{400, 300};
    QSize lastChrome_{0, 0};
    QSize minSize_{64, 64};
    QSize maxSize_{32000, 32000};
    bool resizeable_ = true;
    int frame_ = DocumentWindow;
    int placement_ = DefaultPlacement;
    bool closeBox_ = true, minimizeBox_ = true, maximizeBox_ = true;
    bool created_ = false;
    bool creating_ = false;
    bool closed_ = false;
    bool shownOnce_ = false;
    bool wantVisible_ = true;
    bool suppressShow_ = false;
    bool placed_ = false;
    bool modified_ = false;
    bool settingSize_ = false;
    int modalDepth_ = 0;
    std::vector<std::function<void()>> modalQuit_;
    PushButton *defaultButton_ = nullptr;
    PushButton *cancelButton_ = nullptr;
    MenuHandlerTable menuHandlers_;
    QPointer<QWidget> attachedTo_;
    detail::DropRules drops_;
    int facing_ = -1;
    bool tracking_ = false;
    bool fullScreen_ = false;
    // Waiting for the window manager's frame, and how many more times it
    // is looked for unasked.
    bool awaitingFrame_ = false;
    int frameLooksLeft_ = 0;
    static constexpr int kFrameLooks = 50;
    static constexpr int kFrameLookMs = 100;
    // The native window whose frame the window manager was asked about.
    mutable quintptr frameAskedFor_ = 0;
    static constexpr int kFrameAskMs = 250;
    // Strips along the edges that a window shown within this one lies over,
    // kept free of the controls (see followParent).
    QMargins reserve_;
    // While a strip is laid out (which resizes the content, and so asks the
    // drawers again), the last strip asked for meanwhile.
    bool layingOutReserve_ = false;
    std::optional<QMargins> wantedReserve_;
    // What placeOnScreen centred the window on, kept until the window
    // manager has framed it: the frame's rectangle to centre on, the screen
    // to keep it on, and the top a sheet comes down from (INT_MIN for none).
    struct Placing {
        QRect around;
        QRect screen;
        int top;
    };
    std::optional<Placing> placing_;
    // Once the frame has come: the frame the window was last placed and
    // kept on the screen by, and how many more looks it is watched for a
    // change and the placement is held against the window manager (counted
    // again from each change).
    QMargins settledFrame_;
    int settlingLooksLeft_ = 0;
    static constexpr int kSettlingLooks = 10;
    // When the window was first shown, among the program's windows.
    quint64 shownOrder_ = 0;
    bool hasBackColor_ = false;
    Color backColor_ = Color(255, 255, 255);
};

namespace detail {
// Where SingleWindow keeps the instance of W; it holds no reference, so the
// window still ends with its last holder.
template <class W> std::weak_ptr<W> &singleInstance() {
    static std::weak_ptr<W> one;
    return one;
}

template <class W> Ref<W> singleWindow(bool show) {
    std::weak_ptr<W> &one = singleInstance<W>();
    std::shared_ptr<W> w = one.lock();
    if (!w || w->IsClosed()) {
        w = std::make_shared<W>();
        one = w;
        if (show)
            w->Create();
        else
            w->CreateUnshown();
    }
    return Ref<W>(w);
}
} // namespace detail

// The one instance of a window class, made and built on first use. Closing
// the window ends that instance, so the next call builds a new one from its
// layout, as the program's window accessors do.
template <class W> Ref<W> SingleWindow() {
    return detail::singleWindow<W>(true);
}

// The same instance, but one made now is not shown (CreateUnshown): for a
// window about to be shown modal.
template <class W> Ref<W> SingleWindowUnshown() {
    return detail::singleWindow<W>(false);
}

// The instance SingleWindow made, while it is open; nil otherwise. Makes
// nothing: for code that must not bring the window up.
template <class W> Ref<W> ExistingSingleWindow() {
    std::shared_ptr<W> w = detail::singleInstance<W>().lock();
    if (!w || w->IsClosed())
        return Ref<W>();
    return Ref<W>(w);
}

// True when that instance exists and is shown.
template <class W> bool SingleWindowShown() {
    Ref<W> w = ExistingSingleWindow<W>();
    return !w.IsNil() && w->Visible();
}
