#include "batch/MakeCopyright.h"

#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/PicturePipeline.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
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
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <cstring>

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

struct MakeCopyright::Pass {
    ZuvuroFichiers::BackupKeeper &kept;
    PixelWriteBehind &writes;
    Ref<FolderItem> originals; // nil with backups off and none to read
    bool backups = false;
    // The pictures whose stamped version is written behind the run.
    std::vector<std::pair<Ref<FolderItem>, std::shared_ptr<ZuvuroFichiers::PendingState>>> handed;
};

void MakeCopyright::Event_Run() {
    RunGuarded(WorkerName, QStringLiteral("MAKCOP"), [this] {
        using ZuvuroFichiers::BackupBond;
        const bool backups = !ZuvuroStrings::BackupImages;
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        if (NothingToDo(work.size()))
            return;
        // Without backups the originals folder is only read: a picture made
        // of its backup stays known as the backup's own.
        const Ref<FolderItem> originals = backups ? OriginalsFolder(true) : OriginalsToRead();
        if (backups)
            MakeFolder(originals);
        // Made before the writes behind the run, so that it outlives them.
        ZuvuroFichiers::BackupKeeper kept(MyImagesFolder);
        // Several pictures are read, stamped and encoded on the pool at
        // once, in the list's order; the run then writes them in that order.
        OrderedPixelWork<Stamped> stamped(work.size(), [&](size_t i) {
            const QString path = work[i]->NativePath();
            const Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(work[i]);
            const QString jpegPath = target->NativePath();
            // Only a picture that its stamped JPEG replaces is changed: its
            // backup must be its own.
            const bool replaced =
                jpegPath == path || (target->Exists() && target->SameItem(*work[i]));
            const Ref<FolderItem> backup = replaced && originals
                                               ? ZuvuroFichiers::BackupOf(work[i], originals)
                                               : Ref<FolderItem>();
            const QString backupPath = backup ? backup->NativePath() : QString();
            const std::optional<ZuvuroFichiers::MadeFromBackup> known =
                backup ? kept.Known(work[i]->Name()) : std::nullopt;
            const Mark mark = CurrentMark();
            const int quality = ZuvuroFichiers::ImageQualitySave;
            return [path, jpegPath, mark, quality, backupPath, known, backups] {
                Stamped out;
                out.read = ZuvuroFichiers::IdentityOf(path);
                const QString identity = mark.Identity();
                // Stamped already, in place or (a PNG) as its JPEG.
                if (MarkOf(path) == identity ||
                    (jpegPath != path && MarkOf(jpegPath) == identity)) {
                    out.opened = out.marked = true;
                    return out;
                }
                if (!backupPath.isEmpty()) {
                    out.backup = QFileInfo(backupPath).fileName();
                    out.bond = ZuvuroFichiers::BondOf(path, backupPath, known);
                    // Left as it is: nothing to stamp.
                    if (backups && out.bond == BackupBond::Stranger) {
                        out.opened = true;
                        return out;
                    }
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
        Pass pass{kept, writes, originals, backups, {}};
        TheRun().EachPrepared(stamped, work,
                              [&](size_t, const Ref<FolderItem> &entry, const Stamped &made) {
                                  WriteStamped(pass, entry, made);
                                  kept.SaveNowAndThen();
                              });
        writes.Finish();
        for (const auto &[entry, state] : pass.handed) {
            if (state->Succeeded())
                Notes().Done();
            else if (!state->Changed)
                Notes().LeftAlone(entry, NotWrittenText(state->Why));
            else if (!Work().LeftMeanwhile(entry))
                Notes().LeftAlone(entry, ChangedMeanwhileText());
        }
        kept.Save();
        EndOfRun({.Refresh = true, .Reload = false, .MarkModified = true},
                 Notifications::CopyrightsInserted, EventTitle(), EventDescription());
    });
}

void MakeCopyright::SetPNGAside(Pass &pass, const Ref<FolderItem> &place) {
    // A PNG whose stamped JPEG was written by a run stopped before it could
    // set the PNG aside: done now, as that run would have, once the PNG's
    // backup is a whole copy of it.
    if (!pass.backups)
        return;
    Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(place);
    if (!target->Exists() || target->SameItem(*place) || !place->Exists())
        return;
    if (pass.kept.Bond(place, pass.originals->Child(place->Name())) !=
        ZuvuroFichiers::BackupBond::Copy)
        return;
    const QString jpeg = target->NativePath();
    const ZuvuroFichiers::WrittenState state =
        AwaitPixelWork([jpeg] { return ZuvuroFichiers::StateOfFile(jpeg); });
    if (place->Delete()) {
        pass.kept.Note(target->Name(), place->Name(), state);
        FollowFile(place, target);
    }
}

void MakeCopyright::WriteStamped(Pass &pass, const Ref<FolderItem> &entry, const Stamped &stamped) {
    using ZuvuroFichiers::BackupBond;
    if (!stamped.opened) {
        Notes().Unreadable(entry, stamped.why);
        return;
    }
    // The stamped picture is written where the entry lies, whatever becomes
    // of the file itself.
    Ref<FolderItem> place = MakeRef<FolderItem>(entry->NativePath());
    if (stamped.marked) {
        SetPNGAside(pass, place);
        Notes().Done();
        return;
    }
    if (ZuvuroFichiers::ExportNameTaken(place, place)) {
        Notes().LeftAlone(entry, NameTakenText(ZuvuroFichiers::ExportTarget(place)->Name()));
        return;
    }
    if (!(ZuvuroFichiers::IdentityOf(place->NativePath()) == stamped.read)) {
        Notes().LeftAlone(entry, ChangedMeanwhileText());
        return;
    }
    // Another picture's backup under its name leaves no place for a copy
    // of its own: it is not changed.
    if (pass.backups && stamped.bond == BackupBond::Stranger) {
        Notes().LeftAlone(entry,
                          BackupOfAnotherText(pass.originals->Child(stamped.backup)->NativePath()));
        return;
    }
    if (stamped.jpeg.isEmpty()) {
        Notes().LeftAlone(entry, NotWrittenText(stamped.why.isEmpty()
                                                    ? ZuvuroErreurs::ErreurUnableCreateFile()
                                                    : stamped.why));
        return;
    }
    bool backedUp = false;
    if (pass.backups) {
        // A complete copy first: the picture stays in its folder until its
        // stamped version has taken its place.
        const ZuvuroFichiers::BackupState backup =
            ZuvuroFichiers::BackUpPicture(entry, pass.originals);
        if (backup == ZuvuroFichiers::BackupState::Failed) {
            Notes().LeftAlone(entry,
                              BackupFailedText(pass.originals->Child(entry->Name())->NativePath()));
            return;
        }
        backedUp = backup == ZuvuroFichiers::BackupState::Made;
    }
    Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(place);
    const QString path = target->NativePath();
    const QByteArray data = stamped.jpeg;
    const bool samePicture = target->Exists() && target->SameItem(*place);
    if (samePicture) {
        // The picture itself: its stamped version is written behind the
        // run, and known as made of its backup (the one just made, or the
        // one it has).
        const bool own = stamped.bond == BackupBond::Own || stamped.bond == BackupBond::Copy;
        const bool fromBackup = own || (pass.backups && stamped.bond == BackupBond::None);
        auto state =
            fromBackup ? pass.kept.Expect(place->Name(), own ? stamped.backup : place->Name(), !own)
                       : std::make_shared<ZuvuroFichiers::PendingState>();
        const Files::FileIdentity over = ZuvuroFichiers::PlaceToTake(target, place, stamped.read);
        pass.writes.Add(
            [path, data, state, over] {
                return ZuvuroFichiers::WritePictureOver(path, data, over, *state);
            },
            [target](bool written) {
                if (written)
                    ZuvuroFichiers::MarkExportedJPEG(target);
            });
        pass.handed.emplace_back(entry, state);
        return;
    }
    // A picture of another kind (photo.png) makes a new photo.jpg beside it;
    // the unchanged file then lies in the originals folder only, as a move
    // would have left it, and photo.jpg stands for it there.
    auto state = std::make_shared<ZuvuroFichiers::PendingState>();
    const Files::FileIdentity over = ZuvuroFichiers::PlaceToTake(target, place, stamped.read);
    if (!AwaitPixelWork([path, data, state, over] {
            return ZuvuroFichiers::WritePictureOver(path, data, over, *state);
        })) {
        if (!state->Changed)
            Notes().LeftAlone(entry, NotWrittenText(state->Why));
        else if (!Work().LeftMeanwhile(entry))
            Notes().LeftAlone(entry, ChangedMeanwhileText());
        return;
    }
    ZuvuroFichiers::MarkExportedJPEG(target);
    // The picture set aside is the one that was stamped, not another one
    // put under its name while the JPEG was written.
    if (backedUp && target->Exists() && !target->SameItem(*place) &&
        ZuvuroFichiers::IdentityOf(place->NativePath()) == stamped.read && place->Delete()) {
        pass.kept.Note(target->Name(), place->Name(), state->State, true);
        FollowFile(entry, target);
    }
    Notes().Done();
}
