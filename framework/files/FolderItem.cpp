#include "framework/files/FolderItem.h"

#include "framework/core/Strings.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/ContentType.h"
#include "framework/files/EntryChange.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FileNames.h"
#include "framework/files/FileTypes.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/ResourceContainer.h"
#include "framework/files/ResourceFork.h"
#include "framework/files/TextStreams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every change that this program makes through FolderItem moves this on, so
// that a cached folder listing is read again even when the folder's own
// time stamp did not change within its resolution.
std::atomic<quint64> g_generation{1};
void changed() {
    g_generation.fetch_add(1, std::memory_order_relaxed);
}

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

int errorFromErrno(int e) {
    switch (e) {
    case 0:
        return FileError::None;
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::AccessDenied;
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY:
        return FileError::InUse;
    case ENOSPC:
    case EDQUOT:
        return FileError::DiskFull;
    case ENAMETOOLONG:
    case EINVAL:
        return FileError::InvalidName;
    case ENOMEM:
        return FileError::OutOfMemory;
    default:
        return FileError::Other;
    }
}

QString joinPath(const QString &dir, const QString &name) {
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

bool lstatPath(const QString &path, struct stat &st) {
    return ::lstat(native(path).constData(), &st) == 0;
}

bool statPath(const QString &path, struct stat &st) {
    return ::stat(native(path).constData(), &st) == 0;
}

using EntryAt = Files::EntryPlace;

EntryAt entryAt(const QString &path) {
    return Files::PlaceOfEntry(path);
}

// The entry's status, links not followed; false with errno set.
bool lstatAt(const EntryAt &at, struct stat &st) {
    if (at.Error) {
        errno = at.Error;
        return false;
    }
    return ::fstatat(at.Dir, at.Name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool unlinkAt(const QString &path, int flags = 0) {
    const EntryAt at = entryAt(path);
    if (at.Error) {
        errno = at.Error;
        return false;
    }
    return ::unlinkat(at.Dir, at.Name.constData(), flags) == 0;
}

// rename(2) that refuses to replace an existing item.
bool renameNoReplace(const QString &from, const QString &to) {
    const EntryAt f = entryAt(from), t = entryAt(to);
    if (f.Error || t.Error) {
        errno = f.Error ? f.Error : t.Error;
        return false;
    }
    if (::renameat2(f.Dir, f.Name.constData(), t.Dir, t.Name.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: check, then rename.
    struct stat st {};
    if (lstatAt(t, st)) {
        errno = EEXIST;
        return false;
    }
    return ::renameat(f.Dir, f.Name.constData(), t.Dir, t.Name.constData()) == 0;
}

void setTimes(const QString &path, const struct stat &src) {
    const EntryAt at = entryAt(path);
    struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (!at.Error)
        ::utimensat(at.Dir, at.Name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// Copies one regular file's data through a new file in the target's folder,
// then renames it into place; the former target, if any, stays whole until
// the rename, and a copy cut short (a full disk) never takes its place.
// Carries permissions, modification time and Finder info.
bool copyRegularFile(const QString &from, const QString &to, bool replace) {
    const int in = Files::OpenRegularFile(from);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    Files::ReplacementFile out(to, Files::ReplacementFile::Links::Replace);
    if (!out.IsOpen()) {
        ::close(in);
        errno = out.Error();
        return false;
    }
    std::vector<char> buffer(1 << 20);
    int err = 0;
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0 || !out.Write(buffer.data(), n)) {
            if (n > 0)
                err = out.Error();
            break;
        }
    }
    ::close(in);
    if (err != 0) {
        out.Discard();
        errno = err;
        return false;
    }
    ::fchmod(out.Handle(), st.st_mode & 07777);
    MacMetadata::CopyFinderInfoAttribute(from, out.Handle());
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.Handle(), times);
    return out.Commit(replace);
}

bool copyTree(const QString &from, const QString &to, bool replace);

bool copyEntry(const QString &from, const QString &to, bool replace) {
    struct stat st {};
    if (!lstatPath(from, st))
        return false;
    if (S_ISLNK(st.st_mode)) {
        QByteArray link(4096, '\0');
        ssize_t n = ::readlink(native(from).constData(), link.data(), link.size());
        if (n < 0)
            return false;
        link.truncate(n);
        Files::EntryChange change{to};
        const EntryAt at = entryAt(to);
        if (at.Error) {
            errno = at.Error;
            return false;
        }
        return ::symlinkat(link.constData(), at.Dir, at.Name.constData()) == 0;
    }
    if (S_ISDIR(st.st_mode))
        return copyTree(from, to, replace);
    if (S_ISREG(st.st_mode))
        return copyRegularFile(from, to, replace);
    errno = EPERM; // devices, sockets, pipes are not copied
    return false;
}

// Raw entries of a folder, companions included (used for copying and removing).
QStringList rawEntries(const QString &dir, bool *ok = nullptr) {
    QStringList names;
    DIR *d = ::opendir(native(dir).constData());
    if (!d) {
        if (ok)
            *ok = false;
        return names;
    }
    while (dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names << QFile::decodeName(e->d_name);
    }
    ::closedir(d);
    if (ok)
        *ok = true;
    return names;
}

bool copyTree(const QString &from, const QString &to, bool replace) {
    struct stat st {};
    if (!statPath(from, st))
        return false;
    int made = 0;
    {
        Files::EntryChange change{to};
        const EntryAt at = entryAt(to);
        made = at.Error ? (errno = at.Error, -1) : ::mkdirat(at.Dir, at.Name.constData(), 0700);
    }
    if (made != 0) {
        if (!(replace && errno == EEXIST))
            return false;
        struct stat existing {};
        if (!lstatAt(entryAt(to), existing) || !S_ISDIR(existing.st_mode)) {
            errno = EEXIST;
            return false;
        }
    }
    bool listed = false;
    const QStringList names = rawEntries(from, &listed);
    if (!listed)
        return false;
    for (const QString &name : names)
        if (!copyEntry(joinPath(from, name), joinPath(to, name), replace))
            return false;
    if (const EntryAt at = entryAt(to); !at.Error)
        ::fchmodat(at.Dir, at.Name.constData(), st.st_mode & 07777, 0);
    MacMetadata::CopyFinderInfoAttribute(from, to);
    setTimes(to, st);
    return true;
}

// Removes everything at path without following a link anywhere below it.
bool removeAt(int parentFd, const QByteArray &name, int depth) {
    struct stat st {};
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT;
    if (depth > 1024) {
        errno = ELOOP;
        return false;
    }
    int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR *d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return false;
    }
    std::vector<QByteArray> children;
    while (dirent *e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        children.emplace_back(e->d_name);
    }
    bool ok = true;
    for (const auto &child : children)
        ok = removeAt(fd, child, depth + 1) && ok;
    ::closedir(d); // closes fd
    if (!ok)
        return false;
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0;
}

void removeCompanion(const QString &path) {
    const QString companion = MacMetadata::CompanionPath(path);
    struct stat st {};
    if (lstatAt(entryAt(companion), st) && S_ISREG(st.st_mode)) {
        Files::EntryChange change{companion};
        unlinkAt(companion);
    }
}

// Moves a file's companion along with it; a stale companion at the target
// (whose file was not there) is replaced.
void moveCompanion(const QString &from, const QString &to) {
    const QString source = MacMetadata::CompanionPath(from);
    struct stat st {};
    if (!lstatAt(entryAt(source), st) || !S_ISREG(st.st_mode)) {
        removeCompanion(to);
        return;
    }
    const QString target = MacMetadata::CompanionPath(to);
    bool moved = false;
    {
        Files::EntryChange change{source, target};
        const EntryAt f = entryAt(source), t = entryAt(target);
        moved = !f.Error && !t.Error &&
                ::renameat(f.Dir, f.Name.constData(), t.Dir, t.Name.constData()) == 0;
    }
    if (!moved) {
        // Across file systems: copy it, then drop the old one.
        if (copyRegularFile(source, target, true)) {
            Files::EntryChange change{source};
            unlinkAt(source);
        }
    }
}

void copyCompanion(const QString &from, const QString &to) {
    const QString source = MacMetadata::CompanionPath(from);
    struct stat st {};
    if (lstatAt(entryAt(source), st) && S_ISREG(st.st_mode))
        copyRegularFile(source, MacMetadata::CompanionPath(to), true);
    else
        removeCompanion(to);
}

// A stream that cannot be opened is Nil, with the reason from errno (the
// stream classes throw; FolderItem callers test for Nil).
template <typename Stream, typename Open> Ref<Stream> openStream(int &lastError, Open open) {
    try {
        std::shared_ptr<Stream> s = open();
        lastError = FileError::None;
        return Ref<Stream>(s);
    } catch (const IOException &) {
        lastError = errorFromErrno(errno ? errno : EACCES);
        return nullptr;
    }
}

QString normalise(const QString &path) {
    QString p = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    p = QDir::cleanPath(p);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

} // namespace

// --- the listing

namespace Files {
struct FolderListing {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec mtime {};
    struct timespec ctime {};
    quint64 generation = 0;
    QStringList names;                  // in order
    QHash<QString, QStringList> byFold; // folded name -> the names, in order
};
} // namespace Files

namespace {
using Files::FolderListing;

// A name as the comparison without regard to case sees it: each character
// by its simple case folding. Two names match without regard to case
// exactly when their folded names are equal.
QString foldedName(const QString &name) {
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            key += QChar(QChar::highSurrogate(c));
            key += QChar(QChar::lowSurrogate(c));
        } else {
            key += QChar(char16_t(c));
        }
    }
    return key;
}

bool nameBefore(const QString &a, const QString &b) {
    return Files::CompareNames(a, b) < 0;
}

bool sameState(const FolderListing &l, const struct stat &st) {
    return l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
           l.mtime.tv_nsec == st.st_mtim.tv_nsec && l.ctime.tv_sec == st.st_ctim.tv_sec &&
           l.ctime.tv_nsec == st.st_ctim.tv_nsec;
}

void setState(FolderListing &l, const struct stat &st) {
    l.dev = st.st_dev;
    l.ino = st.st_ino;
    l.mtime = st.st_mtim;
    l.ctime = st.st_ctim;
}

void insertInOrder(QStringList &names, const QString &name) {
    const auto at = std::lower_bound(names.cbegin(), names.cend(), name, nameBefore);
    if (at == names.cend() || *at != name)
        names.insert(at - names.cbegin(), name);
}

void removeFromOrder(QStringList &names, const QString &name) {
    const auto at = std::lower_bound(names.cbegin(), names.cend(), name, nameBefore);
    if (at != names.cend() && *at == name)
        names.removeAt(at - names.cbegin());
}

void addName(FolderListing &l, const QString &name) {
    insertInOrder(l.names, name);
    insertInOrder(l.byFold[foldedName(name)], name);
}

void removeName(FolderListing &l, const QString &name) {
    removeFromOrder(l.names, name);
    const QString key = foldedName(name);
    auto it = l.byFold.find(key);
    if (it == l.byFold.end())
        return;
    removeFromOrder(*it, name);
    if (it->isEmpty())
        l.byFold.erase(it);
}

std::shared_ptr<FolderListing> readListing(const QString &path, const struct stat &st) {
    auto l = std::make_shared<FolderListing>();
    setState(*l, st);
    for (const QString &name : rawEntries(path))
        if (!Files::IsCompanionName(name))
            l->names << name;
    std::sort(l->names.begin(), l->names.end(), nameBefore);
    for (const QString &name : std::as_const(l->names))
        l->byFold[foldedName(name)] << name;
    return l;
}

// The listings kept while a run holds a ListingScope, by folder path.
struct KeptListings {
    QMutex mutex;
    QHash<QString, std::shared_ptr<FolderListing>> folders;
};

std::atomic<int> g_scopes{0};

// The change being made on this thread: its paths and the folders whose
// kept listings were current when it began. The kept listings are locked
// only while they are read or brought up to date, never across the change's
// own system calls: a rename on a busy disk may take a while, and the main
// thread's lookups must not wait for it.
thread_local int t_changeDepth = 0;
thread_local QStringList t_touched;
thread_local QSet<QString> t_folders;

KeptListings &kept() {
    static KeptListings k;
    return k;
}

// The kept listing of the folder at path, read when missing or when the
// folder's time stamps moved since.
std::shared_ptr<const FolderListing> keptListing(const QString &path) {
    KeptListings &k = kept();
    QMutexLocker lock(&k.mutex);
    struct stat st {};
    if (!statPath(path, st) || !S_ISDIR(st.st_mode)) {
        k.folders.remove(path);
        return std::make_shared<FolderListing>();
    }
    auto &slot = k.folders[path];
    if (!slot || !sameState(*slot, st))
        slot = readListing(path, st);
    return slot;
}

QString folderOf(const QString &path) {
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

namespace Files {

ListingScope::ListingScope() {
    QMutexLocker lock(&kept().mutex);
    ++g_scopes;
}

ListingScope::~ListingScope() {
    QMutexLocker lock(&kept().mutex);
    if (--g_scopes == 0)
        kept().folders.clear();
}

EntryChange::EntryChange(std::initializer_list<QString> paths) {
    if (RunPlaces::AnyAlive()) {
        noting_ = true;
        for (const QString &path : paths)
            noted_ << path;
    }
    if (g_scopes.load() == 0)
        return;
    active_ = true;
    outer_ = t_changeDepth++ == 0;
    if (outer_) {
        t_touched.clear();
        t_folders.clear();
    }
    for (const QString &path : paths)
        Touch(path);
}

void EntryChange::Touch(const QString &path) {
    if (noting_)
        noted_ << path;
    if (!active_)
        return;
    const QString clean = normalise(path);
    t_touched << clean;
    const QString folder = folderOf(clean);
    if (t_folders.contains(folder))
        return;
    t_folders.insert(folder);
    // A kept listing that was not current before the change stays no
    // longer: applying the change to it would hide the other one.
    QMutexLocker lock(&kept().mutex);
    auto &folders = kept().folders;
    const auto it = folders.find(folder);
    struct stat st {};
    if (it != folders.end() && !(statPath(folder, st) && sameState(**it, st)))
        folders.erase(it);
}

EntryChange::~EntryChange() {
    // After the change, and after the kept listings are let go.
    struct Note {
        EntryChange &change;
        ~Note() {
            if (change.noting_)
                RunPlaces::NoteOwnChanges(change.noted_);
        }
    } note{*this};
    if (!active_ || --t_changeDepth > 0)
        return;
    // Another thread that read a folder meanwhile found it changed and read
    // it again, with this change in it: adding and removing names again is
    // harmless.
    QMutexLocker lock(&kept().mutex);
    auto &folders = kept().folders;
    for (const QString &path : std::as_const(t_touched)) {
        // A folder renamed or removed takes what was kept of it and of the
        // folders inside it.
        const QString inside = path + QLatin1Char('/');
        for (auto it = folders.begin(); it != folders.end();)
            it = it.key() == path || it.key().startsWith(inside) ? folders.erase(it) : ++it;
        const auto it = folders.find(folderOf(path));
        if (it == folders.end())
            continue;
        if (it->use_count() > 1) // someone still reads the former listing
            *it = std::make_shared<FolderListing>(**it);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        struct stat st {};
        if (lstatPath(path, st) && !Files::IsCompanionName(name))
            addName(**it, name);
        else
            removeName(**it, name);
    }
    for (const QString &folder : std::as_const(t_folders)) {
        const auto it = folders.find(folder);
        if (it == folders.end())
            continue;
        struct stat st {};
        if (statPath(folder, st) && S_ISDIR(st.st_mode))
            setState(**it, st);
        else
            folders.erase(it);
    }
    t_touched.clear();
    t_folders.clear();
}

} // namespace Files

std::shared_ptr<const Files::FolderListing> FolderItem::listing() const {
    if (g_scopes.load(std::memory_order_relaxed) > 0)
        return keptListing(path_);
    struct stat st {};
    if (!statPath(path_, st) || !S_ISDIR(st.st_mode)) {
        listing_.reset();
        return std::make_shared<FolderListing>();
    }
    const quint64 gen = g_generation.load(std::memory_order_relaxed);
    if (listing_ && sameState(*listing_, st) && listing_->generation == gen)
        return listing_;
    auto l = readListing(path_, st);
    l->generation = gen;
    listing_ = l;
    return l;
}

// --- FolderItem

FolderItem::FolderItem(const QString &absolutePath) : path_(normalise(absolutePath)) {}

QString FolderItem::Name() const {
    if (path_ == QLatin1String("/"))
        return QStringLiteral("/");
    return path_.mid(path_.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderItem::AbsolutePath() const {
    if (path_ == QLatin1String("/"))
        return path_;
    return Directory() ? path_ + QLatin1Char('/') : path_;
}

Ref<FolderItem> FolderItem::Parent() const {
    if (path_ == QLatin1String("/"))
        return nullptr;
    const int slash = path_.lastIndexOf(QLatin1Char('/'));
    return MakeRef<FolderItem>(slash <= 0 ? QStringLiteral("/") : path_.left(slash));
}

Ref<FolderItem> FolderItem::Child(const QString &name) const {
    if (!Files::IsOneComponent(name))
        return nullptr;
    const QString exact = joinPath(path_, name);
    struct stat st {};
    if (lstatPath(exact, st))
        return MakeRef<FolderItem>(exact);
    // One lookup by the case-folded name, not a pass over a folder of
    // thousands for each name asked.
    auto l = listing();
    const auto same = l->byFold.constFind(foldedName(name));
    const bool one = same != l->byFold.cend() && same->size() == 1;
    return MakeRef<FolderItem>(one ? joinPath(path_, same->first()) : exact);
}

int FolderItem::Count() const {
    return static_cast<int>(listing()->names.size());
}

QStringList FolderItem::EntryNames() const {
    return listing()->names;
}

QStringList FolderItem::EntriesNamed(const QString &name) const {
    return listing()->byFold.value(foldedName(name));
}

QStringList FolderItem::EntriesStartingWith(const QString &prefix) const {
    // Names that share a beginning without regard to case lie together in
    // the folder's order, from the first that is not before the prefix.
    auto l = listing();
    auto at = std::lower_bound(l->names.cbegin(), l->names.cend(), prefix,
                               [](const QString &name, const QString &p) {
                                   return name.compare(p, Qt::CaseInsensitive) < 0;
                               });
    QStringList found;
    for (; at != l->names.cend() && at->startsWith(prefix, Qt::CaseInsensitive); ++at)
        found << *at;
    return found;
}

Ref<FolderItem> FolderItem::TrueItem(int index) const {
    auto l = listing();
    if (index < 1 || index > l->names.size())
        return nullptr;
    return MakeRef<FolderItem>(joinPath(path_, l->names.at(index - 1)));
}

std::vector<Ref<FolderItem>> FolderItem::TrueItems() const {
    auto l = listing();
    std::vector<Ref<FolderItem>> items;
    items.reserve(size_t(l->names.size()));
    for (const QString &name : l->names)
        items.push_back(MakeRef<FolderItem>(joinPath(path_, name)));
    return items;
}

Ref<FolderItem> FolderItem::Item(int index) const {
    Ref<FolderItem> item = TrueItem(index);
    if (item && item->IsLink()) {
        const QString target = QFileInfo(item->path_).canonicalFilePath();
        if (!target.isEmpty())
            return MakeRef<FolderItem>(target);
    }
    return item;
}

bool FolderItem::Exists() const {
    struct stat st {};
    return lstatPath(path_, st);
}

bool FolderItem::Directory() const {
    struct stat st {};
    return statPath(path_, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::IsLink() const {
    struct stat st {};
    return lstatPath(path_, st) && S_ISLNK(st.st_mode);
}

bool FolderItem::Visible() const {
    return !Name().startsWith(QLatin1Char('.')) || path_ == QLatin1String("/");
}

bool FolderItem::Locked() const {
    return Exists() && ::access(native(path_).constData(), W_OK) != 0 && errno != ENOENT;
}

bool FolderItem::SetLocked(bool locked) {
    struct stat st {};
    if (!statPath(path_, st)) {
        LastErrorCode = errorFromErrno(errno);
        return false;
    }
    mode_t mode =
        locked ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    if (::chmod(native(path_).constData(), mode & 07777) != 0) {
        LastErrorCode = errorFromErrno(errno);
        return false;
    }
    LastErrorCode = FileError::None;
    return true;
}

qint64 FolderItem::Length() const {
    struct stat st {};
    if (!statPath(path_, st) || !S_ISREG(st.st_mode))
        return 0;
    return st.st_size;
}

qint64 FolderItem::ResourceForkLength() const {
    if (Directory())
        return 0;
    QFile companion;
    if (Files::OpenForReading(companion, MacMetadata::CompanionPath(path_)) &&
        companion.size() <= 256LL * 1024 * 1024) {
        try {
            auto file = MacFormats::ParseAppleDouble(companion.readAll());
            if (const auto *e = file.Find(MacFormats::EntryResourceFork))
                return e->Data.size();
        } catch (const FormatException &) {
        }
        return 0;
    }
    if (ResourceContainer::IsContainer(path_))
        return Length();
    return 0;
}

QDateTime FolderItem::ModificationDate() const {
    return QFileInfo(path_).lastModified();
}

bool FolderItem::SameItem(const FolderItem &other) const {
    struct stat a {
    }, b{};
    if (!statPath(path_, a) || !statPath(other.path_, b))
        return path_ == other.path_;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

namespace {
// The path with every link resolved, for items that may not exist yet: the
// nearest existing ancestor is resolved and the rest appended.
QString resolvedPath(const QString &path) {
    QString head = path;
    QStringList tail;
    for (;;) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty()) {
            QString out = canonical;
            for (auto it = tail.crbegin(); it != tail.crend(); ++it)
                out = joinPath(out, *it);
            return out;
        }
        const int slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return path;
        tail << head.mid(slash + 1);
        head = head.left(slash);
    }
}
} // namespace

bool FolderItem::LiesInside(const FolderItem &folder) const {
    const QString me = resolvedPath(path_);
    QString base = resolvedPath(folder.path_);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return me.startsWith(base) && me.size() > base.size();
}

QString FolderItem::MacType() const {
    auto info = MacMetadata::ReadFinderInfo(path_);
    if (info && info->Type)
        return Text::TextFromCode(info->Type);
    // Nothing stored (Linux keeps no type for a file): the type its content
    // shows, as the original system gave every picture and movie its type.
    // A hidden file shows none: it is a file's new content on its way to
    // its name, or another program's own.
    if (Name().startsWith(QLatin1Char('.')))
        return QString();
    return Files::TypeFromContent(path_);
}

QString FolderItem::MacCreator() const {
    auto info = MacMetadata::ReadFinderInfo(path_);
    return info && info->Creator ? Text::TextFromCode(info->Creator) : QString();
}

int FolderItem::FinderFlags() const {
    auto info = MacMetadata::ReadFinderInfo(path_);
    return info ? info->Flags : 0;
}

namespace {
template <class F> bool updateFinderInfo(const QString &path, int &lastError, F change) {
    if (!QFileInfo::exists(path)) {
        lastError = FileError::NotFound;
        return false;
    }
    auto info = MacMetadata::ReadFinderInfo(path).value_or(MacFormats::FinderInfo{});
    change(info);
    if (!MacMetadata::WriteFinderInfo(path, info)) {
        lastError = errorFromErrno(errno);
        return false;
    }
    lastError = FileError::None;
    return true;
}
quint32 codeOf(const QString &code) {
    return code.isEmpty() ? 0 : Text::CodeFromText(code);
}
} // namespace

bool FolderItem::SetMacType(const QString &code) {
    return updateFinderInfo(path_, LastErrorCode,
                            [&](MacFormats::FinderInfo &i) { i.Type = codeOf(code); });
}

bool FolderItem::SetMacCreator(const QString &code) {
    return updateFinderInfo(path_, LastErrorCode,
                            [&](MacFormats::FinderInfo &i) { i.Creator = codeOf(code); });
}

bool FolderItem::SetFinderFlags(int flags) {
    return updateFinderInfo(path_, LastErrorCode, [&](MacFormats::FinderInfo &i) {
        i.Flags = static_cast<quint16>(flags);
    });
}

bool FolderItem::relocate(const QString &newPath) {
    path_ = normalise(newPath);
    listing_.reset();
    changed();
    LastErrorCode = FileError::None;
    return true;
}

bool FolderItem::SetName(const QString &newName) {
    if (!Files::IsOneComponent(newName) || Files::IsCompanionName(newName)) {
        LastErrorCode = FileError::InvalidName;
        return false;
    }
    if (!Exists()) {
        LastErrorCode = FileError::NotFound;
        return false;
    }
    if (newName == Name()) {
        LastErrorCode = FileError::None;
        return true;
    }
    Ref<FolderItem> parent = Parent();
    if (!parent) {
        LastErrorCode = FileError::AccessDenied;
        return false;
    }
    const QString target = joinPath(parent->path_, newName);
    Files::EntryChange change{path_, target};
    if (!renameNoReplace(path_, target)) {
        LastErrorCode = errorFromErrno(errno);
        return false;
    }
    moveCompanion(path_, target);
    return relocate(target);
}

bool FolderItem::CreateAsFolder() {
    Files::EntryChange change{path_};
    // A place of the run is made only when the run did not find it there.
    int error = 0;
    if (const auto places = Files::RunPlaces::Current(); places && places->HoldsFolder(path_)) {
        error = places->MakeFolderAt(path_);
    } else {
        const EntryAt at = entryAt(path_);
        error =
            at.Error ? at.Error : (::mkdirat(at.Dir, at.Name.constData(), 0777) == 0 ? 0 : errno);
    }
    if (error != 0) {
        LastErrorCode = error == ENOENT ? FileError::DestinationMissing : errorFromErrno(error);
        return false;
    }
    changed();
    LastErrorCode = FileError::None;
    return true;
}

bool FolderItem::Delete() {
    struct stat st {};
    const EntryAt at = entryAt(path_);
    if (!lstatAt(at, st)) {
        LastErrorCode = at.Error ? errorFromErrno(at.Error) : FileError::NotFound;
        return false;
    }
    int rc;
    if (S_ISDIR(st.st_mode)) {
        // Companions are no entries, so a folder that shows none is empty:
        // they go with it.
        if (Count() != 0) {
            LastErrorCode = FileError::InUse;
            return false;
        }
    }
    Files::EntryChange change{path_};
    if (S_ISDIR(st.st_mode)) {
        for (const QString &name : rawEntries(path_))
            if (Files::IsCompanionName(name))
                unlinkAt(joinPath(path_, name));
        rc = ::unlinkat(at.Dir, at.Name.constData(), AT_REMOVEDIR);
    } else {
        rc = ::unlinkat(at.Dir, at.Name.constData(), 0);
    }
    if (rc != 0) {
        LastErrorCode = errorFromErrno(errno);
        return false;
    }
    if (!S_ISLNK(st.st_mode))
        removeCompanion(path_);
    changed();
    LastErrorCode = FileError::None;
    return true;
}

bool FolderItem::DeleteTree() {
    struct stat st {};
    const EntryAt at = entryAt(path_);
    if (!lstatAt(at, st)) {
        LastErrorCode = at.Error ? errorFromErrno(at.Error) : FileError::NotFound;
        return false;
    }
    if (!S_ISDIR(st.st_mode))
        return Delete();
    Ref<FolderItem> parent = Parent();
    if (!parent) {
        LastErrorCode = FileError::AccessDenied;
        return false;
    }
    const bool held = at.Dir != AT_FDCWD;
    const int parentFd =
        held ? at.Dir
             : ::open(native(parent->path_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        LastErrorCode = errorFromErrno(errno);
        return false;
    }
    Files::EntryChange change{path_};
    bool ok = removeAt(parentFd, held ? at.Name : native(Name()), 0);
    int e = errno;
    if (!held)
        ::close(parentFd);
    changed();
    if (!ok) {
        LastErrorCode = errorFromErrno(e);
        return false;
    }
    removeCompanion(path_);
    LastErrorCode = FileError::None;
    return true;
}

namespace {
// Where CopyFileTo and MoveFileTo put the item: inside dest when dest is a
// folder, else at dest's path.
QString targetFor(const FolderItem &item, const FolderItem &dest) {
    return dest.Directory() ? joinPath(dest.NativePath(), item.Name()) : dest.NativePath();
}

// What CopyFileTo and MoveFileTo check before they start: the target path,
// with the source's status in st; none, with the reason in lastError, when
// there is no destination or source, the target lies within the source or
// its folder is missing.
std::optional<QString> transferTarget(const FolderItem &item, const QString &path,
                                      const Ref<FolderItem> &dest, struct stat &st,
                                      int &lastError) {
    if (!dest) {
        lastError = FileError::DestinationMissing;
        return std::nullopt;
    }
    if (!lstatPath(path, st)) {
        lastError = FileError::NotFound;
        return std::nullopt;
    }
    const QString target = normalise(targetFor(item, *dest));
    if (target == path || target.startsWith(path + QLatin1Char('/'))) {
        lastError = FileError::InUse;
        return std::nullopt;
    }
    struct stat parentSt {};
    if (!statPath(QFileInfo(target).absolutePath(), parentSt) || !S_ISDIR(parentSt.st_mode)) {
        lastError = FileError::DestinationMissing;
        return std::nullopt;
    }
    return target;
}
} // namespace

bool FolderItem::CopyFileTo(const Ref<FolderItem> &dest, bool replace) {
    struct stat st {};
    const std::optional<QString> found = transferTarget(*this, path_, dest, st, LastErrorCode);
    if (!found)
        return false;
    const QString target = *found;
    struct stat existing {};
    const bool targetExists = lstatPath(target, existing);
    if (targetExists && (!replace || S_ISDIR(existing.st_mode) || !S_ISREG(st.st_mode))) {
        LastErrorCode = FileError::InUse;
        return false;
    }
    const bool ok = copyEntry(path_, target, replace);
    const int e = errno;
    changed();
    if (!ok) {
        LastErrorCode = errorFromErrno(e);
        return false;
    }
    if (!S_ISLNK(st.st_mode))
        copyCompanion(path_, target);
    LastErrorCode = FileError::None;
    return true;
}

bool FolderItem::MoveFileTo(const Ref<FolderItem> &dest) {
    struct stat st {};
    const std::optional<QString> found = transferTarget(*this, path_, dest, st, LastErrorCode);
    if (!found)
        return false;
    const QString target = *found;
    {
        Files::EntryChange change{path_, target};
        if (renameNoReplace(path_, target)) {
            if (!S_ISLNK(st.st_mode))
                moveCompanion(path_, target);
            return relocate(target);
        }
        if (errno != EXDEV) {
            LastErrorCode = errorFromErrno(errno);
            return false;
        }
    }
    // Another file system: copy, and remove the original only once the copy
    // is complete.
    const QString from = path_;
    FolderItem copy(from);
    if (!copy.CopyFileTo(MakeRef<FolderItem>(target))) {
        LastErrorCode = copy.LastErrorCode;
        return false;
    }
    FolderItem original(from);
    if (!original.DeleteTree()) {
        LastErrorCode = original.LastErrorCode;
        return false;
    }
    return relocate(target);
}

// The home Trash lives in $XDG_DATA_HOME, which a new account may not have
// yet; Qt gives up instead of making it, as the desktop's own tools do.
static void EnsureDataHome() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || QFileInfo::exists(data))
        return;
    QDir().mkpath(data);
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool FolderItem::MoveToTrash() {
    if (!Exists()) {
        LastErrorCode = FileError::NotFound;
        return false;
    }
    const QString companion = MacMetadata::CompanionPath(path_);
    const bool hadCompanion = !IsLink() && QFileInfo::exists(companion);
    EnsureDataHome();
    // Qt's move takes the Trash of the home's file system for an item on it;
    // when that Trash cannot be made (its place is taken by a file, say) it
    // moves the item into "files" of the current folder and reports success.
    // So the Trash is checked first, and a move that did not land in a Trash
    // is taken back.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (QStorageInfo(path_) == QStorageInfo(data)) {
        const QString trash = data + QStringLiteral("/Trash");
        for (const QString &folder :
             {trash + QStringLiteral("/files"), trash + QStringLiteral("/info")})
            if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
                LastErrorCode = FileError::AccessDenied;
                return false;
            }
    }
    // The Trash is reached by path: the item must be the one the run's
    // places lead to, not another put at its path (a folder put in place of
    // the run's, a link on the way).
    if (const EntryAt at = entryAt(path_); at.Dir != AT_FDCWD || at.Error) {
        struct stat there {
        }, byPath{};
        if (!lstatAt(at, there) || !lstatPath(path_, byPath) || there.st_dev != byPath.st_dev ||
            there.st_ino != byPath.st_ino) {
            LastErrorCode = FileError::NotFound;
            return false;
        }
    }
    Files::EntryChange change{path_, companion};
    QString inTrash;
    if (!QFile::moveToTrash(path_, &inTrash)) {
        LastErrorCode = FileError::AccessDenied;
        return false;
    }
    if (QFileInfo(inTrash).isRelative()) {
        const QString stray = QFileInfo(inTrash).absoluteFilePath();
        renameNoReplace(stray, path_);
        QFile::remove(QFileInfo(stray).absolutePath() + QStringLiteral("/../info/") +
                      QFileInfo(stray).fileName() + QStringLiteral(".trashinfo"));
        LastErrorCode = FileError::AccessDenied;
        return false;
    }
    // The companion goes to the Trash too, so restoring both brings the
    // fork back; a companion that cannot follow must not stay behind for
    // another file of the same name.
    if (hadCompanion && !QFile::moveToTrash(companion))
        QFile::remove(companion);
    changed();
    LastErrorCode = FileError::None;
    return true;
}

// --- streams

Ref<TextOutputStream> FolderItem::CreateTextFile(Files::ReplacementFile::Links links) {
    if (Directory()) {
        LastErrorCode = FileError::InUse;
        return nullptr;
    }
    return openStream<TextOutputStream>(LastErrorCode, [&] {
        auto s = TextOutputStream::Create(path_, links);
        changed();
        return s;
    });
}

Ref<TextOutputStream> FolderItem::AppendToTextFile() {
    if (Directory()) {
        LastErrorCode = FileError::InUse;
        return nullptr;
    }
    return openStream<TextOutputStream>(LastErrorCode, [&] {
        Files::EntryChange change{path_};
        auto s = TextOutputStream::Append(path_);
        changed();
        return s;
    });
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() {
    if (!Exists() || Directory()) {
        LastErrorCode = FileError::NotFound;
        return nullptr;
    }
    return openStream<TextInputStream>(LastErrorCode, [&] { return TextInputStream::Open(path_); });
}

Ref<BinaryStream> FolderItem::CreateBinaryFile(const QString &fileTypeName) {
    if (Directory()) {
        LastErrorCode = FileError::InUse;
        return nullptr;
    }
    Ref<FolderItem> parent = Parent();
    if (!parent || !parent->Directory()) {
        LastErrorCode = FileError::DestinationMissing;
        return nullptr;
    }
    std::optional<FileType> type;
    if (!fileTypeName.isEmpty()) {
        type = FileTypes::Find(fileTypeName);
        if (!type) {
            LastErrorCode = FileError::UnknownType;
            return nullptr;
        }
    }
    if (type) {
        // The codes are set on the file now, and Close carries them to the
        // new content.
        if (!Exists()) {
            Files::EntryChange change{path_};
            const EntryAt at = entryAt(path_);
            const int fd =
                at.Error ? (errno = at.Error, -1)
                         : ::openat(at.Dir, at.Name.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0) {
                LastErrorCode = errorFromErrno(errno ? errno : EACCES);
                return nullptr;
            }
            ::close(fd);
        }
        SetMacType(type->MacType);
        SetMacCreator(type->MacCreator);
    }
    changed();
    LastErrorCode = FileError::None;
    return Ref<BinaryStream>(BinaryStream::Create(path_));
}

Ref<BinaryStream> FolderItem::OpenAsBinaryFile(bool readWrite) {
    if (!Exists() || Directory()) {
        LastErrorCode = FileError::NotFound;
        return nullptr;
    }
    return openStream<BinaryStream>(LastErrorCode,
                                    [&] { return BinaryStream::Open(path_, readWrite); });
}

Ref<ResourceFork> FolderItem::OpenResourceFork() {
    if (!Exists()) {
        LastErrorCode = FileError::NotFound;
        return nullptr;
    }
    try {
        auto fork = ResourceFork::OpenFor(path_);
        LastErrorCode = fork ? FileError::None : FileError::NotFound;
        return Ref<ResourceFork>(fork);
    } catch (const IOException &) {
        LastErrorCode = FileError::AccessDenied;
        return nullptr;
    }
}

Ref<ResourceFork> FolderItem::CreateResourceFork(const QString &fileTypeName) {
    auto type = FileTypes::Find(fileTypeName);
    if (!type) {
        LastErrorCode = FileError::UnknownType;
        return nullptr;
    }
    std::shared_ptr<ResourceFork> fork;
    {
        Files::EntryChange change{path_, MacMetadata::CompanionPath(path_)};
        fork = ResourceFork::CreateFor(path_, codeOf(type->MacType), codeOf(type->MacCreator),
                                       type->Container);
    }
    changed();
    LastErrorCode = fork ? FileError::None : errorFromErrno(errno ? errno : EACCES);
    return Ref<ResourceFork>(fork);
}

// --- free functions

Ref<FolderItem> GetFolderItem(const QString &absolutePath) {
    if (absolutePath.isEmpty() || !absolutePath.startsWith(QLatin1Char('/')) ||
        absolutePath.contains(QChar(0)))
        return nullptr;
    return MakeRef<FolderItem>(absolutePath);
}

namespace {
// "/" and the folders where real devices are mounted: the system's own
// mounts (/proc, /sys, tmpfs and the like) are no place for pictures, and a
// device bound onto a single file is no folder.
QStringList volumeRoots() {
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady() && v.device().startsWith("/dev/") &&
            QFileInfo(v.rootPath()).isDir())
            roots << v.rootPath();
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString &a, const QString &b) {
        if (a == QLatin1String("/") || b == QLatin1String("/"))
            return a == QLatin1String("/") && b != QLatin1String("/");
        return Files::CompareNames(a, b) < 0;
    });
    return roots;
}
} // namespace

int VolumeCount() {
    return static_cast<int>(volumeRoots().size());
}

Ref<FolderItem> Volume(int index) {
    const QStringList roots = volumeRoots();
    if (index < 0 || index >= roots.size())
        return nullptr;
    return MakeRef<FolderItem>(roots.at(index));
}

namespace SpecialFolder {

Ref<FolderItem> Temporary() {
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir || !dir->isValid() || !QFileInfo::exists(dir->path())) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vignora-XXXXXX"));
        if (!dir->isValid())
            return nullptr;
        ::chmod(native(dir->path()).constData(), 0700);
    }
    return MakeRef<FolderItem>(dir->path());
}

Ref<FolderItem> Preferences() {
    return MakeRef<FolderItem>(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

Ref<FolderItem> ApplicationData() {
    return MakeRef<FolderItem>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

Ref<FolderItem> ApplicationState() {
    const QString set = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(set))
        return MakeRef<FolderItem>(set);
    return MakeRef<FolderItem>(QDir::homePath() + QStringLiteral("/.local/state"));
}

Ref<FolderItem> Home() {
    return MakeRef<FolderItem>(QDir::homePath());
}

Ref<FolderItem> Desktop() {
    return MakeRef<FolderItem>(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

Ref<FolderItem> Documents() {
    return MakeRef<FolderItem>(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

Ref<FolderItem> Pictures() {
    return MakeRef<FolderItem>(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

Ref<FolderItem> Trash() {
    return MakeRef<FolderItem>(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Trash/files"));
}

} // namespace SpecialFolder
