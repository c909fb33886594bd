#pragma once
#include "framework/core/Ref.h"

class FolderItem;

// Small helpers that the viewer's parts share.
namespace ViewerItems {

// The viewer keeps sizes as reals; this one conversion (dropping the
// fraction) makes pixels of them wherever a control is placed or drawn.
inline int Pixels(double v) {
    return int(v);
}

// The file of the image list's item at index; nil when the index lies
// outside the list or the item or its file is missing, which the viewer
// shows as an item it cannot read.
Ref<FolderItem> File(int index);

} // namespace ViewerItems
