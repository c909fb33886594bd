// The four decoration copy workers. Each copies one picture of the
// decoration library into the site's files folder under the name that the
// pages refer to, then ends; nothing waits for them.
//
// The files folder may be the picture folder itself (FilesFolderName ":"),
// so a file that is already there may be one of the user's pictures. A
// worker therefore only ever removes or replaces a file there that it can
// tell is a copy of the decoration: identical to it, or lying in a files
// folder of its own.
#include "core/host/ZuvuroErreurs.h"
#include "core/images/CommandRun.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/OutputFolders.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/RunContext.h"
#include "framework/files/FileAccess.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"
#include "gallery/CopyBckPlane.h"
#include "gallery/CopyCdre.h"
#include "gallery/CopyHome.h"
#include "gallery/CopyNextPrevious.h"

#include <functional>

namespace {

bool Exists(const Ref<FolderItem> &item) {
    return item && item->Exists();
}

// A file of the files folder that a worker may remove or replace: anything
// in a files folder of its own, and in the picture folder only a file that
// is byte for byte the decoration it copies.
bool MayReplace(const Ref<FolderItem> &existing, const Ref<FolderItem> &filesFolder,
                const Ref<FolderItem> &pictureFolder, const Ref<FolderItem> &source) {
    if (!Exists(existing))
        return true;
    if (existing->Directory())
        return false;
    if (pictureFolder && pictureFolder->Exists() && filesFolder->SameItem(*pictureFolder))
        return ZuvuroFichiers::SameFileContents(existing, source);
    return true;
}

// The site's files folder for the picture folder, made when missing while
// the picture folder is still there (it is never made anew); nil when it
// cannot be had as a folder. A setting that names nothing is a missing
// object.
Ref<FolderItem> FilesFolder(const Ref<FolderItem> &pictureFolder,
                            const Files::FolderIdentity &picturesAsFound) {
    Ref<FolderItem> folder =
        ZuvuroFichiers::FolderToUse(ZuvuroFichiers::FilesFolderName, pictureFolder);
    if (!folder)
        throw NilObjectException(QStringLiteral("the files folder setting names nothing"));
    // Several workers may find it missing at once; a creation that comes
    // second simply finds the folder there.
    picturesAsFound.MakeFolder(folder.raw());
    if (!folder->Exists() || !folder->Directory())
        return {};
    return folder;
}

// The one handler of every worker: a missing object or an index out of
// range is reported with the worker's place code, anything else ends the
// run without a word. A picture folder that went away ends the copy too:
// the make-all run of the same command tells the user, once.
void Guarded(const QString &code, const Ref<FolderItem> &pictureFolder,
             const std::function<void(const Files::FolderIdentity &)> &work) {
    ZuvuroFichiers::CommandRun run(
        pictureFolder, {.Code = code,
                        .OnFolderGone = ZuvuroErreurs::GuardRules::FolderGone::EndQuietly,
                        // The progress bar is the make-all run's.
                        .AfterFailure = [] {}});
    run.Run([&] { work(run.Identity()); });
}

// Frame pieces and buttons: the source is found in the chosen set and the
// copy carries the set's name in front of the source's name.
void CopySetPiece(const Ref<FolderItem> &pictureFolder, const Files::FolderIdentity &asFound,
                  const QString &nam, bool framePiece) {
    Ref<FolderItem> source = framePiece ? ZuvuroFichiers::GetExistingCadre(nam)
                                        : ZuvuroFichiers::GetExistingNextPrevious(nam);
    Ref<FolderItem> folder = FilesFolder(pictureFolder, asFound);
    if (!folder || !Exists(source) || source->Directory())
        return;
    const QString newName = framePiece ? ZuvuroFichiers::GetDestinationCadreName(nam)
                                       : ZuvuroFichiers::GetDestinationNextPreviousName(nam);
    // Older versions copied under the source's own name first and renamed
    // afterwards; a copy left under that name by an interrupted run goes.
    QStringList extensions = {QStringLiteral(".gif"), QStringLiteral(".jpg")};
    if (framePiece)
        extensions << QStringLiteral(".png");
    for (const QString &ext : extensions) {
        Ref<FolderItem> leftover = folder->Child(nam + ext);
        if (Exists(leftover)) {
            if (leftover->Name() != newName && ZuvuroFichiers::SameFileContents(leftover, source))
                leftover->Delete();
            break;
        }
    }
    if (!MayReplace(folder->Child(newName), folder, pictureFolder, source))
        return;
    ZuvuroFichiers::CopyFileAndRenameDestination(source, folder, newName);
}

// Background and home button: one file of the library copied under its own
// name.
void CopySingleFile(const Ref<FolderItem> &pictureFolder, const Files::FolderIdentity &asFound,
                    const Ref<FolderItem> &source, const QString &name) {
    Ref<FolderItem> folder = FilesFolder(pictureFolder, asFound);
    if (!folder || !source)
        return;
    Ref<FolderItem> target = folder->Child(name);
    if (!target)
        return; // not one file name
    if (!Exists(source) || source->Directory()) {
        // The pages would otherwise go on showing a decoration that is no
        // longer chosen from the library; never a file of the picture folder.
        if (Exists(target) && !target->Directory() &&
            !(pictureFolder && pictureFolder->Exists() && folder->SameItem(*pictureFolder)))
            target->Delete();
        return;
    }
    if (!MayReplace(target, folder, pictureFolder, source))
        return;
    source->CopyFileTo(target, true);
}

} // namespace

void CopyCdre::Event_Run() {
    Guarded(QStringLiteral("COPCDR"), MyImagesFolder, [&](const Files::FolderIdentity &asFound) {
        CopySetPiece(MyImagesFolder, asFound, nam, true);
    });
}

void CopyNextPrevious::Event_Run() {
    Guarded(QStringLiteral("COPNXP"), MyImagesFolder, [&](const Files::FolderIdentity &asFound) {
        CopySetPiece(MyImagesFolder, asFound, nam, false);
    });
}

void CopyBckPlane::Event_Run() {
    Guarded(QStringLiteral("CPBKPL"), MyImagesFolder, [&](const Files::FolderIdentity &asFound) {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::BackPlaneName))
            return;
        CopySingleFile(MyImagesFolder, asFound,
                       ZuvuroFichiers::GetBackPlaneFile(ZuvuroFichiers::BackPlaneName),
                       ZuvuroFichiers::BackPlaneName);
    });
}

void CopyHome::Event_Run() {
    Guarded(QStringLiteral("CPHMIM"), MyImagesFolder, [&](const Files::FolderIdentity &asFound) {
        if (ZuvuroStrings::IsNoneName(ZuvuroFichiers::HomeName))
            return;
        CopySingleFile(MyImagesFolder, asFound,
                       ZuvuroFichiers::GetHomeFile(ZuvuroFichiers::HomeName),
                       ZuvuroFichiers::HomeName);
    });
}
