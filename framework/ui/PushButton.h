#pragma once
#include "framework/ui/Control.h"

class QPushButton;

// A push button. Default makes it the button that Return and Enter press,
// Cancel the one that Escape presses; a window has at most one of each.
class PushButton : public Control {
  public:
    PushButton(Window *window, const QString &name, int index = -1);
    ~PushButton() override;

    QString Caption() const;
    void SetCaption(const QString &caption);
    // A caption with its access key marked (framework/core/AccessKeys.h).
    void SetMarkedCaption(const QString &marked);
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);

    // Clicks the button from code: raises Action in the caller's stack.
    void Push();

    Event<void()> Action;

    int TextWidthNeeded() const override;

  private:
    friend class Window;
    void PushByUser();
    void clearDefaultMark();
    void clearCancelMark();
    QPushButton *button() const;
    bool default_ = false;
    bool cancel_ = false;
};
