// How long the folder browser takes to walk to a folder among many
// siblings, and what each part of that walk costs: it should grow in step
// with the number of siblings. Go2Folder holds the event loop for all of it;
// the walk of a folder handed over the command bus (Go2FolderSoon) gives
// way every few milliseconds instead. Run by hand:
//   build/bin/vg_bench_folder_tree [count...]      (default: 300 3000 10000)
// For each count it makes that many empty folders beside one folder of one
// picture, walks to it three times (Go2Folder without opening it) and prints
// the best walk, the best walk that also opens the folder (its reader
// started, not waited for), then the cost per sibling of listing the folder,
// of the checks that decide which entries get a row, and of the rows' icons.
#include "bench/browser/BenchProgram.h"
#include "core/images/FileIcons.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "ui/browser/DialogPrev.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double Milliseconds(const QElapsedTimer &clock) {
    return clock.nsecsElapsed() / 1e6;
}

// The best of three runs of work, in milliseconds.
template <typename Work> double Best(Work work) {
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, Milliseconds(clock));
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir home;
    Bench::StartProgram(home);
    const QList<int> counts = Bench::Counts(argc, argv, {300, 3000, 10000});

    Ref<DialogPrevWindow> w = DialogPrev();
    std::printf("%8s %10s %10s %14s %14s %14s\n", "siblings", "walk ms", "open ms", "listing us/1",
                "checks us/1", "icons us/1");
    for (int count : counts) {
        const QString parent = home.filePath(QStringLiteral("Parent%1").arg(count));
        QDir().mkpath(parent + QStringLiteral("/zz Pics"));
        for (int i = 0; i < count; ++i)
            QDir().mkdir(parent + QStringLiteral("/s%1").arg(i, 5, 10, QLatin1Char('0')));
        const Ref<FolderItem> folder = GetFolderItem(parent);
        const double walk =
            Best([&] { w->ListBoxFolder->Go2Folder(parent + QStringLiteral("/zz Pics/"), false); });
        const double open =
            Best([&] { w->ListBoxFolder->Go2Folder(parent + QStringLiteral("/zz Pics/"), true); });
        std::vector<Ref<FolderItem>> entries;
        const double listing = Best([&] { entries = GetFolderItem(parent)->TrueItems(); });
        const double checks = Best([&] {
            for (const Ref<FolderItem> &entry : entries)
                (void)FilesBox::ListsEntry(entry);
        });
        const double icons = Best([&] {
            for (const Ref<FolderItem> &entry : entries)
                (void)ZuvuroFichiers::fileicon(entry, 16);
        });
        const double per = 1000.0 / std::max(1, count);
        std::printf("%8d %10.1f %10.1f %14.2f %14.2f %14.2f\n", count, walk, open, listing * per,
                    checks * per, icons * per);
        // The readers the openings started end before their folders go.
        while (ZuvuroFichiers::ListRebuildRunning())
            QCoreApplication::processEvents();
        QDir(parent).removeRecursively();
    }
    return 0;
}
