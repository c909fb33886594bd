#pragma once
#include "framework/core/Ref.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/ResourceFork.h"
#include "framework/files/TextStreams.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace Files {
struct FolderListing;

// While one of these lives, folder listings are kept for the whole program
// rather than per reference: what a run (make pages, a batch command, the
// folder reader) learns of a folder serves it for the rest of the run, and
// the program's own changes are applied to the kept listings as they are
// made (see EntryChange.h) instead of each one making the folder be read
// again. A folder changed from outside is read again when its time stamps
// show it, as ever. Everything kept goes when the last one ends. Runs that
// overlap each hold one.
class ListingScope {
  public:
    ListingScope();
    ~ListingScope();
    ListingScope(const ListingScope &) = delete;
    ListingScope &operator=(const ListingScope &) = delete;
};
} // namespace Files

// Codes left in FolderItem::LastErrorCode by the last operation on an item.
// 0 means the operation succeeded.
namespace FileError {
constexpr int None = 0;
constexpr int DestinationMissing = 100; // the target folder does not exist
constexpr int NotFound = 101;           // the item itself does not exist
constexpr int AccessDenied = 102;       // permissions, read-only volume, locked file
constexpr int OutOfMemory = 103;
constexpr int InUse = 104;       // an item of the target name is already there
constexpr int InvalidName = 105; // not one path component (see Files::IsOneComponent)
constexpr int DiskFull = 106;
constexpr int UnknownType = 107; // a file type name that was never registered
constexpr int Other = 199;
} // namespace FileError

// A reference to a file or folder by its absolute POSIX path. The item need
// not exist: Child("x") of a folder names x whether or not it is there.
//
// Failures: the operations that change the disk (Delete, CopyFileTo,
// MoveFileTo, SetName, CreateAsFolder, SetMacType...) answer false on failure
// and leave the reason in LastErrorCode; they never throw for a refused
// operation and never replace an existing item of the target name. Opening a
// stream or a resource fork answers nil when the file cannot be opened (again
// with LastErrorCode); a garbled resource fork raises FormatException. Stream
// reads and writes raise IOException (see the stream headers).
//
// Entries of a folder come in one stable order (Files::CompareNames) and are
// counted from 1. AppleDouble companions ("._name") are never entries; they
// travel with their file on copy, move, rename, trash and delete, as does the
// Finder info attribute.
//
// One reference is used by one OS thread at a time (the program's workers are
// fibers of the GUI thread); distinct references may be used anywhere.
class FolderItem {
  public:
    // path must be absolute; "." and ".." steps and repeated "/" are resolved
    // lexically (links are not followed).
    explicit FolderItem(const QString &absolutePath);

    // --- naming and place
    QString Name() const;
    // Renames the item in its folder (the Parts' "setting the name"). Fails
    // with InvalidName for a name that is not one component and with InUse
    // when an item of the new name exists (a change of case only is allowed).
    // The reference follows the renamed item.
    bool SetName(const QString &newName);
    // Absolute path; a folder's ends with "/" (the root is "/").
    QString AbsolutePath() const;
    // The same path without the final "/" of a folder, for system calls.
    QString NativePath() const { return path_; }
    Ref<FolderItem> Parent() const; // nil for "/"
    // The entry called name: the exact name, else the one entry whose name
    // matches without regard to case, else the (absent) item of that exact
    // name. Nil when name is not one component.
    Ref<FolderItem> Child(const QString &name) const;

    // --- entries of a folder (1-based; nil outside 1..Count)
    int Count() const;
    // The entry with links resolved (a link to a missing target gives the
    // link itself).
    Ref<FolderItem> Item(int index) const;
    // The entry itself, links not resolved.
    Ref<FolderItem> TrueItem(int index) const;
    // All entry names in order (what Count and TrueItem walk).
    QStringList EntryNames() const;
    // Every entry itself (links not resolved), in order, from one reading
    // of the folder. A walk by Count and TrueItem reads a folder that
    // changes again at each step, so an entry removed before the one it is
    // at shifts the rest by one; this list holds still.
    std::vector<Ref<FolderItem>> TrueItems() const;
    // The entry names that match name without regard to case, in order.
    QStringList EntriesNamed(const QString &name) const;
    // The entry names that start with prefix without regard to case, in
    // order. Neither this nor EntriesNamed walks the whole folder.
    QStringList EntriesStartingWith(const QString &prefix) const;

    // --- state
    bool Exists() const;               // a dangling link exists (it is an entry)
    bool Directory() const;            // a folder, or a link to one
    bool IsLink() const;               // the item itself is a symbolic link
    bool Visible() const;              // names starting with "." are hidden
    bool Locked() const;               // exists and is not writable by us
    bool SetLocked(bool locked);       // clears or restores the owner's write permission
    qint64 Length() const;             // size of the data; 0 for folders and missing items
    qint64 ResourceForkLength() const; // size of the resource fork, 0 when none
    QDateTime ModificationDate() const;
    bool SameItem(const FolderItem &other) const; // same file (device and inode)
    // True when this item, with every link resolved, lies inside folder (also
    // with links resolved); an item that does not exist is judged by where
    // its name would be. The folder itself does not lie inside itself.
    bool LiesInside(const FolderItem &folder) const;

    // --- Mac metadata (the Finder info attribute, see FinderInfo.h)
    // Four-character codes; "" when the file has none. A file with no
    // stored type has the type its content shows (JPEG, PNG, GIF and the
    // QuickTime, MPEG and AVI movies: Files::TypeFromContent), unless it is
    // hidden.
    QString MacType() const;
    QString MacCreator() const;
    bool SetMacType(const QString &code);
    bool SetMacCreator(const QString &code);
    // Finder flags (kHasCustomIcon = 0x0400 ...), 0 when none.
    int FinderFlags() const;
    bool SetFinderFlags(int flags);

    // --- changing the disk
    bool CreateAsFolder();
    // Removes a file (with its companion and attribute), a link (never its
    // target) or an empty folder.
    bool Delete();
    // Removes a folder with everything in it, never following links (a link
    // inside is removed as a link). A file is simply deleted.
    bool DeleteTree();
    // Copies into dest when dest is an existing folder, else to the path of
    // dest. A folder is copied with its contents (links are copied as links).
    // An existing item of the target name is never replaced, except that
    // replace=true replaces an existing file through a temporary file and a
    // rename. The copy carries the companion and the Finder info.
    bool CopyFileTo(const Ref<FolderItem> &dest, bool replace = false);
    // Moves into dest when dest is an existing folder, else to the path of
    // dest; never replaces an existing item. Works across file systems (copy
    // then delete). The reference follows the moved item.
    bool MoveFileTo(const Ref<FolderItem> &dest);
    // Moves the item to the freedesktop Trash (with its companion); answers
    // whether the system actually did it.
    bool MoveToTrash();

    // --- streams (nil when the file cannot be opened; see LastErrorCode)
    // Replaces or creates the file; the new content takes the file's place
    // only when the stream is closed (see TextOutputStream). A link at the
    // file's place is followed unless links says otherwise.
    Ref<TextOutputStream>
    CreateTextFile(Files::ReplacementFile::Links links = Files::ReplacementFile::Links::Follow);
    Ref<TextOutputStream> AppendToTextFile();
    Ref<TextInputStream> OpenAsTextFile();
    // fileTypeName: a registered file type (FileTypes.h) whose codes the new
    // file takes, or "" for none.
    Ref<BinaryStream> CreateBinaryFile(const QString &fileTypeName = {});
    Ref<BinaryStream> OpenAsBinaryFile(bool readWrite = false);

    // --- resource fork (see ResourceFork.h for where the fork lives)
    // The file's fork open for reading and writing, nil when the file is
    // missing or has none; FormatException when its fork is garbled.
    Ref<ResourceFork> OpenResourceFork();
    // Creates the file when missing, gives it the type and creator of the
    // registered file type, and answers a new, empty fork that takes the
    // place of any former one when it is closed. Nil on failure.
    Ref<ResourceFork> CreateResourceFork(const QString &fileTypeName);

    // Code of the last failure of an operation on this reference.
    int LastErrorCode = FileError::None;

  private:
    std::shared_ptr<const Files::FolderListing> listing() const;
    bool relocate(const QString &newPath);

    QString path_; // absolute, no trailing "/" except for the root
    mutable std::shared_ptr<const Files::FolderListing> listing_;
};

// The item at an absolute POSIX path; nil for an empty or relative path (a
// legacy colon path resolves to nothing).
Ref<FolderItem> GetFolderItem(const QString &absolutePath);

// The mounted volumes, counted from 0 like the framework's Volume(i): "/"
// first, then the mount points of real devices ("/dev/...") in name order.
int VolumeCount();
Ref<FolderItem> Volume(int index); // nil outside 0..VolumeCount()-1

// The user's folders.
namespace SpecialFolder {
// A private folder made for this run (mode 0700 in the system's temporary
// folder, removed at exit). Temporary files go here, never at a fixed name in
// a shared folder.
Ref<FolderItem> Temporary();
Ref<FolderItem> Preferences();     // $XDG_CONFIG_HOME, default ~/.config
Ref<FolderItem> ApplicationData(); // $XDG_DATA_HOME, default ~/.local/share
// What the program keeps for itself between runs: $XDG_STATE_HOME, default
// ~/.local/state (a relative setting is ignored, as the desktop's rules say).
Ref<FolderItem> ApplicationState();
Ref<FolderItem> Home();
Ref<FolderItem> Desktop();
Ref<FolderItem> Documents();
Ref<FolderItem> Pictures();
Ref<FolderItem> Trash(); // the freedesktop Trash's "files" folder (may not exist)
} // namespace SpecialFolder
