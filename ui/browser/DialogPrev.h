#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/ListBox.h"
#include "framework/ui/MoviePlayer.h"
#include "framework/ui/ProgressBar.h"
#include "framework/ui/TabPanel.h"
#include "ui/browser/BrowserFolderPane.h"
#include "ui/browser/BrowserPictureList.h"
#include "ui/browser/CvDblClk.h"
#include "ui/browser/FilesBox.h"
#include "ui/browser/MainToolbar.h"
#include "ui/browser/PreviewFit.h"
#include "widgets/SmartSplitter.h"

#include <QMargins>
#include <functional>
#include <vector>

class FolderItem;
class MenuItem;
class Movie;
class Picture;

// The browser window, the program's one document window. From left to
// right: the folder pane (a tab panel with the folder browser and the
// favourites), the picture list of the open folder (publish check, file
// name, description) and the preview of the selected picture or movie, with
// a sound player and the progress bar along the bottom. The rest of the
// program reaches it through DialogPrev() and its controls by name:
// "ListPreview", "ListBoxFolder", "ProgressAvanc", "CvPreview" and the
// toolbar "HIToolbarMain".
//
// Row r of ListPreview always shows item r of ZuvuroFichiers::MyImageFiles;
// the list keeps no link of its own from a row to its item.
class DialogPrevWindow : public FormWindow {
  public:
    // The controls, in creation order.
    MoviePlayer *WavePlayerPreview = nullptr;
    TabPanel *TabPanelFilesFavorites = nullptr;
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

    // --- the picture list and the preview
    // Refills the picture list and shows the window.
    void ShowPreview();
    void RefreshPreview() { Pictures.RefreshPreview(); }
    // The shown picture has unsaved edits (true) or none (false).
    void MakeDirty(bool dirty);
    // Writes the edited picture over its file, as a JPEG of the name's body,
    // the untouched file moved into the originals folder first (unless
    // backups are off). True when the file holds the picture; otherwise an
    // alert said why and the picture stays modified.
    bool SavePreviewImage();
    // Loads the picture or movie of the selected row and clears the edit
    // state; shows it again.
    void ChargerImage();
    void ReChargerImage();
    // Refits the shown picture to the preview and redraws it.
    void ResizeThenRefreshPicture();
    // Runs the toolbar's picture-edit item named name ("cancel", "save",
    // "restore", "crop", "resize", "resizecanvas", "rotate90", "rotate270",
    // "horizontal", "vertical", "zoom", "contrast", "bw", "sepia"); false
    // when name is none of them. Failures reach the caller, whose one
    // handler reports them.
    bool RunEditItem(const QString &name) { return Tools.RunEditItem(name); }

    // The window's parts: each answers its controls' events.
    BrowserFolderPane Folders{*this};
    BrowserPictureList Pictures{*this};
    MainToolbar Tools{*this};

    // --- the pictures on disk
    void CheckAll(bool checked) { Pictures.CheckAll(checked); }
    void DeleteThisPicture() { Pictures.DeleteThisPicture(); }

    // --- the favourites
    void AddThisFolderToFavorites(const Ref<FolderItem> &folder) {
        Folders.AddThisFolderToFavorites(folder);
    }
    void FillFavorites() { Folders.FillFavorites(); }

    // --- menu handlers
    bool _FileClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditUndo_Action();
    bool _FileDiaporama_Action();
    bool _FileTimedSlideshow_Action();
    bool _ViewCustomize_Action();
    bool _WindowFloatSettings_Action();

  protected:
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

    // The selected item opened as a movie; nil for a picture or nothing.
    Ref<::Movie> MoviePreview;
    // Full-size copy of the shown picture, framed with a one-pixel outline:
    // what the canvas paints, scaled.
    Ref<Picture> PictureSrc;
    bool Cropping = false;

    // --- the preview, its canvas and the picture edits
    // The fit of the shown picture at the last ResizePicture.
    PreviewFit::Fit Fit;
    // The crop veil, of the shown size.
    Ref<Picture> PictureMask;
    // The caption and help tag; empty when nothing is shown.
    QString stg;
    QString MyPictureOrMovieSize;
    // The movie player's scale.
    double zoomratio = 1.0;
    Ref<FolderItem> MyWavFile;
    Ref<::Movie> WavePreview;
    // The crop selection on the canvas: the anchor (the press) and the
    // moving corner, kept on the shown picture.
    int StartX = 0, StartY = 0, LastX = 0, LastY = 0;
    // After an undo: the picture of the file is shown and the edit waits in
    // ZuvuroStrings::PicTravail, with the modified state it had.
    bool CancelState = false;
    bool DirtyBeforeUndo = false;

    void ResizePicture();
    void ResizeMoviePlayer();
    void DrawMask();
    // Crop mode ends without cropping (another picture is shown).
    void EndCropMode();
    // Where the background was pressed, from the window's top-left corner.
    int offsetX = 0, offsetY = 0;

  public:
    // Tick count (60 a second) of the last quarter turn made with "®".
    int PreviousTicks = 0;

  private:
    friend class BrowserFolderPane;
    friend class BrowserPictureList;
    friend class MainToolbar;

    // The preview canvas.
    void CvPreview_Paint(Graphics &g);
    void CvPreview_MouseMove(int x, int y);
    bool CvPreview_MouseDown(int x, int y);
    void CvPreview_MouseDrag(int x, int y);
    void CvPreview_DoubleClick(int x, int y);
    // The canvas's cursor while the magnifier is shown.
    void ShowMagnifierCursor(bool zoomOut);
    // The shown picture scaled into its place, as the canvas paints it.
    void DrawShownPicture(Graphics &g);
    void DrawCropSelection(Graphics &g);

    // The picture edits.
    void UndoToggle(bool fromMenu);
    void SaveItem();
    void RestoreItem();
    void CropItem();
    void ZoomItem();
    void TransformItem(Ref<Picture> (*transform)(const Ref<Picture> &));
    enum class Sheet { Size, Canvas, Contrast };
    void SheetItem(Sheet sheet);
    // Saves at once (automatic saving) or marks the picture modified.
    void MarkEdit();
    // What every edit ends with: saved and read again, or marked modified
    // and shown again.
    void EndOfEdit();
    // The edit's result replaces the shown picture; a transform that could
    // not make one leaves the picture as it was and says so.
    void TakeEditedPicture(const Ref<Picture> &picture);
    // The question about the edited picture shown so far: Yes saves it, No
    // gives the edits up; answers 1, 0 or -1 for Cancel.
    int SettleEditedPicture();
    // The full-screen viewer (or slideshow) on the shown picture or movie.
    void ShowInViewer(const std::function<void(int index)> &viewer);

    // --- the pane splitters
    void CanvasSplitter_Open();
    void CanvasSplitter_Moved(int distance);
    void CanvasSplitterFolders_Open();
    void CanvasSplitterFolders_Moved(int distance);
    // Keeps the bars 100 pixels apart and the pane bar 100 pixels short of
    // the preview's right edge, once either bar has really moved.
    void LimitSplitters();
    // The shown picture or movie fitted again to the canvas's size.
    void FitPreviewToCanvas();
    // Both bars recompute their state for the window's size.
    void BehaveSplitters();
    void StoreSplitters();
    // Set by the first move of either bar; until then the layout's limits
    // hold (a re-applied bar reports a move of 0, which is no move).
    bool splitterMoved_ = false;

    // Places the window from the stored frame, within the screen.
    void PlaceFromPreferences();
    void PlaceTopFromPreferences();
    // The frame's parts beside the content: title bar and toolbar above,
    // the borders (none before the window has been shown).
    QMargins FrameAroundContent() const;
    void StoreFrame();
};

// The single browser window, made when none exists.
Ref<DialogPrevWindow> DialogPrev();
// True when the browser window exists and is shown (tests this before code
// that must not open the window).
bool DialogPrevShown();
