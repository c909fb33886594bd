#pragma once
#include "framework/core/Exceptions.h"
#include "framework/files/FileAccess.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QFile;

// Reads a text file line by line. The whole file is read when it is opened
// (text files of the program are small), so reading never fails later.
// Lines may end in CR, LF or CRLF, mixed in one file. Each line is taken as
// UTF-8 when it is valid UTF-8 and as MacRoman otherwise, so files written on
// the original system read correctly; a UTF-8 byte-order mark is skipped.
class TextInputStream {
  public:
    explicit TextInputStream(QByteArray content);
    // Opens a file; raises IOException when it cannot be read.
    static std::shared_ptr<TextInputStream> Open(const QString &path);

    QString ReadLine(); // without its line ending; "" at the end
    QString ReadAll();  // the rest, line endings kept as they are
    // EOF in the framework; that name is a macro of <cstdio>.
    bool EndOfFile() const;
    void Close() {}

  private:
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Writes a text file in UTF-8 (or through Encoder). A stream made by Create replaces the file only
// when Close succeeds (a new file in the same folder, every byte of it
// checked, then a rename: Files::ReplacementFile), so a failure part-way -- a
// full disk included -- leaves the former file whole and no part-written file
// behind; the Finder info of the former file is carried over. A stream
// dropped without Close while an exception unwinds is discarded; dropped
// otherwise it is closed, and a failure then is lost, so call Close. A link
// at path is followed, unless links says otherwise (ReplacementFile).
// Write, WriteLine and Close raise IOException when the system refuses, and
// DiskFullException when the disk is full.
class TextOutputStream {
  public:
    static std::shared_ptr<TextOutputStream>
    Create(const QString &path,
           Files::ReplacementFile::Links links = Files::ReplacementFile::Links::Follow);
    static std::shared_ptr<TextOutputStream> Append(const QString &path);
    ~TextOutputStream();

    void Write(const QString &text);
    void WriteLine(const QString &text); // text, then Delimiter
    QString Delimiter = QStringLiteral("\n");
    // How text becomes bytes; UTF-8 while unset. A file that declares another
    // character set (web pages in ISO-8859-1) gives the matching encoder.
    std::function<QByteArray(const QString &)> Encoder;
    void Close();

  private:
    TextOutputStream() = default;
    void flush();
    std::unique_ptr<Files::ReplacementFile> save_;
    QByteArray pending_; // written in blocks, not a system call per line
    std::unique_ptr<QFile> append_;
    QString path_;
    int exceptionsAtStart_ = 0;
    bool closed_ = false;
};
