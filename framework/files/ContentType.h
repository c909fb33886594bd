#pragma once
#include <QByteArray>
#include <QString>

namespace Files {

// The Mac type code a file's first bytes show, for a file that has none
// stored: on the original system every picture and movie carried its type,
// so a photo named photo.jpeg was a JPEG there whatever its name. Answers
// "JPEG", "PNGf", "GIFf", "MooV" (a QuickTime movie), "MPEG" or "DAVI" (an
// AVI movie), and "" for anything else, an unreadable file included.
QString TypeFromContent(const QString &path);

// The same for the first bytes of a file (at least 16 to tell every kind).
QString TypeFromHead(const QByteArray &head);

// The first 16 bytes of a regular file (fewer for a shorter one, none for
// one that cannot be read), read once for the file as it is
// (framework/files/HeaderMemo.h): its type and whether it is one of the
// program's containers are both told by them.
QByteArray FileHead(const QString &path);

} // namespace Files
