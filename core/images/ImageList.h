#pragma once
#include "framework/core/Notices.h"
#include "framework/core/Ref.h"

#include <QString>
#include <functional>
#include <vector>

class FolderItem;
class Picture;

// One picture or movie of the open source folder (or of the opened document).
// A plain record: what it means lies in the code that fills and reads it.
class MyImageItemType {
  public:
    Ref<FolderItem> Chemin;     // lies in the source folder when Checked, else in the skipped one
    Ref<FolderItem> CheminHTML; // kept for the record layout; nothing uses it
    QString Description;
    Ref<FolderItem> Mini;
    int Height = 0;
    int Width = 0;
    int WidthMini = 0;
    int HeightMini = 0;
    QString Size;
    bool Checked = false;
    Ref<Picture> icon; // 16-pixel icon of the picture list's row; never stored
};

// The ordered list of image items. Positions count from 0; reaching outside
// the list raises OutOfBoundsException, as the program's handlers expect.
//
// The list is the model the windows follow: every change made through it is
// told to its listeners after it is made, as the settings registry tells
// of settings (framework/core/Notices.h gives the order and the rules). The
// fields of an item are plain data, so whoever changes them says so with
// Changed; the list cannot see it.
//
// The list also owns the current picture, the one the browser window shows
// (ZuvuroStrings::LastIndex): it keeps it on its item through every edit and
// tells of every change of it, so that the picture list, the preview and
// the viewer follow one rule instead of each recomputing it.
//
//   subscription_ = ZuvuroFichiers::MyImageFiles.Listen(
//       [this](const ImageItemList::Notice &notice) {...});
//   item->Description = text;
//   ZuvuroFichiers::MyImageFiles.Changed(row); // Notice{Changed, row}
class ImageItemList {
  public:
    using Item = Ref<MyImageItemType>;

    // What happened to the list.
    struct Notice {
        enum Kind {
            Cleared,  // every item left
            Appended, // index: the new last item
            Changed,  // index: an item's fields changed (its file, check, description...)
            Moved,    // index: where the item was; to: where it is now
            Removed,  // index: where the item was; later items moved down by one
            // index: the current picture now (-1 for none), to: where it was.
            // Told after the edit that moved or replaced it, whenever its
            // position or its item changed.
            Current,
            // SelectedFolder is another folder now (ShowSourceFolder); the
            // list is not changed by it.
            Folder,
            // The open folder's pages were made: ZuvuroFichiers::index is
            // their first page (ShowPagesMade). Nor is the list changed.
            Pages,
        };
        Kind kind;
        int index = -1;
        int to = -1;
    };
    using Listener = std::function<void(const Notice &notice)>;

    ImageItemList() = default;
    // The program's list: it keeps *lastIndex at the index of its last item
    // (ZuvuroFichiers::n) and *current at its current picture
    // (ZuvuroStrings::LastIndex) through every change, before telling of
    // it, and starts with count nil items and no current picture.
    ImageItemList(int *lastIndex, int *current, int count);
    // A copy holds the same items (they are shared), not the listeners nor
    // the current picture.
    ImageItemList(const ImageItemList &other) : items_(other.items_) {}
    // The items are replaced; the listeners hear Cleared, then each Appended.
    ImageItemList &operator=(const ImageItemList &other);

    int Count() const { return int(items_.size()); }
    int Ubound() const { return Count() - 1; }

    const Item &operator()(int index) const { return items_.at(Check(index)); }

    void Append(Item item);
    // Takes the item at from out and puts it at to (both 0 to Ubound()), as
    // a dragged row goes.
    void Move(int from, int to);
    // Removes the item at index; later items move down by one.
    void Remove(int index);
    void Clear();
    // Tells the listeners that the fields of the item at index changed.
    void Changed(int index);
    // The same for an item known by itself; nothing when the list does not
    // hold it (a worker's own copy of a list that changed meanwhile).
    void Changed(const MyImageItemType &item);
    // The position of item, -1 when the list does not hold it.
    int IndexOf(const MyImageItemType &item) const;

    // The current picture's position, -1 for none. It stays on its item
    // while others move or leave; when the current item itself leaves, the
    // one that takes its place becomes current (the one before it when it
    // was the last); Clear leaves none, and the first item appended to a
    // list without a current picture becomes current once its file exists.
    int Current() const { return current_; }
    // Makes the item at index current (-1: none); Notice::Current tells of
    // it when it changed. Outside -1 to Ubound() raises OutOfBoundsException.
    void SetCurrent(int index);
    // Where a position kept on the list goes through the edit notice tells
    // of, by the rule the current picture follows (see Current); count is
    // the number of items after the edit. -1 stays -1, and Cleared gives -1.
    static int Follow(int index, const Notice &notice, int count);
    // Tells the listeners that SelectedFolder changed (Notice::Folder), or
    // that its pages were made (Notice::Pages).
    void FolderChanged();
    void PagesChanged();

    [[nodiscard]] Notices::Subscription Listen(Listener listener) {
        return notices_.Listen(std::move(listener));
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    size_t Check(int index) const;
    // The current picture before an edit: where it was and its item.
    struct Before {
        int current;
        const MyImageItemType *item;
    };
    Before Remember() const { return {current_, CurrentItem()}; }
    const MyImageItemType *CurrentItem() const;
    // Tells of notice, an edit made since before, then of the current
    // picture when the edit moved it or replaced its item.
    void Tell(const Notice &notice, const Before &before);
    void SetCurrentIndex(int index);
    std::vector<Item> items_;
    int *lastIndex_ = nullptr;
    int *currentMirror_ = nullptr;
    int current_ = -1;
    Notices::Board<Notice> notices_;
};

namespace ZuvuroFichiers {
// The image list: item i is row i of the browser window's picture list.
extern ImageItemList MyImageFiles;
// Index of the last item of MyImageFiles; -1 when it is empty. The list
// keeps it so.
extern int n;

// Starts a rebuild of the image list and answers its ticket. Every routine
// that replaces the list (the folder reader, the document reader) takes one
// first; a reader whose ticket is no longer the current one stops at its
// next yield, so two readers never fill the list at once.
int BeginListRebuild();
// True while ticket belongs to the latest rebuild.
bool IsCurrentRebuild(int ticket);
// The rebuild of ticket is over (finished or stopped).
void EndListRebuild(int ticket);
// True while the latest rebuild has not ended.
bool ListRebuildRunning();

// Makes folder the open source folder (SelectedFolder; nil for none) and
// tells the image list's listeners, so that the folder tree shows where it
// lies. The reader (LoadOrigin) is what lists it. No pages of it are known
// yet: index is nil until they are made.
void ShowSourceFolder(const Ref<FolderItem> &folder);
// The pages of the open folder were made, first their first index page:
// index, and the listeners are told (the toolbar's step that shows them).
void ShowPagesMade(const Ref<FolderItem> &first);
} // namespace ZuvuroFichiers

namespace ZuvuroStrings {
// Index of the item shown in the browser window's preview; -1 for none. The
// image list keeps it (MyImageFiles.Current, SetCurrent); everybody else
// reads it.
extern const int &LastIndex;
} // namespace ZuvuroStrings
