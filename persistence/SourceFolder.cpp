/*
 * Turns a chosen folder into the source folder of a new, untitled document. SelectOrigin asks for
 * the folder, OpenSourceFolder resolves and checks it and lets the user keep the current work, and
 * SaveOrigin makes the switch. Everything that can refuse the folder runs before SaveOrigin, which
 * starts changing state at once.
 */
#include "persistence/SourceFolder.h"

#include "core/host/HostServices.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderLoader.h"
#include "core/images/FolderOpening.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "persistence/DocumentCommands.h"
#include "persistence/RecentLists.h"
#include "persistence/SettingsSets.h"

namespace ZuvuroFichiers {

void SelectOrigin() {
    const bool done = ZuvuroErreurs::Guard(QStringLiteral("SELORG"), [] {
        Ref<FolderItem> folder =
            ZuvuroInterface::MySelectFolderMethod(ZuvuroStrings::HelpSelectOrigin());
        if (folder)
            OpenSourceFolder(folder);
    });
    // A failure may have left the progress bar part-way, so it is reset. Cancelling the dialog
    // merely opens nothing.
    if (!done)
        ZuvuroInterface::FixNullProgress();
}

bool OpenSourceFolder(const Ref<FolderItem> &folder) {
    // A nil folder stays nil here and gets the ErreurNoFile text below.
    const Ref<FolderItem> resolved =
        folder ? GetFolderItem(ResolvedFolderPath(folder->AbsolutePath())) : Ref<FolderItem>();
    // Named with its cause before anything is asked or changed.
    const QString why =
        resolved ? WhyFolderCannotOpen(resolved->NativePath()) : ZuvuroErreurs::ErreurNoFile();
    if (!why.isEmpty()) {
        ZuvuroErreurs::Message(AlertLevel::Stop, why, QStringLiteral("OPNFLD"));
        return false;
    }
    // Opening another folder drops the shown picture's edits and starts a
    // new document: the user says first what becomes of them.
    if (!AskBeforeLeavingDocument(ZuvuroStrings::QuestionMark()))
        return false;
    SaveOrigin(resolved);
    return true;
}

void SaveOrigin(const Ref<FolderItem> &folder) {
    // The selection is dropped first, while the old picture list is still in place.
    MyImageFiles.SetCurrent(-1);
    ReadSettings();
    ShowSourceFolder(folder);
    // With Doc nil, the next save asks for a file instead of overwriting the previous document.
    Doc = nullptr;
    ZuvuroInterface::LoadOrigin();
    if (!DirCalledFromHistory && SelectedFolder)
        PutFirstInRecentFolders(SelectedFolder);
    Host().FocusPictureList();
}

} // namespace ZuvuroFichiers
