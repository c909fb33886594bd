#include "framework/ui/InputState.h"

#include "framework/ui/EventHook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QWheelEvent>

namespace {

std::optional<Qt::KeyboardModifiers> &Held() {
    static std::optional<Qt::KeyboardModifiers> held;
    return held;
}

Qt::KeyboardModifiers Modifiers() {
    if (Held())
        return *Held();
    // The keys as the program's input has told them so far, not as the
    // keyboard holds them now: on a busy machine the events wait in the
    // queue, and a handler that asked the keyboard would read the keys of a
    // later press (Shift already let go for the Left pressed with it).
    return QGuiApplication::keyboardModifiers();
}

QPoint lastPosition;
bool lastPressContextual = false;
bool lastPressKey = false;

class InputFollower : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *e = static_cast<QMouseEvent *>(event);
            lastPosition = e->globalPosition().toPoint();
            lastPressContextual = e->button() == Qt::RightButton;
            lastPressKey = false;
            break;
        }
        case QEvent::KeyPress:
            lastPressKey = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            lastPosition = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            break;
        case QEvent::Wheel:
            lastPosition = static_cast<QWheelEvent *>(event)->globalPosition().toPoint();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace Keyboard {

bool AsyncCommandKey() {
    return Modifiers() & Qt::ControlModifier;
}

bool AsyncOptionKey() {
    return Modifiers() & Qt::AltModifier;
}

bool AsyncShiftKey() {
    return Modifiers() & Qt::ShiftModifier;
}

bool LastPressWasKey() {
    return lastPressKey;
}

void OverrideModifiers(std::optional<Qt::KeyboardModifiers> held) {
    Held() = held;
}

} // namespace Keyboard

namespace Mouse {

QPoint LastPosition() {
    return lastPosition;
}

bool IsContextualClick() {
    return lastPressContextual;
}

void Track() {
    detail::InstallApplicationFilterOnce<InputFollower>();
}

} // namespace Mouse
