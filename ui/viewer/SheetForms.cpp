/*
 * Builds table rows for the dialogs' labels and push buttons. Each row carries its place, text and
 * font as data, and a Setup function for what has to be set on the control itself.
 */
#include "ui/viewer/SheetForms.h"

#include "framework/ui/StaticText.h"

namespace SheetForms {

FormRow Label(const char *name, FormPlace place, FormText text, int align, int size, bool bold) {
    return {.Name = QString::fromLatin1(name),
            .Kind = Forms::Kind<StaticText>(),
            .Place = place,
            .Text = std::move(text),
            .Font = {.Family = QStringLiteral("System"), .Size = size, .Bold = bold},
            .Setup = Forms::Setup<StaticText>([align](StaticText &t) { t.SetTextAlign(align); })};
}

FormRow ButtonRow(const char *name, FormPlace place, FormText caption, int tabIndex,
                  FormHandler action, bool isDefault) {
    return {.Name = QString::fromLatin1(name),
            .Kind = Forms::Kind<PushButton>(),
            .Place = place,
            .Text = std::move(caption),
            .Font = {.Family = QStringLiteral("System"), .Size = 9},
            .TabIndex = tabIndex,
            .Handlers = {std::move(action)},
            .Setup = Forms::Setup<PushButton>([isDefault](PushButton &b) {
                // Each button gets one of the two roles, so a false isDefault makes it the Escape
                // button.
                if (isDefault)
                    b.SetDefault(true);
                else
                    b.SetCancel(true);
            })};
}

} // namespace SheetForms
