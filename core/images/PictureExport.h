#pragma once
#include "framework/core/Ref.h"

#include <QString>

class FolderItem;
class Picture;

namespace ZuvuroFichiers {

// The name an export of a file called name is written under: the body
// before the first "." (the whole name without one) and ".jpg".
QString ExportFinalName(const QString &name);

// The file an export given dest writes: the item of ExportFinalName(dest's
// name) in dest's folder (an existing entry whose name differs only in case
// counts as that item, so IMG_01.JPG is replaced, not doubled).
Ref<FolderItem> ExportTarget(const Ref<FolderItem> &dest);

// The export's target of dest (body + ".jpg") is a different file than dest
// and than source: writing would destroy another picture.
bool ExportNameTaken(const Ref<FolderItem> &dest, const Ref<FolderItem> &source);

// Gives a JPEG just written by an export its type "JPEG" and the picture
// program's creator (where the file system keeps them).
void MarkExportedJPEG(const Ref<FolderItem> &file);

// The backup of picture in the originals folder: the file of its own name,
// else the file of another kind whose JPEG took its place (photo.png for
// photo.jpg, as the resize step and the watermark leave them); nil when there
// is none.
Ref<FolderItem> BackupOf(const Ref<FolderItem> &picture, const Ref<FolderItem> &originals);

// Writes pic as a JPEG of the quality (codec scale 0 least ... 1024 best),
// type "JPEG" and creator ZuvuroFichiers::ImagesKind, under the final name in
// dest's folder. The new file is complete before it takes the final name,
// so a failed export leaves the former file whole and no temporary file.
//
// The file of the final name is replaced only when it is dest itself (or
// missing): exporting photo.png never destroys another picture photo.jpg
// lying beside it; the export is refused then and answers false.
//
// A nil dest (or a dest without a folder) alerts "EXPJPG"; a nil pic or a
// failed write answers false silently. A full disk raises DiskFullException
// (the former file whole), for the run that writes to stop and say so.
bool ExportJPEG(const Ref<FolderItem> &dest, const Ref<Picture> &pic, int quality);

// The same, for saving an edited picture: written receives the file of the
// final name before the writing starts, whether or not the writing succeeds.
// When the export is refused because that name belongs to another picture,
// written is dest itself, so that the caller keeps naming its own file.
bool ExportJPEG(const Ref<FolderItem> &dest, const Ref<Picture> &pic, int quality,
                Ref<FolderItem> &written);

} // namespace ZuvuroFichiers
