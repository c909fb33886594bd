/*
 * Small helpers that turn sizes, file names, flags and hexadecimal digits into the forms wanted
 * elsewhere.
 */
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"

#include <algorithm>
#include <cmath>

namespace ZuvuroStrings {

QString StringOf(const QString &s, int n) {
    QString result;
    for (int pass = 1; pass <= n; ++pass)
        result += s;
    return result;
}

QString FormatSize(qint64 bytes) {
    const QString unit = LangOctet();
    if (bytes < 1024)
        return QString::number(bytes) + " " + unit;
    // 1536 bytes give 1.5, rounded to 2 K; 1048575 still falls here and gives 1024 K.
    if (bytes < 1048576)
        return Text::Str(std::round(double(bytes) / 1024.0)) + " K";
    // The megabyte form borrows the unit's first letter ("Mb", "Mo"); the
    // kilobyte form has none.
    return Text::Str(std::round(double(bytes) / 1048576.0)) + " M" + unit.left(1);
}

// Zero or less means no limit: the whole string comes back, not an empty one.
QString Gauche(const QString &s, int n) {
    if (n <= 0)
        return s;
    return s.left(n);
}

QString GetExtensionFromString(const QString &s) {
    const int dot = s.lastIndexOf('.');
    if (dot < 0)
        return {};
    return s.mid(dot + 1);
}

// Cuts at the first dot, GetExtensionFromString at the last: a.tar.gz gives a and gz.
QString GetBodyFromString(const QString &s) {
    const int dot = s.indexOf('.');
    if (dot < 0)
        return s;
    return s.left(dot);
}

} // namespace ZuvuroStrings

namespace ZuvuroLogic {

int B2I(bool b) {
    return b ? 1 : 0;
}

bool I2B(int i) {
    return i != 0;
}

// The &h prefix makes Val read h as hexadecimal: F is 15 and becomes 0F, 10 is 16 and stays.
QString B2BB(const QString &h) {
    if (Text::Val("&h" + h) < 16)
        return "0" + h;
    return h;
}

bool Str2B(const QString &s) {
    return s == QLatin1String("1");
}

QString B2Str(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Zero takes part, so the result is never positive: 3 and 5 give 0, -2 and 5 give -2.
int PMin(int a, int b) {
    return std::min({a, b, 0});
}

} // namespace ZuvuroLogic
