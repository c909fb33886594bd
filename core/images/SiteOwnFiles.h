#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;

namespace ZuvuroFichiers {

// True when file is one that a make-pages command itself puts into the
// site's files folder (a copy of a chosen decoration, the title banner, the
// made-with badge) and lies there. With the files folder set to the picture
// folder these sit among the pictures, and a later run must not take them
// for pictures to list, describe, publish or resize. A decoration copy
// counts only while it is the library's file byte for byte, so a picture of
// the user's that merely bears such a name is still published. Never fails.
bool IsSiteOwnFile(const Ref<FolderItem> &file, const Ref<FolderItem> &pictureFolder);

// An entry of a source folder (or of its skipped folder) that is listed as
// one of its pictures: the filter takes it and it is none of the site's own
// files. Every walk that lists the pictures, or matches the lines of the
// descriptions file to them, goes by this, so that they all agree.
bool IsListedPicture(const Ref<FolderItem> &entry, const Ref<FolderItem> &pictureFolder);

// The page at path is one this program wrote: its head carries the
// program's generator mark. A page of the user's own (a hand-written
// index.html) is never replaced nor moved away by a command.
bool IsOwnPage(const QString &path);

// a and b are files of the same length and the same bytes.
bool SameFileContents(const Ref<FolderItem> &a, const Ref<FolderItem> &b);

} // namespace ZuvuroFichiers
