#include "core/images/StateRecords.h"

#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace ZuvuroFichiers {

namespace {

QString VignoraStateFolder() {
    return SpecialFolder::ApplicationState()->NativePath() + QStringLiteral("/vignora");
}

// A folder of ours under the state folder: made private when missing, and
// only taken when it is a folder itself, not a link that someone put there
// to have the records written elsewhere.
bool OwnFolder(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT || ::mkdir(native.constData(), 0700) != 0)
            return false;
        if (::lstat(native.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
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
    // The state folder itself is the user's to place; what the program
    // makes inside it is its own.
    const QString kindFolder = QFileInfo(path).path();
    QDir().mkpath(SpecialFolder::ApplicationState()->NativePath());
    if (!OwnFolder(VignoraStateFolder()) || !OwnFolder(kindFolder))
        return false;
    return Files::ReplaceFileContent(path, bytes, Files::ReplacementFile::Links::Replace);
}

} // namespace ZuvuroFichiers
