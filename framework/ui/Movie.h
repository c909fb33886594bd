#pragma once
#include <QString>

// A movie file opened for showing: where it lies and the size its pictures
// show at. The layer that reads movie headers makes these (a file it cannot
// read as a movie gives none); a player shows one.
class Movie {
  public:
    Movie(const QString &absolutePath, int width, int height)
        : path_(absolutePath), width_(width), height_(height) {}

    QString Path() const { return path_; }
    int MovieWidth() const { return width_; }
    int MovieHeight() const { return height_; }

  private:
    QString path_;
    int width_;
    int height_;
};
