/*
 * Gives the program a surface to paint on and to take mouse and key input from. CanvasWidget
 * receives Qt's events and hands them to the owner's Event_ methods; the answer to a press decides
 * whether its drags and release are reported. The screen and Render share one painting routine,
 * which lays the sheet made by DrawOver on top until a Refresh or resize drops it. The keyboard
 * and screen readers click through pressedByKey, which plays a press in the middle.
 */
#include "framework/ui/Canvas.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/FocusFrame.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

class CanvasWidget : public QWidget {
  public:
    explicit CanvasWidget(Canvas *owner) : owner_(owner) {
        // Without tracking, Qt sends moves only while a button is down, and MouseMove would never
        // be raised.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    // Used by paintEvent and Render alike. The focus frame is left to paintEvent, so it does not
    // get into rendered images.
    void paintInto(QPainter &p) {
        if (owner_->erase_)
            p.fillRect(rect(), palette().color(QPalette::Window));
        Graphics g(&p, width(), height());
        g.ClearColor = Color::FromQColor(palette().color(QPalette::Window));
        if (!owner_->backdrop_.IsNil())
            g.DrawPicture(*owner_->backdrop_, 0, 0);
        Control::Guarded([&] { owner_->Event_Paint(g); });
        if (owner_->over_)
            p.drawImage(0, 0, *owner_->over_);
    }

  protected:
    // The sheet was made at the old size and no longer matches the canvas.
    void resizeEvent(QResizeEvent *) override { owner_->over_.reset(); }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        paintInto(p);
        if (hasFocus() && !owner_->acceptFocus_) {
            // A well reached by Tab shows where the keyboard is.
            DrawFocusFrame(p, *this);
        }
    }
    void focusInEvent(QFocusEvent *e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent *e) override {
        QWidget::focusOutEvent(e);
        update();
    }
    void mousePressEvent(QMouseEvent *e) override { press(e); }
    void mouseDoubleClickEvent(QMouseEvent *e) override {
        // Qt sends the second press of a double click as this event instead of a press, so
        // MouseDown has to be raised from here, before DoubleClick.
        press(e);
        const QPoint pt = e->position().toPoint();
        Control::Guarded([&] { owner_->Event_DoubleClick(pt.x(), pt.y()); });
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        const QPoint pt = e->position().toPoint();
        // Moves with a button down after a press that was answered false raise neither event.
        if (tracking_)
            Control::Guarded([&] { owner_->Event_MouseDrag(pt.x(), pt.y()); });
        else if (e->buttons() == Qt::NoButton)
            Control::Guarded([&] { owner_->Event_MouseMove(pt.x(), pt.y()); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        // Tracking ends when the last button is up: with two held, letting go of one changes
        // nothing.
        if (!tracking_ || e->buttons() != Qt::NoButton)
            return;
        // Cleared before the handler runs, so moves that arrive while it is still busy, as under a
        // dialog it opens, are not taken for drags.
        tracking_ = false;
        const QPoint pt = e->position().toPoint();
        Control::Guarded([&] { owner_->Event_MouseUp(pt.x(), pt.y()); });
    }
    void enterEvent(QEnterEvent *) override {
        Control::Guarded([&] { owner_->Event_MouseEnter(); });
    }
    void leaveEvent(QEvent *) override {
        Control::Guarded([&] { owner_->Event_MouseExit(); });
    }

  public:
    Canvas *owner() const { return owner_; }

  private:
    void press(QMouseEvent *e) {
        if (owner_->acceptFocus_)
            setFocus(Qt::MouseFocusReason);
        const QPoint pt = e->position().toPoint();
        bool track = false;
        Control::Guarded([&] { track = owner_->Event_MouseDown(pt.x(), pt.y()); });
        tracking_ = track;
    }

    Canvas *owner_;
    bool tracking_ = false;
};

namespace {

// What a screen reader hears of a canvas: a surface ("filler") in general, a
// push button where the canvas stands for one (a colour well), which the
// reader's press action clicks as Space does.
class CanvasAccessible : public QAccessibleWidget {
  public:
    explicit CanvasAccessible(CanvasWidget *w) : QAccessibleWidget(w, QAccessible::Client) {}

    // The owner is asked each time, so a later SetHeardAsButton changes what the same interface
    // answers.
    QAccessible::Role role() const override {
        return button() ? QAccessible::Button : QAccessible::Client;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (button() && !names.contains(pressAction()))
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &action) override {
        if (action == pressAction() && button())
            canvas()->PressByKey();
        else
            QAccessibleWidget::doAction(action);
    }

  private:
    Canvas *canvas() const { return static_cast<CanvasWidget *>(widget())->owner(); }
    bool button() const { return canvas()->HeardAsButton(); }
};

QAccessibleInterface *CanvasAccessibleFactory(const QString &className, QObject *object) {
    // The canvas's widget has no class of its own for Qt: it is named
    // QWidget, and told apart by what it is.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType())
        return nullptr;
    // The isWidgetType test makes the static_cast valid. The dynamic_cast is needed because
    // CanvasWidget has no meta-object of its own for qobject_cast to go by.
    auto *canvas = dynamic_cast<CanvasWidget *>(static_cast<QWidget *>(object));
    return canvas ? new CanvasAccessible(canvas) : nullptr;
}

} // namespace

Canvas::Canvas(Window *window, const QString &name, int index) : Control(window, name, index) {
    static const bool installed = [] {
        QAccessible::installFactory(&CanvasAccessibleFactory);
        return true;
    }();
    (void)installed;
    auto *w = new CanvasWidget(this);
    w->setFocusPolicy(Qt::NoFocus);
    SetWidget(w);
    // The program's KeyDown handler comes first; a key it answers true to does not click the
    // canvas.
    WatchKeys(w, [this](const QString &key) {
        if (KeyDown(key))
            return true;
        return pressedByKey(key);
    });
}

// The constructor cannot decide this, since it depends on whether MouseDown has a handler. The
// widget therefore starts with no focus and becomes a Tab stop here.
void Canvas::ControlsBuilt() {
    if (Widget() && !acceptFocus_ && keyboardStop_ && MouseDown.IsHandled())
        Widget()->setFocusPolicy(Qt::TabFocus);
}

bool Canvas::PressByKey() {
    bool pressed = false;
    Guarded([&] { pressed = pressedByKey(QStringLiteral(" ")); });
    return pressed;
}

bool Canvas::pressedByKey(const QString &key) {
    const bool press =
        key == QStringLiteral(" ") || key == QStringLiteral("\r") || key == QString(QChar(3));
    if (!press || acceptFocus_ || !MouseDown.IsHandled())
        return false;
    // A canvas 41 by 20 is clicked at (20, 10). As with the mouse, MouseUp follows only when
    // MouseDown answers true, but the key counts as used either way.
    const int x = Width() / 2, y = Height() / 2;
    if (Event_MouseDown(x, y))
        Event_MouseUp(x, y);
    return true;
}

Canvas::~Canvas() = default;

void Canvas::SetBackdrop(const Ref<Picture> &picture) {
    backdrop_ = picture;
    Refresh();
}

void Canvas::SetAcceptFocus(bool v) {
    acceptFocus_ = v;
    if (Widget())
        Widget()->setFocusPolicy(v ? Qt::StrongFocus : Qt::NoFocus);
}

void Canvas::SetMouseTransparent(bool v) {
    mouseTransparent_ = v;
    if (Widget())
        Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, v);
}

void Canvas::Refresh() {
    over_.reset();
    if (Widget())
        Widget()->update();
}

void Canvas::RefreshRect(int x, int y, int width, int height) {
    if (over_) {
        // The drawing over the canvas is one sheet: it goes as a whole.
        Refresh();
        return;
    }
    if (Widget())
        Widget()->update(x, y, width, height);
}

// While draw runs, over_ has to stay in place, since the Graphics draws on that very image: draw
// must not call Refresh or DrawOver on this canvas. A canvas with no area is left alone, as an
// image of that size would be null.
void Canvas::DrawOver(const std::function<void(Graphics &g)> &draw) {
    QWidget *w = Widget();
    if (!w || w->width() <= 0 || w->height() <= 0)
        return;
    over_ = std::make_unique<QImage>(w->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; it must start transparent for the canvas to show
    // through.
    over_->fill(Qt::transparent);
    {
        Graphics g(over_.get());
        g.ClearColor = Color::FromQColor(w->palette().color(QPalette::Window));
        draw(g);
    }
    w->update();
}

bool Canvas::HasDrawingOver() const {
    return bool(over_);
}

// Raises the canvas's paint event, so the program's handler runs here as for a repaint. Where
// nothing is painted, with EraseBackground off, the image stays white. A canvas without an area
// gives a null image.
QImage Canvas::Render() {
    auto *w = static_cast<CanvasWidget *>(Widget());
    if (!w || w->width() <= 0 || w->height() <= 0)
        return QImage();
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    w->paintInto(p);
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

QWidget *Canvas::ChildHost(int) {
    return Widget();
}
