/*
 * Reads, removes and places access-key marks in captions. WithFreeKey builds on the others: it
 * tries the key the caption already has, and otherwise strips the marks and sets a new one.
 * Callers share one set of taken letters across a menu, so the order of the calls decides which
 * item gets a letter first.
 */
#include "framework/core/AccessKeys.h"

#include <algorithm>

namespace AccessKeys {

QString Plain(const QString &marked) {
    QString plain;
    plain.reserve(marked.size());
    for (qsizetype i = 0; i < marked.size(); ++i) {
        // The character after "&" is copied unread, so "&&" yields one "&"; a lone "&" at the end
        // stays.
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
        // Steps over the second "&" of a pair, so that in "A&&B" it is not taken for B's mark.
        ++i;
    }
    return {};
}

QString WithFreeKey(const QString &marked, QSet<QChar> &taken, qsizetype from) {
    const QChar own = Key(marked);
    if (!own.isNull() && !taken.contains(own)) {
        taken.insert(own);
        return marked;
    }
    const QString plain = Plain(marked);
    from = std::clamp<qsizetype>(from, 0, plain.size());
    const auto free = [&](qsizetype i) {
        return plain[i].isLetterOrNumber() && !taken.contains(plain[i].toLower());
    };
    const auto wordStart = [&](qsizetype i) { return i == 0 || !plain[i - 1].isLetterOrNumber(); };
    // Word starts win over other letters within each range. With "s" taken, "Save" from 0 fails
    // the first pass and becomes "S&ave" in the second.
    const struct {
        qsizetype begin, end;
        bool wordStarts;
    } passes[] = {
        {from, plain.size(), true}, {from, plain.size(), false}, {0, from, true}, {0, from, false}};
    for (const auto &pass : passes)
        for (qsizetype i = pass.begin; i < pass.end; ++i)
            if (free(i) && (!pass.wordStarts || wordStart(i))) {
                taken.insert(plain[i].toLower());
                return Unmarked(plain.left(i)) + QLatin1Char('&') + Unmarked(plain.mid(i));
            }
    return Unmarked(plain);
}

} // namespace AccessKeys
