#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/threads/Screen.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/TabPanel.h"
#include "ui/browser/BrowserFolderPane.h"
#include "ui/browser/BrowserPictureList.h"
#include "ui/browser/BrowserPreviewPane.h"
#include "ui/browser/CvDblClk.h"
#include "ui/browser/FilesBox.h"
#include "ui/browser/MainToolbar.h"
#include "widgets/SmartSplitter.h"

#include <QMargins>
#include <limits>

class FolderItem;
class MenuItem;

// The browser window, the program's one document window. From left to
// right: the folder pane (a tab panel with the folder browser and the
// favourites), the picture list of the open folder (publish check, file
// name, description) and the preview of the selected picture or movie, with
// a sound player and the progress bar along the bottom. The rest of the
// program reaches it through DialogPrev() and its controls by name:
// "ListPreview", "ListBoxFolder", "ProgressAvanc", "CvPreview" and the
// toolbar "HIToolbarMain".
//
// The window is the frame of its parts: it owns the controls (its form
// binds each control's events to the part that answers them), the pane
// splitters, its place on the screen, the menu items it serves and the
// questions before it closes.
class DialogPrevWindow : public FormWindow {
  public:
    // The controls, in creation order.
    MoviePlayer *WavePlayerPreview = nullptr;
    TabPanel *TabPanelFilesFavorites = nullptr; // pages: BrowserFolderPane::Page
    FilesBox *ListBoxFolder = nullptr;
    ListBox *ListBoxFavorites = nullptr;
    CvDblClk *CvPreview = nullptr;
    ListBox *ListPreview = nullptr; // columns: BrowserPictureList::Column
    MoviePlayer *MoviePlayerPreview = nullptr;
    SmartSplitter *CanvasSplitter = nullptr;        // between the picture list and the preview
    SmartSplitter *CanvasSplitterFolders = nullptr; // between the folder pane and the list
    ProgressBar *ProgressAvanc = nullptr;

    // The window's form: its properties and controls.
    static FormTable Table();
    FormTable Form() const override { return Table(); }

    // The window's parts.
    BrowserFolderPane Folders{*this};
    BrowserPictureList Pictures{*this};
    BrowserPreviewPane Preview{*this};
    MainToolbar Tools{*this};

    // --- what the rest of the program asks of the window
    // Refills the picture list and shows the window.
    void ShowPreview();
    void RefreshPreview() { Pictures.RefreshPreview(); }
    void CheckAll(bool checked) { Pictures.CheckAll(checked); }
    void DeleteThisPicture() { Pictures.DeleteThisPicture(); }
    void MakeDirty(bool dirty) { Preview.Edits.MakeDirty(dirty); }
    bool SavePreviewImage() { return Preview.Edits.SavePreviewImage(); }
    void ResizeThenRefreshPicture() { Preview.ResizeThenRefreshPicture(); }
    // Runs the toolbar's picture-edit item named name ("cancel", "save",
    // "restore", "crop", "resize", "resizecanvas", "rotate90", "rotate270",
    // "horizontal", "vertical", "zoom", "contrast", "bw", "sepia"); false
    // when name is none of them. Failures reach the caller, whose one
    // handler reports them.
    bool RunEditItem(const QString &name) { return Tools.RunEditItem(name); }
    void AddThisFolderToFavorites(const Ref<FolderItem> &folder) {
        Folders.AddThisFolderToFavorites(folder);
    }
    void FillFavorites() { Folders.FillFavorites(); }
    // Places the window's top from the stored frame, within the screen;
    // again once the toolbar came above the content.
    void PlaceTopFromPreferences();

    // --- menu handlers
    bool _FileClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditUndo_Action();
    bool _FileDiaporama_Action();
    bool _FileTimedSlideshow_Action();
    bool _ViewCustomize_Action();
    bool _WindowFloatSettings_Action();

    // Tick count (60 a second) of the last quarter turn made with "®".
    int PreviousTicks = 0;

  protected:
    // The form's controls, then the names a screen reader says for those
    // that show no words of their own.
    void CreateControls() override;
    void AddMenuHandlers();

    void Event_Open() override;
    void Event_Moved() override;
    void Event_Resizing() override;
    void Event_Resized() override;
    void Event_Maximize() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    bool Event_ConstructContextualMenu(const Ref<MenuItem> &base, int x, int y) override;
    void Event_DropObject(DragItem &item, int action) override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;

  private:
    // --- the pane splitters
    void CanvasSplitter_Open();
    void CanvasSplitter_Moved(int distance);
    void CanvasSplitterFolders_Open();
    void CanvasSplitterFolders_Moved(int distance);
    // Keeps the bars 100 pixels apart and the pane bar 100 pixels short of
    // the preview's right edge, once either bar has really moved.
    void LimitSplitters();
    // Both bars recompute their state for the window's size.
    void BehaveSplitters();
    void StoreSplitters();
    // Set by the first move of either bar; until then the layout's limits
    // hold (a re-applied bar reports a move of 0, which is no move).
    bool splitterMoved_ = false;

    // --- the picture list's share of the window
    // Places the pane bar for the window's size (at its Open and as it is
    // resized): the list keeps its share of the room beside the folder pane
    // (the layout's, or what the user's last drag left) and is never made
    // narrower than the layout (or the user's narrower drag) left it. Where
    // the preview keeps its designed width beside it, the list also gets the
    // width its columns need, unless the user's drag left it narrower. In a
    // window narrower than designed the preview keeps a usable width while
    // the list (down to its columns' room) and then the folder pane (down
    // to the folder bar's lowest place) can give it.
    void GiveTheListItsShare();
    // The pane bar's share of the room between the folder pane and the
    // preview's far edge (the bar's own range), and the place of a share
    // with the folder bar at foldersPlace.
    double PaneShare() const;
    int PanePlaceFor(double share, int foldersPlace) const;
    // What the layout gives, noted while the window is as its form built it.
    void NotePaneLayout();
    void NoteUsersPane(bool paneBar);
    // The least width of a preview that shows a landscape photo large enough
    // to judge its framing.
    static constexpr int kUsablePreviewWidth = 200;
    int layoutPanePlace_ = 0;
    int layoutPreviewWidth_ = 0;
    double listShare_ = 0;
    int usersPanePlace_ = std::numeric_limits<int>::max();
    // Where the folder bar belongs: the layout's place or the user's drag.
    int foldersPlace_ = 0;
    bool placingPane_ = false;
    // The width the panes were last shared for.
    int panesWidth_ = 0;

    // Places the window from the stored frame, within the screen.
    void PlaceFromPreferences();
    // The frame's parts beside the content: title bar and toolbar above,
    // the borders (as the window manager will draw them, also before the
    // window first shows).
    QMargins FrameAroundContent() const;
    // The screen that holds the stored frame, the main screen when none does.
    static ScreenInfo StoredScreen();
    void StoreFrame();
    // Where the background was pressed, from the window's top-left corner.
    int offsetX = 0, offsetY = 0;
};

// The single browser window, made when none exists.
Ref<DialogPrevWindow> DialogPrev();
// True when the browser window exists and is shown (tests this before code
// that must not open the window).
bool DialogPrevShown();
