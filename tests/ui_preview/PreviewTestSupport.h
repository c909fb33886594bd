#pragma once
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

class PreviewHTMLWindow;

// Shared by the tests of the preview window.
namespace PreviewTest {

// Waits until the view has drawn the window's page (its text s), the
// drawing holds what ready asks for (the engine decodes pictures in its own
// time) and has stopped changing; answers the drawing, null when that did
// not happen in time.
QImage WaitForDrawnPage(PreviewHTMLWindow &window,
                        const std::function<bool(const QImage &)> &ready = {},
                        int timeoutMs = 30000);

// The smallest rectangle holding every pixel of the picture within
// tolerance of colour (on each channel); empty when there is none.
QRect BoxOf(const QImage &picture, const QColor &colour, int tolerance = 6);

// Saves a picture of the window, its view as the engine draws it now, as
// <build>/screenshots/<name>.png (a grab of the whole window would show the
// engine's drawing of an earlier size); answers the file's path.
QString SaveWindowPicture(PreviewHTMLWindow &window, const QString &name);

// Saves a picture under <build>/screenshots; answers the file's path.
QString SavePicture(const QImage &picture, const QString &name);

} // namespace PreviewTest
