#pragma once
#include "framework/graphics/Color.h"

#include <QString>
#include <functional>
#include <optional>

// The colour chooser: a modal dialog starting on colour, headed with prompt.
// True when the user confirmed, and colour then holds the choice; false
// after Cancel, colour left as it was.
bool SelectColor(Color &colour, const QString &prompt);

// Where SelectColor takes its answer instead of the dialog while set (tests,
// scripted runs): the chosen colour, or nothing for Cancel. An empty
// function restores the dialog.
using ColorChooser = std::function<std::optional<Color>(const Color &start, const QString &prompt)>;
void SetColorChooser(ColorChooser chooser);
