#pragma once
#include "framework/files/ResourceFork.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The self-contained resource file of the program's own documents and
// settings sets: an SQLite database whose application_id is the file's type
// code ('VgNd', 'VgNs'), with one table
//   resources(type TEXT, id INTEGER, name TEXT, data BLOB, PRIMARY KEY(type, id))
// in the order of its rowids. sqlite3 and any SQLite browser can read it.
namespace ResourceContainer {

// True when the file begins with the SQLite header.
bool IsContainer(const QString &path);
// The application_id of a container, 0 when not a container.
quint32 ApplicationID(const QString &path);
// Reads every resource; FormatException for a database that is not one of
// ours or is damaged, IOException when it cannot be read.
std::vector<Resource> Read(const QString &path, quint32 *applicationID = nullptr);
// Writes a whole new container beside path in one transaction and renames it
// into place, carrying the Finder info; IOException on failure, the former
// file then being untouched.
void Write(const QString &path, quint32 applicationID, const std::vector<Resource> &resources);

} // namespace ResourceContainer
