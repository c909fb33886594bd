#include "core/images/OpenMovie.h"

#include "core/images/MoviePoster.h"
#include "framework/files/FolderItem.h"
#include "framework/ui/Movie.h"

namespace ZuvuroFichiers {

Ref<Movie> OpenAsMovie(const Ref<FolderItem> &file) {
    const QString path = file->NativePath();
    const QSize size = MovieFrameSize(path);
    if (!size.isValid() || size.isEmpty())
        return {};
    return MakeRef<Movie>(path, size.width(), size.height());
}

} // namespace ZuvuroFichiers
