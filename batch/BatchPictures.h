#pragma once
#include "framework/core/Ref.h"

#include <QSize>
#include <QString>

class FolderItem;
class Picture;

namespace BatchTools {

// What became of one picture that a batch worker reduced and wrote.
enum class WriteResult {
    Written,    // the JPEG is in place
    Unreadable, // the source is no picture (or movie) we can read; nothing written
    NameTaken,  // the JPEG's name belongs to another file, which is kept; nothing written
    NotWritten  // the JPEG could not be written; the former file is whole
};

// The picture of a file as the batch workers open it: a movie's poster frame
// when the filter takes it for a movie (and asMovie), else the picture
// itself. Decoded on the pixel pool. Nil when it does not open.
Ref<Picture> OpenBatchPicture(const Ref<FolderItem> &file, bool asMovie, QString *reason = nullptr);

// The thumbnail and resize tool: reads source, reduces it by the sizing rule
// (ZuvuroFichiers::MiniSize) and writes it as a JPEG named by dest's name body
// and ".jpg" in dest's folder. The file of that name is replaced only when it
// is dest itself or missing. dest may be source. decoded may hand in the
// source's picture when the caller opened it already.
WriteResult ReduceToJPEG(const Ref<FolderItem> &dest, const Ref<FolderItem> &source, int quality,
                         int size, int mode, QString *reason = nullptr,
                         Ref<Picture> decoded = nullptr);

// A picture decoded for the sizing rule: a JPEG much larger than the target
// is decoded at a fraction of its size by the codec itself. Pure pixel work
// (may run on the pool, and be started ahead for the next picture).
struct DecodedPicture {
    Ref<Picture> picture; // nil when the file does not open
    QSize full;           // the size the sizing rule is computed from
    QString why;
};
DecodedPicture DecodeForSize(const QString &path, bool movie, int size, int mode);

// ReduceToJPEG for a picture decoded already (by DecodeForSize).
WriteResult ReduceDecodedToJPEG(const Ref<FolderItem> &dest, const Ref<FolderItem> &source,
                                const DecodedPicture &decoded, int quality, int size, int mode,
                                QString *reason = nullptr);

} // namespace BatchTools
