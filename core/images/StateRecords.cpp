#include "core/images/StateRecords.h"

#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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

bool SaveStateRecord(const QString &path, const QByteArray &bytes) {
    QString kind, name;
    if (!Place(path, kind, name))
        return false;
    const KindFolder folder(kind, true);
    if (folder.Fd() < 0)
        return false;
    Files::ReplacementFile file(folder.Fd(), name);
    return file.IsOpen() && file.Write(bytes) && file.Commit();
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
