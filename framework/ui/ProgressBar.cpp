#include "framework/ui/ProgressBar.h"

#include <QProgressBar>
#include <algorithm>

ProgressBar::ProgressBar(Window *window, const QString &name, int index)
    : Control(window, name, index) {
    auto *b = new QProgressBar;
    b->setTextVisible(false);
    b->setRange(0, maximum_);
    b->setValue(0);
    SetWidget(b);
}

QProgressBar *ProgressBar::bar() const {
    return static_cast<QProgressBar *>(Widget());
}

void ProgressBar::SetMaximum(int v) {
    maximum_ = std::max(0, v);
    if (bar()) {
        bar()->setRange(0, maximum_);
        bar()->setValue(std::clamp(value_, 0, maximum_));
    }
}

void ProgressBar::SetValue(int v) {
    value_ = v;
    if (bar())
        bar()->setValue(maximum_ > 0 ? std::clamp(v, 0, maximum_) : 0);
}
