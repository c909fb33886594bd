#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

// Drives the event loop until done() holds or the time is up; returns done().
inline bool PumpUntil(const std::function<bool()> &done, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

inline void PumpFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
