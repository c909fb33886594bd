#pragma once
#include <QString>
#include <QStringList>

// Rules for file names shared by every part of the program, so that a name
// is judged and compared the same way wherever it comes from.
namespace Files {

// The longest name, in bytes of its UTF-8 form, that the file system takes.
constexpr int MaxNameBytes = 255;

// True when name can be used as exactly one file name: not empty, no "/" and
// no NUL, not "." or "..", at most MaxNameBytes bytes. Every name that comes
// from outside (a document, a settings file, a command, a typed field) must
// pass this before it is joined to a folder.
bool IsOneComponent(const QString &name);

// True when name holds a line break, a tab or another control character
// (C0, DEL, C1). The file system takes such names, but a name the user gives
// (a page, a set, a rename) that holds one is a slip, and it would break the
// lines of every list and log that shows it.
bool HasControlCharacter(const QString &name);

// name as a message can show it on one line: each control character as
// \xHH (and a backslash as \x5C), all else as it is.
QString PrintableName(const QString &name);

// The order of a folder's entries: names compared without regard to case,
// ties broken by their UTF-8 bytes, so the order is total and stable.
// Negative, zero or positive like strcmp.
int CompareNames(const QString &a, const QString &b);

// True when the two names are the same without regard to case (the test that
// finds a child whose name differs only in case).
bool NamesMatch(const QString &a, const QString &b);

// AppleDouble companions carry a file's Mac metadata beside it as "._name";
// they are never shown as entries of a folder.
bool IsCompanionName(const QString &name);
QString CompanionName(const QString &name);

// The entries of folder (hidden ones aside) whose names are not valid in the system's encoding
// (a Latin-1 "caf\xE9.jpg" where names are UTF-8): such a name does not come
// back to the same bytes through a QString (QFile::decodeName, then
// encodeName), so the file cannot be reached by it, and the listing leaves it
// out. Each is given as its printable ASCII with the other bytes as \xHH,
// in byte order, for a message to name them. Empty when the folder does
// not open.
QStringList UndecodableNames(const QString &folder);

} // namespace Files
