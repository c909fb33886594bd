#pragma once
#include "framework/graphics/Color.h"

#include <QFont>
#include <QImage>
#include <QString>

class QPainter;
class Picture;

// A drawing surface with the program's pen model: one fore colour for every
// operation, a rectangular pen of PenWidth x PenHeight pixels, no
// antialiasing for shapes, and text sizes in pixels (the program's points are
// 72 dpi pixels). Coordinates are whole pixels; a rectangle is (left, top,
// width, height) and covers exactly width x height pixels.
//
// A surface either draws into an image it does not own (a picture's pixels;
// each operation opens and closes its own painter, so the image can be read
// or saved between operations) or through a painter that someone else keeps
// open for the length of a paint event.
class Graphics {
  public:
    explicit Graphics(QImage *image);
    Graphics(QPainter *painter, int width, int height);
    Graphics(const Graphics &) = delete;
    Graphics &operator=(const Graphics &) = delete;

    // Settings read by every later operation.
    Color ForeColor;
    QString TextFont = QStringLiteral("System");
    double TextSize = 0; // 0: the default size
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int PenWidth = 1;
    int PenHeight = 1;

    int Width() const;
    int Height() const;

    // The colour ClearRect paints: white on pictures; a canvas may set its
    // window's background.
    Color ClearColor = Color(255, 255, 255);

    void FillRect(int x, int y, int width, int height);
    // The outline lies inside the rectangle, PenWidth wide at the sides and
    // PenHeight high at the top and bottom.
    void DrawRect(int x, int y, int width, int height);
    void ClearRect(int x, int y, int width, int height);
    void FillOval(int x, int y, int width, int height);
    void DrawOval(int x, int y, int width, int height);
    // Covers both end points; a line from a point to itself sets that pixel.
    // The pen hangs below and to the right of the path.
    void DrawLine(int x1, int y1, int x2, int y2);

    // y is the baseline of the first line; each further line's baseline is
    // TextHeight below the one before. A carriage return (or a line feed, or
    // both) starts a new line; with a wrap width above 0 the text also breaks
    // between words to stay within it.
    void DrawString(const QString &text, double x, double y, double wrapWidth = 0);
    // The widest line's width.
    double StringWidth(const QString &text) const;
    // Height of the text broken to the wrap width (one line per line break
    // when the width is 0): as many TextHeights as DrawString draws lines.
    double StringHeight(const QString &text, double wrapWidth) const;
    // Line height: ascent + descent + leading, rounded up to whole pixels.
    int TextHeight() const;
    int TextAscent() const;

    // Draws the picture at its own size, through its mask (white transparent,
    // black opaque) or, with Transparent = 1 and no mask, with its white
    // pixels left out.
    void DrawPicture(const Picture &picture, int x, int y);
    // Draws the source rectangle of the picture into the destination
    // rectangle, scaled to fit it. Parts of the source rectangle outside the
    // picture draw nothing.
    void DrawPicture(const Picture &picture, int x, int y, int destWidth, int destHeight, int srcX,
                     int srcY, int srcWidth, int srcHeight);

    // The font that text operations use now.
    QFont CurrentFont() const;

  private:
    class Session;
    void fillRects(const QRect *rects, int count, const QColor &color);
    void drawImage(const QRect &dest, const QImage &image);

    QImage *image_ = nullptr;
    QPainter *painter_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};
