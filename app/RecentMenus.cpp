#include "app/RecentMenus.h"

#include "app/MenuBar.h"
#include "app/RecentDocumentItems.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/images/FolderOpening.h"
#include "core/settings/ZuvuroErreursTexts.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/core/AccessKeys.h"
#include "framework/core/Exceptions.h"
#include "framework/files/FolderItem.h"
#include "persistence/DocumentCommands.h"
#include "persistence/RecentLists.h"
#include "persistence/SourceFolder.h"

#include <QSet>
#include <vector>

namespace {

const QString kLastItem = QStringLiteral("LastItem");
const QString kLastDirItem = QStringLiteral("LastDirItem");
const QString kBetweenTheLists = QStringLiteral("UntitledMenu15");

void SetUpEntry(MenuItem &item, const QString &name) {
    item.Name = name;
    item.AutoEnable = false;
    item.Index = 0;
    item.Text = ZuvuroFichiers::NoHistory();
    item.KeyboardShortcut.clear();
}

MenuItem *Member(const QString &name, int index) {
    return Menu()->FindItem(name, index).raw();
}

// The entry that must be there because its slot is set; a missing one is a
// fault of the program, reported as a missing object.
MenuItem &Entry(const QString &name, int index) {
    MenuItem *entry = Member(name, index);
    if (!entry)
        throw NilObjectException(QStringLiteral("no menu entry %1 %2").arg(name).arg(index));
    return *entry;
}

int MemberCount(const QString &name) {
    return int(Menu()->FindAll(name).size());
}

void Truncate(const QString &name, int count) {
    if (count < 1)
        count = 1;
    std::vector<Ref<MenuItem>> members = Menu()->FindAll(name);
    for (const Ref<MenuItem> &m : members)
        if (m->Index >= count)
            m->Close();
}

MenuItem *NewMember(const QString &name) {
    Ref<MenuItem> item = name == kLastItem ? RecentDocumentItem::New() : RecentFolderItem::New();
    return item.raw();
}

// Shows list in the entries of array name (steps 2 and 3 of the update).
// The loops here never give way to the program's threads: they run inside
// menu events, where a reader finishing half-way through would change the
// lists under their feet.
void ShowList(std::vector<Ref<FolderItem>> &list, const QString &name) {
    // Whoever filled the list, the menu shows each item once and ten at most.
    ZuvuroFichiers::PutFirstInRecentList(list, nullptr);
    Truncate(name, int(list.size()));
    // An emptied list shows as empty, not with the path it held last.
    if (!list.at(0))
        Entry(name, 0).Text = ZuvuroFichiers::NoHistory();
    for (int i = 0; i < int(list.size()); ++i) {
        const Ref<FolderItem> &slot = list[size_t(i)];
        if (!slot)
            continue;
        if (i != 0 && !Member(name, i))
            NewMember(name);
        if (MenuItem *entry = Member(name, i)) {
            entry->Enabled = true;
            entry->Text = slot->AbsolutePath();
        }
    }
}

// Where the name of the file or folder at path begins (a folder's ends with
// "/").
qsizetype NameStart(const QString &path) {
    const qsizetype end = path.endsWith(QLatin1Char('/')) ? path.size() - 2 : path.size() - 1;
    return end < 0 ? 0 : path.lastIndexOf(QLatin1Char('/'), end) + 1;
}

// Every entry of the submenu that opens a file or folder gets an access key
// of its own, on a letter of its name where one is free (else of its path),
// none that another entry or Clear history has: the submenu reads as the
// lists are now.
void GiveKeys() {
    QSet<QChar> taken;
    const QChar clear = AccessKeys::Key(OpenRecentClearHistory()->ShownText());
    if (!clear.isNull())
        taken.insert(clear);
    for (const QString &name : {kLastItem, kLastDirItem})
        for (const Ref<MenuItem> &entry : Menu()->FindAll(name)) {
            if (!entry->Enabled || entry->Text == ZuvuroFichiers::NoHistory())
                continue;
            entry->MarkedText = AccessKeys::WithFreeKey(AccessKeys::Unmarked(entry->Text), taken,
                                                        NameStart(entry->Text));
        }
}

// Moves slot k and entry k of a recent list to the top; the slots and entries
// above it move down by one, those below stay.
void MoveToTop(std::vector<Ref<FolderItem>> &list, const QString &name, int k) {
    if (k == 0)
        return;
    Ref<FolderItem> chosen = list.at(size_t(k));
    for (int j = k; j >= 1; --j) {
        list.at(size_t(j)) = list.at(size_t(j - 1));
        Entry(name, j).Text = Entry(name, j - 1).Text;
    }
    list.at(0) = chosen;
    Entry(name, 0).Text = chosen->AbsolutePath();
}

void ClearList(std::vector<Ref<FolderItem>> &list, const QString &name) {
    const int last = int(list.size()) - 1;
    for (int j = last; j >= 1; --j) {
        if (MenuItem *entry = Member(name, j))
            entry->Close();
        list.erase(list.begin() + j);
    }
    Entry(name, 0).Text = ZuvuroFichiers::NoHistory();
    if (list.empty())
        list.resize(1);
    list.at(0) = nullptr;
}

void Enable(const Ref<MenuItem> &item) {
    item->Enabled = true;
}

// The placeholder of an empty list shows only while the other list is empty
// too, so that no disabled "No History" stands beside real entries; the
// separator between the lists shows where both or neither show entries.
void ShowPlaceholdersOnlyInAnEmptyMenu() {
    const auto holds = [](const std::vector<Ref<FolderItem>> &list) {
        return !list.empty() && list.front();
    };
    const bool documents = holds(ZuvuroFichiers::LastFile);
    const bool folders = holds(ZuvuroFichiers::LastFolder);
    Entry(kLastItem, 0).Visible = documents || !folders;
    Entry(kLastDirItem, 0).Visible = folders || !documents;
    if (Ref<MenuItem> between = Menu()->FindItem(kBetweenTheLists))
        between->Visible = documents == folders;
}

} // namespace

RecentDocumentItem::RecentDocumentItem() {
    SetUpEntry(*this, kLastItem);
}

Ref<MenuItem> RecentDocumentItem::New() {
    Ref<MenuItem> item = MakeRef<RecentDocumentItem>();
    Menu()->InstallClone(item);
    return item;
}

RecentFolderItem::RecentFolderItem() {
    SetUpEntry(*this, kLastDirItem);
}

Ref<MenuItem> RecentFolderItem::New() {
    Ref<MenuItem> item = MakeRef<RecentFolderItem>();
    Menu()->InstallClone(item);
    return item;
}

MenuEntry *LastDirItem(int index) {
    return Member(kLastDirItem, index);
}

MenuEntry *NewLastDirItem() {
    return NewMember(kLastDirItem);
}

int LastDirItemCount() {
    return MemberCount(kLastDirItem);
}

void ClearLastDirItems() {
    Truncate(kLastDirItem, 1);
    Entry(kLastDirItem, 0).Text = ZuvuroFichiers::NoHistory();
}

void TruncateLastDirItems(int count) {
    Truncate(kLastDirItem, count);
}

void ShowRecentFolderEntries() {
    using ZuvuroFichiers::LastFolder;
    const int count = int(LastFolder.size());
    TruncateLastDirItems(count);
    for (int k = 0; k < count; ++k) {
        MenuEntry *entry = LastDirItem(k);
        while (!entry && k >= LastDirItemCount()) {
            NewLastDirItem();
            entry = LastDirItem(k);
        }
        if (!entry)
            throw NilObjectException(QStringLiteral("no recent-folders entry %1").arg(k));
        const Ref<FolderItem> &slot = LastFolder.at(size_t(k));
        entry->Text = slot ? slot->AbsolutePath() : ZuvuroFichiers::NoHistory();
    }
}

namespace AppMenus {

void Event_EnableMenuItems() {
    Enable(MenuAbout());
    Enable(FileNew());
    Enable(FileOpen());
    Enable(EditMakeAllHTM());
    Enable(EditMakeAllHTML());
    Enable(EditHelpShowPages());
    Enable(EditHelpSelectOrigin());
    Enable(Edittitreprefs());
    Enable(EditHelpReload());
    Enable(WindowPreview());
    WindowPreview()->Checked = ZuvuroStrings::ShowPreviewWindow;
    WindowFloatSettings()->Checked = ZuvuroStrings::ShowSettingsWindow;
    Enable(FileHistory());

    ShowList(ZuvuroFichiers::LastFile, kLastItem);
    ShowList(ZuvuroFichiers::LastFolder, kLastDirItem);
    ShowPlaceholdersOnlyInAnEmptyMenu();
    GiveKeys();

    const QString none = ZuvuroFichiers::NoHistory();
    bool clearable = false;
    if (!ZuvuroFichiers::LastFolder.empty())
        clearable = Entry(kLastDirItem, 0).Text != none;
    if (!clearable && !ZuvuroFichiers::LastFile.empty())
        clearable = Entry(kLastItem, 0).Text != none;
    OpenRecentClearHistory()->Enabled = clearable;
}

bool LastItem_Action(int index) {
    std::vector<Ref<FolderItem>> &list = ZuvuroFichiers::LastFile;
    Ref<FolderItem> chosen;
    if (index >= 0 && index < int(list.size()))
        chosen = list[size_t(index)];
    if (!chosen || !chosen->Exists() || chosen->Directory()) {
        ZuvuroErreurs::Message(AlertLevel::Stop, ZuvuroErreurs::ErreurNoFile(),
                               QStringLiteral("LSTITM"));
        return false;
    }
    MoveToTop(list, kLastItem, index);
    // The reader makes the file the current document; the handler does not
    // wait for it and asks nothing about the document open before.
    ZuvuroFichiers::StartReadDocument(chosen);
    return false;
}

bool LastDirItem_Action(int index) {
    std::vector<Ref<FolderItem>> &list = ZuvuroFichiers::LastFolder;
    Ref<FolderItem> chosen;
    if (index >= 0 && index < int(list.size()))
        chosen = list[size_t(index)];
    // A folder that cannot be opened is named with its cause; the list and
    // the menu stay as they were.
    const QString why = chosen ? ZuvuroFichiers::WhyFolderCannotOpen(chosen->NativePath())
                               : ZuvuroErreurs::ErreurNoFile();
    if (!why.isEmpty()) {
        ZuvuroErreurs::Message(AlertLevel::Stop, why, QStringLiteral("LSTDTM"));
        return false;
    }
    MoveToTop(list, kLastDirItem, index);
    // Opening the folder must leave the list as arranged here, also when the
    // folder browser fails on the way.
    struct FromHistory {
        FromHistory() { ZuvuroFichiers::DirCalledFromHistory = true; }
        ~FromHistory() { ZuvuroFichiers::DirCalledFromHistory = false; }
    } fromHistory;
    ZuvuroFichiers::OpenSourceFolder(chosen);
    return false;
}

bool OpenRecentClearHistory_Action() {
    try {
        ClearList(ZuvuroFichiers::LastFile, kLastItem);
        ClearList(ZuvuroFichiers::LastFolder, kLastDirItem);
    } catch (...) {
        // What was removed before the failure stays removed.
    }
    return false;
}

} // namespace AppMenus
