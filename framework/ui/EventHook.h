#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>

namespace detail {

// Lets a control watch events of a widget it does not subclass. The hook is
// a child of the watched object and goes with it.
class EventHook : public QObject {
  public:
    using Handler = std::function<bool(QObject *watched, QEvent *event)>;
    static EventHook *Install(QObject *target, Handler handler) {
        auto *hook = new EventHook(target, std::move(handler));
        target->installEventFilter(hook);
        return hook;
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        return handler_(watched, event) || QObject::eventFilter(watched, event);
    }

  private:
    EventHook(QObject *parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}
    Handler handler_;
};

// Watches the events of the whole application through one filter of the
// kind: a second call while it lives does nothing. The filter is a child of
// the application and goes with it.
template <class Filter> void InstallApplicationFilterOnce() {
    static QPointer<Filter> installed;
    QCoreApplication *app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = new Filter(app);
    app->installEventFilter(installed);
}

} // namespace detail
