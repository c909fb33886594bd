#pragma once
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// True when folder is the one shown in the browser window (SelectedFolder),
// whose pictures the image list holds. Paths that differ only in case name
// that folder only where the file system takes both for the same one.
bool IsOpenFolder(const Ref<FolderItem> &folder);

// The picture list's names show each item's file as it is now, after a run
// gave pictures of the open folder new names (a JPEG in place of a PNG).
void ShowListedNames();

} // namespace ZuvuroFichiers
