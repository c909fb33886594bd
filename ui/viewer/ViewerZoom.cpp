// The viewer's scale, fit, scrolling, quarter turns and slideshow switch.
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroLogic.h"
#include "framework/graphics/Picture.h"
#include "framework/graphics/PictureFilters.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/MoviePlayer.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/ViewerItems.h"

#include <algorithm>

using ViewerItems::Pixels;

namespace {
// The zoom steps stay within these; a fit may go beyond them.
constexpr double kZoomMax = 16.0;
constexpr double kZoomMin = 0.0625;
} // namespace

void DialogFullPreviewWindow::ZoomPlus() {
    zoomratio = std::min(zoomratio * 2, kZoomMax);
    LireImage();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::ZoomMoins() {
    zoomratio = std::max(zoomratio / 2, kZoomMin);
    LireImage();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::ZoomZero() {
    zoomratio = 1;
    LireImage();
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::ZoomFull() {
    FitToScreen();
    LireImage();
    CvLabel->Refresh();
}

namespace {
// The item's natural size from its picture, else its movie; false when the
// item opened as neither.
bool NaturalSize(const Ref<Picture> &picture, const Ref<Movie> &movie, int &w, int &h) {
    if (!picture.IsNil()) {
        w = picture->Width();
        h = picture->Height();
        return true;
    }
    if (!movie.IsNil()) {
        w = movie->MovieWidth();
        h = movie->MovieHeight();
        return true;
    }
    return false;
}
} // namespace

void DialogFullPreviewWindow::FitToScreenIfPossible() {
    if (!NaturalSize(PicPreview, MyMovie, DeltaW, DeltaH))
        return;
    if (!ZuvuroInterface::ShowDiaporamaFitToScreen) {
        zoomratio = 1;
        return;
    }
    const int W = Width(), H = Height();
    const bool larger = W < DeltaW || H < DeltaH;
    const bool fit = larger ? ZuvuroInterface::FitIfBigger : ZuvuroInterface::FitIfSmaller;
    zoomratio = fit ? std::min(double(W) / DeltaW, double(H) / DeltaH) : 1.0;
}

void DialogFullPreviewWindow::FitToScreen() {
    if (!NaturalSize(PicPreview, MyMovie, DeltaW, DeltaH))
        return;
    zoomratio = std::min(double(Width()) / DeltaW, double(Height()) / DeltaH);
}

namespace {
// One step of an arrow: by a twentieth of the window toward the arrow's
// side, the picture's edge never inside the window's; centred when the
// picture is not larger than the window that way.
int Stepped(int from, double step, int window, double shown) {
    const int c = ZuvuroLogic::PMin(Pixels(from + step), 0);
    const double f = std::min((window - shown) / 2, window - shown);
    return Pixels(std::max(double(c), f));
}
} // namespace

void DialogFullPreviewWindow::MoveUp() {
    CVPreview->SetTop(Stepped(CVPreview->Top(), Height() / 20.0, Height(), DestH));
}

void DialogFullPreviewWindow::MoveDown() {
    CVPreview->SetTop(Stepped(CVPreview->Top(), -Height() / 20.0, Height(), DestH));
}

void DialogFullPreviewWindow::MoveLeft() {
    CVPreview->SetLeft(Stepped(CVPreview->Left(), Width() / 20.0, Width(), DestW));
}

void DialogFullPreviewWindow::MoveRight() {
    CVPreview->SetLeft(Stepped(CVPreview->Left(), -Width() / 20.0, Width(), DestW));
}

void DialogFullPreviewWindow::GoHome() {
    if (Width() - DestW < 0)
        CVPreview->SetLeft(0);
}

void DialogFullPreviewWindow::GoEnd() {
    if (Width() - DestW < 0)
        CVPreview->SetLeft(Pixels(Width() - DestW));
}

void DialogFullPreviewWindow::GoPageUp() {
    if (Height() - DestH < 0)
        CVPreview->SetTop(0);
}

void DialogFullPreviewWindow::GoPageDown() {
    if (Height() - DestH < 0)
        CVPreview->SetTop(Pixels(Height() - DestH));
}

void DialogFullPreviewWindow::StartStopDiaporama() {
    if (!IsAutoDiaporama_) {
        IsAutoDiaporama_ = true;
        Pause = false;
    } else {
        Pause = !Pause;
    }
    CvLabel->Refresh();
}

void DialogFullPreviewWindow::Rotation() {
    TurnBy(PictureFilters::Rotate270);
}

void DialogFullPreviewWindow::RotationBack() {
    TurnBy(PictureFilters::Rotate90);
}

void DialogFullPreviewWindow::TurnBy(Ref<Picture> (*turn)(const Ref<Picture> &)) {
    if (MoviePlayerFullPreview->Visible() || PicPreview.IsNil())
        return;
    // Only the viewer's copy turns; one that cannot be made leaves it as it was.
    if (Ref<Picture> turned = turn(PicPreview))
        PicPreview = turned;
    FitToScreenIfPossible();
    LireImage();
    CVPreview->Refresh();
}
