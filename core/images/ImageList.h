#pragma once
#include "framework/core/Ref.h"

#include <QString>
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
class ImageItemList {
  public:
    using Item = Ref<MyImageItemType>;

    int Count() const { return int(items_.size()); }
    int Ubound() const { return Count() - 1; }

    Item &operator()(int index) { return items_.at(Check(index)); }
    const Item &operator()(int index) const { return items_.at(Check(index)); }
    Item &At(int index) { return (*this)(index); }

    void Append(Item item) { items_.push_back(std::move(item)); }
    // Inserts at index (0 to Count()); later items move up by one.
    void Insert(int index, Item item);
    // Removes the item at index; later items move down by one.
    void Remove(int index);
    // Gives the list index + 1 slots; new slots are nil.
    void Redim(int ubound);
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    size_t Check(int index) const;
    std::vector<Item> items_;
};

namespace ZuvuroFichiers {
// The image list: item i is row i of the browser window's picture list.
extern ImageItemList MyImageFiles;
// Index of the last item of MyImageFiles; -1 when it is empty.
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
} // namespace ZuvuroFichiers

namespace ZuvuroStrings {
// Index of the item shown in the browser window's preview; -1 for none.
extern int LastIndex;
} // namespace ZuvuroStrings
