#include "app/Startup.h"
#include "core/host/AppInfo.h"
#include "framework/core/ResourceFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char **argv) {
    QApplication qapp(argc, argv);
    qapp.setApplicationName(AppInfo::Name());
    qapp.setDesktopFileName(AppInfo::Identifier());
    qapp.setWindowIcon(QIcon(ResourceFolderPath() + QStringLiteral("/desktop/") +
                             AppInfo::Identifier() + QStringLiteral(".svg")));

    // The files and folders the desktop hands over (the desktop entry's %F),
    // as the items of the OpenDocument event.
    QStringList items;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i)
        items << QFileInfo(args.at(i)).absoluteFilePath();
    return Startup::Main(items);
}
