#pragma once
#include "framework/ui/Control.h"

// A thin line across its place: horizontal when the place is wider than
// high, vertical otherwise.
class Separator : public Control {
  public:
    Separator(Window *window, const QString &name, int index = -1);

  protected:
    void PlaceChanged() override;
};
