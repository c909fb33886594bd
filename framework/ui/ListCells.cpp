#include "framework/ui/ListCells.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace ListCells {

namespace {

// What the style leaves free on either side of a cell's text.
int TextMargin(const QWidget &view) {
    return view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
}

// The colour group the style draws the cell in.
QPalette::ColorGroup GroupOf(const QStyleOptionViewItem &option) {
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
}

} // namespace

int TextRoom(const QWidget &view, int characters) {
    if (characters <= 0)
        return 0;
    static const QString kNameCharacters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const double perCharacter =
        QFontMetricsF(view.font()).horizontalAdvance(kNameCharacters) / kNameCharacters.size();
    return int(std::ceil(perCharacter * characters)) + 2 * TextMargin(view);
}

bool TextShownWhole(const QStyleOptionViewItem &option, const QWidget &view) {
    if (option.text.isEmpty())
        return true;
    const QRect text = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    return QFontMetricsF(option.font).horizontalAdvance(option.text) <=
           text.width() - 2 * TextMargin(view);
}

void DrawKeyboardCellMark(QPainter &p, const QStyleOptionViewItem &option) {
    const bool selected = option.state & QStyle::State_Selected;
    const QColor colour = option.palette.color(GroupOf(option), selected ? QPalette::HighlightedText
                                                                         : QPalette::Text);
    // One pixel inside the cell's edges, so that the row's own colour shows
    // on both sides of it; two pixels wide beside the text, one below it,
    // where low strokes (an underscore) come close.
    const QRect frame = option.rect.adjusted(1, 1, -1, -1);
    if (frame.width() < 4 || frame.height() < 4)
        return;
    p.fillRect(QRect(frame.left(), frame.top(), frame.width(), 2), colour);
    p.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), colour);
    p.fillRect(QRect(frame.left(), frame.top(), 2, frame.height()), colour);
    p.fillRect(QRect(frame.right() - 1, frame.top(), 2, frame.height()), colour);
}

} // namespace ListCells
