#include "framework/ui/UpDownArrows.h"

#include <QToolButton>

UpDownArrows::UpDownArrows(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *w = new QWidget;
    up_ = new QToolButton(w);
    down_ = new QToolButton(w);
    for (QToolButton *b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setObjectName(QStringLiteral("Up"));
    down_->setObjectName(QStringLiteral("Down"));
    SetWidget(w);
    QObject::connect(up_, &QToolButton::clicked, up_, [this] { Guarded([this] { Up(); }); });
    QObject::connect(down_, &QToolButton::clicked, down_, [this] { Guarded([this] { Down(); }); });
}

void UpDownArrows::PlaceChanged() {
    const int w = std::max(0, Width());
    const int half = std::max(0, Height()) / 2;
    up_->setGeometry(0, 0, w, half);
    down_->setGeometry(0, half, w, std::max(0, Height()) - half);
}
