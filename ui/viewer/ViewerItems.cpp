/*
 * Looks up a list item's file, checking the bounds first so that an index the list no longer
 * reaches gives nil.
 */
#include "ui/viewer/ViewerItems.h"

#include "core/images/ImageList.h"
#include "framework/files/FolderItem.h"

namespace ViewerItems {

Ref<FolderItem> File(int index) {
    if (index < 0 || index >= ZuvuroFichiers::MyImageFiles.Count())
        return {};
    const Ref<MyImageItemType> &item = ZuvuroFichiers::MyImageFiles(index);
    return item.IsNil() ? Ref<FolderItem>() : item->Chemin;
}

} // namespace ViewerItems
