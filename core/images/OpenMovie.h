#pragma once
#include "framework/core/Ref.h"

class FolderItem;
class Movie;

namespace ZuvuroFichiers {

// What a file must hold to open as a movie.
enum class MovieContent {
    Pictures,        // a movie with pictures
    PicturesOrSound, // that, or a sound alone (a movie of 0 x 0)
};

// The framework's FolderItem.OpenAsMovie: the file as a movie to show, with
// the size its pictures show at (their base size, from the movie's
// headers); nil when FFmpeg cannot read it as such a movie. A nil item
// raises NilObjectException.
Ref<Movie> OpenAsMovie(const Ref<FolderItem> &file, MovieContent content = MovieContent::Pictures);

} // namespace ZuvuroFichiers
