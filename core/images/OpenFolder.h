#pragma once
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// True when folder is the one shown in the browser window (SelectedFolder),
// whose pictures the image list holds. Paths that differ only in case name
// that folder only where the file system takes both for the same one.
bool IsOpenFolder(const Ref<FolderItem> &folder);

} // namespace ZuvuroFichiers
