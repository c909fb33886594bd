#include "batch/MakeCopyright.h"

#include "batch/BatchPictures.h"
#include "core/host/ProgressHelpers.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"

#include <cmath>

QString MakeCopyright::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("MakeCopyright.EventTitle"));
}
QString MakeCopyright::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("MakeCopyright.EventDescription"));
}

int MakeCopyright::TextSizeOfCode(int code) {
    return code <= 0 ? 7 : 2 * code + 6;
}

namespace {
int Whole(double v) {
    return static_cast<int>(std::lround(v));
}
} // namespace

void MakeCopyright::GetCopyrightStringPicture() {
    const int W = PicIn->Width();
    const int H = PicIn->Height();
    Ref<Picture> textPic = NewPicture(W, H, 32);
    Ref<Picture> maskPic = NewPicture(W, H, 32);
    // A font position that this system does not have draws in the default
    // font rather than refusing the whole run.
    const QString font = FontOrEmpty(ZuvuroFichiers::CopyrightPolice);
    const int size = TextSizeOfCode(ZuvuroFichiers::CopyrightTextSize);

    Graphics &tg = textPic->Graphics();
    if (!font.isEmpty())
        tg.TextFont = font;
    tg.TextSize = size;
    tg.ForeColor = ZuvuroFichiers::CopyrightColor;

    Graphics &mg = maskPic->Graphics();
    mg.ForeColor = Color(255, 255, 255);
    mg.FillRect(0, 0, W, H);
    const int G = Whole(255.0 * ZuvuroFichiers::CopyrightTransparency / 100.0);
    mg.ForeColor = Color(G, G, G);
    if (!font.isEmpty())
        mg.TextFont = font;
    mg.TextSize = size;

    const int SW = Whole(tg.StringWidth(MyCopyright) + 2);
    const int TH = tg.TextHeight();
    int x = 0, y = 0;
    switch (ZuvuroFichiers::CopyrightPosition) {
    case 0:
        x = 4;
        y = TH;
        break;
    case 1:
        x = Whole((W - SW) / 2.0);
        y = TH;
        break;
    case 2:
        x = W - SW;
        y = TH;
        break;
    case 3:
        x = 4;
        y = Whole(H - TH / 2.0);
        break;
    case 4:
        x = Whole((W - SW) / 2.0);
        y = Whole(H - TH / 2.0);
        break;
    case 5:
        x = W - SW;
        y = Whole(H - TH / 2.0);
        break;
    case 6:
        x = Whole((W - SW) / 2.0);
        y = Whole((H + TH) / 2.0);
        break;
    default:
        return; // no place: nothing is drawn
    }
    tg.DrawString(MyCopyright, x, y);
    mg.DrawString(MyCopyright, x, y);

    textPic->Mask()->Graphics().DrawPicture(*maskPic, 0, 0);
    PicIn->Graphics().DrawPicture(*textPic, 0, 0);
}

void MakeCopyright::GetCopyrightPicturePicture() {
    Ref<Picture> mark = ZuvuroFichiers::CopyrightPicture;
    mark.get(); // no watermark picture: a missing object, before anything is drawn
    const int W = PicIn->Width(), H = PicIn->Height();
    const int w = mark->Width(), h = mark->Height();
    int x = 0, y = 0;
    switch (ZuvuroFichiers::CopyrightPosition) {
    case 0:
        x = 0;
        y = 0;
        break;
    case 1:
        x = Whole((W - w) / 2.0);
        y = 0;
        break;
    case 2:
        x = W - w;
        y = 0;
        break;
    case 3:
        x = 0;
        y = H - h;
        break;
    case 4:
        x = Whole((W - w) / 2.0);
        y = H - h;
        break;
    case 5:
        x = W - w;
        y = H - h;
        break;
    case 6:
        x = Whole((W - w) / 2.0);
        y = Whole((H - h) / 2.0);
        break;
    default:
        return;
    }
    PicIn->Graphics().DrawPicture(*mark, x, y);
}

void MakeCopyright::StampOne(const Ref<FolderItem> &entry, const Ref<FolderItem> &originals,
                             bool backups) {
    PicIn = nullptr;
    QString reason;
    PicIn = BatchTools::OpenBatchPicture(entry, false, &reason);
    if (!PicIn) {
        NoteUnreadable(entry, reason);
        return;
    }
    // The stamped picture is written where the entry lies, whatever becomes
    // of the file itself.
    Ref<FolderItem> place = MakeRef<FolderItem>(entry->NativePath());
    if (ZuvuroFichiers::ExportNameTaken(place, place)) {
        NoteLeftAlone(entry, NameTakenText(ZuvuroFichiers::ExportTarget(place)->Name()));
        return;
    }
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
    if (ZuvuroFichiers::CopyrightPictureIndex != 0)
        GetCopyrightPicturePicture();
    else
        GetCopyrightStringPicture();

    const bool written = ZuvuroFichiers::ExportJPEG(place, PicIn, ZuvuroFichiers::ImageQualitySave);
    // A picture of another kind (photo.png) made a new photo.jpg beside it;
    // the unchanged file now lies in the originals folder only, as a move
    // would have left it.
    if (written && backedUp) {
        Ref<FolderItem> target = ZuvuroFichiers::ExportTarget(place);
        if (target->Exists() && !target->SameItem(*place) && place->Exists())
            place->Delete();
    }
}

void MakeCopyright::Event_Run() {
    RunGuarded(QStringLiteral("MAKCOP"), [this] {
        const bool backups = !ZuvuroStrings::BackupImages;
        Ref<FolderItem> originals;
        if (backups) {
            originals = ZuvuroFichiers::CalculerDossierSpecial(ZuvuroFichiers::OriginalsFolderName,
                                                               MyImagesFolder);
            if (originals && !originals->Exists())
                originals->CreateAsFolder();
        }
        const std::vector<Ref<FolderItem>> work = GatherWorkList();
        for (size_t i = 0; i < work.size(); ++i) {
            ZuvuroInterface::FixValueProgress(int(i) + 1);
            StampOne(work[i], originals, backups);
            GiveWay();
        }
        PicIn = nullptr;
        EndOfRun({.Refresh = true, .Reload = false, .MarkModified = true},
                 QStringLiteral("Copyrights inserted into images"), EventTitle(),
                 EventDescription());
    });
}
