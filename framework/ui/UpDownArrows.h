#pragma once
#include "framework/ui/Control.h"

class QToolButton;

// Two small arrows one above the other; a click on the upper one raises
// Up, on the lower one Down (repeating while the button is held).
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
