#pragma once
#include "framework/ui/Control.h"

class QGroupBox;

// A framed group with a caption; controls put in it (SetParent) keep their
// window places.
class GroupBox : public Control {
  public:
    GroupBox(Window *window, const QString &name, int index = -1);

    QString Caption() const;
    void SetCaption(const QString &caption);

  protected:
    QWidget *ChildHost(int page) override;

  private:
    QGroupBox *box() const;
};
