#pragma once
#include <QString>

// Interface texts of the module ZuvuroErreurs: the explanations and heading of the alerts (the
// alert itself, Message, belongs to the application shell). Each function looks its key
// "ZuvuroErreurs.<name>" up in the catalogue at every call (framework/core/LocalizedText.h) and
// returns the catalogue's text, else its built-in text, else the empty text. The names and built-in
// texts are listed in ZuvuroErreursTexts.inc.
namespace ZuvuroErreurs {

#define VG_TEXT(name, text) QString name();
#define VG_TEXT_NONE(name) QString name();
#include "core/settings/ZuvuroErreursTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE

} // namespace ZuvuroErreurs
