/*
 * Wraps a QSlider as a Control and keeps the value in value_, which both the user's drags and
 * SetValue update before raising ValueChanged. Code changes the native slider with its signals
 * blocked, so that one change does not raise the event twice. Both range setters end in SetValue,
 * which pulls the value into the new range.
 */
#include "framework/ui/Slider.h"

#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>

Slider::Slider(Window *window, const QString &name, int index) : Control(window, name, index) {
    auto *s = new QSlider(Qt::Horizontal);
    s->setRange(minimum_, maximum_);
    s->setTracking(live_);
    s->setFocusPolicy(Qt::TabFocus);
    SetWidget(s);
    // valueChanged comes from the user only (code sets the value with the
    // signals blocked): while dragging with tracking, or at the release.
    QObject::connect(s, &QSlider::valueChanged, s, [this](int v) {
        if (v == value_)
            return;
        value_ = v;
        Guarded([this] { ValueChanged(); });
    });
}

QSlider *Slider::slider() const {
    return static_cast<QSlider *>(Widget());
}

// A minimum above the maximum takes the maximum along: with 0 to 100 and value 0, SetMinimum(120)
// makes the range 120 to 120, and SetValue then moves the value to 120 and raises ValueChanged.
void Slider::SetMinimum(int v) {
    minimum_ = v;
    maximum_ = std::max(maximum_, v);
    {
        QSignalBlocker block(slider());
        slider()->setRange(minimum_, maximum_);
    }
    SetValue(value_);
}

void Slider::SetMaximum(int v) {
    maximum_ = v;
    minimum_ = std::min(minimum_, v);
    {
        QSignalBlocker block(slider());
        slider()->setRange(minimum_, maximum_);
    }
    SetValue(value_);
}

void Slider::SetValue(int v) {
    v = std::clamp(v, minimum_, maximum_);
    {
        QSignalBlocker block(slider());
        slider()->setValue(v);
    }
    if (v == value_)
        return;
    value_ = v;
    ValueChanged();
}

int Slider::LineStep() const {
    return slider()->singleStep();
}

int Slider::PageStep() const {
    return slider()->pageStep();
}

void Slider::SetLineStep(int v) {
    slider()->setSingleStep(v);
}

void Slider::SetPageStep(int v) {
    slider()->setPageStep(v);
}

void Slider::SetLiveScroll(bool v) {
    live_ = v;
    slider()->setTracking(v);
}

void Slider::PlaceChanged() {
    // A slider higher than wide stands upright.
    slider()->setOrientation(Height() > Width() ? Qt::Vertical : Qt::Horizontal);
}
