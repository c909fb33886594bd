#include "app/CommandStarters.h"

#include "app/AppleEvent.h"
#include "app/MenuCommands.h"
#include "app/ProgressHelpers.h"
#include "app/ZuvuroErreurs.h"
#include "batch/BatchWorkers.h"
#include "core/images/Filters.h"
#include "core/images/PageAssets.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "gallery/MakeAllHTML.h"

#include <QSet>
#include <QStringList>
#define VG_HAVE_MakeAllHTML 1
#define VG_HAVE_MakeMini 1
#define VG_HAVE_ChangeNameImages 1
#define VG_HAVE_EraseIcons 1
#define VG_HAVE_MakeIconsNew 1
#define VG_HAVE_MakeCopyright 1
#define VG_HAVE_ResizeImages 1
#define VG_HAVE_ModifyCreator 1
#define VG_HAVE_RestoreAllImages 1
#define VG_HAVE_MakeMovie 1

// The decoration copiers were declared before they were written; each is
// started once its implementation is part of the program.
#if __has_include("gallery/CopyDecorations.cpp")
#include "gallery/CopyCdre.h"
#define VG_HAVE_CopyCdre 1
#endif
#if __has_include("gallery/CopyDecorations.cpp")
#include "gallery/CopyBckPlane.h"
#define VG_HAVE_CopyBckPlane 1
#endif
#if __has_include("gallery/CopyDecorations.cpp")
#include "gallery/CopyNextPrevious.h"
#define VG_HAVE_CopyNextPrevious 1
#endif
#if __has_include("gallery/CopyDecorations.cpp")
#include "gallery/CopyHome.h"
#define VG_HAVE_CopyHome 1
#endif

namespace ZuvuroInterface {

namespace {

WorkerStartObserver startObserver = nullptr;

const QSet<QString> &AvailableWorkers() {
    static const QSet<QString> workers = [] {
        QSet<QString> s;
#ifdef VG_HAVE_MakeAllHTML
        s.insert(QStringLiteral("MakeAllHTML"));
#endif
#ifdef VG_HAVE_CopyCdre
        s.insert(QStringLiteral("CopyCdre"));
#endif
#ifdef VG_HAVE_CopyBckPlane
        s.insert(QStringLiteral("CopyBckPlane"));
#endif
#ifdef VG_HAVE_CopyNextPrevious
        s.insert(QStringLiteral("CopyNextPrevious"));
#endif
#ifdef VG_HAVE_CopyHome
        s.insert(QStringLiteral("CopyHome"));
#endif
#ifdef VG_HAVE_MakeMini
        s.insert(QStringLiteral("MakeMini"));
#endif
#ifdef VG_HAVE_ChangeNameImages
        s.insert(QStringLiteral("ChangeNameImages"));
#endif
#ifdef VG_HAVE_EraseIcons
        s.insert(QStringLiteral("EraseIcons"));
#endif
#ifdef VG_HAVE_MakeIconsNew
        s.insert(QStringLiteral("MakeIconsNew"));
#endif
#ifdef VG_HAVE_MakeCopyright
        s.insert(QStringLiteral("MakeCopyright"));
#endif
#ifdef VG_HAVE_ResizeImages
        s.insert(QStringLiteral("ResizeImages"));
#endif
#ifdef VG_HAVE_ModifyCreator
        s.insert(QStringLiteral("ModifyCreator"));
#endif
#ifdef VG_HAVE_RestoreAllImages
        s.insert(QStringLiteral("RestoreAllImages"));
#endif
#ifdef VG_HAVE_MakeMovie
        s.insert(QStringLiteral("MakeMovie"));
#endif
        return s;
    }();
    return workers;
}

// Creates the worker, gives it the folder and whatever setup adds, and starts
// it. The scheduler keeps it alive until its run ends.
template <class W, class Setup>
void StartWorker(const char *className, const Ref<FolderItem> &folder, Setup setup) {
    Ref<W> worker = MakeRef<W>();
    worker->MyImagesFolder = folder;
    setup(*worker);
    if (startObserver)
        startObserver(QString::fromLatin1(className));
    worker->Run();
}

template <class W> void StartWorker(const char *className, const Ref<FolderItem> &folder) {
    StartWorker<W>(className, folder, [](W &) {});
}

// The refusals shared by make-pages and make-thumbnails; true when refused.
// Make-pages writes no thumbnails while thumbnail making is off, so only then
// may the thumbnails folder be the picture folder under the pictures' own
// names; make-thumbnails always writes them.
bool RefusedForThumbnails(const Ref<FolderItem> &folder, const QString &code,
                          bool makesThumbnails) {
    if (ZuvuroStrings::minidir == QLatin1String(":") && ZuvuroStrings::small.isEmpty() &&
        makesThumbnails) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurSameImagesThumbs(), code);
        return true;
    }
    if (ZuvuroFichiers::CheckLength(folder)) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurLongFileNames(), code);
        return true;
    }
    return false;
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
    try {
        if (RefusedForThumbnails(folder, code, ZuvuroStrings::CreaMin))
            return;
        if (!isMetaFolder && !ZuvuroStrings::ThumbsAvailable && ZuvuroStrings::CreaMin)
            MakeThumbs(folder);
        if (ZuvuroStrings::TitleAsBanner)
            ZuvuroFichiers::CreateBanner(folder);
        // Names stored by another language's none text count as none too:
        // a document keeps the text of the language it was saved in.
        if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::CadreName))
            for (const QString &piece : FramePieces())
                CopyCadre(piece, folder);
        if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::BackPlaneName)) {
#ifdef VG_HAVE_CopyBckPlane
            StartWorker<CopyBckPlane>("CopyBckPlane", folder);
#endif
        }
        if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::NextPreviousName)) {
#ifdef VG_HAVE_CopyNextPrevious
            StartWorker<CopyNextPrevious>("CopyNextPrevious", folder, [](CopyNextPrevious &w) {
                w.nam = QStringLiteral("next");
            });
            StartWorker<CopyNextPrevious>("CopyNextPrevious", folder, [](CopyNextPrevious &w) {
                w.nam = QStringLiteral("previous");
            });
#endif
        }
        if (!ZuvuroStrings::IsNoneName(ZuvuroFichiers::HomeName)) {
#ifdef VG_HAVE_CopyHome
            StartWorker<CopyHome>("CopyHome", folder);
#endif
        }
#ifdef VG_HAVE_MakeAllHTML
        StartWorker<MakeAllHTML>("MakeAllHTML", folder,
                                 [isMetaFolder](MakeAllHTML &w) { w.IsMetaFolder = isMetaFolder; });
#endif
        MarkModified();
    } catch (NilObjectException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurNil(), code);
        FixNullProgress();
    } catch (OutOfBoundsException &) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurOutOfBounds(), code);
        FixNullProgress();
    } catch (...) {
        FixNullProgress();
    }
}

void MakeThumbs(const Ref<FolderItem> &folder) {
    if (!RefusedForThumbnails(folder, QStringLiteral("MAKTMB"), true)) {
#ifdef VG_HAVE_MakeMini
        StartWorker<MakeMini>("MakeMini", folder);
#endif
    }
    MarkModified();
}

void MakeNames(const Ref<FolderItem> &folder, const QString &reference) {
#ifdef VG_HAVE_ChangeNameImages
    StartWorker<ChangeNameImages>("ChangeNameImages", folder,
                                  [&](ChangeNameImages &w) { w.Reference = reference; });
#else
    (void)folder;
    (void)reference;
#endif
}

void MakeRemoveIcons(const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_EraseIcons
    StartWorker<EraseIcons>("EraseIcons", folder);
#else
    (void)folder;
#endif
}

void MakeAddIcons(const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_MakeIconsNew
    StartWorker<MakeIconsNew>("MakeIconsNew", folder);
#else
    (void)folder;
#endif
}

void MakeAddCopyright(const Ref<FolderItem> &folder, const QString &copyright) {
    // The setting is tested, not the text: a picture watermark also needs it.
    if (ZuvuroFichiers::CopyrightString.isEmpty()) {
        ZuvuroErreurs::Message(1, ZuvuroErreurs::ErreurEmptyCopyright(), QStringLiteral("MKADCP"));
        return;
    }
#ifdef VG_HAVE_MakeCopyright
    StartWorker<MakeCopyright>("MakeCopyright", folder,
                               [&](MakeCopyright &w) { w.MyCopyright = copyright; });
#else
    (void)folder;
    (void)copyright;
#endif
}

void MakeResize(const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_ResizeImages
    StartWorker<ResizeImages>("ResizeImages", folder);
#else
    (void)folder;
#endif
}

void MakeChangeCreator(const Ref<FolderItem> &folder, const QString &creator) {
#ifdef VG_HAVE_ModifyCreator
    StartWorker<ModifyCreator>("ModifyCreator", folder,
                               [&](ModifyCreator &w) { w.MyCreator = creator; });
#else
    (void)folder;
    (void)creator;
#endif
}

void MakeRestoreAll(const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_RestoreAllImages
    StartWorker<RestoreAllImages>("RestoreAllImages", folder);
#else
    (void)folder;
#endif
}

void MakeQuicktime(const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_MakeMovie
    StartWorker<MakeMovie>("MakeMovie", folder);
#else
    (void)folder;
#endif
}

void CopyCadre(const QString &piece, const Ref<FolderItem> &folder) {
#ifdef VG_HAVE_CopyCdre
    StartWorker<CopyCdre>("CopyCdre", folder, [&](CopyCdre &w) { w.nam = piece; });
#else
    (void)piece;
    (void)folder;
#endif
}

} // namespace ZuvuroInterface

bool CommandAvailable(const QString &eventClass, const QString &eventID) {
    if (eventClass == QLatin1String("aevt"))
        return eventID == QLatin1String("pref") &&
               bool(AppMenus::WindowTargets().ShowPreferencesModal);
    if (eventClass != CommandClass())
        return false;
    static const QHash<QString, QString> mainWorker = {
        {QStringLiteral("MKPG"), QStringLiteral("MakeAllHTML")},
        {QStringLiteral("MKTS"), QStringLiteral("MakeMini")},
        {QStringLiteral("RIMG"), QStringLiteral("ChangeNameImages")},
        {QStringLiteral("MKIC"), QStringLiteral("MakeIconsNew")},
        {QStringLiteral("ERIC"), QStringLiteral("EraseIcons")},
        {QStringLiteral("MKCP"), QStringLiteral("MakeCopyright")},
        {QStringLiteral("RSZI"), QStringLiteral("ResizeImages")},
        {QStringLiteral("MKQT"), QStringLiteral("MakeMovie")},
        {QStringLiteral("CCRE"), QStringLiteral("ModifyCreator")},
        {QStringLiteral("RORG"), QStringLiteral("RestoreAllImages")},
    };
    auto it = mainWorker.constFind(eventID);
    return it != mainWorker.cend() && ZuvuroInterface::WorkerAvailable(it.value());
}
