#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

// What a file's header tells (its first bytes, which give its type and
// whether it is one of the program's containers; its picture's or movie's
// size), read once for the file as it now is. Opening a folder asks of each picture several times
// over, and every build of the HTML preview and every make pages run again, so the header is read
// once and answered from then on.
//
// A file is known by its path and its identity: device, inode, length and
// its modification and change times to the nanosecond, taken anew at each
// question. A file replaced, rewritten or renamed over is read again, and
// ForgetHeaders (each read of a folder) drops everything, so that a read
// reads each header at most once and never answers from an older one. A
// file that cannot be looked at is read every time and nothing is kept.
// Asked from the pixel pool too: the memo locks, but never while it reads.
namespace Files {

struct HeaderFacts {
    std::optional<QByteArray> head; // the first 16 bytes: Files::FileHead
    // The size and, when it cannot be told, why.
    std::optional<std::pair<QSize, QString>> pictureSize;
    std::optional<std::pair<QSize, QString>> movieSize;
};

// The fact of path that fact names, as read() reads it once for the file
// as it now is.
template <class T>
T RememberedHeader(const QString &path, std::optional<T> HeaderFacts::*fact,
                   const std::function<T()> &read);

// Every fact kept is dropped: the next question reads the file again.
void ForgetHeaders();
// How many times a fact has been read rather than recalled, for tests.
int HeaderReads();

namespace detail {
struct FileStamp {
    quint64 device = 0, inode = 0;
    qint64 length = 0, modified = 0, changed = 0;
    bool operator==(const FileStamp &) const = default;
};
bool StampOf(const QString &path, FileStamp &stamp);
// Runs use on the facts kept for path with stamp (made empty when the
// file changed), under the memo's lock.
void WithFacts(const QString &path, const FileStamp &stamp,
               const std::function<void(HeaderFacts &)> &use);
void CountRead();
} // namespace detail

template <class T>
T RememberedHeader(const QString &path, std::optional<T> HeaderFacts::*fact,
                   const std::function<T()> &read) {
    detail::FileStamp stamp;
    if (!detail::StampOf(path, stamp)) {
        detail::CountRead();
        return read();
    }
    std::optional<T> known;
    detail::WithFacts(path, stamp, [&](HeaderFacts &facts) { known = facts.*fact; });
    if (known)
        return *known;
    detail::CountRead();
    T value = read();
    // Kept only for the file that was read: one that changed meanwhile is
    // read again at the next question.
    detail::FileStamp after;
    if (detail::StampOf(path, after) && after == stamp)
        detail::WithFacts(path, stamp, [&](HeaderFacts &facts) { facts.*fact = value; });
    return value;
}

} // namespace Files
