#include "framework/files/ContentType.h"

#include "framework/files/FileAccess.h"
#include "framework/files/HeaderMemo.h"

#include <cerrno>
#include <unistd.h>

namespace Files {

namespace {

bool StartsWith(const QByteArray &head, const char *magic, qsizetype length, qsizetype at = 0) {
    return head.size() >= at + length && head.mid(at, length) == QByteArray(magic, length);
}

// A QuickTime file starts with an atom: its size, then its four-letter
// kind. An "ftyp" atom names the brand ("qt  " for QuickTime; an MP4 is no
// QuickTime movie); older movies start with their data or their header.
bool LooksLikeQuickTime(const QByteArray &head) {
    if (StartsWith(head, "ftyp", 4, 4))
        return StartsWith(head, "qt  ", 4, 8);
    for (const char *atom : {"moov", "mdat", "wide", "pnot", "skip", "free"})
        if (StartsWith(head, atom, 4, 4))
            return true;
    return false;
}

} // namespace

QString TypeFromHead(const QByteArray &head) {
    if (StartsWith(head, "\xFF\xD8\xFF", 3))
        return QStringLiteral("JPEG");
    if (StartsWith(head, "\x89PNG\r\n\x1A\n", 8))
        return QStringLiteral("PNGf");
    if (StartsWith(head, "GIF87a", 6) || StartsWith(head, "GIF89a", 6))
        return QStringLiteral("GIFf");
    if (StartsWith(head, "RIFF", 4) && StartsWith(head, "AVI ", 4, 8))
        return QStringLiteral("DAVI");
    // A program stream's pack header, or a video stream's sequence header.
    if (StartsWith(head, "\x00\x00\x01\xBA", 4) || StartsWith(head, "\x00\x00\x01\xB3", 4))
        return QStringLiteral("MPEG");
    if (LooksLikeQuickTime(head))
        return QStringLiteral("MooV");
    return QString();
}

namespace {

QByteArray ReadHead(const QString &path) {
    // Opened as a regular file only: a FIFO named like a picture is never
    // waited on.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return QByteArray();
    char buffer[16];
    ssize_t got = 0;
    while (got < ssize_t(sizeof buffer)) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    return QByteArray(buffer, qsizetype(got));
}

} // namespace

QByteArray FileHead(const QString &path) {
    return RememberedHeader<QByteArray>(path, &HeaderFacts::head, [&] { return ReadHead(path); });
}

QString TypeFromContent(const QString &path) {
    return TypeFromHead(FileHead(path));
}

} // namespace Files
