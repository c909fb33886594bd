#pragma once
#include "framework/ui/Menu.h"

#include <QString>

// The entries of the File menu's recent submenu are items of the menu bar:
// the item arrays "LastItem" (recent documents) and "LastDirItem" (recent
// folders). Entry k shows the absolute path of ZuvuroFichiers::LastFile[k]
// (LastFolder[k]); a single entry showing the NoHistory text means an empty
// history. Entry 0 of each array is built with the bar; further entries are
// objects of the classes below.
using MenuEntry = MenuItem;

// A recent-document entry: unnamed text, no shortcut, enabled only by the
// application's enabling event. New() puts it after the array's last member.
class RecentDocumentItem : public MenuItem {
  public:
    RecentDocumentItem();
    static Ref<MenuItem> New();
};

// A recent-folder entry, as RecentDocumentItem.
class RecentFolderItem : public MenuItem {
  public:
    RecentFolderItem();
    static Ref<MenuItem> New();
};

// Entry index of the "LastDirItem" array, nullptr when there is none.
MenuEntry *LastDirItem(int index);
// Appends a new entry showing the NoHistory text and answers it.
MenuEntry *NewLastDirItem();
int LastDirItemCount();
// Back to the one entry showing the NoHistory text.
void ClearLastDirItems();
// Takes the entries from index count on out of the menu (entry 0 stays).
void TruncateLastDirItems(int count);
// Shows ZuvuroFichiers::LastFolder in the entries: as many entries as
// slots (the one entry of an empty history reused), entry k the path of
// slot k or the NoHistory text.
void ShowRecentFolderEntries();

// The application object's menu commands of the recent submenu and its
// enabling event. Each handler answers false (the framework may go on).
namespace AppMenus {

// Enables every item the application object serves, shows the recent lists
// in their entries (first dropping repeated and empty slots and keeping ten
// entries at most, whoever filled the lists) and enables the clear item when
// a list holds something.
void Event_EnableMenuItems();

// Reopens document k of the recent list (read by a worker) and moves it to
// the top; a document that is gone is reported and the list stays as it is.
bool LastItem_Action(int index);
// Reopens folder k through the browser window's folder browser and moves it
// to the top; a folder that is gone is reported and nothing changes.
bool LastDirItem_Action(int index);
// Empties both lists and their entries.
bool OpenRecentClearHistory_Action();

} // namespace AppMenus
