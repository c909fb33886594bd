#include "framework/core/AccessKeys.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>

// A menu the program fills in gives each item a key none before it has:
// the catalogue's own while it is free, else a free letter of the item's
// text, the first of a word (from the given place on) before the others;
// an "&" of the text itself stays one.
TEST(AccessKeys, WithFreeKeyKeepsTheOwnKeyOrTakesAFreeLetter) {
    struct Case {
        const char *marked, *taken;
        int from;
        const char *shown, *key;
    } cases[] = {
        {"&Save", "", 0, "&Save", "s"},
        {"&Save", "s", 0, "S&ave", "a"},
        {"Flip &horizontal", "h", 0, "&Flip horizontal", "f"},
        {"Flip &horizontal", "hf", 0, "F&lip horizontal", "l"},
        {"Tom && Jerry", "t", 0, "Tom && &Jerry", "j"},
        {"B&&W", "bw", 0, "B&&W", ""},
        // A name in a path: its letters before the folders'.
        {"/home/me/Photos/", "", 9, "/home/me/&Photos/", "p"},
        {"/home/me/Photos/", "p", 9, "/home/me/P&hotos/", "h"},
        {"/home/me/Photos/", "phots", 9, "/home/&me/Photos/", "m"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.marked);
        QSet<QChar> taken;
        for (QChar k : QString::fromUtf8(c.taken))
            taken.insert(k);
        const QSet<QChar> before = taken;
        EXPECT_EQ(AccessKeys::WithFreeKey(QString::fromUtf8(c.marked), taken, c.from),
                  QString::fromUtf8(c.shown));
        EXPECT_EQ(AccessKeys::Plain(QString::fromUtf8(c.shown)),
                  AccessKeys::Plain(QString::fromUtf8(c.marked)));
        QSet<QChar> expected = before;
        if (*c.key)
            expected.insert(QLatin1Char(*c.key));
        EXPECT_EQ(taken, expected);
    }
}
