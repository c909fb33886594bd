/*
 * Finds the turn in two stages: PngOrientation walks the chunks of a seekable device to the first
 * eXIf before the pixels, and ExifOrientation searches that block's first directory for the
 * orientation entry. Anything malformed, cut short or absent ends as no transformation, not as an
 * error.
 */
#include "framework/graphics/PngOrientation.h"

#include <QIODevice>
#include <QtEndian>

namespace {

using Turn = QImageIOHandler::Transformations;

// The EXIF orientation values 1 to 8 as the turns of Qt's readers.
Turn FromExif(int orientation) {
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    // Covers 1, which needs no turn, and values outside the range, such as 0 or 9.
    default:
        return QImageIOHandler::TransformationNone;
    }
}

// An EXIF block far larger than any orientation needs is not read.
constexpr quint32 kMaxExifBytes = 1 << 20;

} // namespace

Turn ExifOrientation(const QByteArray &exif) {
    // The header takes 8 bytes: byte order, the number 42 and the directory's offset. This check
    // also keeps the subtraction below from wrapping.
    if (exif.size() < 8)
        return QImageIOHandler::TransformationNone;
    const bool little = exif.startsWith("II");
    if (!little && !exif.startsWith("MM"))
        return QImageIOHandler::TransformationNone;
    const auto *bytes = reinterpret_cast<const uchar *>(exif.constData());
    // Neither reader checks bounds; each offset must be proved to lie inside exif before the call.
    const auto u16 = [&](qsizetype at) -> quint32 {
        return little ? qFromLittleEndian<quint16>(bytes + at)
                      : qFromBigEndian<quint16>(bytes + at);
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        return little ? qFromLittleEndian<quint32>(bytes + at)
                      : qFromBigEndian<quint32>(bytes + at);
    };
    if (u16(2) != 42)
        return QImageIOHandler::TransformationNone;
    const quint32 directory = u32(4);
    // Leaves room for the two-byte entry count. Subtracting from the size, not adding to the
    // offset, keeps a huge offset from overflowing past the test.
    if (directory > quint32(exif.size()) - 2)
        return QImageIOHandler::TransformationNone;
    const quint32 entries = u16(directory);
    for (quint32 i = 0; i < entries; ++i) {
        // Entries are 12 bytes each after the count: with the directory at 8, they start at 10,
        // 22, 34.
        const qsizetype at = qsizetype(directory) + 2 + qsizetype(i) * 12;
        // The count comes from the data and may promise more entries than the block holds.
        if (at + 12 > exif.size())
            break;
        constexpr quint32 kOrientationTag = 0x0112, kShort = 3;
        // A short sits in the first two bytes of the entry's value field in either byte order,
        // hence offset 8.
        if (u16(at) == kOrientationTag && u16(at + 2) == kShort)
            return FromExif(int(u16(at + 8)));
    }
    return QImageIOHandler::TransformationNone;
}

Turn PngOrientation(QIODevice &device) {
    // A sequential device could not be put back where it was after reading.
    if (device.isSequential())
        return QImageIOHandler::TransformationNone;
    const qint64 was = device.pos();
    Turn turn = QImageIOHandler::TransformationNone;
    if (device.seek(0) && device.read(8) == QByteArray("\x89PNG\r\n\x1A\n", 8)) {
        // Chunk after chunk up to the pixels: browsers take the orientation
        // only from a chunk that comes before them.
        for (;;) {
            const QByteArray head = device.read(8);
            if (head.size() < 8)
                break;
            const quint32 length = qFromBigEndian<quint32>(head.constData());
            const QByteArray kind = head.mid(4);
            if (kind == "IDAT" || kind == "IEND")
                break;
            if (kind == "eXIf") {
                // The length is tested before the read, so a false one cannot ask for gigabytes.
                if (length <= kMaxExifBytes)
                    turn = ExifOrientation(device.read(length));
                break;
            }
            // A 13-byte chunk whose data starts at 16 leads to the next at 16 + 13 + 4 = 33. The
            // 64-bit sum cannot wrap for any 32-bit length.
            if (!device.seek(device.pos() + qint64(length) + 4)) // the chunk and its check
                break;
        }
    }
    device.seek(was);
    return turn;
}
