#include "framework/core/AccessKeys.h"

namespace AccessKeys {

QString Plain(const QString &marked) {
    QString plain;
    plain.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&') && i + 1 < marked.size())
            ++i;
        plain += marked[i];
    }
    return plain;
}

QString Unmarked(const QString &plain) {
    return QString(plain).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QChar Key(const QString &marked) {
    for (qsizetype i = 0; i + 1 < marked.size(); ++i) {
        if (marked[i] != QLatin1Char('&'))
            continue;
        if (marked[i + 1] != QLatin1Char('&'))
            return marked[i + 1].toLower();
        ++i;
    }
    return {};
}

} // namespace AccessKeys
