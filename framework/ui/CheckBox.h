#pragma once
#include "framework/ui/Control.h"

class QCheckBox;

// A check box. Changing its value, by a click or from code, raises Action.
class CheckBox : public Control {
  public:
    enum CheckedStates { Unchecked = 0, Checked = 1, Indeterminate = 2 };

    CheckBox(Window *window, const QString &name, int index = -1);

    QString Caption() const;
    void SetCaption(const QString &caption);
    // A caption with its access key marked (framework/core/AccessKeys.h).
    void SetMarkedCaption(const QString &marked);
    bool Value() const { return state_ == Checked; }
    void SetValue(bool v) { SetState(v ? Checked : Unchecked); }
    int State() const { return state_; }
    void SetState(int state);

    Event<void()> Action;

    int TextWidthNeeded() const override;

  private:
    QCheckBox *box() const;
    int state_ = Unchecked;
};
