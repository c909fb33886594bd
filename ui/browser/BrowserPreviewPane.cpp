#include "ui/browser/BrowserPreviewPane.h"

#include "core/images/AppIcons.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/OpenMovie.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/InputState.h"
#include "framework/ui/Movie.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/viewer/ZoomWindow.h"

#include <QImage>

namespace {

// The size of the file as the caption gives it, both forks together.
QString SizeText(const Ref<FolderItem> &file) {
    return ZuvuroStrings::FormatSize(file->Length() + file->ResourceForkLength());
}

// The copy the canvas paints: the picture on white, framed by a one-pixel
// black outline on its outermost pixels.
Ref<Picture> FramedCopy(const Picture &picture) {
    Ref<Picture> copy = NewPicture(picture.Width(), picture.Height(), 32);
    if (!copy)
        return copy;
    Graphics &g = copy->Graphics();
    g.ClearRect(0, 0, copy->Width(), copy->Height());
    g.DrawPicture(picture, 0, 0);
    g.ForeColor = Color(0, 0, 0);
    g.DrawRect(0, 0, copy->Width(), copy->Height());
    return copy;
}

bool HalvingClick() {
    return Keyboard::AsyncOptionKey() || Mouse::IsContextualClick();
}

} // namespace

void BrowserPreviewPane::ShowItem(int index) {
    const Ref<MyImageItemType> item =
        index >= 0 ? ZuvuroFichiers::MyImageFiles(index) : Ref<MyImageItemType>();
    if (item.raw() == shownItem_.raw()) {
        // The same item at another place: its caption says where.
        if (item && index != shownIndex_)
            ResizeThenRefreshPicture();
        shownIndex_ = index;
        return;
    }
    shownItem_ = item;
    shownIndex_ = index;
    if (item && item->Chemin) {
        Edits.EndCropMode();
        ChargerImage();
    } else {
        ShowNothing();
    }
    if (!Edits.Cropping())
        ReChargerImage();
}

void BrowserPreviewPane::Forget() {
    shownItem_ = nullptr;
    shownIndex_ = -1;
    ZuvuroStrings::PicPreview = nullptr;
    ZuvuroStrings::PicTravail = nullptr;
    Edits.MakeDirty(false);
}

void BrowserPreviewPane::ChargerImage() {
    ZuvuroStrings::PicPreview = nullptr;
    PictureSrc = nullptr;
    MoviePreview = nullptr;
    w_.MoviePlayerPreview->SetMovie(nullptr);
    Edits.MakeDirty(false);
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    if (ZuvuroFichiers::FiltrerMovie(file)) {
        MoviePreview = ZuvuroFichiers::OpenAsMovie(file);
        MyPictureOrMovieSize = SizeText(file);
        w_.CvPreview->SetVisible(false);
        w_.MoviePlayerPreview->SetVisible(true);
        ResizeMoviePlayer();
        w_.MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        ZuvuroStrings::PicPreview = OpenAsPicture(file);
        MyPictureOrMovieSize = SizeText(file);
        MyWavFile = ZuvuroFichiers::GiveMeWav(file);
        if (MyWavFile && MyWavFile->Exists()) {
            WavePreview = ZuvuroFichiers::OpenAsMovie(
                MyWavFile, ZuvuroFichiers::MovieContent::PicturesOrSound);
            w_.WavePlayerPreview->SetVisible(true);
            w_.WavePlayerPreview->SetMovie(WavePreview);
        } else {
            w_.WavePlayerPreview->SetVisible(false);
        }
        w_.MoviePlayerPreview->SetVisible(false);
        w_.CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
    w_.Tools.ShowStates();
    w_.Refresh();
}

void BrowserPreviewPane::ShowSavedFile(const Ref<FolderItem> &file) {
    // A save on the way to another row leaves all this to that row's load.
    if (!file || ZuvuroStrings::LastIndex != w_.ListPreview->ListIndex())
        return;
    MyPictureOrMovieSize = SizeText(file);
    w_.Tools.ShowStates();
    ResizeThenRefreshPicture();
}

void BrowserPreviewPane::ReChargerImage() {
    if (MoviePreview) {
        w_.CvPreview->SetVisible(false);
        w_.MoviePlayerPreview->SetVisible(true);
        w_.MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        w_.MoviePlayerPreview->SetVisible(false);
        w_.CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
}

void BrowserPreviewPane::ShowNothing() {
    PictureSrc = nullptr;
    ZuvuroStrings::PicPreview = nullptr;
    MoviePreview = nullptr;
    w_.MoviePlayerPreview->SetMovieFile(QString());
    w_.MoviePlayerPreview->SetVisible(false);
    // The edit and the crop went with the picture that was shown: with
    // none shown, the toolbar offers nothing to save, undo, restore or crop.
    Edits.EndCropMode();
    Edits.MakeDirty(false);
    ResizeThenRefreshPicture();
}

void BrowserPreviewPane::FitPreviewToCanvas() {
    // A movie hides the canvas: each is fitted only while it is shown.
    if (w_.CvPreview->Visible())
        ResizeThenRefreshPicture();
    if (w_.MoviePlayerPreview->Visible())
        ResizeMoviePlayer();
}

void BrowserPreviewPane::ShowInViewer(const std::function<void(int index)> &viewer) {
    if (!ZuvuroStrings::PicPreview && !MoviePreview)
        return;
    if (MoviePreview)
        w_.MoviePlayerPreview->Stop();
    BrowserHooks::Call(viewer, ZuvuroStrings::LastIndex);
}

void BrowserPreviewPane::ResizeThenRefreshPicture() {
    ResizePicture();
    // A window that grew or shrank moves the movie with the canvas.
    if (MoviePreview)
        ResizeMoviePlayer();
    w_.CvPreview->Refresh();
    if (ZuvuroInterface::ZoomWindowVisible)
        Magnifier::Clear();
}

void BrowserPreviewPane::ResizePicture() {
    // Whatever goes wrong here leaves the preview as far as it got: the
    // caption is only a caption.
    try {
        stg.clear();
        const int row = w_.ListPreview->ListIndex();
        auto nameOfRow = [row] { return ZuvuroFichiers::MyImageFiles(row)->Chemin->Name(); };
        const int count = ZuvuroFichiers::n + 1;
        if (const Ref<Picture> picture = ZuvuroStrings::PicPreview) {
            const int cw = w_.CvPreview->Width(), ch = w_.CvPreview->Height();
            Fit = PreviewFit::FitInto(picture->Width(), picture->Height(), cw, ch);
            PictureSrc = FramedCopy(*picture);
            if (!PictureSrc)
                return;
            if (row >= 0) {
                // The caption is never drawn over the picture: the fit
                // leaves it its room, which the caption's own percentage may
                // change by a line.
                for (int pass = 0; pass < 3; ++pass) {
                    stg = PreviewFit::Caption(nameOfRow(), row + 1, count, Fit.w, Fit.h,
                                              MyPictureOrMovieSize, PreviewFit::Percent(Fit));
                    const PreviewFit::Fit clear =
                        PreviewFit::FitAboveCaption(Fit.w, Fit.h, cw, ch, CaptionRoom(stg, cw));
                    if (clear.ww == Fit.ww && clear.t == Fit.t)
                        break;
                    Fit = clear;
                }
            }
        } else if (MoviePreview) {
            if (row >= 0)
                stg = PreviewFit::Caption(nameOfRow(), row + 1, count, MoviePreview->MovieWidth(),
                                          MoviePreview->MovieHeight(), MyPictureOrMovieSize,
                                          int(zoomratio * 100));
        } else if (ZuvuroStrings::LastIndex != -1) {
            stg = ZuvuroStrings::TextUnreadable();
        }
        w_.CvPreview->SetHelpTag(stg);
    } catch (const std::exception &) {
        // Quiet on purpose (see above). Only the program's own failures are
        // caught: a worker that refits the preview and is killed meanwhile
        // must go on unwinding.
    }
}

void BrowserPreviewPane::ResizeMoviePlayer() {
    if (!MoviePreview)
        return;
    const int bw = MoviePreview->BaseMovieWidth(), bh = MoviePreview->BaseMovieHeight();
    const int cw = w_.CvPreview->Width(), ch = w_.CvPreview->Height();
    zoomratio = PreviewFit::MovieZoom(bw, bh, cw, ch);
    const int width = int(zoomratio * bw), height = int(zoomratio * bh);
    w_.MoviePlayerPreview->SetPlace(w_.CvPreview->Left() + int((cw - width) / 2.0),
                                    w_.CvPreview->Top() + int((ch - height) / 2.0), width, height);
}

void BrowserPreviewPane::ShowMagnifierCursor(bool zoomOut) {
    // Read once, since the pointer moves often; kept to the end of the run,
    // after the application that its picture belongs to.
    static const QCursor *in =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomIn));
    static const QCursor *out =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomOut));
    w_.CvPreview->SetMouseCursor(zoomOut ? *out : *in);
}

void BrowserPreviewPane::DrawShownPicture(Graphics &g) {
    if (PictureSrc)
        g.DrawPicture(*PictureSrc, Fit.l, Fit.t, Fit.ww, Fit.hh, 0, 0, Fit.w, Fit.h);
}

int BrowserPreviewPane::CaptionRoom(const QString &caption, int canvasWidth) {
    if (caption.isEmpty())
        return 0;
    // Measured as the canvas draws it: in its graphics' default font.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    Graphics g(&scratch);
    const QStringList lines =
        PreviewFit::CaptionLines(caption, canvasWidth - 4, QFontMetrics(g.CurrentFont()));
    return PreviewFit::CaptionRoom(int(lines.size()), g.TextHeight(), g.TextAscent());
}

void BrowserPreviewPane::CvPreview_Paint(Graphics &g) {
    try {
        DrawShownPicture(g);
        // A white copy one pixel right and below keeps the caption readable
        // over any picture.
        const QStringList lines =
            PreviewFit::CaptionLines(stg, g.Width() - 4, QFontMetrics(g.CurrentFont()));
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const double left = (g.Width() - g.StringWidth(line)) / 2;
            const int base = g.Height() - PreviewFit::kCaptionBaseline -
                             (int(lines.size()) - 1 - i) * g.TextHeight();
            g.ForeColor = Color(255, 255, 255);
            g.DrawString(line, int(left + 1), base + 1);
            g.ForeColor = Color(0, 0, 0);
            g.DrawString(line, int(left), base);
        }
    } catch (const std::exception &) {
        // A paint that fails shows what it drew so far; the next paint tries
        // again, and an alert from inside a paint would come back with it.
    }
}

void BrowserPreviewPane::CvPreview_MouseMove(int x, int y) {
    if (!ZuvuroInterface::ZoomWindowVisible) {
        w_.CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
        return;
    }
    ShowMagnifierCursor(Keyboard::AsyncOptionKey());
    Magnifier::ShowPoint(int((x - Fit.l) * Fit.dratio), int((y - Fit.t) * Fit.dratio));
}

bool BrowserPreviewPane::CvPreview_MouseDown(int x, int y) {
    if (ZuvuroInterface::ZoomWindowVisible) {
        const bool halving = HalvingClick();
        ShowMagnifierCursor(halving);
        if (halving)
            Magnifier::ZoomOut();
        else
            Magnifier::ZoomIn();
        return false;
    }
    if (Edits.Cropping())
        return Edits.PressCrop(x, y);
    return true;
}

void BrowserPreviewPane::CvPreview_MouseDrag(int x, int y) {
    Edits.DragCrop(x, y);
}

bool BrowserPreviewPane::CvPreview_KeyDown(const QString &key) {
    return Edits.KeyCrop(key);
}

void BrowserPreviewPane::CvPreview_GotFocus() {
    Edits.CanvasFocused();
}

void BrowserPreviewPane::CvPreview_DoubleClick(int, int) {
    if (Edits.Cropping() || !ZuvuroStrings::PicPreview)
        return;
    BrowserHooks::Call(BrowserHooks::WindowTargets().ShowFullPreview, ZuvuroStrings::LastIndex);
}
