#include "core/images/OpenFolder.h"

#include "app/FolderLoader.h"
#include "app/ProgressHelpers.h"
#include "app/RecentMenus.h"
#include "app/ZuvuroErreurs.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Strings.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"
#include "persistence/RecentLists.h"
#include "persistence/SettingsSets.h"
#include "ui/browser/DialogPrev.h"

namespace ZuvuroFichiers {

void SelectOrigin() {
    try {
        Ref<FolderItem> folder =
            ZuvuroInterface::MySelectFolderMethod(ZuvuroStrings::HelpSelectOrigin());
        if (folder)
            DialogPrev()->ListBoxFolder->Go2Folder(folder->AbsolutePath(), true);
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurNil(), QStringLiteral("SELORG"));
        ZuvuroInterface::FixNullProgress();
    } catch (OutOfBoundsException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurOutOfBounds(), QStringLiteral("SELORG"));
        ZuvuroInterface::FixNullProgress();
    } catch (...) {
        ZuvuroInterface::FixNullProgress();
    }
}

namespace {

MenuEntry &Entry(int index) {
    MenuEntry *entry = LastDirItem(index);
    while (!entry && index >= LastDirItemCount()) {
        NewLastDirItem();
        entry = LastDirItem(index);
    }
    if (!entry)
        throw NilObjectException(QStringLiteral("no recent-folders entry %1").arg(index));
    return *entry;
}

} // namespace

void PutFirstInRecentFolders(const Ref<FolderItem> &folder) {
    // A folder opened again moves to the top instead of standing in the list
    // twice, and the list keeps ten folders at most (also one taken over
    // longer from a preferences file).
    PutFirstInRecentList(LastFolder, folder);
    const int count = int(LastFolder.size());
    TruncateLastDirItems(count);
    for (int k = 0; k < count; ++k) {
        const Ref<FolderItem> &slot = LastFolder.at(size_t(k));
        Entry(k).Text = slot ? slot->AbsolutePath() : NoHistory();
    }
}

void SaveOrigin(const Ref<FolderItem> &folder) {
    ZuvuroStrings::LastIndex = -1;
    ReadSettings();
    SelectedFolder = folder;
    Doc = nullptr;
    ZuvuroInterface::LoadOrigin();
    if (!DirCalledFromHistory && SelectedFolder)
        PutFirstInRecentFolders(SelectedFolder);
    DialogPrev()->ListPreview->SetFocus();
}

bool IsOpenFolder(const Ref<FolderItem> &folder) {
    const Ref<FolderItem> open = SelectedFolder;
    if (!open || !folder)
        return false;
    if (open->AbsolutePath() == folder->AbsolutePath())
        return true;
    return Text::Equals(open->AbsolutePath(), folder->AbsolutePath()) && open->Exists() &&
           folder->Exists() && open->SameItem(*folder);
}

} // namespace ZuvuroFichiers
