#pragma once
#include "framework/ui/EditField.h"

// An edit field for whole numbers: of the typed keys only the digits and
// those that edit or leave the field (Backspace, Tab, Escape, left and right
// arrows) reach it; every other key is swallowed, Return and Enter pressing
// the window's default button as they do elsewhere. Each accepted key is
// first raised as NewKeyDown. Text set from code or pasted is not filtered.
//
// The filter runs before the field's own KeyDown, so a window that handles
// KeyDown sees only the accepted keys.
class EditFieldChiifres : public EditField {
  public:
    EditFieldChiifres(Window *window, const QString &name, int index = -1);

    // Whether the filter lets the key (see Control::KeyText) reach the field.
    static bool AcceptsKey(const QString &key);
    // Whether a key the field swallows presses the window's default button
    // instead: Return or Enter, with no modifier held.
    static bool PressesDefault(const QString &key);

    Event<void(const QString &key)> NewKeyDown;

    // A number field holds a picture's side: five digits show whole. The
    // window gives the field the free room beside it; where that is not
    // enough, the field's own font is made smaller (a pixel at a time, down
    // to a floor) until they fit.
    int TextWidthNeeded() const override;

  protected:
    void ControlsBuilt() override;

  private:
    // The width the field's line gives its text at the widget's width.
    int textRoom(int width) const;
    int digitsWidth() const;
};
