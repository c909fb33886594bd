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

// Moves entries 0 to last - 1 one place down, so that slot 0 is free.
void ShiftDown(int last) {
    for (int k = last; k >= 1; --k) {
        LastFolder.at(size_t(k)) = LastFolder.at(size_t(k - 1));
        Entry(k).Text = Entry(k - 1).Text;
        Yield();
    }
}

} // namespace

void PutFirstInRecentFolders(const Ref<FolderItem> &folder) {
    if (LastFolder.empty())
        LastFolder.resize(1);
    const QString path = folder->AbsolutePath();
    const int t = int(LastFolder.size()) - 1;
    if (t >= kRecentUbound) {
        // A list stored longer than ten is cut back to ten here.
        LastFolder.resize(size_t(kRecentUbound + 1));
        ShiftDown(kRecentUbound);
    } else if (Entry(0).Text == NoHistory()) {
        // The empty history's one entry takes the folder.
    } else {
        LastFolder.resize(size_t(t + 2));
        NewLastDirItem();
        ShiftDown(t + 1);
    }
    Entry(0).Text = path;
    LastFolder.at(0) = folder;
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

} // namespace ZuvuroFichiers
