#pragma once
#include "framework/core/Ref.h"

#include <QString>
#include <vector>

class FolderItem;

namespace ZuvuroFichiers {

// Caption of the single entry of an empty recent-documents or recent-folders
// list.
QString NoHistory();

// Longest recent list: ten entries.
constexpr int kRecentUbound = 9;

// Puts Doc first in the recent documents (LastFile) and their menu entries;
// nothing when Doc is nil. A document already in the list moves to the top
// instead of standing there twice, and the list keeps ten entries at most
// (also a list taken over longer from a preferences file). Empty slots are
// dropped; the empty list is one nil slot.
void AddMenuItem();

// The rule AddMenuItem applies, for any recent list: item first, the same
// item (same file, or same path) removed from further down, empty slots
// dropped, ten entries at most. A nil item only tidies the list.
void PutFirstInRecentList(std::vector<Ref<FolderItem>> &list, const Ref<FolderItem> &item);

// Tidies LastFile (no duplicates, no empty slots, ten at most) and shows it
// in the "LastItem" menu entries: entry k the path of document k, a single
// entry with the NoHistory text for the empty list.
void SyncRecentDocumentItems();

// Puts folder first in LastFolder and the recent-folders menu entries: ten at
// most, the oldest dropping out; a folder listed already moves to the top;
// the one entry of an empty history is reused.
void PutFirstInRecentFolders(const Ref<FolderItem> &folder);

} // namespace ZuvuroFichiers
