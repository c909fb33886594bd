#pragma once
#include "core/settings/SettingsModes.h"
#include "framework/core/Ref.h"

#include <QHash>
#include <QSize>
#include <QString>
#include <functional>

class FolderItem;
class Picture;

namespace ZuvuroFichiers {

// The thumbnail's file name of a picture: the name's body (before the first
// ".", the whole name when there is none or it begins with "."), the affix
// ZuvuroStrings::small after or before it (ZuvuroStrings::after), ".jpg", cut
// to Val(MaxFileName) characters. Where pictures of one folder share a body
// (a.jpg and a.png) only one has that name: the one named by the body and
// ".jpg", else the first in the folder's order; the others are named by
// their whole name with "_" for its dots (a_pngsmall.jpg). Alerts "THMNAM"
// and answers "" on failure.
QString TheMiniName(const Ref<FolderItem> &picture);
// TheMiniName as it will be once pictures of the picture's folder have taken
// the new names in future (from -> to), the picture itself among them maybe:
// a run that replaces pictures by their JPEGs names the thumbnails as the
// next run will find them.
QString TheMiniNameAfter(const Ref<FolderItem> &picture, const QHash<QString, QString> &future);

// The thumbnail file of a picture: TheMiniName in the thumbnails folder
// (ZuvuroStrings::minidir resolved against the picture's folder). It need not
// exist. Alerts "THEMIN" and answers nil on failure.
Ref<FolderItem> TheMini(const Ref<FolderItem> &picture);

// The end of a thumbnail run on the folder open in the browser window: the
// thumbnails are available, and every checked item of the image list knows
// its thumbnail file (TheMini). Gives way once per item.
void RecordThumbnails();

// The way a run takes back the thumbnail mini it made of the picture at
// picture, once that picture has left meanwhile: the thumbnail of a picture
// that is gone goes too, so no listing of the thumbnails names it. One whose
// picture's place holds a file again is that file's thumbnail by its name,
// and stays. True once no thumbnail of the gone picture is left.
std::function<bool()> ThumbnailTakeBack(const Ref<FolderItem> &mini,
                                        const Ref<FolderItem> &picture);

// The size a W x H picture gets for size S in a sizing mode: width S,
// height S, longer side S (never enlarged), S percent; any other number
// 0 x 0. The page writers announce thumbnails with it.
QSize MiniSize(int width, int height, int size, SizeMode mode);

// Reads source (a movie's poster frame when it is a movie), reduces it by
// MiniSize and writes it with ExportJPEG as dest's name body + ".jpg" in
// dest's folder. A source that is no readable picture writes nothing and
// reports nothing. dest may be source itself: the picture is read whole
// before anything is written, and a failed export leaves it untouched.
void CreateOneMini(const Ref<FolderItem> &dest, const Ref<FolderItem> &source, int quality,
                   int size, SizeMode mode);

// A new 32-bit width x height picture holding the whole of pic drawn scaled;
// nil for a nil pic. Alerts "RDRIMG" and answers nil when the new picture
// cannot be made (a size that is not positive).
Ref<Picture> ReduireImage(const Ref<Picture> &pic, int width, int height);

} // namespace ZuvuroFichiers
