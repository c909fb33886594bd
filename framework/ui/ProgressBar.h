#pragma once
#include "framework/ui/Control.h"

class QProgressBar;

// A progress bar from 0 to Maximum; a Maximum of 0 shows work of unknown
// length.
class ProgressBar : public Control {
  public:
    ProgressBar(Window *window, const QString &name, int index = -1);

    int Maximum() const { return maximum_; }
    void SetMaximum(int v);
    int Value() const { return value_; }
    void SetValue(int v);

  private:
    QProgressBar *bar() const;
    int maximum_ = 100;
    int value_ = 0;
};
