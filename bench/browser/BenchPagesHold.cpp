// How long make pages holds the browser window: no turn of the main loop
// should pass 100 ms while it works on a folder of camera photographs open
// in the window, its first picture shown. Run by hand:
//   build/bin/vg_bench_pages_hold [count]        (default: 600)
// It makes a few large JPEGs once (5120 x 2880 and 5640 x 3172, busy enough
// to weigh what a camera's do; kept in the system's temporary folder) and
// that many copies of them in a temporary folder, opens the folder through
// the folder browser, waits until the program is idle, shows the first
// picture, and starts make pages as the toolbar's command does, with the
// default settings (thumbnails, the pictures resized to 512 pixels).
// Meanwhile a timer measures every gap of the main loop. It prints the
// run's time, the longest gap and the gaps over 100 ms.
//
// VG_BENCH_STALLS=1 also prints where the main thread was, each time it has
// not turned for 100 ms (a stack every 50 ms of a stall, from a watchdog
// thread), to find what holds it.
#include "app/CommandStarters.h"
#include "bench/browser/BenchProgram.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "ui/browser/DialogPrev.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<qint64> lastTurn{0};
std::atomic<bool> watching{false};
pthread_t mainThread;

qint64 NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PrintStack(int) {
    void *frames[48];
    const int n = backtrace(frames, 48);
    const char line[] = "-- the main thread, held:\n";
    (void)!write(2, line, sizeof line - 1);
    backtrace_symbols_fd(frames, n, 2);
}

// Samples the main thread's stack while it does not turn.
void Watch() {
    while (watching) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (NowMs() - lastTurn > 100)
            pthread_kill(mainThread, SIGUSR2);
    }
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Bench::StartProgram(home);
    const int count = Bench::Counts(argc, argv, {600}).first();
    QStringList done;
    ZuvuroErreurs::SetNotificationSink(
        [&](const QString &name, const QString &, const QString &) { done << name; });

    std::printf("making the photographs...\n");
    std::fflush(stdout);
    const QStringList samples = Bench::CameraPhotos();
    const QString folder = home.filePath(QStringLiteral("Photos"));
    QDir().mkpath(folder);
    for (int k = 0; k < count; ++k)
        QFile::copy(samples.at(k % samples.size()),
                    folder + QStringLiteral("/IMG_%1.jpg").arg(k, 4, 10, QLatin1Char('0')));

    Ref<DialogPrevWindow> w = DialogPrev();
    w->Show();
    ListBox *list = w->ListPreview;
    w->ListBoxFolder->Go2Folder(folder + QLatin1Char('/'), true);
    while (list->ListCount() < count || ZuvuroFichiers::ListRebuildRunning())
        QCoreApplication::processEvents();
    list->SetListIndex(0);
    list->Tree()->setFocus();
    while (!Bench::Idle()) {
    }

    const bool stacks = qEnvironmentVariableIsSet("VG_BENCH_STALLS");
    std::thread watchdog;
    QTimer turns;
    if (stacks) {
        mainThread = pthread_self();
        std::signal(SIGUSR2, PrintStack);
        lastTurn = NowMs();
        QObject::connect(&turns, &QTimer::timeout, [] { lastTurn = NowMs(); });
        turns.start(1);
        watching = true;
        watchdog = std::thread(Watch);
    }
    const Bench::StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    ZuvuroInterface::MakePages(GetFolderItem(folder), false);
    while (!done.contains(QStringLiteral("Make all completed")) || Thread::ActiveCount() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = clock.elapsed() / 1000.0;
    watching = false;
    if (watchdog.joinable())
        watchdog.join();

    std::printf("make pages on %d photographs open in the window: %.1f s\n", count, seconds);
    std::printf("  longest main-loop stall %.0f ms; %d stalls over 100 ms, %.0f ms in all\n",
                stalls.LongestMs(), stalls.Stalls(), stalls.OverMs());
    KillAllThreads();
    ZuvuroStrings::DirtyDoc = false;
    w->Close(true);
    return stalls.LongestMs() > 100 ? 1 : 0;
}
