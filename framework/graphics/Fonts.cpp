#include "framework/graphics/Fonts.h"

#include "framework/core/Exceptions.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

namespace {
const QStringList &Families() {
    // families() is sorted by name, so the order is the same from run to run
    // while the installed fonts stay the same. The positions are the list's
    // own; only the names shown and written lose their foundry.
    static const QStringList families = [] {
        QStringList names;
        for (const QString &family : QFontDatabase::families())
            names << FamilyName(family);
        return names;
    }();
    return families;
}
} // namespace

QString FamilyName(const QString &family) {
    static const QRegularExpression foundry(QStringLiteral("\\s+\\[[^\\[\\]]*\\]$"));
    QString name = family;
    name.remove(foundry);
    return name.isEmpty() ? family : name;
}

int FontCount() {
    return int(Families().size());
}

QString Font(int index) {
    const QStringList &f = Families();
    if (index < 0 || index >= f.size())
        throw OutOfBoundsException(QStringLiteral("font %1 of %2").arg(index).arg(f.size()));
    return f.at(index);
}

QString FontOrEmpty(int index) {
    const QStringList &f = Families();
    return index >= 0 && index < f.size() ? f.at(index) : QString();
}
