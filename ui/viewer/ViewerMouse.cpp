// The viewer's pointer, clicks and drags on the picture, its painting, the
// movie player's events, the slideshow clock and the four small buttons.
#include "core/images/AppIcons.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroLogic.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/threads/Timer.h"
#include "framework/ui/BevelButton.h"
#include "framework/ui/Canvas.h"
#include "framework/ui/InputState.h"
#include "framework/ui/MoviePlayer.h"
#include "ui/viewer/DialogFullPreview.h"
#include "ui/viewer/ViewerItems.h"

#include <algorithm>

using ViewerItems::Pixels;

namespace {
// The program's cursors: over a picture larger than the window, while it is
// dragged, and with the zoom keys held.
constexpr int kCursorPan = 1000;
constexpr int kCursorPanning = 1001;
constexpr int kCursorZoomIn = 1003;
constexpr int kCursorZoomOut = 1004;
} // namespace

int DialogFullPreviewWindow::SlideshowSeconds(int storedPeriod) {
    // The stored value is the row of the period list plus one; its rows are
    // "1 sec" to "5 sec", "10 sec" and "20 sec".
    static constexpr int kSeconds[] = {1, 2, 3, 4, 5, 10, 20};
    if (storedPeriod < 1)
        return 0;
    return kSeconds[std::min(storedPeriod, 7) - 1];
}

bool DialogFullPreviewWindow::Overflows() const {
    return Width() < DestW || Height() < DestH;
}

void DialogFullPreviewWindow::SetCanvasCursor() {
    if (Keyboard::AsyncCommandKey())
        CVPreview->SetMouseCursor(ZuvuroFichiers::GetAppCursor(kCursorZoomIn));
    else if (Keyboard::AsyncOptionKey())
        CVPreview->SetMouseCursor(ZuvuroFichiers::GetAppCursor(kCursorZoomOut));
    else if (Overflows())
        CVPreview->SetMouseCursor(ZuvuroFichiers::GetAppCursor(kCursorPan));
    else
        CVPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
}

void DialogFullPreviewWindow::CVPreview_MouseEnter() {
    SetCanvasCursor();
}

void DialogFullPreviewWindow::CVPreview_MouseMove(int, int) {
    SetCanvasCursor();
}

void DialogFullPreviewWindow::CVPreview_MouseExit() {
    SetMouseCursor(QCursor(Qt::ArrowCursor));
}

bool DialogFullPreviewWindow::CVPreview_MouseDown(int, int) {
    if (Keyboard::AsyncCommandKey() || Keyboard::AsyncOptionKey())
        return true;
    if (Overflows()) {
        CVPreview->SetMouseCursor(ZuvuroFichiers::GetAppCursor(kCursorPanning));
        TimerMouse->SetMode(::Timer::ModeOff);
    } else {
        CVPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
    }
    OldX = MouseX();
    OldY = MouseY();
    OldTop = CVPreview->Top();
    OldLeft = CVPreview->Left();
    return !Mouse::IsContextualClick();
}

void DialogFullPreviewWindow::CVPreview_MouseDrag(int, int) {
    const int X = MouseX(), Y = MouseY();
    // Only a move in both directions counts as one.
    if (X == OldX || Y == OldY)
        return;
    const int W = Width(), H = Height();
    // Along an axis where it is larger, the picture follows the pointer and
    // always covers the window.
    if (W < DestW)
        CVPreview->SetLeft(
            Pixels(std::max(double(ZuvuroLogic::PMin(OldLeft - (OldX - X), 0)), W - DestW)));
    if (H < DestH)
        CVPreview->SetTop(
            Pixels(std::max(double(ZuvuroLogic::PMin(OldTop - (OldY - Y), 0)), H - DestH)));
}

void DialogFullPreviewWindow::CVPreview_MouseUp(int, int) {
    if (Keyboard::AsyncCommandKey()) {
        ZoomPlus();
        return;
    }
    if (Keyboard::AsyncOptionKey()) {
        ZoomMoins();
        return;
    }
    const bool moved = MouseX() != OldX && MouseY() != OldY;
    if (moved && Overflows()) {
        CVPreview->SetMouseCursor(ZuvuroFichiers::GetAppCursor(kCursorPan));
        TimerMouse->SetMode(::Timer::ModeMultiple);
        return;
    }
    CVPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
    TimerMouse->SetMode(::Timer::ModeMultiple);
    Increment();
}

void DialogFullPreviewWindow::CVPreview_Paint(Graphics &g) {
    if (!PicPreview.IsNil()) {
        g.DrawPicture(*PicPreview, 0, 0, Pixels(DestW), Pixels(DestH), 0, 0, DeltaW, DeltaH);
    } else if (!MyMovie.IsNil()) {
        g.ClearRect(0, 0, Pixels(DestW), Pixels(DestH));
    } else {
        const QString text = ZuvuroStrings::TextUnreadable();
        g.ForeColor = Color(255, 255, 255);
        g.DrawString(text, Pixels((Width() - g.StringWidth(text)) / 2), Pixels(Height() / 2.0));
    }
}

void DialogFullPreviewWindow::MoviePlayerFullPreview_Play() {
    if (IsAutoDiaporama_)
        MoovieIsPlaying = true;
}

void DialogFullPreviewWindow::MoviePlayerFullPreview_Stop() {
    if (!IsAutoDiaporama_)
        return;
    MoovieIsPlaying = false;
    // The movie on show has ended (or cannot play): the next tick steps on
    // at once. One stopped because the viewer moved on from it (the player
    // holds another movie by then, or none) cuts the next item short.
    if (!MyMovie.IsNil() && MoviePlayerFullPreview->Movie() == MyMovie)
        secondes = SlideshowSeconds(ZuvuroInterface::DiaporamaPeriod);
}

void DialogFullPreviewWindow::TimerMouse_Action() {
    SetCanvasCursor();
}

void DialogFullPreviewWindow::TimerDiaporamaAuto_Action() {
    if (Pause || MoovieIsPlaying || !IsAutoDiaporama_)
        return;
    const int period = SlideshowSeconds(ZuvuroInterface::DiaporamaPeriod);
    if (period <= 0)
        return;
    // Each item stays the whole period: the step comes at the tick that
    // completes it.
    if (++secondes < period)
        return;
    Increment();
    secondes = 0;
}

void DialogFullPreviewWindow::BevelRemove_Open() {
    BevelRemove->SetIcon(ZuvuroFichiers::GetAppIcon(259));
}

void DialogFullPreviewWindow::BevelPrevious_Open() {
    BevelPrevious->SetIcon(ZuvuroFichiers::GetAppIcon(257));
}

void DialogFullPreviewWindow::BevelNext_Open() {
    BevelNext->SetIcon(ZuvuroFichiers::GetAppIcon(256));
}

void DialogFullPreviewWindow::BevelClose_Open() {
    BevelClose->SetIcon(ZuvuroFichiers::GetAppIcon(264));
}

void DialogFullPreviewWindow::BevelPrevious_Action() {
    Decrement();
}

void DialogFullPreviewWindow::BevelNext_Action() {
    Increment();
}

void DialogFullPreviewWindow::BevelClose_Action() {
    HandBackAndClose();
}
