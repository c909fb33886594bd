#pragma once
#include <QString>

// The length of a movie in seconds, from its headers; a negative number when
// the file is no movie FFmpeg can open.
double MovieDurationSeconds(const QString &path);
