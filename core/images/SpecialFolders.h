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

// Resolves OriginalsFolderItem, SkippedFolderItem and FilesFolderItem, in
// that order, against SelectedFolder.
void ResolveSourceSpecialFolders();

} // namespace ZuvuroFichiers
