#include "batch/MakeMini.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/OutputFolders.h"
#include "core/images/PicturePipeline.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/PixelWork.h"

QString MakeMini::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMini.EventTitle"));
}
QString MakeMini::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeMini.EventDescription"));
}

void MakeMini::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MAKMIN"), [this] {
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        Ref<FolderItem> minis = ZuvuroFichiers::FolderToUse(ZuvuroStrings::minidir, MyImagesFolder);
        MakeFolder(minis);

        // Several pictures are decoded, reduced and encoded on the pool at
        // once, in the list's order; their files are written behind.
        OrderedPixelWork<ZuvuroFichiers::PreparedPicture> prepared(work.size(), [&](size_t i) {
            const QString path = work[i]->NativePath();
            const bool movie = ZuvuroFichiers::FiltrerMovie(work[i]);
            const std::vector<ZuvuroFichiers::Reduction> reductions = {
                {ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs, ZuvuroFichiers::ImageQuality}};
            return [path, movie, reductions] {
                return ZuvuroFichiers::PreparePicture(path, movie, reductions);
            };
        });
        PixelWriteBehind writes;
        TheRun().EachPrepared(
            prepared, work,
            [&](size_t, const Ref<FolderItem> &e, const ZuvuroFichiers::PreparedPicture &picture) {
                // The thumbnails folder is needed from the first entry on:
                // one that cannot be resolved is a missing object here.
                const QString name = ZuvuroFichiers::TheMiniName(e);
                if (name.isEmpty())
                    return;
                QString reason;
                const Ref<FolderItem> mini = minis->Child(name);
                const ZuvuroFichiers::WriteOutcome outcome =
                    ZuvuroFichiers::WritePreparedJPEG(writes, mini, e, picture, 0, &reason);
                if (outcome == ZuvuroFichiers::WriteOutcome::Written) {
                    Notes().Done();
                    Work().Produced(e, ZuvuroFichiers::ThumbnailTakeBack(mini, e));
                }
                NoteOutcome(outcome, e, reason);
            });
        writes.Finish();
        // A folder that went meanwhile keeps no thumbnails to announce.
        CheckFolderStays();
        ZuvuroInterface::FixNullProgress();

        if (IsSelectedFolder())
            ZuvuroFichiers::RecordThumbnails();
        // A thumbnail left unmade for a failure is no success to announce;
        // the thumbnail of a picture that left meanwhile goes with it.
        TheRun().End({Notifications::ThumbsCreated, EventTitle(), EventDescription()});
    });
}
