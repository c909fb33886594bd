#pragma once
#include "framework/forms/Form.h"

#include <functional>
#include <vector>

// Builds a window from its form: ApplyLayout from the window's Layout,
// BuildControls from its CreateControls.
//
// Each row's control is made in these steps:
//   1. made for the window and registered under its name (and index);
//   2. its texts from the form: help tag, then text and rows, then icon
//      (catalogue texts looked up now, and not again by the form);
//   3. its properties in one step: parent and page, place, edge locks, font,
//      tab index, enabled, visible, start value, then the row's Setup;
//   4. the window's member set to it, its events bound to the window's
//      handlers;
//   5. the settings binding's hook, for a row that names a setting.
// After the rows, a control that shows no words naming it (a field, a
// pop-up, a canvas, a button with an icon or "..." alone) is given an
// accessible name for screen readers: its help tag, else the label beside
// it (on its left, else just above). A row's spoken text comes before both,
// for any kind.
// A parent must come before the controls it holds. Values set in step 3 raise
// no handler, since none is bound yet. Failures are not caught: they end the
// build and reach the code that asked for the window.
struct FormOptions {
    // The catalogue text of a key, or the default when the catalogue has
    // none. Unset: the program's text catalogue.
    std::function<QString(const QString &key, const QString &defaultText)> TextLookup;
    // An interface picture by name; unset, or answering nil, leaves the
    // control without an icon.
    std::function<Ref<Picture>(const QString &name)> PictureLookup;
    // Connects a control to the setting its row names (FormRow::Setting),
    // after the window's handlers are bound.
    std::function<void(Window &window, ::Control &control, const FormRow &row)> Bind;
};

namespace Forms {

// The text as the built control shows it.
QString Resolve(const FormText &text, const FormOptions &options = {});
QStringList Resolve(const std::vector<FormText> &texts, const FormOptions &options = {});

void ApplyLayout(Window &window, const FormLayout &layout, const FormOptions &options = {});
void BuildControls(Window &window, const std::vector<FormRow> &rows,
                   const FormOptions &options = {});
// Builds one row; answers the control.
::Control *BuildControl(Window &window, const FormRow &row, const FormOptions &options = {});

} // namespace Forms
