#include "core/images/ReadOrigin.h"

#include "core/host/HostServices.h"
#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/Descriptions.h"
#include "core/images/FileIcons.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/LeftOutFiles.h"
#include "core/images/RenameJournal.h"
#include "core/images/SiteOwnFiles.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/FileNames.h"
#include "framework/files/FolderItem.h"

namespace {

const QString kPlace = QStringLiteral("READOR");

// Stops a reader that another rebuild of the list has replaced.
struct Superseded {};

// The entry called name of folder, taken as it is (links not resolved).
Ref<FolderItem> EntryOf(const Ref<FolderItem> &folder, const QString &name) {
    return MakeRef<FolderItem>(folder->NativePath() + QLatin1Char('/') + name);
}

// Files whose names the system's encoding cannot give back are out of reach
// and not listed: named once, so that the user can rename them, without
// holding the reading (nothing waits on the answer, and a list held half
// made would keep every command on the folder waiting).
void NameUndecodableFiles(const Ref<FolderItem> &folder) {
    QStringList undecodable;
    for (const QString &name : Files::UndecodableNames(folder->NativePath()))
        undecodable << folder->Child(name)->NativePath() + QStringLiteral(": ") +
                           ZuvuroErreurs::ErreurNameNotUTF8();
    if (undecodable.isEmpty())
        return;
    ZuvuroErreurs::MessageWithoutWaiting(AlertLevel::Stop,
                                         ZuvuroErreurs::ErreurUnreadablePictures() +
                                             QLatin1Char('\n') +
                                             undecodable.join(QLatin1Char('\n')),
                                         kPlace);
}

} // namespace

QString ReadOrigin::EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ReadOrigin.EventTitle"));
}

QString ReadOrigin::EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ReadOrigin.EventDescription"));
}

ReadOrigin::ReadOrigin() : ticket_(ZuvuroFichiers::BeginListRebuild()) {}

// A reader dropped without running ends its turn too.
ReadOrigin::~ReadOrigin() {
    ZuvuroFichiers::EndListRebuild(ticket_);
}

void ReadOrigin::Event_Run() {
    const int ticket = ticket_;
    // Each picture's thumbnail, sound and backup are looked up in the same
    // few folders.
    const Files::ListingScope keptListings;
    // The turn ends however the run does, a kill of the thread included.
    struct EndTurn {
        int ticket;
        ~EndTurn() { ZuvuroFichiers::EndListRebuild(ticket); }
    } endTurn{ticket};
    const auto read = [this, ticket] {
        try {
            if (!ZuvuroFichiers::IsCurrentRebuild(ticket))
                throw Superseded{};
            ReadFolder();
        } catch (Superseded &) {
            // The newer reader owns the list, the rows and the progress bar now.
        }
    };
    ZuvuroErreurs::Guard(kPlace, read, {.AfterFailure = ZuvuroInterface::FixNullProgress});
    // The folder's settings were read before the reader started; once it
    // has listed the folder (or failed part-way) every window shows the
    // whole of it: the drawer its count and title, the preview its page. A
    // reader that a later one superseded leaves that to the later one. The
    // read is over when they hear of it: a window that waits for the whole
    // list finds it whole.
    if (ZuvuroFichiers::IsCurrentRebuild(ticket)) {
        ZuvuroFichiers::EndListRebuild(ticket);
        SettingsRegistry::AnnounceReload();
    }
}

void ReadOrigin::ReadFolder() {
    using namespace ZuvuroFichiers;
    const int ticket = ticket_;
    auto giveWay = [ticket] {
        Yield();
        if (!IsCurrentRebuild(ticket))
            throw Superseded{};
    };

    const Ref<FolderItem> folder = SelectedFolder;
    ZuvuroStrings::PageTitle = folder->Name();
    ResolveSourceSpecialFolders();

    ZuvuroStrings::ThumbsAvailable = false;
    // No picture is current until the first one is listed.
    MyImageFiles.Clear();

    if (!folder->Exists() || !folder->Directory()) {
        // Nothing on disk is touched; the list shows that the folder is gone.
        ZuvuroInterface::FixNullProgress();
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurNoFile(), kPlace);
        return;
    }

    // Pictures a rename run stopped part-way left on their way reach their
    // names first, so that they are listed.
    RenameJournal::CompleteUnfinished(folder);
    // The entries as they are now: a descriptions file written meanwhile must
    // not shift the entries still to come.
    const QStringList entries = folder->EntryNames();
    const int c = int(entries.size());
    FolderDescriptions descriptions(folder, {.Remember = true, .ReaderWalks = true});
    const DescriptionsRead read = descriptions.Outcome();
    // Said without holding the reading: the pictures are listed all the same.
    if (read == DescriptionsRead::Outside)
        ZuvuroErreurs::MessageWithoutWaiting(
            AlertLevel::Stop, DescriptionsOutsideText(folder->Child(kDescriptionsFileName)),
            kPlace);
    if (read == DescriptionsRead::Unreadable) {
        // The pictures are listed without descriptions, and the file is left
        // as it is: the writer will not replace a file it cannot read. Said
        // once, without holding the reading: a FIFO or a link loop there
        // must not keep the folder from opening.
        const Ref<FolderItem> file = folder->Child(kDescriptionsFileName);
        if (FirstTimeUnreadable(file, descriptions.Why()))
            ZuvuroErreurs::MessageWithoutWaiting(
                AlertLevel::Stop, DescriptionsUnreadableText(file, descriptions.Why()), kPlace);
    }
    NameUndecodableFiles(folder);
    int nextLine = 0;

    ZuvuroInterface::FixMaxProgress(c);

    // Each item is listed whole: the windows show it as they are told of it
    // (the browser window selects the first one).
    auto append = [&](const Ref<FolderItem> &f, bool checked) {
        auto item = MakeRef<MyImageItemType>();
        item->Chemin = f;
        item->Checked = checked;
        item->icon = fileicon(f, 16);
        if (QString line; descriptions.LineFor(f, !checked, nextLine++, line)) {
            if (!checked)
                line = Text::Mid(line, int(SkippedFolderName.length()) + 1);
            item->Description = line;
        }
        MyImageFiles.Append(item);
        const QString creator = f->MacCreator();
        if (n == 0)
            ZuvuroStrings::Crea = creator;
        if (creator != ZuvuroStrings::Crea)
            ZuvuroStrings::Crea.clear();
    };

    LeftOutFiles leftOut(folder);
    for (int i = 0; i < c; ++i) {
        ZuvuroInterface::FixValueProgress(i);
        Ref<FolderItem> entry = EntryOf(folder, entries.at(i));
        if (IsListedPicture(entry, folder))
            append(entry, true);
        else
            leftOut.Consider(entry);
        giveWay();
    }

    const Ref<FolderItem> skipped = SkippedFolderItem;
    if (skipped && skipped->Exists()) {
        const QStringList skippedEntries = skipped->EntryNames();
        for (int j = 0; j < skippedEntries.size(); ++j) {
            ZuvuroInterface::FixValueProgress(j);
            Ref<FolderItem> entry = EntryOf(skipped, skippedEntries.at(j));
            if (IsListedPicture(entry, folder))
                append(entry, false);
            else
                leftOut.Consider(entry);
            giveWay();
        }
    }
    leftOut.Log();

    ZuvuroInterface::FixNullProgress();
    // Pictures added, removed or renamed behind the program's back: each
    // line went to its own picture, which the user is told once, without
    // holding the reader.
    if (const QString note = descriptions.Finish(); !note.isEmpty())
        ZuvuroErreurs::MessageWithoutWaiting(AlertLevel::Note, note, kPlace);
    Host().ResizeThenRefreshPicture();
    ZuvuroInterface::FixWindowName(Doc ? Doc->Name() : ZuvuroStrings::TextUntitledDoc());
    // A folder just read holds no change of the user's: there is nothing to
    // save until one is made.
    ZuvuroStrings::DirtyDoc = false;
    ZuvuroInterface::SetTheDocWindowModified(false);
    ZuvuroInterface::FixNullProgress();
    // The list is whole: a command sent once the folder is read takes it as
    // it stands, however long the windows take over what follows.
    EndListRebuild(ticket);
    ZuvuroErreurs::StartNotify(Notifications::FolderRead, EventTitle(), EventDescription());
}
