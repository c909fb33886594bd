#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <sys/types.h>

class FolderItem;
class QFile;

namespace Files {
class FolderAnchor;
class RunPlaces;
} // namespace Files

// Opening and writing files so that nothing waits forever and nothing is
// lost half-written.
//
// A folder of pictures may hold anything: a FIFO named like a picture would
// hold a plain open() until someone writes into it, and a full disk cuts a
// write short. Every reader of the program's files opens them here, and
// every writer that replaces a file writes through ReplacementFile.
namespace Files {

// The file at path (links followed) is a regular file.
bool IsRegularFile(const QString &path);

// Opens path for reading when it is a regular file (a link to one counts);
// anything else is refused without being waited on: the open itself never
// blocks and the type is checked on what was opened. The descriptor blocks
// as usual afterwards. -1 with errno set (EINVAL for a special file).
int OpenRegularFile(const QString &path);
// The same for a file that must be the entry at path itself: a link there
// is refused (ELOOP), never followed (O_NOFOLLOW).
int OpenRegularFileNoLink(const QString &path);

// OpenRegularFile for a QFile: file takes the descriptor and closes it.
// False (errno set) when path is no regular file or cannot be opened.
bool OpenForReading(QFile &file, const QString &path);

// The whole content of a regular file; false (errno set; EFBIG when it holds
// more than maxBytes) when it cannot be read.
bool ReadRegularFile(const QString &path, QByteArray &data, qint64 maxBytes);

// The program's own files kept outside the user's folders are reached from
// their folder's descriptor, so that a link put anywhere in their place is
// never followed, neither to read nor to write.
//
// The folder name (one path component) of the folder held by at, opened as a
// folder without following a link in its place (O_DIRECTORY | O_NOFOLLOW);
// made private (0700) first when missing and make is true. -1 with errno set
// (ELOOP or ENOTDIR when a link or a file stands there).
int OpenFolderAt(int at, const QString &name, bool make);
// OpenRegularFile and ReadRegularFile for the entry name of the folder held
// by at: a link in its place is refused (ELOOP), not followed.
int OpenRegularFileAt(int at, const QString &name);
bool ReadRegularFileAt(int at, const QString &name, QByteArray &data, qint64 maxBytes);

// A regular file held open for a library that takes only a path (the movie
// decoder): Path() names exactly the file that was checked, so a FIFO put
// in its place meanwhile is never opened. Empty Path() when path is no
// regular file.
class CheckedPath {
  public:
    // followLink false: a link at path is refused (OpenRegularFileNoLink).
    explicit CheckedPath(const QString &path, bool followLink = true);
    ~CheckedPath();
    CheckedPath(const CheckedPath &) = delete;
    CheckedPath &operator=(const CheckedPath &) = delete;
    const QString &Path() const { return path_; }

  private:
    int fd_ = -1;
    QString path_;
};

// A folder as a run took it, with the places the run holds in it and
// beside it (RunPlaces, FolderAnchor.h): the same folder is still where it
// was, not removed, emptied, moved away or put in place of another, and so
// are the places. A copy shares what it holds.
class FolderIdentity {
  public:
    FolderIdentity() = default;
    // Unset when nothing is at path or it is no folder.
    explicit FolderIdentity(const QString &path);
    // The folder at path, which a run is about to work in: as the run's
    // command took it when it started (the current run's places, shared by
    // the command's workers), else as it is now. FolderGoneException when no
    // folder is there or the one taken went (moved or removed before the
    // run began, while its command waited for its turn).
    static FolderIdentity Required(const QString &path);
    bool IsSet() const { return bool(places_); }
    const QString &Path() const { return path_; }
    bool StillThere() const;
    // Throws FolderGoneException when a taken folder or place is no longer
    // there, LinkInTheWayException when a link stands where a place was; an
    // unset identity holds no folder to lose.
    void ThrowIfGone() const;
    // Makes folder (a folder the run writes into) when it is missing, and
    // only while the taken folder is still where it was: a folder moved or
    // removed meanwhile is never made anew, neither itself (a folder setting
    // of ":" names it) nor anything inside it, nor a place the run found
    // there. Throws as ThrowIfGone when it went; a nil folder is left to the
    // caller.
    void MakeFolder(FolderItem *folder) const;
    // The places the run holds (to hold more, and to make them current);
    // null when unset.
    const std::shared_ptr<RunPlaces> &Places() const { return places_; }

  private:
    QString path_;
    std::shared_ptr<RunPlaces> places_;
};

// What tells a file apart when its name does not: a file renamed within its
// disk keeps all four; a file written anew (a copy, an edit saved by another
// program) keeps neither its size and time together nor, mostly, its inode.
struct FileIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    qint64 Size = -1;
    qint64 ModifiedNs = 0;
    bool Known = false;

    bool SameInode(const FileIdentity &other) const {
        return Known && other.Known && Device == other.Device && Inode == other.Inode;
    }
    bool operator==(const FileIdentity &other) const {
        return SameInode(other) && Size == other.Size && ModifiedNs == other.ModifiedNs;
    }
};

// The file at path itself (a link is not followed); not Known when nothing is
// there.
FileIdentity IdentityOf(const QString &path);

// errno values that mean the disk (or the user's quota) is full.
bool IsDiskFullError(int error);

// A new file beside path that takes path's place only once every byte of it
// is written, synced to the disk and closed, each step checked: a short
// write, a full disk or a failed close leaves the former file (if any) as it
// was and removes the new one. A link at path is followed (its target gets
// the new content) unless told otherwise: Replace puts the new file in the
// link's place, Refuse opens nothing where a link stands (ELOOP), for the
// writers that must never write through one nor take it away unasked.
//
// The folder is held open (FolderAnchor), never reached through a link:
// under a place of the current run (RunPlaces) it is reached from the
// run's descriptors, and there a link is followed only where it leads back
// among the run's places (or it is the held file's accepted link); elsewhere
// the folder is opened at its resolved place. The new file is made, put in
// place and removed through that folder: a folder moved meanwhile keeps no
// new file, and one no longer where it was reached takes nothing (ENOENT).
// The new file gets the former file's permissions, or the usual ones of a
// new file. Dropped without Commit, the new file is removed.
class ReplacementFile {
  public:
    enum class Links { Follow, Replace, Refuse };
    explicit ReplacementFile(const QString &path, Links links = Links::Follow);
    // The entry name of the folder held by folderFd (which the new file keeps
    // a copy of): a link there is replaced, never followed, and the folder is
    // the one held, wherever its path now leads.
    ReplacementFile(int folderFd, const QString &name);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The new file's descriptor (for attributes), -1 when not open.
    int Handle() const { return fd_; }
    // The path that the new file replaces (the link's target for a link).
    const QString &TargetPath() const { return target_; }
    // A path that names the new file itself, for a library that writes only
    // to a path (the movie encoder): it leads to this very file whatever
    // becomes of its folder's path (the new file's own path without /proc).
    QString WritablePath() const;

    // Writes all of data, going on after short writes; false on failure,
    // after which nothing more is written and Commit fails.
    bool Write(const char *data, qint64 size);
    bool Write(const QByteArray &bytes) { return Write(bytes.constData(), bytes.size()); }
    // Puts the new file in place. replace false never takes the place of an
    // existing item (errno EEXIST). False leaves everything as it was.
    bool Commit(bool replace = true);
    // Commit for a writer that read the file it replaces (a picture reduced
    // or stamped on the pool while the user goes on working): the new file
    // takes the place of the very file that was read, as read says it was
    // (not Known: the name was free, and only a free name is taken), and of
    // nothing else. The entry at the name is asked of the held folder just
    // before the rename: another file put there since (a camera's new photo
    // under the name), the file changed, or nothing there any more (moved
    // to the Trash) leaves everything as it is and the name is not made:
    // false with errno ESTALE, and FoundChanged() says so.
    bool CommitOver(const FileIdentity &read);
    bool FoundChanged() const { return changed_; }
    // Removes the new file; the former file stays.
    void Discard();

    // errno of the first failure, 0 while none.
    int Error() const { return error_; }
    QString ErrorString() const;

  private:
    bool fail(int error);
    void create(mode_t mode);

    // The folder still where it was reached, else no new file takes a place
    // in it.
    bool folderStays() const;
    bool reachFolder(const QString &path, Links links);
    // The entry at the name is the file read describes.
    bool stillAsRead(const FileIdentity &read) const;
    bool commit(bool replace, const FileIdentity *read);

    QString target_;
    QString temp_;
    QByteArray folderPath_, tempName_, targetName_;
    std::shared_ptr<FolderAnchor> folder_; // the folder of both, whatever becomes of paths
    int folderFd_ = -1;                    // its descriptor
    bool held_ = false;                    // folderFd_ was handed over: no path of it to check
    // The run whose places the folder was reached from, and by which path.
    std::shared_ptr<RunPlaces> places_;
    QString reachedAs_;
    int fd_ = -1;
    int error_ = 0;
    bool changed_ = false;
};

// The mode a new file that takes path's place gets: the replaced file's
// when there is one, else what a plain create gives under the user's umask
// (0644 under the usual 022), so that a web server can serve the pages and
// pictures written for it. A temporary file is made private (0600) and
// keeps that through its rename unless it is given this mode.
mode_t ReplacementMode(const QString &path);

// The name template ("...XXXXXX") of a new file that takes path's place
// when done, for a writer that makes its own (the movie encoder): named
// like ReplacementFile's, so that RemoveStaleReplacements clears it too once
// its process is gone.
QString NewFileTemplate(const QString &path);

// Removes the new files (of ReplacementFile) that processes which have
// ended left in folder, and in its folders down to depth levels: a writer
// killed part-way leaves its new file behind, under a hidden name that no
// reader lists. New files of a live process are never touched.
void RemoveStaleReplacements(const QString &folder, int depth = 1);

// Removes the file (or link, never what it leads to) at path, or the empty
// folder at path, as one change of the program's own (EntryChange.h): under
// a place of the current run it is reached from the run's descriptors. False
// with errno set.
bool RemoveFile(const QString &path);
bool RemoveEmptyFolder(const QString &path);
// Moves the entry at from to the path to in one step, taking the place of
// what is there (rename(2)), reached in the same way.
bool RenameOver(const QString &from, const QString &to);

// Raises the failure of a write of path that failed with error:
// DiskFullException for a full disk, IOException otherwise.
[[noreturn]] void ThrowWriteFailure(const QString &path, int error);

// Writes data as the file at path through a ReplacementFile; false with
// errno set when anything failed (the former file is then untouched).
bool ReplaceFileContent(const QString &path, const QByteArray &data,
                        ReplacementFile::Links links = ReplacementFile::Links::Follow);
// The same for the file at path that was read (read: its identity then, not
// Known for a name that was free): only that very file is replaced, a link
// at path is replaced rather than followed, and changed (when given) tells
// a file found changed since (ReplacementFile::CommitOver) from another
// failure.
bool ReplaceFileRead(const QString &path, const QByteArray &data, const FileIdentity &read,
                     bool *changed = nullptr);

} // namespace Files
