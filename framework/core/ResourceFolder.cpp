#include "framework/core/ResourceFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ResourceFolderPath() {
    const QString overridden = qEnvironmentVariable("VIGNORA_RESOURCES");
    if (!overridden.isEmpty())
        return QDir(overridden).absolutePath();
    // applicationDirPath needs the application object; without one (a tool
    // that never made it) the working folder stands in.
    const QString exeDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir::cleanPath(exeDir + "/../share/vignora");
}
