#pragma once
#include "framework/core/Ref.h"
#include "framework/graphics/Picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace Files {
struct FileIdentity;
}

class FolderItem;

// Reading and writing picture files (JPEG, PNG, GIF, TIFF, BMP and whatever
// else Qt's image plug-ins read). Every routine here is pure pixel work: it
// may run on a worker thread, and a broken, truncated or foreign file gives a
// failure (nil, an invalid size, false) with a reason, never a crash and never
// half a picture. Only regular files are read: a FIFO or a device named like
// a picture is refused at once, never waited on.
//
// A photo is read as it was taken: its EXIF orientation (JPEG, TIFF) turns
// the stored pixels upright, and sizes are those of the upright picture, so
// a reduction or a page of a photo tagged as turned comes out upright and
// needs no tag. Only reading turns: a file copied as it is keeps its bytes.

// The picture's size from its header alone, without decoding its pixels; an
// invalid size when the file is not a picture we can read.
QSize PictureFileSize(const QString &path, QString *error = nullptr);

// The whole picture at its own size; a PNG's (or TIFF's, GIF's) transparency
// becomes the picture's mask.
Ref<Picture> OpenPicture(const QString &path, QString *error = nullptr);

// The picture reduced (or enlarged) to exactly width x height. A JPEG is
// decoded at 1/2, 1/4 or 1/8 of its size by the codec itself when that still
// covers the target, which is far cheaper than decoding it whole.
Ref<Picture> OpenPictureScaled(const QString &path, int width, int height,
                               QString *error = nullptr);

// The whole file decodes as a picture (an empty, cut-short or impossibly
// large one does not). A JPEG is read at the codec's smallest scale, which
// still goes through all of its data.
bool PictureFileReadable(const QString &path, QString *error = nullptr);

// The picture decoded at the smallest size the codec itself can give that
// still covers width x height: a JPEG at 1/2, 1/4 or 1/8 of its size when
// that is enough, any other kind whole. For a caller that makes several
// reductions of one picture from one decoding.
Ref<Picture> OpenPictureCovering(const QString &path, int width, int height,
                                 QString *error = nullptr);

// JPEG quality on the program's codec scale: 0 least ... 1024 best.
constexpr int JPEGQualityMax = 1024;

// Writes the picture as a JPEG (the mask is not kept). The file appears under
// its name only when complete: the data goes to a new file in the same
// folder that then takes the name; on failure the former file, if any, is
// untouched. A link at path is replaced by the new file, never followed: the
// file it led to, elsewhere, stays as it was. A full disk is no fault of the picture: it raises
// DiskFullException (the former file again untouched), so that the run that
// writes stops instead of failing picture after picture.
bool SavePictureAsJPEG(const Picture &picture, const QString &path, int quality,
                       QString *error = nullptr);

// The bytes of the picture's JPEG file, as SavePictureAsJPEG writes them;
// empty on failure.
QByteArray EncodeJPEG(const Picture &picture, int quality, QString *error = nullptr);

// Writes data as the file at path under the same rules: a new file in the
// same folder takes the name only once complete, a link is replaced, and a
// full disk raises DiskFullException.
bool WriteFileData(const QString &path, const QByteArray &data, QString *error = nullptr);
// The same for the file at path that was read first (read: its identity
// then; not Known for a name that was free): only that very file is
// replaced, and nothing is made where nothing is any more. A file found
// changed since (another one put under the name, the picture moved away)
// stays as it is: false, with changed set.
bool WriteFileDataOver(const QString &path, const QByteArray &data, const Files::FileIdentity &read,
                       bool *changed, QString *error = nullptr);

// Writes the picture as a PNG; its mask becomes the alpha channel (black
// opaque, white transparent). Same temporary-file rule as the JPEG writer.
bool SavePictureAsPNG(const Picture &picture, const QString &path, QString *error = nullptr);
// The same PNG bytes in memory; empty, with why, when there is no picture.
QByteArray EncodePictureAsPNG(const Picture &picture, QString *error = nullptr);

// The same for folder items; a nil item raises NilObjectException, as
// reaching through it would.
QSize PictureFileSize(const Ref<FolderItem> &file, QString *error = nullptr);
// The framework's FolderItem.OpenAsPicture: nil when the file does not open
// as a picture.
Ref<Picture> OpenAsPicture(const Ref<FolderItem> &file, QString *error = nullptr);
Ref<Picture> OpenPictureScaled(const Ref<FolderItem> &file, int width, int height,
                               QString *error = nullptr);
bool SavePictureAsJPEG(const Picture &picture, const Ref<FolderItem> &file, int quality,
                       QString *error = nullptr);
bool SavePictureAsPNG(const Picture &picture, const Ref<FolderItem> &file,
                      QString *error = nullptr);
