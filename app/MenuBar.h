#pragma once
#include "framework/core/Ref.h"
#include "framework/ui/Menu.h"

// The program's menu bar: File, Edit, View and Window, built item by item
// with the texts of the language in force at start. Every item is known by
// its name; the accessors below reach single items by that name.
class VignoraMenuBar : public MenuBar {
  public:
    // Builds the four menus, in order.
    VignoraMenuBar();

    void Untitled1(); // File, with the recent submenu
    void Untitled2(); // Edit
    void Untitled3(); // View
    void Untitled4(); // Window

  protected:
    // The application object's enabling event (AppMenus::Event_EnableMenuItems,
    // RecentMenus.h), then the application class's own.
    void RaiseApplicationEnabling(Application &app) override;
    // The Window menu's entries of the shown windows (AppMenus::ListShownWindows,
    // WindowMenu.h).
    void ListWindows() override;
};

// The one menu bar, built and installed (so that every window built from then
// on carries it) on first use.
Ref<MenuBar> Menu();

// Item accessors, named like their items: the item, nil when the bar has no
// such item.
Ref<MenuItem> FileNew();
Ref<MenuItem> FileOpen();
Ref<MenuItem> FileHistory();
Ref<MenuItem> OpenRecentClearHistory();
Ref<MenuItem> FileClose();
Ref<MenuItem> FileSave();
Ref<MenuItem> FileSaveAs();
Ref<MenuItem> FileDiaporama();
Ref<MenuItem> FileTimedSlideshow();
Ref<MenuItem> FileQuit();
Ref<MenuItem> EditUndo();
Ref<MenuItem> EditHelpSelectOrigin();
Ref<MenuItem> EditHelpReload();
Ref<MenuItem> EditMakeAllHTML();
Ref<MenuItem> EditMakeAllHTM();
Ref<MenuItem> EditHelpShowPages();
Ref<MenuItem> Edittitreprefs();
Ref<MenuItem> MenuAbout();
Ref<MenuItem> WindowFloatSettings();
Ref<MenuItem> WindowPreview();
Ref<MenuItem> MenuWindowMenuBringAllToFront();
Ref<MenuItem> MenuWindowMenuNoneOpen();
// The members of the recent item arrays "LastItem" and "LastDirItem" are
// reached with LastItem(index) and LastDirItem(index) (RecentMenus.h).
