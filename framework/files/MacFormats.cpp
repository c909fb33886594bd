/*
 * Reads and writes three big-endian layouts held in memory: the 32-byte Finder info, AppleDouble
 * containers and classic resource files. The parsers read through Reader, so a wrong offset or
 * length ends in a FormatException and not in a read outside the data. The builders append field
 * by field and call fail when a count, offset or name does not fit its field. The LooksLike
 * functions answer false for data that does not match, so they can be asked before a parser is
 * tried.
 */
#include "framework/files/MacFormats.h"

#include "framework/files/TextEncoding.h"

#include <QSet>
#include <QtEndian>
#include <map>
#include <set>

namespace {

// Big-endian reads that refuse to look outside the data.
class Reader {
  public:
    // Keeps a reference to data, not a copy, so the array must outlive the reader; what names the
    // format in error messages.
    Reader(const QByteArray &data, const char *what) : d_(data), what_(what) {}
    qint64 size() const { return d_.size(); }
    void check(qint64 offset, qint64 length) const {
        // Compares with size() - offset because offset + length could overflow. With 10 bytes,
        // offset 8 and length 4, 4 > 2 throws; offset 10 with length 0 passes.
        if (offset < 0 || length < 0 || offset > size() || length > size() - offset)
            throw FormatException(QStringLiteral("%1: an offset or length points outside the data")
                                      .arg(QLatin1String(what_)));
    }
    quint8 u8(qint64 at) const {
        check(at, 1);
        return static_cast<quint8>(d_.at(at));
    }
    quint16 u16(qint64 at) const {
        check(at, 2);
        return qFromBigEndian<quint16>(d_.constData() + at);
    }
    quint32 u24(qint64 at) const {
        check(at, 3);
        return (quint32(u8(at)) << 16) | (quint32(u8(at + 1)) << 8) | u8(at + 2);
    }
    quint32 u32(qint64 at) const {
        check(at, 4);
        return qFromBigEndian<quint32>(d_.constData() + at);
    }
    QByteArray bytes(qint64 at, qint64 length) const {
        check(at, length);
        return d_.mid(at, length);
    }

  private:
    const QByteArray &d_;
    const char *what_;
};

void put16(QByteArray &out, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    out.append(b, 2);
}
void put32(QByteArray &out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}
// Overwrites two bytes already in out without a bounds check, so the caller must have made the
// array at least at + 2 long.
void set16(QByteArray &out, qsizetype at, quint16 v) {
    qToBigEndian(v, out.data() + at);
}

[[noreturn]] void fail(const QString &message) {
    throw FormatException(message);
}

constexpr int kResourceHeaderSize = 16;
// The sizes are 16 + 4 + 2 + 2 + 2 + 2, which puts the type list offset at 24 and the name list
// offset at 26.
constexpr int kMapFixedSize = 28; // header copy, next map, file ref, attributes, two offsets
// Id 2, name offset 2, attributes 1, data offset 3, handle 4.
constexpr int kReferenceSize = 12;
// Type code 4, resource count less one 2, offset of its reference list 2.
constexpr int kTypeEntrySize = 8;
constexpr int kDataStart = 256; // header plus the space reserved for the system and application

struct ResourceHeader {
    quint32 dataOffset, mapOffset, dataLength, mapLength;
};

// The header's fields, checked against each other and the size.
bool readHeader(const QByteArray &data, ResourceHeader &h) {
    if (data.size() < kResourceHeaderSize)
        return false;
    Reader r(data, "resource file");
    h = {r.u32(0), r.u32(4), r.u32(8), r.u32(12)};
    const qint64 size = data.size();
    if (h.dataOffset < kResourceHeaderSize || h.mapOffset < kResourceHeaderSize)
        return false;
    // Added in 64 bits: in 32 bits an offset of 0xFFFFFFF0 and a length of 0x20 would wrap to 0x10
    // and pass.
    if (qint64(h.dataOffset) + h.dataLength > size || qint64(h.mapOffset) + h.mapLength > size)
        return false;
    // The two extra bytes are the type count, which is there even when the map has no types.
    if (h.mapLength < kMapFixedSize + 2)
        return false;
    return true;
}

} // namespace

namespace MacFormats {

// --- Finder info

bool FinderInfo::IsEmpty() const {
    // The last test holds for an Extended of no bytes as well as for one of zeros.
    return Type == 0 && Creator == 0 && Flags == 0 && LocationV == 0 && LocationH == 0 &&
           Folder == 0 && Extended.count('\0') == Extended.size();
}

FinderInfo ParseFinderInfo(const QByteArray &data) {
    // Longer data is accepted and what follows the known fields is ignored.
    if (data.size() < FinderInfoSize)
        fail(QStringLiteral("Finder info: %1 bytes instead of 32").arg(data.size()));
    Reader r(data, "Finder info");
    FinderInfo info;
    info.Type = r.u32(0);
    info.Creator = r.u32(4);
    info.Flags = r.u16(8);
    // Stored as 16 bits and read as signed, so 0xFFFF becomes -1.
    info.LocationV = static_cast<qint16>(r.u16(10));
    info.LocationH = static_cast<qint16>(r.u16(12));
    info.Folder = r.u16(14);
    info.Extended = r.bytes(16, 16);
    return info;
}

QByteArray BuildFinderInfo(const FinderInfo &info) {
    QByteArray out;
    out.reserve(FinderInfoSize);
    put32(out, info.Type);
    put32(out, info.Creator);
    put16(out, info.Flags);
    put16(out, static_cast<quint16>(info.LocationV));
    put16(out, static_cast<quint16>(info.LocationH));
    put16(out, info.Folder);
    // Cut or padded to 16 bytes so that the result keeps its fixed size: 5 bytes given are
    // followed by 11 zeros.
    QByteArray ext = info.Extended.left(16);
    ext.append(QByteArray(16 - ext.size(), '\0'));
    out += ext;
    return out;
}

// --- AppleDouble

const AppleDoubleEntry *AppleDoubleFile::Find(quint32 id) const {
    // The answer points into Entries, so it must not be used after a Set or Remove that changes
    // the list.
    for (const auto &e : Entries)
        if (e.ID == id)
            return &e;
    return nullptr;
}

// An entry already there keeps its place and a new one goes to the end; BuildAppleDouble writes
// them in that order.
void AppleDoubleFile::Set(quint32 id, const QByteArray &data) {
    for (auto &e : Entries) {
        if (e.ID == id) {
            e.Data = data;
            return;
        }
    }
    Entries.push_back({id, data});
}

void AppleDoubleFile::Remove(quint32 id) {
    std::erase_if(Entries, [id](const AppleDoubleEntry &e) { return e.ID == id; });
}

bool LooksLikeAppleDouble(const QByteArray &data) {
    // 26 bytes are the magic number, the version, 16 bytes of filler and the entry count. Beyond
    // this length just the magic number is tested, so ParseAppleDouble can still throw after a
    // true answer.
    if (data.size() < 26)
        return false;
    quint32 magic = qFromBigEndian<quint32>(data.constData());
    return magic == AppleDoubleMagic || magic == AppleSingleMagic;
}

AppleDoubleFile ParseAppleDouble(const QByteArray &data) {
    if (data.size() < 26)
        fail(QStringLiteral("AppleDouble: the file is shorter than its header"));
    Reader r(data, "AppleDouble");
    AppleDoubleFile file;
    file.Magic = r.u32(0);
    if (file.Magic != AppleDoubleMagic && file.Magic != AppleSingleMagic)
        fail(QStringLiteral("AppleDouble: wrong magic number"));
    file.Version = r.u32(4);
    if (file.Version != 0x00010000 && file.Version != AppleDoubleVersion2)
        fail(QStringLiteral("AppleDouble: unknown version %1").arg(file.Version, 0, 16));
    const int count = r.u16(24);
    // Checks the whole entry table before the loop: 2 entries need 26 + 24 = 50 bytes.
    r.check(26, qint64(count) * 12);
    QSet<quint32> seen;
    for (int i = 0; i < count; ++i) {
        const qint64 at = 26 + qint64(i) * 12;
        quint32 id = r.u32(at), offset = r.u32(at + 4), length = r.u32(at + 8);
        if (id == 0)
            fail(QStringLiteral("AppleDouble: entry id 0"));
        // Find and Set stop at the first entry of an id, so a second one could not be reached.
        if (seen.contains(id))
            fail(QStringLiteral("AppleDouble: entry %1 appears twice").arg(id));
        seen.insert(id);
        // The offset counts from the start of the file, not from the end of the table.
        file.Entries.push_back({id, r.bytes(offset, length)});
    }
    return file;
}

QByteArray BuildAppleDouble(const AppleDoubleFile &file) {
    QByteArray out;
    put32(out, file.Magic);
    // Writes version 2 whatever file.Version says, so a version 1 file changes version when it is
    // parsed and built again.
    put32(out, AppleDoubleVersion2);
    out.append(QByteArray(16, '\0'));
    if (file.Entries.size() > 0xFFFF)
        fail(QStringLiteral("AppleDouble: too many entries"));
    put16(out, static_cast<quint16>(file.Entries.size()));
    // The data follow the table in entry order, so offsets can be worked out before any data are
    // written. Two entries of 32 and 100 bytes start at 26 + 24 = 50 and at 82.
    qint64 offset = 26 + qint64(file.Entries.size()) * 12;
    for (const auto &e : file.Entries) {
        if (offset + e.Data.size() > 0xFFFFFFFFLL)
            fail(QStringLiteral("AppleDouble: entries exceed 4 GB"));
        put32(out, e.ID);
        put32(out, static_cast<quint32>(offset));
        put32(out, static_cast<quint32>(e.Data.size()));
        offset += e.Data.size();
    }
    for (const auto &e : file.Entries)
        out += e.Data;
    return out;
}

// --- names

QByteArray EncodeName(const QString &name) {
    bool ok = false;
    QByteArray roman = TextEncoding::ToMacRoman(name, &ok);
    // Nothing in the result tells which encoding was taken; DecodeName has to judge by the bytes
    // alone.
    return ok ? roman : name.toUtf8();
}

QString DecodeName(const QByteArray &bytes) {
    return TextEncoding::DecodeUtf8OrMacRoman(bytes);
}

// --- resource file

bool LooksLikeResourceFile(const QByteArray &data) {
    ResourceHeader h{};
    if (!readHeader(data, h))
        return false;
    Reader r(data, "resource file");
    // The map begins with a copy of the header (zeros in some writers) and
    // its type list follows its fixed part.
    QByteArray copy = r.bytes(h.mapOffset, 16);
    if (copy != data.left(16) && copy.count('\0') != 16)
        return false;
    // These reads stay inside the data because readHeader has required a map of at least 30 bytes.
    quint16 typeList = r.u16(h.mapOffset + 24), nameList = r.u16(h.mapOffset + 26);
    // The name list may start exactly at the map's end, as it does in a file built without names.
    return typeList >= kMapFixedSize && typeList + 2u <= h.mapLength && nameList <= h.mapLength;
}

// Walks from the type list to each type's reference list and on to names and data. Three bases are
// in play: reference lists count from the type list, names from the name list, and data from the
// data area.
std::vector<Resource> ParseResourceFile(const QByteArray &data) {
    ResourceHeader h{};
    if (!readHeader(data, h))
        fail(QStringLiteral("resource file: the header does not match the file's size"));
    Reader file(data, "resource file");
    const QByteArray map = file.bytes(h.mapOffset, h.mapLength);
    Reader m(map, "resource map");
    const qint64 typeList = m.u16(24);
    const qint64 nameList = m.u16(26);
    if (typeList < kMapFixedSize)
        fail(QStringLiteral("resource map: the type list overlaps the map header"));
    if (nameList > map.size())
        fail(QStringLiteral("resource map: the name list lies outside the map"));
    // The mask turns a stored 0xFFFF into 0 types, while a stored 0 means 1.
    const int typeCount = (m.u16(typeList) + 1) & 0xFFFF; // stored as count - 1
    m.check(typeList + 2, qint64(typeCount) * kTypeEntrySize);

    std::vector<Resource> out;
    std::set<std::pair<quint32, int>> seen;
    for (int t = 0; t < typeCount; ++t) {
        const qint64 entry = typeList + 2 + qint64(t) * kTypeEntrySize;
        const quint32 type = m.u32(entry);
        // Not masked like the type count: a stored 0xFFFF means 65536 resources here.
        const int refCount = m.u16(entry + 4) + 1;
        const qint64 refList = typeList + m.u16(entry + 6);
        m.check(refList, qint64(refCount) * kReferenceSize);
        for (int i = 0; i < refCount; ++i) {
            const qint64 ref = refList + qint64(i) * kReferenceSize;
            Resource res;
            res.Type = type;
            res.ID = static_cast<qint16>(m.u16(ref));
            const quint16 nameOffset = m.u16(ref + 2);
            res.Attributes = m.u8(ref + 4);
            const quint32 dataOffset = m.u24(ref + 5);
            // 0xFFFF marks a resource without a name; otherwise a length byte comes before the
            // name's bytes.
            if (nameOffset != 0xFFFF) {
                const qint64 at = nameList + nameOffset;
                const int length = m.u8(at);
                res.Name = DecodeName(m.bytes(at + 1, length));
            }
            // The four bytes of the length field must themselves lie in the data area before they
            // are read.
            if (qint64(dataOffset) + 4 > h.dataLength)
                fail(QStringLiteral("resource map: data of a resource lies outside the data area"));
            const qint64 at = qint64(h.dataOffset) + dataOffset;
            const quint32 length = file.u32(at);
            // Checked against the data area, since Reader knows just the file's end. In an area of
            // 100 bytes, a resource at offset 90 may have 6 bytes of data but not 7.
            if (qint64(dataOffset) + 4 + length > h.dataLength)
                fail(QStringLiteral("resource file: a resource is longer than the data area"));
            res.Data = file.bytes(at + 4, length);
            // When a type and id appear twice, the first resource is kept and later ones are
            // dropped.
            if (seen.insert({res.Type, res.ID}).second)
                out.push_back(std::move(res));
        }
    }
    return out;
}

QByteArray BuildResourceFile(const std::vector<Resource> &resources) {
    // Types in order of first appearance, each with its resources in order.
    std::vector<quint32> types;
    // Holds pointers into resources, which stays unchanged while the map is in use.
    std::map<quint32, std::vector<const Resource *>> byType;
    for (const auto &r : resources) {
        if (r.ID < -32768 || r.ID > 32767)
            fail(QStringLiteral("resource map: id %1 does not fit the classic format").arg(r.ID));
        auto &list = byType[r.Type];
        if (list.empty())
            types.push_back(r.Type);
        list.push_back(&r);
    }
    if (types.size() > 0xFFFF) // 0xFFFF stands for "no types"
        fail(QStringLiteral("resource map: too many types"));

    QByteArray dataArea, names;
    QByteArray typeList, refLists;
    // Needed before the lists are filled, because reference offsets count from the start of the
    // type list. Two types take 2 + 16 = 18 bytes; with 3 resources the names then start at 28 +
    // 18 + 36 = 82.
    const qint64 typeListBytes = 2 + qint64(types.size()) * kTypeEntrySize;
    const qint64 nameListStart =
        kMapFixedSize + typeListBytes + qint64(resources.size()) * kReferenceSize;
    // This limit also keeps the reference list offsets written below within 16 bits.
    if (nameListStart > 0xFFFF)
        fail(QStringLiteral("resource map: too many resources for the classic format"));
    put16(typeList, static_cast<quint16>(types.size() - 1)); // 0xFFFF for none
    for (quint32 type : types) {
        const auto &list = byType[type];
        if (list.size() > 0x10000)
            fail(QStringLiteral("resource map: too many resources of one type"));
        put32(typeList, type);
        put16(typeList, static_cast<quint16>(list.size() - 1));
        // refLists holds the references of the types before this one, so its present size is where
        // this type's list begins.
        put16(typeList, static_cast<quint16>(typeListBytes + refLists.size()));
        for (const Resource *r : list) {
            put16(refLists, static_cast<quint16>(static_cast<qint16>(r->ID)));
            if (r->Name.isEmpty()) {
                put16(refLists, 0xFFFF);
            } else {
                QByteArray n = EncodeName(r->Name);
                // The length is stored in one byte.
                if (n.size() > 255)
                    fail(QStringLiteral("resource map: a name is longer than 255 bytes"));
                // An offset of 0xFFFF would read back as "no name", so a name must start below it.
                if (names.size() >= 0xFFFF)
                    fail(QStringLiteral("resource map: the name list is full"));
                put16(refLists, static_cast<quint16>(names.size()));
                names.append(static_cast<char>(n.size()));
                names += n;
            }
            refLists.append(static_cast<char>(r->Attributes));
            // Tests where this resource starts, which must fit three bytes; the data of the last
            // one may run past that point.
            if (dataArea.size() > 0xFFFFFF)
                fail(QStringLiteral("resource file: the data exceed 16 MB"));
            const quint32 off = static_cast<quint32>(dataArea.size());
            // High byte first, as u24 reads it: 0x012345 is stored as 01 23 45.
            refLists.append(static_cast<char>((off >> 16) & 0xFF));
            refLists.append(static_cast<char>((off >> 8) & 0xFF));
            refLists.append(static_cast<char>(off & 0xFF));
            put32(refLists, 0); // handle, filled in memory only
            put32(dataArea, static_cast<quint32>(r->Data.size()));
            dataArea += r->Data;
        }
    }

    // Fields not set below stay zero: next map, file reference and attributes.
    QByteArray map(kMapFixedSize, '\0');
    set16(map, 24, kMapFixedSize);
    set16(map, 26, static_cast<quint16>(nameListStart));
    map += typeList;
    map += refLists;
    map += names;

    // The file is the header, zeros up to 256, the data area, then the map. With no resources the
    // map starts at 256 and takes 30 bytes.
    const qint64 mapOffset = kDataStart + qint64(dataArea.size());
    if (mapOffset + map.size() > 0x7FFFFFFF)
        fail(QStringLiteral("resource file: too large"));
    QByteArray header;
    put32(header, kDataStart);
    put32(header, static_cast<quint32>(mapOffset));
    put32(header, static_cast<quint32>(dataArea.size()));
    put32(header, static_cast<quint32>(map.size()));
    // The header holds the map's length, so its copy goes in last. It replaces 16 bytes with 16,
    // which leaves the offsets in the map valid.
    map.replace(0, 16, header);

    QByteArray out = header;
    out.append(QByteArray(kDataStart - header.size(), '\0'));
    out += dataArea;
    out += map;
    return out;
}

} // namespace MacFormats
