#pragma once
#include <QByteArray>
#include <QImageIOHandler>

class QIODevice;

// A PNG may carry an EXIF block (its eXIf chunk) whose orientation says how
// the stored pixels must be turned to stand as the photo was taken; browsers
// turn such a PNG, and so must every picture made from it. Qt's PNG reader
// does not read the chunk.

// The turn of the PNG on device (read from its start, before its pixels;
// the device is left where it was). None for a PNG without the chunk, and
// for anything that is not a PNG.
QImageIOHandler::Transformations PngOrientation(QIODevice &device);

// The turn that an EXIF block (a TIFF header and its first directory)
// gives through its orientation tag; None when it has none.
QImageIOHandler::Transformations ExifOrientation(const QByteArray &exif);
