#include "app/CommandLine.h"
#include "app/Startup.h"
#include "core/host/AppInfo.h"
#include "framework/core/LogRepeats.h"
#include "framework/core/ResourceFolder.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>

int main(int argc, char **argv) {
    // Answered before the application object, which would need a display.
    if (const std::optional<int> answered = CommandLine::AnswerWithoutWindows(argc, argv))
        return *answered;
    // A line that the program logs over and over (an alert for each of many
    // commands, a notice of the platform) is written once, with its count.
    LogRepeats::Install();
    QApplication qapp(argc, argv);
    qapp.setApplicationName(AppInfo::Name());
    qapp.setApplicationVersion(AppInfo::Version());
    qapp.setDesktopFileName(AppInfo::Identifier());
    qapp.setWindowIcon(QIcon(ResourceFolderPath() + QStringLiteral("/desktop/") +
                             AppInfo::Identifier() + QStringLiteral(".svg")));

    // The files and folders the desktop hands over (the desktop entry's %F),
    // as the items of the OpenDocument event.
    QString error;
    const std::optional<QStringList> items = CommandLine::Items(QApplication::arguments(), &error);
    if (!items) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 2;
    }
    return Startup::Main(*items);
}
