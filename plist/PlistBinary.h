#pragma once
#include <QByteArray>
#include <QString>

// Conversion between the binary and the XML form of a property list, in
// process, through libplist.
namespace PlistBinary {

bool IsBinary(const QByteArray &bytes);

// The deepest nesting of containers in a binary property list (the top
// container counts 1), walked without recursion; -1 when the file's tables
// are broken or its objects refer to themselves.
int NestingDepth(const QByteArray &bytes);

// Binary to XML. Refuses (false, with why) a file that is broken, refers to
// itself or nests deeper than maxDepth, so that the library never recurses
// without end.
bool ToXml(const QByteArray &binary, int maxDepth, QByteArray &xml, QString &why);

// XML to binary; the result is read back and must give the same tree.
bool FromXml(const QByteArray &xml, QByteArray &binary, QString &why);

} // namespace PlistBinary
