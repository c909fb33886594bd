#pragma once
#include <QString>
#include <QStringList>

// What the texts a user reads must not say, for the tests of the catalogue
// and of the windows.
namespace TestSupport {

// The words of text that name a part of the system the program was first
// made for, which a Linux desktop does not have (the Finder, the Dock,
// QuickTime as a program...); none in a text that names a file format
// ("QuickTime movie", ".mov"). Whole words, without regard to case.
QStringList PlatformWordsIn(const QString &text);

// True for the few texts that are the same in English and in French on
// purpose (a word both languages share, the name of a format, a number);
// any other French text that reads as the English one is English left in
// French.
bool SameInBothLanguages(const QString &text);

} // namespace TestSupport
