#pragma once
#include <QString>

// Small value conversions shared by persistence, the page writers and the
// windows. Booleans travel as "1" and "0" in documents and settings sets.
namespace ZuvuroLogic {

// 1 for true, 0 for false.
int B2I(bool b);
// False for 0, true for any other value.
bool I2B(int i);
// Hexadecimal digits padded to two: "F" gives "0F", "1F" stays, "" gives "0".
QString B2BB(const QString &h);
// True exactly for the text "1".
bool Str2B(const QString &s);
// "1" or "0".
QString B2Str(bool b);
// The minimum of a, b and 0.
int PMin(int a, int b);

} // namespace ZuvuroLogic
