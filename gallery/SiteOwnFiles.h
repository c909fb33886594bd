#pragma once
#include "framework/core/Ref.h"

class FolderItem;

// True when file is one that a make-pages command itself puts into the
// site's files folder (a copy of a chosen decoration, the title banner, the
// made-with badge) and lies there. With the files folder set to the picture
// folder these sit among the pictures, and a later run must not take them
// for pictures to publish or resize. A decoration copy counts only while it
// is the library's file byte for byte, so a picture of the user's that
// merely bears such a name is still published. Never fails.
bool IsSiteOwnFile(const Ref<FolderItem> &file, const Ref<FolderItem> &pictureFolder);
