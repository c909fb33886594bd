#include "persistence/SourceFolder.h"

#include "core/host/HostServices.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "persistence/RecentLists.h"
#include "persistence/SettingsSets.h"

namespace ZuvuroFichiers {

void SelectOrigin() {
    const bool done = ZuvuroErreurs::Guard(QStringLiteral("SELORG"), [] {
        Ref<FolderItem> folder =
            ZuvuroInterface::MySelectFolderMethod(ZuvuroStrings::HelpSelectOrigin());
        if (folder)
            Host().Go2Folder(folder->AbsolutePath(), true);
    });
    if (!done)
        ZuvuroInterface::FixNullProgress();
}

void SaveOrigin(const Ref<FolderItem> &folder) {
    ZuvuroStrings::LastIndex = -1;
    ReadSettings();
    SelectedFolder = folder;
    Doc = nullptr;
    ZuvuroInterface::LoadOrigin();
    if (!DirCalledFromHistory && SelectedFolder)
        PutFirstInRecentFolders(SelectedFolder);
    Host().FocusPictureList();
}

} // namespace ZuvuroFichiers
