#include "batch/ResizeImages.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
#include "core/images/PicturePipeline.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/PixelWork.h"

QString ResizeImages::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ResizeImages.EventTitle"));
}
QString ResizeImages::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ResizeImages.EventDescription"));
}

void ResizeImages::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("RSZIMG"), [this] {
        Ref<FolderItem> originals = OriginalsFolder();
        const bool backups = !ZuvuroStrings::BackupImages;
        // Movies are never resized: a folder of movies alone has nothing to do.
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(PicturesAmong(work)))
            return;
        if (backups)
            MakeFolder(originals);

        // Several pictures are read (a large JPEG at a fraction of its size),
        // reduced and encoded on the pool at once, in the order of the walk;
        // each is then backed up and written in that order, behind the run.
        OrderedPixelWork<ZuvuroFichiers::PreparedPicture> prepared(work.size(), [&](size_t i) {
            const QString path = work[i]->NativePath();
            const bool movie = ZuvuroFichiers::FiltrerMovie(work[i]);
            const std::vector<ZuvuroFichiers::Reduction> reductions = {
                {ZuvuroStrings::TailleAll, ZuvuroStrings::Size4Pics,
                 ZuvuroFichiers::ImageQualityAll}};
            // A picture that an earlier run reduced is made again from its
            // first state, not reduced once more.
            const Ref<FolderItem> backup = movie || originals->SameItem(*MyImagesFolder)
                                               ? Ref<FolderItem>()
                                               : ZuvuroFichiers::BackupOf(work[i], originals);
            const QString first = backup ? backup->NativePath() : QString();
            const QString target = ZuvuroFichiers::ExportTarget(work[i])->NativePath();
            return [path, movie, reductions, first, target]() -> ZuvuroFichiers::PreparedPicture {
                if (movie)
                    return {};
                if (!first.isEmpty())
                    return ZuvuroFichiers::PrepareFromBackup(path, first, target, reductions, 0);
                return ZuvuroFichiers::PreparePicture(path, false, reductions);
            };
        });
        PixelWriteBehind writes;
        for (size_t i = 0; i < work.size(); ++i) {
            ZuvuroInterface::FixValueProgress(int(i));
            const Ref<FolderItem> &p = work[i];
            const ZuvuroFichiers::PreparedPicture picture = prepared.Next();
            GiveWay();
            if (ZuvuroFichiers::FiltrerMovie(p) || Departed(p))
                continue;
            if (ZuvuroFichiers::ExportNameTaken(p, p)) {
                NoteLeftAlone(p, NameTakenText(ZuvuroFichiers::ExportTarget(p)->Name()));
                continue;
            }
            // Read first: a file that is no picture gets neither a backup nor
            // a new version, and stays exactly as it is.
            if (!picture.Opened()) {
                NoteUnreadable(p, picture.Why);
                continue;
            }
            // The first backup of a name is never replaced; a picture whose
            // backup fails is not touched either.
            if (backups && ZuvuroFichiers::BackUpPicture(p, originals) ==
                               ZuvuroFichiers::BackupState::Failed) {
                NoteLeftAlone(p, BackupFailedText());
                continue;
            }
            if (picture.Unchanged)
                continue; // what one run makes of the picture is there already
            QString reason;
            NoteOutcome(ZuvuroFichiers::WritePreparedJPEG(writes, p, p, picture, 0, &reason), p,
                        reason);
        }
        writes.Finish();
        EndOfRun({.Refresh = true, .Reload = true, .MarkModified = true},
                 Notifications::AllImagesResized, EventTitle(), EventDescription());
    });
}
