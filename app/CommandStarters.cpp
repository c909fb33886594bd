#include "app/CommandStarters.h"

#include "app/AppleEvent.h"
#include "app/CommandQueue.h"
#include "app/CommandTable.h"
#include "app/MenuCommands.h"
#include "batch/BatchWorkers.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/CommandRun.h"
#include "core/images/DecorationLibrary.h"
#include "core/images/Filters.h"
#include "core/images/OpenFolder.h"
#include "core/images/OutputFolders.h"
#include "core/images/PageAssets.h"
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
#include "gallery/MakeAllHTML.h"

#include <QSet>
#include <QStringList>

namespace ZuvuroInterface {

namespace {

WorkerStartObserver startObserver = nullptr;

// Every worker some command's starter may start.
const QSet<QString> &AvailableWorkers() {
    static const QSet<QString> workers = [] {
        QSet<QString> all;
        for (const CommandTable::Command &command : CommandTable::All())
            for (const QString &worker : command.Workers)
                all.insert(worker);
        return all;
    }();
    return workers;
}

// Creates the worker, gives it the folder and whatever setup adds, and starts
// it. The scheduler keeps it alive until its run ends.
template <class W, class Setup> void StartWorker(const Ref<FolderItem> &folder, Setup setup) {
    Ref<W> worker = MakeRef<W>();
    worker->MyImagesFolder = folder;
    setup(*worker);
    if (startObserver)
        startObserver(QString::fromLatin1(W::WorkerName), *worker);
    worker->Run();
    CommandQueue::NoteWorker(worker.shared());
}

template <class W> void StartWorker(const Ref<FolderItem> &folder) {
    StartWorker<W>(folder, [](W &) {});
}

// The refusals shared by make-pages and make-thumbnails; true when refused.
// Make-pages writes no thumbnails while thumbnail making is off, so only then
// may the thumbnails folder be the picture folder under the pictures' own
// names; make-thumbnails always writes them.
bool RefusedForThumbnails(const Ref<FolderItem> &folder, const QString &code,
                          bool makesThumbnails) {
    if (ZuvuroStrings::minidir == QLatin1String(":") && ZuvuroStrings::small.isEmpty() &&
        makesThumbnails) {
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurSameImagesThumbs(), code);
        return true;
    }
    if (ZuvuroFichiers::CheckLength(folder)) {
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurLongFileNames(), code);
        return true;
    }
    return false;
}

// The folders the settings name may take what the command writes (the
// index page among them for make pages alone, and a place apart for the
// backups of the commands that keep them or take them back); when not, the
// check has said why and nothing starts.
bool RefusedForFolders(const Ref<FolderItem> &folder, const QString &code, bool writesPages = false,
                       bool keepsBackups = false) {
    return !ZuvuroFichiers::OutputFoldersAllowed(folder, code, writesPages, keepsBackups);
}

// The command backs pictures up before it changes them.
bool KeepsBackups() {
    return !ZuvuroStrings::BackupImages;
}

// Make pages writes pages, and keeps backups when it resizes the pictures.
bool RefusedForPages(const Ref<FolderItem> &folder, const QString &code) {
    return RefusedForFolders(folder, code, true,
                             ZuvuroStrings::ResizeImagesWhileAll && KeepsBackups());
}

// A folder with nothing to publish gets no banner, no decoration and no
// page: said before anything starts.
bool RefusedForNothingToPublish(const Ref<FolderItem> &folder, const QString &code) {
    if (ZuvuroFichiers::HasGalleryItem(folder))
        return false;
    // The command's name comes from the handler's scope.
    ZuvuroErreurs::NothingToDoMessage(QString(), folder->NativePath(), code);
    return true;
}

void MarkModified() {
    ZuvuroStrings::DirtyDoc = true;
    SetTheDocWindowModified(true);
}

} // namespace

void SetWorkerStartObserver(WorkerStartObserver observer) {
    startObserver = observer;
}

bool WorkerAvailable(const QString &className) {
    return AvailableWorkers().contains(className);
}

const QStringList &FramePieces() {
    static const QStringList pieces = {QStringLiteral("top"),
                                       QStringLiteral("left"),
                                       QStringLiteral("right"),
                                       QStringLiteral("bottom"),
                                       QStringLiteral("topleft"),
                                       QStringLiteral("topright"),
                                       QStringLiteral("bottomcenterleft"),
                                       QStringLiteral("bottomleft"),
                                       QStringLiteral("bottomcenterright"),
                                       QStringLiteral("bottomright")};
    return pieces;
}

void MakePages(const Ref<FolderItem> &folder, bool isMetaFolder) {
    const QString code = QStringLiteral("MAKPAG");
    ZuvuroErreurs::Guard(
        code,
        [&] {
            if (RefusedForNothingToPublish(folder, code) || RefusedForPages(folder, code) ||
                RefusedForThumbnails(folder, code, ZuvuroStrings::CreaMin))
                return;
            // The command's places, taken once and now that its start has
            // checked them: the banner drawn here and every worker it starts
            // write through them, and see them go.
            const ZuvuroFichiers::PlacesHold places(folder,
                                                    ZuvuroFichiers::PlacesHold::Take::AsItIs);
            // The make-all run makes the thumbnails in the one pass that reads
            // every picture: each is read once for its thumbnail, its reduction
            // and the check that it can be read, and no picture is replaced by
            // its JPEG while another worker still reads it. The thumbnails known
            // to be there are those of the open folder: another folder gets its
            // own.
            const bool thumbnails =
                !isMetaFolder && ZuvuroStrings::CreaMin &&
                (!ZuvuroStrings::ThumbsAvailable || !ZuvuroFichiers::IsOpenFolder(folder));
            if (thumbnails)
                MarkModified();
            if (ZuvuroStrings::TitleAsBanner)
                ZuvuroFichiers::CreateBanner(folder);
            // Names stored by another language's none text count as none too:
            // a document keeps the text of the language it was saved in.
            if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName))
                for (const QString &piece : FramePieces())
                    CopyCadre(piece, folder);
            if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::BackPlaneName)) {
                StartWorker<CopyBckPlane>(folder);
            }
            if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName)) {
                StartWorker<CopyNextPrevious>(
                    folder, [](CopyNextPrevious &w) { w.nam = QStringLiteral("next"); });
                StartWorker<CopyNextPrevious>(
                    folder, [](CopyNextPrevious &w) { w.nam = QStringLiteral("previous"); });
            }
            if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::HomeName)) {
                StartWorker<CopyHome>(folder);
            }
            StartWorker<MakeAllHTML>(folder, [=](MakeAllHTML &w) {
                w.IsMetaFolder = isMetaFolder;
                w.MakesThumbnails = thumbnails;
            });
            MarkModified();
        },
        {.AfterFailure = FixNullProgress});
}

void MakeThumbs(const Ref<FolderItem> &folder) {
    if (RefusedForFolders(folder, QStringLiteral("MAKTMB")))
        return;
    if (!RefusedForThumbnails(folder, QStringLiteral("MAKTMB"), true))
        StartWorker<MakeMini>(folder);
    MarkModified();
}

void MakeNames(const Ref<FolderItem> &folder, const QString &reference) {
    if (RefusedForFolders(folder, QStringLiteral("MAKNAM")))
        return;
    StartWorker<ChangeNameImages>(folder, [&](ChangeNameImages &w) { w.Reference = reference; });
}

void MakeRemoveIcons(const Ref<FolderItem> &folder) {
    StartWorker<EraseIcons>(folder);
}

void MakeAddIcons(const Ref<FolderItem> &folder) {
    StartWorker<MakeIconsNew>(folder);
}

void MakeAddCopyright(const Ref<FolderItem> &folder, const QString &copyright) {
    // The setting is tested, not the text; a picture watermark stamps no
    // text and needs none.
    if (RefusedForFolders(folder, QStringLiteral("MKADCP"), false, KeepsBackups()))
        return;
    if (ZuvuroFichiers::CopyrightPictureIndex == 0 && ZuvuroFichiers::CopyrightString.isEmpty()) {
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurEmptyCopyright(),
                               QStringLiteral("MKADCP"));
        return;
    }
    // A picture mark that names no picture of the library (a set from
    // another machine) is said before any picture is touched.
    if (ZuvuroFichiers::CopyrightPictureIndex != 0 && !ZuvuroFichiers::CopyrightPicture) {
        if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::CopyrightPictureName) &&
            !ZuvuroFichiers::CopyrightPictureName.isEmpty())
            ZuvuroFichiers::CopyrightPicture =
                ZuvuroFichiers::GetCopyrightPictureFromString(ZuvuroFichiers::CopyrightPictureName);
        if (!ZuvuroFichiers::CopyrightPicture) {
            ZuvuroErreurs::Message(
                AlertLevel::Stop,
                ZuvuroErreurs::ErreurNoWatermarkPicture().arg(ZuvuroFichiers::CopyrightPictureName),
                QStringLiteral("MKADCP"));
            return;
        }
    }
    StartWorker<MakeCopyright>(folder, [&](MakeCopyright &w) { w.MyCopyright = copyright; });
}

void MakeResize(const Ref<FolderItem> &folder) {
    if (RefusedForFolders(folder, QStringLiteral("MAKRSZ"), false, KeepsBackups()))
        return;
    StartWorker<ResizeImages>(folder);
}

void MakeChangeCreator(const Ref<FolderItem> &folder, const QString &creator) {
    StartWorker<ModifyCreator>(folder, [&](ModifyCreator &w) { w.MyCreator = creator; });
}

void MakeRestoreAll(const Ref<FolderItem> &folder) {
    if (RefusedForFolders(folder, QStringLiteral("MAKRST"), false, true))
        return;
    StartWorker<RestoreAllImages>(folder);
}

void MakeQuicktime(const Ref<FolderItem> &folder) {
    if (RefusedForFolders(folder, QStringLiteral("MAKQTM")))
        return;
    StartWorker<MakeMovie>(folder);
}

void CopyCadre(const QString &piece, const Ref<FolderItem> &folder) {
    StartWorker<CopyCdre>(folder, [&](CopyCdre &w) { w.nam = piece; });
}

} // namespace ZuvuroInterface

bool CommandAvailable(const QString &eventClass, const QString &eventID) {
    const CommandTable::Command *command = CommandTable::Find(eventClass, eventID);
    if (!command)
        return false;
    // The one command the shell serves itself.
    if (command->Workers.isEmpty())
        return bool(AppMenus::WindowTargets().ShowPreferencesModal);
    return ZuvuroInterface::WorkerAvailable(command->Workers.first());
}
