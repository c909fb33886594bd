// The preview canvas: painting the fitted picture and its caption, feeding
// the magnifier, the crop selection under the mouse and the double click
// that opens the full-screen viewer.
#include "core/images/AppIcons.h"
#include "core/images/ImageList.h"
#include "core/settings/ZuvuroInterface.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Picture.h"
#include "framework/ui/InputState.h"
#include "ui/browser/BrowserHooks.h"
#include "ui/browser/DialogPrev.h"
#include "ui/viewer/ZoomWindow.h"

namespace {

bool HalvingClick() {
    return Keyboard::AsyncOptionKey() || Mouse::IsContextualClick();
}

} // namespace

void DialogPrevWindow::ShowMagnifierCursor(bool zoomOut) {
    // Read once, since the pointer moves often; kept to the end of the run,
    // after the application that its picture belongs to.
    static const QCursor *in =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomIn));
    static const QCursor *out =
        new QCursor(ZuvuroFichiers::GetAppCursor(ZuvuroFichiers::kCursorZoomOut));
    CvPreview->SetMouseCursor(zoomOut ? *out : *in);
}

void DialogPrevWindow::DrawShownPicture(Graphics &g) {
    if (PictureSrc)
        g.DrawPicture(*PictureSrc, Fit.l, Fit.t, Fit.ww, Fit.hh, 0, 0, Fit.w, Fit.h);
}

void DialogPrevWindow::CvPreview_Paint(Graphics &g) {
    try {
        DrawShownPicture(g);
        // A white copy one pixel right and below keeps the caption readable
        // over any picture.
        const QStringList lines =
            PreviewFit::CaptionLines(stg, g.Width() - 4, QFontMetrics(g.CurrentFont()));
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            const double left = (g.Width() - g.StringWidth(line)) / 2;
            const int base = g.Height() - 10 - (int(lines.size()) - 1 - i) * g.TextHeight();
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

void DialogPrevWindow::CvPreview_MouseMove(int x, int y) {
    if (!ZuvuroInterface::ZoomWindowVisible) {
        CvPreview->SetMouseCursor(QCursor(Qt::ArrowCursor));
        return;
    }
    ShowMagnifierCursor(Keyboard::AsyncOptionKey());
    Magnifier::ShowPoint(int((x - Fit.l) * Fit.dratio), int((y - Fit.t) * Fit.dratio));
}

bool DialogPrevWindow::CvPreview_MouseDown(int x, int y) {
    if (ZuvuroInterface::ZoomWindowVisible) {
        const bool halving = HalvingClick();
        ShowMagnifierCursor(halving);
        if (halving)
            Magnifier::ZoomOut();
        else
            Magnifier::ZoomIn();
        return false;
    }
    if (Cropping) {
        const bool onPicture =
            Fit.l <= x && x <= Fit.l + Fit.ww && Fit.t <= y && y <= Fit.t + Fit.hh;
        if (!onPicture)
            return false;
        StartX = LastX = x;
        StartY = LastY = y;
        DrawMask();
        return true;
    }
    return true;
}

void DialogPrevWindow::CvPreview_MouseDrag(int x, int y) {
    if (!Cropping || (x == LastX && y == LastY))
        return;
    const QPoint corner = PreviewFit::OnPicture(Fit, x, y);
    LastX = corner.x();
    LastY = corner.y();
    // Drawn over the canvas, not painted: the next repaint shows the picture
    // without the selection, which lives on in StartX ... LastY. Drawing a
    // selection changes no pixel of the picture, so it leaves the modified
    // state alone; the crop itself marks the edit.
    CvPreview->DrawOver([this](Graphics &g) {
        DrawShownPicture(g);
        DrawCropSelection(g);
    });
}

void DialogPrevWindow::DrawCropSelection(Graphics &g) {
    const std::optional<QRect> drawn =
        PreviewFit::DrawnSelection(QPoint(StartX, StartY), QPoint(LastX, LastY));
    if (!drawn)
        return;
    const int rx = drawn->x(), ry = drawn->y(), rw = drawn->width(), rh = drawn->height();
    if (PictureMask)
        g.DrawPicture(*PictureMask, Fit.l, Fit.t);
    if (PictureSrc && rw > 1 && rh > 1)
        g.DrawPicture(*PictureSrc, rx + 1, ry + 1, rw - 1, rh - 1,
                      int((rx - Fit.l + 1) * Fit.dratio), int((ry - Fit.t + 1) * Fit.dratio),
                      int((rw - 1) * Fit.dratio), int((rh - 1) * Fit.dratio));
    // The outline last, so that neither the veil nor the inside covers a
    // side of it.
    g.ForeColor = Color(200, 200, 200);
    g.DrawRect(rx, ry, rw, rh);
}

void DialogPrevWindow::CvPreview_DoubleClick(int, int) {
    if (Cropping || !ZuvuroStrings::PicPreview)
        return;
    BrowserHooks::Call(BrowserHooks::WindowTargets().ShowFullPreview, ZuvuroStrings::LastIndex);
}
