#include "core/images/ImageList.h"

#include "framework/core/Exceptions.h"

size_t ImageItemList::Check(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list index %1 of %2").arg(index).arg(Count()));
    return size_t(index);
}

ImageItemList::ImageItemList(int *lastIndex, int count)
    : items_(size_t(count)), lastIndex_(lastIndex) {
    *lastIndex_ = Ubound();
}

void ImageItemList::Tell(const Notice &notice) {
    if (lastIndex_)
        *lastIndex_ = Ubound();
    notices_.Tell(notice);
}

ImageItemList &ImageItemList::operator=(const ImageItemList &other) {
    if (this == &other)
        return *this;
    const std::vector<Item> items = other.items_;
    Clear();
    for (const Item &item : items)
        Append(item);
    return *this;
}

void ImageItemList::Append(Item item) {
    items_.push_back(std::move(item));
    Tell({Notice::Appended, Ubound()});
}

void ImageItemList::Move(int from, int to) {
    Check(from);
    if (to < 0 || to >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list move to %1 of %2").arg(to).arg(Count()));
    if (from == to)
        return;
    Item item = std::move(items_[size_t(from)]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
    Tell({Notice::Moved, from, to});
}

void ImageItemList::Remove(int index) {
    items_.erase(items_.begin() + long(Check(index)));
    Tell({Notice::Removed, index});
}

void ImageItemList::Clear() {
    items_.clear();
    Tell({Notice::Cleared});
}

void ImageItemList::Changed(int index) {
    Check(index);
    Tell({Notice::Changed, index});
}

void ImageItemList::Changed(const MyImageItemType &item) {
    const int index = IndexOf(item);
    if (index >= 0)
        Tell({Notice::Changed, index});
}

int ImageItemList::IndexOf(const MyImageItemType &item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].raw() == &item)
            return int(i);
    return -1;
}

namespace ZuvuroFichiers {

int n = 0;
// At start the list holds one empty slot, like every list of the program.
ImageItemList MyImageFiles(&n, 1);

namespace {
int currentTicket = 0;
bool rebuildRunning = false;
} // namespace

int BeginListRebuild() {
    rebuildRunning = true;
    return ++currentTicket;
}

bool IsCurrentRebuild(int ticket) {
    return ticket == currentTicket;
}

void EndListRebuild(int ticket) {
    if (ticket == currentTicket)
        rebuildRunning = false;
}

bool ListRebuildRunning() {
    return rebuildRunning;
}

} // namespace ZuvuroFichiers

namespace ZuvuroStrings {
int LastIndex = 0;
} // namespace ZuvuroStrings
