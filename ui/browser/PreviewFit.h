#pragma once
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

// The arithmetic of the browser window's preview, apart from the window so
// that the fit, the caption and the crop can be checked on their own.
// Conversions from a fraction to whole pixels drop the fraction.
namespace PreviewFit {

// A picture of w x h fitted into a canvas: shown at ww x hh with its
// top-left corner at (l, t), dratio picture pixels per canvas pixel (1.0
// when it fits: a small picture is never enlarged). The picture pixel under
// a canvas point (x, y) is ((x - l) * dratio, (y - t) * dratio).
struct Fit {
    int w = 0, h = 0;
    double dratio = 1.0;
    int ww = 0, hh = 0;
    int l = 0, t = 0;
};
Fit FitInto(int w, int h, int canvasWidth, int canvasHeight);
// The same fit, kept clear of a caption that takes captionRoom pixels at the
// canvas's bottom: a picture that would reach into them (a tall one) is
// fitted into the part of the canvas above them instead, and centred there.
Fit FitAboveCaption(int w, int h, int canvasWidth, int canvasHeight, int captionRoom);

// How the caption is set at the canvas's bottom: its last baseline
// kCaptionBaseline pixels above the edge, lines one line height apart.
constexpr int kCaptionBaseline = 10;
// The pixels the caption takes at the canvas's bottom, from a gap above its
// first line's tallest letters down to the edge; 0 for no caption.
int CaptionRoom(int lines, int lineHeight, int ascent);

// The scale a movie of baseWidth x baseHeight plays at in the canvas: 1.0
// when it fits, else the factor that makes it fit.
double MovieZoom(int baseWidth, int baseHeight, int canvasWidth, int canvasHeight);

// The caption under the picture, also the canvas's help tag:
// "name (row/count) [w x h pixels - size ] percent %".
QString Caption(const QString &name, int row, int count, int width, int height,
                const QString &sizeText, int percent);
// The percentage a fitted picture is shown at.
int Percent(const Fit &fit);

// The crop selection between the anchor (the press) and the moving corner,
// as a rectangle on the canvas (empty when they share a row or a column).
QRect Selection(const QPoint &anchor, const QPoint &corner);

// The selection as the drag draws it: its outline and the un-veiled inside,
// or nothing when the corner is level with the anchor on one side and not
// left or above it on the other (a row or column of zero that shows no veil).
std::optional<QRect> DrawnSelection(const QPoint &anchor, const QPoint &corner);

// The moving corner held on the shown picture, edges included.
QPoint OnPicture(const Fit &fit, int x, int y);

// The whole shown picture as a selection on the canvas.
QRect WholePicture(const Fit &fit);

// The selection after an arrow key: moved whole by (dx, dy), or with edges
// its right and bottom edges moved by them (the top-left corner stays). It
// stays on the shown picture and at least one pixel wide and high.
QRect KeyedSelection(const QRect &selection, const Fit &fit, int dx, int dy, bool edges);

// The picture pixels a canvas selection covers, held within the picture (a
// selection drawn before the picture was turned may reach past it); empty
// when nothing of the picture is selected.
QRect PictureRect(const QRect &selection, const Fit &fit);

// The caption as a canvas width pixels wide shows it: one line when it fits;
// otherwise broken before its sizes (the name and place above, the sizes
// below). A name line still too wide shortens the name in its middle and
// keeps the place; the sizes break further between the pixel size, the file
// size and the scale, each of which reads whole wherever the canvas is wide
// enough for it alone.
QStringList CaptionLines(const QString &caption, int width, const QFontMetrics &metrics);

} // namespace PreviewFit
