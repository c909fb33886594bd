#pragma once
#include <QComboBox>

// The widget of a pop-up menu. Screen readers on Linux hear Qt's pop-ups by
// their shown row alone, whatever name the program gives them ("5" for a
// column count, the chosen set's name for the settings-set pop-up); this
// one is heard by its accessible name (or the label whose buddy it is), its
// row as its value, and falls back to the row only when it has no name.
class PopupCombo : public QComboBox {
    Q_OBJECT

  public:
    PopupCombo();
};
