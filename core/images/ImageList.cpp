#include "core/images/ImageList.h"

#include "framework/core/Exceptions.h"

size_t ImageItemList::Check(int index) const {
    if (index < 0 || index >= Count())
        throw OutOfBoundsException(
            QStringLiteral("image list index %1 of %2").arg(index).arg(Count()));
    return size_t(index);
}

void ImageItemList::Insert(int index, Item item) {
    if (index < 0 || index > Count())
        throw OutOfBoundsException(
            QStringLiteral("image list insert at %1 of %2").arg(index).arg(Count()));
    items_.insert(items_.begin() + index, std::move(item));
}

void ImageItemList::Remove(int index) {
    items_.erase(items_.begin() + long(Check(index)));
}

void ImageItemList::Redim(int ubound) {
    if (ubound < -1)
        throw OutOfBoundsException(QStringLiteral("image list size %1").arg(ubound + 1));
    items_.resize(size_t(ubound + 1));
}

namespace ZuvuroFichiers {

// At start the list holds one empty slot, like every list of the program.
ImageItemList MyImageFiles = [] {
    ImageItemList list;
    list.Redim(0);
    return list;
}();
int n = 0;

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
