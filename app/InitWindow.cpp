/*
 * Resets or keeps the shared document state, then brings the browser window in line with it. The
 * order counts: the source folder, the document and the image list are settled before ShowPreview,
 * which shows them. Everything runs inside one Guard, so a failure skips the steps after it and
 * leaves those before it done.
 */
#include "app/InitWindow.h"

#include "app/MenuCommands.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "ui/browser/DialogPrev.h"

namespace ZuvuroInterface {

void InitWindow(bool keep) {
    const QString code = QStringLiteral("INIWDW");
    ZuvuroErreurs::Guard(code,
                         [keep] {
                             if (!keep) {
                                 // The toolbar follows: no folder, no pages.
                                 ZuvuroFichiers::ShowSourceFolder(nullptr);
                                 ZuvuroFichiers::Doc = nullptr;
                                 // A reader still filling the list stops at its next turn.
                                 ZuvuroFichiers::EndListRebuild(ZuvuroFichiers::BeginListRebuild());
                                 ZuvuroFichiers::MyImageFiles.Clear();
                             }
                             // keep is stored as the value itself: true leaves the document marked
                             // modified and CheckedImages set, false clears both. The flag and the
                             // window's mark are set together so that they agree.
                             ZuvuroStrings::DirtyDoc = keep;
                             SetTheDocWindowModified(keep);
                             if (ZuvuroFichiers::SelectedFolder)
                                 ZuvuroFichiers::ResolveSourceSpecialFolders();
                             ZuvuroStrings::CheckedImages = keep;
                             auto window = DialogPrev();
                             AppMenus::AddDrawerToggle(*window);
                             window->ListBoxFolder->ListVolumes();
                             // The picture list follows the image list, and the title the
                             // document.
                             window->ShowPreview();
                             // The settings a new document starts with.
                             SettingsRegistry::AnnounceReload();
                             // AfterFailure covers only a run that failed, so the normal end
                             // clears the progress here.
                             FixNullProgress();
                         },
                         {.AfterFailure = FixNullProgress});
}

} // namespace ZuvuroInterface
