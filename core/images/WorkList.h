#pragma once
#include "core/images/DescriptionRecord.h"
#include "framework/core/Ref.h"

#include <QString>
#include <functional>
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
