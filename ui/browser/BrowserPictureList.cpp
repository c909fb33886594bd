#include "ui/browser/BrowserPictureList.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/images/PictureEdits.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/EventHook.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/Menu.h"
#include "platform/DesktopPicture.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

#include <QKeyEvent>
#include <QTreeWidget>

namespace {

// Sets a flag for as long as it lives, and gives it back its former value.
class Holding {
  public:
    explicit Holding(bool &flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Holding() { flag_ = was_; }
    Holding(const Holding &) = delete;
    Holding &operator=(const Holding &) = delete;

  private:
    bool &flag_;
    const bool was_;
};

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
    // A window made while the list holds the pictures of a folder (or a
    // reader fills it) shows them, the current one selected; the rows of a
    // list that no folder holds wait for the window's refill, as the refill
    // makes none.
    if (ZuvuroFichiers::SelectedFolder || ZuvuroFichiers::ListRebuildRunning())
        while (w_.ListPreview->ListCount() < ZuvuroFichiers::MyImageFiles.Count())
            ListNextItem();
    FollowCurrent();
}

void BrowserPictureList::ImageListChanged(const ImageItemList::Notice &notice) {
    using Notice = ImageItemList::Notice;
    // A row removed or moved moves the list's selection: that is the image
    // list's doing, which its notice of the current picture then shows.
    const Holding holding(following_);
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
        if (notice.index < listed) {
            ShowItem(notice.index);
            // The preview follows its picture's file, which may be new.
            w_.Preview.ItemChanged(notice.index);
        }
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
    case Notice::Current:
        FollowCurrent();
        break;
    case Notice::Folder:
    case Notice::Pages:
        break;
    }
}

void BrowserPictureList::ListNextItem() {
    ListBox &rows = *w_.ListPreview;
    const int row = rows.ListCount();
    {
        const Holding holding(following_);
        rows.AddRow(QString());
        ShowItem(row);
    }
    // The current picture is shown as soon as its row is there.
    if (row == ZuvuroFichiers::MyImageFiles.Current())
        FollowCurrent();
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

void BrowserPictureList::FollowCurrent() {
    ListBox &rows = *w_.ListPreview;
    int current = ZuvuroFichiers::MyImageFiles.Current();
    if (current >= rows.ListCount())
        current = -1;
    if (rows.ListIndex() != current) {
        const Holding holding(following_);
        rows.SetListIndex(current);
    }
    w_.Preview.ShowItem(current);
}

void BrowserPictureList::RefreshPreview() {
    using namespace ZuvuroFichiers;
    // A reader filling the list fills it from the image list itself; a
    // refill meanwhile would show half a list.
    if (ListRebuildRunning())
        return;
    ZuvuroErreurs::Guard(QStringLiteral("RFRPRV"), [this] {
        // The shown picture is read again, its unsaved edit dropped.
        w_.Preview.Forget();
        {
            const Holding holding(following_);
            w_.ListPreview->DeleteAllRows();
        }
        if (SelectedFolder) {
            // The windows that follow the list hear of the items whose file
            // has gone before the rows are made.
            ForgetGonePictures();
            const int ticket = BeginListRebuild();
            struct End {
                int ticket;
                ~End() { EndListRebuild(ticket); }
            } end{ticket};
            while (w_.ListPreview->ListCount() < MyImageFiles.Count()) {
                ListNextItem();
                // The first picture is shown while the others are listed.
                if (w_.ListPreview->ListCount() == 1) {
                    MyImageFiles.SetCurrent(0);
                    FollowCurrent();
                }
                Yield();
                if (!IsCurrentRebuild(ticket))
                    return;
            }
        }
        if (w_.ListPreview->ListCount() == 0)
            MyImageFiles.SetCurrent(-1);
        FollowCurrent();
        const QString title = Doc ? Doc->Name() : ZuvuroStrings::TextUntitledDoc();
        w_.SetTitle(title);
        if (Ref<MenuBar> bar = MenuBar::Installed())
            if (Ref<MenuItem> item = bar->FindItem(QStringLiteral("MenuWindowMenuNoneOpen")))
                item->Text = title;
        w_.Preview.ResizeThenRefreshPicture();
    });
}

void BrowserPictureList::ListPreview_Change() {
    if (following_)
        return;
    const int row = w_.ListPreview->ListIndex();
    const int shown = ZuvuroFichiers::MyImageFiles.Current();
    if (row == shown)
        return;
    if (row >= 0 && ZuvuroStrings::Dirty && shown >= 0 &&
        w_.Preview.Edits.SettleEditedPicture() < 0) {
        // The edited picture stays shown, with its row selected.
        const Holding holding(following_);
        w_.ListPreview->SetListIndex(shown < w_.ListPreview->ListCount() ? shown : -1);
        return;
    }
    // The user's choice is the image list's current picture; the rows and
    // the preview follow its notice.
    ZuvuroFichiers::MyImageFiles.SetCurrent(row);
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
            ZuvuroFichiers::RenamePicture(row, w_.ListPreview->Cell(row, NameColumn));
            w_.ListPreview->SetCellType(row, NameColumn, ListBox::TypeDefault);
            w_.Preview.ResizeThenRefreshPicture();
            break;
        case DescriptionColumn:
            ZuvuroFichiers::DescribePicture(row, w_.ListPreview->Cell(row, DescriptionColumn));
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
    ZuvuroFichiers::ReorderPicture(old, target);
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
        ZuvuroFichiers::PublishPicture(row, !checked);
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
    for (const QString &marked : {ZuvuroStrings::Marked::TextMakeThisDesktopPicture(),
                                  ZuvuroInterface::Marked::TextRevealInFinder()}) {
        Ref<MenuItem> item = MakeRef<MenuItem>(QString(), QString());
        item->SetMarkedText(marked);
        base->Append(item);
    }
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

void BrowserPictureList::ActionCell(int row) {
    ZuvuroFichiers::PublishPicture(row, w_.ListPreview->CellCheck(row, PublishColumn));
}

void BrowserPictureList::CheckAll(bool checked) {
    ZuvuroFichiers::PublishAll(checked);
}

void BrowserPictureList::DeleteThisPicture() {
    const int k = w_.ListPreview->ListIndex();
    if (k >= 0)
        ZuvuroFichiers::TrashPicture(k);
}
