#pragma once
#include <QEvent>
#include <QObject>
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

} // namespace detail
