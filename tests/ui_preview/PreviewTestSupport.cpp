/*
 * Lets tests look at the HTML preview as pixels: it waits for a page to be drawn, finds where a
 * colour lies in the picture and saves pictures as PNG files. WaitForDrawnPage comes first, as a
 * picture taken earlier may show a half-drawn page. When it gives up it returns a null image, for
 * which BoxOf returns an empty rectangle.
 */
#include "PreviewTestSupport.h"

#include "tests/support/GuiHarness.h"
#include "tests/support/TestSupport.h"
#include "ui/preview/PreviewHTML.h"
#include "ui/preview/PreviewWebView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPainter>
#include <QWidget>
#include <cstdlib>

namespace PreviewTest {

QImage WaitForDrawnPage(PreviewHTMLWindow &window, const std::function<bool(const QImage &)> &ready,
                        int timeoutMs) {
    QElapsedTimer clock;
    // One clock covers both waits, so a slow load leaves less time for the drawing to settle.
    clock.start();
    if (!TestSupport::WaitUntil(
            [&] { return window.Viewer->ShownPageText() == window.s && !window.s.isEmpty(); },
            timeoutMs))
        return {};
    // The engine draws in frames after the load has ended: the drawing is
    // taken once two in a row, a few frames apart, agree.
    QImage last = window.Viewer->Grab();
    while (clock.elapsed() < timeoutMs) {
        TestSupport::ProcessEvents(50);
        QImage now = window.Viewer->Grab();
        // The caller's ready test is put only to a picture that has stopped changing.
        if (now == last && !now.isNull() && (!ready || ready(now)))
            return now;
        last = now;
    }
    return {};
}

QRect BoxOf(const QImage &picture, const QColor &colour, int tolerance) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // The edges start inside out, so the first matching pixel sets all four; right stays -1 if
    // none matches.
    int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x];
            if (std::abs(qRed(p) - colour.red()) <= tolerance &&
                std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QString SavePicture(const QImage &picture, const QString &name) {
    const QString dir = TestSupport::BinaryDir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // An empty path tells the caller that writing failed.
    return picture.save(path, "PNG") ? path : QString();
}

QString SaveWindowPicture(PreviewHTMLWindow &window, const QString &name) {
    QWidget *native = window.NativeWindow();
    QImage shot = native->grab().toImage();
    QWidget *view = window.Viewer->Widget();
    if (view->isVisible()) {
        QPainter painter(&shot);
        // The view's own picture is painted over its place in the window, converted to the
        // window's coordinates.
        painter.drawImage(view->mapTo(native, QPoint(0, 0)), window.Viewer->Grab());
    }
    return SavePicture(shot, name);
}

} // namespace PreviewTest
