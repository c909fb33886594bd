#include "ui/browser/BrowserPictureList.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/OutputFolders.h"
#include "core/images/Thumbnails.h"
#include "core/images/Trash.h"
#include "core/images/WorkList.h"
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

// A picture a running command holds stays where it is: the user is told why.
bool HeldByACommand(const Ref<FolderItem> &file, const QString &place) {
    const QString why = ZuvuroFichiers::WhyPictureIsHeld(file);
    if (why.isEmpty())
        return false;
    ZuvuroErreurs::Message(AlertLevel::Stop, why, place);
    return true;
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

void BrowserPictureList::FollowImageList() {
    list_ = ZuvuroFichiers::MyImageFiles.Listen(
        [this](const ImageItemList::Notice &notice) { ImageListChanged(notice); });
    // A window made while a reader fills the list shows what it has read;
    // any other list waits for the window's refill (RefreshPreview).
    if (ZuvuroFichiers::ListRebuildRunning())
        while (w_.ListPreview->ListCount() < ZuvuroFichiers::MyImageFiles.Count())
            ListNextItem();
}

void BrowserPictureList::ImageListChanged(const ImageItemList::Notice &notice) {
    using Notice = ImageItemList::Notice;
    ListBox &rows = *w_.ListPreview;
    const int listed = rows.ListCount();
    switch (notice.kind) {
    case Notice::Cleared:
        rows.DeleteAllRows();
        break;
    case Notice::Appended:
        if (notice.index == listed)
            ListNextItem();
        break;
    case Notice::Changed:
        if (notice.index < listed)
            ShowItem(notice.index);
        break;
    case Notice::Moved:
        // An item that leaves the rows or comes into them keeps the rows the
        // first items of the list.
        if (notice.index < listed && notice.to < listed) {
            rows.MoveRow(notice.index, notice.to);
        } else if (notice.index < listed) {
            rows.RemoveRow(notice.index);
        } else if (notice.to < listed) {
            rows.InsertRow(notice.to, QString());
            ShowItem(notice.to);
        }
        break;
    case Notice::Removed:
        if (notice.index < listed)
            rows.RemoveRow(notice.index);
        break;
    }
}

void BrowserPictureList::ListNextItem() {
    ListBox &rows = *w_.ListPreview;
    const int row = rows.ListCount();
    rows.AddRow(QString());
    ShowItem(row);
    // The first picture is shown as soon as it is listed.
    if (row == 0 && ItemFileExists(ZuvuroFichiers::MyImageFiles(0)))
        rows.SetListIndex(0);
}

void BrowserPictureList::ShowItem(int row) {
    const ImageItemList::Item &item = ZuvuroFichiers::MyImageFiles(row);
    if (!item)
        return; // an empty slot keeps an empty row, so that row r stays item r
    ListBox &rows = *w_.ListPreview;
    rows.SetCellCheck(row, PublishColumn, item->Checked);
    rows.SetCell(row, NameColumn, item->Chemin ? item->Chemin->Name() : QString());
    rows.SetRowPicture(row, item->icon);
    rows.SetCell(row, DescriptionColumn, item->Description);
}

void BrowserPictureList::RefreshPreview() {
    using namespace ZuvuroFichiers;
    // A reader filling the list fills it from the image list itself; a
    // refill meanwhile would show half a list.
    if (ListRebuildRunning())
        return;
    ZuvuroErreurs::Guard(QStringLiteral("RFRPRV"), [this] {
        ZuvuroStrings::LastIndex = -1;
        w_.ListPreview->DeleteAllRows();
        ZuvuroStrings::PicPreview = nullptr;
        ZuvuroStrings::PicTravail = nullptr;
        w_.Preview.Edits.MakeDirty(false);
        if (SelectedFolder) {
            // An item whose file has gone leaves the image list, so that row
            // r keeps showing item r; the windows that follow the list hear
            // of it before the rows are made.
            for (int i = MyImageFiles.Ubound(); i >= 0; --i)
                if (!ItemFileExists(MyImageFiles(i)))
                    MyImageFiles.Remove(i);
            const int ticket = BeginListRebuild();
            struct End {
                int ticket;
                ~End() { EndListRebuild(ticket); }
            } end{ticket};
            while (w_.ListPreview->ListCount() < MyImageFiles.Count()) {
                ListNextItem();
                Yield();
                if (!IsCurrentRebuild(ticket))
                    return;
            }
        }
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
        case DescriptionColumn:
            // The row shows the description as it is kept, in one line.
            ZuvuroFichiers::MyImageFiles(row)->Description =
                OneLine(w_.ListPreview->Cell(row, DescriptionColumn));
            ZuvuroFichiers::MyImageFiles.Changed(row);
            break;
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
    // The move is made in the image list, which the rows follow: the list
    // control moves no row of its own (the answer true).
    const int old = w_.ListPreview->ListIndex();
    if (old < 0 || old >= ZuvuroFichiers::MyImageFiles.Count())
        return true;
    const int target = old < position ? position - 1 : position;
    if (target == old || target < 0 || target >= ZuvuroFichiers::MyImageFiles.Count())
        return true;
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
    ZuvuroFichiers::MyImageFiles.Move(old, target);
    return true;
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
        Publish(row, !checked);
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
    if (HeldByACommand(item->Chemin, kPlace))
        return false;
    const Ref<FolderItem> file = Copy(item->Chemin);
    const Ref<FolderItem> parent = file->Parent();
    // A skipped folder set to the source folder itself: nothing moves.
    if (parent && SameFolder(*parent, folder.get()))
        return true;
    const bool ready = folder->Exists() ? folder->Directory() : folder->CreateAsFolder();
    const QString from = file->NativePath();
    const ZuvuroFichiers::FileIdentity identity = ZuvuroFichiers::IdentityOf(from);
    if (ready && file->MoveFileTo(folder)) {
        ZuvuroFichiers::NoteOwnMove(from, file->NativePath(), identity);
        item->Chemin = file;
        return true;
    }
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
    Publish(row, w_.ListPreview->CellCheck(row, PublishColumn));
}

void BrowserPictureList::Publish(int row, bool wanted) {
    const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
    bool moved = false;
    if (!wanted && item->Checked)
        moved = UnpublishMove(row);
    else if (wanted && !item->Checked)
        moved = PublishMove(row);
    // The check box shows where the picture lies: moved, or put back after
    // a refusal. A box that already showed it tells nobody.
    const ListBox &rows = *w_.ListPreview;
    const bool shown =
        row < rows.ListCount() && rows.CellCheck(row, PublishColumn) == item->Checked;
    if (moved || !shown)
        ZuvuroFichiers::MyImageFiles.Changed(row);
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
            Publish(i, checked);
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
    if (HeldByACommand(file, kPlace)) {
        ZuvuroFichiers::MyImageFiles.Changed(row); // the row shows the name it keeps
        return;
    }
    // One file name, never over another file (the rename refuses an
    // existing name).
    if (Files::HasControlCharacter(newName)) {
        w_.ListPreview->SetCell(row, NameColumn, oldName);
        ZuvuroErreurs::Message(
            AlertLevel::Stop,
            ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(newName)), kPlace);
        return;
    }
    const QString from = file->NativePath();
    const ZuvuroFichiers::FileIdentity identity = ZuvuroFichiers::IdentityOf(from);
    if (!Files::IsOneComponent(newName) || !file->SetName(newName)) {
        ZuvuroFichiers::MyImageFiles.Changed(row); // the row shows the name it keeps
        ZuvuroErreurs::Message(AlertLevel::Stop, PictureNotRenamed(), kPlace);
        return;
    }
    ZuvuroFichiers::NoteOwnMove(from, file->NativePath(), identity);
    const Ref<FolderItem> mini = item->Mini;
    item->Chemin = file;
    ZuvuroFichiers::MyImageFiles.Changed(row);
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
    if (HeldByACommand(item->Chemin, QStringLiteral("BVLRMV")))
        return;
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
            MyImageFiles.Changed(k);
        }
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroStrings::TextUnableDelete(),
                               QStringLiteral("BVLRMV"));
        return;
    }
    if (IsThumbnailToTouch(item->Mini))
        item->Mini->Delete();
    int &shown = ZuvuroStrings::LastIndex;
    if (shown == k)
        shown = -1;
    else if (shown > k)
        --shown;
    MyImageFiles.Remove(k); // its row with it
    const int count = w_.ListPreview->ListCount();
    const int next = k < count ? k : k - 1;
    if (next >= 0)
        w_.ListPreview->SetListIndex(next);
    SaveDescriptionsToFile();
    w_.Preview.ResizeThenRefreshPicture();
    ZuvuroStrings::DirtyDoc = true;
    w_.SetModified(true);
}
