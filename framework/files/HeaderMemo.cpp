/*
 * Holds one table for the whole process, from path to a file's stamp and the header facts read
 * under that stamp, guarded by one mutex. RememberedHeader stamps the file, looks here, and comes
 * back to store what it read.
 */
#include "framework/files/HeaderMemo.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <atomic>
#include <sys/stat.h>

namespace Files {

namespace {

struct Kept {
    detail::FileStamp stamp;
    HeaderFacts facts;
};

QMutex &Lock() {
    static QMutex lock;
    return lock;
}

QHash<QString, Kept> &Memo() {
    static QHash<QString, Kept> memo;
    return memo;
}

// Atomic because CountRead runs outside the mutex.
std::atomic<int> reads{0};

qint64 Nanoseconds(const timespec &t) {
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

void ForgetHeaders() {
    const QMutexLocker locked(&Lock());
    Memo().clear();
}

int HeaderReads() {
    return reads.load();
}

namespace detail {

bool StampOf(const QString &path, FileStamp &stamp) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    stamp = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), Nanoseconds(st.st_mtim),
             Nanoseconds(st.st_ctim)};
    return true;
}

void WithFacts(const QString &path, const FileStamp &stamp,
               const std::function<void(HeaderFacts &)> &use) {
    const QMutexLocker locked(&Lock());
    // A path not yet known gets an entry with an all-zero stamp, which the comparison below then
    // replaces.
    Kept &kept = Memo()[path];
    if (!(kept.stamp == stamp))
        kept = {stamp, {}};
    use(kept.facts);
}

void CountRead() {
    ++reads;
}

} // namespace detail

} // namespace Files
