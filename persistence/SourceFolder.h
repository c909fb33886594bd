#pragma once
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// Asks for a folder and opens it (OpenSourceFolder). Reports its own
// failures.
void SelectOrigin();

// Opens folder as the source folder, whoever asks: the folder tree, the Edit
// menu and the first work step, the recent list, a favourite, a folder
// dropped on the window, the start argument and the command bus's Open. The
// folder tree follows (it shows where the folder lies); nobody goes through
// it. Links on the way are resolved, so that the folder opened is the one
// the tree shows. A folder that cannot be opened (gone, unreadable, no
// folder, a path too long) is named with its cause and nothing changes;
// otherwise the user first says what becomes of the edited picture and the
// modified document. True when the folder is being read.
bool OpenSourceFolder(const Ref<FolderItem> &folder);

// Makes folder the source folder of an untitled document: applies the chosen
// settings set again, starts the folder reader and puts the folder first in
// the recent folders (unless it was chosen from them). Failures pass to the
// caller.
void SaveOrigin(const Ref<FolderItem> &folder);

} // namespace ZuvuroFichiers
