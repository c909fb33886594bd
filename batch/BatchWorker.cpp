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
    ::GiveWay();
    CheckFolderStays();
}

void BatchWorker::CheckFolderStays() const {
    folder_.ThrowIfGone();
}

std::vector<Ref<FolderItem>> BatchWorker::GatherWorkList() {
    std::vector<Ref<FolderItem>> list;
    Walk([&](const Ref<FolderItem> &file) { list.push_back(file); }, true);
    return list;
}

void BatchWorker::SinglePass(const std::function<void(const Ref<FolderItem> &file)> &work) {
    Walk(work, false);
}

void BatchWorker::Walk(const std::function<void(const Ref<FolderItem> &file)> &work,
                       bool gathering) {
    // Pictures that a rename stopped part-way left on their way are put in
    // place before anyone counts the folder.
    ZuvuroFichiers::RenameJournal::CompleteUnfinished(MyImagesFolder);
    // A name the system's encoding cannot give back is out of reach: said so.
    for (const QString &name : Files::UndecodableNames(MyImagesFolder->NativePath()))
        NoteUnreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurNameNotUTF8());
    // So is a file left out for being empty, which the user took for a picture.
    for (const QString &name : ZuvuroFichiers::EmptyPictureNames(MyImagesFolder))
        NoteUnreadable(MyImagesFolder->Child(name), ZuvuroErreurs::ErreurFileEmpty());
    if (ZuvuroFichiers::ListStandsFor(MyImagesFolder, [this] { GiveWay(); })) {
        // The list's pictures are taken in one go, before the first yield;
        // whatever the user does to the list afterwards, the run works on
        // these. An item without a file is a missing object.
        const std::vector<ZuvuroFichiers::TakenPicture> pictures =
            ZuvuroFichiers::TakeListedPictures([](const Ref<MyImageItemType> &item) {
                if (!item->Checked)
                    return false;
                item->Chemin.get();
                return true;
            });
        const int count = int(pictures.size());
        walked_ = count;
        ZuvuroInterface::FixMaxProgress(count);
        for (int j = 0; j < count; ++j) {
            ZuvuroInterface::FixValueProgress(j);
            const Ref<FolderItem> &file = pictures[size_t(j)].File;
            taken_.insert(file->AbsolutePath(), pictures[size_t(j)]);
            if (gathering || !Departed(file))
                work(file);
            GiveWay();
        }
        return;
    }
    // The entries as they are when the pass begins (a special folder made at
    // the start among them), whatever the work does to the folder meanwhile.
    const QString base = MyImagesFolder->NativePath();
    const QStringList names = MyImagesFolder->EntryNames();
    const int c = int(names.size());
    walked_ = c;
    ZuvuroInterface::FixMaxProgress(c);
    int accepted = 0;
    for (int k = 1; k <= c; ++k) {
        ZuvuroInterface::FixValueProgress(gathering ? accepted - 1 : k - 1);
        Ref<FolderItem> entry = MakeRef<FolderItem>(base + QLatin1Char('/') + names[k - 1]);
        if (ZuvuroFichiers::IsListedPicture(entry, MyImagesFolder)) {
            ++accepted;
            taken_.insert(entry->AbsolutePath(), ZuvuroFichiers::TakePicture(entry));
            if (gathering || !Departed(entry))
                work(entry);
        }
        GiveWay();
    }
}

bool BatchWorker::Departed(const Ref<FolderItem> &file) {
    return noteDeparture(file, false);
}

bool BatchWorker::LeftMeanwhile(const Ref<FolderItem> &file) {
    return noteDeparture(file, true);
}

bool BatchWorker::noteDeparture(const Ref<FolderItem> &file, bool knownOnly) {
    const ZuvuroFichiers::TakenPicture *taken = Taken(file);
    if (!taken)
        return false;
    Ref<FolderItem> now;
    const ZuvuroFichiers::Whereabouts where = ZuvuroFichiers::WhereIs(*taken, MyImagesFolder, &now);
    if (where == ZuvuroFichiers::Whereabouts::InPlace ||
        (knownOnly && !ZuvuroFichiers::WentSomewhereKnown(where)))
        return false;
    const QString line =
        file->NativePath() + QStringLiteral(": ") + ZuvuroFichiers::WhereaboutsText(where, now);
    if (!departed_.contains(line))
        departed_ << line;
    return true;
}

const ZuvuroFichiers::TakenPicture *BatchWorker::Taken(const Ref<FolderItem> &file) const {
    if (!file)
        return nullptr;
    const auto it = taken_.constFind(file->AbsolutePath());
    return it == taken_.constEnd() ? nullptr : &it.value();
}

void BatchWorker::FollowFile(const Ref<FolderItem> &file, const Ref<FolderItem> &now) {
    const ZuvuroFichiers::TakenPicture *taken = Taken(file);
    if (!taken || !taken->Item || ZuvuroFichiers::MyImageFiles.IndexOf(*taken->Item) < 0)
        return;
    // An item the user pointed elsewhere meanwhile keeps what it names.
    const Ref<MyImageItemType> item = taken->Item;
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
                               placeCode_);
    if (options.Refresh || options.Reload)
        BatchTools::RefreshDialogPrev(MyImagesFolder, options.Refresh, options.Reload);
    if (options.MarkModified) {
        ZuvuroStrings::DirtyDoc = true;
        ZuvuroInterface::SetTheDocWindowModified(true);
    }
    // The descriptions were the last to be written: a folder or a link put
    // in place meanwhile is told instead of the notice.
    CheckFolderStays();
    if (options.Notify && !HasLeftAlone())
        ZuvuroErreurs::StartNotify(notification, title, description);
    // After the notice: the alert waits for the user, the notice must not.
    ReportProblems(placeCode_);
}

void BatchWorker::RunGuarded(const char *workerName, const QString &placeCode,
                             const std::function<void()> &body) {
    placeCode_ = placeCode;
    command_ = ZuvuroErreurs::CommandName(QString::fromLatin1(workerName));
    // The run looks up many files of few folders, and changes them itself.
    const Files::ListingScope keptListings;
    const auto run = [&] {
        // A command waits its turn behind the others on its folder, which
        // may have gone meanwhile.
        if (MyImagesFolder) {
            folder_ = Files::FolderIdentity::Required(MyImagesFolder->NativePath());
            ZuvuroFichiers::HoldRunPlaces(folder_, MyImagesFolder);
        }
        // Every file the run writes is reached from the places it holds.
        const RunContext::Scope places(folder_.Places());
        body();
    };
    if (!ZuvuroErreurs::Guard(placeCode, run,
                              {.OnFolderGone = ZuvuroErreurs::GuardRules::FolderGone::Report,
                               .Command = command_,
                               .Folder = &folder_}))
        ZuvuroInterface::FixNullProgress();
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
    ZuvuroErreurs::NothingToDoMessage(command_, MyImagesFolder->NativePath(), placeCode_);
    return true;
}

void BatchWorker::MakeFolder(const Ref<FolderItem> &folder) const {
    folder_.MakeFolder(folder.raw());
}

void BatchWorker::NoteUnreadable(const Ref<FolderItem> &file, const QString &reason) {
    QString line = file ? file->NativePath() : QString();
    if (!reason.isEmpty())
        line += QStringLiteral(" (") + reason + QStringLiteral(")");
    // Named once, however many passes of the run met it.
    if (!unreadable_.contains(line))
        unreadable_ << line;
}

void BatchWorker::NoteLeftAlone(const Ref<FolderItem> &file, const QString &reason) {
    leftAlone_ << (file ? file->NativePath() : QString()) + QStringLiteral(": ") + reason;
}

void BatchWorker::NoteOutcome(ZuvuroFichiers::WriteOutcome outcome, const Ref<FolderItem> &file,
                              const QString &reason) {
    switch (outcome) {
    case ZuvuroFichiers::WriteOutcome::Unreadable:
        NoteUnreadable(file, reason);
        break;
    case ZuvuroFichiers::WriteOutcome::NameTaken:
        NoteLeftAlone(file, NameTakenText(reason));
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

void BatchWorker::ReportProblems(const QString &placeCode) {
    // One alert for the whole run: a folder of broken files must not hold
    // the worker with one alert per file.
    QStringList parts;
    if (!unreadable_.isEmpty())
        parts << ZuvuroErreurs::ErreurUnreadablePictures() + QStringLiteral("\n") +
                     unreadable_.join(QLatin1Char('\n'));
    if (!leftAlone_.isEmpty()) {
        // How much of the work is done, before what is not.
        const int all = done_ + int(leftAlone_.size()) + int(unreadable_.size());
        parts.prepend(ZuvuroErreurs::ErreurPicturesDone().arg(done_).arg(all));
        parts << ZuvuroErreurs::ErreurPicturesLeftAlone() + QStringLiteral("\n") +
                     leftAlone_.join(QLatin1Char('\n'));
    }
    // What the run could not keep of the folder for the next one.
    if (const QString unwritten = ZuvuroFichiers::TakeUnwrittenRecordsText(MyImagesFolder);
        !unwritten.isEmpty())
        parts << unwritten;
    if (!departed_.isEmpty())
        parts << Localization::GetLocalizedString(
                     QStringLiteral("ZuvuroErreurs.ErreurPicturesLeftFolder"),
                     QStringLiteral("These pictures left their place while the command worked, "
                                    "and were skipped:")) +
                     QStringLiteral("\n") + departed_.join(QLatin1Char('\n'));
    unreadable_.clear();
    leftAlone_.clear();
    departed_.clear();
    done_ = 0;
    if (!parts.isEmpty())
        ZuvuroErreurs::MessageWithoutWaiting(AlertLevel::Stop, parts.join(QStringLiteral("\n\n")),
                                             placeCode);
}
