/*
 * Keeps Finder info in an extended attribute and the resource fork in an AppleDouble companion,
 * which carries a second copy of the Finder info. Reading tries the attribute, then the
 * companion's entry; writing sets or removes the attribute, then updates a companion that already
 * exists. Attribute changes by path first ask the current run's places for a descriptor and fall
 * back to the path when no place holds the entry. Companion changes parse the old file, alter its
 * entries and replace it whole through WriteFileAtomically.
 */
#include "framework/files/MacMetadata.h"

#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderAnchor.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace MacMetadata {

namespace {
QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}
} // namespace

QString CompanionPath(const QString &path) {
    QFileInfo fi(path);
    // QFileInfo gives "." for a bare name and "/" for a file in the root, so the slash is added on
    // demand: "a" becomes "./._a", and "/a" becomes "/._a" rather than "//._a".
    QString dir = fi.path();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + Files::CompanionName(fi.fileName());
}

std::optional<QByteArray> ReadAttribute(const QString &path, const char *name) {
    QByteArray p = native(path);
    // The size is asked first and the value read second, so another process can change the
    // attribute in between. A value that shrank is truncated to what was read; one that grew gives
    // ERANGE and another round, three at most. An attribute of zero length comes back as an empty
    // array, not as nullopt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ssize_t size = ::getxattr(p.constData(), name, nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(static_cast<qsizetype>(size), '\0');
        ssize_t got = ::getxattr(p.constData(), name, value.data(), value.size());
        if (got >= 0) {
            value.truncate(got);
            return value;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {
// The attributes of an entry under the current run's places are changed
// through the entry itself, opened from the run's descriptors: never those
// of what a link put there leads to. -1 with errno set when it cannot be
// opened so; -2 when no place of the run holds it (its path serves).
int OpenHeldEntry(const QString &path) {
    const auto places = Files::RunPlaces::Current();
    if (!places)
        return -2;
    const Files::RunPlaces::Reached at = places->Reach(path);
    if (!at.Anchored)
        return -2;
    // The entry belongs to a place of the run but could not be reached. Returning -1 rather than
    // -2 keeps callers from retrying through the path, which could follow a link.
    if (at.Error) {
        errno = at.Error;
        return -1;
    }
    // O_NOFOLLOW makes a link in the last position fail, and O_NONBLOCK keeps a FIFO from stalling
    // the open. Reading rights suffice because the f*xattr calls check the inode's permissions,
    // not the descriptor's mode. The caller closes the descriptor.
    return ::openat(at.Folder->Descriptor(), at.Name.constData(),
                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
} // namespace

bool WriteAttribute(const QString &path, const char *name, const QByteArray &value) {
    const int fd = OpenHeldEntry(path);
    if (fd == -2)
        return ::setxattr(native(path).constData(), name, value.constData(), value.size(), 0) == 0;
    if (fd < 0)
        return false;
    const bool written = WriteAttribute(fd, name, value);
    // close may overwrite errno, so the cause of a failed write is kept across it for the caller.
    const int e = errno;
    ::close(fd);
    errno = e;
    return written;
}

bool WriteAttribute(int fd, const char *name, const QByteArray &value) {
    return ::fsetxattr(fd, name, value.constData(), value.size(), 0) == 0;
}

bool RemoveAttribute(const QString &path, const char *name) {
    const int fd = OpenHeldEntry(path);
    if (fd == -1)
        return false;
    const int removed =
        fd == -2 ? ::removexattr(native(path).constData(), name) : ::fremovexattr(fd, name);
    const int e = errno;
    if (fd >= 0)
        ::close(fd);
    // An attribute that was not there counts as removed, so clearing Finder info twice succeeds
    // both times.
    return removed == 0 || e == ENODATA;
}

bool CopyFinderInfoAttribute(const QString &from, int toFd) {
    auto value = ReadAttribute(from, FinderInfoAttribute);
    // Nothing to copy is success, and an attribute the target already has is then left alone.
    if (!value)
        return true;
    return WriteAttribute(toFd, FinderInfoAttribute, *value);
}

bool CopyFinderInfoAttribute(const QString &from, const QString &to) {
    auto value = ReadAttribute(from, FinderInfoAttribute);
    if (!value)
        return true;
    return WriteAttribute(to, FinderInfoAttribute, *value);
}

std::optional<MacFormats::FinderInfo> ReadFinderInfo(const QString &path) {
    // An attribute shorter than 32 bytes is passed over as if absent, since ParseFinderInfo would
    // raise on it; the companion then gets its turn.
    if (auto value = ReadAttribute(path, FinderInfoAttribute);
        value && value->size() >= MacFormats::FinderInfoSize)
        return MacFormats::ParseFinderInfo(*value);
    QFile companion;
    if (!Files::OpenForReading(companion, CompanionPath(path)) ||
        companion.size() > 64 * 1024 * 1024)
        return std::nullopt;
    try {
        auto file = MacFormats::ParseAppleDouble(companion.readAll());
        if (const auto *entry = file.Find(MacFormats::EntryFinderInfo))
            return MacFormats::ParseFinderInfo(entry->Data);
    } catch (const FormatException &) {
        // A garbled companion holds no usable codes; the file simply has none.
    }
    return std::nullopt;
}

bool WriteFinderInfo(const QString &path, const MacFormats::FinderInfo &info) {
    // The attribute and the companion are tried independently, so on a file system without
    // extended attributes an existing companion can still take the change. A companion is not
    // created here.
    bool attributeOk = info.IsEmpty() ? RemoveAttribute(path, FinderInfoAttribute)
                                      : WriteAttribute(path, FinderInfoAttribute,
                                                       MacFormats::BuildFinderInfo(info));
    bool companionOk = false;
    const QString companionPath = CompanionPath(path);
    QFile companion;
    if (Files::OpenForReading(companion, companionPath)) {
        try {
            auto file = MacFormats::ParseAppleDouble(companion.readAll());
            companion.close();
            file.Set(MacFormats::EntryFinderInfo, MacFormats::BuildFinderInfo(info));
            // Links::Replace puts a new file in place of a link at the companion's name instead of
            // writing to the link's target.
            companionOk = WriteFileAtomically(companionPath, MacFormats::BuildAppleDouble(file),
                                              Files::ReplacementFile::Links::Replace);
        } catch (const FormatException &) {
            // Leave a companion we cannot read as it is.
        }
    }
    return attributeOk || companionOk;
}

namespace {

// Companions are read whole; anything larger is not one of ours.
constexpr qint64 kMaxCompanion = 256LL * 1024 * 1024;

// The exception type decides what WriteCompanionFork does next: FormatException, also raised above
// kMaxCompanion, lets it start a fresh companion, while IOException passes through it, so a
// companion that merely could not be read is not overwritten.
QByteArray ReadCompanion(const QString &companionPath) {
    QByteArray data;
    if (!Files::ReadRegularFile(companionPath, data, kMaxCompanion)) {
        if (errno == EFBIG)
            throw FormatException(
                QStringLiteral("%1 is too large for a companion").arg(companionPath));
        throw IOException(QStringLiteral("cannot read %1").arg(companionPath));
    }
    return data;
}

} // namespace

QByteArray ReadCompanionFork(const QString &path) {
    const QString companionPath = CompanionPath(path);
    if (!QFileInfo::exists(companionPath))
        return {};
    const auto file = MacFormats::ParseAppleDouble(ReadCompanion(companionPath));
    const auto *entry = file.Find(MacFormats::EntryResourceFork);
    return entry ? entry->Data : QByteArray();
}

void WriteCompanionFork(const QString &path, const QByteArray &fork) {
    const QString companionPath = CompanionPath(path);
    MacFormats::AppleDoubleFile file;
    if (QFileInfo::exists(companionPath)) {
        try {
            file = MacFormats::ParseAppleDouble(ReadCompanion(companionPath));
        } catch (const FormatException &) {
            file = {}; // a garbled companion is replaced by a sound one
        }
    }
    // Both entries are taken out so that what remains is what the companion holds besides them;
    // that decides whether it may go. They are added back below: old entries 9, 2, 3 leave 3 and
    // are written as 9, 3, 2, or as 9, 3 when the fork is empty.
    file.Remove(MacFormats::EntryResourceFork);
    file.Remove(MacFormats::EntryFinderInfo);
    if (fork.isEmpty() && file.Entries.empty()) {
        // No fork, no other entry: the companion goes; the Finder info
        // stays in the attribute.
        if (QFileInfo::exists(companionPath) && !Files::RemoveFile(companionPath))
            throw IOException(QStringLiteral("cannot remove %1").arg(companionPath));
        return;
    }
    MacFormats::AppleDoubleFile out;
    // Read while the old companion is still on disk: without an attribute, its entry is the source
    // of these codes. When neither has any, a default Finder info is written.
    const MacFormats::FinderInfo info = ReadFinderInfo(path).value_or(MacFormats::FinderInfo{});
    out.Entries.push_back({MacFormats::EntryFinderInfo, MacFormats::BuildFinderInfo(info)});
    for (auto &e : file.Entries)
        out.Entries.push_back(e);
    if (!fork.isEmpty())
        out.Entries.push_back({MacFormats::EntryResourceFork, fork});
    if (!WriteFileAtomically(companionPath, MacFormats::BuildAppleDouble(out),
                             Files::ReplacementFile::Links::Replace))
        throw IOException(QStringLiteral("cannot write %1").arg(companionPath));
}

bool WriteFileAtomically(const QString &path, const QByteArray &data,
                         Files::ReplacementFile::Links links) {
    Files::ReplacementFile out(path, links);
    if (!out.IsOpen() || !out.Write(data)) {
        errno = out.Error();
        return false;
    }
    // The attribute is copied before Commit, because afterwards path names the new file and the
    // former one's Finder info is out of reach. With Links::Replace, as used for companions, no
    // attribute is copied.
    if (links != Files::ReplacementFile::Links::Replace && QFile::exists(path))
        CopyFinderInfoAttribute(path, out.Handle());
    return out.Commit();
}

} // namespace MacMetadata
