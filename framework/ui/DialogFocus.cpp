#include "framework/ui/DialogFocus.h"

#include "framework/ui/EventHook.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// A top-level widget that blocks other windows while it shows.
bool IsDialog(const QWidget *w) {
    return w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

// The program's top-level widget whose native window is window.
QWidget *WidgetOf(const QWindow *window) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

class FocusKeeper : public QObject {
  public:
    explicit FocusKeeper(QObject *parent) : QObject(parent) {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
                &FocusKeeper::focusWindowChanged);
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        // What the user does next decides where the keyboard goes.
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            returning_ = {};
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (type == QEvent::Hide && w->isWindow() && w->windowType() == Qt::Popup)
                QMetaObject::invokeMethod(this, &FocusKeeper::settleActiveWindow,
                                          Qt::QueuedConnection);
            if (type == QEvent::Show && IsDialog(w))
                shown(w);
            else if (type == QEvent::Hide && openers_.contains(w))
                hidden(w);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    struct Opener {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };

    void shown(QWidget *dialog) {
        // Shown again while it shows (a sheet moved to its parent) keeps the
        // window it came from.
        if (openers_.contains(dialog))
            return;
        QWidget *active = QApplication::activeWindow();
        if (!active || active == dialog)
            return;
        openers_.insert(dialog, {active, active->focusWidget()});
        connect(dialog, &QObject::destroyed, this, [this, dialog] { openers_.remove(dialog); });
    }

    void hidden(QWidget *dialog) {
        const Opener opener = openers_.take(dialog);
        QWidget *window = opener.window;
        if (!window || !window->isVisible() || window->isMinimized())
            return;
        // Another dialog opened from this one, or from the same window,
        // still shows: it has the keyboard until it goes.
        for (auto it = openers_.cbegin(); it != openers_.cend(); ++it)
            if (it.key()->isVisible() &&
                (it.value().window == window || it.value().window == dialog))
                return;
        returning_ = opener;
        attempts_ = 0;
        giveBack();
    }

    void giveBack() {
        QWidget *window = returning_.window;
        QWidget *focus = returning_.focus;
        if (!window || !window->isVisible()) {
            returning_ = {};
            return;
        }
        ++attempts_;
        if (focus && window->isAncestorOf(focus) && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::ActiveWindowFocusReason);
        window->activateWindow();
    }

    // The toolkit makes no window the active one while a pop-up is up, and
    // does not look again once the pop-up has gone. A dialog that ends with
    // a pop-up of its own still up (a field's list of completions, which
    // goes with the dialog) leaves the window the window manager then gives
    // the keyboard inactive: no control has the focus, the keys reach the
    // window alone and a screen reader hears of no focus. Whether the
    // window's activation comes before the pop-up has gone depends on how
    // soon the desktop's answer is read: it does whenever a screen reader
    // listens, since the accessibility bridge then holds each key until the
    // reader has seen it and delivers it later. Once the last pop-up has
    // gone, the window that has the keyboard is made the active one.
    void settleActiveWindow() {
        if (QApplication::activePopupWidget())
            return;
        QWidget *window = WidgetOf(QGuiApplication::focusWindow());
        if (window && QApplication::activeWindow() != window)
            QApplication::setActiveWindow(window);
    }

    // The window manager hands the keyboard on once the dialog is gone, to
    // the window it likes best; until the window the dialog came from has it
    // (or the user presses a key or a button), it goes back there.
    void focusWindowChanged(QWindow *now) {
        QWidget *window = returning_.window;
        if (!window)
            return;
        if (!now)
            return; // between two windows
        if (now == window->windowHandle()) {
            returning_ = {};
            return;
        }
        if (attempts_ < 3)
            giveBack();
        else
            returning_ = {};
    }

    QHash<QWidget *, Opener> openers_;
    // The window a dialog that has just gone came from, while it does not
    // have the keyboard yet.
    Opener returning_;
    int attempts_ = 0;
};

} // namespace

namespace DialogFocus {

void Track() {
    detail::InstallApplicationFilterOnce<FocusKeeper>();
}

} // namespace DialogFocus
