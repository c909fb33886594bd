/*
 * Keeps a QTimer in step with the period, mode and enabled settings: each setter stores its value
 * and runs Apply, which stops the timer or starts it again.
 */
#include "framework/threads/Timer.h"

#include "framework/threads/Application.h"

#include <QTimer>
#include <algorithm>

Timer::Timer(QObject *parent) : QObject(parent), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &Timer::Fire);
    Apply();
}

Timer::~Timer() = default;

void Timer::SetPeriod(int milliseconds) {
    // A negative period becomes 0, at which Qt fires as soon as the waiting events are handled.
    period_ = std::max(0, milliseconds);
    Apply();
}

void Timer::SetMode(int mode) {
    mode_ = std::clamp(mode, int(ModeOff), int(ModeMultiple));
    Apply();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Apply();
}

void Timer::Reset() {
    Apply();
}

void Timer::Apply() {
    if (!enabled_ || mode_ == ModeOff) {
        timer_->stop();
        return;
    }
    timer_->setSingleShot(mode_ == ModeSingle);
    // Starting a QTimer that is already running stops it first, so every call here begins a full
    // period.
    timer_->start(period_);
}

void Timer::Fire() {
    // A single-shot timer is off once it has fired, and its handler may
    // start it again.
    if (mode_ == ModeSingle)
        mode_ = ModeOff;
    CallGuarded([this] { Event_Action(); });
}

void Timer::Event_Action() {
    if (Action)
        Action();
}
