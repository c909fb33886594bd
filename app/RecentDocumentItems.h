#pragma once
#include "app/RecentMenus.h"

// The entries of the recent-documents part of the File menu's recent submenu
// (the item array "LastItem"), as RecentMenus.h keeps those of the recent
// folders. Entry k shows the absolute path of ZuvuroFichiers::LastFile[k]; a
// single entry showing the NoHistory text means an empty history.
MenuEntry *LastItem(int index); // nullptr when there is none
MenuEntry *NewLastItem();       // appended, showing the NoHistory text
int LastItemCount();
// Back to the one entry showing the NoHistory text.
void ClearLastItems();
// Removes the entries after the first count ones (at least one stays).
void TruncateLastItems(int count);
// Shows ZuvuroFichiers::LastFile in the entries: as many entries as slots,
// entry k the path of slot k or the NoHistory text.
void ShowRecentDocumentEntries();
