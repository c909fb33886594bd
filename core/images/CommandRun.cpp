/*
 * Carries a command's body through one guarded run on its folder. Run anchors the folder's places
 * for as long as the body works, and the loops called from that body show progress, skip pictures
 * that left and yield. Each yield ends with a check of the folder, which leaves the body by an
 * exception when the folder is gone. End closes a run that succeeded, with the notice before the
 * alert; Report gives the alert alone.
 */
#include "core/images/CommandRun.h"

#include "core/host/ProgressHelpers.h"
#include "core/images/OutputFolders.h"
#include "core/images/StateRecords.h"
#include "framework/files/FolderAnchor.h"
#include "framework/files/FolderItem.h"
#include "framework/threads/Thread.h"

namespace ZuvuroFichiers {

namespace {

Files::FolderIdentity TakeFolder(const Ref<FolderItem> &folder, PlacesHold::Take take) {
    if (!folder)
        return {};
    Files::FolderIdentity identity = take == PlacesHold::Take::Required
                                         ? Files::FolderIdentity::Required(folder->NativePath())
                                         : Files::FolderIdentity(folder->NativePath());
    HoldRunPlaces(identity, folder);
    return identity;
}

} // namespace

// identity_ is declared before scope_ and so is built first; scope_ is made from its places.
PlacesHold::PlacesHold(const Ref<FolderItem> &folder, Take take)
    : identity_(TakeFolder(folder, take)), scope_(identity_.Places()) {}

// The wording is read from options_, not from the parameter, which has been moved from by then.
// notes_ has to stay declared before work_, which is built with it.
CommandRun::CommandRun(Ref<FolderItem> folder, Options options)
    : folder_(std::move(folder)), options_(std::move(options)), notes_(options_.Wording),
      work_(notes_, folder_) {
    if (!options_.AfterFailure)
        options_.AfterFailure = ZuvuroInterface::FixNullProgress;
}

bool CommandRun::Run(const std::function<void()> &body) {
    // A run looks up many files of few folders, and changes them itself.
    const Files::ListingScope keptListings;
    return ZuvuroErreurs::Guard(options_.Code,
                                [&] {
                                    // Taken inside the guarded body, so a folder that went before
                                    // the run started is reported by the same handler as later
                                    // failures. The hold ends with the body, on return or
                                    // exception.
                                    const PlacesHold hold(folder_, PlacesHold::Take::Required);
                                    // The handler below holds a pointer to this member, so a later
                                    // failure is judged against the folder found here.
                                    identity_ = hold.Identity();
                                    body();
                                },
                                {.OnFolderGone = options_.OnFolderGone,
                                 .Command = options_.Command,
                                 .Folder = &identity_,
                                 .AfterFailure = options_.AfterFailure});
}

void CommandRun::GiveWay() const {
    ::GiveWay();
    CheckFolderStays();
}

void CommandRun::CheckFolderStays() const {
    identity_.ThrowIfGone();
}

void CommandRun::MakeFolder(const Ref<FolderItem> &folder) const {
    identity_.MakeFolder(folder.raw());
}

void CommandRun::ShowPosition(size_t i) {
    ZuvuroInterface::FixValueProgress(int(i));
}

void CommandRun::EachPicture(
    const std::vector<Ref<FolderItem>> &pictures,
    const std::function<void(size_t i, const Ref<FolderItem> &file)> &work) {
    for (size_t i = 0; i < pictures.size(); ++i) {
        ShowPosition(i);
        if (!work_.Departed(pictures[i]))
            work(i, pictures[i]);
        // Yields for a skipped picture too, so a long row of departed ones still lets other fibers
        // work.
        GiveWay();
    }
}

void CommandRun::End(const Notice &notice, bool notify) {
    // From here to the notice nothing gives way: what is asked now is what
    // the notice speaks of.
    work_.CheckShown();
    CheckFolderStays();
    // With FailuresWithholdSuccess false, only the notes' ShowsDeparted can hold the notice back;
    // failures on single pictures do not.
    const bool withheld =
        options_.FailuresWithholdSuccess ? notes_.WithholdsSuccess() : notes_.ShowsDeparted();
    if (notify && !withheld)
        ZuvuroErreurs::StartNotify(notice.Name, notice.Title, notice.Description);
    // After the notice: the alert waits for the user, the notice must not.
    Report();
}

void CommandRun::Report() {
    // Added before the notes are reported, so that unwritten records appear in the same alert.
    notes_.Unkept(TakeUnwrittenRecordsText(folder_));
    notes_.Report(options_.Code);
}

} // namespace ZuvuroFichiers
