/*
 * Provides File Manager style references, catalog information, forks and aliases on top of a Unix
 * file system. A record holds an index into a table of paths, with the device and inode the item
 * had; calls that take a record first turn it back into a path through RecordPath, which checks
 * that the same item is still there. Directory numbers are made up per device and inode, volume
 * numbers come from the order of the mounted roots. Open forks sit in a table under their
 * reference numbers, each with its own mark. Failures are mostly returned as OSErr codes, with
 * errno translated by StatusOf.
 */
#include "platform/filesystem/FileManager.h"

#include "framework/files/AliasRecord.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FileManager {

namespace {

// Stands at offset 0 of each record MakeRecord fills; RecordPath refuses a block without it.
constexpr uint32_t kRecordMagic = 0x56674652; // "VgFR"
constexpr int32_t kFirstNodeID = 16;

// The paths records name and the made-up numbers of items, for the run.
// Never destroyed: wrappers held by other statics may still use them while
// the program ends.
struct Tables {
    // Only ever appended to, because records hold indexes into it. pathIndex is the way back, so
    // that one path takes one entry however often it is referenced.
    QStringList paths;
    QHash<QString, int32_t> pathIndex;
    // Keyed by device and inode, so a renamed item keeps its number. nodePaths leads from the
    // number to the path it was last seen under.
    QHash<QPair<quint64, quint64>, int32_t> nodeIDs;
    QHash<int32_t, QString> nodePaths;
    int32_t nextNodeID = kFirstNodeID;
};

Tables &TheTables() {
    static auto *tables = new Tables;
    return *tables;
}

QByteArray Native(const QString &path) {
    return QFile::encodeName(path);
}

// Describes a symbolic link itself, not its target. On failure errno is still set, and callers
// pass it to StatusOf at once.
bool Lstat(const QString &path, struct stat &st) {
    return ::lstat(Native(path).constData(), &st) == 0;
}

// Makes paths comparable as strings: "/a/b//" becomes "/a/b", while "/" alone keeps its slash.
QString Clean(const QString &path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The volumes' roots in the framework's order, read again once a second
// at most (a walk up a folder asks for them at every step).
QStringList VolumeRoots() {
    static QStringList roots;
    static QElapsedTimer age;
    if (!age.isValid() || age.elapsed() > 1000) {
        roots.clear();
        const int n = VolumeCount();
        for (int i = 0; i < n; ++i)
            if (const Ref<FolderItem> v = Volume(i))
                roots << Clean(v->NativePath());
        age.start();
    }
    return roots;
}

// The added slash keeps "/media/disk2" from counting as part of "/media/disk".
bool Contains(const QString &root, const QString &path) {
    return root == QLatin1String("/") || path == root || path.startsWith(root + QLatin1Char('/'));
}

// The volume that holds path: the mounted file system of the longest root
// that contains it.
int VolumeIndexOf(const QString &path, const QStringList &roots) {
    // With the roots "/" and "/mnt/a", the path "/mnt/a/x" lies in both, and the longer one wins
    // with index 1. The result is -1 when no root contains the path.
    int best = -1;
    for (int i = 0; i < roots.size(); ++i)
        if (Contains(roots[i], path) && (best < 0 || roots[i].size() > roots[best].size()))
            best = i;
    return best;
}

bool IsVolumeRoot(const QString &path) {
    return VolumeRoots().contains(path);
}

// Each volume's root gets the same number, so a directory number means something only together
// with its volume. Other items get the next free number when first seen. The path is stored again
// on every call, which lets MakeRefOfDirectory find a folder after a rename once it has been seen
// at its new place.
int32_t NodeIDOf(const QString &path, const struct stat &st) {
    if (IsVolumeRoot(path))
        return kRootDirID;
    Tables &t = TheTables();
    const QPair<quint64, quint64> key(quint64(st.st_dev), quint64(st.st_ino));
    auto it = t.nodeIDs.find(key);
    if (it == t.nodeIDs.end())
        it = t.nodeIDs.insert(key, t.nextNodeID++);
    t.nodePaths.insert(*it, path);
    return *it;
}

// "/a/b" gives "/a"; "/a" has its only slash at 0 and gives "/", as does "/" itself.
QString ParentOf(const QString &path) {
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Any error not listed here comes back as ioErr.
OSErr StatusOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return fnfErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return permErr;
    default:
        return ioErr;
    }
}

// --- open forks

struct ForkState {
    // The resource flag decides which store is in use: bytes when it is set, otherwise file, which
    // is then open. Code must test the flag before touching file, which is null for a resource
    // fork.
    QString path;
    bool resource = false;
    bool write = false;
    int64_t mark = 0;
    QByteArray bytes;            // the resource fork
    std::unique_ptr<QFile> file; // the data fork
};

QMap<int16_t, std::shared_ptr<ForkState>> &Forks() {
    static auto *forks = new QMap<int16_t, std::shared_ptr<ForkState>>;
    return *forks;
}

std::shared_ptr<ForkState> ForkOf(int16_t refNum) {
    return Forks().value(refNum);
}

// Numbers run from 1 to 32767 and then start again at 1, passing over those still open. A closed
// number is therefore not reused at once. 0 means that every number is taken.
int16_t NextRefNum() {
    static int16_t next = 1;
    for (int tries = 0; tries < 32767; ++tries) {
        const int16_t candidate = next;
        next = next == 32767 ? 1 : int16_t(next + 1);
        if (!Forks().contains(candidate))
            return candidate;
    }
    return 0;
}

int64_t SizeOf(const ForkState &fork) {
    return fork.resource ? fork.bytes.size() : fork.file->size();
}

} // namespace

// --- references

OSErr MakeRecord(const QString &path, MemoryBlock &record) {
    const QString p = Clean(path);
    struct stat st {};
    // Only absolute paths are accepted, so a record does not depend on the current directory.
    if (p.isEmpty() || !p.startsWith(QLatin1Char('/')))
        return paramErr;
    if (!Lstat(p, st))
        return StatusOf(errno);
    Tables &t = TheTables();
    auto it = t.pathIndex.find(p);
    if (it == t.pathIndex.end()) {
        t.paths << p;
        it = t.pathIndex.insert(p, int32_t(t.paths.size() - 1));
    }
    // The caller's block is replaced only after the item was found. The layout is the mark at 0,
    // the path index at 4, device at 8, inode at 16, directory number at 24 and volume number at
    // 32; RecordPath and MakeRefOfDirectory read the same offsets.
    record = MemoryBlock(RecordSize);
    record.SetUInt32Value(0, kRecordMagic);
    record.SetLong(4, *it);
    record.SetUInt64Value(8, quint64(st.st_dev));
    record.SetUInt64Value(16, quint64(st.st_ino));
    record.SetLong(24, NodeIDOf(p, st));
    record.SetShort(32, VolumeRefNumOf(p));
    return noErr;
}

// Passing null for path merely checks the record.
OSErr RecordPath(const MemoryBlock &record, QString *path) {
    if (record.Size() < RecordSize || record.UInt32Value(0) != kRecordMagic)
        return paramErr;
    const Tables &t = TheTables();
    const int32_t index = record.Long(4);
    if (index < 0 || index >= t.paths.size())
        return paramErr;
    const QString p = t.paths[index];
    struct stat st {};
    // A path alone is not enough: if the file was deleted and another inode now has its name, the
    // record is stale and gives fnfErr. An item that was moved away is not followed either.
    if (!Lstat(p, st) || quint64(st.st_dev) != record.UInt64Value(8) ||
        quint64(st.st_ino) != record.UInt64Value(16))
        return fnfErr;
    if (path)
        *path = p;
    return noErr;
}

OSErr MakeRefUnicode(const MemoryBlock &parent, const QString &name, MemoryBlock &record) {
    QString folder;
    if (const OSErr status = RecordPath(parent, &folder))
        return status;
    if (!Files::IsOneComponent(name))
        return paramErr;
    if (!QFileInfo(folder).isDir())
        return dirNFErr;
    // The root folder already ends in a slash; joining as usual would give "//name", a second
    // spelling of the same path in the table.
    return MakeRecord(folder == QLatin1String("/") ? QLatin1Char('/') + name
                                                   : folder + QLatin1Char('/') + name,
                      record);
}

// The first root is -1, the third -3, and 0 means no volume. GetVolumeRoot reverses this: -3 gives
// index 2, and 0 gives -1, which is refused. The numbers follow the current list of roots, so they
// can shift when volumes come or go.
int16_t VolumeRefNumOf(const QString &path) {
    const int index = VolumeIndexOf(Clean(path), VolumeRoots());
    return index < 0 ? 0 : int16_t(-(index + 1));
}

OSErr GetVolumeRoot(int16_t vRefNum, MemoryBlock &record) {
    const QStringList roots = VolumeRoots();
    const int index = -int(vRefNum) - 1;
    if (index < 0 || index >= roots.size())
        return nsvErr;
    return MakeRecord(roots[index], record);
}

OSErr MakeRefOfDirectory(int16_t vRefNum, int32_t dirID, MemoryBlock &record) {
    // This number is shared by all roots, so the volume alone decides.
    if (dirID == kRootDirID)
        return GetVolumeRoot(vRefNum, record);
    const QStringList roots = VolumeRoots();
    const int index = -int(vRefNum) - 1;
    if (index < 0 || index >= roots.size())
        return nsvErr;
    // Only numbers that NodeIDOf handed out during this run are known. The folder must also still
    // lie on the volume asked for.
    const QString path = TheTables().nodePaths.value(dirID);
    if (path.isEmpty() || !QFileInfo(path).isDir() || VolumeIndexOf(path, roots) != index)
        return dirNFErr;
    const OSErr status = MakeRecord(path, record);
    // The number must still name the folder it was given to.
    return status == noErr && record.Long(24) != dirID ? dirNFErr : status;
}

// --- catalog information

OSErr GetCatalogInfo(const MemoryBlock &record, int32_t whichInfo, MemoryBlock *catInfo,
                     MemoryBlock *name, MemoryBlock *spec, MemoryBlock *parent) {
    QString path;
    if (const OSErr status = RecordPath(record, &path))
        return status;
    struct stat st {};
    if (!Lstat(path, st))
        return StatusOf(errno);
    const bool root = IsVolumeRoot(path);
    // Each output block is optional and filled in turn, so after a failure the earlier ones may
    // already hold new values. The directory numbers are written whatever whichInfo says; only the
    // permissions depend on it.
    if (catInfo) {
        if (catInfo->Size() < CatalogInfoSize)
            return paramErr;
        catInfo->SetLong(NodeIDOffset, NodeIDOf(path, st));
        if (root) {
            // The climb in FSRef::GetFolderItem ends when it meets this number.
            catInfo->SetLong(ParentDirIDOffset, kRootParentDirID);
        } else {
            struct stat up {};
            const QString folder = ParentOf(path);
            if (!Lstat(folder, up))
                return StatusOf(errno);
            // Asking for the parent's number also records its path, so the number can be given to
            // MakeRefOfDirectory later.
            catInfo->SetLong(ParentDirIDOffset, NodeIDOf(folder, up));
        }
        if (whichInfo & kFSCatInfoPermissions) {
            catInfo->SetUInt32Value(PermissionsOffset, st.st_uid);
            catInfo->SetUInt32Value(PermissionsOffset + 4, st.st_gid);
            // This byte tells what the running process may do: 7 if it can write to the item, else
            // 5. Asking access takes owner, group and read-only mounts into account, which the
            // mode bits below do not show alone.
            catInfo->SetByte(PermissionsOffset + 9,
                             uint8_t(::access(Native(path).constData(), W_OK) == 0 ? 0x07 : 0x05));
            catInfo->SetUShort(PermissionsOffset + 10, uint16_t(st.st_mode));
        }
    }
    if (name) {
        if (name->Size() < 2)
            return paramErr;
        const QString leaf = root ? QString() : QFileInfo(path).fileName();
        // The length counts UTF-16 units, not characters, and is cut to 255 and to the room after
        // the two length bytes: a block of 12 bytes holds 5 units. A volume root gets length 0,
        // which GetFolderItem does not add to its names.
        const int units = std::min({int(leaf.size()), 255, (name->Size() - 2) / 2});
        name->SetUShort(0, uint16_t(units));
        for (int i = 0; i < units; ++i)
            name->SetUShort(2 + 2 * i, leaf.at(i).unicode());
    }
    // A block too small for the volume number is passed over, not treated as an error.
    if (spec && spec->Size() >= 2)
        spec->SetShort(0, VolumeRefNumOf(path));
    if (parent) {
        // A root has nothing above it, so the caller gets a new block that MakeRecord has not
        // filled.
        if (root) {
            *parent = MemoryBlock(RecordSize);
        } else if (const OSErr status = MakeRecord(ParentOf(path), *parent)) {
            return status;
        }
    }
    return noErr;
}

OSErr SetCatalogInfo(const MemoryBlock &record, int32_t whichInfo, const MemoryBlock &catInfo) {
    QString path;
    if (const OSErr status = RecordPath(record, &path))
        return status;
    // Permissions are the only part that can be set; a request for anything else succeeds without
    // effect.
    if (!(whichInfo & kFSCatInfoPermissions))
        return noErr;
    // The mode occupies bytes 10 and 11 of the permissions, so the block must reach at least that
    // far.
    if (catInfo.Size() < PermissionsOffset + 12)
        return paramErr;
    // Drops the file type bits that GetCatalogInfo stores along with the mode: 0100644 becomes
    // 0644. Owner and group in the block are not applied.
    const mode_t mode = catInfo.UShort(PermissionsOffset + 10) & 07777;
    // The file itself, pinned by a descriptor, never what a link points to;
    // and only when it is still the file the record was made of.
    const int fd = ::open(Native(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return StatusOf(errno);
    struct stat st {};
    // The result is worked out before the descriptor is closed, since close may change errno.
    OSErr status = noErr;
    if (::fstat(fd, &st) != 0) {
        status = StatusOf(errno);
    } else if (quint64(st.st_dev) != record.UInt64Value(8) ||
               quint64(st.st_ino) != record.UInt64Value(16)) {
        status = fnfErr;
    } else if (S_ISLNK(st.st_mode)) {
        status = paramErr; // a link has no permissions of its own to set
    } else {
        // An O_PATH descriptor cannot be used with fchmod. The link under /proc leads chmod to the
        // very file that is pinned, even if its path was renamed meanwhile.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        if (::chmod(self.constData(), mode) != 0)
            status = StatusOf(errno);
    }
    ::close(fd);
    return status;
}

// --- forks

QString ResourceForkName() {
    return QStringLiteral("RESOURCE_FORK");
}

OSErr OpenFork(const MemoryBlock &record, const QString &forkName, int permission,
               int16_t *refNum) {
    // Permission is a pair of bits, 1 for reading and 2 for writing, so 1 to 3 are the valid
    // values and both 2 and 3 allow WriteFork.
    if (!refNum || permission < 1 || permission > 3)
        return paramErr;
    *refNum = 0;
    QString path;
    if (const OSErr status = RecordPath(record, &path))
        return status;
    if (QFileInfo(path).isDir())
        return errFSNotAFile;
    auto fork = std::make_shared<ForkState>();
    fork->path = path;
    fork->write = permission & 2;
    if (forkName == ResourceForkName()) {
        fork->resource = true;
        try {
            // The whole fork is loaded here; reads and sizes then come from this copy.
            fork->bytes = MacMetadata::ReadCompanionFork(path);
        } catch (const RuntimeException &) {
            return ioErr;
        }
    } else if (forkName.isEmpty()) {
        fork->file = std::make_unique<QFile>(path);
        // ReadWrite even when only writing was asked for, because QFile empties an existing file
        // opened with WriteOnly alone.
        if (!fork->file->open(fork->write ? QIODevice::ReadWrite : QIODevice::ReadOnly))
            return fork->file->error() == QFile::PermissionsError ? afpAccessDenied : ioErr;
    } else {
        return errFSForkNotFound;
    }
    // The number is taken last, so an open that failed earlier leaves no entry behind.
    const int16_t number = NextRefNum();
    if (number == 0)
        return memFullErr;
    Forks().insert(number, fork);
    *refNum = number;
    return noErr;
}

OSErr GetForkSize(int16_t refNum, int64_t *size) {
    const auto fork = ForkOf(refNum);
    if (!fork)
        return rfNumErr;
    if (!size)
        return paramErr;
    *size = SizeOf(*fork);
    return noErr;
}

// Reads up to count bytes from the chosen position and leaves the mark after them. A count of 0
// just moves the mark, which is how a caller positions a later WriteFork.
OSErr ReadFork(int16_t refNum, int positionMode, int64_t offset, int64_t count, char *buffer,
               int64_t *actual) {
    const auto fork = ForkOf(refNum);
    if (!fork)
        return rfNumErr;
    if (actual)
        *actual = 0;
    if (count < 0 || (count > 0 && !buffer))
        return paramErr;
    const int64_t size = SizeOf(*fork);
    int64_t position;
    switch (positionMode) {
    case 0: // at the mark
        position = fork->mark;
        break;
    case 1: // from the start
        position = offset;
        break;
    case 2: // from the end
        // Offsets from the end are normally negative: with a size of 100, an offset of -10 gives
        // position 90.
        position = size + offset;
        break;
    case 3: // from the mark
        position = fork->mark + offset;
        break;
    default:
        return paramErr;
    }
    if (position < 0)
        return -40; // posErr
    // A position past the end leaves nothing available instead of a negative amount. With size
    // 100, position 90 and count 20, 10 bytes are read, the mark becomes 100 and the result is
    // eofErr, so callers must look at actual as well as the status.
    const int64_t available = std::max<int64_t>(0, size - position);
    const int64_t n = std::min(count, available);
    if (n > 0) {
        if (fork->resource) {
            std::copy_n(fork->bytes.constData() + position, n, buffer);
        } else if (!fork->file->seek(position) || fork->file->read(buffer, n) != n) {
            return ioErr;
        }
    }
    fork->mark = position + n;
    if (actual)
        *actual = n;
    return n < count ? eofErr : noErr;
}

// Writes at the mark and moves it on by count; there is no position argument.
OSErr WriteFork(int16_t refNum, const char *buffer, int64_t count, int64_t *actual) {
    const auto fork = ForkOf(refNum);
    if (!fork)
        return rfNumErr;
    if (actual)
        *actual = 0;
    if (!fork->write)
        return wrPermErr;
    if (count < 0 || (count > 0 && !buffer))
        return paramErr;
    if (fork->resource) {
        // The change is made on a copy, which replaces the fork in memory only after the file was
        // written.
        QByteArray bytes = fork->bytes;
        // A mark beyond the end is reached by filling with zeros: with 10 bytes and the mark at
        // 15, 5 are added.
        if (fork->mark > bytes.size())
            bytes.append(QByteArray(int(fork->mark - bytes.size()), '\0'));
        // Overwrites what is there and appends the rest: with 10 bytes, the mark at 8 and a count
        // of 5, the last 2 bytes give way to 5, making 13. Bytes after the written range stay.
        bytes.replace(qsizetype(fork->mark),
                      qsizetype(std::min<int64_t>(count, bytes.size() - fork->mark)),
                      QByteArray(buffer, qsizetype(count)));
        try {
            MacMetadata::WriteCompanionFork(fork->path, bytes);
        } catch (const RuntimeException &) {
            return ioErr; // the former fork is still there, in memory and on disk
        }
        fork->bytes = bytes;
    } else if (!fork->file->seek(fork->mark) || fork->file->write(buffer, count) != count) {
        return ioErr;
    }
    fork->mark += count;
    if (actual)
        *actual = count;
    return noErr;
}

// Nothing has to be saved for a resource fork, since each WriteFork has already stored it.
// Dropping the entry also closes the data file once no call is using it.
OSErr CloseFork(int16_t refNum) {
    return Forks().remove(refNum) ? noErr : rfNumErr;
}

OSErr DeleteFork(const MemoryBlock &record, const QString &forkName) {
    // The empty name stands for the data fork in OpenFork, so here it is refused before any path
    // is looked up.
    if (forkName != ResourceForkName())
        return forkName.isEmpty() ? paramErr : errFSForkNotFound;
    QString path;
    if (const OSErr status = RecordPath(record, &path))
        return status;
    try {
        // An empty resource fork counts as none at all.
        if (MacMetadata::ReadCompanionFork(path).isEmpty())
            return errFSForkNotFound;
        MacMetadata::WriteCompanionFork(path, QByteArray());
    } catch (const RuntimeException &) {
        return ioErr;
    }
    return noErr;
}

// --- handles and aliases

CFTypeRef NewHandle(int32_t size) {
    // A handle is a mutable data object owned by the caller, who gives it back through
    // DisposeHandle.
    if (size < 0)
        return 0;
    const CFTypeRef handle = CFDataCreateMutable(0);
    if (handle && !CFDataSetLength(handle, size)) {
        CFRelease(handle);
        return 0;
    }
    return handle;
}

void DisposeHandle(CFTypeRef handle) {
    if (CFGetTypeID(handle) == CFDataGetTypeID())
        CFRelease(handle);
}

// An empty handle has size 0, so -1 is kept for a reference that is no handle; ResolveAlias relies
// on this.
int32_t GetHandleSize(CFTypeRef handle) {
    return CFGetTypeID(handle) == CFDataGetTypeID() ? CFDataGetLength(handle) : -1;
}

QByteArray HandleBytes(CFTypeRef handle) {
    return CFRuntimeDataValue(handle);
}

// Replaces the whole content, so the handle takes on the new length: 10 bytes replaced by 4 leave
// 4. The reference itself stays the same.
bool SetHandleBytes(CFTypeRef handle, const QByteArray &bytes) {
    const CFIndex length = CFDataGetLength(handle);
    return length >= 0 &&
           CFDataReplaceBytes(handle, CFRange{0, length}, bytes.constData(), CFIndex(bytes.size()));
}

// On success the caller owns the new handle; on any later failure *handle is 0 and the half-made
// one is disposed of.
OSErr NewAlias(const MemoryBlock &target, CFTypeRef *handle) {
    if (!handle)
        return paramErr;
    *handle = 0;
    QString path;
    if (const OSErr status = RecordPath(target, &path))
        return status;
    const QByteArray bytes = AliasRecord::Create(GetFolderItem(path));
    const CFTypeRef made = NewHandle(int32_t(bytes.size()));
    if (!made || !SetHandleBytes(made, bytes)) {
        DisposeHandle(made);
        return memFullErr;
    }
    *handle = made;
    return noErr;
}

// Fills record for the item the alias leads to. wasChanged may be null, and is written only on
// success.
OSErr ResolveAlias(CFTypeRef handle, MemoryBlock &record, bool *wasChanged) {
    if (GetHandleSize(handle) < 0)
        return nilHandleErr;
    const QByteArray bytes = HandleBytes(handle);
    const Ref<FolderItem> item = AliasRecord::Resolve(bytes);
    if (!item)
        return fnfErr;
    if (const OSErr status = MakeRecord(item->NativePath(), record))
        return status;
    // Moved or renamed: the alias learns the item's new place.
    const bool changed = Clean(AliasRecord::RecordedPath(bytes)) != Clean(item->NativePath());
    // Updated in place, so whoever holds this handle sees the new alias. Both paths were cleaned
    // before comparing, so a trailing slash alone is not taken for a move.
    if (changed)
        SetHandleBytes(handle, AliasRecord::Create(item));
    if (wasChanged)
        *wasChanged = changed;
    return noErr;
}

} // namespace FileManager
