#pragma once
#include "framework/ui/Control.h"

class QSlider;

// A slider from Minimum to Maximum. Each change of Value raises
// ValueChanged, from code as from the user; without live scrolling a drag
// changes the value only when the user lets go.
class Slider : public Control {
  public:
    Slider(Window *window, const QString &name, int index = -1);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    void SetMinimum(int v);
    void SetMaximum(int v);
    int Value() const { return value_; }
    // Kept within Minimum...Maximum.
    void SetValue(int v);
    int LineStep() const;
    int PageStep() const;
    void SetLineStep(int v);
    void SetPageStep(int v);
    bool LiveScroll() const { return live_; }
    void SetLiveScroll(bool v);

    Event<void()> ValueChanged;

  protected:
    void PlaceChanged() override;

  private:
    QSlider *slider() const;
    int minimum_ = 0, maximum_ = 100, value_ = 0;
    bool live_ = false;
};
