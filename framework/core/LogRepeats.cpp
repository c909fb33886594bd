#include "framework/core/LogRepeats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace LogRepeats {

namespace {

// How long a line stays known after it last came.
constexpr qint64 kQuietMs = 1000;
// How many lines are known at most: the oldest one's count is written to
// make room.
constexpr std::size_t kKnown = 256;

struct Known {
    int repeats = 0; // how many came after the first
    QElapsedTimer since;
};

QMutex mutex;
Sink sink;
QHash<QString, Known> known;
std::deque<QString> order; // of the known lines' first coming
bool looking = false;      // a look at the known lines is on its way
// A line logged while the log writes (a sink that logs) goes straight out.
thread_local bool writing = false;

void Write(const QString &line) {
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The line is forgotten; it says how many times it came when it came again.
void Forget(const QString &line) {
    const Known k = known.take(line);
    if (k.repeats > 0)
        Write(line + QStringLiteral(" (\u00d7 %1)").arg(k.repeats + 1));
}

void LookLater(qint64 ms);

// The lines quiet for a while are forgotten; the others are looked at
// again when they may be.
void Look() {
    const QMutexLocker lock(&mutex);
    looking = false;
    writing = true;
    qint64 next = -1;
    for (auto it = order.begin(); it != order.end();) {
        const qint64 quiet = known.value(*it).since.elapsed();
        if (quiet >= kQuietMs) {
            Forget(*it);
            it = order.erase(it);
        } else {
            next = next < 0 ? kQuietMs - quiet : std::min(next, kQuietMs - quiet);
            ++it;
        }
    }
    writing = false;
    if (next >= 0)
        LookLater(next);
}

// With the mutex held, from any thread: the look is made on the
// application's thread.
void LookLater(qint64 ms) {
    QCoreApplication *app = QCoreApplication::instance();
    if (looking || !app)
        return;
    looking = true;
    QMetaObject::invokeMethod(
        app, [ms] { QTimer::singleShot(int(ms), QCoreApplication::instance(), Look); },
        Qt::QueuedConnection);
}

void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    const QString line = qFormatLogMessage(type, context, message);
    if (writing) {
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return;
    }
    Take(line);
}

} // namespace

void Take(const QString &line) {
    const QMutexLocker lock(&mutex);
    writing = true;
    auto it = known.find(line);
    if (it != known.end()) {
        ++it->repeats;
        it->since.start();
    } else {
        Write(line);
        Known k;
        k.since.start();
        known.insert(line, k);
        order.push_back(line);
        if (order.size() > kKnown) {
            Forget(order.front());
            order.pop_front();
        }
    }
    writing = false;
    LookLater(kQuietMs);
}

void Flush() {
    const QMutexLocker lock(&mutex);
    writing = true;
    for (const QString &line : order)
        Forget(line);
    order.clear();
    writing = false;
}

void SetSink(Sink newSink) {
    const QMutexLocker lock(&mutex);
    known.clear();
    order.clear();
    sink = std::move(newSink);
}

void Install() {
    qInstallMessageHandler(Handler);
    std::atexit(Flush);
}

} // namespace LogRepeats
