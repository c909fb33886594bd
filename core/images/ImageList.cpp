/*
 * Keeps the image list, its current picture and the state of its rebuilds. An edit remembers the
 * current picture, changes the items and hands a notice to Tell, which updates the outside copies
 * of the last index and the current position before any listener runs. Tickets tell the latest
 * rebuild from those it has overtaken. Changes of the folder or its pages go out on the same
 * notice board without touching the items.
 */
#include "core/images/ImageList.h"

#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "framework/files/HeaderMemo.h"

#include <algorithm>

size_t ImageItemList::Check(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list index %1 of %2").arg(index).arg(Count()));
    return size_t(index);
}

// Both pointers are kept and written through on later edits, so their targets must outlive the
// list. With count 1 the last index is 0 while the current one is -1.
ImageItemList::ImageItemList(int *lastIndex, int *current, int count)
    : items_(size_t(count)), lastIndex_(lastIndex), currentMirror_(current) {
    *lastIndex_ = Ubound();
    // Nil slots are no picture to show.
    SetCurrentIndex(-1);
}

void ImageItemList::SetCurrentIndex(int index) {
    current_ = index;
    if (currentMirror_)
        *currentMirror_ = index;
}

const MyImageItemType *ImageItemList::CurrentItem() const {
    return current_ >= 0 && current_ < Count() ? items_[size_t(current_)].raw() : nullptr;
}

// Works on positions alone, so it also serves a position kept outside the list; count matters only
// when the item at index itself was removed.
int ImageItemList::Follow(int index, const Notice &notice, int count) {
    if (index < 0)
        return -1;
    switch (notice.kind) {
    case Notice::Cleared:
        return -1;
    case Notice::Moved:
        if (index == notice.index)
            return notice.to;
        // Moving 1 to 4 closes the gap behind it: 2, 3 and 4 become 1, 2 and 3.
        if (notice.index < index && index <= notice.to)
            return index - 1;
        // Moving 4 to 1 makes room in front: 1, 2 and 3 become 2, 3 and 4.
        if (notice.to <= index && index < notice.index)
            return index + 1;
        return index;
    case Notice::Removed:
        if (notice.index < index)
            return index - 1;
        // The item that took the place of the one that left, or the one
        // before it at the end of the list.
        if (notice.index == index)
            return std::min(index, count - 1);
        return index;
    case Notice::Appended:
    case Notice::Changed:
    case Notice::Current:
    case Notice::Folder:
    case Notice::Pages:
        return index;
    }
    return index;
}

// before.item may point to an item the edit has just released, so only its address is compared; it
// must not be dereferenced. Comparing the item as well as the position matters: removing the
// current item at 1 of 3 leaves the position at 1 but puts another picture there, and Current is
// still told.
void ImageItemList::Tell(const Notice &notice, const Before &before) {
    if (lastIndex_)
        *lastIndex_ = Ubound();
    SetCurrentIndex(Follow(current_, notice, Count()));
    // The first picture listed is shown as soon as it is there.
    if (notice.kind == Notice::Appended && current_ < 0 && Count() == 1) {
        // Only the append that fills an empty list gets here; a nil item or a file that does not
        // exist leaves no current picture, and later appends do not choose one.
        const Item &first = items_.front();
        if (first && first->Chemin && first->Chemin->Exists())
            SetCurrentIndex(0);
    }
    notices_.Tell(notice);
    if (current_ != before.current || CurrentItem() != before.item)
        notices_.Tell({Notice::Current, current_, before.current});
}

ImageItemList &ImageItemList::operator=(const ImageItemList &other) {
    if (this == &other)
        return *this;
    // Copied before Clear, because listeners run during Clear and each Append and could change
    // other meanwhile.
    const std::vector<Item> items = other.items_;
    Clear();
    for (const Item &item : items)
        Append(item);
    return *this;
}

void ImageItemList::Append(Item item) {
    const Before before = Remember();
    items_.push_back(std::move(item));
    Tell({Notice::Appended, Ubound()}, before);
}

void ImageItemList::Move(int from, int to) {
    Check(from);
    if (to < 0 || to >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list move to %1 of %2").arg(to).arg(Count()));
    if (from == to)
        return;
    const Before before = Remember();
    Item item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    // to is the final position, counted with the item already taken out: moving 0 to 2 in a, b, c,
    // d gives b, c, a, d.
    items_.insert(items_.begin() + to, std::move(item));
    Tell({Notice::Moved, from, to}, before);
}

void ImageItemList::Remove(int index) {
    Check(index);
    const Before before = Remember();
    items_.erase(items_.begin() + index);
    Tell({Notice::Removed, index}, before);
}

void ImageItemList::Clear() {
    const Before before = Remember();
    items_.clear();
    Tell({Notice::Cleared}, before);
}

void ImageItemList::Changed(int index) {
    Check(index);
    Tell({Notice::Changed, index}, Remember());
}

void ImageItemList::Changed(const MyImageItemType &item) {
    const int index = IndexOf(item);
    if (index >= 0)
        Tell({Notice::Changed, index}, Remember());
}

// Compares addresses, not contents; an item listed twice is found at its first position.
int ImageItemList::IndexOf(const MyImageItemType &item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].raw() == &item)
            return int(i);
    return -1;
}

void ImageItemList::SetCurrent(int index) {
    if (index < -1 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list current %1 of %2").arg(index).arg(Count()));
    if (index == current_)
        return;
    const int was = current_;
    SetCurrentIndex(index);
    notices_.Tell({Notice::Current, index, was});
}

void ImageItemList::FolderChanged() {
    notices_.Tell({Notice::Folder});
}

void ImageItemList::PagesChanged() {
    notices_.Tell({Notice::Pages});
}

namespace {
// The 0 lasts only until MyImageFiles is constructed, which writes -1 here.
int currentPicture = 0;
} // namespace

namespace ZuvuroFichiers {

int n = 0;
// At start the list holds one empty slot, like every list of the program.
ImageItemList MyImageFiles(&n, &currentPicture, 1);

namespace {
int currentTicket = 0;
bool rebuildRunning = false;
} // namespace

int BeginListRebuild() {
    // Each read reads every header anew, once: what an earlier read found
    // stands for no file of this one.
    Files::ForgetHeaders();
    rebuildRunning = true;
    // The first ticket is 1, and taking a new one makes all earlier ones stale at once.
    return ++currentTicket;
}

bool IsCurrentRebuild(int ticket) {
    return ticket == currentTicket;
}

void EndListRebuild(int ticket) {
    // A reader that was overtaken ends late: if ticket 1 ends after 2 was given out, the flag
    // stays set for 2.
    if (ticket == currentTicket)
        rebuildRunning = false;
}

bool ListRebuildRunning() {
    return rebuildRunning;
}

void ShowSourceFolder(const Ref<FolderItem> &folder) {
    // Both variables are set before the notice, so a listener never sees the new folder with the
    // former folder's page.
    SelectedFolder = folder;
    index = nullptr;
    MyImageFiles.FolderChanged();
}

void ShowPagesMade(const Ref<FolderItem> &first) {
    index = first;
    MyImageFiles.PagesChanged();
}

} // namespace ZuvuroFichiers

namespace ZuvuroStrings {
// A read-only view of the variable the list writes through its pointer, so it needs no updating of
// its own.
const int &LastIndex = currentPicture;
} // namespace ZuvuroStrings
