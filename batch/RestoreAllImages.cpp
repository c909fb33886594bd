#include "batch/RestoreAllImages.h"

#include "core/host/NotificationNames.h"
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
// The resize step of make pages and the watermark write photo.png as
// photo.jpg and keep photo.png only in the originals folder, where no picture
// of the folder has its name (BackupOf). Such a backup takes the place of the
// JPEG made from it, so that the folder holds its first pictures again; its
// description follows it. A file of the backup's name in the folder is never
// replaced.
void BringBackOtherKinds(const Ref<FolderItem> &p, const Ref<FolderItem> &originals) {
    if (originals->SameItem(*p->Parent()))
        return;
    Ref<FolderItem> backup = ZuvuroFichiers::BackupOf(p, originals);
    if (!backup || Text::Equals(backup->Name(), p->Name()))
        return;
    Ref<FolderItem> folder = p->Parent();
    const QString name = backup->Name();
    if (folder->Child(name)->Exists() || !backup->MoveFileTo(folder))
        return;
    const QString jpeg = p->Name();
    if (p->Delete())
        ZuvuroFichiers::KeepDescriptionsWithRenamed(folder, {qMakePair(jpeg, name)});
}
} // namespace

void RestoreAllImages::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("RESIMG"), [this] {
        Ref<FolderItem> originals = OriginalsFolder();

        size_t visited = 0;
        SinglePass([&](const Ref<FolderItem> &p) {
            ++visited;
            Ref<FolderItem> b = originals->Child(p->Name());
            if (b->Exists() && !b->Directory() && b->AbsolutePath() != p->AbsolutePath() &&
                !b->SameItem(*p)) // (a picture is never its own backup)
                BatchTools::ReplaceWithBackup(p, b);
            else
                BringBackOtherKinds(p, originals);
        });
        if (NothingToDo(visited))
            return;

        if (originals->Exists() && originals->Directory() &&
            originals->AbsolutePath() != MyImagesFolder->AbsolutePath() &&
            !originals->SameItem(*MyImagesFolder) && originals->Count() == 0)
            originals->Delete();

        EndOfRun({.Refresh = true, .Reload = true, .MarkModified = true},
                 Notifications::OriginalsRestored, EventTitle(), EventDescription());
    });
}
