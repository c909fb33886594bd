#include "app/RecentDocumentItems.h"

#include "persistence/RecentLists.h"

#include <deque>

namespace {
std::deque<MenuEntry> &Entries() {
    static std::deque<MenuEntry> entries = [] {
        std::deque<MenuEntry> e;
        e.push_back({QStringLiteral("LastItem"), 0, ZuvuroFichiers::NoHistory(), false});
        return e;
    }();
    return entries;
}
} // namespace

MenuEntry *LastItem(int index) {
    auto &entries = Entries();
    if (index < 0 || index >= int(entries.size()))
        return nullptr;
    return &entries[size_t(index)];
}

MenuEntry *NewLastItem() {
    auto &entries = Entries();
    entries.push_back(
        {QStringLiteral("LastItem"), int(entries.size()), ZuvuroFichiers::NoHistory(), false});
    return &entries.back();
}

int LastItemCount() {
    return int(Entries().size());
}

void ClearLastItems() {
    auto &entries = Entries();
    entries.resize(1);
    entries[0].Text = ZuvuroFichiers::NoHistory();
}

void TruncateLastItems(int count) {
    auto &entries = Entries();
    if (count < 1)
        count = 1;
    if (int(entries.size()) > count)
        entries.resize(size_t(count));
}
