#pragma once
#include <QString>

// A movie file opened for showing: where it lies and the size its pictures
// show at. The layer that reads movie headers makes these (a file it cannot
// read as a movie gives none); a player shows one. A sound has no pictures:
// its size is 0 x 0.
class Movie {
  public:
    Movie(const QString &absolutePath, int width, int height)
        : path_(absolutePath), width_(width), height_(height) {}

    QString Path() const { return path_; }
    int MovieWidth() const { return width_; }
    int MovieHeight() const { return height_; }
    // The size stored in the movie, before any scaling by a player; the
    // players here show a movie at that size.
    int BaseMovieWidth() const { return width_; }
    int BaseMovieHeight() const { return height_; }
    bool HasPictures() const { return width_ > 0 && height_ > 0; }

  private:
    QString path_;
    int width_;
    int height_;
};
