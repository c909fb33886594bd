#include "batch/BatchWorker.h"

#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/BackupFiles.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/OpenFolder.h"
#include "core/images/OutputFolders.h"
#include "core/images/PicturePipeline.h"
#include "core/images/RenameJournal.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/images/StateRecords.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/RunContext.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"

#include <QDesktopServices>
#include <QUrl>
#include <algorithm>

namespace BatchTools {

namespace {
Launcher &CurrentLauncher() {
    static Launcher launcher;
    return launcher;
}
} // namespace

bool IsOpenFolder(const Ref<FolderItem> &folder) {
    return ZuvuroFichiers::IsOpenFolder(folder);
}

void RefreshDialogPrev(const Ref<FolderItem> &folder, bool refresh, bool reload) {
    (void)refresh;
    if (reload && IsOpenFolder(folder))
        ZuvuroInterface::LoadOrigin();
}

void SetLauncher(Launcher launcher) {
    CurrentLauncher() = std::move(launcher);
}

void Launch(const Ref<FolderItem> &file) {
    const QString path = file->NativePath();
    if (CurrentLauncher()) {
        CurrentLauncher()(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace BatchTools

Ref<FolderItem> BatchWorker::OriginalsFolder(bool keepsBackups) const {
    if (keepsBackups)
        return ZuvuroFichiers::OriginalsFolderToUse(MyImagesFolder);
    Ref<FolderItem> originals =
        ZuvuroFichiers::FolderToUse(ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
    if (!originals)
        throw PlaceRefusedException(ZuvuroFichiers::BackupPlaceRefusal(MyImagesFolder));
    return ZuvuroFichiers::BackupPlaceRefusal(MyImagesFolder).isEmpty() ? originals
                                                                        : Ref<FolderItem>();
}

Ref<FolderItem> BatchWorker::OriginalsToRead() const {
    if (!ZuvuroFichiers::BackupPlaceRefusal(MyImagesFolder).isEmpty())
        return {};
    try {
        return ZuvuroFichiers::FolderToUse(ZuvuroFichiers::OriginalsFolderName, MyImagesFolder);
    } catch (const PlaceRefusedException &) {
        return {}; // a link out that nobody accepted holds nothing to read
    }
}

bool BatchWorker::IsSelectedFolder() const {
    return BatchTools::IsOpenFolder(MyImagesFolder);
}

void BatchWorker::GiveWay() {
    run_->GiveWay();
}

void BatchWorker::CheckFolderStays() const {
    run_->CheckFolderStays();
}

std::vector<Ref<FolderItem>> BatchWorker::GatherWorkList() {
    // Pictures that a rename stopped part-way left on their way are put in
    // place before anyone counts the folder.
    ZuvuroFichiers::RenameJournal::CompleteUnfinished(MyImagesFolder);
    // A name the system's encoding cannot give back is out of reach: said so.
    for (const QString &name : Files::UndecodableNames(MyImagesFolder->NativePath()))
        Notes().Unreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurNameNotUTF8());
    // So is a file left out for being empty, which the user took for a picture.
    for (const QString &name : ZuvuroFichiers::EmptyPictureNames(MyImagesFolder))
        Notes().Unreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurFileEmpty());
    if (ZuvuroFichiers::ListStandsFor(MyImagesFolder, [this] { GiveWay(); })) {
        // The list's pictures are taken in one go, before the first yield;
        // whatever the user does to the list afterwards, the run works on
        // these. An item without a file is a missing object.
        const std::vector<Ref<FolderItem>> list =
            Work().TakeListed([](const Ref<MyImageItemType> &item) {
                if (!item->Checked)
                    return false;
                item->Chemin.get();
                return true;
            });
        walked_ = int(list.size());
        ZuvuroInterface::FixMaxProgress(walked_);
        for (int j = 0; j < walked_; ++j) {
            ZuvuroInterface::FixValueProgress(j);
            GiveWay();
        }
        return list;
    }
    // The entries as they are when the pass begins (a special folder made at
    // the start among them), whatever the work does to the folder meanwhile.
    const QString base = MyImagesFolder->NativePath();
    const QStringList names = MyImagesFolder->EntryNames();
    walked_ = int(names.size());
    ZuvuroInterface::FixMaxProgress(walked_);
    std::vector<Ref<FolderItem>> list;
    for (const QString &name : names) {
        ZuvuroInterface::FixValueProgress(int(list.size()) - 1);
        Ref<FolderItem> entry = MakeRef<FolderItem>(base + QLatin1Char('/') + name);
        if (ZuvuroFichiers::IsListedPicture(entry, MyImagesFolder)) {
            Work().TakeEntry(entry);
            list.push_back(entry);
        }
        GiveWay();
    }
    return list;
}

const ZuvuroFichiers::TakenPicture *BatchWorker::Taken(const Ref<FolderItem> &file) const {
    return run_->Work().Taken(file);
}

void BatchWorker::FollowFile(const Ref<FolderItem> &file, const Ref<FolderItem> &now) {
    const ZuvuroFichiers::TakenPicture *taken = Taken(file);
    const Ref<MyImageItemType> item = taken ? taken->Item : Ref<MyImageItemType>();
    Work().Follow(file, now);
    if (!item || ZuvuroFichiers::MyImageFiles.IndexOf(*item) < 0)
        return;
    // An item the user pointed elsewhere meanwhile keeps what it names.
    if (!item->Chemin || item->Chemin->AbsolutePath() != file->AbsolutePath())
        return;
    item->Chemin = now;
    ZuvuroFichiers::MyImageFiles.Changed(*item);
}

void BatchWorker::EndOfRun(const EndOptions &options, const QString &notification,
                           const QString &title, const QString &description) {
    // A folder that went away meanwhile is told instead of the end.
    CheckFolderStays();
    ZuvuroInterface::FixNullProgress();
    // The pictures the run wrote anew keep their lines, before the folder is
    // read again.
    if (MyImagesFolder && !ZuvuroFichiers::KeepDescriptionsWithRewritten(MyImagesFolder))
        ZuvuroErreurs::Message(AlertLevel::Stop,
                               ZuvuroFichiers::DescriptionsNotWrittenText(
                                   MyImagesFolder->Child(ZuvuroFichiers::kDescriptionsFileName)),
                               run_->Settings().Code);
    if (options.Refresh || options.Reload)
        BatchTools::RefreshDialogPrev(MyImagesFolder, options.Refresh, options.Reload);
    if (options.MarkModified) {
        ZuvuroStrings::DirtyDoc = true;
        ZuvuroInterface::SetTheDocWindowModified(true);
    }
    run_->End({notification, title, description}, options.Notify);
}

void BatchWorker::RunGuarded(const char *workerName, const QString &placeCode,
                             const std::function<void()> &body) {
    run_ = std::make_unique<ZuvuroFichiers::CommandRun>(
        MyImagesFolder, ZuvuroFichiers::CommandRun::Options{.Code = placeCode,
                                                            .Command = ZuvuroErreurs::CommandName(
                                                                QString::fromLatin1(workerName))});
    run_->Run(body);
}

size_t BatchWorker::PicturesAmong(const std::vector<Ref<FolderItem>> &work) {
    return size_t(std::count_if(work.begin(), work.end(), [](const Ref<FolderItem> &file) {
        return !ZuvuroFichiers::FiltrerMovie(file);
    }));
}

bool BatchWorker::NothingToDo(size_t pictures) {
    if (pictures > 0)
        return false;
    ZuvuroInterface::FixNullProgress();
    ZuvuroErreurs::NothingToDoMessage(run_->Settings().Command, MyImagesFolder->NativePath(),
                                      run_->Settings().Code);
    return true;
}

void BatchWorker::MakeFolder(const Ref<FolderItem> &folder) const {
    run_->MakeFolder(folder);
}

void BatchWorker::NoteOutcome(ZuvuroFichiers::WriteOutcome outcome, const Ref<FolderItem> &file,
                              const QString &reason) {
    switch (outcome) {
    case ZuvuroFichiers::WriteOutcome::Unreadable:
        Notes().Unreadable(file, reason);
        break;
    case ZuvuroFichiers::WriteOutcome::NameTaken:
        Notes().LeftAlone(file, NameTakenText(reason));
        break;
    default:
        break;
    }
}

// A link in a backup's place is named for what it is (BackupFiles.h).
QString BatchWorker::BackupFailedText(const QString &backupPath) {
    return ZuvuroFichiers::BackupNotOwnText(backupPath, ZuvuroErreurs::ErreurBackupFailed());
}

QString BatchWorker::BackupOfAnotherText(const QString &backupPath) {
    return ZuvuroFichiers::BackupNotOwnText(backupPath,
                                            ZuvuroErreurs::ErreurBackupOfAnother().arg(backupPath));
}

QString BatchWorker::NotMadeFromBackupText(const QString &backupPath) {
    return ZuvuroFichiers::BackupNotOwnText(
        backupPath, ZuvuroErreurs::ErreurNotMadeFromBackup().arg(backupPath));
}

QString BatchWorker::NotWrittenText(const QString &why) {
    return ZuvuroErreurs::ErreurNotWritten().arg(why);
}

QString BatchWorker::ChangedMeanwhileText() {
    return ZuvuroErreurs::ErreurChangedMeanwhile();
}

QString BatchWorker::NameTakenText(const QString &name) {
    return ZuvuroErreurs::ErreurJPEGNameTaken() + QStringLiteral(" ") + name;
}
