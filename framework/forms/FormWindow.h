#pragma once
#include "framework/forms/FormBuilder.h"

#include <optional>

// A window built from its form: Layout applies the form's properties and
// CreateControls builds its rows, from one making of the table. A window
// that does more in either calls the base's first.
//
//     class AboutWindow : public FormWindow {
//       public:
//         static FormTable Table();
//         FormTable Form() const override { return Table(); }
//     };
class FormWindow : public Window {
  public:
    // The window's form, as Layout and CreateControls build it.
    virtual FormTable Form() const = 0;
    // How the rows are built (texts, pictures, settings bindings).
    virtual FormOptions Options() { return {}; }

  protected:
    void Layout() override;
    void CreateControls() override;

  private:
    std::optional<FormTable> building_;
};
