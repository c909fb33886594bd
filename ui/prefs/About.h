#pragma once
#include "framework/core/Ref.h"
#include "framework/forms/FormWindow.h"

// The about box: the about picture with two links, the maker's web page and
// a mail to its support address, opened in the desktop's browser and mail
// program. A press anywhere else closes the box.
class AboutWindow : public FormWindow {
  public:
    static FormTable Table();
    FormTable Form() const override { return Table(); }

    static QString WebAddress();
    static QString SupportAddress();

  protected:
    bool Event_MouseDown(int x, int y) override;

  private:
    void StaticVNP_Open();
    void StaticVersion_Open();
    bool Inside(const QString &label, int x, int y) const;
};

// The single about box, made when none exists.
Ref<AboutWindow> about();
