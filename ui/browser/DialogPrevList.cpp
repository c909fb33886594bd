// The picture list: its refill from the image list, the selection, the
// cells, the reorder, the keys and the contextual menu.
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/EventHook.h"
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

} // namespace

void DialogPrevWindow::ListPreview_Open() {
    ListPreview->SetColumnType(0, ListBox::TypeCheckbox);
    ListPreview->SetColumnType(2, ListBox::TypeEditable);
    ListPreview->SetHeading(0, QStringLiteral(" "));
    ListPreview->SetHeading(1, ZuvuroInterface::CaptionImage());
    ListPreview->SetHeading(2, ZuvuroInterface::CaptionDescription());
    // F2, the desktop's key for a rename, starts the rename of the selected
    // picture as a double click does, unless the arrows took the keyboard
    // to its description, which F2 then edits.
    detail::EventHook::Install(ListPreview->Tree(), [this](QObject *, QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F2 || key->modifiers() != Qt::NoModifier)
            return false;
        if (ListPreview->Tree()->currentIndex().column() == 2)
            return false;
        ListPreview_DoubleClick();
        return true;
    });
}

void DialogPrevWindow::RefreshPreview() {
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
        ListPreview->DeleteAllRows();
        ZuvuroStrings::PicPreview = nullptr;
        ZuvuroStrings::PicTravail = nullptr;
        MakeDirty(false);
        if (SelectedFolder) {
            int i = 0;
            while (i < MyImageFiles.Count()) {
                const ImageItemList::Item item = MyImageFiles(i);
                // An item whose file has gone leaves the image list, so that
                // row r keeps showing item r.
                if (!ItemFileExists(item)) {
                    MyImageFiles.Remove(i);
                } else {
                    ListPreview->AddRow(QString());
                    ListPreview->SetCell(i, 1, item->Chemin->Name());
                    ListPreview->SetRowPicture(i, item->icon);
                    ListPreview->SetCellCheck(i, 0, item->Checked);
                    ListPreview->SetCell(i, 2, item->Description);
                    if (i == 0)
                        ListPreview->SetListIndex(0);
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
        SetTitle(title);
        if (Ref<MenuBar> bar = MenuBar::Installed())
            if (Ref<MenuItem> item = bar->FindItem(QStringLiteral("MenuWindowMenuNoneOpen")))
                item->Text = title;
        ResizeThenRefreshPicture();
    });
}

void DialogPrevWindow::ListPreview_Change() {
    if (puttingSelectionBack_)
        return;
    const int row = ListPreview->ListIndex();
    if (row >= 0) {
        const int shown = ZuvuroStrings::LastIndex;
        if (ZuvuroStrings::Dirty && shown >= 0 && shown != row && SettleEditedPicture() < 0) {
            // The edited picture stays shown, with its row selected.
            puttingSelectionBack_ = true;
            struct Done {
                bool &flag;
                ~Done() { flag = false; }
            } done{puttingSelectionBack_};
            ListPreview->SetListIndex(shown < ListPreview->ListCount() ? shown : -1);
            return;
        }
        EndCropMode();
        ChargerImage();
    } else {
        ZuvuroStrings::LastIndex = -1;
        PictureSrc = nullptr;
        ZuvuroStrings::PicPreview = nullptr;
        MoviePreview = nullptr;
        MoviePlayerPreview->SetMovieFile(QString());
        MoviePlayerPreview->SetVisible(false);
        ResizeThenRefreshPicture();
    }
    if (!Cropping)
        ReChargerImage();
}

void DialogPrevWindow::ListPreview_CellAction(int row, int column) {
    const bool done = ZuvuroErreurs::Guard(QStringLiteral("SVDSCK"), [this, row, column] {
        ZuvuroStrings::DirtyDoc = true;
        SetModified(true);
        switch (column) {
        case 0:
            ActionCell(row);
            break;
        case 1:
            RenamePicture(row);
            ListPreview->SetCellType(row, 1, ListBox::TypeDefault);
            ResizeThenRefreshPicture();
            break;
        case 2: {
            const QString text = OneLine(ListPreview->Cell(row, 2));
            if (text != ListPreview->Cell(row, 2))
                ListPreview->SetCell(row, 2, text);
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

void DialogPrevWindow::ListPreview_DoubleClick() {
    const int row = ListPreview->ListIndex();
    if (row < 0)
        return;
    ListPreview->SetCellType(row, 1, ListBox::TypeEditable);
    ListPreview->EditCell(row, 1);
}

bool DialogPrevWindow::ListPreview_SortColumn(int) {
    // The list's order is the image list's, the gallery's order.
    return true;
}

bool DialogPrevWindow::ListPreview_DragReorderRows(int position, int) {
    const int old = ListPreview->ListIndex();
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
    SetModified(true);
    return false;
}

bool DialogPrevWindow::ListPreview_KeyDown(const QString &key) {
    const int row = ListPreview->ListIndex();
    if (row < 0 || key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case 32: {
        const ImageItemList::Item item = ZuvuroFichiers::MyImageFiles(row);
        const bool checked = ListPreview->CellCheck(row, 0);
        if (checked != item->Checked)
            break;
        ListPreview->SetCellCheck(row, 0, !checked);
        ActionCell(row);
        // The descriptions file lists the published pictures first: it
        // follows every move, as after a click.
        ZuvuroFichiers::SaveDescriptionsToFile();
        // The list would toggle the box once more.
        return true;
    }
    case 8:
        DeleteThisPicture();
        break;
    default:
        break;
    }
    return false;
}

bool DialogPrevWindow::ListPreview_ConstructContextualMenu(const Ref<MenuItem> &base, int, int) {
    if (ListPreview->ListIndex() < 0)
        return false;
    base->Append(MakeRef<MenuItem>(QString(), ZuvuroStrings::TextMakeThisDesktopPicture()));
    base->Append(MakeRef<MenuItem>(QString(), ZuvuroInterface::TextRevealInFinder()));
    return true;
}

bool DialogPrevWindow::ListPreview_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = ListPreview->ListIndex();
    if (row < 0)
        return false;
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(row)->Chemin;
    if (item->Text == ZuvuroStrings::TextMakeThisDesktopPicture())
        SetDesktopPictureMBS(file);
    else if (item->Text == ZuvuroInterface::TextRevealInFinder())
        BrowserHooks::Call(BrowserHooks::WindowTargets().RevealItem, file);
    return false;
}
