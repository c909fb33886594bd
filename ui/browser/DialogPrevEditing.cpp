// The edits of the shown picture: the modified state, the one-step undo,
// saving over the file with a backup, restoring the backup, and the
// toolbar's crop, turns, mirrors, tones, sheets and magnifier.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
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
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/graphics/PictureFilters.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/viewer/PictureSheets.h"
#include "ui/viewer/ZoomWindow.h"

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

QString ExportFailed(const QString &name) {
    return Text("DialogPrev.TextSaveFailed",
                "The picture %1 could not be written; its file is as it was and the edits are "
                "kept.")
        .arg(name);
}

void SelectToolbarItem(const char *name, bool selected) {
    BrowserHooks::Call(BrowserHooks::WindowTargets().SelectToolbarItem, QString::fromLatin1(name),
                       selected);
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

} // namespace

void DialogPrevWindow::MakeDirty(bool dirty) {
    ZuvuroStrings::Dirty = dirty;
    ZuvuroInterface::EnableToolbarItem(QStringLiteral("save"), dirty);
    ZuvuroInterface::EnableToolbarItem(QStringLiteral("cancel"), dirty);
    CancelState = false;
}

bool DialogPrevWindow::SavePreviewImage() {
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
        if (!ZuvuroStrings::BackupImages) {
            // The originals folder is held to what the commands' backups are.
            if (!ZuvuroFichiers::BackupFolderAllowed(ZuvuroFichiers::SelectedFolder, kSaveCode))
                return;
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
        item->Chemin = written;
        // The list names the file the picture now lies in.
        if (ZuvuroStrings::LastIndex < ListPreview->ListCount())
            ListPreview->SetCell(ZuvuroStrings::LastIndex, 1, written->Name());
        ZuvuroStrings::ThumbsAvailable = false;
        ZuvuroStrings::Dirty = false;
        saved = true;
    });
    return saved;
}

void DialogPrevWindow::MarkEdit() {
    if (ZuvuroStrings::AutomaticSaving && SavePreviewImage())
        MakeDirty(false);
    else
        MakeDirty(true);
}

void DialogPrevWindow::EndOfEdit() {
    if (ZuvuroStrings::AutomaticSaving && SavePreviewImage()) {
        MakeDirty(false);
        ChargerImage();
    } else {
        // Also when the save was refused: the edit stays, shown as such.
        MakeDirty(true);
        ReChargerImage();
    }
}

void DialogPrevWindow::TakeEditedPicture(const Ref<Picture> &picture) {
    if (!picture)
        throw NilObjectException(QStringLiteral("the edited picture could not be made"));
    ZuvuroStrings::PicPreview = picture;
}

void DialogPrevWindow::UndoToggle(bool fromMenu) {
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
    ResizeThenRefreshPicture();
    // Only a real swap turns the toggle: a turn without one would later
    // bring back a set-aside picture of another item.
    if (swapped)
        CancelState = !CancelState;
}

bool DialogPrevWindow::_EditUndo_Action() {
    UndoToggle(true);
    return true;
}

void DialogPrevWindow::SaveItem() {
    if (ZuvuroStrings::PicPreview && SavePreviewImage())
        MakeDirty(false);
}

void DialogPrevWindow::RestoreItem() {
    if (!ZuvuroStrings::PicPreview)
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
    ResizeThenRefreshPicture();
}

void DialogPrevWindow::CropItem() {
    if (!Cropping) {
        if (!ZuvuroStrings::PicPreview)
            return;
        Cropping = true;
        SelectToolbarItem("crop", true);
        StartX = StartY = LastX = LastY = 0;
        return;
    }
    const Ref<Picture> picture = ZuvuroStrings::PicPreview;
    // Mapped with the fit of now: a turn since the drag may leave part of
    // the selection off the picture, which the mapping drops.
    const QRect selection = PreviewFit::Selection(QPoint(StartX, StartY), QPoint(LastX, LastY));
    const QRect pixels = PreviewFit::PictureRect(selection, Fit);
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
        CvPreview->Refresh();
    }
    EndCropMode();
}

void DialogPrevWindow::EndCropMode() {
    if (!Cropping)
        return;
    Cropping = false;
    SelectToolbarItem("crop", false);
}

void DialogPrevWindow::ZoomItem() {
    if (!ZuvuroStrings::PicPreview) {
        ZuvuroInterface::ZoomWindowVisible = false;
        return;
    }
    if (ZuvuroInterface::ZoomWindowVisible) {
        Magnifier::Close();
        CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
    } else {
        Magnifier::Open();
        ShowMagnifierCursor(false);
    }
}

void DialogPrevWindow::TransformItem(Ref<Picture> (*transform)(const Ref<Picture> &)) {
    if (!ZuvuroStrings::PicPreview)
        return;
    TakeEditedPicture(transform(ZuvuroStrings::PicPreview));
    EndOfEdit();
}

void DialogPrevWindow::SheetItem(Sheet sheet) {
    using PictureSheets::SheetEnd;
    if (!ZuvuroStrings::PicPreview)
        return;
    SheetEnd end = SheetEnd::Cancelled;
    switch (sheet) {
    case Sheet::Size:
        end = PictureSheets::OpenSizeDialog(*this);
        break;
    case Sheet::Canvas:
        end = PictureSheets::OpenCanvasDialog(*this);
        break;
    case Sheet::Contrast:
        end = PictureSheets::OpenContrastDialog(*this);
        break;
    }
    // Read back from the file only when the sheet wrote it; a sheet dropped
    // because the preview moved on leaves that other picture alone.
    if (end == SheetEnd::Saved)
        ChargerImage();
    else if (end != SheetEnd::Dropped)
        ReChargerImage();
}

bool DialogPrevWindow::RunEditItem(const QString &name) {
    for (const ToolbarRow &row : ToolbarRows())
        if (row.edit && name == QLatin1String(row.name)) {
            row.run(*this);
            return true;
        }
    return false;
}
