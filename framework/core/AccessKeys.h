#pragma once
#include <QChar>
#include <QSet>
#include <QString>

// A text that marks its access key (the letter Alt and the letter reach) the
// way the toolkit reads it: "&" before the key's letter, "&&" for an "&"
// itself. The text catalogue writes menu and dialog captions that way;
// everything else the program shows or stores is plain.
namespace AccessKeys {

// The text as it reads, without its mark ("&Save" gives "Save", "B&&W" "B&W").
QString Plain(const QString &marked);
// A plain text marked as having no access key, to be shown as it is.
QString Unmarked(const QString &plain);
// The marked letter, in lower case; the null character when none is marked.
QChar Key(const QString &marked);

// marked with a key that none of taken is, for a menu whose items the
// program fills in or picks (the recent lists, the toolbar's items that do
// not fit): its own mark when that key is free, else the first free letter
// or digit of its text from the plain position from on (a word's first
// before the others), then before from; unmarked when none is free. The
// key it ends with joins taken.
QString WithFreeKey(const QString &marked, QSet<QChar> &taken, qsizetype from = 0);

} // namespace AccessKeys
