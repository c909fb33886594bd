// The folder pane: the folder browser and the favourites.
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FileIcons.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/Menu.h"
#include "persistence/DocumentCommands.h"
#include "persistence/SourceFolder.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

namespace {

Ref<MenuItem> NewItem(const QString &text) {
    return MakeRef<MenuItem>(QString(), text);
}

QString FolderRenameRefused() {
    return Localization::GetLocalizedString(
        QStringLiteral("DialogPrev.TextFolderNotRenamed"),
        QStringLiteral("The folder keeps its name: the new name is taken by another item of "
                       "its folder, or it is no file name (at most 255 bytes, without \"/\")."));
}

// The path under renamed of what lay under the folder at before: the
// source folder when it lies inside a folder that was renamed.
QString MovedPath(const QString &path, const QString &before, const QString &after) {
    // Only the length of before is used, so path must begin with it. With path "/a/b/c", before
    // "/a/b" and after "/a/x", mid(4) leaves "/c" and the answer is "/a/x/c"; when path equals
    // before, the rest is empty and the answer is after itself.
    return after + path.mid(before.size());
}

} // namespace

void DialogPrevWindow::ListBoxFolder_Open() {
    ListBoxFolder->ListVolumes();
}

// The one way from this pane to a new source folder: the chosen row, the key and the menu entry
// all come through here, so the question below is put in each case. When the answer is no, the
// source folder and the shown picture stay as they are.
void DialogPrevWindow::OpenSourceFolder(const Ref<FolderItem> &folder) {
    // Opening another folder drops the shown picture's edits and starts a
    // new document: the user says first what becomes of them.
    if (!ZuvuroFichiers::AskBeforeLeavingDocument(QStringLiteral(" ?")))
        return;
    ZuvuroFichiers::SaveOrigin(folder);
}

void DialogPrevWindow::ListBoxFolder_FileChosen(const Ref<FolderItem> &item, bool isFile) {
    if (isFile)
        ZuvuroFichiers::LaunchFolderItem(item);
    else
        OpenSourceFolder(item);
}

bool DialogPrevWindow::ListBoxFolder_KeyDown(const QString &key) {
    const int row = ListBoxFolder->ListIndex();
    // The key's first character is read below, so an empty key has to leave here, as does a list
    // without a selected row, whose -1 is no index into paths.
    if (row < 0 || key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case 3:
    case 13:
        // Row r of the list stands for paths[r]; at() throws on a row beyond the end instead of
        // reading past it.
        OpenSourceFolder(ListBoxFolder->paths.at(size_t(row)));
        break;
    case 29:
        if (!ListBoxFolder->Expanded(row))
            ListBoxFolder->SetExpanded(row, true);
        break;
    case 28:
        if (ListBoxFolder->Expanded(row))
            ListBoxFolder->SetExpanded(row, false);
        break;
    default:
        break;
    }
    return false;
}

bool DialogPrevWindow::ListBoxFolder_ConstructContextualMenu(const Ref<MenuItem> &base, int, int) {
    if (ListBoxFolder->ListIndex() < 0)
        return false;
    base->Append(NewItem(ZuvuroStrings::TextSelectThisFolder()));
    base->Append(NewItem(ZuvuroInterface::TextRevealInFinder()));
    base->Append(NewItem(ZuvuroStrings::TextRenameThisFolder()));
    base->Append(NewItem(ZuvuroStrings::TextAddToFavorites()));
    return true;
}

// The entries are told apart by their text alone, so each one must be built and compared with the
// same text function. The action applies to the selected row, whatever the position of the click.
bool DialogPrevWindow::ListBoxFolder_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = ListBoxFolder->ListIndex();
    if (row < 0)
        return false;
    const Ref<FolderItem> folder = ListBoxFolder->paths.at(size_t(row));
    const QString text = item->Text;
    if (text == ZuvuroInterface::TextRevealInFinder()) {
        BrowserHooks::Call(BrowserHooks::WindowTargets().RevealItem, folder);
    } else if (text == ZuvuroStrings::TextSelectThisFolder()) {
        OpenSourceFolder(folder);
    } else if (text == ZuvuroStrings::TextRenameThisFolder()) {
        // This only opens the cell for typing. The rename itself happens when the edit ends, in
        // ListBoxFolder_CellAction, which also makes the cell a normal one again.
        ListBoxFolder->SetCellType(row, 0, ListBox::TypeEditable);
        ListBoxFolder->EditCell(row, 0);
    } else if (text == ZuvuroStrings::TextAddToFavorites()) {
        AddThisFolderToFavorites(folder);
    }
    return false;
}

void DialogPrevWindow::ListBoxFolder_CellAction(int row, int) {
    // The rename reads the typed name from the cell and puts the old one back when it is refused;
    // either way the cell then stops being editable.
    RenameFolderRow(row);
    ListBoxFolder->SetCellType(row, 0, ListBox::TypeNormal);
    ListBoxFolder->Refresh();
}

// Renames the folder of a row to the text typed in its cell. Each refusal after the text has
// changed writes the old name back, so that the row keeps naming the folder on disk.
void DialogPrevWindow::RenameFolderRow(int row) {
    const Ref<FolderItem> folder = ListBoxFolder->paths.at(size_t(row));
    const QString oldName = folder->Name();
    const QString newName = ListBoxFolder->Cell(row, 0);
    if (newName == oldName || oldName.isEmpty())
        return;
    // Taken before SetName, after which the folder answers with its new path; both paths are
    // needed to work out where the source folder went.
    const QString before = folder->AbsolutePath();
    const Ref<FolderItem> source = ZuvuroFichiers::SelectedFolder;
    const bool holdsSource = source && source->AbsolutePath().startsWith(before);
    // The open folder's pictures are known by their paths: renaming a folder
    // on its way moves them all, so the folder is read again afterwards, and
    // an edited picture is settled first.
    if (holdsSource && ZuvuroStrings::Dirty && SettleEditedPicture() < 0) {
        ListBoxFolder->SetCell(row, 0, oldName);
        return;
    }
    // The name is tested first, so one that is not a single path component never reaches SetName.
    if (!Files::IsOneComponent(newName) || !folder->SetName(newName)) {
        ListBoxFolder->SetCell(row, 0, oldName);
        ZuvuroErreurs::Message(AlertLevel::Stop, FolderRenameRefused(), QStringLiteral("FLDRNM"));
        return;
    }
    // The rows listed under the folder still name the old paths.
    if (ListBoxFolder->Expanded(row)) {
        // Closing and reopening the row lists its subfolders anew, under the new path.
        ListBoxFolder->SetExpanded(row, false);
        ListBoxFolder->SetExpanded(row, true);
    }
    if (holdsSource) {
        MakeDirty(false);
        // The source folder must point to its new place before LoadOrigin reads it again.
        ZuvuroFichiers::SelectedFolder =
            GetFolderItem(MovedPath(source->AbsolutePath(), before, folder->AbsolutePath()));
        ZuvuroInterface::LoadOrigin();
    }
}

void DialogPrevWindow::FillFavorites() {
    ListBoxFavorites->DeleteAllRows();
    const auto &favorites = ZuvuroInterface::Favorites;
    // The last slot of the favourites is a spare and gets no row: with three slots, rows 0 and 1
    // are filled. Adding to i, rather than taking 1 from the size, also keeps an empty list from
    // wrapping around to a huge unsigned number.
    for (size_t i = 0; i + 1 < favorites.size(); ++i) {
        const Ref<FolderItem> &folder = favorites[i];
        ListBoxFavorites->AddRow(folder.get().Name());
        ListBoxFavorites->SetRowPicture(ListBoxFavorites->LastIndex(),
                                        ZuvuroFichiers::fileicon(folder, 16));
        Yield();
    }
}

void DialogPrevWindow::ListBoxFavorites_Open() {
    FillFavorites();
}

void DialogPrevWindow::ListBoxFavorites_CellAction(int, int) {}

void DialogPrevWindow::ListBoxFavorites_DoubleClick() {
    const int row = ListBoxFavorites->ListIndex();
    if (row < 0)
        return;
    TabPanelFilesFavorites->SetValue(0);
    ZuvuroStrings::LastIndex = -1;
    // Row r is favourite r, because the spare slot comes after all the listed ones.
    ListBoxFolder->Go2Folder(ZuvuroInterface::Favorites.at(size_t(row)).get().AbsolutePath(), true);
}

bool DialogPrevWindow::ListBoxFavorites_ConstructContextualMenu(const Ref<MenuItem> &base, int,
                                                                int) {
    if (ListBoxFavorites->ListIndex() < 0)
        return false;
    base->Append(NewItem(ZuvuroStrings::TextRemoveFromFavorites()));
    return true;
}

bool DialogPrevWindow::ListBoxFavorites_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = ListBoxFavorites->ListIndex();
    if (row >= 0 && item->Text == ZuvuroStrings::TextRemoveFromFavorites())
        RemoveFromFavorites(row);
    return false;
}

// Keeps rows and favourites in step without a refill: from [A, spare], adding B gives [A, B,
// spare] and a new row 1. An empty list first gets the slot that the folder then takes.
void DialogPrevWindow::AddThisFolderToFavorites(const Ref<FolderItem> &folder) {
    auto &favorites = ZuvuroInterface::Favorites;
    if (favorites.empty())
        favorites.emplace_back();
    // The spare slot at the end takes the folder, and a new spare follows.
    favorites.back() = folder;
    favorites.emplace_back();
    ListBoxFavorites->AddRow(folder.get().Name());
    ListBoxFavorites->SetRowPicture(ListBoxFavorites->LastIndex(),
                                    ZuvuroFichiers::fileicon(folder, 16));
    TabPanelFilesFavorites->SetValue(1);
}

void DialogPrevWindow::RemoveFromFavorites(int index) {
    ListBoxFavorites->RemoveRow(index);
    auto &favorites = ZuvuroInterface::Favorites;
    // The spare slot is never erased: with three slots, index 1 passes (2 < 3) and index 2 does
    // not. The test for a negative index is needed as well, since size_t(-1) + 1 wraps to 0 and
    // would pass the second test.
    if (index >= 0 && size_t(index) + 1 < favorites.size())
        favorites.erase(favorites.begin() + index);
}
