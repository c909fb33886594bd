#pragma once
#include "framework/files/FileAccess.h"
#include "framework/files/MacFormats.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Where a file's Mac metadata lives on Linux: the Finder info in the extended
// attribute user.com.apple.FinderInfo, the resource fork in the AppleDouble
// companion "._name" (whose Finder info entry is kept equal to the attribute).
namespace MacMetadata {

inline constexpr const char *FinderInfoAttribute = "user.com.apple.FinderInfo";

// The Finder info of the file at path: the attribute, else the companion's
// entry; nullopt when neither exists (or both are unreadable).
std::optional<MacFormats::FinderInfo> ReadFinderInfo(const QString &path);
// Writes the attribute (removed when info is empty) and updates the
// companion's entry when there is a companion. False when the file system
// refuses and no companion took the change either.
bool WriteFinderInfo(const QString &path, const MacFormats::FinderInfo &info);

// Raw attribute access; std::nullopt when absent or refused.
std::optional<QByteArray> ReadAttribute(const QString &path, const char *name);
bool WriteAttribute(const QString &path, const char *name, const QByteArray &value);
bool WriteAttribute(int fd, const char *name, const QByteArray &value);
bool RemoveAttribute(const QString &path, const char *name);
// Copies the Finder info attribute from one file to another (or to an open
// descriptor); true when there was nothing to copy.
bool CopyFinderInfoAttribute(const QString &from, int toFd);
bool CopyFinderInfoAttribute(const QString &from, const QString &to);

QString CompanionPath(const QString &path);

// The resource fork of the file at path as the companion keeps it, byte for
// byte; empty when the file has no companion or the companion no fork.
// FormatException for a garbled or oversized companion, IOException when it
// cannot be read.
QByteArray ReadCompanionFork(const QString &path);
// Makes fork the file's resource fork: the companion keeps its other
// entries and its Finder info entry equal to the attribute; an empty fork
// in a companion with nothing else removes the companion (the Finder info
// stays in the attribute). A garbled companion is replaced by a sound one.
// IOException when the companion cannot be written or removed.
void WriteCompanionFork(const QString &path, const QByteArray &fork);

// Writes data to path through a new file in the same folder and a rename,
// so the former file stays whole when anything fails; the former file's Finder
// info and permissions are carried over. A link at path is followed unless
// links says otherwise (a companion is the file's own, never a link's
// target). False on failure (errno kept).
bool WriteFileAtomically(
    const QString &path, const QByteArray &data,
    Files::ReplacementFile::Links links = Files::ReplacementFile::Links::Follow);

} // namespace MacMetadata
