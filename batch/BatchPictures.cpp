#include "batch/BatchPictures.h"

#include "core/images/Filters.h"
#include "core/images/MoviePoster.h"
#include "core/images/PictureExport.h"
#include "core/images/Thumbnails.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

namespace BatchTools {

Ref<Picture> OpenBatchPicture(const Ref<FolderItem> &file, bool asMovie, QString *reason) {
    const QString path = file->NativePath();
    const bool movie = asMovie && ZuvuroFichiers::FiltrerMovie(file);
    QString why;
    Ref<Picture> pic = AwaitPixelWork([path, movie, &why]() -> Ref<Picture> {
        return movie ? MoviePosterFrame(path, &why) : OpenPicture(path, &why);
    });
    if (reason)
        *reason = why;
    return pic;
}

DecodedPicture DecodeForSize(const QString &path, bool movie, int size, int mode) {
    DecodedPicture out;
    if (movie) {
        out.picture = MoviePosterFrame(path, &out.why);
        if (out.picture)
            out.full = QSize(out.picture->Width(), out.picture->Height());
        return out;
    }
    out.full = PictureFileSize(path, &out.why);
    if (!out.full.isValid())
        return out;
    const QSize to = ZuvuroFichiers::MiniSize(out.full.width(), out.full.height(), size, mode);
    if (to.width() > 0 && to.height() > 0 && to.width() < out.full.width() &&
        to.height() < out.full.height())
        out.picture = OpenPictureScaled(path, to.width(), to.height(), &out.why);
    if (!out.picture)
        out.picture = OpenPicture(path, &out.why);
    return out;
}

WriteResult ReduceDecodedToJPEG(const Ref<FolderItem> &dest, const Ref<FolderItem> &source,
                                const DecodedPicture &decoded, int quality, int size, int mode,
                                QString *reason) {
    if (ZuvuroFichiers::ExportNameTaken(dest, source)) {
        if (reason)
            *reason = ZuvuroFichiers::ExportTarget(dest)->Name();
        return WriteResult::NameTaken;
    }
    if (!decoded.picture) {
        if (reason)
            *reason = decoded.why;
        return WriteResult::Unreadable;
    }
    const Ref<Picture> pic = decoded.picture;
    const QSize to =
        ZuvuroFichiers::MiniSize(decoded.full.width(), decoded.full.height(), size, mode);
    if (to.width() <= 0 || to.height() <= 0)
        return WriteResult::NotWritten;
    Ref<Picture> reduced = pic;
    // A picture with transparency is drawn onto white, as a JPEG has none.
    if (to != QSize(pic->Width(), pic->Height()) || pic->HasTransparency()) {
        reduced = NewPicture(to.width(), to.height(), 32);
        if (!reduced)
            return WriteResult::NotWritten;
        AwaitPixelWork([pic, reduced, to] {
            reduced->Graphics().DrawPicture(*pic, 0, 0, to.width(), to.height(), 0, 0, pic->Width(),
                                            pic->Height());
        });
    }
    return ZuvuroFichiers::ExportJPEG(dest, reduced, quality) ? WriteResult::Written
                                                              : WriteResult::NotWritten;
}

WriteResult ReduceToJPEG(const Ref<FolderItem> &dest, const Ref<FolderItem> &source, int quality,
                         int size, int mode, QString *reason, Ref<Picture> decoded) {
    if (ZuvuroFichiers::ExportNameTaken(dest, source)) {
        if (reason)
            *reason = ZuvuroFichiers::ExportTarget(dest)->Name();
        return WriteResult::NameTaken;
    }
    DecodedPicture d;
    if (decoded) {
        d.picture = decoded;
        d.full = QSize(decoded->Width(), decoded->Height());
    } else {
        const QString path = source->NativePath();
        const bool movie = ZuvuroFichiers::FiltrerMovie(source);
        d = AwaitPixelWork(
            [path, movie, size, mode] { return DecodeForSize(path, movie, size, mode); });
    }
    return ReduceDecodedToJPEG(dest, source, d, quality, size, mode, reason);
}

} // namespace BatchTools
