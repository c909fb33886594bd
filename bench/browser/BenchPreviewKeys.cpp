// How the browser window keeps up with a held arrow key over a folder of
// camera photographs: no stall of the main loop should pass 100 ms, and the
// selection should end on the row the keys reached. Run by hand:
//   build/bin/vg_bench_preview_keys [count]        (default: 2000)
// It makes a few large JPEGs once (5120 x 2880 and 5640 x 3172, busy enough
// to weigh what a camera's do; kept in the system's temporary folder) and that many hard links of
// them in a temporary folder, opens the folder through the folder browser, waits until the program
// is idle, selects the first row and presses Down 30 times, 50 ms apart, into the picture list.
// Meanwhile a timer measures every gap of the main loop. It prints the longest gap, the time spent
// in gaps over 100 ms, the row the selection ends on, and how long after the last press the preview
// shows that row's picture.
#include "bench/browser/BenchProgram.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/threads/Thread.h"
#include "ui/browser/DialogPrev.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kPresses = 30;
constexpr int kGapMs = 50;

void Wait(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Bench::StartProgram(home);
    const int count = Bench::Counts(argc, argv, {2000}).first();

    std::printf("making the photographs...\n");
    std::fflush(stdout);
    const QStringList samples = Bench::CameraPhotos();
    qint64 bytes = 0;
    for (const QString &sample : samples)
        bytes += QFileInfo(sample).size();
    std::printf("%lld photographs of %.1f MB on average\n", static_cast<long long>(samples.size()),
                bytes / 1048576.0 / samples.size());
    const QString folder = home.filePath(QStringLiteral("Photos"));
    QDir().mkpath(folder);
    for (int k = 0; k < count; ++k)
        ::link(QFile::encodeName(samples.at(k % samples.size())).constData(),
               QFile::encodeName(folder +
                                 QStringLiteral("/IMG_%1.jpg").arg(k, 4, 10, QLatin1Char('0')))
                   .constData());

    Ref<DialogPrevWindow> w = DialogPrev();
    w->Show();
    ListBox *list = w->ListPreview;
    w->ListBoxFolder->Go2Folder(folder + QLatin1Char('/'), true);
    while (list->ListCount() < count || ZuvuroFichiers::ListRebuildRunning())
        QCoreApplication::processEvents();
    while (!Bench::Idle()) {
    }
    list->SetListIndex(0);
    list->Tree()->setFocus();
    Wait(1500);
    while (!Bench::Idle()) {
    }

    const Bench::StallMeter stalls;
    QElapsedTimer clock;
    clock.start();
    // The presses come as a keyboard's do: one due every 50 ms, and those
    // due while the loop was held up all at once when it turns again.
    int pressed = 0;
    int takenWhenDue = -1;
    qint64 longestPress = 0;
    const qint64 start = clock.nsecsElapsed();
    const qint64 lastDue = start + qint64(kPresses - 1) * kGapMs * 1'000'000;
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        // Where the selection is once the last press is due: how far it
        // trails the keys.
        if (takenWhenDue < 0 && now >= lastDue)
            takenWhenDue = list->ListIndex();
        const int due = std::min(kPresses, int((now - start) / (kGapMs * 1'000'000)) + 1);
        while (pressed < due) {
            const qint64 before = clock.nsecsElapsed();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(list->Tree(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
            QCoreApplication::sendEvent(list->Tree(), &release);
            longestPress = std::max(longestPress, clock.nsecsElapsed() - before);
            ++pressed;
        }
        if (pressed == kPresses && takenWhenDue >= 0)
            keys.stop();
    });
    keys.start(1);
    while (keys.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 lastPress = clock.nsecsElapsed();
    const int rowAfter = list->ListIndex();
    // Shown: the canvas has the copy of that row's picture to paint.
    while (!w->Preview.PictureSrc || ZuvuroStrings::LastIndex != rowAfter)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 shown = clock.nsecsElapsed();

    std::printf("%d photographs, %d presses due %d ms apart, taken in %.0f ms:\n", count, kPresses,
                kGapMs, (lastPress - start) / 1e6);
    std::printf("  longest main-loop stall %.0f ms; %.0f ms in stalls over 100 ms; the longest "
                "press took %.0f ms to handle\n",
                stalls.LongestMs(), stalls.OverMs(), longestPress / 1e6);
    std::printf("  when the last press was due the selection had taken %d of them (row %d); it "
                "ends on row %d\n",
                takenWhenDue, takenWhenDue + 1, rowAfter + 1);
    std::printf("  that row's picture shown %.0f ms after the last press was taken\n",
                (shown - lastPress) / 1e6);
    KillAllThreads();
    ZuvuroStrings::DirtyDoc = false;
    w->Close(true);
    return stalls.LongestMs() > 100 || takenWhenDue < kPresses - 1 || rowAfter != kPresses ? 1 : 0;
}
