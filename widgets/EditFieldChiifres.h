#pragma once
#include "framework/ui/EditField.h"

// A one-line field for whole numbers: only the digits and the keys that move
// or delete within the field reach it (Backspace, Tab, Escape, left and right
// arrows); each raises NewKeyDown first. Every other key is swallowed.
class EditFieldChiifres : public EditField {
  public:
    EditFieldChiifres(Window *window, const QString &name, int index = -1);

    // A key the field lets through; true swallows it after all.
    Event<bool(const QString &key)> NewKeyDown;

    // Whether the field lets the key through.
    static bool Passes(const QString &key);
};
