// The resize step of a make-all run: every published picture is backed up
// into the originals folder and saved again at the resize-all size.
//
// The user's pictures are what matters here, so:
// - the backup is taken before anything is written, and a picture whose
//   backup cannot be made (or would be the picture itself) is not resized;
// - a JPEG picture is saved again under its own name, whatever its name;
// - a picture of another kind keeps its file; its reduced JPEG goes beside
//   it under its name's body + ".jpg", and only when no other file holds
//   that name.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Thumbnails.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"
#include "gallery/MakeAllHTML.h"
#include "gallery/SiteOwnFiles.h"

#include <QSize>

namespace {

void GiveWay() {
    if (OnFiber())
        Yield();
}

bool IsJPEG(const Ref<FolderItem> &file) {
    const QString name = file->Name();
    return file->MacType() == QLatin1String("JPEG") ||
           name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

// What became of one picture of the step.
enum class Resized { Done, Unreadable, WithoutBackup, NotWritten };

// Reads picture first: a file that is no picture we can read gets neither a
// backup nor a new version. Then the backup (when backups are on), then the
// reduced picture.
Resized ResizeOne(const Ref<FolderItem> &picture, const Ref<FolderItem> &originals, bool backups,
                  QString &why) {
    const QString path = picture->NativePath();
    Ref<Picture> pic =
        AwaitPixelWork([path, &why]() -> Ref<Picture> { return OpenPicture(path, &why); });
    if (!pic)
        return Resized::Unreadable;
    // The picture's own folder cannot hold its backup: the file would be its
    // own copy and the resize would leave nothing of the original.
    if (backups) {
        const ZuvuroFichiers::BackupState backup =
            ZuvuroFichiers::BackUpPicture(picture, originals);
        if (backup == ZuvuroFichiers::BackupState::Failed ||
            backup == ZuvuroFichiers::BackupState::Itself)
            return Resized::WithoutBackup;
    }
    const QSize to = ZuvuroFichiers::MiniSize(pic->Width(), pic->Height(), ZuvuroStrings::TailleAll,
                                              ZuvuroStrings::Size4Pics);
    Ref<Picture> reduced = ZuvuroFichiers::ReduireImage(pic, to.width(), to.height());
    pic = nullptr;
    if (!reduced)
        return Resized::NotWritten;
    const int quality = ZuvuroFichiers::ImageQualityAll;
    bool written = false;
    if (IsJPEG(picture))
        written = AwaitPixelWork(
            [reduced, path, quality] { return SavePictureAsJPEG(*reduced, path, quality); });
    else // ExportJPEG refuses a name that belongs to another picture.
        written = ZuvuroFichiers::ExportJPEG(picture, reduced, quality);
    return written ? Resized::Done : Resized::NotWritten;
}

} // namespace

void MakeAllHTML::ResizeAllImages() {
    try {
        const bool backups = !ZuvuroStrings::BackupImages;
        Ref<FolderItem> originals = ZuvuroFichiers::CalculerDossierSpecial(
            ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
        if (backups && originals && !originals->Exists())
            originals->CreateAsFolder();

        std::vector<Ref<FolderItem>> pictures;
        if (IsOpenFolder(MyImagesFolder)) {
            ZuvuroInterface::FixMaxProgress(ZuvuroFichiers::n);
            for (int i = 0; i <= ZuvuroFichiers::n; ++i) {
                ZuvuroInterface::FixValueProgress(i);
                Ref<MyImageItemType> item = ZuvuroFichiers::MyImageFiles(i);
                if (item->Checked && !ZuvuroFichiers::FiltrerMovie(item->Chemin) &&
                    !IsSiteOwnFile(item->Chemin, MyImagesFolder))
                    pictures.push_back(item->Chemin);
                GiveWay();
            }
        } else {
            const QStringList names = MyImagesFolder->EntryNames();
            ZuvuroInterface::FixMaxProgress(int(names.size()));
            for (int i = 0; i < names.size(); ++i) {
                ZuvuroInterface::FixValueProgress(i + 1);
                Ref<FolderItem> entry =
                    MakeRef<FolderItem>(MyImagesFolder->NativePath() + QLatin1Char('/') + names[i]);
                if (ZuvuroFichiers::Filtrer(entry) && !ZuvuroFichiers::FiltrerMovie(entry) &&
                    !IsSiteOwnFile(entry, MyImagesFolder))
                    pictures.push_back(entry);
                GiveWay();
            }
        }

        int withoutBackup = 0;
        for (size_t k = 0; k < pictures.size(); ++k) {
            const Ref<FolderItem> &picture = pictures[k];
            ZuvuroInterface::FixValueProgress(int(k));
            QString why;
            switch (ResizeOne(picture, originals, backups, why)) {
            case Resized::Unreadable:
                NoteUnreadable(picture, why);
                break;
            case Resized::WithoutBackup:
                ++withoutBackup;
                break;
            default:
                break;
            }
            GiveWay();
        }

        ZuvuroInterface::FixNullProgress();
        ZuvuroStrings::DirtyDoc = true;
        ZuvuroInterface::SetTheDocWindowModified(true);
        // The pages announce the pictures as they now are.
        RemeasureItems();
        if (withoutBackup > 0)
            ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurUnableCreateFile(),
                                   QStringLiteral("RSZIMG"));
        ZuvuroErreurs::StartNotify(QStringLiteral("All images resized"), EventTitleResize(),
                                   EventDescriptionResize());
    } catch (DiskFullException &) {
        ZuvuroInterface::FixNullProgress();
        throw; // the whole run stops: every later write would fail the same way
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurNil(), QStringLiteral("RSZIMG"));
        ZuvuroInterface::FixNullProgress();
    } catch (OutOfBoundsException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurOutOfBounds(), QStringLiteral("RSZIMG"));
        ZuvuroInterface::FixNullProgress();
    } catch (...) {
        ZuvuroInterface::FixNullProgress();
    }
}

void MakeAllHTML::RemeasureItems() {
    MaxWidth = 0;
    MaxHeight = 0;
    MeasureItems();
}
