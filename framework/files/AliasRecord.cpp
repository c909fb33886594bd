/*
 * Writes a reference to a file or folder as a byte record and finds the item again from it. Create
 * stores the path together with the device and inode numbers, which stay the same when a file is
 * renamed on its volume. Reading tries this layout first and then the classic one, both ending in
 * the same Parsed value. Resolve prefers the recorded identity, at the old path or among its
 * neighbours, and falls back on whatever of the right kind is at the path.
 */
#include "framework/files/AliasRecord.h"

#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <sys/stat.h>

namespace AliasRecord {

namespace {

// "VgAl", version 1, then big-endian: kind (0 file, 1 folder), device,
// inode, path length and the path in UTF-8.
constexpr char kMagic[4] = {'V', 'g', 'A', 'l'};
// The type matters as well as the value: it is streamed as a single byte, and ParseOwn reads one
// back.
constexpr quint8 kVersion = 1;

// A classic record fills in no identity, so Resolve can go by its path alone. hasKind is false
// when the recorded kind is neither file nor folder, and the kind is then not compared.
struct Parsed {
    QString path;
    bool hasIdentity = false;
    bool folder = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool hasKind = false;
};

// stat follows symbolic links, so the identity and kind of a link are those of its target.
bool StatFollow(const QString &path, struct stat &st) {
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), &st) == 0;
}

// out is filled in after the last check, so a failed attempt leaves it untouched for ParseClassic.
bool ParseOwn(const QByteArray &record, Parsed &out) {
    if (record.size() < 4 + 1 + 1 + 8 + 8 + 4 || !record.startsWith(QByteArray(kMagic, 4)))
        return false;
    QDataStream in(record);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(4);
    quint8 version = 0, kind = 0;
    quint64 device = 0, inode = 0;
    quint32 length = 0;
    in >> version >> kind >> device >> inode >> length;
    if (in.status() != QDataStream::Ok || version != kVersion || kind > 1)
        return false;
    // The header takes 26 bytes, so a 30-byte record can hold a path of at most 4. Checking before
    // the buffer is made keeps a damaged length from requesting a huge allocation. Bytes after the
    // path are tolerated.
    if (length > quint32(record.size()) - quint32(in.device()->pos()))
        return false;
    QByteArray path(int(length), '\0');
    if (in.readRawData(path.data(), int(length)) != int(length))
        return false;
    out.path = QString::fromUtf8(path);
    out.hasIdentity = true;
    out.hasKind = true;
    out.folder = kind == 1;
    out.device = device;
    out.inode = inode;
    return true;
}

quint16 U16(const QByteArray &d, int at) {
    return quint16((quint8(d[at]) << 8) | quint8(d[at + 1]));
}

// The original alias service's record: a 150-byte fixed part (its own size
// in bytes 4-5, version 2 in bytes 6-7; the kind in bytes 8-9), then tagged
// fields (tag, length, data padded to an even size) ended by tag -1.
bool ParseClassic(const QByteArray &record, Parsed &out) {
    if (record.size() < 150)
        return false;
    const quint16 size = U16(record, 4);
    const quint16 version = U16(record, 6);
    if (version != 2 || size < 150 || size > record.size())
        return false;
    const quint16 kind = U16(record, 8);
    QString posixPath, mountPoint;
    int at = 150;
    while (at + 4 <= size) {
        const qint16 tag = qint16(U16(record, at));
        const int length = U16(record, at + 2);
        at += 4;
        // A field that claims to run past the record's stated size ends the walk, but the fields
        // already read are still used.
        if (tag == -1 || at + length > size)
            break;
        const QByteArray data = record.mid(at, length);
        if (tag == 18)
            posixPath = QString::fromUtf8(data);
        else if (tag == 19)
            mountPoint = QString::fromUtf8(data);
        // Data of length 5 takes up 6 bytes; without the added pad byte the next tag would be read
        // one byte off.
        at += length + (length & 1);
    }
    if (posixPath.isEmpty())
        return false;
    // The path may be relative to its volume: "a/b" on "/Volumes/D" becomes "/Volumes/D/a/b". A
    // path with a leading slash also gets the mount point in front, unless that is empty or "/".
    if (!posixPath.startsWith(QLatin1Char('/'))) {
        if (mountPoint.isEmpty())
            mountPoint = QStringLiteral("/");
        if (!mountPoint.endsWith(QLatin1Char('/')))
            mountPoint += QLatin1Char('/');
        posixPath = mountPoint + posixPath;
    } else if (!mountPoint.isEmpty() && mountPoint != QLatin1String("/")) {
        posixPath = mountPoint + posixPath;
    }
    out.path = posixPath;
    out.hasKind = kind <= 1;
    out.folder = kind == 1;
    return true;
}

bool Parse(const QByteArray &record, Parsed &out) {
    return ParseOwn(record, out) || ParseClassic(record, out);
}

bool Matches(const struct stat &st, const Parsed &p) {
    return quint64(st.st_dev) == p.device && quint64(st.st_ino) == p.inode;
}

} // namespace

QByteArray Create(const Ref<FolderItem> &item) {
    if (!item)
        throw NilObjectException(QStringLiteral("alias record of a missing item"));
    const QString path = item->NativePath();
    struct stat st {};
    // A record can be made for a path that stat cannot reach: the identity stays 0 and the kind is
    // what Directory() answers.
    quint64 device = 0, inode = 0;
    bool folder = item->Directory();
    if (StatFollow(path, st)) {
        device = quint64(st.st_dev);
        inode = quint64(st.st_ino);
        folder = S_ISDIR(st.st_mode);
    }
    QByteArray record;
    QDataStream out(&record, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out.writeRawData(kMagic, 4);
    const QByteArray utf8 = path.toUtf8();
    // Order and integer widths must mirror the reads in ParseOwn; the path "/a" gives 28 bytes in
    // all.
    out << kVersion << quint8(folder ? 1 : 0) << device << inode << quint32(utf8.size());
    out.writeRawData(utf8.constData(), int(utf8.size()));
    return record;
}

// The disk is not consulted, so the path may no longer exist; an unreadable record gives an empty
// string.
QString RecordedPath(const QByteArray &record) {
    Parsed p;
    return Parse(record, p) ? p.path : QString();
}

Ref<FolderItem> Resolve(const QByteArray &record) {
    Parsed p;
    if (record.isEmpty() || !Parse(record, p) || !p.path.startsWith(QLatin1Char('/')))
        return {};
    Ref<FolderItem> item = GetFolderItem(p.path);
    if (!item)
        return {};
    struct stat st {};
    const bool present = StatFollow(item->NativePath(), st);
    if (p.hasIdentity) {
        if (present && Matches(st, p))
            return item;
        // Renamed inside its folder: look for the same file among the entries.
        if (Ref<FolderItem> parent = item->Parent(); parent && parent->Directory()) {
            // Costs one stat for each entry until a match. A file moved to another folder is not
            // found this way.
            const QStringList names = parent->EntryNames();
            for (const QString &name : names) {
                struct stat other {};
                // Under the root a plain join would give "//name".
                const QString candidate = parent->NativePath() == QLatin1String("/")
                                              ? QLatin1Char('/') + name
                                              : parent->NativePath() + QLatin1Char('/') + name;
                if (StatFollow(candidate, other) && Matches(other, p))
                    return GetFolderItem(candidate);
            }
        }
    }
    // Reached without an identity match too, so a file replaced by a new one of the same name
    // still resolves by its path.
    if (!present)
        return {};
    // A folder now standing where a file was recorded, or the reverse, is not accepted.
    if (p.hasKind && bool(S_ISDIR(st.st_mode)) != p.folder)
        return {};
    return item;
}

} // namespace AliasRecord
