#pragma once
#include "framework/core/Ref.h"

class FolderItem;
class Picture;

namespace ZuvuroFichiers {

// A new 32-bit picture of item's icon as the desktop shows it, size pixels
// square, with the icon's mask. Raises NilObjectException for a nil item or
// when no icon can be had.
Ref<Picture> fileicon(const Ref<FolderItem> &item, int size);

} // namespace ZuvuroFichiers
