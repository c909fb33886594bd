#include "framework/ui/Window.h"

#include "framework/core/Strings.h"
#include "framework/graphics/Graphics.h"
#include "framework/threads/Thread.h"
#include "framework/ui/AccessibleApplication.h"
#include "framework/ui/ContextMenu.h"
#include "framework/ui/DialogFocus.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/InputState.h"
#include "framework/ui/Menu.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/StaticText.h"
#include "framework/ui/WindowManagerFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <functional>
#include <utility>

namespace {

// Open windows, front-most first.
std::vector<std::shared_ptr<Window>> &openWindows() {
    static std::vector<std::shared_ptr<Window>> list;
    return list;
}

bool appQuitting() {
    Application *app = Application::Instance();
    return app && app->QuitRequested();
}

void installMenuLookup() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Application::SetFrontWindowMenuLookup([](const QString &itemName, int index) {
        // The first window that serves the item has it; what it leaves goes
        // on to the application, not to the window behind.
        for (const Ref<Window> &target : Window::MenuTargets())
            if (target->MenuHandlers().HasMenuHandler(itemName))
                return target->MenuHandlers().HandleMenuItem(itemName, index);
        return false;
    });
}

// Ctrl+F6, the key the desktop this program comes from gives to its
// floating windows, takes the keyboard to the program's back-most shown
// window: pressed again and again, it goes round all of them (the drawer,
// the HTML preview, the browser window), which a window manager's Alt+Tab
// may skip.
bool focusBackWindow(QKeyEvent *event, QMainWindow *from) {
    if (event->key() != Qt::Key_F6 || event->modifiers() != Qt::ControlModifier)
        return false;
    const auto &windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QMainWindow *native = (*it)->NativeWindow();
        if (native && native != from && native->isVisible() && !native->isMinimized()) {
            native->raise();
            native->activateWindow();
            break;
        }
    }
    return true;
}

Window::MenuBarAttacher &menuBarAttacher() {
    static Window::MenuBarAttacher attacher;
    return attacher;
}

Window::BuildWatcher &buildWatcher() {
    static Window::BuildWatcher watcher;
    return watcher;
}

} // namespace

namespace detail {

class WindowWidget : public QMainWindow {
  public:
    explicit WindowWidget(Window *owner) : owner_(owner) {}

  protected:
    void closeEvent(QCloseEvent *event) override {
        bool accept = true;
        owner_->widgetClosing(&accept);
        event->setAccepted(accept);
    }
    // The native window's expose events: the first one comes once the
    // window manager has framed the window.
    // A web view in the window makes Qt replace its native window.
    bool event(QEvent *event) override {
        if (event->type() == QEvent::WinIdChange)
            owner_->watchNativeWindow();
        if (event->type() == QEvent::Show && owner_->shownOrder_ == 0) {
            static quint64 shows = 0;
            owner_->shownOrder_ = ++shows;
        }
        return QMainWindow::event(event);
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == windowHandle() && event->type() == QEvent::Expose)
            owner_->frameMayBeKnown();
        return QMainWindow::eventFilter(watched, event);
    }
    void hideEvent(QHideEvent *event) override {
        QMainWindow::hideEvent(event);
        owner_->releaseParentsReserve();
        if (!event->spontaneous())
            owner_->endModal();
    }
    void moveEvent(QMoveEvent *event) override {
        QMainWindow::moveEvent(event);
        owner_->frameMayBeKnown();
        if (event->spontaneous())
            owner_->windowManagerMoved();
        if (owner_->created_ && !owner_->settingSize_)
            CallGuarded([this] { owner_->Event_Moved(); });
    }
    void changeEvent(QEvent *event) override {
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::ActivationChange && owner_->created_)
            owner_->activationChanged(isActiveWindow());
        if (event->type() == QEvent::WindowStateChange && owner_->created_) {
            const Qt::WindowStates was = static_cast<QWindowStateChangeEvent *>(event)->oldState();
            const Qt::WindowStates now = windowState();
            CallGuarded([&] {
                if ((now & Qt::WindowMaximized) && !(was & Qt::WindowMaximized))
                    owner_->Event_Maximize();
                else if ((now & Qt::WindowMinimized) && !(was & Qt::WindowMinimized))
                    owner_->Event_Minimize();
                else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                         (was & (Qt::WindowMinimized | Qt::WindowMaximized)))
                    owner_->Event_Restore();
            });
        }
    }
    // Keys that no control took come here, from the focused control or
    // straight when nothing has the focus.
    void keyPressEvent(QKeyEvent *event) override {
        if (focusBackWindow(event, this))
            return;
        if (!owner_->keyDown(event))
            QMainWindow::keyPressEvent(event);
    }

  private:
    Window *owner_;
};

class ContentArea : public QWidget {
  public:
    ContentArea(Window *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
        setObjectName(QStringLiteral("content"));
        setMouseTracking(true);
    }

  protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        owner_->contentResized(size());
    }
    void paintEvent(QPaintEvent *) override {
        if (!owner_->created_)
            return;
        QPainter p(this);
        Graphics g(&p, width(), height());
        g.ClearColor = Color::FromQColor(palette().color(QPalette::Window));
        CallGuarded([&] { owner_->Event_Paint(g); });
    }
    void contextMenuEvent(QContextMenuEvent *e) override {
        const QPoint pt = e->pos();
        CallGuarded([&] {
            auto base = MakeRef<MenuItem>();
            if (!owner_->Event_ConstructContextualMenu(base, pt.x(), pt.y()) || base->Count() == 0)
                return;
            Ref<MenuItem> chosen = detail::PopUpMenu(this, pt, base);
            if (!chosen.IsNil())
                owner_->Event_ContextualMenuAction(chosen);
        });
    }
    void mousePressEvent(QMouseEvent *e) override {
        const QPoint pt = e->position().toPoint();
        bool track = false;
        CallGuarded([&] { track = owner_->Event_MouseDown(pt.x(), pt.y()); });
        owner_->tracking_ = track;
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        const QPoint pt = e->position().toPoint();
        if (owner_->tracking_)
            CallGuarded([&] { owner_->Event_MouseDrag(pt.x(), pt.y()); });
        else if (e->buttons() == Qt::NoButton)
            CallGuarded([&] { owner_->Event_MouseMove(pt.x(), pt.y()); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (!owner_->tracking_ || e->buttons() != Qt::NoButton)
            return;
        owner_->tracking_ = false;
        const QPoint pt = e->position().toPoint();
        CallGuarded([&] { owner_->Event_MouseUp(pt.x(), pt.y()); });
    }

  private:
    Window *owner_;
};

} // namespace detail

Window::Window() {
    AccessibleApplication::Install();
    installMenuLookup();
    Mouse::Track();
    DialogFocus::Track();
    widget_ = new detail::WindowWidget(this);
    content_ = new detail::ContentArea(this, widget_);
    widget_->setCentralWidget(content_);
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    applyFlags();
    applyWindowSize();
}

Window::~Window() {
    // Controls go first: their widgets are children of the window's.
    controls_.clear();
    if (widget_) {
        // After the application object is gone Qt widgets may no longer be
        // deleted; the process is ending anyway.
        if (QCoreApplication::instance() && !QCoreApplication::closingDown())
            delete widget_.data();
    }
}

void Window::Create() {
    if (created_ || creating_)
        return;
    creating_ = true;
    struct Done {
        Window *w;
        ~Done() { w->creating_ = false; }
    } done{this};
    Layout();
    if (const MenuBarAttacher &attach = menuBarAttacher()) {
        attach(*this);
        applyWindowSize();
    }
    CreateControls();
    giveTextsRoom();
    relayoutControls();
    for (auto &c : controls_)
        c->ControlsBuilt();
    created_ = true;
    applyTabOrder();
    if (const BuildWatcher &watch = buildWatcher())
        watch(*this);
    listOpen();
    for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->Event_Open();
    Event_Open();
    if (wantVisible_ && !suppressShow_ && !closed_)
        Show();
}

void Window::CreateUnshown() {
    suppressShow_ = true;
    Create();
    suppressShow_ = false;
}

void Window::EnableMenuItems() {
    Event_EnableMenuItems();
}

QString Window::Name() const {
    return widget_ ? widget_->objectName() : QString();
}

void Window::SetName(const QString &name) {
    if (!widget_)
        return;
    widget_->setObjectName(name);
    // The window's role tells the desktop which of the program's windows
    // this is (window rules, session restore, and the desktop tests).
    widget_->setWindowRole(name);
}

void Window::SetTitle(const QString &title) {
    title_ = title;
    if (widget_)
        widget_->setWindowTitle(title + QStringLiteral("[*]"));
}

int Window::Left() const {
    if (!widget_)
        return 0;
    return widget_->geometry().x() + content_->x();
}

int Window::Top() const {
    if (!widget_)
        return 0;
    return widget_->geometry().y() + content_->y();
}

void Window::SetLeft(int v) {
    if (!widget_)
        return;
    placed_ = true;
    QRect g = widget_->geometry();
    g.moveLeft(v - content_->x());
    widget_->setGeometry(g);
}

void Window::SetTop(int v) {
    if (!widget_)
        return;
    placed_ = true;
    QRect g = widget_->geometry();
    g.moveTop(v - content_->y());
    widget_->setGeometry(g);
}

void Window::SetSize(int width, int height) {
    contentSize_ = QSize(std::max(0, width), std::max(0, height));
    applyWindowSize();
    if (created_)
        CallGuarded([this] { Event_Resized(); });
}

void Window::SetBounds(int left, int top, int width, int height) {
    SetSize(width, height);
    SetLeft(left);
    SetTop(top);
}

void Window::SetMinSize(int width, int height) {
    minSize_ = QSize(width, height);
    applyWindowSize();
}

void Window::SetMaxSize(int width, int height) {
    maxSize_ = QSize(width, height);
    applyWindowSize();
}

void Window::SetResizeable(bool v) {
    resizeable_ = v;
    applyWindowSize();
}

QSize Window::chromeSize() const {
    if (!widget_ || !widget_->layout())
        return QSize(0, 0);
    widget_->layout()->invalidate();
    widget_->layout()->activate();
    QSize chrome = widget_->size() - content_->size();
    return QSize(std::max(0, chrome.width()), std::max(0, chrome.height()));
}

void Window::applyWindowSize() {
    if (!widget_)
        return;
    settingSize_ = true;
    // A window too small for its chrome (a toolbar that has just grown)
    // measures too little of it; sized again, it measures it all.
    QSize chrome = chromeSize();
    for (int pass = 0; pass < 3; ++pass) {
        const QSize total = contentSize_ + chrome;
        if (fullScreen_) {
            // A window of fixed size cannot be made to cover the screen: the
            // window manager honours the size hints over the full-screen state.
            widget_->setMinimumSize(minSize_.boundedTo(contentSize_) + chrome);
            widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        } else if (resizeable_) {
            // A strip that a drawer lies over makes the content smaller, never
            // the window larger.
            widget_->setMinimumSize(minSize_.boundedTo(contentSize_) + chrome -
                                    QSize(reserve_.left() + reserve_.right(), 0));
            widget_->setMaximumSize((maxSize_.expandedTo(contentSize_) + chrome)
                                        .boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
        } else {
            widget_->setFixedSize(total);
        }
        widget_->resize(total);
        const QSize measured = chromeSize();
        if (measured == chrome)
            break;
        chrome = measured;
    }
    lastChrome_ = chrome;
    fitLeastSizeToScreen();
    // The content area's resize event comes late for a hidden window; the
    // controls follow the requested size at once.
    contentResized(contentSize_);
    settingSize_ = false;
    // A drawer that changed size (another page) stays on the screen beside
    // its window, and the strip it lies over follows.
    if (attachedTo_ && widget_->isVisible())
        followParent();
}

void Window::fitLeastSizeToScreen() {
    // A least size that the screen cannot hold (a window laid out for a
    // larger screen) gives way to the screen, so that the window can still
    // be made to lie whole on it.
    if (!widget_ || !resizeable_ || fullScreen_)
        return;
    QScreen *s = screenOfFrame();
    if (!s)
        return;
    const QMargins frame = FrameMargins();
    const QSize room = s->availableGeometry().size() -
                       QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize designed = minSize_.boundedTo(contentSize_) + lastChrome_ -
                           QSize(reserve_.left() + reserve_.right(), 0);
    const QSize least = designed.boundedTo(room.expandedTo(QSize(1, 1)));
    if (widget_->minimumSize() != least)
        widget_->setMinimumSize(least);
}

void Window::contentResized(const QSize &size) {
    // The layout hands the content its new size before a drawer beside the
    // window hears of the resize: the strip the drawer lies over follows
    // first, so that the panes never pass through a size the content will
    // not have (a window shrinking with a wide strip left over).
    if (!settingSize_ && content_) {
        const QMargins strip = reserve_;
        placeAttachedWindows();
        if (reserve_ != strip) {
            // Within the layout's own resize the new strip is not laid out
            // yet; it is once that resize is done.
            afterPendingEvents(&Window::layOutContentAgain);
            return;
        }
    }
    if (size == appliedSize_)
        return;
    // While the window sets its own size, the content area passes through
    // sizes that are not the one asked for; only that one counts.
    if (settingSize_ && size != contentSize_)
        return;
    if (!settingSize_ && widget_ && !fullScreen_ && !widget_->isMaximized()) {
        const QSize chrome = widget_->size() - size;
        if (chrome != lastChrome_ && chrome.width() >= 0 && chrome.height() >= 0) {
            // A menu bar or toolbar came or went: the window, not its content
            // area, takes up the difference, so the controls keep their places.
            lastChrome_ = chrome;
            afterPendingEvents(&Window::applyWindowSize);
            return;
        }
    }
    const int dw = size.width() - appliedSize_.width();
    const int dh = size.height() - appliedSize_.height();
    appliedSize_ = size;
    contentSize_ = size;
    for (auto &c : controls_)
        c->applyLocks(dw, dh);
    relayoutControls();
    if (created_ && !settingSize_ && widget_ && widget_->isVisible()) {
        CallGuarded([this] {
            Event_Resizing();
            Event_Resized();
        });
    }
}

void Window::relayoutControls() {
    // Containers come before their children in creation order, so each
    // child is placed after its container's own place is known.
    for (auto &c : controls_)
        c->applyGeometry();
}

namespace {

bool SideBySide(const ::Control &a, const ::Control &b) {
    return a.Parent() == b.Parent() && a.TabPanelIndex() == b.TabPanelIndex() &&
           a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
}

// Where a control beside another ends: a label or a check box ends with its
// text (a label set to the right or the centre ends where its text does),
// the others with their place.
int TakenRight(const ::Control &c) {
    const int text = c.TextWidthNeeded();
    if (text <= 0)
        return c.Left() + c.Width();
    const int shown = std::min(text, c.Width());
    if (auto *label = dynamic_cast<const StaticText *>(&c)) {
        if (label->TextAlign() == StaticText::AlignRight)
            return c.Left() + c.Width();
        if (label->TextAlign() == StaticText::AlignCenter)
            return c.Left() + (c.Width() + shown + 1) / 2;
    }
    return c.Left() + shown;
}

} // namespace

void Window::giveTextsRoom() {
    // Two pixels of the container's edge and of a neighbour stay free.
    const int gap = 2;
    for (auto &owned : controls_) {
        ::Control &c = *owned;
        const int missing = c.TextWidthNeeded() - c.width_;
        if (missing <= 0)
            continue;
        const ::Control *box = c.Parent();
        int leftEdge = box ? box->Left() + gap : gap;
        int rightEdge = (box ? box->Left() + box->Width() : contentSize_.width()) - gap;
        for (auto &other : controls_) {
            if (other.get() == &c || !SideBySide(c, *other))
                continue;
            if (other->Left() >= c.left_ + c.width_)
                rightEdge = std::min(rightEdge, other->Left() - gap);
            else if (other->Left() + other->Width() <= c.left_)
                leftEdge = std::max(leftEdge, TakenRight(*other) + 3 * gap);
        }
        c.roomRight_ = std::clamp(rightEdge - (c.left_ + c.width_), 0, missing);
        c.roomLeft_ = std::clamp(c.left_ - leftEdge, 0, missing - c.roomRight_);
    }
}

void Window::applyTabOrder() {
    if (!created_)
        return; // once, when all controls exist
    // Tab indexes count among the controls of one container; a container's
    // controls come right after it, on every page (Qt passes over those of
    // the pages not shown).
    std::vector<::Control *> order;
    std::function<void(const ::Control *)> addChildren = [&](const ::Control *parent) {
        std::vector<::Control *> children;
        for (auto &c : controls_)
            if (c->Parent() == parent)
                children.push_back(c.get());
        std::stable_sort(children.begin(), children.end(),
                         [](::Control *a, ::Control *b) { return a->TabIndex() < b->TabIndex(); });
        for (::Control *c : children) {
            if (c->Widget() && c->Widget()->focusPolicy() & Qt::TabFocus)
                order.push_back(c);
            addChildren(c);
        }
    };
    addChildren(nullptr);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

::Timer *Window::NewTimer(const QString &name) {
    auto *t = new ::Timer(widget_);
    t->setObjectName(name);
    return t;
}

::Control *Window::Focus() const {
    // The window's own focus, also while another window is active.
    QWidget *f = widget_ ? widget_->focusWidget() : nullptr;
    if (!f)
        return nullptr;
    for (QWidget *w = f; w && w != content_; w = w->parentWidget())
        for (auto &c : controls_)
            if (c->Widget() == w)
                return c.get();
    return nullptr;
}

void Window::SetFrame(int kind) {
    frame_ = kind;
    applyFlags();
}

void Window::SetCloseBox(bool v) {
    closeBox_ = v;
    applyFlags();
}

void Window::SetMinimizeBox(bool v) {
    minimizeBox_ = v;
    applyFlags();
}

void Window::SetMaximizeBox(bool v) {
    maximizeBox_ = v;
    applyFlags();
}

void Window::applyFlags() {
    if (!widget_)
        return;
    Qt::WindowFlags f;
    bool frameless = false;
    switch (frame_) {
    case MovableModal:
    case ModalDialog:
    case SheetWindow:
        f = Qt::Dialog;
        break;
    case FloatingWindow:
    case DrawerWindow:
        f = Qt::Tool;
        break;
    case GlobalFloating:
        f = Qt::Tool | Qt::WindowStaysOnTopHint;
        break;
    case PlainBox:
    case ShadowedBox:
    case RoundedWindow:
        f = Qt::Dialog | Qt::FramelessWindowHint;
        frameless = true;
        break;
    default:
        f = Qt::Window;
        break;
    }
    if (!frameless) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (closeBox_)
            f |= Qt::WindowCloseButtonHint;
        if (minimizeBox_)
            f |= Qt::WindowMinimizeButtonHint;
        if (maximizeBox_ && resizeable_)
            f |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = widget_->isVisible();
    if (widget_->windowFlags() != f) {
        widget_->setWindowFlags(f);
        if (wasVisible)
            widget_->show();
    }
}

void Window::placeOnScreen(Window *parent) {
    if (!widget_ || placed_)
        return;
    placed_ = true;
    QRect area;
    if (parent && parent->widget_) {
        area = parent->FrameRect();
    } else if (placement_ == ParentWindowPlacement) {
        // Centred on the window the user works in: behind a drawer or a
        // floating window in front (the HTML preview in its corner), the
        // document window they belong to.
        for (const Ref<Window> &target : MenuTargets()) {
            if (target.raw() == this || !target->widget_ || target->IsToolWindow())
                continue;
            area = target->FrameRect();
            break;
        }
    }
    QRect screenArea;
    if (QScreen *s = area.isNull() ? QGuiApplication::primaryScreen()
                                   : QGuiApplication::screenAt(area.center()))
        screenArea = s->availableGeometry();
    if (area.isNull() && (placement_ != DefaultPlacement || parent))
        area = screenArea;
    if (area.isNull())
        return;
    // A sheet comes down from under its window's title bar.
    const int top = parent ? parent->widget_->geometry().top() : INT_MIN;
    // Placed by its frame, which the window manager is asked for now: the
    // window opens centred and whole, instead of its content centred and its
    // title bar wherever that leaves it.
    widget_->winId();
    placing_ = Placing{area, screenArea, top};
    applyPlacing(FrameMargins());
}

void Window::applyPlacing(const QMargins &frame) {
    if (!placing_ || !widget_)
        return;
    const QRect now = widget_->geometry().marginsAdded(frame);
    QRect g = now;
    g.moveCenter(placing_->around.center());
    if (placing_->top != INT_MIN)
        g.moveTop(placing_->top);
    // On the screen of the window it is centred on.
    if (!placing_->screen.isNull())
        g = KeptOnScreen(g, placing_->screen);
    if (g.topLeft() != now.topLeft())
        moveFrameTo(g.topLeft(), frame);
}

void Window::moveFrameTo(const QPoint &frameTopLeft, const QMargins &frame) {
    // By the client's place, with the frame the window manager gives: Qt's
    // own idea of the frame can be one it read while the frame was still
    // being built.
    widget_->setGeometry(
        QRect(frameTopLeft + QPoint(frame.left(), frame.top()), widget_->geometry().size()));
}

QMargins Window::FrameMargins() const {
    if (!widget_)
        return {};
    if (QWindow *native = widget_->windowHandle(); native && native->handle()) {
        if (std::optional<QMargins> told = WindowManagerFrame::Extents(native))
            return *told;
        // A window never framed yet asks once, for each native window (a new
        // parent gives it a new one).
        const quintptr id = quintptr(native->winId());
        if (frameAskedFor_ != id && !widget_->isVisible()) {
            frameAskedFor_ = id;
            if (std::optional<QMargins> told = WindowManagerFrame::Expect(native, kFrameAskMs))
                return *told;
        }
    }
    // Where no window manager says anything: what Qt makes of the window.
    const QRect f = widget_->frameGeometry(), g = widget_->geometry();
    return QMargins(std::max(0, g.left() - f.left()), std::max(0, g.top() - f.top()),
                    std::max(0, f.right() - g.right()), std::max(0, f.bottom() - g.bottom()));
}

QRect Window::FrameRect() const {
    if (!widget_)
        return {};
    return widget_->geometry().marginsAdded(FrameMargins());
}

QScreen *Window::screenItBelongsTo() const {
    // The screen of the window the user works in: a full-screen viewer or a
    // new window opens where the user is looking, not on another monitor.
    Ref<Window> front = FrontWindow();
    const QWidget *near = (!front.IsNil() && front.raw() != this && front->widget_)
                              ? static_cast<const QWidget *>(front->widget_.data())
                              : widget_.data();
    if (near) {
        if (QScreen *s = QGuiApplication::screenAt(near->geometry().center()))
            return s;
        if (near->screen())
            return near->screen();
    }
    return QGuiApplication::primaryScreen();
}

void Window::showFullScreenNow() {
    // Without a window manager nobody else makes the window cover the
    // screen, so it is given the screen's whole rectangle first.
    if (QScreen *s = screenItBelongsTo())
        widget_->setGeometry(s->geometry());
    widget_->showFullScreen();
}

QRect Window::KeptOnScreen(const QRect &frame, const QRect &area) {
    // The title bar comes first: a window too tall for the screen keeps its
    // top edge on it, so that it can still be moved and closed.
    QRect f = frame;
    if (f.right() > area.right())
        f.moveRight(area.right());
    if (f.left() < area.left())
        f.moveLeft(area.left());
    if (f.bottom() > area.bottom())
        f.moveBottom(area.bottom());
    if (f.top() < area.top())
        f.moveTop(area.top());
    return f;
}

QScreen *Window::screenOfFrame() const {
    if (!widget_)
        return nullptr;
    if (QScreen *s = QGuiApplication::screenAt(widget_->geometry().center()))
        return s;
    return screenItBelongsTo();
}

void Window::keepOnScreen() {
    keepOnScreen(FrameMargins());
}

void Window::keepOnScreen(const QMargins &border) {
    if (widget_ && attachedTo_) {
        followParent(); // which keeps it on the screen beside its parent
        return;
    }
    if (!widget_ || !widget_->isVisible() || fullScreen_ || widget_->isMaximized() ||
        widget_->isMinimized())
        return;
    QScreen *s = screenOfFrame();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    fitLeastSizeToScreen();
    QRect client = widget_->geometry();
    // Larger than the screen (a size stored on a larger one): a window that
    // may change size shrinks to it, its least size giving way too.
    const QSize room =
        area.size() - QSize(border.left() + border.right(), border.top() + border.bottom());
    if (resizeable_ && (client.width() > room.width() || client.height() > room.height()))
        client.setSize(room.boundedTo(client.size()).expandedTo(widget_->minimumSize()));
    const QRect frame = client.marginsAdded(border);
    const QRect kept = KeptOnScreen(frame, area);
    client.translate(kept.topLeft() - frame.topLeft());
    if (client != widget_->geometry())
        widget_->setGeometry(client);
}

void Window::keepOnScreenSoon() {
    keepOnScreen();
    // The window manager puts its frame around the window only once it has
    // mapped it, which on a busy machine can take a while. The frame is
    // looked for on each of the window's moves and exposes until it comes
    // (never, without a window manager, which costs nothing), and a few
    // times a second for a while; the looks are counted rather than timed,
    // so that a start-up that holds the program for seconds does not use
    // them up. Once the frame is there, the window is kept on the screen
    // once more.
    awaitingFrame_ = true;
    frameLooksLeft_ = kFrameLooks;
    watchNativeWindow();
    lookForFrameLater();
}

void Window::lookForFrameLater() {
    if (!widget_)
        return;
    QTimer::singleShot(kFrameLookMs, widget_, [this] {
        frameMayBeKnown();
        if (!awaitingFrame_) {
            frameMayHaveChanged();
            if (--settlingLooksLeft_ <= 0)
                placing_.reset();
        }
        if ((awaitingFrame_ && --frameLooksLeft_ > 0) ||
            (!awaitingFrame_ && settlingLooksLeft_ > 0))
            lookForFrameLater();
    });
}

void Window::frameMayHaveChanged() {
    // The window manager's word may change after the first (openbox, taking
    // up again a window it had let go, says a frame of nothing for a moment,
    // then the whole frame again): a window placed or kept on the screen by
    // one of those words is placed and kept again by the one that followed,
    // and the frame is watched a while longer.
    if (!widget_ || settingSize_)
        return;
    const QMargins frame = FrameMargins();
    if (frame == settledFrame_)
        return;
    settlingLooksLeft_ = kSettlingLooks;
    settleOnFrame(frame);
}

void Window::settleOnFrame(const QMargins &frame) {
    // One reading of the frame for all of it, remembered: the window manager
    // may change the frame between two readings, and a window centred by one
    // frame and moved by another is centred by neither.
    settledFrame_ = frame;
    if (placing_ && (widget_->isMaximized() || fullScreen_))
        placing_.reset();
    applyPlacing(frame);
    keepOnScreen(frame);
}

void Window::windowManagerMoved() {
    // The window manager's own placement of a new window (openbox's of a
    // dialog) may come after the frame; the window goes back where it was
    // placed, for a few looks, after which a move is the user's.
    if (placing_ && !awaitingFrame_ && !settingSize_) {
        settledFrame_ = FrameMargins();
        applyPlacing(settledFrame_);
    }
}

bool Window::keyDown(QKeyEvent *event) {
    const QString key = ::Control::KeyText(event);
    if (!created_ || key.isEmpty())
        return false;
    bool handled = false;
    CallGuarded([&] { handled = Event_KeyDown(key); });
    if (handled)
        return true;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return pressDefault(false);
    if (plain && event->key() == Qt::Key_Escape)
        return pressDefault(true) || closeByEscape();
    return false;
}

// Escape closes a box, a tool window or a dialog that has a close box and
// no cancel button, as its close box would; a document window stays.
bool Window::closeByEscape() {
    if (frame_ == DocumentWindow || !closeBox_ || cancelButton_)
        return false;
    QMetaObject::invokeMethod(
        widget_,
        [weak = weak_from_this()] {
            if (auto w = weak.lock())
                w->Close();
        },
        Qt::QueuedConnection);
    return true;
}

void Window::ShowWithin(Window *parent, int facing) {
    if (!parent || parent == this || !parent->widget_) {
        Show();
        return;
    }
    if (!created_) {
        CreateUnshown();
    }
    if (closed_ || !widget_)
        return;
    facing_ = facing;
    if (attachedTo_ != parent->widget_) {
        const bool wasVisible = widget_->isVisible();
        if (wasVisible)
            widget_->hide();
        // A tool window of the parent stays above it and goes with it.
        widget_->setParent(parent->widget_,
                           (widget_->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
        attachedTo_ = parent->widget_;
        detail::EventHook::Install(
            parent->widget_, [this, guard = QPointer<QWidget>(widget_)](QObject *, QEvent *e) {
                if (guard && (e->type() == QEvent::Move || e->type() == QEvent::Resize))
                    followParent();
                return false;
            });
    }
    wantVisible_ = true;
    placed_ = true;
    followParent();
    widget_->show();
    // The frame is known only once the window shows, and with a window
    // manager only once it has framed the window.
    followParent();
    keepOnScreenSoon();
}

void Window::followParent() {
    if (!widget_ || !attachedTo_ || widget_->parentWidget() != attachedTo_)
        return;
    const Ref<Window> parent = FromWidget(attachedTo_);
    const QRect p = parent ? parent->FrameRect() : attachedTo_->frameGeometry();
    const QMargins border = FrameMargins();
    const QRect mine = widget_->geometry().marginsAdded(border);
    QScreen *s = QGuiApplication::screenAt(attachedTo_->geometry().center());
    if (!s)
        s = attachedTo_->screen();
    const QRect area = s ? s->availableGeometry() : QRect();
    const bool roomRight = area.isNull() || p.right() + mine.width() <= area.right();
    const bool roomLeft = !area.isNull() && p.left() - mine.width() >= area.left();
    const bool left = facing_ == 0 || (facing_ == -1 && !roomRight && roomLeft);
    int x = left ? p.left() - mine.width() : p.right() + 1;
    // With no room on either side (a parent as wide as the screen) the
    // drawer lies over the parent's edge rather than off the screen, and the
    // parent's panes make room for it.
    if (!area.isNull())
        x = std::max(area.left(), std::min(x, area.right() + 1 - mine.width()));
    // The content areas line up at the top.
    const int parentContentTop =
        attachedTo_->geometry().top() +
        static_cast<QMainWindow *>(attachedTo_.data())->centralWidget()->y();
    int y = parentContentTop - border.top() - content_->y();
    if (!area.isNull())
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - mine.height()));
    const QPoint client(x + border.left(), y + border.top());
    if (client != widget_->geometry().topLeft())
        widget_->setGeometry(QRect(client, widget_->geometry().size()));
    if (!parent)
        return;
    // The strip of the parent that the drawer lies over, from the drawer's
    // edge to the parent's, top to bottom.
    QMargins reserve;
    const QRect under = attachedTo_->geometry();
    const QRect over = QRect(QPoint(x, y), mine.size()).intersected(under);
    if (widget_->isVisible() && over.width() > 0 && over.height() > 0) {
        if (left)
            reserve.setLeft(over.right() - under.left() + 1);
        else
            reserve.setRight(under.right() - over.left() + 1);
    }
    parent->setEdgeReserve(reserve);
}

void Window::afterPendingEvents(void (Window::*step)()) {
    QMetaObject::invokeMethod(
        widget_,
        [w = QPointer<detail::WindowWidget>(widget_), this, step] {
            if (w)
                (this->*step)();
        },
        Qt::QueuedConnection);
}

void Window::layOutContentAgain() {
    if (QLayout *layout = widget_->layout()) {
        layout->invalidate();
        layout->activate();
    }
    if (content_)
        contentResized(content_->size());
}

void Window::placeAttachedWindows() {
    if (!widget_)
        return;
    const std::vector<std::shared_ptr<Window>> windows = openWindows();
    for (const std::shared_ptr<Window> &w : windows)
        if (w.get() != this && w->attachedTo_ == widget_ && w->widget_ && w->widget_->isVisible())
            w->followParent();
}

void Window::setEdgeReserve(const QMargins &wanted) {
    if (!widget_)
        return;
    // Laying a strip out resizes the content at once, which asks the drawer
    // again from within: a drawer shown or hidden on the way (a window
    // closing while the settings show their drawer again) would answer
    // otherwise at each turn, for ever. What it asks meanwhile is done once
    // this strip is laid out.
    if (layingOutReserve_) {
        wantedReserve_ = wanted;
        return;
    }
    // This word is the latest: one left from before is past.
    wantedReserve_.reset();
    // The strip never takes the content below its least size (a window wider
    // than the screen, its far part off it): past that the drawer covers it.
    const int chromeWidth = lastChrome_.width() - reserve_.left() - reserve_.right();
    const int spare = std::max(0, widget_->width() - chromeWidth - minSize_.width());
    const QMargins reserve(std::min(wanted.left(), spare), 0, std::min(wanted.right(), spare), 0);
    if (reserve == reserve_)
        return;
    // The strip is the window's, not its content's: the window keeps its
    // size, its menu bar and toolbar end before the strip, and the content
    // area with its panes shrinks by it.
    lastChrome_ += QSize(reserve.left() + reserve.right() - reserve_.left() - reserve_.right(), 0);
    reserve_ = reserve;
    layingOutReserve_ = true;
    struct LaidOut {
        bool &flag;
        ~LaidOut() { flag = false; }
    } laidOut{layingOutReserve_};
    widget_->setContentsMargins(reserve);
    if (QLayout *layout = widget_->layout())
        layout->activate();
    fitLeastSizeToScreen();
    if (wantedReserve_)
        afterPendingEvents(&Window::applyWantedReserve);
}

void Window::applyWantedReserve() {
    if (const std::optional<QMargins> wanted = std::exchange(wantedReserve_, std::nullopt))
        setEdgeReserve(*wanted);
}

void Window::releaseParentsReserve() {
    if (!attachedTo_)
        return;
    if (const Ref<Window> parent = FromWidget(attachedTo_))
        parent->setEdgeReserve(QMargins());
}

void Window::Show() {
    if (closed_ || !widget_)
        return;
    wantVisible_ = true;
    if (!created_) {
        Create(); // shows the window at its end
        return;
    }
    placeOnScreen(nullptr);
    if (fullScreen_)
        showFullScreenNow();
    else
        widget_->show();
    keepOnScreenSoon();
    widget_->raise();
    widget_->activateWindow();
}

void Window::BringToFront() {
    if (closed_ || !widget_ || !widget_->isVisible())
        return;
    if (widget_->isMinimized())
        widget_->showNormal();
    widget_->raise();
    widget_->activateWindow();
}

void Window::Hide() {
    wantVisible_ = false;
    if (widget_)
        widget_->hide();
}

bool Window::Visible() const {
    if (!created_)
        return wantVisible_;
    return widget_ && widget_->isVisible();
}

void Window::SetVisible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

bool Window::Close(bool quitting) {
    if (closed_)
        return true;
    if (created_ && Event_CancelClose(quitting))
        return false;
    closed_ = true;
    std::exception_ptr failure;
    if (created_) {
        try {
            Event_Close();
        } catch (...) {
            // Thrown on once the controls are closed too.
            failure = std::current_exception();
        }
        try {
            closeControls();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (widget_)
        widget_->hide();
    releaseAttachedWindows();
    detachFromParent();
    endModal();
    unlistOpen();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

void Window::widgetClosing(bool *accept) {
    if (closed_) {
        *accept = true;
        return;
    }
    bool cancel = false;
    if (created_) {
        const bool quitting = appQuitting();
        if (!CallGuarded([&] { cancel = Event_CancelClose(quitting); }))
            cancel = false;
    }
    if (cancel) {
        *accept = false;
        return;
    }
    closed_ = true;
    if (created_) {
        CallGuarded([this] { Event_Close(); });
        CallGuarded([this] { closeControls(); });
    }
    *accept = true;
    releaseAttachedWindows();
    // Qt hides the widget after this; leaving the parent can wait for that.
    if (attachedTo_)
        QMetaObject::invokeMethod(
            widget_,
            [w = weak_from_this()] {
                if (auto self = w.lock())
                    self->detachFromParent();
            },
            Qt::QueuedConnection);
    endModal();
    unlistOpen();
}

void Window::closeControls() {
    // By index: a handler may add controls (never remove them) meanwhile.
    for (size_t i = 0; i < controls_.size(); ++i)
        controls_[i]->Event_Close();
}

void Window::detachFromParent() {
    if (!widget_ || !attachedTo_)
        return;
    releaseParentsReserve();
    attachedTo_ = nullptr;
    widget_->hide();
    // A window of its own again, so that the parent's end never takes this
    // window's widget with it.
    widget_->setParent(nullptr, widget_->windowFlags());
}

// A window shown within this one (a drawer) goes with it: Qt leaves a tool
// window shown when its parent closes, where it would float on its own and
// keep to a window that is gone, so that a new one could never take it.
void Window::releaseAttachedWindows() {
    if (!widget_)
        return;
    const std::vector<std::shared_ptr<Window>> windows = openWindows();
    for (const std::shared_ptr<Window> &w : windows)
        if (w.get() != this && w->attachedTo_ == widget_)
            w->detachFromParent();
}

void Window::activationChanged(bool active) {
    // Controls that draw themselves dimmed at the back follow at once.
    for (auto &c : controls_)
        c->Refresh();
    if (active) {
        auto &list = openWindows();
        auto it = std::find_if(list.begin(), list.end(), [this](const std::shared_ptr<Window> &w) {
            return w.get() == this;
        });
        if (it != list.end() && it != list.begin())
            std::rotate(list.begin(), it, it + 1);
        CallGuarded([this] { Event_Activate(); });
    } else {
        CallGuarded([this] { Event_Deactivate(); });
    }
}

void Window::ShowModal() {
    runModal(nullptr);
}

void Window::ShowModalWithin(Window *parent) {
    runModal(parent);
}

void Window::runModal(Window *parent) {
    if (OnFiber()) {
        // No nested event loop may run on a fiber's stack: the main context
        // shows the window while the fiber waits.
        RunOnMainContext([this, parent] { runModal(parent); });
        return;
    }
    std::shared_ptr<Window> keep = weak_from_this().lock();
    if (closed_ || !widget_)
        return;
    if (modalDepth_ > 0) {
        widget_->raise();
        widget_->activateWindow();
        return;
    }
    if (!created_) {
        CreateUnshown();
        if (closed_)
            return;
    }
    if (parent == this)
        parent = nullptr;
    if (widget_->isVisible())
        widget_->hide();
    const Qt::WindowFlags flags = widget_->windowFlags();
    if (parent && parent->widget_) {
        widget_->setParent(parent->widget_, (flags & ~Qt::WindowType_Mask) | Qt::Dialog);
        widget_->setWindowModality(Qt::WindowModal);
    } else {
        widget_->setWindowModality(Qt::ApplicationModal);
    }
    wantVisible_ = true;
    placed_ = placed_ && !parent;
    placeOnScreen(parent);
    QEventLoop loop;
    modalQuit_.push_back([&loop] { loop.quit(); });
    ++modalDepth_;
    if (fullScreen_ && !parent)
        showFullScreenNow();
    else
        widget_->show();
    keepOnScreenSoon();
    widget_->raise();
    widget_->activateWindow();
    if (widget_->isVisible() && !closed_)
        loop.exec(QEventLoop::DialogExec);
    --modalDepth_;
    modalQuit_.pop_back();
    if (widget_) {
        if (widget_->isVisible())
            widget_->hide();
        widget_->setWindowModality(Qt::NonModal);
        if (parent) {
            // Back to a window of its own, so that the parent's end never
            // takes this window's widget with it.
            widget_->setParent(nullptr, flags);
        }
    }
}

void Window::watchNativeWindow() {
    if (QWindow *native = widget_ ? widget_->windowHandle() : nullptr) {
        native->removeEventFilter(widget_);
        native->installEventFilter(widget_);
    }
}

bool Window::frameCame() const {
    if (!widget_)
        return false;
    // The window manager's word, when it gives one, is the frame of now (it
    // may still change: see frameMayHaveChanged). The window tree alone
    // shows a frame still being built (the window at its frame's corner, no
    // title bar above it yet) as a frame like any other.
    if (QWindow *native = widget_->windowHandle(); native && native->handle())
        if (WindowManagerFrame::Extents(native))
            return true;
    return widget_->frameGeometry() != widget_->geometry();
}

void Window::frameMayBeKnown() {
    if (!awaitingFrame_ || settingSize_)
        return;
    if (!frameCame())
        return;
    awaitingFrame_ = false;
    // Placed again with the whole frame: the frame the window manager was
    // asked for may not have come in time, and the window manager may have
    // put the window elsewhere (as its own placement of a dialog may);
    // nobody but the window manager has moved it yet.
    settleOnFrame(FrameMargins());
    settlingLooksLeft_ = kSettlingLooks;
    if (frameLooksLeft_ <= 0)
        lookForFrameLater(); // the looks had run out: they go on a while
}

void Window::endModal() {
    if (!modalQuit_.empty())
        modalQuit_.back()();
}

void Window::SetFullScreen(bool v) {
    fullScreen_ = v;
    applyWindowSize();
    if (!widget_ || !widget_->isVisible())
        return;
    if (v)
        showFullScreenNow();
    else
        widget_->showNormal();
}

void Window::SetBackColor(Color c) {
    backColor_ = c;
    SetHasBackColor(hasBackColor_);
}

void Window::SetHasBackColor(bool v) {
    hasBackColor_ = v;
    if (!content_)
        return;
    QPalette p = content_->palette();
    if (v)
        p.setColor(QPalette::Window, backColor_.ToQColor());
    else
        p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    content_->setPalette(p);
    content_->setAutoFillBackground(v);
    content_->update();
}

void Window::SetMouseCursor(const QCursor &cursor) {
    if (content_)
        content_->setCursor(cursor);
}

void Window::ResetMouseCursor() {
    if (content_)
        content_->unsetCursor();
}

int Window::MouseX() const {
    return content_ ? content_->mapFromGlobal(Mouse::LastPosition()).x() : 0;
}

int Window::MouseY() const {
    return content_ ? content_->mapFromGlobal(Mouse::LastPosition()).y() : 0;
}

void Window::Refresh() {
    if (content_)
        content_->update();
    for (auto &c : controls_)
        c->Refresh();
}

void Window::SetModified(bool v) {
    modified_ = v;
    if (widget_)
        widget_->setWindowModified(v);
}

::Control *Window::Control(int i) const {
    if (i < 0 || i >= int(controls_.size()))
        throw OutOfBoundsException(QStringLiteral("control index %1").arg(i));
    return controls_[size_t(i)].get();
}

::Control *Window::Control(const QString &name) const {
    for (auto &c : controls_)
        if (Text::Equals(c->Name(), name))
            return c.get();
    return nullptr;
}

::Control *Window::Control(const QString &name, int index) const {
    for (auto &c : controls_)
        if (c->Index() == index && Text::Equals(c->Name(), name))
            return c.get();
    return nullptr;
}

void Window::adopt(std::unique_ptr<::Control> c) {
    controls_.push_back(std::move(c));
    controls_.back()->applyGeometry();
}

void Window::setDefaultButton(PushButton *b, bool on) {
    if (on) {
        if (defaultButton_ && defaultButton_ != b)
            defaultButton_->clearDefaultMark();
        defaultButton_ = b;
    } else if (defaultButton_ == b) {
        defaultButton_ = nullptr;
    }
}

void Window::setCancelButton(PushButton *b, bool on) {
    if (on) {
        if (cancelButton_ && cancelButton_ != b)
            cancelButton_->clearCancelMark();
        cancelButton_ = b;
    } else if (cancelButton_ == b) {
        cancelButton_ = nullptr;
    }
}

bool Window::pressDefault(bool cancel) {
    PushButton *b = cancel ? cancelButton_ : defaultButton_;
    if (!b || !b->Enabled() || !b->Widget() || !b->Widget()->isVisible())
        return false;
    b->PushByUser();
    return true;
}

void Window::AcceptFileDrop(const QString &fileType) {
    const bool first = !drops_.Any();
    if (!drops_.fileTypes.contains(fileType, Qt::CaseInsensitive))
        drops_.fileTypes << fileType;
    if (first && content_)
        detail::WatchDrops(content_, &drops_,
                           [this](DragItem &item, int action) { Event_DropObject(item, action); });
}

void Window::AddMenuHandler(const QString &itemName, MenuHandler handler) {
    menuHandlers_.AddMenuHandler(itemName, std::move(handler));
}

QMainWindow *Window::NativeWindow() const {
    return widget_;
}

QWidget *Window::ContentWidget() const {
    return content_;
}

void Window::listOpen() {
    std::shared_ptr<Window> self = weak_from_this().lock();
    if (!self)
        return;
    auto &list = openWindows();
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.insert(list.begin(), self);
}

void Window::unlistOpen() {
    auto &list = openWindows();
    auto it = std::find_if(list.begin(), list.end(),
                           [this](const std::shared_ptr<Window> &w) { return w.get() == this; });
    if (it == list.end())
        return;
    std::shared_ptr<Window> last = *it;
    list.erase(it);
    // The window may be closing from inside one of its own handlers; it ends
    // once that event is over, not under the handler's feet.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [held = std::move(last)]() mutable { held.reset(); }, Qt::QueuedConnection);
}

void Window::SetMenuBarAttacher(MenuBarAttacher attacher) {
    menuBarAttacher() = std::move(attacher);
}

void Window::SetBuildWatcher(BuildWatcher watcher) {
    buildWatcher() = std::move(watcher);
}

namespace {
// The floating windows that HideAllFloatingWindows hid, to show again.
std::vector<std::weak_ptr<Window>> &hiddenFloating() {
    static std::vector<std::weak_ptr<Window>> hidden;
    return hidden;
}
int floatingHidden = 0;
} // namespace

void Window::HideAllFloatingWindows() {
    if (floatingHidden++ > 0)
        return;
    for (const std::shared_ptr<Window> &w : openWindows()) {
        const bool floating = w->frame_ == FloatingWindow || w->frame_ == GlobalFloating;
        if (floating && w->widget_ && w->widget_->isVisible()) {
            w->widget_->hide();
            hiddenFloating().push_back(w);
        }
    }
}

void Window::ShowAllFloatingWindows() {
    if (floatingHidden == 0 || --floatingHidden > 0)
        return;
    std::vector<std::weak_ptr<Window>> hidden;
    hidden.swap(hiddenFloating());
    for (const std::weak_ptr<Window> &weak : hidden) {
        std::shared_ptr<Window> w = weak.lock();
        // One closed meanwhile stays closed.
        if (w && !w->closed_ && w->widget_)
            w->widget_->show();
    }
}

int Window::WindowCount() {
    return int(openWindows().size());
}

Ref<Window> Window::WindowAt(int i) {
    auto &list = openWindows();
    if (i < 0 || i >= int(list.size()))
        throw OutOfBoundsException(QStringLiteral("window index %1").arg(i));
    return Ref<Window>(list[size_t(i)]);
}

Ref<Window> Window::FrontWindow() {
    if (QWidget *active = QApplication::activeWindow()) {
        Ref<Window> w = FromWidget(active);
        if (!w.IsNil())
            return w;
    }
    auto &list = openWindows();
    for (auto &w : list)
        if (w->Visible())
            return Ref<Window>(w);
    return Ref<Window>();
}

std::vector<Ref<Window>> Window::ShownWindows() {
    std::vector<Ref<Window>> shown;
    for (const std::shared_ptr<Window> &w : openWindows())
        if (w->created_ && w->widget_ && w->widget_->isVisible())
            shown.push_back(Ref<Window>(w));
    std::stable_sort(shown.begin(), shown.end(), [](const Ref<Window> &a, const Ref<Window> &b) {
        return a->shownOrder_ < b->shownOrder_;
    });
    return shown;
}

void Window::BringAllToFront() {
    // Back to front, so that each keeps its place among the others; the
    // active one last, on top, with the keyboard still (the front-most one
    // when the program is not the active one).
    const Ref<Window> active = FrontWindow();
    const std::vector<std::shared_ptr<Window>> windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QMainWindow *native = (*it)->widget_;
        if (native && native->isVisible() && !native->isMinimized() && it->get() != active.raw())
            native->raise();
    }
    if (!active.IsNil() && active->widget_) {
        active->widget_->raise();
        active->widget_->activateWindow();
    }
}

bool Window::IsToolWindow() const {
    return widget_ && widget_->windowType() == Qt::Tool;
}

std::vector<Ref<Window>> Window::MenuTargets() {
    // One menu bar serves the whole program: a drawer or a floating window
    // in front takes the commands it serves, and the document window it
    // belongs to takes the rest, as if the user had typed there.
    std::vector<Ref<Window>> targets;
    Ref<Window> front = FrontWindow();
    if (front.IsNil())
        return targets;
    targets.push_back(front);
    if (front->IsModal() || !front->IsToolWindow())
        return targets;
    Ref<Window> document;
    if (QWidget *parent = front->widget_->parentWidget())
        document = FromWidget(parent);
    if (document.IsNil()) {
        for (auto &w : openWindows())
            if (w.get() != front.raw() && w->Visible() && !w->IsToolWindow() &&
                w->frame_ == DocumentWindow) {
                document = Ref<Window>(w);
                break;
            }
    }
    if (!document.IsNil() && document.raw() != front.raw())
        targets.push_back(document);
    return targets;
}

Ref<Window> Window::FromWidget(const QWidget *w) {
    if (!w)
        return Ref<Window>();
    const QWidget *top = w->window();
    for (auto &win : openWindows())
        if (win->widget_ == top)
            return Ref<Window>(win);
    return Ref<Window>();
}
