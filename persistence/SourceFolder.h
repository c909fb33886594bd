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

} // namespace ZuvuroFichiers
