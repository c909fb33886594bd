#include "batch/ResizeImages.h"

#include "batch/BatchPictures.h"
#include "core/images/Filters.h"
#include "core/images/PictureExport.h"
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
    RunGuarded(QStringLiteral("RSZIMG"), [this] {
        Ref<FolderItem> originals = OriginalsFolder();
        const bool backups = !ZuvuroStrings::BackupImages;
        if (backups && !originals->Exists())
            originals->CreateAsFolder();

        SinglePass([&](const Ref<FolderItem> &p) {
            if (ZuvuroFichiers::FiltrerMovie(p))
                return;
            if (ZuvuroFichiers::ExportNameTaken(p, p)) {
                NoteLeftAlone(p, NameTakenText(ZuvuroFichiers::ExportTarget(p)->Name()));
                return;
            }
            // Read first: a file that is no picture gets neither a backup nor
            // a new version, and stays exactly as it is. A large JPEG is
            // decoded straight at a fraction of its size.
            const int size = ZuvuroStrings::TailleAll;
            const int mode = ZuvuroStrings::Size4Pics;
            const QString path = p->NativePath();
            const BatchTools::DecodedPicture decoded = AwaitPixelWork(
                [path, size, mode] { return BatchTools::DecodeForSize(path, false, size, mode); });
            if (!decoded.picture) {
                NoteUnreadable(p, decoded.why);
                return;
            }
            // The first backup of a name is never replaced; a picture whose
            // backup fails is not touched either.
            if (backups && ZuvuroFichiers::BackUpPicture(p, originals) ==
                               ZuvuroFichiers::BackupState::Failed) {
                NoteLeftAlone(p, BackupFailedText());
                return;
            }
            QString reason;
            switch (BatchTools::ReduceDecodedToJPEG(p, p, decoded, ZuvuroFichiers::ImageQualityAll,
                                                    size, mode, &reason)) {
            case BatchTools::WriteResult::Unreadable:
                NoteUnreadable(p, reason);
                break;
            case BatchTools::WriteResult::NameTaken:
                NoteLeftAlone(p, NameTakenText(reason));
                break;
            default:
                break;
            }
        });
        EndOfRun({.Refresh = true, .Reload = true, .MarkModified = true},
                 QStringLiteral("All images resized"), EventTitle(), EventDescription());
    });
}
