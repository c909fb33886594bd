/*
 * Reads and writes text files through two separate streams. Input holds the file's bytes and a
 * position that ReadLine and ReadAll move forward, decoding each line by itself. Output either
 * gathers bytes in pending_ for a replacement file that Close commits, or appends straight to an
 * existing file. Exactly one of save_ and append_ is set, and closed_ stops any further use after
 * Close or a failed block write.
 */
#include "framework/files/TextStreams.h"

#include "framework/files/FileAccess.h"
#include "framework/files/MacMetadata.h"
#include "framework/files/TextEncoding.h"

#include <QFile>
#include <cerrno>
#include <exception>

// --- input

TextInputStream::TextInputStream(QByteArray content) : data_(std::move(content)) {
    if (data_.startsWith("\xEF\xBB\xBF"))
        pos_ = 3;
}

std::shared_ptr<TextInputStream> TextInputStream::Open(const QString &path) {
    // Text files of the program are small; a huge file is not one of them,
    // and neither is a FIFO or a device, which are never waited on.
    QByteArray data;
    if (!Files::ReadRegularFile(path, data, 256LL * 1024 * 1024)) {
        // errno is copied at once, because building the messages below may change it.
        const int e = errno;
        if (e == EFBIG)
            throw IOException(QStringLiteral("%1 is too large for a text file").arg(path));
        if (e == EINVAL)
            throw IOException(QStringLiteral("%1 is not a file").arg(path));
        throw IOException(QStringLiteral("cannot read %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(e))));
    }
    return std::make_shared<TextInputStream>(std::move(data));
}

bool TextInputStream::EndOfFile() const {
    return pos_ >= data_.size();
}

// An empty line and the end of the file both give "", so loops must test EndOfFile. A line ending
// at the very end of the file does not produce one more empty line.
QString TextInputStream::ReadLine() {
    if (EndOfFile())
        return {};
    qsizetype end = pos_;
    while (end < data_.size() && data_.at(end) != '\r' && data_.at(end) != '\n')
        ++end;
    QByteArray line = data_.mid(pos_, end - pos_);
    pos_ = end;
    if (pos_ < data_.size()) {
        // CR followed by LF is one ending and is skipped as a pair; otherwise "a\r\nb" would show
        // an empty line between a and b.
        if (data_.at(pos_) == '\r' && pos_ + 1 < data_.size() && data_.at(pos_ + 1) == '\n')
            pos_ += 2;
        else
            pos_ += 1;
    }
    return TextEncoding::DecodeUtf8OrMacRoman(line);
}

QString TextInputStream::ReadAll() {
    QString out;
    while (!EndOfFile()) {
        // Line by line, so that each line gets its own encoding test, with
        // each line's own ending kept.
        qsizetype end = pos_;
        // Finds the same end as ReadLine will, since ReadLine leaves pos_ already past the ending.
        // For "a\r\nb" end is 1 and pos_ becomes 3, so the two bytes between them are the ending
        // to put back.
        while (end < data_.size() && data_.at(end) != '\r' && data_.at(end) != '\n')
            ++end;
        QString text = ReadLine();
        out += text;
        out += QString::fromLatin1(data_.mid(end, pos_ - end));
    }
    return out;
}

// --- output

std::shared_ptr<TextOutputStream> TextOutputStream::Create(const QString &path,
                                                           Files::ReplacementFile::Links links) {
    std::shared_ptr<TextOutputStream> s(new TextOutputStream);
    s->path_ = path;
    s->save_ = std::make_unique<Files::ReplacementFile>(path, links);
    if (!s->save_->IsOpen()) {
        errno = s->save_->Error();
        throw IOException(
            QStringLiteral("cannot create %1: %2").arg(path, s->save_->ErrorString()));
    }
    // A link that the new file takes the place of lends it nothing.
    if (links != Files::ReplacementFile::Links::Replace && QFile::exists(path))
        MacMetadata::CopyFinderInfoAttribute(path, s->save_->Handle());
    // The count at creation lets the destructor tell a new failure from one that was already
    // unwinding when the stream was made.
    s->exceptionsAtStart_ = std::uncaught_exceptions();
    return s;
}

// Bytes go directly into the file, so there is nothing to discard: what was written before a
// failure stays there, and the destructor closes the stream even while an exception unwinds.
std::shared_ptr<TextOutputStream> TextOutputStream::Append(const QString &path) {
    std::shared_ptr<TextOutputStream> s(new TextOutputStream);
    s->path_ = path;
    s->append_ = std::make_unique<QFile>(path);
    if (!s->append_->open(QIODevice::WriteOnly | QIODevice::Append))
        throw IOException(
            QStringLiteral("cannot open %1: %2").arg(path, s->append_->errorString()));
    s->exceptionsAtStart_ = std::uncaught_exceptions();
    return s;
}

TextOutputStream::~TextOutputStream() {
    if (closed_)
        return;
    if (save_ && std::uncaught_exceptions() > exceptionsAtStart_) {
        save_->Discard();
        return;
    }
    try {
        Close();
    } catch (...) {
        // Close is where a failure is reported.
    }
}

void TextOutputStream::Write(const QString &text) {
    if (closed_)
        throw IOException(QStringLiteral("%1 is closed").arg(path_));
    // Encoder is looked up at every call, so set it before the first Write; a later change affects
    // only the text that follows.
    QByteArray bytes = Encoder ? Encoder(text) : text.toUtf8();
    if (save_) {
        pending_ += bytes;
        // A block goes out once 65536 bytes have gathered, so a full disk may be noticed several
        // calls after the text that caused it.
        if (pending_.size() >= (1 << 16))
            flush();
        return;
    }
    if (append_->write(bytes) != bytes.size())
        throw IOException(QStringLiteral("cannot write %1: %2").arg(path_, append_->errorString()));
}

void TextOutputStream::flush() {
    const bool ok = save_->Write(pending_);
    pending_.clear();
    if (!ok) {
        // The error is taken before Discard, which could disturb it. Marking the stream closed
        // keeps the destructor from committing a file with a block missing.
        const int e = save_->Error();
        save_->Discard();
        closed_ = true;
        Files::ThrowWriteFailure(path_, e);
    }
}

void TextOutputStream::WriteLine(const QString &text) {
    Write(text + Delimiter);
}

void TextOutputStream::Close() {
    if (closed_)
        return;
    // Set first, so that a Close that throws is not repeated by the destructor.
    closed_ = true;
    if (save_) {
        if (!pending_.isEmpty())
            flush();
        if (!save_->Commit())
            Files::ThrowWriteFailure(path_, save_->Error());
    } else if (append_) {
        // QFile buffers its writes, so a failure may show only at this flush. The message is saved
        // before close, which can reset it.
        if (!append_->flush()) {
            QString why = append_->errorString();
            append_->close();
            throw IOException(QStringLiteral("cannot write %1: %2").arg(path_, why));
        }
        append_->close();
    }
}
