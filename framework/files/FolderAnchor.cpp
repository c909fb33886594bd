/*
 * Holds folders open by descriptor and checks that they still stand where they were reached. A
 * FolderAnchor is one folder with a link to its parent's anchor, so a chain can be compared with
 * the disk name by name. RunPlaces::Take holds a run's folder; HoldFolder and HoldFile then add
 * the places and the one file the run works with. Reach turns a path into a held folder and an
 * entry name, MakeFolder makes missing places, and ThrowIfGone reports what was lost.
 * NoteOwnChanges keeps the program's own changes from counting as losses.
 */
#include "framework/files/FolderAnchor.h"

#include "framework/core/Exceptions.h"
#include "framework/files/EntryChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Files {

namespace {

// O_PATH: a folder the user may pass through but not list is held all the
// same, and nothing is read through the descriptor.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The helpers below compare and cut paths as text, so every path kept or looked up in RunPlaces
// goes through here first; "/run/a/" and "/run/./a" both become "/run/a".
QString Clean(const QString &path) {
    const QString p = QDir::cleanPath(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

// "/a/b" gives "/a", and "/a" gives "/". The root is its own folder, so a loop that climbs with
// this must stop at "/" itself.
QString FolderOf(const QString &path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString NameOf(const QString &path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Joined(const QString &folder, const QString &name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The slash is added before comparing so that "/a/bc" does not count as lying under "/a/b".
bool Under(const QString &path, const QString &folder) {
    return path == folder ||
           path.startsWith(folder == QLatin1String("/") ? folder : folder + QLatin1Char('/'));
}

// The names of path below folder (path lies under folder).
QList<QByteArray> NamesBelow(const QString &path, const QString &folder) {
    // "/run/a/b" below "/run" gives "a" and "b"; the folder itself gives an empty list, which a
    // walk takes as already arrived.
    QList<QByteArray> names;
    for (const QString &name : path.mid(folder.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        names << QFile::encodeName(name);
    return names;
}

// How far a walk down names got: the last folder reached, the index of the
// first name not reached (names.size() when all were), and why not.
struct Walk {
    std::shared_ptr<FolderAnchor> reached;
    qsizetype stoppedAt = 0;
    int error = 0;
};

// Opens one name at a time, so that a link at any level stops the walk instead of being followed.
// With the names a, b, c and no b on the disk, reached is a, stoppedAt is 1 and error is ENOENT.
// The errno is taken at once, before another call can change it.
Walk WalkDown(std::shared_ptr<FolderAnchor> from, const QList<QByteArray> &names) {
    Walk walk{std::move(from), 0, 0};
    for (; walk.stoppedAt < names.size(); ++walk.stoppedAt) {
        std::shared_ptr<FolderAnchor> next =
            FolderAnchor::OpenIn(walk.reached, names[walk.stoppedAt]);
        if (!next) {
            walk.error = errno;
            break;
        }
        walk.reached = std::move(next);
    }
    return walk;
}

} // namespace

// Empty when the entry is no link or cannot be read, which callers use as the test for a link.
// readlinkat adds no ending NUL, so its count sets the length.
QString ReadLinkAt(int folder, const QByteArray &name) {
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlinkat(folder, name.constData(), target.data(), size_t(target.size()));
    if (n < 0)
        return {};
    target.truncate(n);
    return QFile::decodeName(target);
}

// --- FolderAnchor

FolderAnchor::~FolderAnchor() {
    // The parent's anchor is held by shared_ptr, so the folders above stay open at least as long
    // as this one.
    if (fd_ >= 0)
        ::close(fd_);
}

std::shared_ptr<FolderAnchor> FolderAnchor::OpenIn(const std::shared_ptr<FolderAnchor> &parent,
                                                   const QByteArray &name) {
    // O_NOFOLLOW guards only the last component of a path, and ".." would climb out of parent. One
    // plain name is therefore all that is taken.
    if (!parent || name.isEmpty() || name == "." || name == ".." || name.contains('/')) {
        errno = EINVAL;
        return {};
    }
    const int fd = ::openat(parent->fd_, name.constData(), kFolderFlags);
    if (fd < 0) {
        // With O_PATH and O_NOFOLLOW a link is taken as the link itself,
        // which O_DIRECTORY then refuses as no folder: it is told as a link.
        const int e = errno;
        struct stat st {};
        errno = (e == ENOTDIR || e == ELOOP) &&
                        ::fstatat(parent->fd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISLNK(st.st_mode)
                    ? ELOOP
                    : e;
        return {};
    }
    struct stat st {};
    // Asked of the descriptor and not of the name, so that the device and inode kept below belong
    // to the folder held, even when the name changes hands in between.
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return {};
    }
    std::shared_ptr<FolderAnchor> anchor(new FolderAnchor);
    anchor->fd_ = fd;
    anchor->parent_ = parent;
    anchor->name_ = name;
    anchor->dev_ = st.st_dev;
    anchor->ino_ = st.st_ino;
    return anchor;
}

// Takes a path whose links are already resolved: it is walked from "/" name by name, and a link
// met on the way fails with ELOOP. The result carries the whole chain of anchors up to "/".
std::shared_ptr<FolderAnchor> FolderAnchor::OpenResolved(const QString &resolved) {
    const QString path = Clean(resolved);
    if (!path.startsWith(QLatin1Char('/'))) {
        errno = EINVAL;
        return {};
    }
    const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        // Put back because close may overwrite it, and callers read errno to learn why they got
        // null.
        errno = e;
        return {};
    }
    std::shared_ptr<FolderAnchor> top(new FolderAnchor);
    top->fd_ = fd;
    top->name_ = "/";
    top->dev_ = st.st_dev;
    top->ino_ = st.st_ino;
    Walk walk = WalkDown(top, NamesBelow(path, QStringLiteral("/")));
    if (walk.error != 0) {
        errno = walk.error;
        return {};
    }
    return walk.reached;
}

// An entry that is already there is no failure at the mkdirat: OpenIn then decides whether it is a
// real folder, and a link gives ELOOP, a file ENOTDIR. made tells a folder made by this very call
// from one that was found.
std::shared_ptr<FolderAnchor> FolderAnchor::MakeIn(const std::shared_ptr<FolderAnchor> &parent,
                                                   const QByteArray &name, bool *made) {
    if (made)
        *made = false;
    if (!parent) {
        errno = EINVAL;
        return {};
    }
    if (::mkdirat(parent->fd_, name.constData(), 0777) == 0) {
        if (made)
            *made = true;
    } else if (errno != EEXIST) {
        return {};
    }
    return OpenIn(parent, name);
}

// Built from the names recorded on opening, without asking the disk. It tells where the folder was
// reached, even after it was moved. The top anchor has no parent and adds no name, so it alone
// gives "/".
QString FolderAnchor::ResolvedPath() const {
    QStringList names;
    for (const FolderAnchor *a = this; a && a->parent_; a = a->parent_.get())
        names.prepend(QFile::decodeName(a->name_));
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

// Climbs from this folder and stops before stopAt, or after "/" when that is null. For /a/b/c with
// stopAt at a, c and b are checked and a is not. failed gets the first folder found wrong, which
// is the lowest one, and is left alone when all stand.
FolderAnchor::State FolderAnchor::Check(const FolderAnchor *stopAt,
                                        const FolderAnchor **failed) const {
    for (const FolderAnchor *a = this; a && a != stopAt; a = a->parent_.get()) {
        const auto fails = [&](State state) {
            if (failed)
                *failed = a;
            return state;
        };
        struct stat held {};
        // Removed, though still open: what rm -rf leaves of a folder it took.
        if (::fstat(a->fd_, &held) != 0 || held.st_nlink == 0)
            return fails(State::Gone);
        // The top folder has no entry in a parent to compare.
        if (!a->parent_)
            continue;
        struct stat now {};
        if (::fstatat(a->parent_->fd_, a->name_.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            return fails(State::Gone);
        // Tested before the inode, since a link has an inode of its own and would otherwise be
        // told as Gone.
        if (S_ISLNK(now.st_mode))
            return fails(State::Link);
        // The name still leads to a folder, but to another one than the folder held.
        if (now.st_dev != a->dev_ || now.st_ino != a->ino_)
            return fails(State::Gone);
    }
    return State::There;
}

// Tells a removal from a move: a moved folder keeps its links and gives false, as does a
// descriptor that cannot be asked.
bool FolderAnchor::Removed() const {
    struct stat held {};
    return ::fstat(fd_, &held) == 0 && held.st_nlink == 0;
}

// Reads what stands at the folder's name now, so it is of use once Check has answered Link; empty
// when no link is there.
QString FolderAnchor::LinkTarget() const {
    return parent_ ? ReadLinkAt(parent_->fd_, name_) : QString();
}

// --- RunPlaces

namespace {

// Which fields are filled depends on kind. A Pending place turns Open once it is made, and
// NoteOwnChanges turns an Open one back when the program itself took it away.
struct Place {
    enum class Kind {
        Open,    // held
        Pending, // missing: made from base when the run needs it
        Refused, // a link nobody accepted leads there
        Link,    // a link stood on the way when the run took it
    };
    // The cleaned path as the caller gave it, by which Find looks the place up; its links are not
    // resolved.
    QString path;
    Kind kind = Kind::Open;
    std::shared_ptr<FolderAnchor> anchor; // Open
    std::shared_ptr<FolderAnchor> base;   // Pending: the nearest folder that is there
    QList<QByteArray> rest;               // Pending: the names to make below base
    bool inRoot = false;                  // reached through the run's folder
    QString linkPath, linkTarget;         // Link
};

struct HeldFile {
    bool set = false;
    bool refused = false;
    QString path;
    std::shared_ptr<FolderAnchor> at; // the folder of path, and its name there
    QByteArray name;
    // The same as at while the file is no link. Null when a held link's folder could not be opened
    // or the link was refused; Reach then answers ELOOP.
    std::shared_ptr<FolderAnchor> target; // where it is written: a held link's target
    QByteArray targetName;
    // As the run found it, or as the program itself left it.
    bool present = false;
    bool link = false;
    ino_t linkInode = 0;
    QString linkText; // what the link holds: an inode is soon given to another

    // The link now at the name (inode st, in folder) is the held one.
    bool IsHeldLink(const struct stat &st) const {
        return link && st.st_ino == linkInode && ReadLinkAt(at->Descriptor(), name) == linkText;
    }
};

// What ThrowIfGone needs for its exception: path is the item to name, target is filled for a link
// alone. A default one means that all is well.
struct Status {
    FolderAnchor::State state = FolderAnchor::State::There;
    QString path;
    QString target;
};

// Guards g_live. NoteOwnChanges takes it first and then each run's own mutex, so code that holds a
// run's mutex must not ask for this one, or two threads could wait for each other.
std::mutex g_liveMutex;
std::vector<RunPlaces *> g_live;
// Follows the size of g_live, so that AnyAlive can answer without taking the lock.
std::atomic<int> g_liveCount{0};

} // namespace

// The helpers here take no lock themselves: the caller holds mutex. root is set once, in Take, and
// is read without the lock after that.
struct RunPlaces::Impl {
    mutable std::mutex mutex;
    std::shared_ptr<FolderAnchor> root;
    // Adding a place may move the others in memory, so a pointer from Find is good only while the
    // mutex stays held.
    std::vector<Place> places;
    HeldFile file;
    // The entries of the run's folder that the run knows of; when none is
    // left and some were lost, the folder was emptied.
    mutable QSet<QByteArray> known;
    // Counts the known entries found missing. It tells a folder that was emptied from one that
    // held nothing to begin with.
    mutable int lost = 0;
    // The entry last seen present. It is asked first, so that the usual check costs one call and
    // not a pass over the folder.
    mutable QByteArray witness;

    // A link counts as present even when it leads nowhere, since it is not followed.
    bool Present(const std::shared_ptr<FolderAnchor> &folder, const QByteArray &name) const {
        struct stat st {};
        return ::fstatat(folder->Descriptor(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

    // One surviving entry is enough for false. With a and b known and a gone, a is dropped, lost
    // becomes 1 and b is the new witness; once b goes too, lost is 2 and the answer is true. A
    // folder that was empty when taken stays at lost 0 and gives false.
    bool Emptied() const {
        // The witness must still be in known, because NoteOwnChanges may have dropped it from
        // there.
        if (!witness.isEmpty() && known.contains(witness) && Present(root, witness))
            return false;
        for (auto it = known.begin(); it != known.end();) {
            if (Present(root, *it)) {
                witness = *it;
                return false;
            }
            it = known.erase(it);
            ++lost;
        }
        return lost > 0;
    }

    const Place *Find(const QString &path) const {
        for (const Place &p : places)
            if (p.path == path)
                return &p;
        return nullptr;
    }
    Place *Find(const QString &path) {
        return const_cast<Place *>(std::as_const(*this).Find(path));
    }

    // Places inside the run's folder are checked up to that folder, which RootThere checks by
    // itself; all others are checked up to "/".
    const FolderAnchor *StopFor(bool inRoot) const { return inRoot ? root.get() : nullptr; }

    // The path the run knows the anchor failed by: the place's own, or the
    // folder above it that failed.
    static QString KnownPathOf(const Place &place, const FolderAnchor *failed) {
        // A place outside may be named through links, so its path and its anchors need not match
        // level by level; above the place itself the resolved path is told.
        if (!place.inRoot)
            return failed == place.anchor.get() ? place.path : failed->ResolvedPath();
        // Inside the run's folder each anchor stands for one name of the path. For /run/a/b with a
        // as the failed folder, one step up gives /run/a.
        QString known = place.path;
        for (const FolderAnchor *a = place.anchor.get(); a && a != failed; a = a->Parent().get())
            known = FolderOf(known);
        return known;
    }

    bool RootThere(const QString &path) const {
        if (root->Check() != FolderAnchor::State::There)
            return false;
        // Its path too, as the user gives it: a folder put in its place
        // through a link above it is another folder.
        struct stat st {};
        // stat follows links on purpose: path is the user's own and may run through links.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
               st.st_dev == root->Device() && st.st_ino == root->Inode();
    }

    // Tells the first trouble found: the run's folder, then its places in the order they were
    // held, then the held file, and last an emptied folder. The order matters, since everything
    // below a lost folder would fail as well and hide the real cause.
    Status StatusOf(const QString &path) const {
        using State = FolderAnchor::State;
        if (!RootThere(path))
            return {State::Gone, path, {}};
        for (const Place &place : places) {
            const FolderAnchor *failed = nullptr;
            State state = State::There;
            switch (place.kind) {
            case Place::Kind::Open:
                state = place.anchor->Check(StopFor(place.inRoot), &failed);
                break;
            case Place::Kind::Pending:
                // Only the folders down to base are checked, as the names below it were missing
                // from the start.
                state = place.base->Check(StopFor(place.inRoot), &failed);
                if (state == State::Link)
                    state = State::Gone; // above the place: its folder went
                break;
            case Place::Kind::Link:
                return {State::Link, place.linkPath, place.linkTarget};
            case Place::Kind::Refused:
                break; // told by the writer that would use it
            }
            if (state == State::Link)
                return {State::Link, KnownPathOf(place, failed), failed->LinkTarget()};
            if (state == State::Gone) {
                // A place removed is the folder going (rm -rf takes the
                // folder's children first); one moved or replaced is its own.
                const bool ownGone =
                    place.kind == Place::Kind::Open && !failed->Removed() && !Emptied();
                // For a place moved or replaced on its own, its own path or the folder above that
                // failed is named; otherwise the run's folder is.
                return {State::Gone, ownGone ? KnownPathOf(place, failed) : path, {}};
            }
        }
        if (file.set && !file.refused) {
            struct stat st {};
            const bool present = ::fstatat(file.at->Descriptor(), file.name.constData(), &st,
                                           AT_SYMLINK_NOFOLLOW) == 0;
            // A link at the file's name passes only when it is the very one held; one put there
            // since is reported with its target.
            if (present && S_ISLNK(st.st_mode) && !file.IsHeldLink(st))
                return {State::Link, file.path, ReadLinkAt(file.at->Descriptor(), file.name)};
            // Gone from under the run, as a removal takes it before the folder.
            if (!present && file.present)
                return {State::Gone, path, {}};
        }
        // Asked last, so that a cause that can be named more closely comes first.
        if (Emptied())
            return {State::Gone, path, {}};
        return {};
    }

    // Records what stands at f.name now. The caller hands in a fresh f with at and name set: for a
    // link without a resolved path, target is left untouched and so stays null.
    void HoldFileNow(HeldFile &f, const QString &resolved) {
        struct stat st {};
        f.present =
            ::fstatat(f.at->Descriptor(), f.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        f.link = f.present && S_ISLNK(st.st_mode);
        f.linkInode = f.link ? st.st_ino : 0;
        f.linkText = f.link ? ReadLinkAt(f.at->Descriptor(), f.name) : QString();
        if (!f.link) {
            f.target = f.at;
            f.targetName = f.name;
        } else if (!resolved.isEmpty()) {
            // The folder of the link's target is held, so that a write replaces the target and
            // leaves the link standing.
            f.target = FolderAnchor::OpenResolved(FolderOf(resolved));
            f.targetName = QFile::encodeName(NameOf(resolved));
        }
    }
};

RunPlaces::RunPlaces() : d(std::make_unique<Impl>()) {
    std::lock_guard lock(g_liveMutex);
    g_live.push_back(this);
    ++g_liveCount;
}

RunPlaces::~RunPlaces() {
    // This body runs before the members are destroyed, so NoteOwnChanges, which works under the
    // same lock, finds no run here whose data is already freed.
    std::lock_guard lock(g_liveMutex);
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    --g_liveCount;
}

// Null when nothing is at path, when it is no folder, or when it changed while being taken.
std::shared_ptr<RunPlaces> RunPlaces::Take(const QString &path) {
    const QString clean = Clean(path);
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    if (resolved.isEmpty())
        return {};
    std::shared_ptr<FolderAnchor> root = FolderAnchor::OpenResolved(resolved);
    struct stat st {};
    // The path was resolved in one step and opened in another. Comparing the user's path with the
    // folder now held catches a link or folder switched in between.
    if (!root || ::stat(QFile::encodeName(clean).constData(), &st) != 0 ||
        st.st_dev != root->Device() || st.st_ino != root->Inode())
        return {};
    std::shared_ptr<RunPlaces> places(new RunPlaces);
    places->path_ = clean;
    places->d->root = root;
    // What the folder holds now, so that its emptying is seen.
    const int fd = ::openat(root->Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // An O_PATH descriptor cannot be listed, hence the second one opened for reading. closedir
    // closes it along with dir. A folder that may not be listed leaves known empty, so its
    // emptying goes unnoticed but the run can still work.
    if (DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr) {
        while (const dirent *e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                places->d->known.insert(QByteArray(e->d_name));
        ::closedir(dir);
    } else if (fd >= 0) {
        ::close(fd);
    }
    return places;
}

// path is the name the run uses and resolved is where it was found to lead. The outcome is stored
// as a place in every case, failures included, so that Reach and MakeFolderAt can answer for it
// later.
void RunPlaces::HoldFolder(const QString &path, const QString &resolved, bool refused) {
    const QString p = Clean(path), r = Clean(resolved);
    std::lock_guard lock(d->mutex);
    // The first holding counts: a later call for the same path changes nothing, even when the disk
    // has changed.
    if (p == path_ || d->Find(p))
        return;
    Place place;
    place.path = p;
    // Kept and not dropped, because without an entry Reach would climb past this folder and might
    // reach the path from one further up.
    if (refused) {
        place.kind = Place::Kind::Refused;
        d->places.push_back(place);
        return;
    }
    // Inside the run's folder with no link on the way: walked from it, so
    // that the places share the run's folder's names.
    const QString rootResolved = d->root->ResolvedPath();
    std::shared_ptr<FolderAnchor> from;
    QList<QByteArray> names;
    QString known;
    // With the run's folder /home/u/run resolved to /data/run, the place /home/u/run/out belongs
    // inside when it resolves to /data/run/out. Had it resolved to /other/out, a link would be on
    // the way and the branch below would walk the resolved path from "/".
    if (Under(p, path_) && r == Joined(rootResolved, p.mid(path_.size() + 1))) {
        from = d->root;
        names = NamesBelow(p, path_);
        place.inRoot = true;
        known = path_;
    } else {
        from = FolderAnchor::OpenResolved(QStringLiteral("/"));
        names = NamesBelow(r, QStringLiteral("/"));
        known = QStringLiteral("/");
    }
    if (!from) {
        place.kind = Place::Kind::Refused;
        d->places.push_back(place);
        return;
    }
    Walk walk = WalkDown(from, names);
    // Brings known to the last folder reached, so that a link found next is named by its own path
    // and not by the whole place's.
    for (qsizetype i = 0; i < walk.stoppedAt; ++i)
        known = Joined(known, QFile::decodeName(names[i]));
    if (walk.error == 0) {
        place.anchor = walk.reached;
    } else if (walk.error == ENOENT) {
        // For /run/a/b/c where only a exists, base is a and rest holds b and c.
        place.kind = Place::Kind::Pending;
        place.base = walk.reached;
        place.rest = names.mid(walk.stoppedAt);
    } else {
        // A link (or a file) stands where the check found the way clear.
        const QByteArray name = names[walk.stoppedAt];
        place.kind = Place::Kind::Link;
        place.linkPath = Joined(known, QFile::decodeName(name));
        place.linkTarget = ReadLinkAt(walk.reached->Descriptor(), name);
        // No link text means that a file stands there or that the folder could not be opened. Such
        // a place does not fail the whole run in StatusOf; using it gives ELOOP.
        if (place.linkTarget.isEmpty())
            place.kind = Place::Kind::Refused;
    }
    d->places.push_back(place);
}

// The file's folder must be the run's own or a place that is already held open, so HoldFolder
// comes first. Only one file is held: another path takes the place of the former.
void RunPlaces::HoldFile(const QString &path, const QString &resolved, bool refused) {
    const QString p = Clean(path);
    std::lock_guard lock(d->mutex);
    HeldFile &f = d->file;
    // As the command found it first: its workers hold it again.
    if (f.set && f.path == p)
        return;
    f = HeldFile{};
    f.set = true;
    f.path = p;
    f.refused = refused;
    const QString folder = FolderOf(p);
    if (folder == path_) {
        f.at = d->root;
    } else if (const Place *place = d->Find(folder); place && place->kind == Place::Kind::Open) {
        f.at = place->anchor;
    } else {
        f.refused = true; // not where the run holds anything
        return;
    }
    f.name = QFile::encodeName(NameOf(p));
    // A refused file gets no resolved path, so the target of its link is not opened.
    d->HoldFileNow(f, refused ? QString() : Clean(resolved));
}

bool RunPlaces::StillThere() const {
    std::lock_guard lock(d->mutex);
    return d->StatusOf(path_).state == FolderAnchor::State::There;
}

void RunPlaces::ThrowIfGone() const {
    Status status;
    {
        // Only the look at the disk happens under the lock; the exception is thrown from a copy of
        // the result after it is released.
        std::lock_guard lock(d->mutex);
        status = d->StatusOf(path_);
    }
    switch (status.state) {
    case FolderAnchor::State::There:
        return;
    case FolderAnchor::State::Gone:
        throw FolderGoneException(status.path);
    case FolderAnchor::State::Link:
        throw LinkInTheWayException(status.path, status.target);
    }
}

// True for the exact path of the run's folder or of a place, whatever its kind. A folder below a
// place is not held by that alone.
bool RunPlaces::HoldsFolder(const QString &path) const {
    const QString p = Clean(path);
    std::lock_guard lock(d->mutex);
    return p == path_ || d->Find(p);
}

// Answers with an errno value: 0 when the folder was made, EEXIST when it already stands, ENOENT
// when something held was lost, ELOOP for a link or a refused place, EINVAL for a path that is not
// held. Other values come from the making itself.
int RunPlaces::MakeFolderAt(const QString &path) {
    const QString p = Clean(path);
    Place place;
    {
        std::lock_guard lock(d->mutex);
        if (p == path_)
            return d->RootThere(path_) ? EEXIST : ENOENT;
        const Place *found = d->Find(p);
        if (!found)
            return EINVAL;
        // Copied, since the lock is released while the disk is worked on and another worker may
        // add places meanwhile. NoteOwnChanges takes the same mutex, so holding it through the
        // change could block its report.
        place = *found;
        if (place.inRoot && !d->RootThere(path_))
            return ENOENT;
    }
    const FolderAnchor *stop = place.inRoot ? d->root.get() : nullptr;
    switch (place.kind) {
    case Place::Kind::Open:
        switch (place.anchor->Check(stop)) {
        case FolderAnchor::State::There:
            return EEXIST;
        case FolderAnchor::State::Link:
            return ELOOP;
        case FolderAnchor::State::Gone:
            return ENOENT; // found there: never made anew
        }
        return ENOENT;
    case Place::Kind::Refused:
    case Place::Kind::Link:
        return ELOOP;
    case Place::Kind::Pending:
        break;
    }
    // Checked right before making anything, so that no folder is made inside a base that was moved
    // or removed.
    if (place.base->Check(stop) != FolderAnchor::State::There)
        return ENOENT;
    std::shared_ptr<FolderAnchor> reached = place.base;
    {
        // The listings the run keeps, and the run's own entries, follow.
        QString known = p;
        for (qsizetype i = 1; i < place.rest.size(); ++i)
            known = FolderOf(known);
        EntryChange change{known};
        for (const QByteArray &name : place.rest) {
            // Each folder is made in the one just opened and not by its path, so a link slipped in
            // between gives an error instead of leading elsewhere.
            reached = FolderAnchor::MakeIn(reached, name);
            if (!reached)
                return errno;
            if (known != p) {
                known = Joined(known, QFile::decodeName(name));
                change.Touch(known);
            }
        }
    }
    std::lock_guard lock(d->mutex);
    // Looked up again, as the earlier pointer may be stale. Once the place is Open, its loss
    // counts as a loss of the run and it is no longer made anew.
    if (Place *held = d->Find(p)) {
        held->kind = Place::Kind::Open;
        held->anchor = reached;
        held->base = nullptr;
        held->rest.clear();
    }
    return 0;
}

// False means that path is not the run's and the making is left to the caller. True does not
// promise a folder: some failures are passed over here and show in the later writes. A lost folder
// or a link in the way throws.
bool RunPlaces::MakeFolder(const QString &path) {
    ThrowIfGone();
    const QString p = Clean(path);
    if (!HoldsFolder(p)) {
        // A folder below a place of the run, made from it.
        const Reached at = Reach(p);
        if (!at.Anchored)
            return false;
        // A lost folder is reported by the throw; other causes, such as a place above that is
        // still to be made, pass silently.
        if (at.Error != 0) {
            ThrowIfGone();
            return true;
        }
        {
            EntryChange change{p};
            ::mkdirat(at.Folder->Descriptor(), at.Name.constData(), 0777);
        }
        // Held from now on, as the places the settings name.
        std::shared_ptr<FolderAnchor> made = FolderAnchor::OpenIn(at.Folder, at.Name);
        // The result of mkdirat is not looked at because this open settles it: a folder that was
        // already there serves as well, and a failed making shows here.
        if (!made) {
            if (errno == ELOOP)
                throw LinkInTheWayException(p, ReadLinkAt(at.Folder->Descriptor(), at.Name));
            return true;
        }
        std::lock_guard lock(d->mutex);
        // The lock was free while the folder was made, so another worker may have held the same
        // path already; its entry is then kept.
        if (!d->Find(p)) {
            Place place;
            place.path = p;
            place.anchor = made;
            place.inRoot = at.InRoot;
            d->places.push_back(place);
        }
        return true;
    }
    const int error = MakeFolderAt(p);
    if (error == 0 || error == EEXIST)
        return true;
    // Comes before the look at the error, since a lost folder is the better explanation for
    // whatever went wrong.
    ThrowIfGone();
    if (error == ELOOP) {
        // A link put where the run was to make the folder.
        const Reached at = Reach(p);
        if (at.Folder) {
            const QString target = QFile::decodeName(at.Name).isEmpty()
                                       ? QString()
                                       : ReadLinkAt(at.Folder->Descriptor(), at.Name);
            if (!target.isEmpty())
                throw LinkInTheWayException(p, target);
        }
    }
    // Anything else (no permission, a full disk) is told by the writes that
    // need the folder.
    return true;
}

// Anchored false means that the path has nothing to do with the run and may be used as it is.
// Otherwise either Error is set or Folder and Name give the entry; Folder stays null on every
// error. The entry itself need not exist, as only the folders above it are opened.
RunPlaces::Reached RunPlaces::Reach(const QString &path) const {
    const QString p = Clean(path);
    Reached out;
    std::shared_ptr<FolderAnchor> from;
    QList<QByteArray> names;
    bool inRoot = false;
    {
        std::lock_guard lock(d->mutex);
        const HeldFile &f = d->file;
        // The held file comes before the climb through the folders, because it alone may be
        // reached through a link.
        if (f.set && p == f.path) {
            out.Anchored = out.HeldFile = true;
            if (f.refused) {
                out.Error = ELOOP;
                return out;
            }
            struct stat st {};
            const bool present =
                ::fstatat(f.at->Descriptor(), f.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            if (present && S_ISLNK(st.st_mode)) {
                // Only the link the run was allowed leads anywhere.
                if (!(f.IsHeldLink(st) && f.target)) {
                    out.Error = ELOOP;
                    return out;
                }
                // The entry to work on is the link's target, in a folder that was resolved from
                // "/" and is therefore checked all the way up.
                from = f.target;
                out.Name = f.targetName;
                inRoot = false;
            } else {
                from = f.at;
                out.Name = f.name;
                inRoot = f.at == d->root;
            }
        } else {
            if (p == QLatin1String("/"))
                return out;
            out.Name = QFile::encodeName(NameOf(p));
            // Climbs to the nearest held folder and collects the names passed on the way. For
            // /run/a/b/c.jpg with only /run held, Name is c.jpg and the names are a and b, walked
            // down again from the run's folder below.
            for (QString folder = FolderOf(p);; folder = FolderOf(folder)) {
                if (folder == path_) {
                    from = d->root;
                    inRoot = true;
                    break;
                }
                if (const Place *place = d->Find(folder)) {
                    out.Anchored = true;
                    switch (place->kind) {
                    case Place::Kind::Open:
                        from = place->anchor;
                        inRoot = place->inRoot;
                        break;
                    case Place::Kind::Pending:
                        // Stops here although a folder further up may be there: the place has to
                        // be made through MakeFolder first.
                        out.Error = ENOENT; // not made yet
                        return out;
                    case Place::Kind::Refused:
                    case Place::Kind::Link:
                        out.Error = ELOOP;
                        return out;
                    }
                    break;
                }
                if (folder == QLatin1String("/"))
                    return out; // nothing of the run's
                // Put in front, since the climb meets the lowest folder first and the walk needs
                // the highest first.
                names.prepend(QFile::encodeName(NameOf(folder)));
            }
        }
        out.Anchored = true;
        // The check of a place inside stops short of the run's folder, so that folder is checked
        // here, while the lock is still held.
        if (inRoot && (!d->RootThere(path_) || d->Emptied())) {
            out.Error = ENOENT;
            return out;
        }
    }
    out.InRoot = inRoot;
    // Done without the lock: from is a shared_ptr and keeps its descriptor open whatever happens
    // to the place.
    const Walk walk = WalkDown(from, names);
    if (walk.error != 0) {
        out.Error = walk.error;
        return out;
    }
    // Opening the names proves only that they lead down from the held folder. This shows that the
    // held folders above them are still in place too.
    switch (walk.reached->Check(inRoot ? d->root.get() : nullptr)) {
    case FolderAnchor::State::There:
        out.Folder = walk.reached;
        break;
    case FolderAnchor::State::Link:
        out.Error = ELOOP;
        break;
    case FolderAnchor::State::Gone:
        out.Error = ENOENT;
        break;
    }
    return out;
}

// Within the run, Name is a single entry and Dir the descriptor of its folder, or -1 with Error
// set. Otherwise Name is the whole path and Dir keeps its default. Folder travels along so that
// Dir stays open while the result is in use.
EntryPlace PlaceOfEntry(const QString &path) {
    static_assert(AT_FDCWD == -100);
    EntryPlace at;
    if (const auto places = RunPlaces::Current()) {
        const RunPlaces::Reached reached = places->Reach(path);
        if (reached.Anchored) {
            at.Error = reached.Error;
            at.Folder = reached.Folder;
            at.Dir = reached.Folder ? reached.Folder->Descriptor() : -1;
            at.Name = reached.Name;
            return at;
        }
    }
    at.Name = QFile::encodeName(path);
    return at;
}

std::shared_ptr<RunPlaces> RunPlaces::Current() {
    // Null when no run is current, and also when the current context is of another type.
    return std::dynamic_pointer_cast<RunPlaces>(RunContext::Current());
}

bool RunPlaces::AnyAlive() {
    // Just a hint that needs no order with other memory: a run may start or end right after it is
    // read.
    return g_liveCount.load(std::memory_order_relaxed) > 0;
}

// Must be called after the change is done, since it compares what the runs remember with what the
// disk shows now. All living runs are updated, not only the current one.
void RunPlaces::NoteOwnChanges(const QStringList &paths) {
    std::lock_guard live(g_liveMutex);
    for (RunPlaces *run : g_live) {
        Impl &d = *run->d;
        std::lock_guard lock(d.mutex);
        for (const QString &changed : paths) {
            const QString p = Clean(changed);
            // known holds the direct entries of the run's folder, so a change deeper down does not
            // touch it. A name the program removed is dropped without raising lost, and so does
            // not count towards an emptied folder.
            if (FolderOf(p) == run->path_) {
                const QByteArray name = QFile::encodeName(NameOf(p));
                if (d.Present(d.root, name))
                    d.known.insert(name);
                else
                    d.known.remove(name);
            }
            // A place the program itself removed or moved may be made again.
            for (Place &place : d.places)
                if (place.kind == Place::Kind::Open && Under(place.path, p) &&
                    place.anchor->Check(d.StopFor(place.inRoot)) != FolderAnchor::State::There &&
                    place.anchor->Parent()) {
                    // The place can now be made again by its one name in the parent. base and rest
                    // are read from the anchor, so it is cleared last.
                    place.kind = Place::Kind::Pending;
                    place.base = place.anchor->Parent();
                    place.rest = {place.anchor->Name()};
                    place.anchor = nullptr;
                }
            if (d.file.set && !d.file.refused && d.file.path == p) {
                HeldFile &f = d.file;
                struct stat st {};
                // A file the program itself removed is marked absent, so StatusOf does not take
                // its absence for a loss.
                f.present = ::fstatat(f.at->Descriptor(), f.name.constData(), &st,
                                      AT_SYMLINK_NOFOLLOW) == 0;
                // The program's own link stays the one it may follow.
                if (f.present && S_ISLNK(st.st_mode) && f.link) {
                    f.linkInode = st.st_ino;
                    f.linkText = ReadLinkAt(f.at->Descriptor(), f.name);
                } else if (f.present && !S_ISLNK(st.st_mode)) {
                    // A plain file has taken the link's place, so writes go to the name itself,
                    // and a link that appears there later is refused.
                    f.link = false;
                    f.target = f.at;
                    f.targetName = f.name;
                }
            }
        }
    }
}

} // namespace Files
