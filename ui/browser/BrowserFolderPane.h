#pragma once
#include "framework/core/Notices.h"
#include "framework/core/Ref.h"

#include <QString>

class DialogPrevWindow;
class FolderItem;
class MenuItem;

// The browser window's folder pane: the folder browser "ListBoxFolder" and
// the favourites "ListBoxFavorites", each on its page of
// "TabPanelFilesFavorites". A folder chosen in either is opened as the
// source folder by the model (ZuvuroFichiers::OpenSourceFolder), and the
// folder browser shows where the source folder lies, however it was opened.
class BrowserFolderPane {
  public:
    // The pages of "TabPanelFilesFavorites", in the order of its tabs.
    enum class Page { Files = 0, Favorites = 1 };

    explicit BrowserFolderPane(DialogPrevWindow &window) : w_(window) {}

    // The folder browser shows the source folder and follows it from now
    // on, until StopFollowing: it walks to each folder opened, from
    // wherever.
    void FollowSourceFolder();
    void StopFollowing() { folder_.Cancel(); }

    void ShowPage(Page page);
    void AddThisFolderToFavorites(const Ref<FolderItem> &folder);
    void RemoveFromFavorites(int index);
    // Fills the favourites list again from ZuvuroInterface::Favorites (after
    // the preferences were read again).
    void FillFavorites();

    // The controls' events.
    void ListBoxFolder_Open();
    void ListBoxFolder_FileChosen(const Ref<FolderItem> &item, bool isFile);
    bool ListBoxFolder_KeyDown(const QString &key);
    void ListBoxFolder_CellAction(int row, int column);
    bool ListBoxFolder_ConstructContextualMenu(const Ref<MenuItem> &base, int x, int y);
    bool ListBoxFolder_ContextualMenuAction(const Ref<MenuItem> &item);
    void ListBoxFavorites_Open();
    void ListBoxFavorites_CellAction(int row, int column);
    void ListBoxFavorites_DoubleClick();
    bool ListBoxFavorites_ConstructContextualMenu(const Ref<MenuItem> &base, int x, int y);
    bool ListBoxFavorites_ContextualMenuAction(const Ref<MenuItem> &item);

  private:
    // The folder browser shows SelectedFolder, unless it does already.
    void ShowSourceFolder();
    void RenameFolderRow(int row);

    DialogPrevWindow &w_;
    Notices::Subscription folder_;
};
