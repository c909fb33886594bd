/*
 * Rebuilds the recent-document and recent-folder lists so that they hold no duplicates or empty
 * slots and stay within the length limit. Both kinds pass through PutFirstInRecentList, which
 * changes only the vector; its callers then ask the host to show the matching menu entries.
 */
#include "persistence/RecentLists.h"

#include "core/host/HostServices.h"
#include "core/settings/ZuvuroFichiers.h"
#include "framework/core/LocalizedText.h"
#include "framework/files/FolderItem.h"

namespace ZuvuroFichiers {

namespace {

bool Same(const Ref<FolderItem> &a, const Ref<FolderItem> &b) {
    // Equal paths match without touching the disk, so entries whose file is gone are still
    // recognised. SameItem is asked only when both exist. Neither argument may be nil.
    if (a->AbsolutePath() == b->AbsolutePath())
        return true;
    return a->Exists() && b->Exists() && a->SameItem(*b);
}

} // namespace

QString NoHistory() {
    return Localization::GetLocalizedString(QStringLiteral("ZuvuroFichiers.NoHistory"),
                                            QStringLiteral("No History"));
}

void PutFirstInRecentList(std::vector<Ref<FolderItem>> &list, const Ref<FolderItem> &item) {
    // Built apart from list, because item may refer to an element of list itself.
    std::vector<Ref<FolderItem>> out;
    if (item)
        out.push_back(item);
    for (const Ref<FolderItem> &entry : list) {
        if (!entry)
            continue;
        bool duplicate = false;
        for (const Ref<FolderItem> &kept : out)
            if (Same(kept, entry)) {
                duplicate = true;
                break;
            }
        if (!duplicate)
            out.push_back(entry);
        if (int(out.size()) > kRecentUbound + 1)
            break;
    }
    // kRecentUbound is the last index, 9, so ten entries stay; the loop can stop with eleven, and
    // the extra one is cut here.
    if (int(out.size()) > kRecentUbound + 1)
        out.resize(size_t(kRecentUbound + 1));
    if (out.empty())
        out.push_back(nullptr);
    list = std::move(out);
}

void SyncRecentDocumentItems() {
    PutFirstInRecentList(LastFile, nullptr);
    Host().ShowRecentDocuments();
}

void PutFirstInRecentFolders(const Ref<FolderItem> &folder) {
    // A folder opened again moves to the top instead of standing in the list
    // twice, and the list keeps ten folders at most (also one taken over
    // longer from a preferences file).
    PutFirstInRecentList(LastFolder, folder);
    Host().ShowRecentFolders();
}

void AddMenuItem() {
    if (!Doc)
        return;
    PutFirstInRecentList(LastFile, Doc);
    SyncRecentDocumentItems();
}

} // namespace ZuvuroFichiers
