/*
 * Provides case-blind text functions that map positions counted from 1 onto QString's indexes from
 * 0, forgiving conversions between text and numbers, and the packing of four-character codes into
 * 32 bits. Nothing here keeps state. Unusable input yields a neutral result, such as 0, an empty
 * string or the text unchanged, instead of an error.
 */
#include "framework/core/Strings.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Text {

bool Equals(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

double Val(const QString &s) {
    QString t = s.trimmed();
    if (t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        bool ok = false;
        int end = 2;
        while (end < t.size() && std::isxdigit(t.at(end).toLatin1()))
            ++end;
        // "&h" without digits, or with a value too large for 64 bits, fails the conversion and
        // gives 0.
        quint64 v = t.mid(2, end - 2).toULongLong(&ok, 16);
        return ok ? static_cast<double>(v) : 0.0;
    }
    // The longest leading decimal number, always with "." as the point: the
    // user's locale must never change what a settings file means.
    std::string latin = t.toStdString();
    const char *begin = latin.c_str();
    const char *last = begin + latin.size();
    bool negative = false;
    if (begin < last && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // The sign is already consumed, and from_chars would accept a second minus as well as "inf"
    // and "nan"; demanding a digit or a point here turns those into 0.
    if (begin == last || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.'))
        return 0.0;
    double v = 0.0;
    auto [end, ec] = std::from_chars(begin, last, v, std::chars_format::general);
    if (ec != std::errc() || end == begin || !std::isfinite(v))
        return 0.0;
    return negative ? -v : v;
}

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined. 3.9 becomes 3 and -3.9 becomes -3.
int ToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString Str(double value) {
    // Below 1e15 a whole number is printed in full through long long; from there on the 15-digit
    // form takes over, so 1e15 gives "1e+15".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

QString Str(long long value) {
    return QString::number(value);
}

QString Hex(long long value) {
    // The cast keeps the low 32 bits: -1 gives "FFFFFFFF".
    return QString::number(static_cast<quint32>(value), 16).toUpper();
}

int InStr(const QString &source, const QString &find, int start) {
    if (find.isEmpty())
        return 0;
    start = std::max(start, 1);
    // InStr("abcabc", "B", 3) searches from index 2, finds index 4 and returns 5.
    qsizetype at = source.indexOf(find, start - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : static_cast<int>(at) + 1;
}

QString Mid(const QString &s, int start, int length) {
    if (start < 1) {
        // Positions before 1 use up part of the length: start -1 with length 5 covers -1 to 3, so
        // the first 3 characters remain. A negative length keeps its meaning of "all the rest".
        if (length >= 0)
            length = std::max(0, length - (1 - start));
        start = 1;
    }
    if (start > s.size())
        return {};
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

QString Left(const QString &s, int count) {
    return count <= 0 ? QString() : s.left(count);
}
QString Right(const QString &s, int count) {
    return count <= 0 ? QString() : s.right(count);
}

int CountFields(const QString &s, const QString &sep) {
    if (s.isEmpty())
        return 0;
    if (sep.isEmpty())
        return 1;
    // Empty fields count, so "a,,b" has 3.
    return static_cast<int>(s.split(sep, Qt::KeepEmptyParts, Qt::CaseInsensitive).size());
}

QString NthField(const QString &s, const QString &sep, int n) {
    if (n < 1 || s.isEmpty())
        return {};
    if (sep.isEmpty())
        return n == 1 ? s : QString();
    // The whole text is split again on each call, so a loop over many fields is better served by
    // one split.
    const QStringList parts = s.split(sep, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

QString ReplaceAll(const QString &s, const QString &find, const QString &with) {
    // Qt would match an empty find between the characters and insert the replacement there.
    if (find.isEmpty())
        return s;
    QString out = s;
    return out.replace(find, with, Qt::CaseInsensitive);
}

quint32 CodeFromText(const QString &code) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) {
        // Short codes are padded with spaces: "AB" becomes 0x41422020, and TextFromCode returns it
        // with both spaces. Characters past the fourth are ignored, and one outside Latin-1
        // becomes a zero byte.
        uchar c = i < code.size() ? static_cast<uchar>(code.at(i).toLatin1()) : ' ';
        v = (v << 8) | c;
    }
    return v;
}

bool IsUserCode(const QString &code) {
    if (code.size() > 4)
        return false;
    for (QChar c : code) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > 0xFF)
            return false;
    }
    return true;
}

QString TextFromCode(quint32 code) {
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8)
        s += QChar(static_cast<ushort>((code >> shift) & 0xFF));
    return s;
}

} // namespace Text
