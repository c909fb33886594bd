#pragma once
#include <QString>

// Text helpers in the forms the program's routines are written in.
// Positions are counted from 1, as the routines count them; text comparisons
// ignore case unless the name says otherwise.
namespace Text {

// Equality without regard to case (full Unicode case folding).
bool Equals(const QString &a, const QString &b);

// The number at the start of s, after leading blanks: "12abc" gives 12,
// "&hFF" gives 255, text that does not start with a number gives 0.
double Val(const QString &s);

// A number as a 32-bit Integer holds it: the fraction dropped, held at the
// limits of the type, NaN as 0. IntVal is Val read that way.
int ToInt32(double value);
inline int IntVal(const QString &s) {
    return ToInt32(Val(s));
}

// Decimal text of a number; whole numbers carry no decimal point and reals
// never depend on the locale.
QString Str(double value);
QString Str(long long value);
inline QString Str(int value) {
    return Str(static_cast<long long>(value));
}

// Upper-case hexadecimal without leading zeros (the 32-bit pattern of value).
QString Hex(long long value);

// Position (from 1) of find in source at or after start, without regard to
// case; 0 when absent or when find is empty.
int InStr(const QString &source, const QString &find, int start = 1);

// length characters of s from position start (from 1); all the rest when
// length is negative. Out-of-range parts are cut, never an error.
QString Mid(const QString &s, int start, int length = -1);
QString Left(const QString &s, int count);
QString Right(const QString &s, int count);

// Fields separated by sep (matched without regard to case). CountFields of
// the empty text is 0; NthField counts from 1 and gives "" beyond the end.
int CountFields(const QString &s, const QString &sep);
QString NthField(const QString &s, const QString &sep, int n);

// Every occurrence of find replaced, matched without regard to case.
QString ReplaceAll(const QString &s, const QString &find, const QString &with);

// Four-character codes ('VgNa', 'JPEG') to and from their 32-bit form,
// one byte per character in MacRoman order (the codes are plain ASCII).
quint32 CodeFromText(const QString &code);
QString TextFromCode(quint32 code);
// A code as a user or a script may give one: at most four characters, each a
// printable Latin-1 character, so that it survives the 32-bit form and the
// property lists unchanged. The empty code is one ("no creator").
bool IsUserCode(const QString &code);

} // namespace Text
