#include "framework/graphics/PictureFiles.h"

#include "framework/core/Exceptions.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/files/HeaderMemo.h"
#include "framework/graphics/PngOrientation.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>
#include <QtEndian>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jerror.h>
#include <jpeglib.h>
}

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN,
              "JPEG rows are decoded straight into RGB32 as B, G, R, A bytes");

namespace {

// The largest picture we agree to hold; a header announcing more is taken
// for a broken one rather than an order to allocate gigabytes.
constexpr qint64 MaxPixels = qint64(16384) * 16384;
// Far more pixels per byte than any coding reaches, even of a picture of one
// colour: a header that promises more is over a file cut short, whose
// missing part the codec would make up in grey.
constexpr qint64 MostPixelsPerByte = qint64(1) << 17;

void SetError(QString *error, const QString &text) {
    if (error)
        *error = text;
}

bool LooksLikeJPEG(const QByteArray &head) {
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 &&
           uchar(head[2]) == 0xFF;
}

// ---- JPEG through libjpeg-turbo ------------------------------------------
// Qt's own JPEG reader fills a truncated file's missing rows with grey and
// calls it a success; going to the codec directly lets us see the early end
// (and pick the codec's DCT scaling ourselves).

struct JpegErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool reachedEnd;  // the codec asked for bytes past the end of the file
    bool missingData; // and rows were made up because of it
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr cinfo) {
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr cinfo, int level) {
    // Warnings about odd but readable data are common in camera files and
    // are ignored; what matters is the data running out.
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    if (level >= 0)
        return;
    if (cinfo->err->msg_code == JWRN_JPEG_EOF)
        err->reachedEnd = true;
    else if (cinfo->err->msg_code == JWRN_HIT_MARKER && !err->missingData) {
        err->missingData = true;
        // A header that promises more rows than the data holds (a small file
        // claiming 65500 x 65500) meets a marker long before the last row of
        // blocks (or, progressive, within the first scan): the rest would be
        // made up, so the decoding stops here.
        auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
        const long rowsPerBlockRow = long(d->max_v_samp_factor) * d->min_DCT_scaled_size;
        const bool early = d->progressive_mode ? d->input_scan_number <= 1
                                               : long(d->output_scanline) + rowsPerBlockRow <
                                                     long(d->output_height);
        if (early) {
            std::snprintf(err->message, sizeof err->message,
                          "the file ends before the picture does");
            std::longjmp(err->jump, 1);
        }
    }
}

struct JpegJob {
    const uchar *data = nullptr;
    size_t size = 0;
    int targetWidth = 0; // 0: the picture's own size
    int targetHeight = 0;
    QImage *out = nullptr;
    char message[JMSG_LENGTH_MAX] = {};
};

// Only trivially destructible objects live in this frame, so the codec's
// longjmp on a fatal error skips no destructor.
bool DecodeJpeg(JpegJob *job) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegEmitMessage;
    err.reachedEnd = false;
    err.missingData = false;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        std::memcpy(job->message, err.message, sizeof err.message);
        jpeg_destroy_decompress(&cinfo);
        *job->out = QImage();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(&cinfo, TRUE);
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    if (job->targetWidth > 0 && job->targetHeight > 0) {
        // The strongest codec reduction whose result still covers the target;
        // the rest is done by an averaging reduction afterwards.
        const qint64 w = cinfo.image_width, h = cinfo.image_height;
        for (unsigned d : {8u, 4u, 2u}) {
            if ((w + d - 1) / d >= job->targetWidth && (h + d - 1) / d >= job->targetHeight) {
                cinfo.scale_denom = d;
                break;
            }
        }
        if (cinfo.scale_denom > 1) {
            // Reduced further right after, the finer chroma interpolation
            // would not show.
            cinfo.do_fancy_upsampling = FALSE;
        }
    }
    if (qint64(cinfo.image_width) * cinfo.image_height > qint64(job->size) * MostPixelsPerByte) {
        std::snprintf(job->message, sizeof job->message,
                      "the file holds far less than a %u x %u picture", cinfo.image_width,
                      cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_calc_output_dimensions(&cinfo);
    if (cinfo.output_width == 0 || cinfo.output_height == 0 ||
        qint64(cinfo.output_width) * cinfo.output_height > MaxPixels) {
        std::snprintf(job->message, sizeof job->message, "picture too large (%u x %u)",
                      cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    *job->out = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    if (job->out->isNull()) {
        std::snprintf(job->message, sizeof job->message, "not enough memory for %u x %u",
                      cinfo.output_width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk)
        cmykRow = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                             cinfo.output_width * 4, 1);
    const bool adobe = cinfo.saw_Adobe_marker;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        uchar *line = job->out->scanLine(y);
        if (!cmyk) {
            JSAMPROW row = line;
            jpeg_read_scanlines(&cinfo, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&cinfo, cmykRow, 1);
        const uchar *in = cmykRow[0];
        QRgb *out = reinterpret_cast<QRgb *>(line);
        for (unsigned x = 0; x < cinfo.output_width; ++x, in += 4) {
            // Adobe's files store the inks inverted.
            const int c = adobe ? in[0] : 255 - in[0], m = adobe ? in[1] : 255 - in[1],
                      ye = adobe ? in[2] : 255 - in[2], k = adobe ? in[3] : 255 - in[3];
            out[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
    // A file that lacks only its end marker is whole: the codec's read-ahead
    // ran into the end, but every row came from real data. A progressive file
    // cut between two passes cannot be told from one without its marker, so
    // there any early end counts.
    if (err.reachedEnd && (err.missingData || cinfo.progressive_mode)) {
        std::snprintf(job->message, sizeof job->message, "the file ends before the picture does");
        jpeg_destroy_decompress(&cinfo);
        *job->out = QImage();
        return false;
    }
    // What follows the last row (markers, trailing data) does not change the
    // picture, so it is not read.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Qt's BMP and GIF readers hand back what they got of a truncated file as if
// it were the whole picture; these catch the early end from the file itself.
bool EndsEarly(const QByteArray &format, QFile &file) {
    const qint64 size = file.size();
    if (format == "bmp") {
        if (!file.seek(0))
            return true;
        const QByteArray h = file.read(34);
        if (h.size() < 34)
            return true;
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(h.constData() + at); };
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(h.constData() + at); };
        const quint32 headerSize = u32(14), compression = u32(30);
        if (headerSize < 40 || (compression != 0 && compression != 3))
            return false; // sizes of old or compressed kinds are not checked
        const qint64 width = qint32(u32(18)), height = qAbs(qint64(qint32(u32(22))));
        const qint64 rowBytes = (width * u16(28) + 31) / 32 * 4;
        return size < qint64(u32(10)) + rowBytes * height;
    }
    if (format == "gif") {
        // Every GIF ends with its trailer byte, maybe followed by padding.
        qint64 at = size;
        char c = 0;
        while (at > 0) {
            if (!file.seek(--at) || !file.getChar(&c))
                return true;
            if (c != 0)
                break;
        }
        return c != 0x3B;
    }
    return false;
}

QImage ReduceTo(const QImage &image, int width, int height) {
    if (image.width() == width && image.height() == height)
        return image;
    // Qt scales a palette picture (a one-colour PNG or GIF) within its
    // palette, one or two colours wide: the reduction comes out black and
    // white. Such a picture is scaled in full colour.
    const QImage::Format format = image.format();
    if (format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
        format == QImage::Format_Indexed8)
        return image
            .convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
            .scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The decoded image as a picture, reduced to the target when one is given;
// Nil when no memory is left for it.
Ref<Picture> Finished(QImage image, int targetWidth, int targetHeight, QString *error) {
    if (targetWidth > 0 && targetHeight > 0)
        image = ReduceTo(image, targetWidth, targetHeight);
    auto picture = std::make_shared<Picture>(image);
    if (picture->Image().isNull()) {
        SetError(error, QStringLiteral("not enough memory"));
        return {};
    }
    return Ref<Picture>(picture);
}

// How the stored pixels must be turned to stand as the photo was taken: the
// EXIF orientation of a JPEG or TIFF, as Qt's readers give it, or of a PNG's
// eXIf chunk, which Qt's reader leaves alone. A photo held upright by its
// tag is shown, measured and reduced upright everywhere, and what is
// written from it needs no tag.
QImageIOHandler::Transformations StoredTurn(QImageReader &reader, QIODevice &file) {
    const QImageIOHandler::Transformations known = reader.transformation();
    if (known == QImageIOHandler::TransformationNone && reader.format() == "png")
        return PngOrientation(file);
    return known;
}

bool Transposed(QImageIOHandler::Transformations turn) {
    return turn.testFlag(QImageIOHandler::TransformationRotate90);
}

// The same turn as the reader's automatic one, for pixels decoded without it:
// the mirrors first, then a quarter turn clockwise.
QImage TurnedUpright(QImage image, QImageIOHandler::Transformations turn) {
    const bool mirror = turn.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = turn.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = std::move(image).mirrored(mirror, flip);
    if (Transposed(turn))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

// Opens a picture file for reading; a FIFO or a device is no picture and is
// never waited on.
bool OpenFile(QFile &file, const QString &path, QString *error) {
    if (Files::OpenForReading(file, path))
        return true;
    SetError(error, errno == EINVAL ? QStringLiteral("not a file")
                                    : QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Decodes a file, at a size that covers the target when one is given, and
// reduced to it exactly when exact.
Ref<Picture> Decode(const QString &path, int targetWidth, int targetHeight, bool exact,
                    QString *error) {
    QFile file;
    if (!OpenFile(file, path, error))
        return {};
    const QByteArray head = file.peek(16);
    if (LooksLikeJPEG(head)) {
        const QByteArray data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            SetError(error, file.errorString());
            return {};
        }
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader tags(&buffer, "jpeg");
        const QImageIOHandler::Transformations turn = StoredTurn(tags, buffer);
        QImage image;
        JpegJob job;
        job.data = reinterpret_cast<const uchar *>(data.constData());
        job.size = size_t(data.size());
        // The target is upright; the codec reduces the pixels as they lie.
        job.targetWidth = Transposed(turn) ? targetHeight : targetWidth;
        job.targetHeight = Transposed(turn) ? targetWidth : targetHeight;
        job.out = &image;
        if (!DecodeJpeg(&job)) {
            SetError(error, QString::fromUtf8(job.message));
            return {};
        }
        image = TurnedUpright(std::move(image), turn);
        if (image.isNull()) {
            SetError(error, QStringLiteral("not enough memory"));
            return {};
        }
        if (!exact)
            return Finished(std::move(image), 0, 0, error);
        return Finished(std::move(image), targetWidth, targetHeight, error);
    }

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format(); // the reader forgets it once it has read
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels) {
        SetError(error, QStringLiteral("picture too large"));
        return {};
    }
    // Qt turns what its reader knows the orientation of; a PNG's is ours.
    const QImageIOHandler::Transformations pngTurn =
        format == "png" && reader.transformation() == QImageIOHandler::TransformationNone
            ? PngOrientation(file)
            : QImageIOHandler::TransformationNone;
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        SetError(error, reader.errorString());
        return {};
    }
    if (pngTurn != QImageIOHandler::TransformationNone) {
        image = TurnedUpright(std::move(image), pngTurn);
        if (image.isNull()) {
            SetError(error, QStringLiteral("not enough memory"));
            return {};
        }
    }
    if (EndsEarly(format, file)) {
        SetError(error, QStringLiteral("the file ends before the picture does"));
        return {};
    }
    if (!exact)
        return Finished(std::move(image), 0, 0, error);
    return Finished(std::move(image), targetWidth, targetHeight, error);
}

// The file's bytes of image in format; empty on failure. Encoded in memory
// first, a file is written in one go and takes its name only when every byte
// of it is on the disk.
QByteArray Encode(const QImage &image, const char *format, int quality, QString *error) {
    if (image.isNull()) {
        SetError(error, QStringLiteral("no picture to write"));
        return {};
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        SetError(error, writer.errorString());
        return {};
    }
    return data;
}

bool Write(const QImage &image, const QString &path, const char *format, int quality,
           QString *error) {
    const QByteArray data = Encode(image, format, quality, error);
    return !data.isEmpty() && WriteFileData(path, data, error);
}

// The program's quality scale on Qt's 0 ... 100.
int QtQuality(int quality) {
    const int q = qBound(0, quality, JPEGQualityMax);
    return (q * 100 + JPEGQualityMax / 2) / JPEGQualityMax;
}

QImage JPEGImage(const Picture &picture) {
    const QImage &image = picture.Image();
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

namespace {

QSize ReadPictureFileSize(const QString &path, QString *error) {
    QFile file;
    if (!OpenFile(file, path, error))
        return QSize();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        return Transposed(StoredTurn(reader, file)) ? size.transposed() : size;
    if (!reader.canRead()) {
        SetError(error, reader.errorString());
        return QSize();
    }
    // A format whose reader cannot tell its size beforehand: decode it.
    QString why;
    const Ref<Picture> picture = OpenPicture(path, &why);
    if (picture.IsNil()) {
        SetError(error, why);
        return QSize();
    }
    return QSize(picture->Width(), picture->Height());
}

} // namespace

QSize PictureFileSize(const QString &path, QString *error) {
    using Told = std::pair<QSize, QString>;
    const Told told = Files::RememberedHeader<Told>(path, &Files::HeaderFacts::pictureSize, [&] {
        QString why;
        const QSize size = ReadPictureFileSize(path, &why);
        return Told{size, why};
    });
    if (!told.second.isEmpty())
        SetError(error, told.second);
    return told.first;
}

Ref<Picture> OpenPicture(const QString &path, QString *error) {
    return Decode(path, 0, 0, true, error);
}

Ref<Picture> OpenPictureScaled(const QString &path, int width, int height, QString *error) {
    if (width <= 0 || height <= 0 || qint64(width) * height > MaxPixels) {
        SetError(error, QStringLiteral("no picture of %1 x %2").arg(width).arg(height));
        return {};
    }
    return Decode(path, width, height, true, error);
}

Ref<Picture> OpenPictureCovering(const QString &path, int width, int height, QString *error) {
    if (width <= 0 || height <= 0)
        return Decode(path, 0, 0, true, error);
    return Decode(path, width, height, false, error);
}

bool PictureFileReadable(const QString &path, QString *error) {
    return !Decode(path, 1, 1, false, error).IsNil();
}

bool SavePictureAsJPEG(const Picture &picture, const QString &path, int quality, QString *error) {
    return Write(JPEGImage(picture), path, "jpeg", QtQuality(quality), error);
}

QByteArray EncodeJPEG(const Picture &picture, int quality, QString *error) {
    return Encode(JPEGImage(picture), "jpeg", QtQuality(quality), error);
}

namespace {

// written, else errno says why: a full disk stops the run that writes.
bool ReportedWrite(const QString &path, bool written, QString *error) {
    if (!written) {
        const int e = errno;
        if (Files::IsDiskFullError(e))
            Files::ThrowWriteFailure(path, e);
        SetError(error, QString::fromLocal8Bit(std::strerror(e)));
    }
    return written;
}

} // namespace

bool WriteFileData(const QString &path, const QByteArray &data, QString *error) {
    // A picture linked into the folder from elsewhere is replaced here, in
    // the folder; the file the link leads to is left as it is.
    return ReportedWrite(
        path, Files::ReplaceFileContent(path, data, Files::ReplacementFile::Links::Replace), error);
}

bool WriteFileDataOver(const QString &path, const QByteArray &data, const Files::FileIdentity &read,
                       bool *changed, QString *error) {
    bool found = false;
    const bool written = Files::ReplaceFileRead(path, data, read, &found);
    if (changed)
        *changed = found;
    return ReportedWrite(path, written, error);
}

namespace {

// The pixels with the mask as their alpha channel (black opaque, white
// transparent); the plain pixels when the picture has no mask. Null when no
// memory is left for the copy.
QImage WithMaskAsAlpha(const Picture &picture) {
    const Ref<Picture> mask = picture.ExistingMask();
    if (mask.IsNil())
        return picture.Image();
    const QImage rgb = picture.Image().convertToFormat(QImage::Format_RGB32);
    QImage argb(rgb.size(), QImage::Format_ARGB32);
    if (argb.isNull())
        return argb;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const uchar *m = mask->Image().constScanLine(y);
        QRgb *out = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = (in[x] & 0xFFFFFFu) | (QRgb(255 - m[x]) << 24);
    }
    // Text chunks (such as the mark of the program's own files) go along.
    for (const QString &key : picture.Image().textKeys())
        argb.setText(key, picture.Image().text(key));
    return argb;
}

} // namespace

bool SavePictureAsPNG(const Picture &picture, const QString &path, QString *error) {
    const QImage image = WithMaskAsAlpha(picture);
    if (image.isNull() && !picture.Image().isNull()) {
        SetError(error, QStringLiteral("not enough memory"));
        return false;
    }
    return Write(image, path, "png", -1, error);
}

QByteArray EncodePictureAsPNG(const Picture &picture, QString *error) {
    const QImage image = WithMaskAsAlpha(picture);
    if (image.isNull()) {
        SetError(error, picture.Image().isNull() ? QStringLiteral("no picture to write")
                                                 : QStringLiteral("not enough memory"));
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        SetError(error, writer.errorString());
        return {};
    }
    return bytes;
}

QSize PictureFileSize(const Ref<FolderItem> &file, QString *error) {
    return PictureFileSize(file->NativePath(), error);
}

Ref<Picture> OpenAsPicture(const Ref<FolderItem> &file, QString *error) {
    return OpenPicture(file->NativePath(), error);
}

Ref<Picture> OpenPictureScaled(const Ref<FolderItem> &file, int width, int height, QString *error) {
    return OpenPictureScaled(file->NativePath(), width, height, error);
}

bool SavePictureAsJPEG(const Picture &picture, const Ref<FolderItem> &file, int quality,
                       QString *error) {
    return SavePictureAsJPEG(picture, file->NativePath(), quality, error);
}

bool SavePictureAsPNG(const Picture &picture, const Ref<FolderItem> &file, QString *error) {
    return SavePictureAsPNG(picture, file->NativePath(), error);
}
