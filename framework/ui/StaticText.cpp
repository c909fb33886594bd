/*
 * Shows plain text in a QLabel and keeps its text, alignment, wrapping and colour in fields as
 * well. The setters store the value first and touch the label only if there is one, so the getters
 * answer without it.
 */
#include "framework/ui/StaticText.h"

#include <QFontMetrics>
#include <QLabel>

StaticText::StaticText(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *l = new QLabel;
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetWidget(l);
}

QLabel *StaticText::label() const {
    return static_cast<QLabel *>(Widget());
}

void StaticText::SetText(const QString &text) {
    text_ = text;
    if (label())
        label()->setText(text);
}

void StaticText::SetTextAlign(int align) {
    align_ = align;
    if (!label())
        return;
    Qt::Alignment h = Qt::AlignLeft;
    if (align == AlignCenter)
        h = Qt::AlignHCenter;
    else if (align == AlignRight)
        h = Qt::AlignRight;
    label()->setAlignment(h | Qt::AlignTop);
}

void StaticText::SetMultiLine(bool v) {
    multiLine_ = v;
    if (label())
        label()->setWordWrap(v);
}

void StaticText::SetTextColor(Color c) {
    color_ = c;
    if (!label())
        return;
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, c.ToQColor());
    label()->setPalette(p);
}

int StaticText::TextWidthNeeded() const {
    // Text that wraps and empty text give 0; otherwise the result is the text's width on one line
    // in the label's present font.
    if (multiLine_ || text_.isEmpty() || !label())
        return 0;
    return QFontMetrics(label()->font()).horizontalAdvance(text_);
}
