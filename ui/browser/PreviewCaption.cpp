/*
 * Lays a label along the bottom of the canvas and paints its text line by line. Show stores the
 * text, places the label and asks for a repaint; paintEvent breaks the text afresh for the width
 * it then has, so no broken lines are kept between the two.
 */
#include "ui/browser/PreviewCaption.h"

#include "framework/graphics/Graphics.h"
#include "ui/browser/PreviewFit.h"

#include <QPainter>

PreviewCaption::PreviewCaption(QWidget *canvas) : QLabel(canvas) {
    setObjectName(QStringLiteral("CaptionPreview"));
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PreviewCaption::Show(const QString &text, int room) {
    QWidget *canvas = parentWidget();
    if (text.isEmpty() || !canvas || room <= 0) {
        setText(QString());
        hide();
        return;
    }
    if (this->text() != text)
        setText(text);
    // Taken from the canvas's size at this moment: after a resize the label fits again once Show
    // is called.
    setGeometry(0, canvas->height() - room, canvas->width(), room);
    show();
    update();
}

void PreviewCaption::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    Graphics g(&painter, width(), height());
    const QStringList lines =
        PreviewFit::CaptionLines(text(), width() - 4, QFontMetrics(g.CurrentFont()));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const double left = (width() - g.StringWidth(line)) / 2;
        // Counts up from the last baseline: three lines of height 12 in a label 50 high stand at
        // 16, 28 and 40.
        const int base =
            height() - PreviewFit::kCaptionBaseline - (int(lines.size()) - 1 - i) * g.TextHeight();
        g.ForeColor = Color(255, 255, 255);
        g.DrawString(line, int(left + 1), base + 1);
        g.ForeColor = Color(0, 0, 0);
        g.DrawString(line, int(left), base);
    }
}
