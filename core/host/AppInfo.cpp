/*
 * Builds the program's identifier, name and version texts. The three version texts take their
 * numbers from the same two constants, so they change together: 4 and 0 give "4.0".
 */
#include "core/host/AppInfo.h"

namespace AppInfo {

QString Identifier() {
    return QStringLiteral("org.vignora.Vignora");
}
QString Name() {
    return QStringLiteral("Vignora");
}
QString Version() {
    return QStringLiteral("%1.%2").arg(VIGNORA_VERSION_MAJOR).arg(VIGNORA_VERSION_MINOR);
}
QString PackageInfo() {
    return QStringLiteral("Vignora Pro %1.%2")
        .arg(VIGNORA_VERSION_MAJOR)
        .arg(VIGNORA_VERSION_MINOR);
}
QString LongVersion() {
    return QStringLiteral("Vignora Pro %1.%2, Copyright Zelvaro")
        .arg(VIGNORA_VERSION_MAJOR)
        .arg(VIGNORA_VERSION_MINOR);
}

} // namespace AppInfo
