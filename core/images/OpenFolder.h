#pragma once
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// Asks for a folder and makes the browser window's folder browser go to it,
// which opens it. Reports its own failures.
void SelectOrigin();

// Makes folder the source folder of an untitled document: applies the chosen
// settings set again, starts the folder reader and puts the folder first in
// the recent folders (unless it was chosen from them). Failures pass to the
// caller.
void SaveOrigin(const Ref<FolderItem> &folder);

// Puts folder first in LastFolder and the recent-folders menu entries: ten at
// most, the oldest dropping out; a folder listed already moves to the top;
// the one entry of an empty history is reused.
void PutFirstInRecentFolders(const Ref<FolderItem> &folder);

// True when folder is the one shown in the browser window (SelectedFolder),
// whose pictures the image list holds. Paths that differ only in case name
// that folder only where the file system takes both for the same one.
bool IsOpenFolder(const Ref<FolderItem> &folder);

} // namespace ZuvuroFichiers
