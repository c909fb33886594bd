/*
 * Wraps a sunken QFrame line as a Control and turns it with its place: 40 by 40 still gives a
 * horizontal line.
 */
#include "framework/ui/Separator.h"

#include <QFrame>

Separator::Separator(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *f = new QFrame;
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    SetWidget(f);
}

void Separator::PlaceChanged() {
    if (auto *f = static_cast<QFrame *>(Widget()))
        f->setFrameShape(Width() >= Height() ? QFrame::HLine : QFrame::VLine);
}
