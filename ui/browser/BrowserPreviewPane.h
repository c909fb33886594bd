#pragma once
#include "core/images/DescriptionRecord.h"
#include "framework/core/Ref.h"
#include "framework/threads/PixelWork.h"
#include "ui/browser/BrowserEditSession.h"
#include "ui/browser/PreviewFit.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class DialogPrevWindow;
class FolderItem;
class Graphics;
class MyImageItemType;
class Movie;
class Picture;
class PreviewCaption;

// The browser window's preview of the image list's current picture (the
// selected row): a picture fitted into
// the canvas "CvPreview" with its caption, or a movie in the movie player
// "MoviePlayerPreview" laid over the canvas, the sound that may go with a
// picture in "WavePlayerPreview", and the edit session of the shown
// picture. The canvas feeds the magnifier, draws the crop selection under
// the mouse or as the keys move it, and opens the full-screen viewer on a
// double click.
//
// A large photograph is shown from a reduced decoding made on the pixel
// pool, the latest choice winning, so that moving through the list never
// waits for a whole photograph: its full pixels (ZuvuroStrings::PicPreview)
// are read from its file only when an edit, the magnifier or the viewer
// needs them (PictureToEdit).
class BrowserPreviewPane {
  public:
    explicit BrowserPreviewPane(DialogPrevWindow &window);
    ~BrowserPreviewPane();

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
    // The fields of the item at index changed (its file renamed, moved or
    // written anew): a shown picture whose file now holds another picture
    // is read again, unless an edit of it waits; otherwise only its caption
    // follows.
    void ItemChanged(int index);
    // A picture is shown, whether or not its full pixels are read yet.
    bool ShowsPicture() const;
    // The shown picture's full pixels, for an edit: read from the file as it
    // is now when no edit of it is pending (a file another command wrote
    // meanwhile is read anew, never the picture as it was). Nil when no
    // picture is shown or its file no longer reads.
    Ref<Picture> PictureToEdit();
    // The reduced decoding asked for is shown (or there is none to wait for).
    bool Settled() const { return !decoding_.IsValid() && !wanted_; }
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
    // The shown picture at the size the fit shows it, framed with a
    // one-pixel outline: what the canvas paints.
    Ref<Picture> PictureSrc;

  private:
    void ResizePicture();
    // The pixels the caption takes at the bottom of a canvas that wide.
    static int CaptionRoom(const QString &caption, int canvasWidth);
    // The caption label shows stg along the canvas's bottom.
    void PlaceCaption();
    // Reads the picture of file: at once when it is small (or the magnifier
    // wants its pixels), else from its header now and reduced on the pool.
    void LoadPicture(const Ref<FolderItem> &file);
    // The picture not read whole is forgotten, with its reduced decoding.
    void DropReduced();
    // The copy the canvas paints for the present fit, from the full pixels
    // or the reduced decoding; nil while the decoding is on its way.
    Ref<Picture> ShownCopy() const;
    // The reduced decoding for the present fit is asked for, unless the one
    // there or on its way covers it.
    void WantReduced();
    void StartDecoding();
    // The pool's answer is taken when it is there.
    void PollDecoding();

    DialogPrevWindow &w_;

    // The file read for the shown item, as it was when read.
    QString shownPath_;
    ZuvuroFichiers::FileIdentity shownIdentity_;
    // A large picture not read whole: its size (from its header; invalid for
    // none) and its reduced decoding (nil until it comes).
    QSize fileSize_;
    Ref<Picture> reduced_;
    // The reduced decoding: which load asked (latest wins), and the size.
    struct Request {
        QString path;
        int load = 0;
        QSize size;
    };
    struct Decoded {
        Request request;
        Ref<Picture> picture;
    };
    int load_ = 0;
    std::optional<Request> wanted_;
    Request started_;
    PixelTask<Decoded> decoding_;
    QTimer poll_;
    // The copy of the reduced decoding last made, and that decoding.
    mutable Ref<Picture> copy_;
    mutable Ref<Picture> copyOf_;
    QPointer<PreviewCaption> caption_;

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
