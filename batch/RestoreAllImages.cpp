#include "batch/RestoreAllImages.h"

#include "core/host/NotificationNames.h"
#include "core/images/BackupFiles.h"
#include "core/images/BackupRecord.h"
#include "core/images/Descriptions.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/files/MacMetadata.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString RestoreAllImages::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("RestoreAllImages.EventTitle"));
}
QString RestoreAllImages::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("RestoreAllImages.EventDescription"));
}

namespace BatchTools {

namespace {
QByteArray Native(const QString &path) {
    return QFile::encodeName(path);
}
// Through the run's places, as one change of the program's own (the run's
// kept listings of both folders follow it).
bool RenameOver(const QString &from, const QString &to) {
    return Files::RenameOver(from, to);
}
void Remove(const QString &path) {
    Files::RemoveFile(path);
}
bool Exists(const QString &path) {
    struct stat st;
    return ::lstat(Native(path).constData(), &st) == 0;
}
} // namespace

bool ReplaceWithBackup(const Ref<FolderItem> &picture, const Ref<FolderItem> &backup) {
    const QString target = picture->NativePath();
    const QString source = backup->NativePath();
    // A link is never put in the picture's place (BackupFiles.h).
    if (ZuvuroFichiers::IsLinkEntry(source)) {
        errno = ELOOP;
        return false;
    }
    const QString targetCompanion = MacMetadata::CompanionPath(target);
    const QString sourceCompanion = MacMetadata::CompanionPath(source);

    if (RenameOver(source, target)) {
        // The data took its place in one step; the fork follows it.
        if (Exists(sourceCompanion))
            RenameOver(sourceCompanion, targetCompanion);
        else if (Exists(targetCompanion))
            Remove(targetCompanion);
        return true;
    }
    if (errno != EXDEV)
        return false;

    // Another file system: a complete copy beside the picture first (with the
    // companion and the Finder info), then the rename over it.
    Ref<FolderItem> folder = picture->Parent();
    QString temp;
    for (int i = 0; i < 1000 && temp.isEmpty(); ++i) {
        const QString candidate =
            folder->NativePath() + QStringLiteral("/.vignora-restore-%1-%2").arg(::getpid()).arg(i);
        if (!Exists(candidate))
            temp = candidate;
    }
    if (temp.isEmpty())
        return false;
    Ref<FolderItem> copy = MakeRef<FolderItem>(temp);
    if (!backup->CopyFileTo(copy)) {
        copy->Delete();
        return false;
    }
    const QString tempCompanion = MacMetadata::CompanionPath(temp);
    if (!RenameOver(temp, target)) {
        copy->Delete();
        return false;
    }
    if (Exists(tempCompanion))
        RenameOver(tempCompanion, targetCompanion);
    else if (Exists(targetCompanion))
        Remove(targetCompanion);
    backup->Delete();
    return true;
}

} // namespace BatchTools

namespace {
QString SystemWords() {
    return QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}
} // namespace

void RestoreAllImages::RestoreOne(const Ref<FolderItem> &p, const Ref<FolderItem> &originals,
                                  ZuvuroFichiers::BackupKeeper &kept) {
    Ref<FolderItem> b = originals->Child(p->Name());
    // (a picture is never its own backup)
    if (!b->Exists() || b->Directory() || b->AbsolutePath() == p->AbsolutePath() ||
        b->SameItem(*p)) {
        BringBackOtherKind(p, originals, kept);
        return;
    }
    const ZuvuroFichiers::FileIdentity asked = ZuvuroFichiers::IdentityOf(p->NativePath());
    switch (kept.Bond(p, b)) {
    case ZuvuroFichiers::BackupBond::None:
        return; // no file that a backup can be
    case ZuvuroFichiers::BackupBond::Stranger:
        Notes().LeftAlone(p,
                          kept.NotOwnText(b->NativePath(), NotMadeFromBackupText(b->NativePath())));
        return;
    default:
        break;
    }
    // The answer took a while: it holds only for the file it was asked of.
    if (!(ZuvuroFichiers::IdentityOf(p->NativePath()) == asked)) {
        Notes().LeftAlone(p, ChangedMeanwhileText());
        return;
    }
    errno = 0;
    if (!BatchTools::ReplaceWithBackup(p, b)) {
        Notes().LeftAlone(p, NotWrittenText(SystemWords()));
        return;
    }
    kept.Forget(p->Name());
    Notes().Done();
}

// The resize step of make pages and the watermark write photo.png as
// photo.jpg and keep photo.png only in the originals folder, where no picture
// of the folder has its name (BackupOf). Such a backup takes the place of the
// JPEG made from it, so that the folder holds its first pictures again; its
// description follows it. A file of the backup's name in the folder is never
// replaced, nor a photo.jpg that was not made from it.
void RestoreAllImages::BringBackOtherKind(const Ref<FolderItem> &p,
                                          const Ref<FolderItem> &originals,
                                          ZuvuroFichiers::BackupKeeper &kept) {
    if (originals->SameItem(*p->Parent()))
        return;
    Ref<FolderItem> backup = ZuvuroFichiers::BackupOf(p, originals);
    if (!backup || Text::Equals(backup->Name(), p->Name()))
        return;
    Ref<FolderItem> folder = p->Parent();
    const QString name = backup->Name();
    if (folder->Child(name)->Exists())
        return;
    const ZuvuroFichiers::FileIdentity asked = ZuvuroFichiers::IdentityOf(p->NativePath());
    if (kept.Bond(p, backup) != ZuvuroFichiers::BackupBond::Own) {
        Notes().LeftAlone(
            p, kept.NotOwnText(backup->NativePath(), NotMadeFromBackupText(backup->NativePath())));
        return;
    }
    if (!(ZuvuroFichiers::IdentityOf(p->NativePath()) == asked)) {
        Notes().LeftAlone(p, ChangedMeanwhileText());
        return;
    }
    errno = 0;
    if (!backup->MoveFileTo(folder)) {
        Notes().LeftAlone(p, NotWrittenText(SystemWords()));
        return;
    }
    const QString jpeg = p->Name();
    if (p->Delete()) {
        ZuvuroFichiers::KeepDescriptionsWithRenamed(folder, {qMakePair(jpeg, name)});
        kept.Forget(jpeg);
    }
    Notes().Done();
}

void RestoreAllImages::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("RESIMG"), [this] {
        Ref<FolderItem> originals = OriginalsFolder(true);
        // What goes back is forgotten, also when the run stops part-way.
        ZuvuroFichiers::BackupKeeper kept(MyImagesFolder);

        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        TheRun().EachPicture(work, [&](size_t, const Ref<FolderItem> &p) {
            RestoreOne(p, originals, kept);
            kept.SaveNowAndThen();
        });
        kept.Save();

        if (originals->Exists() && originals->Directory() &&
            originals->AbsolutePath() != MyImagesFolder->AbsolutePath() &&
            !originals->SameItem(*MyImagesFolder) && originals->Count() == 0)
            originals->Delete();

        EndOfRun({.Refresh = true, .Reload = true, .MarkModified = true},
                 Notifications::OriginalsRestored, EventTitle(), EventDescription());
    });
}
