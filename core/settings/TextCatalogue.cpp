/*
 * Builds one shared list of text keys by including the three .inc lists with macros that append an
 * entry instead of defining a function. The list is filled on the first call to Keys and kept.
 * IsNoneName is separate and tests decoration names.
 */
#include "core/settings/TextCatalogue.h"

#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/Strings.h"

namespace TextCatalogue {

const std::vector<Key> &Keys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
#define VG_TEXT(name, text)                                                                        \
    k.push_back({QStringLiteral(MODULE "." #name), QStringLiteral(text), true});
#define VG_TEXT_NONE(name) k.push_back({QStringLiteral(MODULE "." #name), QString(), false});
// MODULE expands where an entry is used, so each include gets its own prefix.
#define MODULE "ZuvuroStrings"
#include "core/settings/ZuvuroStringsTexts.inc"
#undef MODULE
#define MODULE "ZuvuroInterface"
#include "core/settings/ZuvuroInterfaceTexts.inc"
#undef MODULE
#define MODULE "ZuvuroErreurs"
#include "core/settings/ZuvuroErreursTexts.inc"
#undef MODULE
#undef VG_TEXT
#undef VG_TEXT_NONE
        return k;
    }();
    return keys;
}

} // namespace TextCatalogue

namespace ZuvuroStrings {

bool IsNoneName(const QString &name) {
    // none() comes last, so the catalogue is consulted only for other names.
    return name.isEmpty() || Text::Equals(name, QStringLiteral("<none>")) ||
           Text::Equals(name, QStringLiteral("<aucun>")) || Text::Equals(name, none());
}

} // namespace ZuvuroStrings
