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

// How long a line is quiet before its count is written.
constexpr qint64 kQuietMs = 1000;
// How many lines are known at most: the oldest one's count is written to
// make room.
constexpr std::size_t kKnown = 256;

struct Known {
    int times = 1;   // how many times it came
    int written = 1; // how many the log has said so far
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

// Says how many times the line has come, when more than the log has said.
void WriteCount(const QString &line, Known &k) {
    if (k.times == k.written)
        return;
    Write(line + QStringLiteral(" (\u00d7 %1)").arg(k.times));
    k.written = k.times;
}

void Forget(const QString &line) {
    Known k = known.take(line);
    WriteCount(line, k);
}

void LookLater(qint64 ms);

// The lines quiet for a while have their count written; the others are
// looked at again when they may be. A counted line stays known: however
// slowly it comes again (a script on a busy machine), it comes as its
// count, never as a line of its own once more.
void Look() {
    const QMutexLocker lock(&mutex);
    looking = false;
    writing = true;
    qint64 next = -1;
    for (const QString &line : order) {
        Known &k = known[line];
        if (k.times == k.written)
            continue;
        const qint64 quiet = k.since.elapsed();
        if (quiet >= kQuietMs)
            WriteCount(line, k);
        else
            next = next < 0 ? kQuietMs - quiet : std::min(next, kQuietMs - quiet);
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
        ++it->times;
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
