#include "batch/MakeCopyright.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/threads/PixelWork.h"

#include <QFile>
#include <QImageReader>

QString MakeCopyright::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeCopyright.EventTitle"));
}
QString MakeCopyright::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeCopyright.EventDescription"));
}

MakeCopyright::Mark MakeCopyright::CurrentMark() const {
    Mark m = ZuvuroFichiers::CurrentWatermark(MyCopyright);
    if (ZuvuroFichiers::CopyrightPictureIndex != 0) {
        // The settings drawer loads the picture when it shows the choice; a
        // command that comes without it (from a script) loads the chosen one.
        if (!ZuvuroFichiers::CopyrightPicture &&
            !ZuvuroStrings::IsNoneName(ZuvuroFichiers::CopyrightPictureName) &&
            !ZuvuroFichiers::CopyrightPictureName.isEmpty())
            ZuvuroFichiers::CopyrightPicture =
                ZuvuroFichiers::GetCopyrightPictureFromString(ZuvuroFichiers::CopyrightPictureName);
        // No watermark picture: a missing object, before anything is drawn.
        Ref<Picture> picture = ZuvuroFichiers::CopyrightPicture;
        picture.get();
        // A copy of its own for the pool: the setting may change meanwhile.
        m.Image = picture->Clone();
    }
    return m;
}

namespace {
const QString kMarkKey = QStringLiteral("VignoraMark");
} // namespace

QString MakeCopyright::MarkOf(const QString &path) {
    QFile file;
    if (!Files::OpenForReading(file, path))
        return {};
    QImageReader reader(&file);
    return reader.text(kMarkKey);
}

void MakeCopyright::GetCopyrightStringPicture() {
    Mark m = CurrentMark();
    m.Image = nullptr;
    Stamp(*PicIn, m);
}

void MakeCopyright::GetCopyrightPicturePicture() {
    Mark m = CurrentMark();
    Ref<Picture> picture = ZuvuroFichiers::CopyrightPicture;
    picture.get(); // no watermark picture: a missing object, before anything is drawn
    m.Image = picture;
    Stamp(*PicIn, m);
}

void MakeCopyright::Stamp(Picture &pic, const Mark &mark) {
    ZuvuroFichiers::DrawWatermark(pic.Graphics(), pic.Width(), pic.Height(), mark);
}

void MakeCopyright::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MAKCOP"), [this] {
        const bool backups = !ZuvuroStrings::BackupImages;
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        Ref<FolderItem> originals;
        if (backups) {
            originals =
                ZuvuroFichiers::FolderToUse(ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
            MakeFolder(originals);
        }
        // Several pictures are read, stamped and encoded on the pool at
        // once, in the list's order; the run then writes them in that order.
        OrderedPixelWork<Stamped> stamped(work.size(), [&](size_t i) {
            const QString path = work[i]->NativePath();
            const QString jpegPath = ZuvuroFichiers::ExportTarget(work[i])->NativePath();
            const Mark mark = CurrentMark();
            const int quality = ZuvuroFichiers::ImageQualitySave;
            return [path, jpegPath, mark, quality] {
                Stamped out;
                const QString identity = mark.Identity();
                // Stamped already, in place or (a PNG) as its JPEG.
                if (MarkOf(path) == identity ||
                    (jpegPath != path && MarkOf(jpegPath) == identity)) {
                    out.opened = out.marked = true;
                    return out;
                }
                Ref<Picture> pic = OpenPicture(path, &out.why);
                if (!pic)
                    return out;
                out.opened = true;
                Stamp(*pic, mark);
                pic->Image().setText(kMarkKey, identity);
                out.jpeg = EncodeJPEG(*pic, quality, &out.why);
                return out;
            };
        });
        PixelWriteBehind writes;
        for (size_t i = 0; i < work.size(); ++i) {
            ZuvuroInterface::FixValueProgress(int(i) + 1);
            const Stamped made = stamped.Next();
            if (!Departed(work[i]))
                WriteStamped(writes, work[i], made, originals, backups);
            GiveWay();
        }
        writes.Finish();
        EndOfRun({.Refresh = true, .Reload = false, .MarkModified = true},
                 Notifications::CopyrightsInserted, EventTitle(), EventDescription());
    });
}

void MakeCopyright::WriteStamped(PixelWriteBehind &writes, const Ref<FolderItem> &entry,
                                 const Stamped &stamped, const Ref<FolderItem> &originals,
                                 bool backups) {
    if (!stamped.opened) {
        NoteUnreadable(entry, stamped.why);
        return;
    }
    // The stamped picture is written where the entry lies, whatever becomes
    // of the file itself.
    Ref<FolderItem> place = MakeRef<FolderItem>(entry->NativePath());
    if (stamped.marked) {
        // A PNG whose stamped JPEG was written by a run stopped before it
        // could set the PNG aside: done now, as that run would have.
        Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(place);
        Ref<FolderItem> backup = originals ? originals->Child(place->Name()) : Ref<FolderItem>();
        if (backups && target->Exists() && !target->SameItem(*place) && backup &&
            Files::IsRegularFile(backup->NativePath()) && place->Exists())
            place->Delete();
        return;
    }
    if (ZuvuroFichiers::ExportNameTaken(place, place)) {
        NoteLeftAlone(entry, NameTakenText(ZuvuroFichiers::ExportTarget(place)->Name()));
        return;
    }
    if (stamped.jpeg.isEmpty())
        return;
    bool backedUp = false;
    if (backups) {
        // A complete copy first: the picture stays in its folder until its
        // stamped version has taken its place.
        const ZuvuroFichiers::BackupState backup = ZuvuroFichiers::BackUpPicture(entry, originals);
        if (backup == ZuvuroFichiers::BackupState::Failed) {
            NoteLeftAlone(entry, BackupFailedText());
            return;
        }
        backedUp = backup == ZuvuroFichiers::BackupState::Made;
    }
    Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(place);
    const QString path = target->NativePath();
    const QByteArray data = stamped.jpeg;
    const bool samePicture = target->Exists() && target->SameItem(*place);
    if (samePicture) {
        // The picture itself: its stamped version is written behind the run.
        writes.Add([path, data] { return WriteFileData(path, data); },
                   [target](bool written) {
                       if (written)
                           ZuvuroFichiers::MarkExportedJPEG(target);
                   });
        return;
    }
    // A picture of another kind (photo.png) makes a new photo.jpg beside it;
    // the unchanged file then lies in the originals folder only, as a move
    // would have left it.
    if (!AwaitPixelWork([path, data] { return WriteFileData(path, data); }))
        return;
    ZuvuroFichiers::MarkExportedJPEG(target);
    if (backedUp && target->Exists() && !target->SameItem(*place) && place->Exists())
        place->Delete();
}
