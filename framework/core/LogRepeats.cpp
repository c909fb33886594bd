#include "framework/core/LogRepeats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace LogRepeats {

namespace {

// How long a run of one line stays open for its count.
constexpr qint64 kQuietMs = 1000;

QMutex mutex;
Sink sink;
QString last;         // the line of the run open now
int repeats = 0;      // how many came after the first
bool waiting = false; // a look at the run is on its way
QElapsedTimer sinceRepeat;
// A line written while the log writes (a sink that logs) goes straight out.
thread_local bool writing = false;

void Write(const QString &line) {
    if (sink) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The run that ends says how many it held; the next line starts afresh.
void EndRun() {
    if (repeats > 0)
        Write(last + QStringLiteral(" (\u00d7 %1)").arg(repeats + 1));
    repeats = 0;
    last.clear();
}

void LookAgainLater(qint64 ms);

// The run is ended once it has been quiet for a while; a run still going
// on is looked at again when it may have become quiet.
void LookAtRun() {
    const QMutexLocker lock(&mutex);
    waiting = false;
    if (repeats == 0)
        return;
    const qint64 quiet = sinceRepeat.elapsed();
    if (quiet >= kQuietMs) {
        writing = true;
        EndRun();
        writing = false;
    } else {
        LookAgainLater(kQuietMs - quiet);
    }
}

// Called with the mutex held, from any thread: the look is made by the
// application's thread.
void LookAgainLater(qint64 ms) {
    QCoreApplication *app = QCoreApplication::instance();
    if (waiting || !app)
        return;
    waiting = true;
    QMetaObject::invokeMethod(
        app, [ms] { QTimer::singleShot(int(ms), QCoreApplication::instance(), LookAtRun); },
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
    if (!last.isNull() && line == last) {
        ++repeats;
        sinceRepeat.start();
        LookAgainLater(kQuietMs);
    } else {
        EndRun();
        Write(line);
        last = line;
    }
    writing = false;
}

void Flush() {
    const QMutexLocker lock(&mutex);
    writing = true;
    EndRun();
    writing = false;
}

void SetSink(Sink newSink) {
    const QMutexLocker lock(&mutex);
    last.clear();
    repeats = 0;
    sink = std::move(newSink);
}

void Install() {
    qInstallMessageHandler(Handler);
    std::atexit(Flush);
}

} // namespace LogRepeats
