#pragma once
#include "framework/core/Ref.h"

#include <QSize>
#include <QString>

class Picture;

// Movies through FFmpeg's libraries, where the program asks the system's
// movie layer for a movie's poster frame or size. Pure pixel work: may run
// on the pixel pool. A file that is no movie FFmpeg can decode gives nil or
// an invalid size (with the reason in error), never a crash.

// The movie's poster frame: its first picture (QuickTime's default poster
// time), with the display aspect of its pixels applied.
Ref<Picture> MoviePosterFrame(const QString &path, QString *error = nullptr);

// The size the movie shows at (display aspect applied), from its headers.
QSize MovieFrameSize(const QString &path, QString *error = nullptr);

// True when FFmpeg finds a sound it can decode in the file (a sound file, or
// a movie with a sound track).
bool MovieHasSound(const QString &path, QString *error = nullptr);
