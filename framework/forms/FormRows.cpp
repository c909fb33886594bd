/*
 * Fills FormRow values by designated initialisers, so a field that a helper does not name keeps
 * its FormRow default. Setting's result goes into CheckRow, and a finished row can pass through
 * With.
 */
#include "framework/forms/FormRows.h"

#include "framework/ui/CheckBox.h"
#include "framework/ui/StaticText.h"

namespace Forms {

FormSetting Setting(const char *name, SettingEncoding encoding) {
    return {.Name = QString::fromLatin1(name), .Encoding = encoding};
}

FormRow LabelRow(const char *name, FormPlace place, FormText text) {
    return {.Name = QString::fromLatin1(name),
            .Kind = Kind<StaticText>(),
            .Place = place,
            .Text = std::move(text)};
}

FormRow CheckRow(const char *name, FormPlace place, FormText caption, FormSetting setting) {
    return {.Name = QString::fromLatin1(name),
            .Kind = Kind<CheckBox>(),
            .Place = place,
            .Text = std::move(caption),
            .Setting = std::move(setting)};
}

// Works on its own copy and appends, so nested calls keep earlier handlers in front.
FormRow With(FormRow row, FormHandler handler) {
    row.Handlers.push_back(std::move(handler));
    return row;
}

} // namespace Forms
