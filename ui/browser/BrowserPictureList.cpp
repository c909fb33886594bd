#include "ui/browser/BrowserPictureList.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/Thumbnails.h"
#include "core/images/Trash.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/Menu.h"
#include "persistence/DocumentCommands.h"
#include "platform/DesktopPicture.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// A description is one line of the descriptions file: a line break typed
// or pasted into it becomes a blank.
QString OneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

bool ItemFileExists(const ImageItemList::Item &item) {
    return item && item->Chemin && item->Chemin->Exists();
}

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString NotSkipped() {
    return Text("DialogPrev.TextNotSkipped",
                "The picture stays published: it could not be moved into the skipped folder, "
                "which may already hold a file of its name.");
}

QString NotPublished() {
    return Text("DialogPrev.TextNotPublished",
                "The picture stays unpublished: it could not be moved back into the source "
                "folder, which may already hold a file of its name.");
}

QString PictureNotRenamed() {
    return Text("DialogPrev.TextPictureNotRenamed",
                "The picture keeps its name: the new name is taken by another file of its "
                "folder, or it is no file name (at most 255 bytes, without \"/\").");
}

const QString kPlace = QStringLiteral("SVDSCK");

// A second reference to the same item, which an operation may move while
// the first still names the item where it was.
Ref<FolderItem> Copy(const Ref<FolderItem> &item) {
    return GetFolderItem(item.get().NativePath());
}

bool SameFolder(const FolderItem &a, const FolderItem &b) {
    return a.AbsolutePath() == b.AbsolutePath() || (a.Exists() && a.SameItem(b));
}

// True when file is the picture or movie of some item of the image list: a
// thumbnail of that name (thumbnails kept beside the pictures, without an
// affix) is that picture and must not be touched as a thumbnail.
bool IsSomePicture(const FolderItem &file) {
    for (const ImageItemList::Item &item : ZuvuroFichiers::MyImageFiles)
        if (item && item->Chemin && item->Chemin->AbsolutePath() == file.AbsolutePath())
            return true;
    return false;
}

bool IsThumbnailToTouch(const Ref<FolderItem> &mini) {
    return mini && mini->Exists() && !mini->Directory() && !IsSomePicture(*mini);
}

void MakeThumbnail(const Ref<FolderItem> &mini, const Ref<FolderItem> &picture) {
    ZuvuroFichiers::CreateOneMini(mini, picture, ZuvuroFichiers::ImageQuality,
                                  ZuvuroStrings::Taille, ZuvuroStrings::Size4Thumbs);
}

} // namespace

void BrowserPictureList::ListPreview_Open() {
    w_.ListPreview->SetColumnType(PublishColumn, ListBox::TypeCheckbox);
    w_.ListPreview->SetColumnType(DescriptionColumn, ListBox::TypeEditable);
    w_.ListPreview->SetHeading(PublishColumn, QStringLiteral(" "));
    w_.ListPreview->SetHeading(NameColumn, ZuvuroInterface::CaptionImage());
    w_.ListPreview->SetHeading(DescriptionColumn, ZuvuroInterface::CaptionDescription());
    // F2, the desktop's key for a rename, starts the rename of the selected
    // picture as a double click does, unless the arrows took the keyboard
    // to its description, which F2 then edits.
    detail::EventHook::Install(w_.ListPreview->Tree(), [this](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F2 || key->modifiers() != Qt::NoModifier)
            return false;
        if (w_.ListPreview->Tree()->currentIndex().column() == DescriptionColumn)
            return false;
        ListPreview_DoubleClick();
        return true;
    });
}

void BrowserPictureList::RefreshPreview() {
    using namespace ZuvuroFichiers;
    // A reader filling the list fills it from the image list itself; a
    // refill meanwhile would show half a list.
    if (ListRebuildRunning())
        return;
    const int ticket = BeginListRebuild();
    struct End {
        int ticket;
        ~End() { EndListRebuild(ticket); }
    } end{ticket};
    ZuvuroErreurs::Guard(QStringLiteral("RFRPRV"), [this, ticket] {
        ZuvuroStrings::LastIndex = -1;
        w_.ListPreview->DeleteAllRows();
        ZuvuroStrings::PicPreview = nullptr;
        ZuvuroStrings::PicTravail = nullptr;
        w_.Preview.Edits.MakeDirty(false);
        if (SelectedFolder) {
            int i = 0;
            while (i < MyImageFiles.Count()) {
                const ImageItemList::Item item = MyImageFiles(i);
                // An item whose file has gone leaves the image list, so that
                // row r keeps showing item r.
                if (!ItemFileExists(item)) {
                    MyImageFiles.Remove(i);
                } else {
                    w_.ListPreview->AddRow(QString());
                    w_.ListPreview->SetCell(i, NameColumn, item->Chemin->Name());
                    w_.ListPreview->SetRowPicture(i, item->icon);
                    w_.ListPreview->SetCellCheck(i, PublishColumn, item->Checked);
                    w_.ListPreview->SetCell(i, DescriptionColumn, item->Description);
                    if (i == 0)
                        w_.ListPreview->SetListIndex(0);
                    ++i;
                }
                n = MyImageFiles.Count() - 1;
                Yield();
                if (!IsCurrentRebuild(ticket))
                    return;
            }
        }
        n = MyImageFiles.Count() - 1;
        const QString title = Doc ? Doc->Name() : ZuvuroStrings::TextUntitledDoc();
        w_.SetTitle(title);
        if (Ref<MenuBar> bar = MenuBar::Installed())
            if (Ref<MenuItem> item = bar->FindItem(QStringLiteral("MenuWindowMenuNoneOpen")))
                item->Text = title;
        w_.Preview.ResizeThenRefreshPicture();
    });
}

void BrowserPictureList::ListPreview_Change() {
    if (puttingSelectionBack_)
        return;
    const int row = w_.ListPreview->ListIndex();
    if (row >= 0) {
        const int shown = ZuvuroStrings::LastIndex;
        if (ZuvuroStrings::Dirty && shown >= 0 && shown != row &&
            w_.Preview.Edits.SettleEditedPicture() < 0) {
            // The edited picture stays shown, with its row selected.
            puttingSelectionBack_ = true;
            struct Done {
                bool &flag;
                ~Done() { flag = false; }
            } done{puttingSelectionBack_};
            w_.ListPreview->SetListIndex(shown < w_.ListPreview->ListCount() ? shown : -1);
            return;
        }
        w_.Preview.Edits.EndCropMode();
        w_.Preview.ChargerImage();
    } else {
        w_.Preview.ShowNothing();
    }
    if (!w_.Preview.Edits.Cropping())
        w_.Preview.ReChargerImage();
}

void BrowserPictureList::ListPreview_CellAction(int row, int column) {
    const bool done = ZuvuroErreurs::Guard(QStringLiteral("SVDSCK"), [this, row, column] {
        ZuvuroStrings::DirtyDoc = true;
        w_.SetModified(true);
        switch (column) {
        case PublishColumn:
            ActionCell(row);
            break;
        case NameColumn:
            RenamePicture(row);
            w_.ListPreview->SetCellType(row, NameColumn, ListBox::TypeDefault);
            w_.Preview.ResizeThenRefreshPicture();
            break;
        case DescriptionColumn: {
            const QString text = OneLine(w_.ListPreview->Cell(row, DescriptionColumn));
            if (text != w_.ListPreview->Cell(row, DescriptionColumn))
                w_.ListPreview->SetCell(row, DescriptionColumn, text);
            ZuvuroFichiers::MyImageFiles(row)->Description = text;
            break;
        }
        default:
            break;
        }
        ZuvuroFichiers::SaveDescriptionsToFile();
    });
    if (!done)
        ZuvuroInterface::FixNullProgress();
}

void BrowserPictureList::ListPreview_DoubleClick() {
    const int row = w_.ListPreview->ListIndex();
    if (row < 0)
        return;
    w_.ListPreview->SetCellType(row, NameColumn, ListBox::TypeEditable);
    w_.ListPreview->EditCell(row, NameColumn);
}

bool BrowserPictureList::ListPreview_SortColumn(int) {
    // The list's order is the image list's, the gallery's order.
    return true;
}

bool BrowserPictureList::ListPreview_DragReorderRows(int position, int) {
    const int old = w_.ListPreview->ListIndex();
    if (old < 0 || old >= ZuvuroFichiers::MyImageFiles.Count())
        return false;
    const int target = old < position ? position - 1 : position;
    if (target == old || target < 0 || target >= ZuvuroFichiers::MyImageFiles.Count())
        return false;
    auto &files = ZuvuroFichiers::MyImageFiles;
    const ImageItemList::Item item = files(old);
    files.Remove(old);
    files.Insert(target, item);
    // The shown picture keeps its number: a later save writes to its file.
    int &shown = ZuvuroStrings::LastIndex;
    if (shown == old)
        shown = target;
    else if (old < shown && shown <= target)
        --shown;
    else if (target <= shown && shown < old)
        ++shown;
    // The order is the gallery's: a document keeps it, so it is a change to
    // save.
    ZuvuroStrings::DirtyDoc = true;
    w_.SetModified(true);
    return false;
}

bool BrowserPictureList::ListPreview_KeyDown(const QString &key) {
    const int row = w_.ListPreview->ListIndex();
    if (row < 0 || key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case u' ': {
        const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
        const bool checked = w_.ListPreview->CellCheck(row, PublishColumn);
        if (checked != item->Checked)
            break;
        w_.ListPreview->SetCellCheck(row, PublishColumn, !checked);
        ActionCell(row);
        // The descriptions file lists the published pictures first: it
        // follows every move, as after a click.
        ZuvuroFichiers::SaveDescriptionsToFile();
        // The list would toggle the box once more.
        return true;
    }
    case KeyCode::Backspace:
        DeleteThisPicture();
        break;
    default:
        break;
    }
    return false;
}

bool BrowserPictureList::ListPreview_ConstructContextualMenu(const Ref<MenuItem> &base, int, int) {
    if (w_.ListPreview->ListIndex() < 0)
        return false;
    base->Append(MakeRef<MenuItem>(QString(), ZuvuroStrings::TextMakeThisDesktopPicture()));
    base->Append(MakeRef<MenuItem>(QString(), ZuvuroInterface::TextRevealInFinder()));
    return true;
}

bool BrowserPictureList::ListPreview_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = w_.ListPreview->ListIndex();
    if (row < 0)
        return false;
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(row)->Chemin;
    if (item->Text == ZuvuroStrings::TextMakeThisDesktopPicture())
        SetDesktopPictureMBS(file);
    else if (item->Text == ZuvuroInterface::TextRevealInFinder())
        BrowserHooks::Call(BrowserHooks::WindowTargets().RevealItem, file);
    return false;
}

bool BrowserPictureList::MovePicture(int row, const Ref<FolderItem> &folder,
                                     const QString &refusal) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const Ref<FolderItem> file = Copy(item->Chemin);
    const Ref<FolderItem> parent = file->Parent();
    // A skipped folder set to the source folder itself: nothing moves.
    if (parent && SameFolder(*parent, folder.get()))
        return true;
    const bool ready = folder->Exists() ? folder->Directory() : folder->CreateAsFolder();
    if (ready && file->MoveFileTo(folder)) {
        item->Chemin = file;
        return true;
    }
    w_.ListPreview->SetCellCheck(row, PublishColumn, item->Checked);
    ZuvuroErreurs::Message(AlertLevel::Stop, refusal, kPlace);
    return false;
}

bool BrowserPictureList::UnpublishMove(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    // The skipped folder is held to what the commands' folders are: a link
    // that leads it out of the picture folder moves nothing unasked.
    if (!ZuvuroFichiers::SkippedFolderAllowed(ZuvuroFichiers::SelectedFolder, kPlace)) {
        w_.ListPreview->SetCellCheck(row, PublishColumn, item->Checked);
        return false;
    }
    if (!MovePicture(row, ZuvuroFichiers::SkippedFolderItem, NotSkipped()))
        return false;
    item->Checked = false;
    return true;
}

bool BrowserPictureList::PublishMove(int row) {
    using namespace ZuvuroFichiers;
    const ImageItemList::Item item = MyImageFiles(row);
    if (!MovePicture(row, SelectedFolder, NotPublished()))
        return false;
    item->Checked = true;
    item->Mini = TheMini(item->Chemin);
    if (ZuvuroStrings::ThumbsAvailable && item->Mini && !item->Mini->Exists())
        MakeThumbnail(item->Mini, item->Chemin);
    // An empty skipped folder goes; the system keeps one that holds
    // anything, hidden items included.
    const Ref<FolderItem> skipped = SkippedFolderItem;
    if (skipped && skipped->Exists() && skipped->Directory() && skipped->Count() == 0 &&
        !SameFolder(*skipped, SelectedFolder.get()))
        skipped->Delete();
    return true;
}

void BrowserPictureList::ActionCell(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const bool wanted = w_.ListPreview->CellCheck(row, PublishColumn);
    if (!wanted && item->Checked)
        UnpublishMove(row);
    else if (wanted && !item->Checked)
        PublishMove(row);
}

void BrowserPictureList::CheckAll(bool checked) {
    if (!ZuvuroFichiers::SelectedFolder)
        return;
    // The descriptions are matched to the pictures by their order in the
    // folders, which every move changes: the file follows the moves made,
    // also those before a failure that stops the loop.
    auto keepDescriptions = [] { ZuvuroFichiers::SaveDescriptionsToFile(); };
    try {
        // A worker may change the image list while the loop gives way, so
        // its end is read again at every pass; item i is row i.
        for (int i = 0; i <= ZuvuroFichiers::n; ++i) {
            w_.ListPreview->SetCellCheck(i, PublishColumn, checked);
            ActionCell(i);
            Yield();
        }
    } catch (...) {
        keepDescriptions();
        throw;
    }
    keepDescriptions();
}

void BrowserPictureList::RenamePicture(int row) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    const Ref<FolderItem> file = Copy(item->Chemin);
    const QString oldName = file->Name();
    const QString newName = w_.ListPreview->Cell(row, NameColumn);
    if (newName == oldName)
        return;
    // One file name, never over another file (the rename refuses an
    // existing name).
    if (Files::HasControlCharacter(newName)) {
        w_.ListPreview->SetCell(row, NameColumn, oldName);
        ZuvuroErreurs::Message(
            AlertLevel::Stop,
            ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(newName)), kPlace);
        return;
    }
    if (!Files::IsOneComponent(newName) || !file->SetName(newName)) {
        w_.ListPreview->SetCell(row, NameColumn, oldName);
        ZuvuroErreurs::Message(AlertLevel::Stop, PictureNotRenamed(), kPlace);
        return;
    }
    const Ref<FolderItem> mini = item->Mini;
    item->Chemin = file;
    if (!IsThumbnailToTouch(mini))
        return;
    const QString miniName = ZuvuroFichiers::TheMiniName(file);
    const Ref<FolderItem> thumb = Copy(mini);
    // A thumbnail whose new name is taken stays as it was; the next build
    // of the pages makes the renamed picture's own.
    if (miniName.isEmpty() || !thumb->SetName(miniName))
        return;
    item->Mini = thumb;
    MakeThumbnail(thumb, file);
}

void BrowserPictureList::DeleteThisPicture() {
    using namespace ZuvuroFichiers;
    const int k = w_.ListPreview->ListIndex();
    if (k < 0)
        return;
    const ImageItemList::Item item = MyImageFiles(k);
    if (!item->Chemin || !item->Chemin->Exists())
        return;
    // The edits of a picture that leaves the list must not be saved over the
    // picture that takes its place.
    if (k == ZuvuroStrings::LastIndex && ZuvuroStrings::Dirty)
        w_.Preview.Edits.MakeDirty(false);
    const Ref<FolderItem> file = Copy(item->Chemin);
    if (!MoveFileToTrash(file)) {
        // The move may have given the file a free name before the Trash
        // refused it: the item and its row follow the file.
        if (file->Exists()) {
            item->Chemin = file;
            w_.ListPreview->SetCell(k, NameColumn, file->Name());
        }
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroStrings::TextUnableDelete(),
                               QStringLiteral("BVLRMV"));
        return;
    }
    if (IsThumbnailToTouch(item->Mini))
        item->Mini->Delete();
    MyImageFiles.Remove(k);
    n = MyImageFiles.Count() - 1;
    int &shown = ZuvuroStrings::LastIndex;
    if (shown == k)
        shown = -1;
    else if (shown > k)
        --shown;
    w_.ListPreview->RemoveRow(k);
    const int count = w_.ListPreview->ListCount();
    const int next = k < count ? k : k - 1;
    if (next >= 0)
        w_.ListPreview->SetListIndex(next);
    SaveDescriptionsToFile();
    w_.Preview.ResizeThenRefreshPicture();
    ZuvuroStrings::DirtyDoc = true;
    w_.SetModified(true);
}
