#include "framework/graphics/Graphics.h"

#include "framework/graphics/Picture.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// One drawing operation's painter: a fresh one on the image, or the outside
// painter with its state kept aside, so that operations never leak settings
// into each other.
class Graphics::Session {
  public:
    explicit Session(Graphics &g) {
        if (g.painter_) {
            p_ = g.painter_;
            p_->save();
        } else if (g.image_ && !g.image_->isNull() && own_.begin(g.image_)) {
            p_ = &own_;
        }
        if (p_) {
            p_->setRenderHint(QPainter::Antialiasing, false);
            p_->setRenderHint(QPainter::TextAntialiasing, true);
        }
    }
    ~Session() {
        if (!p_)
            return;
        if (p_ == &own_)
            own_.end();
        else
            p_->restore();
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    explicit operator bool() const { return p_ != nullptr; }
    QPainter *operator->() const { return p_; }

  private:
    QPainter own_;
    QPainter *p_ = nullptr;
};

Graphics::Graphics(QImage *image) : image_(image) {}

Graphics::Graphics(QPainter *painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {}

int Graphics::Width() const {
    return image_ ? image_->width() : width_;
}
int Graphics::Height() const {
    return image_ ? image_->height() : height_;
}

void Graphics::fillRects(const QRect *rects, int count, const QColor &color) {
    Session s(*this);
    if (!s)
        return;
    for (int i = 0; i < count; ++i)
        if (!rects[i].isEmpty())
            s->fillRect(rects[i], color);
}

void Graphics::FillRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const QRect r(x, y, width, height);
    fillRects(&r, 1, ForeColor.ToQColor());
}

void Graphics::ClearRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    const QRect r(x, y, width, height);
    fillRects(&r, 1, ClearColor.ToQColor());
}

void Graphics::DrawRect(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || PenWidth <= 0 || PenHeight <= 0)
        return;
    const int pw = qMin(PenWidth, width), ph = qMin(PenHeight, height);
    const QRect sides[4] = {QRect(x, y, width, ph), QRect(x, y + height - ph, width, ph),
                            QRect(x, y, pw, height), QRect(x + width - pw, y, pw, height)};
    fillRects(sides, 4, ForeColor.ToQColor());
}

void Graphics::FillOval(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    Session s(*this);
    if (!s)
        return;
    s->setPen(Qt::NoPen);
    s->setBrush(ForeColor.ToQColor());
    s->drawEllipse(QRect(x, y, width, height));
}

void Graphics::DrawOval(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || PenWidth <= 0)
        return;
    Session s(*this);
    if (!s)
        return;
    QPen pen(ForeColor.ToQColor());
    pen.setWidth(PenWidth);
    s->setPen(pen);
    s->setBrush(Qt::NoBrush);
    // Qt strokes on the path's centre line; shrink it so the pen stays
    // inside the rectangle as it does for DrawRect.
    const double inset = PenWidth / 2.0;
    s->drawEllipse(QRectF(x + inset, y + inset, width - PenWidth, height - PenWidth));
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
    if (PenWidth <= 0 || PenHeight <= 0)
        return;
    // Bresenham, so that each covered pixel is the same on every surface;
    // runs of one row become one rectangle of the pen's height.
    QVarLengthArray<QRect, 64> rects;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    int runStart = x, runY = y;
    auto flush = [&](int lastX) {
        const int left = qMin(runStart, lastX), right = qMax(runStart, lastX);
        rects.append(QRect(left, runY, right - left + PenWidth, PenHeight));
    };
    for (;;) {
        if (x == x2 && y == y2) {
            flush(x);
            break;
        }
        const int e2 = 2 * err;
        int nx = x, ny = y;
        if (e2 >= dy) {
            err += dy;
            nx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ny += sy;
        }
        if (ny != y) {
            flush(x);
            runStart = nx;
            runY = ny;
        }
        x = nx;
        y = ny;
    }
    fillRects(rects.constData(), int(rects.size()), ForeColor.ToQColor());
}

QFont Graphics::CurrentFont() const {
    QFont font;
    if (TextFont.isEmpty() || TextFont.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
        TextFont.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0)
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    else
        font = QFont(TextFont);
    // The program's points are pixels of a 72 dpi screen.
    font.setPixelSize(TextSize > 0 ? qMax(1, int(std::lround(TextSize))) : 12);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

namespace {
QPaintDevice *DeviceOf(QImage *image, QPainter *painter) {
    if (image && !image->isNull())
        return image;
    return painter ? painter->device() : nullptr;
}

QFontMetricsF MetricsFor(const QFont &font, QPaintDevice *device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// The program's texts break lines with a carriage return (the classic
// system's line end); Windows and Unix line ends break them too.
QStringList Lines(const QString &text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

// The lines a text is drawn on, in order: one per line break and, with a
// wrap width above 0, the further breaks between words that keep each line
// within it. Drawing and measuring both go through here, so they agree.
QStringList LaidOutLines(const QString &text, const QFont &font, QPaintDevice *device,
                         double wrapWidth) {
    QStringList out;
    for (const QString &paragraph : Lines(text)) {
        if (wrapWidth <= 0 || paragraph.isEmpty()) {
            out.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth);
            out.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return out;
}

// The line height in whole pixels. Each line's baseline lies this far below
// the one before, so that lines stay on whole pixels (the font's own spacing
// is fractional, and lines drawn by it would drift off the rows that
// TextHeight promises).
int LineHeight(const QFontMetricsF &fm) {
    return int(std::ceil(fm.lineSpacing()));
}
} // namespace

void Graphics::DrawString(const QString &text, double x, double y, double wrapWidth) {
    if (text.isEmpty())
        return;
    Session s(*this);
    if (!s)
        return;
    const QFont font = CurrentFont();
    s->setFont(font);
    s->setPen(ForeColor.ToQColor());
    QPaintDevice *device = DeviceOf(image_, painter_);
    const int step = LineHeight(MetricsFor(font, device));
    const QStringList lines = LaidOutLines(text, font, device, wrapWidth);
    for (int i = 0; i < lines.size(); ++i)
        if (!lines.at(i).isEmpty())
            s->drawText(QPointF(x, y + i * step), lines.at(i));
}

double Graphics::StringWidth(const QString &text) const {
    // A text of several lines is as wide as its widest line.
    const QFontMetricsF fm = MetricsFor(CurrentFont(), DeviceOf(image_, painter_));
    double widest = 0;
    for (const QString &line : Lines(text))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double Graphics::StringHeight(const QString &text, double wrapWidth) const {
    if (text.isEmpty())
        return 0;
    const QFont font = CurrentFont();
    QPaintDevice *device = DeviceOf(image_, painter_);
    return double(LaidOutLines(text, font, device, wrapWidth).size()) *
           LineHeight(MetricsFor(font, device));
}

int Graphics::TextHeight() const {
    return LineHeight(MetricsFor(CurrentFont(), DeviceOf(image_, painter_)));
}

int Graphics::TextAscent() const {
    return int(std::ceil(MetricsFor(CurrentFont(), DeviceOf(image_, painter_)).ascent()));
}

void Graphics::drawImage(const QRect &dest, const QImage &image) {
    if (image.isNull() || dest.isEmpty())
        return;
    Session s(*this);
    if (!s)
        return;
    s->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (image.size() == dest.size()) {
        s->drawImage(dest.topLeft(), image);
        return;
    }
    // Qt's smooth scaling averages every source pixel when it shrinks, where
    // a painter's transform would only sample four of them.
    s->drawImage(dest.topLeft(),
                 image.scaled(dest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void Graphics::DrawPicture(const Picture &picture, int x, int y) {
    DrawPicture(picture, x, y, picture.Width(), picture.Height(), 0, 0, picture.Width(),
                picture.Height());
}

void Graphics::DrawPicture(const Picture &picture, int x, int y, int destWidth, int destHeight,
                           int srcX, int srcY, int srcWidth, int srcHeight) {
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0 ||
        picture.Image().isNull())
        return;
    const QRect src(srcX, srcY, srcWidth, srcHeight);
    const QRect part = src & QRect(0, 0, picture.Width(), picture.Height());
    if (part.isEmpty())
        return;
    // Where the part of the source that exists lands in the destination.
    const double fx = double(destWidth) / srcWidth, fy = double(destHeight) / srcHeight;
    const int left = x + int(std::lround((part.left() - srcX) * fx));
    const int top = y + int(std::lround((part.top() - srcY) * fy));
    const int right = x + int(std::lround((part.left() + part.width() - srcX) * fx));
    const int bottom = y + int(std::lround((part.top() + part.height() - srcY) * fy));
    const QRect dest(left, top, right - left, bottom - top);
    if (dest.isEmpty())
        return;
    drawImage(dest, picture.Composited(part));
}
