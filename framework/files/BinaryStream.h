#pragma once
#include "framework/core/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;

// A file read or written as bytes, big-endian by default as the classic
// formats are (set LittleEndian for others).
//
// A stream opened for reading reads the file in place. A stream that writes
// (Create, or Open with readWrite) works on a copy of the content in memory
// and puts it in the file's place at Close through a temporary file in the
// same folder and a rename, carrying the Finder info over; a failure
// part-way therefore leaves the former file whole. A writing stream dropped
// without Close while an exception unwinds is discarded.
//
// Failures raise IOException: an unreadable or unwritable file, a read of an
// integer past the end, a write on a read-only stream, a failed Close. Read
// of a byte count answers fewer bytes at the end (EndOfFile becomes true) rather
// than failing.
class BinaryStream {
  public:
    // A stream over bytes in memory (readable and writable, never a file).
    explicit BinaryStream(QByteArray content = {});
    static std::shared_ptr<BinaryStream> Open(const QString &path, bool readWrite);
    static std::shared_ptr<BinaryStream> Create(const QString &path);
    ~BinaryStream();

    bool LittleEndian = false;

    qint64 Length() const;
    void SetLength(qint64 length); // cuts or pads with zeros (writable streams)
    qint64 Position() const { return pos_; }
    void SetPosition(qint64 pos); // clamped to 0..Length
    // EOF in the framework; that name is a macro of <cstdio>.
    bool EndOfFile() const { return pos_ >= Length(); }

    quint8 ReadUInt8();
    qint8 ReadInt8();
    quint16 ReadUInt16();
    qint16 ReadInt16();
    quint32 ReadUInt32();
    qint32 ReadInt32();
    quint64 ReadUInt64();
    qint64 ReadInt64();
    double ReadDouble();
    QByteArray Read(qint64 count); // up to count bytes
    // Texts: UTF-8 when valid, MacRoman otherwise.
    QString ReadString(qint64 count);
    QString ReadPString(); // a length byte, then the bytes

    void WriteUInt8(quint8 v);
    void WriteInt8(qint8 v) { WriteUInt8(static_cast<quint8>(v)); }
    void WriteUInt16(quint16 v);
    void WriteInt16(qint16 v) { WriteUInt16(static_cast<quint16>(v)); }
    void WriteUInt32(quint32 v);
    void WriteInt32(qint32 v) { WriteUInt32(static_cast<quint32>(v)); }
    void WriteUInt64(quint64 v);
    void WriteInt64(qint64 v) { WriteUInt64(static_cast<quint64>(v)); }
    void WriteDouble(double v);
    void Write(const QByteArray &bytes);
    void WriteString(const QString &text); // UTF-8, no length
    // A length byte and the text in MacRoman when it can be, else UTF-8;
    // IOException when longer than 255 bytes.
    void WritePString(const QString &text);

    // Writes a changed stream back to its file; raises IOException on failure.
    void Close();
    // The bytes of a stream in memory (or of a writing stream so far).
    const QByteArray &Content() const { return buffer_; }

  private:
    void need(qint64 count, const char *what);
    QByteArray take(qint64 count);
    quint64 readBig(int bytes);
    void writeBig(quint64 v, int bytes);

    std::unique_ptr<QFile> file_; // reading streams
    QByteArray buffer_;           // memory and writing streams
    QString path_;                // writing streams: where Close puts the content
    qint64 pos_ = 0;
    bool writable_ = true;
    bool dirty_ = false;
    bool closed_ = false;
    int exceptionsAtStart_ = 0;
};
