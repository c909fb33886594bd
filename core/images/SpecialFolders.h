#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;

namespace ZuvuroFichiers {

// The folder that a folder setting names for base: ":" the base itself, one
// file name the entry of that name inside the base (whether or not it
// exists), a text starting with "/" the item at that absolute path. Any other
// text (a colon path of older versions, an empty text, a relative path of
// several steps) names nothing and gives nil. Creates nothing. A name with a
// nil base raises NilObjectException.
Ref<FolderItem> CalculerDossierSpecial(const QString &setting, const Ref<FolderItem> &base);

// True when the originals folder of the source folder exists and holds an
// item named like picture. Never fails: any failure answers false.
bool IsThereOriginal(const Ref<FolderItem> &picture);

// What BackUpPicture found or did.
enum class BackupState {
    Kept,   // an earlier backup of the picture's name is there: the first state
    Made,   // a copy of the picture has just been made
    Itself, // the originals folder is the picture's own folder
    Failed  // there is none and none could be made: leave the picture alone
};

// The one backup of picture in originals, made before anything changes the
// picture. An earlier backup -- a regular file of the picture's name with
// something in it (or as empty as the picture) -- is kept, so a backup
// always holds the picture's first state (for a JPEG that replaced a
// picture of another kind, that picture: BackupOf); anything else of that name (a
// folder, a link, a FIFO) is no backup and is never replaced. A new backup
// is a regular file with the picture's content: a link's target is copied,
// never the link. A full disk raises DiskFullException.
BackupState BackUpPicture(const Ref<FolderItem> &picture, const Ref<FolderItem> &originals);

// Resolves OriginalsFolderItem, SkippedFolderItem and FilesFolderItem, in
// that order, against SelectedFolder.
void ResolveSourceSpecialFolders();

} // namespace ZuvuroFichiers
