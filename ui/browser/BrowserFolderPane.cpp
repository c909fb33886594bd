/*
 * Turns the events of the folder browser and the favourites list into calls on the model, and
 * walks the browser to the source folder whenever the image list sends its Folder notice. Both
 * lists are read by index: a row of the browser is the same place in its paths, a row of the
 * favourites the same place in ZuvuroInterface::Favorites, so rows and entries must change
 * together. Favorites ends with a spare slot that has no row. A rename spans two events: the
 * context menu opens the cell for editing, and the cell's action then renames the folder on disk.
 */
#include "ui/browser/BrowserFolderPane.h"

#include "core/host/ZuvuroErreurs.h"
#include "core/images/FileIcons.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroInterfaceTexts.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "framework/ui/KeyCodes.h"
#include "framework/ui/Menu.h"
#include "persistence/DocumentCommands.h"
#include "persistence/SourceFolder.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"

namespace {

// marked: the catalogue's text with its access key.
Ref<MenuItem> NewItem(const QString &marked) {
    // Made empty, since the caption comes from the marked text; the menu actions below compare the
    // item's Text with the catalogue's text without the mark.
    Ref<MenuItem> item = MakeRef<MenuItem>(QString(), QString());
    item->SetMarkedText(marked);
    return item;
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
    // Only the leading part is exchanged, so path must begin with before: "/a/old/sub" with
    // "/a/old" renamed to "/a/new" gives "/a/new" + "/sub". When path is the renamed folder
    // itself, nothing is left over and the result is after.
    return after + path.mid(before.size());
}

} // namespace

void BrowserFolderPane::ListBoxFolder_Open() {
    w_.ListBoxFolder->ListVolumes();
}

void BrowserFolderPane::FollowSourceFolder() {
    // The subscription is kept in folder_, which StopFollowing cancels; the other kinds of notice
    // concern the picture rows and are passed over here.
    folder_ = ZuvuroFichiers::MyImageFiles.Listen([this](const ImageItemList::Notice &notice) {
        if (notice.kind == ImageItemList::Notice::Folder)
            ShowSourceFolder();
    });
    // A folder opened before the window was made (the start argument).
    ShowSourceFolder();
}

void BrowserFolderPane::ShowSourceFolder() {
    // Without a source folder the browser stays where it is. When it shows the folder already,
    // another walk is spared, as after a choice made in the browser itself.
    const Ref<FolderItem> folder = ZuvuroFichiers::SelectedFolder;
    if (!folder || w_.ListBoxFolder->Shows(folder->AbsolutePath()))
        return;
    // Walked by a worker of its own: the folder is read meanwhile, and the
    // program goes on answering while a parent of thousands of folders is
    // listed.
    w_.ListBoxFolder->Go2FolderSoon(folder->AbsolutePath(), false);
}

void BrowserFolderPane::ListBoxFolder_FileChosen(const Ref<FolderItem> &item, bool isFile) {
    if (isFile)
        ZuvuroFichiers::LaunchFolderItem(item);
    else
        ZuvuroFichiers::OpenSourceFolder(item);
}

// Return or Enter opens the selected folder, Right unfolds it and Left folds it, each arrow only
// when the row is not in that state yet. The answer is false even for a key acted on here, so it
// is never claimed from the list.
bool BrowserFolderPane::ListBoxFolder_KeyDown(const QString &key) {
    const int row = w_.ListBoxFolder->ListIndex();
    if (row < 0 || key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case KeyCode::Enter:
    case KeyCode::Return:
        ZuvuroFichiers::OpenSourceFolder(w_.ListBoxFolder->paths.at(size_t(row)));
        break;
    case KeyCode::RightArrow:
        if (!w_.ListBoxFolder->Expanded(row))
            w_.ListBoxFolder->SetExpanded(row, true);
        break;
    case KeyCode::LeftArrow:
        if (w_.ListBoxFolder->Expanded(row))
            w_.ListBoxFolder->SetExpanded(row, false);
        break;
    default:
        break;
    }
    return false;
}

bool BrowserFolderPane::ListBoxFolder_ConstructContextualMenu(const Ref<MenuItem> &base, int, int) {
    if (w_.ListBoxFolder->ListIndex() < 0)
        return false;
    base->Append(NewItem(ZuvuroStrings::Marked::TextSelectThisFolder()));
    base->Append(NewItem(ZuvuroInterface::Marked::TextRevealInFinder()));
    base->Append(NewItem(ZuvuroStrings::Marked::TextRenameThisFolder()));
    base->Append(NewItem(ZuvuroStrings::Marked::TextAddToFavorites()));
    return true;
}

// The item is recognised by its caption, so these texts must be the unmarked forms of those the
// menu was built from.
bool BrowserFolderPane::ListBoxFolder_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = w_.ListBoxFolder->ListIndex();
    if (row < 0)
        return false;
    const Ref<FolderItem> folder = w_.ListBoxFolder->paths.at(size_t(row));
    const QString text = item->Text;
    if (text == ZuvuroInterface::TextRevealInFinder()) {
        BrowserHooks::Call(BrowserHooks::WindowTargets().RevealItem, folder);
    } else if (text == ZuvuroStrings::TextSelectThisFolder()) {
        ZuvuroFichiers::OpenSourceFolder(folder);
    } else if (text == ZuvuroStrings::TextRenameThisFolder()) {
        // The cell is editable for this one edit only; ListBoxFolder_CellAction makes it normal
        // again, whether or not the rename succeeds.
        w_.ListBoxFolder->SetCellType(row, 0, ListBox::TypeEditable);
        w_.ListBoxFolder->EditCell(row, 0);
    } else if (text == ZuvuroStrings::TextAddToFavorites()) {
        AddThisFolderToFavorites(folder);
    }
    return false;
}

void BrowserFolderPane::ListBoxFolder_CellAction(int row, int) {
    // The rename comes first, as it reads the typed name from the cell and may put the old one
    // back.
    RenameFolderRow(row);
    w_.ListBoxFolder->SetCellType(row, 0, ListBox::TypeNormal);
    w_.ListBoxFolder->Refresh();
}

// The cell already holds the typed name when this runs, so each refusal after the first test
// writes the old name back before it returns.
void BrowserFolderPane::RenameFolderRow(int row) {
    const Ref<FolderItem> folder = w_.ListBoxFolder->paths.at(size_t(row));
    const QString oldName = folder->Name();
    const QString newName = w_.ListBoxFolder->Cell(row, 0);
    if (newName == oldName || oldName.isEmpty())
        return;
    // The old path and whether the source folder lies under it are taken before SetName, as the
    // folder answers with its new path afterwards.
    const QString before = folder->AbsolutePath();
    const Ref<FolderItem> source = ZuvuroFichiers::SelectedFolder;
    const bool holdsSource = source && source->AbsolutePath().startsWith(before);
    // The open folder's pictures are known by their paths: renaming a folder
    // on its way moves them all, so the folder is read again afterwards, and
    // an edited picture is settled first.
    if (holdsSource && ZuvuroStrings::Dirty && w_.Preview.Edits.SettleEditedPicture() < 0) {
        // Cancel (-1) gives up the rename while nothing on disk has changed; Yes and No both go
        // on.
        w_.ListBoxFolder->SetCell(row, 0, oldName);
        return;
    }
    if (Files::HasControlCharacter(newName)) {
        w_.ListBoxFolder->SetCell(row, 0, oldName);
        ZuvuroErreurs::Message(
            AlertLevel::Stop,
            ZuvuroErreurs::ErreurControlCharacters().arg(Files::PrintableName(newName)),
            QStringLiteral("FLDRNM"));
        return;
    }
    // The name is checked before the disk is touched: SetName is not called for a name that is
    // more than one path component.
    if (!Files::IsOneComponent(newName) || !folder->SetName(newName)) {
        w_.ListBoxFolder->SetCell(row, 0, oldName);
        ZuvuroErreurs::Message(AlertLevel::Stop, FolderRenameRefused(), QStringLiteral("FLDRNM"));
        return;
    }
    // The rows listed under the folder still name the old paths.
    if (w_.ListBoxFolder->Expanded(row)) {
        // Folding and unfolding the row lists its subfolders again, under the new path.
        w_.ListBoxFolder->SetExpanded(row, false);
        w_.ListBoxFolder->SetExpanded(row, true);
    }
    if (holdsSource) {
        // The modified state is cleared before the folder is read again, the edit having been
        // saved or given up above.
        w_.Preview.Edits.MakeDirty(false);
        // The source folder must name its new place before LoadOrigin runs.
        ZuvuroFichiers::SelectedFolder =
            GetFolderItem(MovedPath(source->AbsolutePath(), before, folder->AbsolutePath()));
        ZuvuroInterface::LoadOrigin();
    }
}

void BrowserFolderPane::ShowPage(Page page) {
    // The values of Page are the tab indexes, so their order must stay that of the tabs.
    w_.TabPanelFilesFavorites->SetValue(int(page));
}

void BrowserFolderPane::FillFavorites() {
    w_.ListBoxFavorites->DeleteAllRows();
    const auto &favorites = ZuvuroInterface::Favorites;
    // Stops before the spare slot: three entries make two rows. Writing i + 1 instead of size() -
    // 1 also keeps an empty list from wrapping round to a huge unsigned count.
    for (size_t i = 0; i + 1 < favorites.size(); ++i) {
        const Ref<FolderItem> &folder = favorites[i];
        w_.ListBoxFavorites->AddRow(folder.get().Name());
        w_.ListBoxFavorites->SetRowPicture(w_.ListBoxFavorites->LastIndex(),
                                           ZuvuroFichiers::fileicon(folder, 16));
        Yield();
    }
}

void BrowserFolderPane::ListBoxFavorites_Open() {
    FillFavorites();
}

void BrowserFolderPane::ListBoxFavorites_CellAction(int, int) {}

void BrowserFolderPane::ListBoxFavorites_DoubleClick() {
    const int row = w_.ListBoxFavorites->ListIndex();
    if (row < 0)
        return;
    // The files page comes to the front first, so that the browser is in view when it follows the
    // opened folder.
    ShowPage(Page::Files);
    ZuvuroFichiers::OpenSourceFolder(ZuvuroInterface::Favorites.at(size_t(row)));
}

bool BrowserFolderPane::ListBoxFavorites_ConstructContextualMenu(const Ref<MenuItem> &base, int,
                                                                 int) {
    if (w_.ListBoxFavorites->ListIndex() < 0)
        return false;
    base->Append(NewItem(ZuvuroStrings::Marked::TextRemoveFromFavorites()));
    return true;
}

bool BrowserFolderPane::ListBoxFavorites_ContextualMenuAction(const Ref<MenuItem> &item) {
    const int row = w_.ListBoxFavorites->ListIndex();
    if (row >= 0 && item->Text == ZuvuroStrings::TextRemoveFromFavorites())
        RemoveFromFavorites(row);
    return false;
}

void BrowserFolderPane::AddThisFolderToFavorites(const Ref<FolderItem> &folder) {
    auto &favorites = ZuvuroInterface::Favorites;
    if (favorites.empty())
        favorites.emplace_back();
    // The spare slot at the end takes the folder, and a new spare follows.
    favorites.back() = folder;
    // With two favourites and the spare at index 2, the folder lands at 2 and the spare moves to
    // 3; the row added below is then row 2 as well.
    favorites.emplace_back();
    w_.ListBoxFavorites->AddRow(folder.get().Name());
    w_.ListBoxFavorites->SetRowPicture(w_.ListBoxFavorites->LastIndex(),
                                       ZuvuroFichiers::fileicon(folder, 16));
    ShowPage(Page::Favorites);
}

void BrowserFolderPane::RemoveFromFavorites(int index) {
    w_.ListBoxFavorites->RemoveRow(index);
    auto &favorites = ZuvuroInterface::Favorites;
    // The last entry is never erased, which keeps the spare slot: of three entries only 0 and 1
    // can go.
    if (index >= 0 && size_t(index) + 1 < favorites.size())
        favorites.erase(favorites.begin() + index);
}
