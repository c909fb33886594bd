#include "framework/graphics/Fonts.h"

#include "framework/core/Exceptions.h"

#include <QFontDatabase>
#include <QStringList>

namespace {
const QStringList &Families() {
    // families() is sorted by name, so the order is the same from run to run
    // while the installed fonts stay the same.
    static const QStringList families = QFontDatabase::families();
    return families;
}
} // namespace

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
