#include "framework/files/FileNames.h"

namespace Files {

bool IsOneComponent(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    return name.toUtf8().size() <= MaxNameBytes;
}

int CompareNames(const QString &a, const QString &b) {
    int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0 ? -1 : 1;
    QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    c = ua.compare(ub);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool NamesMatch(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool IsCompanionName(const QString &name) {
    return name.startsWith(QLatin1String("._"));
}

QString CompanionName(const QString &name) {
    return QStringLiteral("._") + name;
}

} // namespace Files
