// The one pass of a make-all run that reads every picture to publish: the
// resize step (every published picture is backed up into the originals
// folder and saved again at the resize-all size), the thumbnails that the
// make-pages command hands the run, and the check that each picture can be
// read at all, from one reading of each picture. A picture that cannot be
// read gets neither a backup, nor a new version, nor a thumbnail, and is
// left out of the gallery.
//
// The user's pictures are what matters here, so:
// - the backup is taken before anything is written, and a picture whose
//   backup cannot be made (or would be the picture itself) is not resized;
// - a JPEG picture is saved again under its own name, whatever its name;
// - the step never adds a picture to the folder: a picture of another kind
//   is replaced by its JPEG (its name's body + ".jpg") once the original is
//   safe in the originals folder, and keeps its description; without
//   backups, or when another file holds that name, it is left as it is.
//
// The pictures are read, reduced and encoded on the pixel pool, several at
// once in the order of the list; the run takes them in that order and the
// files are written behind it.
#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BackupFiles.h"
#include "core/images/BackupRecord.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/OpenFolder.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/PicturePipeline.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"
#include "gallery/MakeAllHTML.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using ZuvuroFichiers::PreparedPicture;
using ZuvuroFichiers::Reduction;

bool IsJPEG(const Ref<FolderItem> &file) {
    const QString name = file->Name();
    return file->MacType() == QLatin1String("JPEG") ||
           name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// What the pass does with one item, decided before its work is started.
struct ItemPlan {
    bool check = false; // a picture (not a movie): it must be readable
    bool thumbnail = false;
    bool resize = false;
};

// The system's words for a failure's errno.
QString SystemWords(int error) {
    return QString::fromLocal8Bit(std::strerror(error ? error : EIO));
}

} // namespace

// What the pass knows from its start to its end.
struct MakeAllHTML::ResizePass {
    bool resize = false;
    bool thumbnails = false;
    bool backups = false;
    QString code; // of the step's alerts
    Ref<FolderItem> originals;
    Ref<FolderItem> minis;
    std::vector<ItemPlan> plans;
    // The names that pictures of other kinds are to take, as far as can be
    // told beforehand: their thumbnails are named as the next run will find
    // them.
    QHash<QString, QString> future;
    QList<QPair<QString, QString>> renamed;
    // The pictures to resize that were resized (or found so) and those left
    // as they were, each with why, go into the run's notes; the step counts
    // the latter for its own notice.
    ZuvuroFichiers::RunNotes *notes = nullptr;
    int leftAlone = 0;
    void Done() { notes->Done(); }
    void LeaveAlone(const Ref<FolderItem> &picture, const QString &reason) {
        notes->LeftAlone(picture, reason);
        ++leftAlone;
    }
    ZuvuroFichiers::WriteFailures thumbnailFailures;
    // What the step writes from backups; it outlives the writes.
    std::unique_ptr<ZuvuroFichiers::BackupKeeper> kept;
    // Last, so that it goes first: its follow-ups write into the above.
    PixelWriteBehind writes;
};

// A prepared picture, with the backup found for it (its name in the
// originals folder) and what that backup is to it.
struct MakeAllHTML::PassPicture {
    PreparedPicture Picture;
    QString Backup;
    ZuvuroFichiers::BackupBond Bond = ZuvuroFichiers::BackupBond::None;
    // The picture's file as it was read: another put in its place since
    // (a camera's photo under a name just read) is not written over.
    ZuvuroFichiers::FileIdentity Read;
    // A picture the record did not know, found to hold what this step makes
    // of its backup (a run stopped before it could record it): the
    // backup's own after all, in this state.
    ZuvuroFichiers::WrittenState Adopted;
};

void MakeAllHTML::ResizeAllImages() {
    ResizePass pass;
    pass.resize = ZuvuroStrings::ResizeImagesWhileAll;
    pass.thumbnails = MakesThumbnails;
    pass.notes = &run_->Notes();
    pass.code = pass.resize ? QStringLiteral("RSZIMG") : QStringLiteral("MKALHT");
    ZuvuroErreurs::Guard(pass.code, [&] { RunResizePass(pass); },
                         {.PassDiskFull = true,
                          .Folder = RunFolder(),
                          .AfterFailure = ZuvuroInterface::FixNullProgress});
}

void MakeAllHTML::RunResizePass(ResizePass &pass) {
    pass.backups = !ZuvuroStrings::BackupImages;
    pass.kept = std::make_unique<ZuvuroFichiers::BackupKeeper>(MyImagesFolder);
    MakeResizeFolders(pass);
    PlanResizePass(pass);
    OrderedPixelWork<PassPicture> prepared(pass.plans.size(),
                                           [&](size_t i) { return PreparationOf(pass, i); });
    ZuvuroInterface::FixMaxProgress(int(pass.plans.size()));
    std::vector<Ref<FolderItem>> pictures;
    for (int i = 0; i <= z; ++i)
        pictures.push_back(MyImgFiles(i)->Chemin);
    // No backup, new version nor thumbnail of a picture that left.
    run_->EachPrepared(prepared, pictures,
                       [&](size_t i, const Ref<FolderItem> &, const PassPicture &made) {
                           TakePrepared(pass, i, made);
                           pass.kept->SaveNowAndThen();
                       });
    pass.writes.Finish();
    pass.kept->Save();
    RetakeWritten();
    // What the step would announce is gone with a folder that went.
    CheckFolderStays();
    ZuvuroInterface::FixNullProgress();
    FollowRenamedPictures(pass);
    // The pictures the step wrote anew are known by their new files.
    if (!ZuvuroFichiers::KeepDescriptionsWithRewritten(MyImagesFolder))
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               ZuvuroFichiers::DescriptionsNotWrittenText(
                                   MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName)),
                               pass.code);
    EndResizePass(pass);
}

void MakeAllHTML::MakeResizeFolders(ResizePass &pass) {
    pass.originals =
        ZuvuroFichiers::FolderToUse(ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
    // Backups that would be no copies apart (the picture folder itself, a
    // folder of its own pictures) are kept nowhere: no picture is resized,
    // and none is read as a backup.
    if (const QString why = ZuvuroFichiers::BackupPlaceRefusal(MyImagesFolder); !why.isEmpty()) {
        if (pass.resize && pass.backups) {
            ZuvuroErreurs::Message(AlertLevel::Stop, why, pass.code);
            pass.resize = false;
        }
        pass.originals = nullptr;
    }
    if (pass.resize && pass.backups)
        MakeFolder(pass.originals);
    if (pass.thumbnails) {
        pass.minis = ZuvuroFichiers::FolderToUse(ZuvuroStrings::minidir, MyImagesFolder);
        MakeFolder(pass.minis);
    }
}

void MakeAllHTML::PlanResizePass(ResizePass &pass) {
    pass.plans.assign(size_t(z + 1), ItemPlan{});
    QSet<QString> claimed;
    for (int i = 0; i <= z; ++i) {
        const Ref<FolderItem> picture = MyImgFiles(i)->Chemin;
        const bool movie = ZuvuroFichiers::FiltrerMovie(picture);
        ItemPlan &plan = pass.plans[size_t(i)];
        plan.check = !movie;
        plan.thumbnail = pass.thumbnails;
        // Without a backup a picture of another kind stays as it is.
        plan.resize = pass.resize && !movie && (pass.backups || IsJPEG(picture));
        if (plan.resize && !IsJPEG(picture)) {
            const QString jpeg = ZuvuroFichiers::ExportTarget(picture)->Name();
            if (!ZuvuroFichiers::ExportNameTaken(picture, picture) &&
                !claimed.contains(jpeg.toCaseFolded())) {
                pass.future.insert(picture->Name(), jpeg);
                claimed.insert(jpeg.toCaseFolded());
            }
        }
        GiveWay();
    }
}

std::function<MakeAllHTML::PassPicture()> MakeAllHTML::PreparationOf(const ResizePass &pass,
                                                                     size_t i) {
    const ItemPlan &plan = pass.plans[i];
    const Ref<FolderItem> picture = MyImgFiles(int(i))->Chemin;
    const QString path = picture->NativePath();
    const bool movie = !plan.check;
    std::vector<Reduction> reductions;
    if (plan.thumbnail)
        reductions.push_back(
            {ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs, ZuvuroFichiers::ImageQuality});
    if (plan.resize)
        reductions.push_back(
            {ZuvuroStrings::TailleAll, ZuvuroStrings::Size4Pics, ZuvuroFichiers::ImageQualityAll});
    const bool verify = plan.check;
    // A picture that an earlier run reduced is made again from its first
    // state (thumbnail and all), not reduced once more.
    const Ref<FolderItem> backup =
        plan.resize && pass.originals && !pass.originals->SameItem(*MyImagesFolder)
            ? ZuvuroFichiers::BackupOf(picture, pass.originals)
            : Ref<FolderItem>();
    const QString first = backup ? backup->NativePath() : QString();
    const size_t again = plan.thumbnail ? 1 : 0;
    const std::optional<ZuvuroFichiers::MadeFromBackup> known =
        backup ? pass.kept->Known(picture->Name()) : std::nullopt;
    return [path, movie, reductions, verify, first, again, known] {
        PassPicture out;
        out.Read = ZuvuroFichiers::IdentityOf(path);
        if (first.isEmpty()) {
            out.Picture = ZuvuroFichiers::PreparePicture(path, movie, reductions, verify);
            return out;
        }
        out.Picture = ZuvuroFichiers::PrepareFromBackup(path, first, path, reductions, again);
        out.Backup = QFileInfo(first).fileName();
        out.Bond = ZuvuroFichiers::BondOf(path, first, known);
        if (out.Bond == ZuvuroFichiers::BackupBond::Stranger && out.Picture.Unchanged) {
            out.Bond = ZuvuroFichiers::BackupBond::Own;
            out.Adopted = ZuvuroFichiers::StateOfFile(path);
        }
        return out;
    };
}

void MakeAllHTML::TakePrepared(ResizePass &pass, size_t i, const PassPicture &prepared) {
    const PreparedPicture &made = prepared.Picture;
    const ItemPlan &plan = pass.plans[i];
    const Ref<MyImageItemType> item = MyImgFiles(int(i));
    const Ref<FolderItem> picture = item->Chemin;
    pass.future.remove(picture->Name());
    if (plan.check && !made.Opened()) {
        NoteUnreadable(picture, made.Why);
        return;
    }
    const size_t jpeg = plan.thumbnail ? 1 : 0;
    if (plan.resize) {
        if (prepared.Adopted.IsSet())
            pass.kept->Note(picture->Name(), prepared.Backup, prepared.Adopted);
        if (made.Unchanged) {
            pass.Done();
        } else if (!(ZuvuroFichiers::IdentityOf(picture->NativePath()) == prepared.Read)) {
            pass.LeaveAlone(picture, ZuvuroErreurs::ErreurChangedMeanwhile());
        } else if (pass.backups && prepared.Bond == ZuvuroFichiers::BackupBond::Stranger) {
            // Another picture's backup under its name leaves no place for
            // a copy of its own: it is published as it is.
            const QString backup = pass.originals->Child(prepared.Backup)->NativePath();
            pass.LeaveAlone(picture,
                            ZuvuroFichiers::BackupNotOwnText(
                                backup, ZuvuroErreurs::ErreurBackupOfAnother().arg(backup)));
        } else if (jpeg < made.JPEGs.size() && !made.JPEGs[jpeg].Data.isEmpty()) {
            if (IsJPEG(picture))
                ReplaceJPEGBehind(pass, i, prepared, made.JPEGs[jpeg].Data);
            else
                ReplaceByJPEG(pass, *item, prepared, made.JPEGs[jpeg].Data);
        } else {
            pass.LeaveAlone(picture, ZuvuroErreurs::ErreurNotWritten().arg(
                                         ZuvuroErreurs::ErreurUnableCreateFile()));
        }
    }
    if (plan.thumbnail) {
        const Ref<FolderItem> now = item->Chemin;
        const QString name = ZuvuroFichiers::TheMiniNameAfter(now, pass.future);
        // The thumbnails folder is needed from the first entry on.
        if (!name.isEmpty()) {
            const Ref<FolderItem> mini = pass.minis->Child(name);
            if (ZuvuroFichiers::WritePreparedJPEG(pass.writes, mini, now, made, 0, nullptr,
                                                  &pass.thumbnailFailures) ==
                ZuvuroFichiers::WriteOutcome::Written)
                run_->Work().Produced(now, ZuvuroFichiers::ThumbnailTakeBack(mini, now));
        }
    }
}

void MakeAllHTML::ReplaceJPEGBehind(ResizePass &pass, size_t i, const PassPicture &made,
                                    const QByteArray &data) {
    // The backup and then the new version, one after the other on the pool
    // behind the run: the picture is replaced only once its backup is whole.
    // The job works on items of its own.
    const Ref<FolderItem> picture = MyImgFiles(int(i))->Chemin;
    const QString path = picture->NativePath();
    const QString keep = pass.backups ? pass.originals->NativePath() : QString();
    // The new version is made of the picture's backup: the one it has, or
    // the one made just before.
    using ZuvuroFichiers::BackupBond;
    const bool own = made.Bond == BackupBond::Own || made.Bond == BackupBond::Copy;
    const bool fromBackup = own || (pass.backups && made.Bond == BackupBond::None);
    const auto state =
        fromBackup ? pass.kept->Expect(picture->Name(), own ? made.Backup : picture->Name(), !own)
                   : std::make_shared<ZuvuroFichiers::PendingState>();
    const ZuvuroFichiers::FileIdentity read = made.Read;
    // Set by the job, read once it is done: the backup failed.
    auto noBackup = std::make_shared<bool>(false);
    pass.writes.Add(
        [path, keep, data, state, noBackup, read] {
            errno = 0;
            if (!keep.isEmpty()) {
                const auto backup = ZuvuroFichiers::BackUpPicture(MakeRef<FolderItem>(path),
                                                                  MakeRef<FolderItem>(keep));
                if (backup == ZuvuroFichiers::BackupState::Failed ||
                    backup == ZuvuroFichiers::BackupState::Itself) {
                    *noBackup = true;
                    state->Failed(keep + QStringLiteral(": ") + SystemWords(errno));
                    return false;
                }
            }
            return ZuvuroFichiers::WritePictureOver(path, data, read, *state);
        },
        [this, &pass, i, picture, state, noBackup](bool written) {
            if (written) {
                pass.Done();
                // The windows that show the picture hear that its file holds
                // another picture now.
                if (const Ref<MyImageItemType> listed = ListedItem(*MyImgFiles(int(i))))
                    ZuvuroFichiers::MyImageFiles.Changed(*listed);
                return;
            }
            // The run gave way since it handed the picture over: one that
            // left meanwhile (renamed, moved to the Trash, unchecked) failed
            // for that, and is named for it with the others that left;
            // another file found at its name is the step's to tell.
            if (state->Changed ? LeftMeanwhile(MyImgFiles(int(i)).raw()) : Departed(int(i)))
                return;
            if (state->Changed)
                pass.LeaveAlone(picture, ZuvuroErreurs::ErreurChangedMeanwhile());
            else if (*noBackup)
                pass.LeaveAlone(picture, ZuvuroErreurs::ErreurBackupFailed() +
                                             QStringLiteral(" (") + state->Why +
                                             QStringLiteral(")"));
            else
                pass.LeaveAlone(picture, ZuvuroErreurs::ErreurNotWritten().arg(state->Why));
        });
}

void MakeAllHTML::ReplaceByJPEG(ResizePass &pass, MyImageItemType &item, const PassPicture &made,
                                const QByteArray &data) {
    const Ref<FolderItem> picture = item.Chemin;
    const auto backup = pass.backups ? ZuvuroFichiers::BackUpPicture(picture, pass.originals)
                                     : ZuvuroFichiers::BackupState::Kept;
    if (backup == ZuvuroFichiers::BackupState::Failed ||
        backup == ZuvuroFichiers::BackupState::Itself) {
        pass.LeaveAlone(picture, ZuvuroFichiers::BackupNotOwnText(
                                     pass.originals->Child(picture->Name())->NativePath(),
                                     ZuvuroErreurs::ErreurBackupFailed() + QStringLiteral(" (") +
                                         pass.originals->NativePath() + QStringLiteral(")")));
        return;
    }
    // Another file's name: the picture stays as it is, as the step says.
    if (ZuvuroFichiers::ExportNameTaken(picture, picture))
        return;
    Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(picture);
    // The original is safe in the originals folder: its JPEG takes its
    // place, and the item follows it.
    const QString path = target->NativePath();
    auto state = std::make_shared<ZuvuroFichiers::PendingState>();
    const ZuvuroFichiers::FileIdentity over =
        ZuvuroFichiers::PlaceToTake(target, picture, made.Read);
    if (!AwaitPixelWork([path, data, state, over] {
            return ZuvuroFichiers::WritePictureOver(path, data, over, *state);
        })) {
        if (!state->Changed)
            pass.LeaveAlone(picture, ZuvuroErreurs::ErreurNotWritten().arg(state->Why));
        else if (!LeftMeanwhile(&item))
            pass.LeaveAlone(picture, ZuvuroErreurs::ErreurChangedMeanwhile());
        return;
    }
    ZuvuroFichiers::MarkExportedJPEG(target);
    pass.Done();
    // The picture its JPEG replaces goes, not another one put under its
    // name while the JPEG was written.
    if (!target->SameItem(*picture) &&
        ZuvuroFichiers::IdentityOf(picture->NativePath()) == made.Read && picture->Delete()) {
        pass.renamed << qMakePair(picture->Name(), target->Name());
        // The JPEG stands for the picture in the originals folder now.
        pass.kept->Note(target->Name(), picture->Name(), state->State, true);
        FollowFile(item, target);
    }
}

void MakeAllHTML::FollowRenamedPictures(ResizePass &pass) {
    if (pass.renamed.isEmpty())
        return;
    if (!fromList_) {
        // Another folder is published in its own order, which the new names
        // may have changed; the next run finds it so.
        std::vector<Ref<MyImageItemType>> items(MyImgFiles.begin(), MyImgFiles.end());
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
            return Files::CompareNames(a->Chemin->Name(), b->Chemin->Name()) < 0;
        });
        MyImgFiles.Clear();
        for (const auto &item : items)
            MyImgFiles.Append(item);
    }
    if (!ZuvuroFichiers::KeepDescriptionsWithRenamed(MyImagesFolder, pass.renamed))
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               ZuvuroFichiers::DescriptionsNotWrittenText(
                                   MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName)),
                               pass.code);
}

void MakeAllHTML::EndResizePass(ResizePass &pass) {
    // A step that wrote nothing or failed part-way says what failed, and
    // announces nothing.
    if (pass.thumbnails && pass.thumbnailFailures.count > 0)
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               ZuvuroErreurs::ErreurUnableCreateFile() + QStringLiteral("\n") +
                                   pass.thumbnailFailures.Text(),
                               pass.code);
    else if (pass.thumbnails)
        EndThumbnails();
    if (!pass.resize)
        return;
    ZuvuroStrings::DirtyDoc = true;
    ZuvuroInterface::SetTheDocWindowModified(true);
    // The pages announce the pictures as they now are.
    RemeasureItems();
    // The pictures it left alone are named in the run's one alert.
    if (pass.leftAlone > 0)
        return;
    ZuvuroErreurs::StartNotify(Notifications::AllImagesResized, EventTitleResize(),
                               EventDescriptionResize());
}

void MakeAllHTML::EndThumbnails() {
    if (IsOpenFolder(MyImagesFolder))
        ZuvuroFichiers::RecordThumbnails();
    ZuvuroErreurs::StartNotify(
        Notifications::ThumbsCreated,
        Localization::GetLocalizedString(QStringLiteral("MakeMini.EventTitle")),
        Localization::GetLocalizedString(QStringLiteral("MakeMini.EventDescription")));
}

void MakeAllHTML::RemeasureItems() {
    MaxWidth = 0;
    MaxHeight = 0;
    MeasureItems();
}
