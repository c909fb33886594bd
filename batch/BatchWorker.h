#pragma once
#include "core/images/PicturePipeline.h"
#include "core/images/WorkList.h"
#include "framework/core/Ref.h"
#include "framework/files/FileAccess.h"
#include "framework/threads/Thread.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class FolderItem;

// What every batch worker shares: the folder it works on, which files it
// works on (the checked pictures of the image list when the folder is the one
// open in the browser window, else every picture and movie of the folder),
// the progress bar, one yield per pass, the end of a run and its one handler
// of failures.
//
// A worker is started by its command starter:
//     auto worker = MakeRef<ResizeImages>();
//     worker->MyImagesFolder = folder;
//     worker->Run(); // returns at once; the worker lives until its run ends
class BatchWorker : public Thread {
  public:
    // The folder of pictures to work on; set before Run, never changed.
    Ref<FolderItem> MyImagesFolder;

  protected:
    // MyImagesFolder is the folder open in the browser window.
    bool IsSelectedFolder() const;
    // The originals folder of MyImagesFolder (it may not exist yet). A
    // setting that names no folder stops the run at once, with the alert
    // that names it (PlaceRefusedException); so does one that is no place
    // apart (BackupPlaceRefusal) for a run that keeps backups in it or
    // takes them back (keepsBackups); for another run it holds no backup
    // and is nil.
    Ref<FolderItem> OriginalsFolder(bool keepsBackups) const;
    // The originals folder to read backups from, for a run that needs none:
    // nil when the setting names no place apart (never a failure).
    Ref<FolderItem> OriginalsToRead() const;

    // The work list, the run's own: the checked items' files of the image
    // list, taken in one go when the walk begins (the user goes on editing
    // the list, and may open another folder, while the run works on what it
    // took), or the folder's accepted entries as they are when the pass
    // begins; each with its file's identity. One progress value and one
    // yield per position.
    std::vector<Ref<FolderItem>> GatherWorkList();
    // The same walk, doing work on each accepted entry at once, unless it
    // left (Departed); the progress value is the entry's position in the
    // walk.
    void SinglePass(const std::function<void(const Ref<FolderItem> &file)> &work);
    // True when file, of the work list, is no longer where the run took it
    // (moved to the Trash, renamed, unchecked, gone): the run skips it, and
    // its one alert names it once with what became of it. Asked right
    // before the work on the file, with no yield in between.
    bool Departed(const Ref<FolderItem> &file);
    // file, of the work list, was found changed as its new version was to
    // be written: true when it left meanwhile for a place the program can
    // name (WentSomewhereKnown: the user renamed, trashed or unchecked it),
    // which the one alert then names as Departed does; false for any other
    // change, the worker's to tell (ChangedMeanwhileText).
    bool LeftMeanwhile(const Ref<FolderItem> &file);
    // The picture of the work list at file, as the run took it; nullptr
    // for a file the run did not take.
    const ZuvuroFichiers::TakenPicture *Taken(const Ref<FolderItem> &file) const;
    // The run put now in the place of file, of the work list (a PNG
    // replaced by its JPEG): the image list's item that still names file
    // names now, changed through the list so that the windows follow.
    void FollowFile(const Ref<FolderItem> &file, const Ref<FolderItem> &now);
    // The number of positions the last gathering walk went through.
    int WalkedPositions() const { return walked_; }

    // The end of a run that did not fail: the progress bar reset and hidden,
    // the browser window refreshed (when asked: reload reads the folder again;
    // refresh needs nothing more, as the windows follow the image list), the document
    // marked modified (when asked), the notification (none when a picture was
    // left alone for a failure), and then the one alert of the files the run
    // left alone (ReportProblems).
    struct EndOptions {
        bool Refresh = false;
        bool Reload = false;
        bool MarkModified = false;
        bool Notify = true; // false: the run's notice would claim too much
    };
    void EndOfRun(const EndOptions &options, const QString &notification, const QString &title,
                  const QString &description);

    // The one handler of a run: a missing object or an index out of range
    // gives the alert with the place code, a full disk the alert that names
    // it, a folder that went away the alert that names it and the command
    // (the worker's WorkerName gives the command's name); any failure then
    // resets and hides the progress bar and ends the run (without its
    // notification). Nothing is passed on. The folder is taken as the run
    // finds it: one that is no longer there stops the run before it begins.
    void RunGuarded(const char *workerName, const QString &placeCode,
                    const std::function<void()> &body);

    // A run with no picture to work on says so, once, naming its command and
    // the folder, and ends: nothing written, no notification. True when so;
    // the run then returns. Pictures: how many of the work list the worker
    // handles (PicturesAmong for a worker that leaves movies alone).
    bool NothingToDo(size_t pictures);
    static size_t PicturesAmong(const std::vector<Ref<FolderItem>> &work);

    // A folder the run writes into, made when missing, only while the run's
    // folder is still where the run found it (it is never made anew, nor a
    // place the run found there).
    void MakeFolder(const Ref<FolderItem> &folder) const;

    // Files that could not be read as pictures were left as they are; the
    // run tells the user once, at its end, which ones (ReportUnreadable).
    void NoteUnreadable(const Ref<FolderItem> &file, const QString &reason = {});
    // Files that were passed over for another reason (a backup that could
    // not be made, a name that belongs to another picture): the run failed
    // them, so it posts no notice of success.
    void NoteLeftAlone(const Ref<FolderItem> &file, const QString &reason);
    // A picture the run did what it does to (or found done already): the
    // alert of a run that left some alone says how many were done.
    void NoteDone() { ++done_; }
    // The reasons for NoteLeftAlone that several workers give: no backup copy
    // could be made; the JPEG's name (given) belongs to another file.
    // backupPath: where the backup was to be made.
    static QString BackupFailedText(const QString &backupPath = {});
    // Its name is the name of another picture's backup (at backupPath).
    static QString BackupOfAnotherText(const QString &backupPath);
    // It was not made from its namesake backup (at backupPath).
    static QString NotMadeFromBackupText(const QString &backupPath);
    // Its new version could not be written, for why.
    static QString NotWrittenText(const QString &why);
    // It changed between its reading and its writing.
    static QString ChangedMeanwhileText();
    // Notes what became of a JPEG that the run made of file: a picture that
    // did not open, or a JPEG name that belongs to another file (reason).
    void NoteOutcome(ZuvuroFichiers::WriteOutcome outcome, const Ref<FolderItem> &file,
                     const QString &reason);
    static QString NameTakenText(const QString &name);
    void ReportProblems(const QString &placeCode);
    const QStringList &UnreadableFiles() const { return unreadable_; }
    // Some file was noted as left alone or unreadable. (A picture that left
    // the folder meanwhile is none: the user took it away.)
    bool HasProblems() const { return !unreadable_.isEmpty() || !leftAlone_.isEmpty(); }
    // Some picture was left alone for a failure.
    bool HasLeftAlone() const { return !leftAlone_.isEmpty(); }

    // The background-task yield of every pass; then the run's folder must
    // still be where the run found it (FolderGoneException).
    void GiveWay();
    // The run's folder and the places it writes into are still where the
    // run found them, and not emptied, else the run stops
    // (FolderGoneException, or LinkInTheWayException for a link put at a
    // place; reported by RunGuarded).
    void CheckFolderStays() const;

  private:
    // Departed, for any departure or (knownOnly) for those of LeftMeanwhile.
    bool noteDeparture(const Ref<FolderItem> &file, bool knownOnly);
    // The walk of both passes; gathering shows the count gathered so far,
    // the single pass the position.
    void Walk(const std::function<void(const Ref<FolderItem> &file)> &work, bool gathering);
    int walked_ = 0;
    // The work list's pictures as the run took them, by absolute path.
    QHash<QString, ZuvuroFichiers::TakenPicture> taken_;
    Files::FolderIdentity folder_; // as the run found it
    QString placeCode_;            // of the run, for its alerts
    QString command_;              // the command's name, for its alerts
    QStringList unreadable_;
    QStringList leftAlone_;
    QStringList departed_;
    int done_ = 0;
};

namespace BatchTools {

// The end refresh of the workers: acts only when folder is the folder open in
// the browser window; reload has it read again into the image list. A
// refresh alone asks nothing more: the windows follow the image list's own
// notices, which the workers' changes of its items raise.
void RefreshDialogPrev(const Ref<FolderItem> &folder, bool refresh, bool reload);

// folder names the same folder as the open source folder.
bool IsOpenFolder(const Ref<FolderItem> &folder);

// Opens a file with the desktop's default application. Tests set a launcher
// of their own so that nothing opens on their screen.
using Launcher = std::function<void(const QString &path)>;
void SetLauncher(Launcher launcher);
void Launch(const Ref<FolderItem> &file);

} // namespace BatchTools
