// How soon the HTML preview shows the new page after a setting changes or
// the picture list is edited, for a folder of 500 pictures, and what showing
// it costs in memory. Run by hand:
//   build/bin/vg_bench_preview [pictures]
// It makes the pictures (640 x 480 JPEGs) in a temporary folder and lists
// them with the folder reader, measures the resident memory of the program
// with its helper processes before the preview is shown, opens the preview
// on the folder and changes the page title through the settings registry,
// timing from the change to the new page being drawn (its new background on
// the screen) and to the engine's end of the load (every picture read; both
// panes hold the page): five times with the default page limit, five times
// with the limit off (every picture on the page). Five times with the page
// limit, it gives a picture a new description through the image list, as the
// picture list does, timing until the page that shows it is handed to the
// view and until its drawing has ended. It then measures the memory again
// with the preview shown at rest.
// The aims: 300 ms with the page limit (a setting or an edit), 1 s with
// every picture on the page, and 150 MB more memory with the preview shown
// than without.
#include "core/host/HostServices.h"
#include "core/images/ImageList.h"
#include "core/images/ReadOrigin.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroHTML.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/EditField.h"
#include "tests/support/host/TestHost.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/preview/PreviewWebView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Kilobytes of a process's memory from /proc: resident (VmRSS), or its
// proportional share (Pss), which counts a page shared by the helper
// processes once in all, not once in each.
long MemoryKB(const QString &pid, const QByteArray &field) {
    QFile status(
        QStringLiteral("/proc/%1/%2")
            .arg(pid, field == "Pss:" ? QStringLiteral("smaps_rollup") : QStringLiteral("status")));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    return 0;
}

QString ParentOf(const QString &pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold blanks.
    const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return rest.size() > 1 ? QString::fromLatin1(rest.at(1)) : QString();
}

// The program and every process it started (the engine's helpers).
struct Memory {
    long own = 0, tree = 0, treeShare = 0;
};
Memory Resident() {
    const QString self = QString::number(getpid());
    Memory m;
    m.own = MemoryKB(self, "VmRSS:");
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (!pid.at(0).isDigit())
            continue;
        for (QString up = pid;
             !up.isEmpty() && up != QLatin1String("1") && up != QLatin1String("0");
             up = ParentOf(up))
            if (up == self) {
                m.tree += MemoryKB(pid, "VmRSS:");
                m.treeShare += MemoryKB(pid, "Pss:");
                break;
            }
    }
    return m;
}

void Rest(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The background the page is drawn on, read in the view's lower left corner
// (below the thumbnails of a short page, beside them on a long one).
QColor Corner(Ref<PreviewHTMLWindow> &w) {
    const QImage drawn = w->Viewer->Grab();
    return drawn.isNull() ? QColor() : drawn.pixelColor(3, drawn.height() - 3);
}

struct Times {
    double drawn = 0, loaded = 0;
};

// Each run changes the title through the registry (the background colour
// with it), and times until the new background is drawn and until the
// engine has ended the load, every picture of the page read.
Times Worst(Ref<PreviewHTMLWindow> &w, const char *label, int count) {
    const SettingsRegistry::Row *title = SettingsRegistry::Find("ZuvuroStrings.PageTitle");
    Times worst;
    for (int run = 0; run < 5; ++run) {
        const QString wanted = QStringLiteral("<TITLE>%1 %2</TITLE>").arg(label).arg(run);
        const QColor colour = run % 2 ? QColor(250, 240, 200) : QColor(200, 230, 250);
        ZuvuroStrings::PutColorhtml = true;
        ZuvuroHTML::ColorHTML = Color::FromQColor(colour);
        QElapsedTimer clock;
        clock.start();
        SettingsRegistry::Assign(*title, QStringLiteral("%1 %2").arg(label).arg(run));
        double drawn = -1;
        while (!w->Viewer->ShownPageText().contains(wanted) ||
               !w->EditFieldHTML->Text().contains(wanted) || drawn < 0) {
            QCoreApplication::processEvents();
            if (drawn < 0 && Corner(w) == colour)
                drawn = clock.nsecsElapsed() / 1e6;
        }
        const double loaded = clock.nsecsElapsed() / 1e6;
        worst.drawn = std::max(worst.drawn, drawn);
        worst.loaded = std::max(worst.loaded, loaded);
        std::printf("%d pictures, %s: new page drawn %.1f ms after the change, its load ended "
                    "after %.1f ms\n",
                    count, label, drawn, loaded);
    }
    return worst;
}

// Each run gives the first picture a new description through the image list
// and times until the page is handed to the view and until the view has
// drawn it.
Times WorstEdits(Ref<PreviewHTMLWindow> &w, int count) {
    Times worst;
    for (int run = 0; run < 5; ++run) {
        const QString text = QStringLiteral("Described %1").arg(run);
        QElapsedTimer clock;
        clock.start();
        ZuvuroFichiers::MyImageFiles(0)->Description = text;
        ZuvuroFichiers::MyImageFiles.Changed(0);
        double handed = -1;
        while (!w->Viewer->ShownPageText().contains(text)) {
            QCoreApplication::processEvents();
            if (handed < 0 && w->Viewer->PageText().contains(text))
                handed = clock.nsecsElapsed() / 1e6;
        }
        const double drawn = clock.nsecsElapsed() / 1e6;
        worst.drawn = std::max(worst.drawn, drawn);
        worst.loaded = std::max(worst.loaded, handed);
        std::printf("%d pictures, a description edited: the page handed to the view %.1f ms after "
                    "the edit, drawn after %.1f ms\n",
                    count, handed, drawn);
    }
    return worst;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallHostServices(&TestSupport::TheTestHost());
    const int count = argc > 1 ? std::atoi(argv[1]) : 500;
    QTemporaryDir dir;
    for (int k = 0; k < count; ++k) {
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(QColor(k % 255, 90, 160));
        image.save(dir.filePath(QStringLiteral("p%1.jpg").arg(k, 4, 10, QLatin1Char('0'))), "JPEG");
    }
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = GetFolderItem(dir.path());
    // Listed as the program lists a folder it opens.
    MakeRef<ReadOrigin>()->Run();
    while (ZuvuroFichiers::ListRebuildRunning())
        QCoreApplication::processEvents();
    if (ZuvuroFichiers::MyImageFiles.Count() != count)
        return 2;
    Rest(500);
    const Memory hidden = Resident();
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    if (!w)
        return 2;
    w->SetSize(900, 800);
    std::printf("engine: %s, page limit %s, %d a page\n", w->Viewer->UsesEngine() ? "yes" : "no",
                ZuvuroStrings::LimitImagePage ? "on" : "off", int(ZuvuroStrings::NumberImagePage));
    QElapsedTimer build;
    build.start();
    PreviewPage page;
    page.Build(ZuvuroFichiers::SelectedFolder);
    std::printf("the page of %d alone: built in %.1f ms\n", int(ZuvuroStrings::NumberImagePage),
                build.nsecsElapsed() / 1e6);
    const Times limited = Worst(w, "limited", count);
    ZuvuroStrings::PutDescription = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Rest(500);
    const Times edits = WorstEdits(w, count);
    Rest(2000);
    const Memory shown = Resident();
    ZuvuroStrings::LimitImagePage = false;
    build.restart();
    page.Build(ZuvuroFichiers::SelectedFolder);
    std::printf("the page of %d alone: built in %.1f ms\n", count, build.nsecsElapsed() / 1e6);
    const Times all = Worst(w, "all", count);
    Rest(2000);
    const Memory shownAll = Resident();
    // Judged by the proportional share: the helpers' resident sizes count
    // the pages they share (the engine's libraries) once in each of them.
    const double grownMB = (shown.treeShare - hidden.treeShare) / 1024.0;
    std::printf("worst: new page drawn %.1f ms after the change with the page limit (%s), "
                "%.1f ms with all on the page (%s); loads ended after %.1f and %.1f ms\n",
                limited.drawn, limited.drawn < 300 ? "within 300 ms" : "TOO SLOW", all.drawn,
                all.drawn < 1000 ? "within one second" : "TOO SLOW", limited.loaded, all.loaded);
    std::printf("worst: a description edit drawn %.1f ms after it (%s), handed to the view "
                "after %.1f ms\n",
                edits.drawn, edits.drawn < 300 ? "within 300 ms" : "TOO SLOW", edits.loaded);
    std::printf("resident, program and helpers: %.1f MB before the preview, %.1f MB shown at "
                "rest (+%.1f MB), %.1f MB with all %d on the page\n",
                hidden.tree / 1024.0, shown.tree / 1024.0, (shown.tree - hidden.tree) / 1024.0,
                shownAll.tree / 1024.0, count);
    std::printf("proportional share, program and helpers: %.1f MB before, %.1f MB shown "
                "(+%.1f MB, %s), %.1f MB all\n",
                hidden.treeShare / 1024.0, shown.treeShare / 1024.0, grownMB,
                grownMB < 150 ? "within 150 MB" : "TOO MUCH", shownAll.treeShare / 1024.0);
    std::printf("resident, the program alone: %.1f MB before, %.1f MB shown, %.1f MB all\n",
                hidden.own / 1024.0, shown.own / 1024.0, shownAll.own / 1024.0);
    w->Close();
    return limited.drawn < 300 && edits.drawn < 300 && all.drawn < 1000 && grownMB < 150 ? 0 : 1;
}
