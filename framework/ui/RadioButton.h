#pragma once
#include "framework/ui/Control.h"

class QRadioButton;

// A radio button. Radio buttons with the same parent (the window, a group
// box or a page) exclude each other. Selecting one, by a click or from code,
// raises its Action; the one that goes off raises nothing.
class RadioButton : public Control {
  public:
    RadioButton(Window *window, const QString &name, int index = -1);

    QString Caption() const;
    void SetCaption(const QString &caption);
    // A caption with its access key marked (framework/core/AccessKeys.h).
    void SetMarkedCaption(const QString &marked);
    bool Value() const;
    void SetValue(bool v);

    Event<void()> Action;

    int TextWidthNeeded() const override;

  private:
    QRadioButton *radio() const;
};
