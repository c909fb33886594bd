#pragma once
#include "framework/core/Ref.h"

#include <functional>

class FolderItem;
class MyImageItemType;

namespace ZuvuroFichiers {

// True when folder is the one shown in the browser window (SelectedFolder),
// whose pictures the image list holds. Paths that differ only in case name
// that folder only where the file system takes both for the same one.
bool IsOpenFolder(const Ref<FolderItem> &folder);

// True when a command takes folder's pictures from the image list: the open
// folder, once its list stands. While the list is rebuilt a reader has
// listed only some of the pictures (none while it starts, or while
// something holds it), so a command waits, giving way (giveWay), until it is
// whole rather than find that the folder holds none; the changes it makes
// then reach the list the windows show.
bool ListStandsFor(const Ref<FolderItem> &folder, const std::function<void()> &giveWay);

// True when item, of the open folder's image list, is a picture of the
// gallery: published, and none of the site's own decoration copies. The
// gallery's order is the image list's, which the user may have rearranged.
bool IsGalleryItem(const Ref<MyImageItemType> &item, const Ref<FolderItem> &folder);

// True when a make-pages run on folder finds something to publish: a
// gallery item of the image list for the open folder, else (another
// folder, or the list being rebuilt) a listed picture among the folder's
// entries.
bool HasGalleryItem(const Ref<FolderItem> &folder);

} // namespace ZuvuroFichiers
