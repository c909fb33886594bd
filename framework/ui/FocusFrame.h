#pragma once
#include <QPainter>
#include <QPen>
#include <QWidget>

// The frame a drawn control shows while the keyboard is on it, the same
// for every control the style does not draw itself.
inline void DrawFocusFrame(QPainter &p, const QWidget &widget) {
    p.setPen(QPen(widget.palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(widget.rect().adjusted(1, 1, -1, -1));
}
