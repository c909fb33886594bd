#pragma once
#include "framework/files/ResourceFork.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The classic Mac file formats, read and written byte for byte as published:
// the Finder info (FInfo + FXInfo, 32 bytes), AppleDouble/AppleSingle
// (RFC 1740) and the Resource Manager's resource file (header, data, map).
// Every parser checks each offset and length against the data it was given
// and raises FormatException for anything that does not fit.
namespace MacFormats {

// Finder info: FInfo (type, creator, flags, location, folder) followed by
// FXInfo (icon id, reserved, script, extended flags, comment, put-away).
struct FinderInfo {
    quint32 Type = 0;
    quint32 Creator = 0;
    quint16 Flags = 0;
    qint16 LocationV = 0;
    qint16 LocationH = 0;
    quint16 Folder = 0;
    QByteArray Extended = QByteArray(16, '\0'); // FXInfo, kept as it came
    bool IsEmpty() const;
};
constexpr int FinderInfoSize = 32;
constexpr quint16 kHasCustomIcon = 0x0400;
constexpr quint16 kIsInvisible = 0x4000;
// Raises FormatException unless data holds at least 32 bytes.
FinderInfo ParseFinderInfo(const QByteArray &data);
QByteArray BuildFinderInfo(const FinderInfo &info);

// AppleDouble / AppleSingle.
constexpr quint32 AppleSingleMagic = 0x00051600;
constexpr quint32 AppleDoubleMagic = 0x00051607;
constexpr quint32 AppleDoubleVersion2 = 0x00020000;
constexpr quint32 EntryDataFork = 1;
constexpr quint32 EntryResourceFork = 2;
constexpr quint32 EntryRealName = 3;
constexpr quint32 EntryFinderInfo = 9;

struct AppleDoubleEntry {
    quint32 ID = 0;
    QByteArray Data;
};
struct AppleDoubleFile {
    quint32 Magic = AppleDoubleMagic;
    quint32 Version = AppleDoubleVersion2;
    std::vector<AppleDoubleEntry> Entries;
    const AppleDoubleEntry *Find(quint32 id) const;
    void Set(quint32 id, const QByteArray &data); // replaces or appends
    void Remove(quint32 id);
};
// True when data starts like an AppleDouble or AppleSingle file.
bool LooksLikeAppleDouble(const QByteArray &data);
AppleDoubleFile ParseAppleDouble(const QByteArray &data);
// Version 2, zero filler, the entries in their order laid out one after the
// other behind the entry descriptors.
QByteArray BuildAppleDouble(const AppleDoubleFile &file);

// Resource file (the fork's content).
// True when data has a resource-file header whose four fields agree with
// each other and with the size (cheap test before ParseResourceFile).
bool LooksLikeResourceFile(const QByteArray &data);
std::vector<Resource> ParseResourceFile(const QByteArray &data);
// The layout the Resource Manager writes: 16-byte header, 240 bytes of
// reserved space, the data (4-byte length then bytes, in resource order),
// then the map (header copy, 8 reserved bytes, attributes, type list,
// reference lists, name list). Raises FormatException when a limit of the
// format is exceeded (id outside int16, name over 255 bytes, more than 65536
// types or references per type, data or names beyond the 24/16-bit offsets).
QByteArray BuildResourceFile(const std::vector<Resource> &resources);

// Names in a map are Pascal strings; ours are MacRoman when the text fits,
// UTF-8 otherwise; they read back as UTF-8 when valid, MacRoman otherwise.
QByteArray EncodeName(const QString &name);
QString DecodeName(const QByteArray &bytes);

} // namespace MacFormats
