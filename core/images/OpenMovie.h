#pragma once
#include "framework/core/Ref.h"

class FolderItem;
class Movie;

namespace ZuvuroFichiers {

// The framework's FolderItem.OpenAsMovie: the file as a movie to show, with
// the size its pictures show at; nil when FFmpeg cannot read it as a movie
// with pictures. A nil item raises NilObjectException.
Ref<Movie> OpenAsMovie(const Ref<FolderItem> &file);

} // namespace ZuvuroFichiers
