#include "ui/browser/BrowserEditSession.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/BackupRecord.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/PictureExport.h"
#include "core/images/SpecialFolders.h"
#include "core/images/Toning.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/graphics/PictureFilters.h"
#include "framework/threads/PixelWork.h"
#include "framework/ui/InputState.h"
#include "framework/ui/KeyCodes.h"
#include "persistence/DocumentCommands.h"
#include "ui/browser/BrowserPictureList.h"
#include "ui/browser/CvDblClk.h"
#include "ui/browser/DialogPrev.h"
#include "ui/viewer/PictureSheets.h"
#include "ui/viewer/ZoomWindow.h"

#include <optional>

namespace {

const QString kSaveCode = QStringLiteral("SAVPRV");

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString NameTaken(const QString &name, const QString &target) {
    return Text("DialogPrev.TextSaveNameTaken",
                "The picture %1 is not saved: it would be written as %2, and another picture of "
                "that name lies in its folder. The edits are kept.")
        .arg(name, target);
}

QString BackupFailed(const QString &name) {
    return Text("DialogPrev.TextSaveNoBackup",
                "The picture %1 is not saved: its original could not be put into the originals "
                "folder. Nothing was written; the edits are kept.")
        .arg(name);
}

QString BackupOfAnother(const QString &name, const QString &backup) {
    return Text("DialogPrev.TextSaveBackupOfAnother",
                "The picture %1 is not saved: the originals folder holds the backup of another "
                "picture under its name (%2), and there is no place for a second one. Rename the "
                "picture, or move that backup out of the originals folder, and save again. "
                "Nothing was written; the edits are kept.")
        .arg(name, backup);
}

// The backup the picture has in the originals folder (nil for none, or when
// the folder is no place apart, where nothing is a backup), and what it is to
// the picture.
struct FoundBackup {
    Ref<FolderItem> File;
    ZuvuroFichiers::BackupBond Bond = ZuvuroFichiers::BackupBond::None;
};
FoundBackup BackupFound(const Ref<FolderItem> &file) {
    FoundBackup found;
    const Ref<FolderItem> originals = ZuvuroFichiers::OriginalsFolderItem;
    if (!originals || !ZuvuroFichiers::BackupPlaceRefusal(ZuvuroFichiers::SelectedFolder).isEmpty())
        return found;
    found.File = ZuvuroFichiers::BackupOf(file, originals);
    if (found.File) {
        const ZuvuroFichiers::BackupKeeper kept(ZuvuroFichiers::SelectedFolder);
        found.Bond = kept.Bond(file, found.File);
    }
    return found;
}

QString ExportFailed(const QString &name) {
    return Text("DialogPrev.TextSaveFailed",
                "The picture %1 could not be written; its file is as it was and the edits are "
                "kept.")
        .arg(name);
}

// The shown item's file, as the image list holds it.
Ref<FolderItem> ShownFile() {
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    if (!file)
        throw NilObjectException(QStringLiteral("the shown item has no file"));
    return file;
}

// Moves the untouched file into the originals folder, unless an earlier
// backup is there (the first state stays: photo.png stands for the
// photo.jpg that an earlier save made of it) or the folder is the
// picture's own. Answers the moved file, nil when nothing moved; ok false
// when a wanted backup could not be made.
Ref<FolderItem> BackUpByMoving(const Ref<FolderItem> &file, bool &ok) {
    ok = true;
    const Ref<FolderItem> originals = ZuvuroFichiers::OriginalsFolderItem;
    if (!originals)
        throw NilObjectException(QStringLiteral("no originals folder"));
    if (!originals->Exists() && !originals->CreateAsFolder()) {
        ok = false;
        return {};
    }
    const Ref<FolderItem> entry = originals->Child(file->Name());
    if (!entry || !originals->Directory()) {
        ok = false;
        return {};
    }
    if (entry->Exists() || ZuvuroFichiers::BackupOf(file, originals))
        return {};
    // A reference of our own: the moved one follows the file.
    auto moving = MakeRef<FolderItem>(file->NativePath());
    if (!moving->MoveFileTo(originals)) {
        ok = false;
        return {};
    }
    return moving;
}

// The picture just written is known as made of its backup: the one this
// save moved there, or the one it had.
void RememberWritten(const Ref<FolderItem> &written, const Ref<FolderItem> &moved,
                     const FoundBackup &found) {
    QString backupName;
    if (moved)
        backupName = moved->Name();
    else if (found.Bond == ZuvuroFichiers::BackupBond::Own ||
             found.Bond == ZuvuroFichiers::BackupBond::Copy)
        backupName = found.File->Name();
    if (backupName.isEmpty())
        return;
    const QString path = written->NativePath();
    ZuvuroFichiers::BackupKeeper kept(ZuvuroFichiers::SelectedFolder);
    kept.Note(written->Name(), backupName,
              AwaitPixelWork([path] { return ZuvuroFichiers::StateOfFile(path); }), bool(moved));
    kept.Save();
}

} // namespace

void BrowserEditSession::MakeDirty(bool dirty) {
    ZuvuroStrings::Dirty = dirty;
    CancelState = false;
    w_.Tools.ShowStates();
}

bool BrowserEditSession::EditPending() const {
    return ZuvuroStrings::Dirty;
}

bool BrowserEditSession::SavePreviewImage() {
    // Every save passes here (the toolbar, the questions before a picture
    // or a document is left, automatic saving, the picture dialogs): a
    // picture as its file holds it is never written again, which would
    // lower it to the save quality and put the untouched file aside.
    if (!EditPending())
        return false;
    bool saved = false;
    ZuvuroErreurs::Guard(kSaveCode, [this, &saved] {
        const Ref<MyImageItemType> item = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex);
        const Ref<FolderItem> file = ShownFile();
        const Ref<Picture> picture = ZuvuroStrings::PicPreview;
        if (!picture)
            throw NilObjectException(QStringLiteral("no picture to save"));
        // The name the picture goes under is settled before anything moves:
        // photo.png never replaces a photo.jpg beside it.
        if (ZuvuroFichiers::ExportNameTaken(file, file)) {
            ZuvuroErreurs::Message(
                AlertLevel::Stop,
                NameTaken(file->Name(), ZuvuroFichiers::ExportFinalName(file->Name())), kSaveCode);
            return;
        }
        Ref<FolderItem> backup;
        FoundBackup found;
        if (!ZuvuroStrings::BackupImages) {
            // The originals folder is held to what the commands' backups are.
            if (!ZuvuroFichiers::BackupFolderAllowed(ZuvuroFichiers::SelectedFolder, kSaveCode))
                return;
            // Another picture's backup under its name leaves this one no
            // place for a copy of its own.
            found = BackupFound(file);
            if (found.Bond == ZuvuroFichiers::BackupBond::Stranger) {
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       BackupOfAnother(file->Name(), found.File->NativePath()),
                                       kSaveCode);
                return;
            }
            bool ok = false;
            backup = BackUpByMoving(file, ok);
            if (!ok) {
                ZuvuroErreurs::Message(AlertLevel::Stop, BackupFailed(file->Name()), kSaveCode);
                return;
            }
        }
        // A failed write puts this save's backup back where the picture was.
        auto putBack = [&] {
            if (backup && file->Parent())
                backup->MoveFileTo(file->Parent());
        };
        if (ZuvuroStrings::BackupImages)
            found = BackupFound(file); // a picture made of its backup stays its own
        Ref<FolderItem> written;
        bool exported = false;
        try {
            exported = ZuvuroFichiers::ExportJPEG(file, picture, ZuvuroFichiers::ImageQualitySave,
                                                  written);
        } catch (...) {
            putBack();
            throw;
        }
        if (!exported || !written) {
            putBack();
            ZuvuroErreurs::Message(AlertLevel::Stop, ExportFailed(file->Name()), kSaveCode);
            return;
        }
        RememberWritten(written, backup, found);
        item->Chemin = written;
        // Its line goes with it, also to a new name (photo.jpg of photo.png).
        if (!ZuvuroFichiers::KeepDescriptionsWithRewritten(ZuvuroFichiers::SelectedFolder))
            ZuvuroErreurs::Message(
                AlertLevel::Stop,
                ZuvuroFichiers::DescriptionsNotWrittenText(
                    ZuvuroFichiers::SelectedFolder->Child(ZuvuroFichiers::kDescriptionsFileName)),
                kSaveCode);
        // The list names the file the picture now lies in.
        ZuvuroFichiers::MyImageFiles.Changed(*item);
        ZuvuroStrings::ThumbsAvailable = false;
        ZuvuroStrings::Dirty = false;
        saved = true;
        w_.Preview.ShowSavedFile(written);
    });
    return saved;
}

int BrowserEditSession::SettleEditedPicture() {
    const int answer = ZuvuroFichiers::AskSaveEditedPicture();
    if (answer == 1) {
        // A save that was refused keeps the edits, and the picture with
        // them: as if the question had been cancelled.
        if (!SavePreviewImage())
            return -1;
    } else if (answer == 0)
        // The edits are given up: nothing may save them later over
        // whatever picture the list shows then.
        MakeDirty(false);
    return answer;
}

bool BrowserEditSession::SaveEdit() {
    MakeDirty(true);
    return SavePreviewImage();
}

void BrowserEditSession::MarkEdit() {
    if (ZuvuroStrings::AutomaticSaving && SaveEdit())
        MakeDirty(false);
    else
        MakeDirty(true);
}

void BrowserEditSession::EndOfEdit() {
    if (ZuvuroStrings::AutomaticSaving && SaveEdit()) {
        MakeDirty(false);
        w_.Preview.ChargerImage();
    } else {
        // Also when the save was refused: the edit stays, shown as such.
        MakeDirty(true);
        w_.Preview.ReChargerImage();
    }
}

void BrowserEditSession::TakeEditedPicture(const Ref<Picture> &picture) {
    if (!picture)
        throw NilObjectException(QStringLiteral("the edited picture could not be made"));
    ZuvuroStrings::PicPreview = picture;
}

void BrowserEditSession::UndoToggle(bool fromMenu) {
    w_.Preview.PictureToEdit();
    if (!fromMenu && !ZuvuroStrings::PicPreview)
        return;
    bool swapped = false;
    if (CancelState) {
        if (ZuvuroStrings::PicTravail) {
            ZuvuroStrings::PicPreview = ZuvuroStrings::PicTravail;
            ZuvuroStrings::Dirty = DirtyBeforeUndo;
            swapped = true;
        }
    } else if (ZuvuroFichiers::SelectedFolder && ZuvuroStrings::PicPreview &&
               ZuvuroStrings::LastIndex >= 0) {
        const Ref<Picture> stored = OpenAsPicture(ShownFile());
        if (!stored && !fromMenu)
            throw NilObjectException(QStringLiteral("the picture's file does not open"));
        if (stored) {
            ZuvuroStrings::PicTravail = ZuvuroStrings::PicPreview;
            ZuvuroStrings::PicPreview = stored;
            DirtyBeforeUndo = ZuvuroStrings::Dirty;
            ZuvuroStrings::Dirty = false;
            swapped = true;
        }
    }
    w_.Preview.ResizeThenRefreshPicture();
    // Only a real swap turns the toggle: a turn without one would later
    // bring back a set-aside picture of another item.
    if (swapped)
        CancelState = !CancelState;
    w_.Tools.ShowStates();
}

void BrowserEditSession::SaveItem() {
    if (ZuvuroStrings::PicPreview && SavePreviewImage())
        MakeDirty(false);
}

void BrowserEditSession::RestoreItem() {
    if (!w_.Preview.PictureToEdit())
        return;
    const Ref<FolderItem> file = ShownFile();
    if (!ZuvuroFichiers::IsThereOriginal(file))
        return;
    const Ref<FolderItem> originals = ZuvuroFichiers::CalculerDossierSpecial(
        ZuvuroFichiers::OriginalsFolderName, ZuvuroFichiers::SelectedFolder);
    const Ref<FolderItem> backup = originals ? originals->Child(file->Name()) : Ref<FolderItem>();
    if (!backup || !backup->Exists())
        return;
    const Ref<Picture> original = OpenAsPicture(backup);
    if (!original)
        throw NilObjectException(QStringLiteral("the backup does not open"));
    ZuvuroStrings::PicTravail = ZuvuroStrings::PicPreview;
    ZuvuroStrings::PicPreview = original;
    MarkEdit();
    w_.Preview.ResizeThenRefreshPicture();
}

void BrowserEditSession::CropItem() {
    if (!cropping_) {
        if (!w_.Preview.PictureToEdit())
            return;
        cropping_ = true;
        w_.Tools.ShowStates();
        StartX = StartY = LastX = LastY = 0;
        // Chosen by the keys, the arrows go on with the selection: it starts
        // as the whole picture and the canvas takes the keyboard.
        if (Keyboard::LastPressWasKey() || w_.CvPreview->HasFocus()) {
            Select(PreviewFit::WholePicture(w_.Preview.Fit));
            w_.CvPreview->SetFocus();
        }
        return;
    }
    const Ref<Picture> picture = w_.Preview.PictureToEdit();
    // Mapped with the fit of now: a turn since the drag may leave part of
    // the selection off the picture, which the mapping drops.
    const QRect selection = PreviewFit::Selection(QPoint(StartX, StartY), QPoint(LastX, LastY));
    const QRect pixels = PreviewFit::PictureRect(selection, w_.Preview.Fit);
    const bool changes =
        picture && !pixels.isEmpty() && pixels != QRect(0, 0, picture->Width(), picture->Height());
    if (changes) {
        // Copied from the picture itself, not from the preview's framed
        // copy, whose outline is no part of the picture.
        Ref<Picture> cropped = NewPicture(pixels.width(), pixels.height(), 32);
        if (cropped)
            cropped->Graphics().DrawPicture(*picture, 0, 0, pixels.width(), pixels.height(),
                                            pixels.x(), pixels.y(), pixels.width(),
                                            pixels.height());
        TakeEditedPicture(cropped);
        EndOfEdit();
    } else {
        // No selection, or all of it: the picture is as it was.
        w_.CvPreview->Refresh();
    }
    EndCropMode();
}

void BrowserEditSession::EndCropMode() {
    if (!cropping_)
        return;
    cropping_ = false;
    w_.Tools.ShowStates();
    // The selection is shown no more.
    w_.CvPreview->Refresh();
}

void BrowserEditSession::ZoomItem() {
    // The magnifier shows the full pixels.
    if (!ZuvuroInterface::ZoomWindowVisible)
        w_.Preview.PictureToEdit();
    if (!ZuvuroStrings::PicPreview) {
        ZuvuroInterface::ZoomWindowVisible = false;
        return;
    }
    if (ZuvuroInterface::ZoomWindowVisible) {
        Magnifier::Close();
        w_.CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
    } else {
        Magnifier::Open();
        w_.Preview.ShowMagnifierCursor(false);
    }
}

void BrowserEditSession::TransformItem(Ref<Picture> (*transform)(const Ref<Picture> &)) {
    if (!w_.Preview.PictureToEdit())
        return;
    TakeEditedPicture(transform(ZuvuroStrings::PicPreview));
    EndOfEdit();
}

void BrowserEditSession::SheetItem(Sheet sheet) {
    using PictureSheets::SheetEnd;
    if (!w_.Preview.PictureToEdit())
        return;
    SheetEnd end = SheetEnd::Cancelled;
    switch (sheet) {
    case Sheet::Size:
        end = PictureSheets::OpenSizeDialog(w_);
        break;
    case Sheet::Canvas:
        end = PictureSheets::OpenCanvasDialog(w_);
        break;
    case Sheet::Contrast:
        end = PictureSheets::OpenContrastDialog(w_);
        break;
    }
    // Read back from the file only when the sheet wrote it; a sheet dropped
    // because the preview moved on leaves that other picture alone.
    if (end == SheetEnd::Saved)
        w_.Preview.ChargerImage();
    else if (end != SheetEnd::Dropped)
        w_.Preview.ReChargerImage();
}

bool BrowserEditSession::PressCrop(int x, int y) {
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    const bool onPicture = fit.l <= x && x <= fit.l + fit.ww && fit.t <= y && y <= fit.t + fit.hh;
    if (!onPicture)
        return false;
    StartX = LastX = x;
    StartY = LastY = y;
    DrawMask();
    // A new selection starts: the one shown before goes.
    ShowSelection();
    return true;
}

void BrowserEditSession::DragCrop(int x, int y) {
    if (!cropping_ || (x == LastX && y == LastY))
        return;
    const QPoint corner = PreviewFit::OnPicture(w_.Preview.Fit, x, y);
    LastX = corner.x();
    LastY = corner.y();
    ShowSelection();
}

bool BrowserEditSession::KeyCrop(const QString &key) {
    if (!cropping_ || key.size() != 1)
        return false;
    int dx = 0, dy = 0;
    switch (key.at(0).unicode()) {
    case KeyCode::Return:
    case KeyCode::Enter:
        CropItem();
        return true;
    case KeyCode::LeftArrow:
        dx = -1;
        break;
    case KeyCode::RightArrow:
        dx = 1;
        break;
    case KeyCode::UpArrow:
        dy = -1;
        break;
    case KeyCode::DownArrow:
        dy = 1;
        break;
    case u' ':
        // Not a press in the middle of the canvas, which would start a
        // selection of nothing there.
        return true;
    default:
        return false;
    }
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    const QRect from = HasSelection()
                           ? PreviewFit::Selection(QPoint(StartX, StartY), QPoint(LastX, LastY))
                           : PreviewFit::WholePicture(fit);
    const int step = Keyboard::AsyncCommandKey() ? 10 : 1;
    Select(PreviewFit::KeyedSelection(from, fit, dx * step, dy * step, Keyboard::AsyncShiftKey()));
    return true;
}

void BrowserEditSession::CanvasFocused() {
    if (cropping_ && !HasSelection())
        Select(PreviewFit::WholePicture(w_.Preview.Fit));
}

void BrowserEditSession::Select(const QRect &selection) {
    StartX = selection.x();
    StartY = selection.y();
    LastX = selection.x() + selection.width();
    LastY = selection.y() + selection.height();
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    if (!PictureMask || PictureMask->Width() != fit.ww || PictureMask->Height() != fit.hh)
        DrawMask();
    ShowSelection();
}

void BrowserEditSession::ShowSelection() {
    // The canvas paints the selection with the picture, each time it
    // paints: a repaint for any other cause (a refit, the list's notice, the
    // window's own) shows it as well, so what the crop will take is always
    // what the user sees. Drawing a selection changes no pixel of the
    // picture, so it leaves the modified state alone; the crop itself marks
    // the edit.
    w_.CvPreview->Refresh();
}

void BrowserEditSession::DrawSelection(Graphics &g) {
    if (!cropping_)
        return;
    std::optional<QRect> drawn =
        PreviewFit::DrawnSelection(QPoint(StartX, StartY), QPoint(LastX, LastY));
    if (!drawn)
        return;
    // Only as far as it lies on the picture: after a turn or a refit the
    // crop takes no more than that.
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    drawn = drawn->intersected(PreviewFit::WholePicture(fit));
    if (drawn->isEmpty())
        return;
    if (!PictureMask || PictureMask->Width() != fit.ww || PictureMask->Height() != fit.hh)
        DrawMask();
    DrawCropSelection(g, *drawn);
}

void BrowserEditSession::DrawCropSelection(Graphics &g, const QRect &drawn) {
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    const Ref<Picture> &shown = w_.Preview.PictureSrc;
    const int rx = drawn.x(), ry = drawn.y(), rw = drawn.width(), rh = drawn.height();
    if (PictureMask)
        g.DrawPicture(*PictureMask, fit.l, fit.t);
    // The shown copy's pixels per canvas pixel.
    const double scale = shown && fit.ww > 0 ? double(shown->Width()) / fit.ww : 1.0;
    if (shown && rw > 1 && rh > 1)
        g.DrawPicture(*shown, rx + 1, ry + 1, rw - 1, rh - 1, int((rx - fit.l + 1) * scale),
                      int((ry - fit.t + 1) * scale), int((rw - 1) * scale), int((rh - 1) * scale));
    // The outline last, so that neither the veil nor the inside covers a
    // side of it.
    g.ForeColor = Color(200, 200, 200);
    g.DrawRect(rx, ry, rw, rh);
}

void BrowserEditSession::DrawMask() {
    // A dark layer about a quarter opaque: grey 192 of the mask lets a
    // quarter of the veil's colour through.
    const PreviewFit::Fit &fit = w_.Preview.Fit;
    PictureMask = NewPicture(fit.ww, fit.hh, 32);
    if (!PictureMask)
        return;
    Graphics &g = PictureMask->Graphics();
    g.ForeColor = Color(20, 20, 20);
    g.FillRect(0, 0, fit.ww, fit.hh);
    Graphics &mask = PictureMask->Mask(true)->Graphics();
    mask.ForeColor = Color(192, 192, 192);
    mask.FillRect(0, 0, fit.ww, fit.hh);
}
