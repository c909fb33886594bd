#pragma once
#include <QString>

// The installed fonts by position, as the settings store them: positions in
// the system's family list, counted from 0. The list is taken once per run,
// so a position names the same font in every window and page for as long as
// the program runs. Needs the application object to exist. The names are
// the families alone: Qt names a family that several foundries make with the
// foundry too ("C059 [UKWN]"), which no web browser matches in a page's
// <FONT FACE>, so that part is left out (two positions may then show the
// same name; each still draws its family).
int FontCount();
// The family at that position; out of range raises OutOfBoundsException.
QString Font(int index);
// The family at that position, or the empty text when there is none.
QString FontOrEmpty(int index);

// The family without the foundry Qt may add to it: "C059 [UKWN]" gives "C059".
QString FamilyName(const QString &family);
