#pragma once
#include "core/images/CommandRun.h"
#include "core/images/PicturePipeline.h"
#include "core/images/WorkList.h"
#include "framework/core/Ref.h"
#include "framework/files/FileAccess.h"
#include "framework/threads/Thread.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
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
    // begins; each with its file's identity (Work()). One progress value and
    // one yield per position.
    std::vector<Ref<FolderItem>> GatherWorkList();
    // The number of positions the last gathering walk went through.
    int WalkedPositions() const { return walked_; }
    // The picture of the work list at file, as the run took it; nullptr
    // for a file the run did not take.
    const ZuvuroFichiers::TakenPicture *Taken(const Ref<FolderItem> &file) const;
    // The run put now in the place of file, of the work list (a PNG
    // replaced by its JPEG): the work list follows it there, and the image
    // list's item that still names file names now, changed through the list
    // so that the windows follow.
    void FollowFile(const Ref<FolderItem> &file, const Ref<FolderItem> &now);

    // The run: its work list (asked at each picture by EachPicture and
    // EachPrepared), its notes (the one alert at its end), its places.
    ZuvuroFichiers::CommandRun &TheRun() { return *run_; }
    ZuvuroFichiers::WorkList &Work() { return run_->Work(); }
    ZuvuroFichiers::RunNotes &Notes() { return run_->Notes(); }

    // The end of a run that did not fail: the progress bar reset and hidden,
    // the descriptions kept with the pictures the run wrote anew, the browser
    // window refreshed (when asked: reload reads the folder again; refresh
    // needs nothing more, as the windows follow the image list), the
    // document marked modified (when asked), and the run's end
    // (CommandRun::End: the notice, unless a picture was left alone for a
    // failure, and the one alert).
    struct EndOptions {
        bool Refresh = false;
        bool Reload = false;
        bool MarkModified = false;
        bool Notify = true; // false: the run's notice would claim too much
    };
    void EndOfRun(const EndOptions &options, const QString &notification, const QString &title,
                  const QString &description);

    // Runs body as the worker's run (CommandRun::Run): the worker's
    // WorkerName gives the command's name, placeCode its alerts' code. A
    // folder that is no longer there stops the run before it begins.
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

    // The reasons for RunNotes::LeftAlone that several workers give: no
    // backup copy could be made; the JPEG's name (given) belongs to another
    // file.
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

    // The background-task yield of every pass; then the run's folder must
    // still be where the run found it (FolderGoneException).
    void GiveWay();
    // The run's folder and the places it writes into are still where the
    // run found them, and not emptied, else the run stops
    // (FolderGoneException, or LinkInTheWayException for a link put at a
    // place; reported by RunGuarded).
    void CheckFolderStays() const;

  private:
    std::unique_ptr<ZuvuroFichiers::CommandRun> run_;
    int walked_ = 0;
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
