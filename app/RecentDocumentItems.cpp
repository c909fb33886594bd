/*
 * Matches the recent-documents entries of the menu to the slots of LastFile. No entry pointers are
 * kept: each function finds the entries in the menu bar by name and index.
 */
#include "app/RecentDocumentItems.h"

#include "app/MenuBar.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FolderItem.h"
#include "persistence/RecentLists.h"

#include <vector>

namespace {
const QString kLastItem = QStringLiteral("LastItem");
}

MenuEntry *LastItem(int index) {
    return Menu()->FindItem(kLastItem, index).raw();
}

MenuEntry *NewLastItem() {
    return RecentDocumentItem::New().raw();
}

int LastItemCount() {
    return int(Menu()->FindAll(kLastItem).size());
}

void ClearLastItems() {
    TruncateLastItems(1);
    if (MenuEntry *first = LastItem(0))
        first->Text = ZuvuroFichiers::NoHistory();
}

void TruncateLastItems(int count) {
    if (count < 1)
        count = 1;
    // Entries are chosen by Index, not by position: a count of 3 keeps 0, 1 and 2.
    for (const Ref<MenuItem> &entry : Menu()->FindAll(kLastItem))
        if (entry->Index >= count)
            entry->Close();
}

void ShowRecentDocumentEntries() {
    using ZuvuroFichiers::LastFile;
    const int count = int(LastFile.size());
    TruncateLastItems(count);
    // Surplus entries are gone by now, so only missing ones are added: two entries for five slots
    // gain three. The loop below relies on this, as it uses LastItem(k) without a null test.
    while (LastItemCount() < count)
        NewLastItem();
    for (int k = 0; k < count; ++k)
        LastItem(k)->Text =
            LastFile[size_t(k)] ? LastFile[size_t(k)]->AbsolutePath() : ZuvuroFichiers::NoHistory();
}
