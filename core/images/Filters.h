#pragma once
#include "core/images/FolderRules.h"
#include "framework/core/Ref.h"

#include <QStringList>

class FolderItem;

namespace ZuvuroFichiers {

// A picture or movie the program handles, by the preferences' file kinds:
// only a regular file (a link to one counts), never a folder, a FIFO, a
// device or a link that leads nowhere. Raises NilObjectException for a nil
// item.
bool Filtrer(const Ref<FolderItem> &item);
// An empty regular file that Filtrer leaves out for being empty alone: its
// name ends as a kind the preferences take by its type does (photo.jpeg,
// clip.mpeg), so with a picture or a movie in it, it would be taken. Such a
// file is named with its cause, not taken for a file of no kind at all.
bool LeftOutForBeingEmpty(const Ref<FolderItem> &item);
// The names of folder's entries that are so; a name is looked at before
// the file, so a folder of thousands of pictures costs no more than its
// listing.
QStringList EmptyPictureNames(const Ref<FolderItem> &folder);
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
