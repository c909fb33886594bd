#pragma once
#include "framework/ui/EditField.h"

// An edit field that takes only digits and the editing keys: what it holds is
// always a whole number or nothing.
class EditFieldChiifres : public EditField {
  public:
    EditFieldChiifres(Window *window, const QString &name, int index = -1);
};
