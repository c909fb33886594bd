#pragma once
#include "core/images/FolderRules.h"
#include "framework/core/Ref.h"

class FolderItem;

namespace ZuvuroFichiers {

// A picture or movie the program handles, by the preferences' file kinds:
// only a regular file (a link to one counts), never a folder, a FIFO, a
// device or a link that leads nowhere. Raises NilObjectException for a nil
// item.
bool Filtrer(const Ref<FolderItem> &item);
// A movie; reads the item only when some movie kind is switched on.
bool FiltrerMovie(const Ref<FolderItem> &item);
// The folder browser lists item as a sub-folder (visibility is the caller's
// test). Raises NilObjectException for a nil item.
bool FilterFolder(const Ref<FolderItem> &item);
// True when some picture of folder has a name too long for its thumbnail
// name, in characters (ZuvuroStrings::MaxFileName) or in bytes (the file
// system's limit). Gives way once per entry.
bool CheckLength(const Ref<FolderItem> &folder);

// The file-kind switches of the preferences as they stand now.
FolderRules::KindSwitches CurrentKindSwitches();

} // namespace ZuvuroFichiers
