/*
 * Judges, compares and shows file names as plain text; only UndecodableNames goes to the disk, to
 * list a folder. The tests for control characters work on whole code points, while lengths and
 * ties are measured on the UTF-8 bytes. PrintableName and UndecodableNames write what cannot be
 * shown in the same \xHH form.
 */
#include "framework/files/FileNames.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <dirent.h>

namespace Files {

bool IsOneComponent(const QString &name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // The limit counts bytes, not characters: 255 times "a" passes, while 128 times "é" makes 256
    // bytes and is refused.
    return name.toUtf8().size() <= MaxNameBytes;
}

namespace {
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}
QString Escaped(char32_t c) {
    return QStringLiteral("\\x") +
           QString::number(uint(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}
} // namespace

bool HasControlCharacter(const QString &name) {
    for (const char32_t c : name.toUcs4())
        if (IsControl(c))
            return true;
    return false;
}

QString PrintableName(const QString &name) {
    QString shown;
    // A tab becomes \x09. The backslash is escaped too, so that a name really holding the text
    // "\x09" is shown differently.
    for (const char32_t c : name.toUcs4())
        shown += IsControl(c) || c == U'\\' ? Escaped(c) : QString::fromUcs4(&c, 1);
    return shown;
}

int CompareNames(const QString &a, const QString &b) {
    int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // "A.jpg" and "a.jpg" tie above; their first bytes, 0x41 and 0x61, then put "A.jpg" first.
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

QStringList UndecodableNames(const QString &folder) {
    std::vector<QByteArray> bad;
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return {};
    while (dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        // The dot test also drops "." and "..".
        if (!name.startsWith('.') && QFile::encodeName(QFile::decodeName(name)) != name)
            bad.push_back(name);
    }
    ::closedir(d);
    std::sort(bad.begin(), bad.end());
    QStringList shown;
    for (const QByteArray &name : bad) {
        QString text;
        for (const char c : name) {
            // Taken as unsigned, since a plain char may be negative and 0xE9 would then fail the
            // range test and print wrongly.
            const uchar b = uchar(c);
            text += b >= 0x20 && b < 0x7F && b != '\\'
                        ? QString(QLatin1Char(c))
                        : QStringLiteral("\\x") +
                              QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        }
        shown << text;
    }
    return shown;
}

} // namespace Files
