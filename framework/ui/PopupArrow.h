#pragma once
#include "framework/ui/Control.h"

// A small filled triangle pointing east (Facing 0), west (1), north (2) or
// south (3).
class PopupArrow : public Control {
  public:
    enum Facings { East = 0, West = 1, North = 2, South = 3 };

    PopupArrow(Window *window, const QString &name, int index = -1);

    int Facing() const { return facing_; }
    void SetFacing(int facing);

  private:
    friend class PopupArrowWidget;
    int facing_ = East;
};
