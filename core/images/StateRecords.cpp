#include "core/images/StateRecords.h"

#include "core/settings/ZuvuroErreursTexts.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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

} // namespace

bool SaveStateRecord(const QString &path, const QByteArray &bytes) {
    errno = 0;
    if (Write(path, bytes)) {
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
