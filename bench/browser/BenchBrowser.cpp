// How soon the browser window shows a large folder, and how soon it is idle
// again: at 10,000 photographs the list should be shown within a second and
// the program idle within three. Run by hand:
//   build/bin/vg_bench_browser [count...]      (default: 2400 10000)
// For each count it makes that many small JPEGs (links to one file), each
// with its line of the folder's descriptions file, in a temporary folder,
// opens the folder through the folder browser as the user
// does, and times the first rows shown, the whole list shown, the end of the
// folder reader and the first moment the event loop stays idle, then the
// worst of a scroll through the list, page by page. It prints the per-photo
// cost of the whole open beside the one at the first count.
#include "bench/browser/BenchProgram.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/threads/Thread.h"
#include "ui/browser/DialogPrev.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

struct Timings {
    double firstRows = 0, listShown = 0, readerDone = 0, idle = 0, worstScroll = 0;
};

Timings Open(const QString &folder, int count) {
    Ref<DialogPrevWindow> w = DialogPrev();
    ListBox *list = w->ListPreview;
    Timings t;
    QElapsedTimer clock;
    clock.start();
    auto ms = [&] { return clock.nsecsElapsed() / 1e6; };
    w->ListBoxFolder->Go2Folder(folder + QLatin1Char('/'), true);
    while (list->ListCount() == 0)
        QCoreApplication::processEvents();
    t.firstRows = ms();
    while (list->ListCount() < count)
        QCoreApplication::processEvents();
    // Shown: what the user sees has been painted once with the full list.
    list->Tree()->viewport()->repaint();
    t.listShown = ms();
    while (ZuvuroFichiers::ListRebuildRunning())
        QCoreApplication::processEvents();
    t.readerDone = ms();
    while (!Bench::Idle()) {
    }
    t.idle = ms();
    QScrollBar *bar = list->Tree()->verticalScrollBar();
    for (int v = 0; v <= bar->maximum(); v += std::max(1, bar->pageStep())) {
        QElapsedTimer step;
        step.start();
        bar->setValue(v);
        list->Tree()->viewport()->repaint();
        t.worstScroll = std::max(t.worstScroll, step.nsecsElapsed() / 1e6);
    }
    return t;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Bench::StartProgram(home);
    const QList<int> counts = Bench::Counts(argc, argv, {2400, 10000});

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    const QString sample = home.filePath(QStringLiteral("sample.jpg"));
    image.save(sample, "JPEG");
    double firstPerPhoto = 0;
    int failures = 0;
    for (int count : counts) {
        const QString folder = home.filePath(QStringLiteral("Photos%1").arg(count));
        QDir().mkpath(folder);
        // Hard links of one file: regular files to the reader, made fast.
        const QByteArray from = QFile::encodeName(sample);
        for (int k = 0; k < count; ++k)
            ::link(from.constData(),
                   QFile::encodeName(folder +
                                     QStringLiteral("/p%1.jpg").arg(k, 5, 10, QLatin1Char('0')))
                       .constData());
        // Each photo described, as in a folder the program has worked in.
        QFile descriptions(folder + QStringLiteral("/descriptions"));
        descriptions.open(QIODevice::WriteOnly);
        for (int k = 0; k < count; ++k)
            descriptions.write(QStringLiteral("Photo number %1\n").arg(k).toUtf8());
        descriptions.close();
        const Timings t = Open(folder, count);
        const double perPhoto = t.idle / count;
        if (firstPerPhoto == 0)
            firstPerPhoto = perPhoto;
        std::printf("%5d photos: first rows %.0f ms, list shown %.0f ms, reader done %.0f ms, "
                    "idle %.0f ms, worst scroll step %.1f ms; %.3f ms a photo (%.2fx the first)\n",
                    count, t.firstRows, t.listShown, t.readerDone, t.idle, t.worstScroll, perPhoto,
                    perPhoto / firstPerPhoto);
        if (count >= 10000 && (t.listShown > 1000 || t.idle > 3000))
            ++failures;
        ZuvuroStrings::DirtyDoc = false;
    }
    KillAllThreads();
    DialogPrev()->Close(true);
    return failures ? 1 : 0;
}
