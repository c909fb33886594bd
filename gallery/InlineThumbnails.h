#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <functional>

class FolderItem;
class ImageItemList;

// The inline layout of an index page: one line of links, one per item from
// first to last, with nothing between them. Each link holds the item's
// thumbnail when the thumbnails exist, and its file name when they do not or
// when names are wanted beside them. No frames, captions or window targets.
struct InlineThumbnailSite {
    Ref<FolderItem> IndexFolder;
    // The relative address from a folder to an item, unescaped.
    std::function<QString(const Ref<FolderItem> &, const Ref<FolderItem> &)> DifFold;
    // The link address of item i (escaped): its picture page, or what the
    // index pages link instead.
    std::function<QString(int)> PictureAddress;
};

// The line; the progress bar follows the items. Gives way once per item.
QString InlineThumbnailLine(const ImageItemList &items, int first, int last,
                            const InlineThumbnailSite &site);
