#include "app/RecentMenus.h"

#include "persistence/RecentLists.h"

#include <deque>

namespace {
std::deque<MenuEntry> &Entries() {
    // A deque keeps the entries where they are as it grows, so answered
    // pointers stay valid.
    static std::deque<MenuEntry> entries = [] {
        std::deque<MenuEntry> e;
        e.push_back({QStringLiteral("LastDirItem"), 0, ZuvuroFichiers::NoHistory(), false});
        return e;
    }();
    return entries;
}
} // namespace

MenuEntry *LastDirItem(int index) {
    auto &entries = Entries();
    if (index < 0 || index >= int(entries.size()))
        return nullptr;
    return &entries[size_t(index)];
}

MenuEntry *NewLastDirItem() {
    auto &entries = Entries();
    entries.push_back(
        {QStringLiteral("LastDirItem"), int(entries.size()), ZuvuroFichiers::NoHistory(), false});
    return &entries.back();
}

int LastDirItemCount() {
    return int(Entries().size());
}

void ClearLastDirItems() {
    auto &entries = Entries();
    entries.resize(1);
    entries[0].Text = ZuvuroFichiers::NoHistory();
}
