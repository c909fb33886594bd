#pragma once
#include <QString>

// The entries of the recent-folders part of the File menu's recent submenu
// (the item array "LastDirItem"). Entry k shows the absolute path of
// ZuvuroFichiers::LastFolder[k]; a single entry showing the NoHistory text
// means an empty history. The menu bar mirrors these entries.
struct MenuEntry {
    QString Name;
    int Index = 0;
    QString Text;
    bool AutoEnable = false;
};

// Entry index of the "LastDirItem" array, nullptr when there is none. The
// menu bar's entry 0 exists from the start.
MenuEntry *LastDirItem(int index);
// Appends a new entry showing the NoHistory text and answers it.
MenuEntry *NewLastDirItem();
int LastDirItemCount();
// Back to the one entry showing the NoHistory text.
void ClearLastDirItems();
