// The preview of the selected item: a picture fitted into the canvas with
// its caption, or a movie in the movie player laid over the canvas, and the
// sound that may go with a picture.
#include "core/host/ProgressHelpers.h"
#include "core/images/Descriptions.h"
#include "core/images/Filters.h"
#include "core/images/ImageList.h"
#include "core/images/OpenMovie.h"
#include "core/images/SpecialFolders.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/files/FolderItem.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFiles.h"
#include "framework/ui/Movie.h"
#include "ui/browser/DialogPrev.h"
#include "ui/viewer/ZoomWindow.h"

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

} // namespace

void DialogPrevWindow::ShowPreview() {
    RefreshPreview();
    DialogPrev()->Show();
}

void DialogPrevWindow::ChargerImage() {
    ZuvuroStrings::PicPreview = nullptr;
    PictureSrc = nullptr;
    MoviePreview = nullptr;
    MoviePlayerPreview->SetMovie(nullptr);
    MakeDirty(false);
    ZuvuroStrings::LastIndex = ListPreview->ListIndex();
    const Ref<FolderItem> file = ZuvuroFichiers::MyImageFiles(ZuvuroStrings::LastIndex)->Chemin;
    if (ZuvuroFichiers::FiltrerMovie(file)) {
        MoviePreview = ZuvuroFichiers::OpenAsMovie(file);
        MyPictureOrMovieSize = SizeText(file);
        CvPreview->SetVisible(false);
        MoviePlayerPreview->SetVisible(true);
        ResizeMoviePlayer();
        MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        ZuvuroStrings::PicPreview = OpenAsPicture(file);
        MyPictureOrMovieSize = SizeText(file);
        MyWavFile = ZuvuroFichiers::GiveMeWav(file);
        if (MyWavFile && MyWavFile->Exists()) {
            WavePreview = ZuvuroFichiers::OpenAsMovie(
                MyWavFile, ZuvuroFichiers::MovieContent::PicturesOrSound);
            WavePlayerPreview->SetVisible(true);
            WavePlayerPreview->SetMovie(WavePreview);
        } else {
            WavePlayerPreview->SetVisible(false);
        }
        MoviePlayerPreview->SetVisible(false);
        CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
    ZuvuroInterface::EnableToolbarItem(QStringLiteral("restore"),
                                       ZuvuroFichiers::IsThereOriginal(file));
    DialogPrev()->Refresh();
}

void DialogPrevWindow::ReChargerImage() {
    if (MoviePreview) {
        CvPreview->SetVisible(false);
        MoviePlayerPreview->SetVisible(true);
        MoviePlayerPreview->SetMovie(MoviePreview);
    } else {
        MoviePlayerPreview->SetVisible(false);
        CvPreview->SetVisible(true);
        ResizeThenRefreshPicture();
    }
}

void DialogPrevWindow::ResizeThenRefreshPicture() {
    ResizePicture();
    // A window that grew or shrank moves the movie with the canvas.
    if (MoviePreview)
        ResizeMoviePlayer();
    CvPreview->Refresh();
    if (ZuvuroInterface::ZoomWindowVisible)
        Magnifier::Clear();
}

void DialogPrevWindow::ResizePicture() {
    // Whatever goes wrong here leaves the preview as far as it got: the
    // caption is only a caption.
    try {
        stg.clear();
        const int row = ListPreview->ListIndex();
        auto nameOfRow = [row] { return ZuvuroFichiers::MyImageFiles(row)->Chemin->Name(); };
        const int count = ZuvuroFichiers::n + 1;
        if (const Ref<Picture> picture = ZuvuroStrings::PicPreview) {
            Fit = PreviewFit::FitInto(picture->Width(), picture->Height(), CvPreview->Width(),
                                      CvPreview->Height());
            PictureSrc = FramedCopy(*picture);
            if (!PictureSrc)
                return;
            if (row >= 0)
                stg = PreviewFit::Caption(nameOfRow(), row + 1, count, Fit.w, Fit.h,
                                          MyPictureOrMovieSize, PreviewFit::Percent(Fit));
        } else if (MoviePreview) {
            if (row >= 0)
                stg = PreviewFit::Caption(nameOfRow(), row + 1, count, MoviePreview->MovieWidth(),
                                          MoviePreview->MovieHeight(), MyPictureOrMovieSize,
                                          int(zoomratio * 100));
        } else if (ZuvuroStrings::LastIndex != -1) {
            stg = ZuvuroStrings::TextUnreadable();
        }
        CvPreview->SetHelpTag(stg);
    } catch (const std::exception &) {
        // Quiet on purpose (see above). Only the program's own failures are
        // caught: a worker that refits the preview and is killed meanwhile
        // must go on unwinding.
    }
}

void DialogPrevWindow::ResizeMoviePlayer() {
    if (!MoviePreview)
        return;
    const int bw = MoviePreview->BaseMovieWidth(), bh = MoviePreview->BaseMovieHeight();
    const int cw = CvPreview->Width(), ch = CvPreview->Height();
    zoomratio = PreviewFit::MovieZoom(bw, bh, cw, ch);
    const int width = int(zoomratio * bw), height = int(zoomratio * bh);
    MoviePlayerPreview->SetPlace(CvPreview->Left() + int((cw - width) / 2.0),
                                 CvPreview->Top() + int((ch - height) / 2.0), width, height);
}

void DialogPrevWindow::DrawMask() {
    // A dark layer about a quarter opaque: grey 192 of the mask lets a
    // quarter of the veil's colour through.
    PictureMask = NewPicture(Fit.ww, Fit.hh, 32);
    if (!PictureMask)
        return;
    Graphics &g = PictureMask->Graphics();
    g.ForeColor = Color(20, 20, 20);
    g.FillRect(0, 0, Fit.ww, Fit.hh);
    Graphics &mask = PictureMask->Mask(true)->Graphics();
    mask.ForeColor = Color(192, 192, 192);
    mask.FillRect(0, 0, Fit.ww, Fit.hh);
}
