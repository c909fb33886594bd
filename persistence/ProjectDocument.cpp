/*
 * Saves the picture list and its settings as a resource file and reads them back. Both ways use
 * the same layout: "#STR" holds the settings, "fold" the source folder, and the per-picture types
 * use the picture's index as resource id. EcrireDoc works on a copy of the list and commits by
 * closing the fork. LireDoc first checks what could refuse the file, then opens a RebuildTicket
 * and replaces the shared list, giving way if a newer rebuild starts. Both yield between pictures,
 * so they take the document file into a local variable before they begin.
 */
#include "persistence/ProjectDocument.h"

#include "core/host/HostServices.h"
#include "core/host/NotificationNames.h"
#include "core/host/ProgressHelpers.h"
#include "core/host/Questions.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FileIcons.h"
#include "core/images/FolderLoader.h"
#include "core/images/ImageList.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LocalizedText.h"
#include "framework/core/Strings.h"
#include "framework/files/AliasRecord.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Thread.h"
#include "persistence/RecentLists.h"
#include "persistence/SettingsSets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZuvuroFichiers {

namespace {

const QString kStr = QStringLiteral("#STR");
const QString kCode = QStringLiteral("ECRDOC");
const QString kReadCode = QStringLiteral("LIRDOC");

// A read that a newer list rebuild has overtaken stops here.
struct Superseded {};

// A nil item raises here, before the fork is closed, so EcrireDoc gives up the whole write rather
// than store a picture without its file. The absolute path goes along as the resource's name.
void AddAlias(ResourceFork &fork, const QString &type, int id, const Ref<FolderItem> &item) {
    if (!item)
        throw NilObjectException(QStringLiteral("no file for resource %1 %2").arg(type).arg(id));
    fork.AddResourceData(AliasRecord::Create(item), type, id, item->AbsolutePath());
}

// Takes the name before the data, while AddResource wants the data first; both are plain strings,
// so the compiler would not notice a swap.
void AddValue(ResourceFork &fork, const QString &type, int id, const QString &name,
              const QString &data) {
    fork.AddResource(data, type, id, name);
}

// Numbered("width", 3) gives "width(3)". The result only labels the resource: reading finds
// entries by type and id.
QString Numbered(const char *stem, int i) {
    return QString::fromLatin1(stem) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

QString Text(const char *key, const char *builtIn) {
    return Localization::GetLocalizedString(QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

// The document's own settings kept at one place of the file, in ascending ids.
std::vector<const SettingsRegistry::Row *> OwnSettings(SettingsRegistry::DocumentPlace place) {
    std::vector<const SettingsRegistry::Row *> rows;
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
        if (row.documentPlace == place)
            rows.push_back(&row);
    // Pointers to the registry's rows are sorted, not the rows themselves, so the registry keeps
    // its own order.
    std::ranges::sort(rows, {}, &SettingsRegistry::Row::documentId);
    return rows;
}

// Stores the current values in the text form that ReadOwnSettings hands to AssignFromFile; both
// select rows by the same place, which keeps writer and reader in step.
void WriteOwnSettings(ResourceFork &fork, SettingsRegistry::DocumentPlace place) {
    for (const SettingsRegistry::Row *row : OwnSettings(place))
        AddValue(fork, kStr, row->documentId, QString::fromLatin1(row->documentName),
                 SettingsRegistry::StoredText(SettingsRegistry::Current(*row)));
}

// A resource the document lacks reads as the empty text, so as 0 or false.
void ReadOwnSettings(ResourceFork &fork, SettingsRegistry::DocumentPlace place) {
    for (const SettingsRegistry::Row *row : OwnSettings(place))
        SettingsRegistry::AssignFromFile(*row, fork.GetResource(kStr, row->documentId));
}

// The last picture entry of a document: its count, but no more entries than
// it holds pictures for, and none for a count below nothing (a damaged
// file's number).
int LastStoredEntry(ResourceFork &fork) {
    // The function Text above does not get in the way here, since a name before :: is not looked
    // up among functions.
    const int stored = Text::IntVal(fork.GetResource(kStr, 1));
    int highest = -1;
    for (const QString &type : {QStringLiteral("imgs"), QStringLiteral("chek")})
        for (int k = 0, c = fork.ResourceCount(type); k < c; ++k)
            highest = std::max(highest, fork.ResourceID(type, k));
    // With a stored number of 9 and 4 as the highest id found, the answer is 4; with 2 and 4 it is
    // 2. A stored -5, or a file without picture resources, gives -1, so the loop in LireDoc does
    // not run.
    return std::max(-1, std::min(stored, highest));
}

// The picture stored as entry i, with what the document holds of it and
// its icon made again; nothing when its file is gone.
Ref<MyImageItemType> StoredItem(ResourceFork &fork, int i) {
    auto item = MakeRef<MyImageItemType>();
    item->Checked = ZuvuroLogic::Str2B(fork.GetResource(QStringLiteral("chek"), i));
    item->Description = fork.GetResource(QStringLiteral("desc"), i);
    const QByteArray imgs = fork.GetResourceData(QStringLiteral("imgs"), i);
    // Chemin stays nil when the alias is absent or leads nowhere, and both cases end at the test
    // below. The caller then skips the entry, so later pictures move up in the list.
    if (!imgs.isEmpty())
        item->Chemin = AliasRecord::Resolve(imgs);
    if (!item->Chemin || !item->Chemin->Exists())
        return nullptr;
    try {
        // Shared by every picture of its kind, and masked already.
        item->icon = fileicon(item->Chemin, 16);
    } catch (RuntimeException &) {
        item->icon = nullptr; // a row without its icon still lists the picture
    }
    // The writer stores width, height and size for checked pictures only, so an unchecked one
    // keeps the values it was created with.
    if (item->Checked) {
        item->Width = Text::IntVal(fork.GetResource(QStringLiteral("widt"), i));
        item->Height = Text::IntVal(fork.GetResource(QStringLiteral("heit"), i));
        item->WidthMini = Text::IntVal(fork.GetResource(QStringLiteral("wdmn"), i));
        item->HeightMini = Text::IntVal(fork.GetResource(QStringLiteral("htmn"), i));
        item->Size = fork.GetResource(QStringLiteral("seiz"), i);
    }
    return item;
}

// Ends the list rebuild on every path out of the reader.
struct RebuildTicket {
    // The number identifies this rebuild; once a newer one has begun, IsCurrentRebuild no longer
    // accepts it.
    int ticket;
    RebuildTicket() : ticket(BeginListRebuild()) {}
    // Runs on success, on failure and when overtaken. After a successful read End has been called
    // already, so EndListRebuild must accept the same ticket twice.
    ~RebuildTicket() { End(); }
    // The list is whole: the windows that wait for it may look.
    void End() const { EndListRebuild(ticket); }
    // The check has to follow the yield, because that is when another thread can begin a newer
    // rebuild. The exception takes the reader out before it touches a list that is no longer its
    // own.
    void YieldAndCheck() const {
        Yield();
        if (!IsCurrentRebuild(ticket))
            throw Superseded{};
    }
};

} // namespace

QString FileCopy() {
    return Text("ZuvuroFichiers.FileCopy", " copy");
}

QString EventTitle() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroFichiers.EventTitle"));
}

QString EventDescription() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroFichiers.EventDescription"));
}

void SauverDoc() {
    if (Doc)
        EcrireDoc();
    else
        EcrireDocSous();
}

void EcrireDocSous() {
    // With the built-in text, a document named "Trip" suggests "Trip copy"; without a current
    // document the untitled name is offered.
    const QString suggested = Doc ? Doc->Name() + FileCopy() : ZuvuroStrings::TextUntitledDoc();
    Doc = ZuvuroInterface::MySaveFolderitemMethod(QStringLiteral("document"), suggested,
                                                  ZuvuroStrings::HelpSaveDocument());
    if (Doc)
        EcrireDoc();
}

bool EcrireDoc() {
    // Both flags live outside the guarded work: undo needs to know whether the file was made here,
    // and the caller learns from written whether the save went through to its end.
    bool createdHere = false;
    // Holds the file for the whole write, since Doc may be changed by another thread during a
    // yield.
    Ref<FolderItem> target = Doc;
    bool written = false;
    const auto write = [&] {
        if (!target)
            throw NilObjectException(QStringLiteral("no document file"));
        // The list as it stands now: the yields below let other threads run.
        const std::vector<Ref<MyImageItemType>> items(MyImageFiles.begin(), MyImageFiles.end());
        // The last index, not the count: three pictures give 2 and an empty list gives -1, which
        // makes both picture loops run zero times.
        const int last = int(items.size()) - 1;
        const bool thumbs = ZuvuroStrings::ThumbsAvailable;

        // Room for two passes and the closing steps. With last = 2 the maximum is 12: the first
        // pass shows 1 to 3, the second 4 to 6, and the end jumps to 12.
        ZuvuroInterface::FixMaxProgress(2 * last + 8);
        // This refusal and the next come before anything is created. They return normally, so undo
        // does not run for them and they must reset the progress display themselves.
        if (!SelectedFolder) {
            ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurAucunDossierSelectionne(),
                                   kCode);
            ZuvuroInterface::FixNullProgress();
            return;
        }
        if (target->Locked()) {
            ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurDiskWriteProtected(),
                                   kCode);
            ZuvuroInterface::FixNullProgress();
            return;
        }

        // Has to be asked before the fork is created, because creating it can bring the file into
        // being. Asked later, it would be false and undo would leave an empty file behind.
        createdHere = !target->Exists();
        // The new fork takes the former document's place only when closed.
        Ref<ResourceFork> fork = target->CreateResourceFork(QStringLiteral("document"));
        if (!fork) {
            ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurUnableCreateFile(),
                                   kCode);
            // Nothing was stored, so the document is marked as modified and its content still
            // counts as unsaved.
            ZuvuroStrings::DirtyDoc = true;
            ZuvuroInterface::SetTheDocWindowModified(true);
            ZuvuroInterface::FixNullProgress();
            return;
        }

        ZuvuroInterface::FixValueProgress(0);
        // The last index is stored under id 1, where LastStoredEntry looks for it; an empty list
        // stores "-1".
        AddValue(*fork, kStr, 1, QStringLiteral("n"), QString::number(last));
        WriteOwnSettings(*fork, SettingsRegistry::DocumentPlace::Head);
        AddAlias(*fork, QStringLiteral("fold"), 0, SelectedFolder);

        for (int i = 0; i <= last; ++i) {
            ZuvuroInterface::FixValueProgress(i + 1);
            const Ref<MyImageItemType> &item = items[size_t(i)];
            if (item->Checked) {
                AddValue(*fork, QStringLiteral("widt"), i, Numbered("width", i),
                         QString::number(item->Width));
                AddValue(*fork, QStringLiteral("heit"), i, Numbered("height", i),
                         QString::number(item->Height));
                AddValue(*fork, QStringLiteral("seiz"), i, Numbered("SizeImages", i), item->Size);
            }
            // The file, the checked state and the description are written for unchecked pictures
            // too, so that StoredItem can list them again.
            AddAlias(*fork, QStringLiteral("imgs"), i, item->Chemin);
            AddValue(*fork, QStringLiteral("chek"), i, Numbered("checked", i),
                     ZuvuroLogic::B2Str(item->Checked));
            AddValue(*fork, QStringLiteral("desc"), i, Numbered("description", i),
                     item->Description);
            // The copied list keeps its pictures alive if they are removed meanwhile, but the
            // picture objects are shared, so a change made during a yield can still reach the
            // file.
            Yield();
        }
        if (thumbs) {
            for (int i = 0; i <= last; ++i) {
                ZuvuroInterface::FixValueProgress(last + 2 + i);
                const Ref<MyImageItemType> &item = items[size_t(i)];
                AddValue(*fork, QStringLiteral("wdmn"), i, Numbered("widthMini", i),
                         QString::number(item->WidthMini));
                AddValue(*fork, QStringLiteral("htmn"), i, Numbered("heightMini", i),
                         QString::number(item->HeightMini));
                // When thumbnails are available a checked picture must have its Mini, since
                // AddAlias raises on nil and the write would be abandoned.
                if (item->Checked)
                    AddAlias(*fork, QStringLiteral("mini"), i, item->Mini);
                Yield();
            }
        }
        WriteOwnSettings(*fork, SettingsRegistry::DocumentPlace::BeforeSet);
        // The settings set goes under the same "#STR" type as the document's own settings, so the
        // two must not use the same ids.
        SaveSettingsInResource(fork, kStr);
        WriteOwnSettings(*fork, SettingsRegistry::DocumentPlace::AfterSet);
        fork->Close(); // one transaction, then the rename over the former file

        // Cleared only after Close has returned; if closing raises, the modified mark stays as it
        // was.
        ZuvuroStrings::DirtyDoc = false;
        ZuvuroInterface::FixWindowName(target->Name());
        ZuvuroInterface::SetTheDocWindowModified(ZuvuroStrings::DirtyDoc);
        ZuvuroInterface::FixValueProgress(2 * last + 8);
        ZuvuroInterface::FixNullProgress();
        AddMenuItem();
        written = true;
    };
    // Runs after a failure. A document that existed before is left alone because createdHere is
    // false; a file made by this attempt is removed.
    const auto undo = [&] {
        if (createdHere && target && target->Exists())
            target->Delete(); // only the empty file made for this write
        ZuvuroInterface::FixNullProgress();
    };
    // A write that did not reach the disk (no permission...) says so.
    ZuvuroErreurs::Guard(kCode, write,
                         {.OtherFailureText = Text("ZuvuroFichiers.ErreurWriteDoc",
                                                   "The document could not be written; the file "
                                                   "on disk is unchanged."),
                          .AfterFailure = undo});
    return written;
}

ReadOutcome LireDoc() {
    // Doc may come to name another document while this one is being read, so the messages and the
    // window title use this copy.
    const Ref<FolderItem> file = Doc;
    // Without a file the notification is still sent, so listeners waiting for the end of a read
    // are not left hanging.
    if (!file) {
        ZuvuroErreurs::StartNotify(Notifications::DocumentRead, EventTitle(), EventDescription());
        return ReadOutcome::NotRead;
    }
    // Separates the two kinds of failure: false means the screen still shows the former document,
    // true that the replacement has begun.
    bool changed = false;
    ReadOutcome outcome = ReadOutcome::NotRead;
    const auto read = [&] {
        try {
            // Everything that can refuse the file is looked at before anything
            // on screen changes.
            Ref<ResourceFork> fork;
            try {
                // A file that cannot be opened is treated like one without a fork, so both reach
                // the same message below.
                fork = file->OpenResourceFork();
            } catch (RuntimeException &) {
                fork = nullptr;
            }
            // Either the stored picture number or the source folder is enough to recognise a
            // document; the file is refused when both are missing.
            if (!fork ||
                (!fork->HasResource(kStr, 1) && !fork->HasResource(QStringLiteral("fold"), 0))) {
                ZuvuroErreurs::Message(AlertLevel::Stop,
                                       Text("ZuvuroFichiers.ErreurReadDoc",
                                            "\"%1\" is not a Vignora document, or it is damaged. "
                                            "Nothing was changed.")
                                           .arg(file->Name()),
                                       kReadCode);
                return;
            }
            const QByteArray fold = fork->GetResourceData(QStringLiteral("fold"), 0);
            Ref<FolderItem> folder;
            // A document without a folder record is accepted and the shown folder is not changed.
            // Only a record that leads nowhere refuses the file.
            if (!fold.isEmpty()) {
                folder = AliasRecord::Resolve(fold);
                if (!folder) {
                    ZuvuroErreurs::Message(
                        AlertLevel::Stop,
                        Text(
                            "ZuvuroFichiers.ErreurDocFolderMissing",
                            "The source folder of \"%1\" cannot be found: %2. Nothing was changed.")
                            .arg(file->Name(), AliasRecord::RecordedPath(fold)),
                        kReadCode);
                    return;
                }
            }

            // Worked out before the ticket is taken, so a failure here still counts as nothing
            // changed.
            const int stored = LastStoredEntry(*fork);

            // The point of no return: from the next line on, a failure answers Partial. The ticket
            // is declared inside the try block so that it has ended before the handler below runs.
            RebuildTicket ticket;
            changed = true;
            // The defaults are put in place before the document's values are laid over them.
            SettingsParDefaut();
            ZuvuroInterface::FixMaxProgress(2 * stored + 8);
            ReadOwnSettings(*fork, SettingsRegistry::DocumentPlace::Head);
            // The document's folder is shown, not opened again: its
            // pictures are the document's.
            if (folder)
                ShowSourceFolder(folder);

            MyImageFiles.Clear();
            // Thumbnails are stored under the original entry number, which differs from the list
            // position once a picture is missing. If entry 1 of 0 to 3 is gone, this holds 0, 2,
            // 3, and the thumbnail for position 1 is fetched under id 2.
            std::vector<int> entryOf; // stored entry of each list position
            for (int i = 0; i <= stored; ++i) {
                ZuvuroInterface::FixValueProgress(i + 2);
                if (Ref<MyImageItemType> item = StoredItem(*fork, i)) {
                    entryOf.push_back(i);
                    MyImageFiles.Append(item);
                }
                // Called for skipped entries too, so a long run of missing files still lets other
                // threads work and notices a newer rebuild.
                ticket.YieldAndCheck();
            }

            if (ZuvuroStrings::ThumbsAvailable) {
                for (int k = 0; k <= n; ++k) {
                    ZuvuroInterface::FixValueProgress(n + 2 + k);
                    const QByteArray mini =
                        fork->GetResourceData(QStringLiteral("mini"), entryOf[size_t(k)]);
                    if (!mini.isEmpty())
                        MyImageFiles(k)->Mini = AliasRecord::Resolve(mini);
                    ticket.YieldAndCheck();
                }
            }

            ZuvuroInterface::FixValueProgress(2 * n + 2);
            ReadOwnSettings(*fork, SettingsRegistry::DocumentPlace::BeforeSet);
            ReadOwnSettings(*fork, SettingsRegistry::DocumentPlace::AfterSet);
            ReadSettingsFromResource(fork, kStr);
            fork->Close();
            // Set after the document's settings and pictures are in place, so that a read which
            // stops earlier does not pass for an unmodified document.
            ZuvuroStrings::DirtyDoc = false;

            ZuvuroInterface::FixNullProgress();
            ZuvuroInterface::FixWindowName(file->Name());
            ZuvuroInterface::SetTheDocWindowModified(false);

            // The drawer's refill may mark the thumbnails stale; the document's
            // word on them stands.
            const bool thumbs = ZuvuroStrings::ThumbsAvailable;
            // Comes before the announcements, so that windows answering them no longer find the
            // rebuild in progress.
            ticket.End();
            SettingsRegistry::AnnounceReload();
            ZuvuroStrings::ThumbsAvailable = thumbs;
            ResolveSourceSpecialFolders();

            ZuvuroErreurs::StartNotify(Notifications::DocumentRead, EventTitle(),
                                       EventDescription());
            // Set last, so a failure during the announcements is still answered as Partial by
            // stop.
            outcome = ReadOutcome::Read;
        } catch (Superseded &) {
            // Caught inside the guarded work, so being overtaken raises no alert and stop does not
            // run. No reload is announced either, because the list now belongs to the newer
            // rebuild.
            ZuvuroInterface::FixNullProgress();
            outcome = ReadOutcome::Superseded;
        }
    };
    const auto stop = [&] {
        ZuvuroInterface::FixNullProgress();
        // A refusal returns normally and keeps the initial NotRead; this line serves exceptions,
        // and changed tells whether the former document is still whole.
        outcome = changed ? ReadOutcome::Partial : ReadOutcome::NotRead;
        // What was read before the failure is what the windows show, as
        // after a folder read that failed part-way.
        if (changed)
            SettingsRegistry::AnnounceReload();
    };
    ZuvuroErreurs::Guard(kReadCode, read, {.AfterFailure = stop});
    return outcome;
}

} // namespace ZuvuroFichiers
