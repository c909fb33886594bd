#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Picture;

namespace BatchTools {

// The picture of a file as the batch workers open it: a movie's poster frame
// when the filter takes it for a movie (and asMovie), else the picture
// itself. Decoded on the pixel pool. Nil when it does not open.
Ref<Picture> OpenBatchPicture(const Ref<FolderItem> &file, bool asMovie, QString *reason = nullptr);

} // namespace BatchTools
