#pragma once
#include "core/images/DescriptionRecord.h"
#include "framework/core/Ref.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class FolderItem;
class MyImageItemType;

namespace ZuvuroFichiers {

// A picture of a command's own list: the file as the command found it when
// it started, with that file's identity. The image list goes on changing
// under a command (the user's edits, another folder opened, File > New);
// the command works on what it took, and finds out at each picture whether
// the picture is still where it took it.
struct TakenPicture {
    Ref<FolderItem> File;
    FileIdentity Identity; // not Known when nothing was there already
    // The image list's item it was taken from; nil for an entry of a folder
    // that is not the open one.
    Ref<MyImageItemType> Item;
    // The program's own moves of files noted so far: those that come later
    // are what the program did to the picture.
    quint64 Since = 0;
};

// The file with its identity as it is now.
TakenPicture TakePicture(const Ref<FolderItem> &file, const Ref<MyImageItemType> &item = {});

// The items of the image list that wanted accepts, in the list's order,
// taken in one go: nothing gives way in between, so no edit of the list
// comes between two of them. wanted may raise (an item without a file is a
// missing object for the batch workers).
std::vector<TakenPicture>
TakeListedPictures(const std::function<bool(const Ref<MyImageItemType> &item)> &wanted);

// What became of a taken picture.
enum class Whereabouts {
    InPlace, // its file is where it was taken (written anew there, perhaps)
    Trashed, // the program moved it to the Trash
    Renamed, // it is in the folder under another name
    Skipped, // it was unchecked: it lies in the skipped folder
    Gone,    // it is no longer in the folder
};

// Where the picture of taken is now, asked of the disk (not of a listing a
// run keeps). folder is the picture folder the command works on; now, when
// given, gets the file it went to (Renamed, Skipped).
Whereabouts WhereIs(const TakenPicture &taken, const Ref<FolderItem> &folder,
                    Ref<FolderItem> *now = nullptr);

// The picture went where the program can say: renamed within the folder,
// moved to the Trash by the program, into the skipped folder; not gone
// without a trace, nor still (or anew) in its place.
bool WentSomewhereKnown(Whereabouts whereabouts);

// What the run's alert says of a picture that left (Whereabouts other than
// InPlace); now is where it went, when known.
QString WhereaboutsText(Whereabouts whereabouts, const Ref<FolderItem> &now = {});

// The program's own moves of pictures, remembered for the commands at work:
// the Trash (to empty), a rename in the picture list, a check or uncheck.
// A picture gone from its place is one the program moved to the Trash only
// when it says so itself (the Trash may lie on another disk), and the
// program knows where it moved one also when a command wrote the picture
// anew meanwhile (a new file, which the disk knows by another identity).
// identity is the file's before the move.
void NoteOwnMove(const QString &from, const QString &to, const FileIdentity &identity);

// A command's own list of the pictures it works on, taken when it starts,
// and what it knows of each from then to its end. The run asks it at each
// picture (Departed, right before the work on the picture, with no yield in
// between) and at each step's end (CheckAll), so a picture that left at any
// moment is skipped, its traces taken back, and named once in the run's
// notes for what became of it.
//
// What the run makes that names a picture (a thumbnail, a page, an icon, a
// frame of a movie) is told here (Produced), with the way to take it back
// when the picture leaves before the run ends; what cannot be taken back
// withholds the run's notice of success (RunNotes::WithholdsSuccess).
//
// Pictures are known by their files' absolute paths as the run took them;
// a picture the run itself put under another name (a PNG replaced by its
// JPEG) is followed there (Follow).
class RunNotes;
class WorkList {
  public:
    WorkList(RunNotes &notes, Ref<FolderItem> folder);
    ~WorkList();
    WorkList(const WorkList &) = delete;
    WorkList &operator=(const WorkList &) = delete;

    // The items of the image list that wanted accepts, taken in one go
    // (TakeListedPictures); their files, in the list's order.
    std::vector<Ref<FolderItem>>
    TakeListed(const std::function<bool(const Ref<MyImageItemType> &item)> &wanted);
    // An entry of the folder, as it is now.
    void TakeEntry(const Ref<FolderItem> &file, const Ref<MyImageItemType> &item = {});
    // The picture at file as the run took it; nullptr for one it did not.
    const TakenPicture *Taken(const Ref<FolderItem> &file) const;

    // True when file is no longer where the run took it (moved to the
    // Trash, renamed, unchecked, gone): noted once, with what became of it.
    bool Departed(const Ref<FolderItem> &file);
    // The same for a picture found changed as its new version was to be
    // written: true only when it left for a place the program can name
    // (WentSomewhereKnown); any other change is the step's to tell.
    bool LeftMeanwhile(const Ref<FolderItem> &file);
    // The picture is known to have left (noted by one of the above).
    bool HasLeft(const Ref<FolderItem> &file) const;
    // Every picture still counted is asked once more; answers the files of
    // those that left since the last asking, noted as Departed notes them.
    // What the run made of every picture that left is taken back then: the
    // run asks once its writes have landed.
    std::vector<Ref<FolderItem>> CheckAll();
    // The same for the pictures that something the run made shows
    // (Produced): those whose work is done and went with them are not the
    // run's to name.
    void CheckShown();
    // The run gives up on file (it could not be read): it is asked no more.
    void Drop(const Ref<FolderItem> &file);

    // What the run made names the picture at file (told when it is handed
    // over to be written). takeBack, when given, removes it again (true once
    // it is gone); it runs at the first CheckAll or CheckShown that finds the
    // picture gone. Without one, or when it fails, the picture is noted as
    // shown by what the run made.
    void Produced(const Ref<FolderItem> &file, std::function<bool()> takeBack = {});

    // The run wrote the picture at file anew: the new file is the picture
    // from now on (the disk may give its former inode to another file).
    void Retake(const Ref<FolderItem> &file);
    // The run put now in the place of file: the picture is known there.
    void Follow(const Ref<FolderItem> &file, const Ref<FolderItem> &now);

  private:
    struct Picture;
    Picture *Find(const Ref<FolderItem> &file) const;
    bool Ask(Picture &picture, bool knownOnly);
    static bool IsShown(const Picture &picture);
    // Takes back what the run made of the pictures that left.
    void SettleLeft();
    void Leave(Picture &picture, Whereabouts where, const Ref<FolderItem> &now);
    RunNotes &notes_;
    Ref<FolderItem> folder_;
    std::vector<std::unique_ptr<Picture>> pictures_;
    QHash<QString, Picture *> byPath_;
};

// What a running command holds. A command that must find its pictures where
// it leaves them (the rename command moves each through a hidden folder)
// holds them from its start to its end: meanwhile the user's edits that
// move a held picture's file (a rename, the Trash, a check or uncheck) are
// refused with a word instead of finding nothing or moving the command's
// work away from under it. Edits that leave the files where they are go on.
class PictureHold {
  public:
    // command: the name the user knows the command by (CommandName).
    PictureHold(const QString &command, const std::vector<TakenPicture> &pictures);
    ~PictureHold();
    PictureHold(const PictureHold &) = delete;
    PictureHold &operator=(const PictureHold &) = delete;

    // A picture the command moved, found again where it went: held there too.
    void Follow(const QString &path);

    struct Held;

  private:
    Held *held_;
};

// Why the user may not move file now: the alert's text when a running
// command holds it, else empty. The window asks before each edit that moves
// a picture's file.
QString WhyPictureIsHeld(const Ref<FolderItem> &file);

} // namespace ZuvuroFichiers
