/*
 * Works out where a picture lies in the canvas, how its caption is worded and broken into lines,
 * and which picture pixels a selection on the canvas covers. The fit computed first is what the
 * percentage, selection and crop functions read, so they agree only when given the same one.
 * Nothing is kept between calls: results depend on the arguments alone.
 */
#include "ui/browser/PreviewFit.h"

#include <algorithm>
#include <cmath>

namespace PreviewFit {

Fit FitInto(int w, int h, int canvasWidth, int canvasHeight) {
    Fit fit;
    fit.w = fit.ww = w;
    fit.h = fit.hh = h;
    // Without a real canvas or picture the result stays unscaled at (0, 0) with dratio 1.0, which
    // also keeps the divisions below from meeting a zero.
    if (canvasWidth <= 0 || canvasHeight <= 0 || w <= 0 || h <= 0)
        return fit;
    const double rx = double(w) / canvasWidth;
    const double ry = double(h) / canvasHeight;
    if (rx > 1 || ry > 1) {
        // The larger ratio is taken so that both sides fit: 4000 x 3000 in 800 x 500 gives 5 and
        // 6, so dratio is 6, the picture shows at 666 x 500 and l becomes 67.
        fit.dratio = ry < rx ? rx : ry;
        fit.ww = int(w / fit.dratio);
        fit.hh = int(h / fit.dratio);
    }
    // An odd remainder leaves the extra pixel on the right and at the bottom.
    fit.l = int((canvasWidth - fit.ww) / 2.0);
    fit.t = int((canvasHeight - fit.hh) / 2.0);
    return fit;
}

Fit FitAboveCaption(int w, int h, int canvasWidth, int canvasHeight, int captionRoom) {
    const Fit whole = FitInto(w, h, canvasWidth, canvasHeight);
    if (captionRoom <= 0 || whole.t + whole.hh <= canvasHeight - captionRoom)
        return whole;
    // At least one row is left for the picture, because FitInto answers a height of zero or less
    // with the unscaled size.
    return FitInto(w, h, canvasWidth, std::max(1, canvasHeight - captionRoom));
}

int CaptionRoom(int lines, int lineHeight, int ascent) {
    // A few pixels between the picture's outline and the letters.
    constexpr int kGap = 4;
    if (lines <= 0)
        return 0;
    // Three lines of height 14 with an ascent of 11 take 10 + 28 + 11 + 4 = 53 pixels.
    return kCaptionBaseline + (lines - 1) * lineHeight + ascent + kGap;
}

double MovieZoom(int baseWidth, int baseHeight, int canvasWidth, int canvasHeight) {
    if (baseWidth <= 0 || baseHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0)
        return 1.0;
    if (baseHeight <= canvasHeight && baseWidth <= canvasWidth)
        return 1.0;
    // The inverse of a fit's dratio: a 1600 x 600 movie in an 800 x 600 canvas plays at 0.5.
    return 1.0 / std::max(double(baseHeight) / canvasHeight, double(baseWidth) / canvasWidth);
}

QString Caption(const QString &name, int row, int count, int width, int height,
                const QString &sizeText, int percent) {
    // CaptionLines and its helpers find their break points by the " (", " [", " - " and "] " in
    // this pattern, so a change of the wording must be made there too.
    return QStringLiteral("%1 (%2/%3) [%4 x %5 pixels - %6 ] %7 %")
        .arg(name)
        .arg(row)
        .arg(count)
        .arg(width)
        .arg(height)
        .arg(sizeText)
        .arg(percent);
}

int Percent(const Fit &fit) {
    if (fit.w <= 0)
        return 0;
    // Widened before the multiplication so that a large width cannot overflow; 666 shown of 4000
    // gives 16, not 17.
    return int(std::floor(qint64(fit.ww) * 100 / double(fit.w)));
}

QRect Selection(const QPoint &anchor, const QPoint &corner) {
    return QRect(std::min(anchor.x(), corner.x()), std::min(anchor.y(), corner.y()),
                 std::abs(corner.x() - anchor.x()), std::abs(corner.y() - anchor.y()));
}

std::optional<QRect> DrawnSelection(const QPoint &anchor, const QPoint &corner) {
    const bool left = corner.x() < anchor.x(), right = anchor.x() < corner.x();
    const bool up = corner.y() < anchor.y(), down = anchor.y() < corner.y();
    // From (10, 10), a drag to (30, 10) gives nothing, while one to (5, 10) gives a rectangle 5
    // wide and 0 high.
    if ((right && down) || (left && up) || left || up)
        return Selection(anchor, corner);
    return std::nullopt;
}

QPoint OnPicture(const Fit &fit, int x, int y) {
    // The far edge l + ww is allowed although it lies one past the last pixel, so that a drag from
    // edge to edge measures the full ww.
    return QPoint(std::max(std::min(x, fit.l + fit.ww), fit.l),
                  std::max(std::min(y, fit.t + fit.hh), fit.t));
}

QRect WholePicture(const Fit &fit) {
    return QRect(fit.l, fit.t, fit.ww, fit.hh);
}

QRect KeyedSelection(const QRect &selection, const Fit &fit, int dx, int dy, bool edges) {
    const int right = fit.l + fit.ww, bottom = fit.t + fit.hh;
    // A picture less than a pixel on a side still gives a pixel to select.
    const auto clamp = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
    int x = clamp(selection.x(), fit.l, std::max(fit.l, right - 1));
    int y = clamp(selection.y(), fit.t, std::max(fit.t, bottom - 1));
    // The corner is settled before the size, since the width and height still available are
    // counted from it.
    int w = clamp(selection.width(), 1, std::max(1, right - x));
    int h = clamp(selection.height(), 1, std::max(1, bottom - y));
    if (edges) {
        w = clamp(w + dx, 1, std::max(1, right - x));
        h = clamp(h + dy, 1, std::max(1, bottom - y));
    } else {
        // The size is kept and the move stops at the edge: with l 0 and ww 100, a selection 10
        // wide at 90 moved by 5 stays at 90.
        x = clamp(x + dx, fit.l, std::max(fit.l, right - w));
        y = clamp(y + dy, fit.t, std::max(fit.t, bottom - h));
    }
    return QRect(x, y, w, h);
}

QRect PictureRect(const QRect &selection, const Fit &fit) {
    if (selection.width() <= 0 || selection.height() <= 0)
        return QRect();
    // With l 67 and dratio 6, a selection 50 wide starting at 167 covers 300 picture pixels from
    // 600. Parts outside the picture give coordinates below zero or past its size, which the
    // intersection cuts off.
    const int x = int((selection.left() - fit.l) * fit.dratio);
    const int y = int((selection.top() - fit.t) * fit.dratio);
    const int w = int(selection.width() * fit.dratio);
    const int h = int(selection.height() * fit.dratio);
    return QRect(x, y, w, h).intersected(QRect(0, 0, fit.w, fit.h));
}

namespace {

// The name line "name (row/count)" in width: the name shortened in its
// middle (its start and its extension read), the place kept whole.
QString NameLine(const QString &line, int width, const QFontMetrics &metrics) {
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    // The last " (" is sought because the name itself may contain one.
    const qsizetype place = line.lastIndexOf(QStringLiteral(" ("));
    if (place <= 0)
        return metrics.elidedText(line, Qt::ElideMiddle, std::max(0, width));
    const QString kept = line.mid(place);
    const int room = width - metrics.horizontalAdvance(kept);
    // When the place leaves no room for even one wide letter and the ellipsis, the line is
    // shortened as a whole and the place may suffer.
    if (room < metrics.horizontalAdvance(QStringLiteral("M…")))
        return metrics.elidedText(line, Qt::ElideMiddle, std::max(0, width));
    return metrics.elidedText(line.left(place), Qt::ElideMiddle, room) + kept;
}

// The sizes "[w x h pixels - size ] percent %" in width: the pixel size,
// the file size and the scale each kept whole, on as few lines as hold
// them; only one wider than the canvas alone is shortened.
QStringList SizeLines(const QString &sizes, int width, const QFontMetrics &metrics) {
    if (metrics.horizontalAdvance(sizes) <= width)
        return {sizes};
    QStringList parts;
    const qsizetype fileSize = sizes.indexOf(QStringLiteral(" - "));
    const qsizetype scale = sizes.lastIndexOf(QStringLiteral("] "));
    if (fileSize > 0 && scale > fileSize) {
        // "[800 x 600 pixels - 2 MB ] 100 %" becomes "[800 x 600 pixels", "- 2 MB ]" and "100 %";
        // the spaces between them are dropped here and put back when parts share a line.
        parts << sizes.left(fileSize) << sizes.mid(fileSize + 1, scale + 1 - fileSize - 1)
              << sizes.mid(scale + 2);
    } else {
        parts << sizes;
    }
    QStringList lines;
    // Each part joins the current line if it still fits there, otherwise it starts the next one.
    for (const QString &part : parts) {
        if (!lines.isEmpty() &&
            metrics.horizontalAdvance(lines.last() + QLatin1Char(' ') + part) <= width)
            lines.last() += QLatin1Char(' ') + part;
        else
            lines << part;
    }
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, std::max(0, width));
    return lines;
}

} // namespace

QStringList CaptionLines(const QString &caption, int width, const QFontMetrics &metrics) {
    // An empty caption also comes back as one line, an empty one, so the list is never empty.
    if (caption.isEmpty() || metrics.horizontalAdvance(caption) <= width)
        return {caption};
    // The sizes begin at the last bracket: a name may hold one too.
    const qsizetype sizes = caption.lastIndexOf(QStringLiteral(" ["));
    if (sizes <= 0)
        return {NameLine(caption, width, metrics)};
    return QStringList{NameLine(caption.left(sizes), width, metrics)} +
           SizeLines(caption.mid(sizes + 1), width, metrics);
}

} // namespace PreviewFit
