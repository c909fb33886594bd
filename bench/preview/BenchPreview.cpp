// How soon the HTML preview shows the new page after a setting changes, for
// a folder of 500 pictures: it should be well under a second. Run by hand:
//   build/bin/vg_bench_preview [pictures]
// It makes the pictures (640 x 480 JPEGs) in a temporary folder, opens the
// preview on it and changes the page title through the settings registry,
// timing from the change to the new page being in both panes with every
// picture of it read: five times with the default page limit (20 a page),
// five times with the limit off (every picture on the page).
#include "core/host/HostServices.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/EditField.h"
#include "framework/ui/HTMLViewer.h"
#include "tests/support/host/TestHost.h"
#include "ui/preview/PreviewHTML.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double Worst(Ref<PreviewHTMLWindow> &w, const char *label, int count) {
    const SettingsRegistry::Row *title = SettingsRegistry::Find("ZuvuroStrings.PageTitle");
    double worst = 0;
    for (int run = 0; run < 5; ++run) {
        const QString wanted = QStringLiteral("<TITLE>%1 %2</TITLE>").arg(label).arg(run);
        QElapsedTimer clock;
        clock.start();
        SettingsRegistry::Assign(*title, QStringLiteral("%1 %2").arg(label).arg(run));
        while (!w->Viewer->PageText().contains(wanted) ||
               !w->EditFieldHTML->Text().contains(wanted))
            QCoreApplication::processEvents();
        const double ms = clock.nsecsElapsed() / 1e6;
        worst = std::max(worst, ms);
        std::printf("%d pictures, %s: new page shown %.1f ms after the change\n", count, label, ms);
    }
    return worst;
}

} // namespace

int main(int argc, char **argv) {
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
    ZuvuroStrings::ShowPreviewWindow = true;
    ZuvuroInterface::RefreshHTMLPreviewWindow();
    Ref<PreviewHTMLWindow> w = PreviewHTMLIfAny();
    if (!w)
        return 2;
    const double limited = Worst(w, "limited", count);
    ZuvuroStrings::LimitImagePage = false;
    const double all = Worst(w, "all", count);
    const double worst = std::max(limited, all);
    std::printf("worst %.1f ms with 20 a page, %.1f ms with all on the page (%s)\n", limited, all,
                worst < 1000 ? "within one second" : "TOO SLOW");
    w->Close();
    return worst < 1000 ? 0 : 1;
}
