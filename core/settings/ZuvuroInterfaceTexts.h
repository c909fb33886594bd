#pragma once
#include <QString>

// Interface texts of the module ZuvuroInterface: answers and buttons, the preferences window, the
// assistant and the toolbar. Each function looks its key "ZuvuroInterface.<name>" up in the
// catalogue at every call (framework/core/LocalizedText.h) and returns the catalogue's text, else
// its built-in text, else the empty text. The names and built-in texts are
// listed in ZuvuroInterfaceTexts.inc.
namespace ZuvuroInterface {

#define VG_TEXT(name, text) QString name();
#define VG_TEXT_NONE(name) QString name();
#include "core/settings/ZuvuroInterfaceTexts.inc"

// The same texts with their access keys marked (framework/core/AccessKeys.h), for the menus.
namespace Marked {
#include "core/settings/ZuvuroInterfaceTexts.inc"
} // namespace Marked
#undef VG_TEXT
#undef VG_TEXT_NONE

} // namespace ZuvuroInterface
