#pragma once
#include "framework/ui/Control.h"

class QToolButton;

// Two small arrows one above the other; a click on the upper one raises
// Up, on the lower one Down (repeating while the button is held). Tab
// reaches the pair as one control, and the up and down arrow keys raise Up
// and Down.
class UpDownArrows : public Control {
  public:
    UpDownArrows(Window *window, const QString &name, int index = -1);

    Event<void()> Up;
    Event<void()> Down;

  protected:
    void PlaceChanged() override;

  private:
    QToolButton *up_ = nullptr;
    QToolButton *down_ = nullptr;
};
