#include "core/images/StateRecords.h"

#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"
#include "framework/threads/Thread.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ZuvuroFichiers {

namespace {

const QString kOurs = QStringLiteral("vignora");

QString VignoraStateFolder() {
    return SpecialFolder::ApplicationState()->NativePath() + QLatin1Char('/') + kOurs;
}

// The folder of a kind of records, held open: reached from the state
// folder, which is the user's to place (links and all), through "vignora"
// and the kind's folder, each opened without following a link in its
// place and made private when missing and make is true.
class KindFolder {
  public:
    KindFolder(const QString &kind, bool make) {
        const QString base = SpecialFolder::ApplicationState()->NativePath();
        if (make)
            QDir().mkpath(base);
        const int state =
            ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (state < 0)
            return;
        const int ours = Files::OpenFolderAt(state, kOurs, make);
        int e = errno;
        ::close(state);
        if (ours >= 0) {
            fd_ = Files::OpenFolderAt(ours, kind, make);
            e = errno;
            ::close(ours);
        }
        errno = e;
    }
    ~KindFolder() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    KindFolder(const KindFolder &) = delete;
    KindFolder &operator=(const KindFolder &) = delete;
    int Fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// The kind and the name of the record at path, when it is one of ours.
bool Place(const QString &path, QString &kind, QString &name) {
    const QFileInfo record(QDir::cleanPath(path));
    const QFileInfo folder(record.path());
    if (folder.path() != QDir::cleanPath(VignoraStateFolder()))
        return false;
    kind = folder.fileName();
    name = record.fileName();
    return !kind.isEmpty() && !name.isEmpty();
}

} // namespace

QString RecordKeyOf(const Ref<FolderItem> &folder) {
    const QString canonical = QFileInfo(folder->NativePath()).canonicalFilePath();
    return canonical.isEmpty() ? folder->NativePath() : canonical;
}

QString StateRecordPath(const QString &kind, const QString &key) {
    const QByteArray name = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    return VignoraStateFolder() + QLatin1Char('/') + kind + QLatin1Char('/') +
           QString::fromLatin1(name.toHex()) + QStringLiteral(".json");
}

namespace {

struct Unwritten {
    QString why;
    bool taken = false; // named in a command's alert already
};

QHash<QString, Unwritten> &UnwrittenAt() {
    static QHash<QString, Unwritten> records;
    return records;
}

// Pure file work: may run on the pool.
bool Write(const QString &path, const QByteArray &bytes) {
    QString kind, name;
    if (!Place(path, kind, name)) {
        errno = EINVAL;
        return false;
    }
    const KindFolder folder(kind, true);
    if (folder.Fd() < 0)
        return false;
    Files::ReplacementFile file(folder.Fd(), name);
    if (file.IsOpen() && file.Write(bytes) && file.Commit())
        return true;
    errno = file.Error() ? file.Error() : EIO;
    return false;
}

// Who holds each record's turn, and its write on the pool while there is one.
struct Turn {
    quint64 token = 0; // 0: nobody
    const void *holder = nullptr;
    int depth = 0;
    std::shared_ptr<std::atomic<bool>> landed; // the holder's write, done
};

QHash<QString, Turn> &Turns() {
    static QHash<QString, Turn> turns;
    return turns;
}

quint64 NextToken() {
    static quint64 last = 0;
    return ++last;
}

// Who asks: the running fiber, or the main context (nullptr).
const void *Holder() {
    return OnFiber() ? static_cast<const void *>(Thread::Current()) : nullptr;
}

} // namespace

RecordTurn::RecordTurn(const QString &path) : path_(path) {
    for (;;) {
        Turn &turn = Turns()[path_];
        if (turn.token == 0 || turn.holder == Holder()) {
            if (turn.token == 0) {
                turn.token = NextToken();
                turn.holder = Holder();
            }
            ++turn.depth;
            token_ = turn.token;
            return;
        }
        if (OnFiber()) {
            GiveWay();
            continue;
        }
        // The main context runs only while every fiber waits: a fiber that
        // holds the turn waits for its write to land, and what it does then
        // is to end its turn. So the main context takes over once it has.
        if (const auto landed = turn.landed)
            while (!landed->load(std::memory_order_acquire))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        turn = Turn{NextToken(), nullptr, 1, nullptr};
        token_ = turn.token;
        return;
    }
}

RecordTurn::~RecordTurn() {
    const auto it = Turns().find(path_);
    // A turn the main context took over ends with the main context's.
    if (it == Turns().end() || it->token != token_)
        return;
    if (--it->depth == 0)
        Turns().erase(it);
}

bool SaveStateRecord(const QString &path, const QByteArray &bytes) {
    const RecordTurn turn(path);
    errno = 0;
    bool written = false;
    if (OnFiber()) {
        auto landed = std::make_shared<std::atomic<bool>>(false);
        Turns()[path].landed = landed;
        const auto [ok, error] = AwaitPixelWork([path, bytes, landed] {
            errno = 0;
            const bool ok = Write(path, bytes);
            const int error = errno;
            landed->store(true, std::memory_order_release);
            return std::pair{ok, error};
        });
        written = ok;
        errno = error;
    } else {
        written = Write(path, bytes);
    }
    if (written) {
        UnwrittenAt().remove(path);
        return true;
    }
    const QString why = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
    // Each command that finds it so names it again.
    UnwrittenAt().insert(path, {why, false});
    return false;
}

QString WhyUnwritten(const QString &path) {
    return UnwrittenAt().value(path).why;
}

QStringList TakeUnwrittenRecords(const Ref<FolderItem> &folder) {
    QStringList named;
    if (!folder)
        return named;
    const QString key = RecordKeyOf(folder);
    for (const QString &kind : {QStringLiteral("descriptions"), QStringLiteral("backups")}) {
        const QString path = StateRecordPath(kind, key);
        const auto it = UnwrittenAt().find(path);
        if (it == UnwrittenAt().end() || it->taken)
            continue;
        it->taken = true;
        named << path + QStringLiteral(" (") + it->why + QStringLiteral(")");
    }
    return named;
}

QString TakeUnwrittenRecordsText(const Ref<FolderItem> &folder) {
    const QStringList named = TakeUnwrittenRecords(folder);
    if (named.isEmpty())
        return {};
    return ZuvuroErreurs::ErreurRecordsNotWritten() + QStringLiteral("\n") +
           named.join(QLatin1Char('\n'));
}

QString WhyStale(const QString &path) {
    if (const QString why = WhyUnwritten(path); !why.isEmpty())
        return why;
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    if (!QFileInfo::exists(path) || ::access(folder.constData(), W_OK) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno ? errno : EACCES));
}

bool ReadStateRecord(const QString &path, QByteArray &bytes, qint64 maxBytes) {
    bytes.clear();
    QString kind, name;
    if (!Place(path, kind, name)) {
        errno = EINVAL;
        return false;
    }
    const KindFolder folder(kind, false);
    return folder.Fd() >= 0 && Files::ReadRegularFileAt(folder.Fd(), name, bytes, maxBytes);
}

void RemoveStateRecord(const QString &path) {
    QString kind, name;
    if (!Place(path, kind, name))
        return;
    const KindFolder folder(kind, false);
    if (folder.Fd() >= 0)
        ::unlinkat(folder.Fd(), QFile::encodeName(name).constData(), 0);
}

} // namespace ZuvuroFichiers
