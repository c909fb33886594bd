#pragma once
#include <QString>

// Interface texts of the module ZuvuroStrings: the gallery settings, menus, windows, dialogs and
// the viewer. Each function looks its key "ZuvuroStrings.<name>" up in the catalogue at every call
// (framework/core/LocalizedText.h) and returns the catalogue's text, else its built-in text, else
// the empty text. The names and built-in texts are listed in ZuvuroStringsTexts.inc.
namespace ZuvuroStrings {

#define VG_TEXT(name, text) QString name();
#define VG_TEXT_NONE(name) QString name();
#include "core/settings/ZuvuroStringsTexts.inc"

// The same texts with their access keys marked (framework/core/AccessKeys.h), for the menus.
namespace Marked {
#include "core/settings/ZuvuroStringsTexts.inc"
} // namespace Marked
#undef VG_TEXT
#undef VG_TEXT_NONE

} // namespace ZuvuroStrings
