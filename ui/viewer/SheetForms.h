#pragma once
#include "framework/forms/Form.h"
#include "framework/ui/PushButton.h"

// Rows that the picture edit dialogs' tables share: labels in the system
// font (size 10 unless said), push buttons at size 9.
namespace SheetForms {

FormRow Label(const char *name, FormPlace place, FormText text, int align, int size = 10,
              bool bold = false);

// A push button that answers Return (isDefault) or Escape.
FormRow ButtonRow(const char *name, FormPlace place, FormText caption, int tabIndex,
                  FormHandler action, bool isDefault);

// The same, bound to a handler of the window class W.
template <class W>
FormRow Button(const char *name, FormPlace place, FormText caption, int tabIndex,
               void (W::*handler)(), bool isDefault) {
    return ButtonRow(name, place, std::move(caption), tabIndex,
                     Forms::On(&PushButton::Action, handler), isDefault);
}

// Gives the row named name its window member.
template <class W, class C>
void SetMember(std::vector<FormRow> &rows, const char *name, C *W::*member) {
    for (FormRow &row : rows)
        if (row.Name == QLatin1String(name))
            row.Member = Forms::Member(member);
}

} // namespace SheetForms
