/*
 * Keeps one cursor over either an open file, read in place, or a buffer in memory that takes the
 * writes. The number readers go through readBig, which checks the remaining length with need
 * before take moves the cursor; the writers end in Write, which grows the buffer and marks it
 * dirty. Disk content changes at Close alone, where the whole buffer replaces the file. The
 * destructor calls Close for a dirty stream that has a path, unless an exception begun during its
 * life is unwinding.
 */
#include "framework/files/BinaryStream.h"

#include "framework/files/FileAccess.h"
#include "framework/files/MacFormats.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/TextEncoding.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <unistd.h>

// The count of exceptions in flight is taken here so that the destructor can compare: a stream
// made inside a cleanup that already runs during unwinding (count 1 at both ends) is still
// written.
BinaryStream::BinaryStream(QByteArray content)
    : buffer_(std::move(content)), exceptionsAtStart_(std::uncaught_exceptions()) {}

std::shared_ptr<BinaryStream> BinaryStream::Open(const QString &path, bool readWrite) {
    auto s = std::make_shared<BinaryStream>();
    if (!readWrite) {
        s->file_ = std::make_unique<QFile>();
        if (!Files::OpenForReading(*s->file_, path))
            throw IOException(QStringLiteral("cannot open %1: %2")
                                  .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        s->writable_ = false;
        return s;
    }
    QFile f;
    // Write access is tested before any work is done on the copy, so a read-only file fails here
    // and not at Close. errno belongs to whichever of the two calls failed.
    if (!Files::OpenForReading(f, path) || ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw IOException(QStringLiteral("cannot open %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    s->buffer_ = f.readAll();
    if (f.error() != QFile::NoError)
        throw IOException(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    s->path_ = path;
    return s;
}

// Nothing touches the disk yet: a path that cannot be written shows itself at Close.
std::shared_ptr<BinaryStream> BinaryStream::Create(const QString &path) {
    auto s = std::make_shared<BinaryStream>();
    s->path_ = path;
    s->dirty_ = true; // even an empty stream makes the file
    return s;
}

BinaryStream::~BinaryStream() {
    if (closed_ || path_.isEmpty() || !dirty_)
        return;
    if (std::uncaught_exceptions() > exceptionsAtStart_)
        return; // dropped while a failure unwinds: the former file stays whole
    try {
        Close();
    } catch (...) {
        // Close is where a failure is reported.
    }
}

qint64 BinaryStream::Length() const {
    return file_ ? file_->size() : buffer_.size();
}

void BinaryStream::SetLength(qint64 length) {
    if (!writable_)
        throw IOException(QStringLiteral("the stream is read-only"));
    if (length < 0 || length > std::numeric_limits<qsizetype>::max() / 2)
        throw IOException(QStringLiteral("invalid stream length"));
    buffer_.resize(length, '\0');
    // A cut may leave the cursor beyond the new end; Write relies on it lying within the buffer,
    // so it is pulled back.
    pos_ = std::min(pos_, length);
    dirty_ = true;
}

void BinaryStream::SetPosition(qint64 pos) {
    pos_ = std::clamp<qint64>(pos, 0, Length());
}

void BinaryStream::need(qint64 count, const char *what) {
    // Compares with what is left and throws before the cursor moves: at position 8 of 10, a
    // four-byte number fails and the position stays 8.
    if (count > Length() - pos_)
        throw IOException(
            QStringLiteral("read of %1 past the end of the stream").arg(QLatin1String(what)));
}

QByteArray BinaryStream::take(qint64 count) {
    // A negative count becomes 0 and one past the end is shortened: at position 8 of 10, a count
    // of 5 yields 2 bytes.
    count = std::max<qint64>(0, std::min(count, Length() - pos_));
    QByteArray out;
    if (file_) {
        if (!file_->seek(pos_))
            throw IOException(QStringLiteral("cannot read: %1").arg(file_->errorString()));
        out = file_->read(count);
        // The count was just fitted to the file's length, so fewer bytes mean a failed read or a
        // file cut meanwhile, not a normal end.
        if (out.size() != count)
            throw IOException(QStringLiteral("cannot read: %1").arg(file_->errorString()));
    } else {
        out = buffer_.mid(pos_, count);
    }
    pos_ += out.size();
    return out;
}

quint64 BinaryStream::readBig(int bytes) {
    need(bytes, "a number");
    QByteArray b = take(bytes);
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i) {
        // Takes the most significant byte first in either order: the bytes 12 34 (hex) give
        // 0x1234, or 0x3412 with LittleEndian.
        const int at = LittleEndian ? bytes - 1 - i : i;
        v = (v << 8) | static_cast<quint8>(b.at(at));
    }
    return v;
}

quint8 BinaryStream::ReadUInt8() {
    return static_cast<quint8>(readBig(1));
}
qint8 BinaryStream::ReadInt8() {
    // The cast keeps the bits, so the byte FF reads as -1; the wider signed readers do the same.
    return static_cast<qint8>(readBig(1));
}
quint16 BinaryStream::ReadUInt16() {
    return static_cast<quint16>(readBig(2));
}
qint16 BinaryStream::ReadInt16() {
    return static_cast<qint16>(readBig(2));
}
quint32 BinaryStream::ReadUInt32() {
    return static_cast<quint32>(readBig(4));
}
qint32 BinaryStream::ReadInt32() {
    return static_cast<qint32>(readBig(4));
}
quint64 BinaryStream::ReadUInt64() {
    return readBig(8);
}
qint64 BinaryStream::ReadInt64() {
    return static_cast<qint64>(readBig(8));
}

double BinaryStream::ReadDouble() {
    quint64 bits = readBig(8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QByteArray BinaryStream::Read(qint64 count) {
    return take(count);
}

QString BinaryStream::ReadString(qint64 count) {
    return TextEncoding::DecodeUtf8OrMacRoman(take(count));
}

QString BinaryStream::ReadPString() {
    const int length = ReadUInt8();
    // The length byte is already consumed when this throws, so a cut-off text leaves the cursor
    // just after it.
    need(length, "a text");
    return TextEncoding::DecodeUtf8OrMacRoman(take(length));
}

void BinaryStream::Write(const QByteArray &bytes) {
    if (!writable_)
        throw IOException(QStringLiteral("the stream is read-only"));
    if (closed_)
        throw IOException(QStringLiteral("the stream is closed"));
    // Overwrites in place and grows by the part past the end: 5 bytes written at position 8 of 10
    // make the length 13.
    if (pos_ + bytes.size() > buffer_.size())
        buffer_.resize(pos_ + bytes.size());
    std::memcpy(buffer_.data() + pos_, bytes.constData(), bytes.size());
    pos_ += bytes.size();
    dirty_ = true;
}

void BinaryStream::writeBig(quint64 v, int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) {
        // v gives up its lowest byte first, so big-endian order fills b from the back: 0x1234 puts
        // 34 at index 1, then 12 at index 0.
        const int at = LittleEndian ? i : bytes - 1 - i;
        b[at] = static_cast<char>(v & 0xFF);
        v >>= 8;
    }
    Write(b);
}

void BinaryStream::WriteUInt8(quint8 v) {
    writeBig(v, 1);
}
void BinaryStream::WriteUInt16(quint16 v) {
    writeBig(v, 2);
}
void BinaryStream::WriteUInt32(quint32 v) {
    writeBig(v, 4);
}
void BinaryStream::WriteUInt64(quint64 v) {
    writeBig(v, 8);
}

void BinaryStream::WriteDouble(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeBig(bits, 8);
}

void BinaryStream::WriteString(const QString &text) {
    Write(text.toUtf8());
}

void BinaryStream::WritePString(const QString &text) {
    QByteArray b = MacFormats::EncodeName(text);
    // Counted in encoded bytes, not characters, and before the length byte goes out, so a refused
    // text leaves the stream unchanged.
    if (b.size() > 255)
        throw IOException(QStringLiteral("a text of more than 255 bytes"));
    WriteUInt8(static_cast<quint8>(b.size()));
    Write(b);
}

void BinaryStream::Close() {
    if (closed_)
        return;
    // Set before the write is tried: after a failed Close, neither a second call nor the
    // destructor tries again.
    closed_ = true;
    if (file_) {
        file_->close();
        return;
    }
    if (path_.isEmpty() || !dirty_)
        return;
    if (!MacMetadata::WriteFileAtomically(path_, buffer_))
        Files::ThrowWriteFailure(path_, errno);
    dirty_ = false;
}
