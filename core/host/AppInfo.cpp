#include "core/host/AppInfo.h"

namespace AppInfo {

QString Identifier() {
    return QStringLiteral("org.vignora.Vignora");
}
QString Name() {
    return QStringLiteral("Vignora");
}

} // namespace AppInfo
