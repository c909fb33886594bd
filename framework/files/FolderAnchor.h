#pragma once
#include "framework/core/RunContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>

namespace Files {

// What the link called name in the folder (a descriptor) holds; empty when
// no link is there.
QString ReadLinkAt(int folder, const QByteArray &name);

// A folder held open as a descriptor (O_PATH | O_DIRECTORY | O_NOFOLLOW),
// reached from the folder above it by its name and never through a link.
// What is made from it lands in this very folder whatever becomes of paths
// meanwhile, and it can tell whether it is still where it was reached.
class FolderAnchor {
  public:
    enum class State {
        There, // its name in the folder above still leads to it, and so on up
        Gone,  // removed (its link count is 0), moved, or another folder at its name
        Link,  // a link stands at its name
    };

    ~FolderAnchor();
    FolderAnchor(const FolderAnchor &) = delete;
    FolderAnchor &operator=(const FolderAnchor &) = delete;

    // The folder at resolved (an absolute path whose links were resolved and
    // judged), walked from "/" one name at a time with no link followed:
    // each folder on the way is an anchor of its own, so that Check asks
    // every name. Null with errno set: ELOOP where a link stands on the way,
    // ENOENT where a folder is missing, ENOTDIR...
    static std::shared_ptr<FolderAnchor> OpenResolved(const QString &resolved);
    // The folder called name (one component) in parent; null with errno set.
    static std::shared_ptr<FolderAnchor> OpenIn(const std::shared_ptr<FolderAnchor> &parent,
                                                const QByteArray &name);
    // The same, made first (mkdirat) when nothing is at name; one that another
    // made meanwhile is taken as it is, a link never (ELOOP). made tells
    // whether this call made it.
    static std::shared_ptr<FolderAnchor> MakeIn(const std::shared_ptr<FolderAnchor> &parent,
                                                const QByteArray &name, bool *made = nullptr);

    int Descriptor() const { return fd_; }
    const std::shared_ptr<FolderAnchor> &Parent() const { return parent_; }
    const QByteArray &Name() const { return name_; }
    dev_t Device() const { return dev_; }
    ino_t Inode() const { return ino_; }
    // "/" and the names it was reached by.
    QString ResolvedPath() const;

    // Where it stands, asked of the descriptors alone (no path is looked
    // up): its link count is not 0, and its name in the folder above still
    // leads to it, and so for each folder above up to stopAt (exclusive; up
    // to "/" for none). failed: the anchor whose name failed.
    State Check(const FolderAnchor *stopAt = nullptr, const FolderAnchor **failed = nullptr) const;
    bool StillThere() const { return Check() == State::There; }
    // Its link count is 0: removed, though still held (as rm -rf leaves the
    // folders it took, children first).
    bool Removed() const;
    // What a link at this anchor's name holds; empty when none stands there.
    QString LinkTarget() const;

  private:
    FolderAnchor() = default;
    int fd_ = -1;
    std::shared_ptr<FolderAnchor> parent_;
    QByteArray name_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

// The folders (and the file) that one run of a command works in and writes
// into, each anchored once, after the confinement check has resolved and
// accepted it: the run's picture folder, and the places its settings name.
// While the run is current (a RunContext: its fiber, and the pixel work the
// fiber hands over), the file layer's writers (ReplacementFile, FolderItem's
// changes, the Finder info) reach every path under these places from their
// descriptors: a link put in place later is never followed, and nothing
// lands in a place that went or in one put in its place.
class RunPlaces : public RunContext {
  public:
    // The folder at path as the run finds it, opened at its resolved place;
    // null when no folder is there.
    static std::shared_ptr<RunPlaces> Take(const QString &path);
    ~RunPlaces() override;
    RunPlaces(const RunPlaces &) = delete;
    RunPlaces &operator=(const RunPlaces &) = delete;

    // The run's folder as the run knows it.
    const QString &Path() const { return path_; }

    // A folder of the run known by path, which resolved is where path leads
    // once every link on the way is resolved (path itself when none is);
    // refused: a link nobody accepted leads there, and nothing is written
    // under it. One that is missing is made when the run needs it
    // (MakeFolder); one that was there is never made anew.
    void HoldFolder(const QString &path, const QString &resolved, bool refused = false);
    // A file of the run (the descriptions file), known by path; resolved as
    // above (where an accepted link leads). A link put at its name later is
    // never written through, nor replaced.
    void HoldFile(const QString &path, const QString &resolved, bool refused = false);

    // The run's folder and places are as the run found them: the folder is
    // where it was (by its names and by its path), and it was not emptied
    // (none of the entries it held is left, the program's own changes
    // apart: a removal empties a folder before it removes it); each place is
    // still there and no link stands at its name; the held file was not
    // removed.
    bool StillThere() const;
    // Throws when not: FolderGoneException naming the folder that went (the
    // run's folder when it went, was emptied or lost a place that was
    // removed; else the place moved or replaced), or LinkInTheWayException
    // naming the link put at a place.
    void ThrowIfGone() const;
    // Makes the place at path when it is missing and the run did not find
    // it there (throws as ThrowIfGone otherwise); a path under a place of
    // the run that is no place of its own is made from it too, and held
    // from then on. False when path lies under no place of the run: it is
    // not the run's to make.
    bool MakeFolder(const QString &path);
    // The same for the file layer, which does not throw: 0 once made, else
    // errno (EEXIST when it is there, ENOENT when the place went).
    int MakeFolderAt(const QString &path);
    // path names a folder the run holds (a place, or the run's folder).
    bool HoldsFolder(const QString &path) const;

    // How a writer reaches path: from the deepest place of the run that
    // holds it, walking the names below with no link followed.
    struct Reached {
        bool Anchored = false; // under a place of the run
        std::shared_ptr<FolderAnchor> Folder;
        QByteArray Name; // the entry's name in Folder
        // errno when it cannot be reached: ELOOP where a link stands on the
        // way (or at a held file's name), ENOENT where a folder is missing
        // or went.
        int Error = 0;
        bool HeldFile = false; // the file the run holds (links settled)
        bool InRoot = false;   // reached through the run's folder
    };
    Reached Reach(const QString &path) const;

    // The current run's places; null outside a run.
    static std::shared_ptr<RunPlaces> Current();
    // The program itself changed the entries at these paths (made, replaced,
    // renamed, removed), in a run or not: every live run takes them as they
    // now are, so that its own removals are not taken for the folder going.
    static void NoteOwnChanges(const QStringList &paths);
    // Some run holds places (the changes are worth noting).
    static bool AnyAlive();

    struct Impl;

  private:
    RunPlaces();
    QString path_;
    std::unique_ptr<Impl> d;
};

// Where a change to the entry at path is made: the folder that holds it,
// reached from the current run's places when they hold it (RunPlaces::Reach:
// no link followed on the way, nothing made in a place that went or in one
// put in its place), else by the path itself (Dir is AT_FDCWD and Name the
// whole path, as the system calls take it).
struct EntryPlace {
    std::shared_ptr<FolderAnchor> Folder; // held while the change is made
    int Dir = -100;                       // AT_FDCWD
    QByteArray Name;
    int Error = 0; // errno when the folder cannot be reached
};
EntryPlace PlaceOfEntry(const QString &path);

} // namespace Files
