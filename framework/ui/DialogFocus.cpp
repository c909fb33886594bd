#include "framework/ui/DialogFocus.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

// A top-level widget that blocks other windows while it shows.
bool IsDialog(const QWidget *w) {
    return w->isWindow() && w->isModal() && w->windowType() != Qt::Popup;
}

class FocusKeeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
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
        if (opener.focus && window->isAncestorOf(opener.focus) && opener.focus->isVisible() &&
            opener.focus->isEnabled())
            opener.focus->setFocus(Qt::ActiveWindowFocusReason);
        window->activateWindow();
    }

    QHash<QWidget *, Opener> openers_;
};

} // namespace

namespace DialogFocus {

void Track() {
    static FocusKeeper *keeper = nullptr;
    QCoreApplication *app = QCoreApplication::instance();
    if (keeper || !app)
        return;
    keeper = new FocusKeeper(app);
    QObject::connect(keeper, &QObject::destroyed, [] { keeper = nullptr; });
    app->installEventFilter(keeper);
}

} // namespace DialogFocus
