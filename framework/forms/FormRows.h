#pragma once
#include "framework/forms/Form.h"

// Rows that many forms write alike. They leave the parent, the page, the
// font and the tab index to the run they stand in (Forms::Run):
//
//     Forms::Run({.Parent = "TabPanelSection", .Page = 1},
//                {Forms::LabelRow("StaticMacType", {33, 101, 60, 16}, "Mac Type"),
//                 Forms::CheckRow("CheckGIFf", {105, 82, 60, 18}, "GIFf",
//                                 Forms::Setting("ZuvuroStrings.TypeGif"))});
namespace Forms {

// The setting a row shows, by its designed name.
FormSetting Setting(const char *name, SettingEncoding encoding = SettingEncoding::Direct);

// A static text.
FormRow LabelRow(const char *name, FormPlace place, FormText text);

// A check box with its caption, showing the setting when one is named.
FormRow CheckRow(const char *name, FormPlace place, FormText caption, FormSetting setting = {});

// The row with one more of the window's handlers bound.
FormRow With(FormRow row, FormHandler handler);

} // namespace Forms
