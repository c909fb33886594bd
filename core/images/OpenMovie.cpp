#include "core/images/OpenMovie.h"

#include "core/images/MoviePoster.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Movie.h"

namespace ZuvuroFichiers {

Ref<Movie> OpenAsMovie(const Ref<FolderItem> &file, MovieContent content) {
    const QString path = file->NativePath();
    const QSize size = MovieFrameSize(path);
    if (!size.isValid() || size.isEmpty()) {
        if (content == MovieContent::PicturesOrSound && MovieHasSound(path))
            return MakeRef<Movie>(path, 0, 0);
        return {};
    }
    return MakeRef<Movie>(path, size.width(), size.height());
}

} // namespace ZuvuroFichiers
