/*
 * Opens, reads, replaces and removes files through descriptors, so that a check and the use after
 * it concern the same file or folder. The readers share KeepIfRegular and ReadAllOf, and report
 * failure through errno. A ReplacementFile reaches the target's folder, creates a temporary file
 * in it, takes the data and then renames it over the target; its first error sticks and makes the
 * commit fail. FolderIdentity and ReplacementFile also consult RunPlaces, so that work under a
 * held folder notices when that folder goes.
 */
#include "framework/files/FileAccess.h"

#include "framework/core/Exceptions.h"
#include "framework/files/EntryChange.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Files {

namespace {

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

// The process's umask without changing it (umask() itself would, for a
// moment, for every thread): Linux shows it in /proc/self/status.
mode_t CurrentUmask() {
    // Read once, at the first use, and kept for the process; a umask changed later is not seen.
    // Without /proc the value 022 serves.
    static const mode_t mask = [] {
        mode_t m = 022;
        if (FILE *f = std::fopen("/proc/self/status", "re")) {
            char line[256];
            while (std::fgets(line, sizeof line, f)) {
                if (std::strncmp(line, "Umask:", 6) == 0) {
                    // The field is octal text, hence base 8: "0022" gives 022, which turns 0666
                    // into 0644 for a new file.
                    m = mode_t(std::strtol(line + 6, nullptr, 8));
                    break;
                }
            }
            std::fclose(f);
        }
        return m;
    }();
    return mask;
}

// What a link at path finally names, as QSaveFile did before us: the new
// content goes to the link's target and the link stays.
// What the name of a new file holds between its target's name and the
// writer's process id.
const char kNewMark[] = ".vgnew-";

QString FollowLinks(const QString &path) {
    QFileInfo info(path);
    // The limit ends a circle of links; what is still a link after 128 steps is given up and the
    // path itself returned. A link to a missing file yields the missing target's path, so the file
    // is made there.
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

mode_t ReplacementMode(const QString &path) {
    // stat follows links, so a link to a regular file gives its target's mode. A missing file or a
    // special one gets the mode of a new file.
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
               ? (st.st_mode & 07777)
               : (0666 & ~CurrentUmask());
}

bool IsRegularFile(const QString &path) {
    struct stat st {};
    return ::stat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// fd, just opened without waiting, when it is a regular file, made to block
// as usual again; closed otherwise (EINVAL for a special file).
int KeepIfRegular(int fd) {
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // errno is put aside because close may change it, and the callers report it.
        const int e = statted ? EINVAL : errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    // The flag was needed for the open alone; leaving it set would hand callers a descriptor in a
    // mode they did not ask for.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the type is
// then checked on the very thing that was opened.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Reads all of fd, which it closes, into data.
bool ReadAllOf(int fd, QByteArray &data, qint64 maxBytes) {
    // Emptied first and filled only after the last byte is read, so a failure at any point leaves
    // data empty, not partial.
    data.clear();
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size > maxBytes) {
        // st starts zeroed, so with a limit of 0 or more a failed fstat keeps its own errno and is
        // not taken for a file that is too large.
        const int e = st.st_size > maxBytes ? EFBIG : errno;
        ::close(fd);
        errno = e;
        return false;
    }
    QByteArray out;
    // The size is just a hint for the allocation. Reading goes on until read answers 0, since the
    // file may grow or shrink meanwhile.
    out.reserve(qsizetype(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            errno = e;
            return false;
        }
        if (n == 0)
            break;
        if (out.size() + n > maxBytes) { // it grew while being read
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        out.append(buffer, qsizetype(n));
    }
    ::close(fd);
    data = std::move(out);
    return true;
}

// name as one path component of a folder, else empty (errno EINVAL).
QByteArray Component(const QString &name) {
    // A slash or ".." would let the openat calls leave the folder they are given, so such names
    // are refused before any system call sees them.
    const QByteArray n = native(name);
    if (n.isEmpty() || n.contains('/') || n == "." || n == "..") {
        errno = EINVAL;
        return {};
    }
    return n;
}

} // namespace

// Follows links. The caller owns the descriptor and closes it; -1 comes with errno set.
int OpenRegularFile(const QString &path) {
    return KeepIfRegular(::open(native(path).constData(), kReadFlags));
}

int OpenRegularFileNoLink(const QString &path) {
    // O_NOFOLLOW concerns the last name alone: a link there fails with ELOOP, while links among
    // the folders before it are still followed.
    return KeepIfRegular(::open(native(path).constData(), kReadFlags | O_NOFOLLOW));
}

bool OpenForReading(QFile &file, const QString &path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    // From a successful open on, the QFile closes the descriptor; if it refuses, the descriptor is
    // still ours to close. errno is set to EIO because the QFile reports its failure in its own
    // way.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

bool ReadRegularFile(const QString &path, QByteArray &data, qint64 maxBytes) {
    return ReadAllOf(OpenRegularFile(path), data, maxBytes);
}

int OpenFolderAt(int at, const QString &name, bool make) {
    const QByteArray n = Component(name);
    if (n.isEmpty())
        return -1;
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(at, n.constData(), flags);
    if (fd < 0 && errno == ENOENT && make) {
        // EEXIST means another process made the entry between the two calls. The second openat
        // then decides whether it is a real folder, as a link or a file of that name is refused by
        // the flags.
        if (::mkdirat(at, n.constData(), 0700) != 0 && errno != EEXIST)
            return -1;
        fd = ::openat(at, n.constData(), flags);
    }
    return fd;
}

int OpenRegularFileAt(int at, const QString &name) {
    const QByteArray n = Component(name);
    if (n.isEmpty())
        return -1;
    return KeepIfRegular(::openat(at, n.constData(), kReadFlags | O_NOFOLLOW));
}

bool ReadRegularFileAt(int at, const QString &name, QByteArray &data, qint64 maxBytes) {
    return ReadAllOf(OpenRegularFileAt(at, name), data, maxBytes);
}

CheckedPath::CheckedPath(const QString &path, bool followLink)
    : fd_(followLink ? OpenRegularFile(path) : OpenRegularFileNoLink(path)) {
    if (fd_ < 0)
        return;
    // A path through the descriptor leads to the file that was checked even if its name is given
    // to another file later. It holds only as long as this object lives, as the destructor closes
    // the descriptor.
    const QString viaFd = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    // Without /proc the file's own path serves; it was checked just now.
    path_ = ::access(native(viaFd).constData(), R_OK) == 0 ? viaFd : path;
}

CheckedPath::~CheckedPath() {
    if (fd_ >= 0)
        ::close(fd_);
}

FolderIdentity::FolderIdentity(const QString &path) : path_(path), places_(RunPlaces::Take(path)) {}

// Without places this answers false, whereas ThrowIfGone then does nothing; use Required where a
// missing folder must be an error.
bool FolderIdentity::StillThere() const {
    return places_ && places_->StillThere();
}

FolderIdentity FolderIdentity::Required(const QString &path) {
    FolderIdentity identity;
    identity.path_ = path;
    const std::shared_ptr<RunPlaces> taken = RunPlaces::Current();
    // The run's own places are shared when they are for the same folder, so a folder that went
    // during the run is noticed here and not taken anew. A trailing slash makes no difference:
    // "/a/b/" is cleaned to "/a/b".
    if (taken && taken->Path() == QDir::cleanPath(path)) {
        identity.places_ = taken;
        identity.ThrowIfGone();
        return identity;
    }
    identity.places_ = RunPlaces::Take(path);
    if (!identity.IsSet())
        throw FolderGoneException(path);
    return identity;
}

void FolderIdentity::ThrowIfGone() const {
    if (places_)
        places_->ThrowIfGone();
}

void FolderIdentity::MakeFolder(FolderItem *folder) const {
    // Checked first, so that a subfolder is not made under a parent that has gone; CreateAsFolder
    // comes in only when the places did not make the folder themselves.
    ThrowIfGone();
    if (!folder || (places_ && places_->MakeFolder(folder->NativePath())))
        return;
    if (!folder->Exists())
        folder->CreateAsFolder();
}

namespace {
FileIdentity IdentityOfStat(const struct stat &st) {
    FileIdentity id;
    id.Device = quint64(st.st_dev);
    id.Inode = quint64(st.st_ino);
    id.Size = qint64(st.st_size);
    // Seconds and nanoseconds are joined in one number: 2 s and 5 ns give 2000000005. Two writes
    // within the same second can thus differ.
    id.ModifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    id.Known = true;
    return id;
}
} // namespace

FileIdentity IdentityOf(const QString &path) {
    struct stat st {};
    // lstat describes a link itself, not its target, which matches the no-follow look stillAsRead
    // takes at commit.
    if (::lstat(native(path).constData(), &st) != 0)
        return {};
    return IdentityOfStat(st);
}

bool IsDiskFullError(int error) {
    // A used-up quota counts as a full disk too, so both reach the user as DiskFullException
    // through ThrowWriteFailure.
    return error == ENOSPC || error == EDQUOT;
}

// --- ReplacementFile

ReplacementFile::ReplacementFile(const QString &path, Links links) {
    if (!reachFolder(path, links))
        return;
    struct stat former {};
    // The former file's permissions pass to the new one. A link at the target is not a regular
    // file, so replacing it gives the mode of a new file.
    create(::fstatat(folderFd_, targetName_.constData(), &former, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISREG(former.st_mode)
               ? (former.st_mode & 07777)
               : (0666 & ~CurrentUmask()));
}

ReplacementFile::ReplacementFile(int folderFd, const QString &name) : held_(true) {
    targetName_ = Component(name);
    if (targetName_.isEmpty()) {
        error_ = EINVAL;
        return;
    }
    // Works on a copy of the descriptor, so the caller may close its own at once; the destructor
    // closes this copy.
    folderFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
    if (folderFd_ < 0) {
        error_ = errno;
        return;
    }
    // The folder's path only names it in messages.
    char where[4096];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folderFd_);
    const ssize_t length = ::readlink(self.constData(), where, sizeof where - 1);
    folderPath_ = length > 0 ? QByteArray(where, qsizetype(length)) : QByteArray(".");
    target_ = QFile::decodeName(folderPath_ + "/" + targetName_);
    struct stat st {};
    const bool former =
        ::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode);
    create(former ? (st.st_mode & 07777) : (0666 & ~CurrentUmask()));
}

void ReplacementFile::create(mode_t mode) {
    // The new file's name must stay within the file system's limit. It
    // names the process that writes it, so that one left by a process that
    // died meanwhile can be told from one being written (see
    // RemoveStaleReplacements).
    QByteArray name = targetName_;
    // Leaves room for the additions: 1 dot, 220 bytes of name, 7 of mark, up to 7 digits of
    // process id, a dash and 6 letters make 242, under the usual limit of 255.
    if (name.size() > 220)
        name.truncate(220);
    const QByteArray stem = "." + name + kNewMark + QByteArray::number(qint64(::getpid())) + "-";
    // Opened before the file is made so that the change covers its creation; the temporary name
    // joins through Touch once a free one is found.
    Files::EntryChange change{target_};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        QByteArray candidate = stem;
        // The array's size counts its closing zero byte, hence the minus 1; bounded excludes its
        // upper limit, so the index runs from 0 to 61.
        for (int i = 0; i < 6; ++i)
            candidate += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        // O_EXCL makes the call fail on a name already present, a link included, and another name
        // is tried. The file starts as 0600 and gets its final mode by fchmod, which the umask
        // does not reduce.
        fd_ = ::openat(folderFd_, candidate.constData(),
                       O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            tempName_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    temp_ = QFile::decodeName(folderPath_ + "/" + tempName_);
    change.Touch(temp_);
    ::fchmod(fd_, mode);
}

// Sets the folder (held), the target's path and names; false with error_
// set when the folder cannot be had.
bool ReplacementFile::reachFolder(const QString &path, Links links) {
    const std::shared_ptr<RunPlaces> places = RunPlaces::Current();
    RunPlaces::Reached at = places ? places->Reach(path) : RunPlaces::Reached{};
    // Outside the places of a run, the path is resolved by the ordinary rules and its folder
    // opened here; inside them, the folder comes from the run and links are followed one step at a
    // time below.
    if (!at.Anchored) {
        target_ = links == Links::Follow ? FollowLinks(path) : path;
        struct stat seen {};
        if (links == Links::Refuse && ::lstat(native(target_).constData(), &seen) == 0 &&
            S_ISLNK(seen.st_mode)) {
            error_ = ELOOP;
            return false;
        }
        const QFileInfo info(target_);
        targetName_ = native(info.fileName());
        folderPath_ = native(info.absolutePath());
        // Opened at its resolved place: what its path leads to now, held
        // by the names that lead there, whatever the links on it do later.
        const QString resolved = QFileInfo(info.absolutePath()).canonicalFilePath();
        folder_ = resolved.isEmpty() ? nullptr : FolderAnchor::OpenResolved(resolved);
        if (!folder_) {
            // An empty resolved path means the folder does not exist, and no system call has set
            // errno for that, so ENOENT is given.
            error_ = resolved.isEmpty() ? ENOENT : errno;
            return false;
        }
        folderFd_ = folder_->Descriptor();
        return true;
    }
    QString current = QDir::cleanPath(path);
    // A link under the run's places is followed only back among them.
    for (int depth = 0; at.Error == 0 && !at.HeldFile; ++depth) {
        struct stat seen {};
        if (::fstatat(at.Folder->Descriptor(), at.Name.constData(), &seen, AT_SYMLINK_NOFOLLOW) !=
                0 ||
            !S_ISLNK(seen.st_mode) || links == Links::Replace)
            break;
        const QString link = ReadLinkAt(at.Folder->Descriptor(), at.Name);
        // Eight links are followed at most: depth runs from 0 to 7, and a ninth link fails with
        // ELOOP, as a circle does.
        if (links == Links::Refuse || depth >= 8 || link.isEmpty()) {
            error_ = ELOOP;
            return false;
        }
        // A relative target counts from the link's own folder: "../b/y" found at "/run/a/x" leads
        // to "/run/b/y". Reach then looks it up afresh, and a target outside the run's places is
        // refused.
        current = QDir::cleanPath(
            QDir::isAbsolutePath(link) ? link : QFileInfo(current).absolutePath() + "/" + link);
        at = places->Reach(current);
        if (!at.Anchored) {
            error_ = ELOOP;
            return false;
        }
    }
    if (at.Error != 0) {
        error_ = at.Error;
        return false;
    }
    folder_ = at.Folder;
    folderFd_ = folder_->Descriptor();
    targetName_ = at.Name;
    // Kept for folderStays, which walks the same path again at commit to see whether it still
    // leads to this folder.
    places_ = places;
    reachedAs_ = current;
    // The held file's accepted link writes where it leads.
    target_ = at.HeldFile && QFile::decodeName(at.Name) != QFileInfo(current).fileName()
                  ? folder_->ResolvedPath() + "/" + QFile::decodeName(at.Name)
                  : current;
    folderPath_ = native(QFileInfo(target_).absolutePath());
    return true;
}

QString ReplacementFile::WritablePath() const {
    if (fd_ < 0)
        return {};
    const QString viaFd = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    // Lets code that wants a path write into the open file itself; without /proc the temporary
    // file's own name serves. Either is good only until commit or discard.
    return ::access(native(viaFd).constData(), W_OK) == 0 ? viaFd : temp_;
}

bool ReplacementFile::folderStays() const {
    // The caller handed over this folder by descriptor, so there is no path whose meaning could
    // have changed.
    if (held_)
        return true;
    if (!folder_ || !folder_->StillThere())
        return false;
    // Under a run: its places still lead there (not emptied, not gone).
    if (!places_)
        return true;
    const RunPlaces::Reached again = places_->Reach(reachedAs_);
    // Reaching a folder is not enough: one removed and made again under the same name has the same
    // path, so device and inode are compared.
    return again.Error == 0 && again.Folder && again.Folder->Device() == folder_->Device() &&
           again.Folder->Inode() == folder_->Inode();
}

ReplacementFile::~ReplacementFile() {
    // Must come before the folder is closed, since the temporary file is removed through
    // folderFd_. When folder_ is set, the descriptor was borrowed from it and is not closed here.
    Discard();
    // A folder handed over is held by its own copy.
    if (!folder_ && folderFd_ >= 0)
        ::close(folderFd_);
}

bool ReplacementFile::fail(int error) {
    // The first error is the cause and is kept; later ones, such as EBADF from a Write after a
    // full disk, do not hide it.
    if (error_ == 0)
        error_ = error ? error : EIO;
    return false;
}

bool ReplacementFile::Write(const char *data, qint64 size) {
    if (fd_ < 0 || error_ != 0)
        return fail(EBADF);
    // write may take just a part, so it goes on from where it stopped: 100 bytes of which 60 are
    // taken leave 40 for the next turn.
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0) // no progress at all: the disk takes nothing more
            return fail(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

bool ReplacementFile::Commit(bool replace) {
    return commit(replace, nullptr);
}

bool ReplacementFile::CommitOver(const FileIdentity &read) {
    // An unknown identity means no file was there to read, so the commit then insists that the
    // name is still free instead of replacing what has come there.
    return commit(read.Known, &read);
}

bool ReplacementFile::stillAsRead(const FileIdentity &read) const {
    struct stat st {};
    return ::fstatat(folderFd_, targetName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           IdentityOfStat(st) == read;
}

// The order matters: data synced and the file closed, then the folder checked, then the target
// compared, then the rename. A failure in any step skips the rename, removes the temporary file
// and leaves the target as it was.
bool ReplacementFile::commit(bool replace, const FileIdentity *read) {
    if (fd_ < 0 || error_ != 0) {
        const int e = error_ ? error_ : EBADF;
        Discard();
        errno = e;
        return false;
    }
    // A full disk may show only when the data reaches it, at the sync or
    // even at the close: each answer counts.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    const int fd = fd_;
    // Cleared before the close so that Discard cannot close the same number again, which another
    // thread may have been given by then. On Linux the descriptor is released even when close
    // answers EINTR.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(errno);
    if (error_ == 0 && !folderStays())
        fail(ENOENT);
    // As late as can be: the user goes on working while the file is written.
    if (error_ == 0 && read && read->Known && !stillAsRead(*read)) {
        changed_ = true;
        fail(ESTALE);
    }
    if (error_ == 0) {
        const char *from = tempName_.constData(), *to = targetName_.constData();
        Files::EntryChange change{temp_, target_};
        bool moved = false;
        if (replace) {
            moved = ::renameat(folderFd_, from, folderFd_, to) == 0;
        } else {
            // The test for a free name and the rename are one step in the kernel, so no file can
            // slip in between them.
            moved = ::renameat2(folderFd_, from, folderFd_, to, RENAME_NOREPLACE) == 0;
            if (!moved && (errno == EINVAL || errno == ENOSYS)) {
                // File systems without RENAME_NOREPLACE: a link cannot take
                // an existing name.
                moved = ::linkat(folderFd_, from, folderFd_, to, 0) == 0;
                // After the link the file has both names; dropping the temporary one completes the
                // move.
                if (moved)
                    ::unlinkat(folderFd_, from, 0);
            }
        }
        if (moved) {
            // An empty temp_ tells Discard, and so the destructor, that nothing is left to remove.
            temp_.clear();
            return true;
        }
        // A file came where the writer found the name free.
        changed_ = read && errno == EEXIST;
        // Without an identity to compare, a name already taken is reported as plain EEXIST and
        // FoundChanged stays false.
        fail(changed_ ? ESTALE : errno);
    }
    // Discard makes system calls of its own, so errno is set again after it.
    const int e = error_;
    Discard();
    errno = e;
    return false;
}

// May be called repeatedly: each part is marked as done, so the destructor can follow an explicit
// call. The recorded error stays for ErrorString.
void ReplacementFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.isEmpty()) {
        Files::EntryChange change{temp_};
        ::unlinkat(folderFd_, tempName_.constData(), 0);
        temp_.clear();
    }
}

QString ReplacementFile::ErrorString() const {
    return QString::fromLocal8Bit(std::strerror(error_ ? error_ : EIO));
}

QString NewFileTemplate(const QString &path) {
    const QFileInfo info(path);
    QByteArray name = native(info.fileName());
    if (name.size() > 220)
        name.truncate(220);
    // Has the same shape as the names create builds, such as ".a.txt.vgnew-1234-XXXXXX", so
    // RemoveStaleReplacements also recognises leftovers of files made from this template.
    return QFile::decodeName(native(info.absolutePath()) + "/." + name + kNewMark +
                             QByteArray::number(qint64(::getpid())) + "-XXXXXX");
}

void RemoveStaleReplacements(const QString &folder, int depth) {
    DIR *d = ::opendir(native(folder).constData());
    if (!d)
        return;
    QStringList subfolders;
    const pid_t self = ::getpid();
    while (dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(name);
        struct stat st {};
        // lstat keeps a link to a folder from counting as a folder, so the search does not leave
        // the tree or run in circles through links.
        if (::lstat(native(path).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            subfolders << path;
            continue;
        }
        // ".<name>.vgnew-<pid>-XXXXXX", a regular file of a process that
        // is gone.
        const qsizetype mark = name.lastIndexOf(kNewMark);
        if (!S_ISREG(st.st_mode) || !name.startsWith('.') || mark <= 0)
            continue;
        // For ".a.txt.vgnew-1234-k3Xb9Q" the mark is at 6 and 7 bytes long, so the tail is
        // "1234-k3Xb9Q"; the dash at 4 gives process 1234 and leaves exactly 6 letters.
        const QByteArray tail = name.mid(mark + qsizetype(sizeof kNewMark) - 1);
        const qsizetype dash = tail.indexOf('-');
        bool ok = false;
        const qint64 pid = tail.left(dash).toLongLong(&ok);
        if (!ok || dash < 0 || tail.size() - dash - 1 != 6 || pid <= 0 || pid == self)
            continue;
        // Signal 0 delivers nothing and just asks whether the process exists. EPERM means it runs
        // under another user, so only ESRCH allows the removal; a number since reused by another
        // process keeps the file.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ::unlink(native(path).constData());
    }
    ::closedir(d);
    // Subfolders are visited after this folder is closed, so deep trees do not pile up open
    // directories. A depth of 0 covers the folder alone.
    if (depth > 0)
        for (const QString &sub : subfolders)
            RemoveStaleReplacements(sub, depth - 1);
}

namespace {
bool UnlinkEntry(const QString &path, int flags) {
    Files::EntryChange change{path};
    // The entry is removed by its name in a folder descriptor. A link is therefore removed itself,
    // not its target, and with AT_REMOVEDIR a folder that still has entries fails.
    const EntryPlace at = PlaceOfEntry(path);
    if (at.Error) {
        errno = at.Error;
        return false;
    }
    return ::unlinkat(at.Dir, at.Name.constData(), flags) == 0;
}
} // namespace

bool RenameOver(const QString &from, const QString &to) {
    Files::EntryChange change{from, to};
    const EntryPlace a = PlaceOfEntry(from), b = PlaceOfEntry(to);
    if (a.Error || b.Error) {
        errno = a.Error ? a.Error : b.Error;
        return false;
    }
    // An existing file at the new name is replaced in one step. Both names must be on one file
    // system; otherwise this fails with EXDEV and nothing is copied.
    return ::renameat(a.Dir, a.Name.constData(), b.Dir, b.Name.constData()) == 0;
}

bool RemoveFile(const QString &path) {
    return UnlinkEntry(path, 0);
}

bool RemoveEmptyFolder(const QString &path) {
    return UnlinkEntry(path, AT_REMOVEDIR);
}

// Does not return: it throws one of two exceptions. An error of 0 is worded as EIO, so the message
// does not speak of success.
void ThrowWriteFailure(const QString &path, int error) {
    const QString why = QString::fromLocal8Bit(std::strerror(error ? error : EIO));
    const QString message = QStringLiteral("cannot write %1: %2").arg(path, why);
    if (IsDiskFullError(error))
        throw DiskFullException(path, message);
    throw IOException(message);
}

namespace {
bool WriteThrough(ReplacementFile &file, const QByteArray &data) {
    if (!file.IsOpen()) {
        errno = file.Error();
        return false;
    }
    if (!file.Write(data)) {
        // The error is read before Discard and put in errno after it, as the callers look at errno
        // when they get false.
        const int e = file.Error();
        file.Discard();
        errno = e;
        return false;
    }
    return true;
}
} // namespace

bool ReplaceFileContent(const QString &path, const QByteArray &data, ReplacementFile::Links links) {
    ReplacementFile file(path, links);
    // Commit runs only after all the data is written; otherwise the file keeps its former content
    // and errno tells why.
    return WriteThrough(file, data) && file.Commit();
}

bool ReplaceFileRead(const QString &path, const QByteArray &data, const FileIdentity &read,
                     bool *changed) {
    // A link at path is itself replaced, since the identity in read is compared with the entry of
    // that name and not with a link's target.
    ReplacementFile file(path, ReplacementFile::Links::Replace);
    const bool written = WriteThrough(file, data) && file.CommitOver(read);
    // Set on every return, so false here with a failed write means an ordinary error, and true
    // means the file on disk is no longer the one that was read.
    if (changed)
        *changed = file.FoundChanged();
    return written;
}

} // namespace Files
