#pragma once
#include <QString>

// The installed fonts by position, as the settings store them: positions in
// the system's family list, counted from 0. The list is taken once per run,
// so a position names the same font in every window and page for as long as
// the program runs. Needs the application object to exist.
int FontCount();
// The family at that position; out of range raises OutOfBoundsException.
QString Font(int index);
// The family at that position, or the empty text when there is none.
QString FontOrEmpty(int index);
