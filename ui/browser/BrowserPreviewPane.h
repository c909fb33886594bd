#pragma once
#include "framework/core/Ref.h"
#include "ui/browser/BrowserEditSession.h"
#include "ui/browser/PreviewFit.h"

#include <QString>
#include <functional>

class DialogPrevWindow;
class FolderItem;
class Graphics;
class MyImageItemType;
class Movie;
class Picture;

// The browser window's preview of the image list's current picture (the
// selected row): a picture fitted into
// the canvas "CvPreview" with its caption, or a movie in the movie player
// "MoviePlayerPreview" laid over the canvas, the sound that may go with a
// picture in "WavePlayerPreview", and the edit session of the shown
// picture. The canvas feeds the magnifier, draws the crop selection under
// the mouse or as the keys move it, and opens the full-screen viewer on a
// double click.
class BrowserPreviewPane {
  public:
    explicit BrowserPreviewPane(DialogPrevWindow &window) : Edits(window), w_(window) {}

    // Shows the item at index of the image list (-1: nothing), as the
    // picture list shows it current: read from its file when it is another
    // item than the one shown, an edit of the one shown before given up;
    // the same item only has its caption follow its place.
    void ShowItem(int index);
    // The shown item is forgotten, its edits dropped: the next ShowItem
    // reads it again.
    void Forget();
    // Loads the picture or movie of the current item and clears the edit
    // state; shows it again.
    void ChargerImage();
    void ReChargerImage();
    // The shown picture was saved into file: the caption gives the file's
    // size and the Restore item answers whether an original is backed up.
    void ShowSavedFile(const Ref<FolderItem> &file);
    // Nothing is selected: nothing is shown.
    void ShowNothing();
    // Refits the shown picture to the preview and redraws it.
    void ResizeThenRefreshPicture();
    void ResizeMoviePlayer();
    // The shown picture or movie fitted again to the canvas's size.
    void FitPreviewToCanvas();
    // The full-screen viewer (or slideshow) on the shown picture or movie.
    void ShowInViewer(const std::function<void(int index)> &viewer);
    // The canvas's cursor while the magnifier is shown.
    void ShowMagnifierCursor(bool zoomOut);
    // The shown picture scaled into its place, as the canvas paints it.
    void DrawShownPicture(Graphics &g);

    // The canvas's events.
    void CvPreview_Paint(Graphics &g);
    void CvPreview_MouseMove(int x, int y);
    bool CvPreview_MouseDown(int x, int y);
    void CvPreview_MouseDrag(int x, int y);
    void CvPreview_DoubleClick(int x, int y);
    bool CvPreview_KeyDown(const QString &key);
    void CvPreview_GotFocus();

    // The edits of the shown picture.
    BrowserEditSession Edits;
    // The fit of the shown picture at the last refit.
    PreviewFit::Fit Fit;
    // Full-size copy of the shown picture, framed with a one-pixel outline:
    // what the canvas paints, scaled.
    Ref<Picture> PictureSrc;

  private:
    void ResizePicture();
    // The pixels the caption takes at the bottom of a canvas that wide.
    static int CaptionRoom(const QString &caption, int canvasWidth);

    DialogPrevWindow &w_;

    // The item shown and its place; nil and -1 for none.
    Ref<MyImageItemType> shownItem_;
    int shownIndex_ = -1;
    // The selected item opened as a movie; nil for a picture or nothing.
    Ref<::Movie> MoviePreview;
    // The caption and help tag; empty when nothing is shown.
    QString stg;
    QString MyPictureOrMovieSize;
    // The movie player's scale.
    double zoomratio = 1.0;
    Ref<FolderItem> MyWavFile;
    Ref<::Movie> WavePreview;
};
