#pragma once
#include "framework/ui/Control.h"

class QStackedWidget;

// Pages without tabs, one shown at a time (Value); controls placed on a
// page (SetParent with its number) keep their window places. Showing
// another page, from code or otherwise, raises Change.
class PagePanel : public Control {
  public:
    PagePanel(Window *window, const QString &name, int index = -1);

    int PanelCount() const;
    void SetPanelCount(int n);
    void Append();
    // Raises OutOfBoundsException for a position outside 0...PanelCount.
    void Insert(int page);
    // Removes a page with the controls on it no longer shown.
    void Remove(int page);

    int Value() const { return value_; }
    void SetValue(int page);

    Event<void()> Change;

  protected:
    QWidget *ChildHost(int page) override;

  private:
    QStackedWidget *stack() const;
    QWidget *newPage();
    int value_ = 0;
};
