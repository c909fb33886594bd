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
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/OpenFolder.h"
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

void MakeAllHTML::ResizeAllImages() {
    const bool resize = ZuvuroStrings::ResizeImagesWhileAll;
    const bool thumbnails = MakesThumbnails;
    const QString code = resize ? QStringLiteral("RSZIMG") : QStringLiteral("MKALHT");
    ZuvuroErreurs::Guard(
        code,
        [&] {
            const bool backups = !ZuvuroStrings::BackupImages;
            Ref<FolderItem> originals = ZuvuroFichiers::CalculerDossierSpecial(
                ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
            if (resize && backups && originals && !originals->Exists())
                originals->CreateAsFolder();
            Ref<FolderItem> minis;
            if (thumbnails) {
                minis =
                    ZuvuroFichiers::CalculerDossierSpecial(ZuvuroStrings::minidir, MyImagesFolder);
                if (minis && !minis->Exists())
                    minis->CreateAsFolder();
            }

            std::vector<ItemPlan> plans(size_t(z + 1));
            // The names that pictures of other kinds are to take, as far as can
            // be told beforehand: their thumbnails are named as the next run
            // will find them.
            QHash<QString, QString> future;
            QSet<QString> claimed;
            for (int i = 0; i <= z; ++i) {
                const Ref<FolderItem> picture = MyImgFiles(i)->Chemin;
                const bool movie = ZuvuroFichiers::FiltrerMovie(picture);
                plans[i].check = !movie;
                plans[i].thumbnail = thumbnails;
                // Without a backup a picture of another kind stays as it is.
                plans[i].resize = resize && !movie && (backups || IsJPEG(picture));
                if (plans[i].resize && !IsJPEG(picture)) {
                    const QString jpeg = ZuvuroFichiers::ExportTarget(picture)->Name();
                    if (!ZuvuroFichiers::ExportNameTaken(picture, picture) &&
                        !claimed.contains(jpeg.toCaseFolded())) {
                        future.insert(picture->Name(), jpeg);
                        claimed.insert(jpeg.toCaseFolded());
                    }
                }
                GiveWay();
            }

            OrderedPixelWork<PreparedPicture> prepared(plans.size(), [&](size_t i) {
                const Ref<FolderItem> picture = MyImgFiles(int(i))->Chemin;
                const QString path = picture->NativePath();
                const bool movie = !plans[i].check;
                std::vector<Reduction> reductions;
                if (plans[i].thumbnail)
                    reductions.push_back({ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs,
                                          ZuvuroFichiers::ImageQuality});
                if (plans[i].resize)
                    reductions.push_back({ZuvuroStrings::TailleAll, ZuvuroStrings::Size4Pics,
                                          ZuvuroFichiers::ImageQualityAll});
                const bool verify = plans[i].check;
                // A picture that an earlier run reduced is made again from its
                // first state (thumbnail and all), not reduced once more.
                const Ref<FolderItem> backup =
                    plans[i].resize && originals && !originals->SameItem(*MyImagesFolder)
                        ? ZuvuroFichiers::BackupOf(picture, originals)
                        : Ref<FolderItem>();
                const QString first = backup ? backup->NativePath() : QString();
                const size_t again = plans[i].thumbnail ? 1 : 0;
                return [path, movie, reductions, verify, first, again] {
                    if (!first.isEmpty())
                        return ZuvuroFichiers::PrepareFromBackup(path, first, path, reductions,
                                                                 again);
                    return ZuvuroFichiers::PreparePicture(path, movie, reductions, verify);
                };
            });
            PixelWriteBehind writes;
            QList<QPair<QString, QString>> renamed;
            int withoutBackup = 0;
            QString firstFailure; // the file and the cause, said once for the run
            ZuvuroFichiers::WriteFailures thumbnailFailures;
            ZuvuroInterface::FixMaxProgress(z);
            for (size_t i = 0; i < plans.size(); ++i) {
                ZuvuroInterface::FixValueProgress(int(i));
                const Ref<MyImageItemType> item = MyImgFiles(int(i));
                const Ref<FolderItem> picture = item->Chemin;
                const PreparedPicture made = prepared.Next();
                future.remove(picture->Name());
                if (plans[i].check && !made.Opened()) {
                    NoteUnreadable(picture, made.Why);
                    GiveWay();
                    continue;
                }
                const size_t jpeg = plans[i].thumbnail ? 1 : 0;
                if (plans[i].resize && !made.Unchanged && jpeg < made.JPEGs.size() &&
                    !made.JPEGs[jpeg].Data.isEmpty()) {
                    const QByteArray data = made.JPEGs[jpeg].Data;
                    if (IsJPEG(picture)) {
                        // The backup and then the new version, one after the
                        // other on the pool behind the run: the picture is
                        // replaced only once its backup is whole. The job works
                        // on items of its own.
                        const QString path = picture->NativePath();
                        const QString keep = backups ? originals->NativePath() : QString();
                        // Set by the job, read once it is done: why it failed.
                        auto why = std::make_shared<QString>();
                        writes.Add(
                            [path, keep, data, why] {
                                errno = 0;
                                if (!keep.isEmpty()) {
                                    const auto backup = ZuvuroFichiers::BackUpPicture(
                                        MakeRef<FolderItem>(path), MakeRef<FolderItem>(keep));
                                    if (backup == ZuvuroFichiers::BackupState::Failed ||
                                        backup == ZuvuroFichiers::BackupState::Itself) {
                                        *why = keep + QStringLiteral(": ") + SystemWords(errno);
                                        return false;
                                    }
                                }
                                const bool written = WriteFileData(path, data);
                                if (!written)
                                    *why = SystemWords(errno);
                                return written;
                            },
                            [&withoutBackup, &firstFailure, path, why](bool written) {
                                if (!written && withoutBackup++ == 0)
                                    firstFailure =
                                        path + QStringLiteral(" (") + *why + QStringLiteral(")");
                            });
                    } else {
                        const auto backup = backups
                                                ? ZuvuroFichiers::BackUpPicture(picture, originals)
                                                : ZuvuroFichiers::BackupState::Kept;
                        if (backup == ZuvuroFichiers::BackupState::Failed ||
                            backup == ZuvuroFichiers::BackupState::Itself) {
                            if (withoutBackup++ == 0)
                                firstFailure = picture->NativePath() + QStringLiteral(" (") +
                                               originals->NativePath() + QStringLiteral(")");
                        } else if (!ZuvuroFichiers::ExportNameTaken(picture, picture)) {
                            // The original is safe in the originals folder: its
                            // JPEG takes its place, and the item follows it.
                            Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(picture);
                            const QString path = target->NativePath();
                            if (AwaitPixelWork(
                                    [path, data] { return WriteFileData(path, data); })) {
                                ZuvuroFichiers::MarkExportedJPEG(target);
                                if (!target->SameItem(*picture) && picture->Delete()) {
                                    renamed << qMakePair(picture->Name(), target->Name());
                                    item->Chemin = target;
                                }
                            }
                        }
                    }
                }
                if (plans[i].thumbnail) {
                    const Ref<FolderItem> now = item->Chemin;
                    const QString name = ZuvuroFichiers::TheMiniNameAfter(now, future);
                    // The thumbnails folder is needed from the first entry on.
                    if (!name.isEmpty())
                        ZuvuroFichiers::WritePreparedJPEG(writes, minis->Child(name), now, made, 0,
                                                          nullptr, &thumbnailFailures);
                }
                GiveWay();
            }
            writes.Finish();
            // What the step would announce is gone with a folder that went.
            CheckFolderStays();
            ZuvuroInterface::FixNullProgress();
            if (!renamed.isEmpty() && !IsOpenFolder(MyImagesFolder)) {
                // Another folder is published in its own order, which the new
                // names may have changed; the next run finds it so.
                std::vector<Ref<MyImageItemType>> items(MyImgFiles.begin(), MyImgFiles.end());
                std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
                    return Files::CompareNames(a->Chemin->Name(), b->Chemin->Name()) < 0;
                });
                MyImgFiles.Clear();
                for (const auto &item : items)
                    MyImgFiles.Append(item);
            }
            if (!renamed.isEmpty() && IsOpenFolder(MyImagesFolder))
                ZuvuroFichiers::ShowListedNames();
            if (!renamed.isEmpty() &&
                !ZuvuroFichiers::KeepDescriptionsWithRenamed(MyImagesFolder, renamed))
                ZuvuroErreurs::Message(
                    AlertLevel::Stop,
                    ZuvuroFichiers::DescriptionsNotWrittenText(
                        MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName)),
                    code);
            // A step that wrote nothing or failed part-way says what failed,
            // and announces nothing.
            if (thumbnails && thumbnailFailures.count > 0)
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       ZuvuroErreurs::ErreurUnableCreateFile() +
                                           QStringLiteral("\n") + thumbnailFailures.Text(),
                                       code);
            else if (thumbnails)
                EndThumbnails();
            if (!resize)
                return;
            ZuvuroStrings::DirtyDoc = true;
            ZuvuroInterface::SetTheDocWindowModified(true);
            // The pages announce the pictures as they now are.
            RemeasureItems();
            if (withoutBackup > 0) {
                ZuvuroErreurs::Message(
                    AlertLevel::Stop,
                    ZuvuroErreurs::ErreurUnableCreateFile() + QStringLiteral("\n") + firstFailure +
                        (withoutBackup > 1 ? QStringLiteral(" (+%1)").arg(withoutBackup - 1)
                                           : QString()),
                    code);
                return;
            }
            ZuvuroErreurs::StartNotify(QStringLiteral("All images resized"), EventTitleResize(),
                                       EventDescriptionResize());
        },
        {.PassDiskFull = true, .AfterFailure = ZuvuroInterface::FixNullProgress});
}

void MakeAllHTML::EndThumbnails() {
    if (IsOpenFolder(MyImagesFolder))
        ZuvuroFichiers::RecordThumbnails();
    ZuvuroErreurs::StartNotify(
        QStringLiteral("Thumbs created"),
        Localization::GetLocalizedString(QStringLiteral("MakeMini.EventTitle")),
        Localization::GetLocalizedString(QStringLiteral("MakeMini.EventDescription")));
}

void MakeAllHTML::RemeasureItems() {
    MaxWidth = 0;
    MaxHeight = 0;
    MeasureItems();
}
