#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace Files {

// Wraps one change of ours to the entries of folders (a file made, renamed or
// removed) while listings are kept for a run (ListingScope in FolderItem.h),
// so that the kept listing of each folder touched follows the change instead
// of being read again: a run that writes its pages into a folder of ten
// thousand files would otherwise read the folder once per page. FolderItem
// and the replacement files wrap their own changes; code that changes
// entries with system calls of its own wraps them too. The paths are
// absolute; their folders are the ones concerned. Nothing is kept, and this
// does nothing, outside a run. The runs that hold places (RunPlaces) learn
// of the change too, so that they tell the program's own changes from a
// folder going.
//
// Only short changes (a few system calls) go inside. The kept listings are
// not locked across them: a lookup on another thread meanwhile finds the
// folder's time stamps moved and reads it again. A change made inside
// another on the same thread joins the outer one.
class EntryChange {
  public:
    EntryChange(std::initializer_list<QString> paths);
    ~EntryChange();
    EntryChange(const EntryChange &) = delete;
    EntryChange &operator=(const EntryChange &) = delete;

    // One more path the change touches, known only once it is made (the
    // name a new temporary file got).
    void Touch(const QString &path);

  private:
    bool outer_ = false;
    bool active_ = false;
    // While runs hold places, what changed is told to them too
    // (RunPlaces::NoteOwnChanges), in a run or not.
    bool noting_ = false;
    QStringList noted_;
};

} // namespace Files
