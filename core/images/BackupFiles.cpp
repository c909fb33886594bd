#include "core/images/BackupFiles.h"

#include "core/settings/ZuvuroErreursTexts.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace ZuvuroFichiers {

bool IsLinkEntry(const QString &path) {
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISLNK(st.st_mode);
}

QString BackupLinkText(const QString &path) {
    const QString target = QFileInfo(path).symLinkTarget();
    // Gone again before it could be read: named as a link all the same.
    if (target.isEmpty())
        return ZuvuroErreurs::ErreurBackupIsLinkUnread().arg(path);
    return ZuvuroErreurs::ErreurBackupIsLink().arg(path, target);
}

QString BackupNotOwnText(const QString &backupPath, const QString &otherwise) {
    return IsLinkEntry(backupPath) ? BackupLinkText(backupPath) : otherwise;
}

} // namespace ZuvuroFichiers
