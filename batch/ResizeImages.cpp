#include "batch/ResizeImages.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/BackupRecord.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
#include "core/images/PicturePipeline.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/PixelWork.h"

#include <QFileInfo>

QString ResizeImages::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ResizeImages.EventTitle"));
}
QString ResizeImages::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ResizeImages.EventDescription"));
}

namespace {

// A picture read and reduced on the pool, with what its backup is to it.
struct Prepared {
    ZuvuroFichiers::PreparedPicture Picture;
    // The backup found for the picture (its first state) and its bond with
    // the picture, for a picture that its JPEG replaces.
    QString Backup;
    bool Replaced = false; // its JPEG takes its own place
    ZuvuroFichiers::BackupBond Bond = ZuvuroFichiers::BackupBond::None;
    // The picture's file as it was read: another put in its place since
    // (a camera's photo under a name just read) is not written over.
    ZuvuroFichiers::FileIdentity Read;
    // A picture the record did not know, found to hold what this run makes
    // of its backup: it is the backup's own after all (a run stopped before
    // it could record it), in this state.
    ZuvuroFichiers::WrittenState Adopted;
};

// A JPEG handed to the writes behind the run.
struct Handed {
    Ref<FolderItem> Picture;
    std::shared_ptr<ZuvuroFichiers::PendingState> State;
};

} // namespace

void ResizeImages::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("RSZIMG"), [this] {
        using ZuvuroFichiers::BackupBond;
        const bool backups = !ZuvuroStrings::BackupImages;
        const Ref<FolderItem> originals = OriginalsFolder(backups);
        // Movies are never resized: a folder of movies alone has nothing to do.
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(PicturesAmong(work)))
            return;
        if (backups)
            MakeFolder(originals);
        // Made before the writes behind the run, so that it outlives them:
        // what they wrote is known even when the run stops part-way.
        ZuvuroFichiers::BackupKeeper kept(MyImagesFolder);

        // Several pictures are read (a large JPEG at a fraction of its size),
        // reduced and encoded on the pool at once, in the order of the walk;
        // each is then backed up and written in that order, behind the run.
        OrderedPixelWork<Prepared> prepared(work.size(), [&](size_t i) {
            const QString path = work[i]->NativePath();
            const bool movie = ZuvuroFichiers::FiltrerMovie(work[i]);
            const std::vector<ZuvuroFichiers::Reduction> reductions = {
                {ZuvuroStrings::TailleAll, ZuvuroStrings::Size4Pics,
                 ZuvuroFichiers::ImageQualityAll}};
            // A picture that an earlier run reduced is made again from its
            // first state, not reduced once more.
            const Ref<FolderItem> backup = movie || !originals
                                               ? Ref<FolderItem>()
                                               : ZuvuroFichiers::BackupOf(work[i], originals);
            const QString first = backup ? backup->NativePath() : QString();
            const Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(work[i]);
            const QString targetPath = target->NativePath();
            // Only a picture that its JPEG replaces is changed: its backup must
            // be its own.
            const bool replaced =
                targetPath == path || (target->Exists() && target->SameItem(*work[i]));
            const std::optional<ZuvuroFichiers::MadeFromBackup> known =
                backup && replaced ? kept.Known(work[i]->Name()) : std::nullopt;
            return [path, movie, reductions, first, targetPath, replaced, known]() -> Prepared {
                Prepared out;
                out.Replaced = replaced;
                out.Read = ZuvuroFichiers::IdentityOf(path);
                if (movie)
                    return out;
                if (first.isEmpty()) {
                    out.Picture = ZuvuroFichiers::PreparePicture(path, false, reductions);
                    return out;
                }
                out.Picture =
                    ZuvuroFichiers::PrepareFromBackup(path, first, targetPath, reductions, 0);
                out.Backup = QFileInfo(first).fileName();
                if (!replaced)
                    return out;
                out.Bond = ZuvuroFichiers::BondOf(path, first, known);
                if (out.Bond == BackupBond::Stranger && out.Picture.Unchanged) {
                    out.Bond = BackupBond::Own;
                    out.Adopted = ZuvuroFichiers::StateOfFile(path);
                }
                return out;
            };
        });
        PixelWriteBehind writes;
        std::vector<Handed> handed;
        TheRun().EachPrepared(
            prepared, work, [&](size_t, const Ref<FolderItem> &p, const Prepared &made) {
                kept.SaveNowAndThen();
                if (ZuvuroFichiers::FiltrerMovie(p))
                    return;
                if (ZuvuroFichiers::ExportNameTaken(p, p)) {
                    Notes().LeftAlone(p, NameTakenText(ZuvuroFichiers::ExportTarget(p)->Name()));
                    return;
                }
                // Read first: a file that is no picture gets neither a backup nor
                // a new version, and stays exactly as it is.
                if (!made.Picture.Opened()) {
                    Notes().Unreadable(p, made.Picture.Why);
                    return;
                }
                if (!(ZuvuroFichiers::IdentityOf(p->NativePath()) == made.Read)) {
                    Notes().LeftAlone(p, ChangedMeanwhileText());
                    return;
                }
                // Another picture's backup under its name leaves no place for a
                // copy of its own: it is not changed.
                if (backups && made.Bond == BackupBond::Stranger) {
                    Notes().LeftAlone(
                        p, BackupOfAnotherText(originals->Child(made.Backup)->NativePath()));
                    return;
                }
                // The first backup of a name is never replaced; a picture whose
                // backup fails is not touched either.
                if (backups && ZuvuroFichiers::BackUpPicture(p, originals) ==
                                   ZuvuroFichiers::BackupState::Failed) {
                    Notes().LeftAlone(p,
                                      BackupFailedText(originals->Child(p->Name())->NativePath()));
                    return;
                }
                if (made.Adopted.IsSet())
                    kept.Note(p->Name(), made.Backup, made.Adopted);
                if (made.Picture.Unchanged) {
                    Notes().Done(); // what one run makes of the picture is there already
                    return;
                }
                // The JPEG that takes the picture's place is made of its backup,
                // the one just made or the one it has.
                const bool ownBackup =
                    made.Bond == BackupBond::Own || made.Bond == BackupBond::Copy;
                const bool fromBackup =
                    made.Replaced && (ownBackup || (backups && made.Bond == BackupBond::None));
                auto state =
                    fromBackup
                        ? kept.Expect(p->Name(), ownBackup ? made.Backup : p->Name(), !ownBackup)
                        : std::make_shared<ZuvuroFichiers::PendingState>();
                QString reason;
                const ZuvuroFichiers::WriteOutcome outcome = ZuvuroFichiers::WritePreparedJPEG(
                    writes, p, p, made.Picture, 0, &reason, nullptr, state, &made.Read);
                if (outcome == ZuvuroFichiers::WriteOutcome::Written)
                    handed.push_back({p, state});
                else if (outcome == ZuvuroFichiers::WriteOutcome::NotWritten)
                    Notes().LeftAlone(p, NotWrittenText(ZuvuroErreurs::ErreurUnableCreateFile()));
                else
                    NoteOutcome(outcome, p, reason);
            });
        writes.Finish();
        for (const Handed &h : handed) {
            if (h.State->Succeeded())
                Notes().Done();
            else if (!h.State->Changed)
                Notes().LeftAlone(h.Picture, NotWrittenText(h.State->Why));
            else if (!Work().LeftMeanwhile(h.Picture))
                Notes().LeftAlone(h.Picture, ChangedMeanwhileText());
        }
        kept.Save();
        EndOfRun({.Refresh = true, .Reload = true, .MarkModified = true},
                 Notifications::AllImagesResized, EventTitle(), EventDescription());
    });
}
