#pragma once
#include "framework/core/Ref.h"

class FolderItem;
class Picture;

namespace ZuvuroFichiers {

// A 32-bit picture of item's icon as the desktop shows it, size pixels
// square, with the icon's mask. Every item whose icon the desktop gives is
// the same one gets the same picture: a caller that would draw on it draws
// on a Clone. Raises NilObjectException for a nil item or when no icon can
// be had.
Ref<Picture> fileicon(const Ref<FolderItem> &item, int size);

} // namespace ZuvuroFichiers
