/*
 * Opens one file for a batch worker, as a movie's poster frame or as a still picture, and passes
 * back the decoder's reason.
 */
#include "batch/BatchPictures.h"

#include "core/images/Filters.h"
#include "core/images/MoviePoster.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

namespace BatchTools {

Ref<Picture> OpenBatchPicture(const Ref<FolderItem> &file, bool asMovie, QString *reason) {
    const QString path = file->NativePath();
    const bool movie = asMovie && ZuvuroFichiers::FiltrerMovie(file);
    QString why;
    // Capturing why by reference relies on the call returning only once the decoding is over.
    Ref<Picture> pic = AwaitPixelWork([path, movie, &why]() -> Ref<Picture> {
        return movie ? MoviePosterFrame(path, &why) : OpenPicture(path, &why);
    });
    if (reason)
        *reason = why;
    return pic;
}

} // namespace BatchTools
