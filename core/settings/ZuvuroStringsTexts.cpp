/*
 * Builds two functions from each entry of the .inc list by including it twice under different
 * macros: one in ZuvuroStrings that gives the text without its access-key mark, and one in Marked
 * that keeps the mark. The macros are undefined between the two passes so that the second set can
 * take their names.
 */
#include "core/settings/ZuvuroStringsTexts.h"

#include "framework/core/LocalizedText.h"

namespace ZuvuroStrings {

// The entry's name is also its catalogue key: an entry Foo looks up "ZuvuroStrings.Foo". Renaming
// an entry without its catalogue key makes the function fall back to the built-in text.
#define VG_TEXT(name, text)                                                                        \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroStrings." #name),            \
                                                QStringLiteral(text));                             \
    }
#define VG_TEXT_NONE(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroStrings." #name));           \
    }
#include "core/settings/ZuvuroStringsTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE

namespace Marked {
// Uses the same key as the plain function. The built-in text carries no mark, so an "&" in it
// comes back doubled: "B&W" gives "B&&W".
#define VG_TEXT(name, text)                                                                        \
    QString name() {                                                                               \
        return Localization::GetMarkedString(QStringLiteral("ZuvuroStrings." #name),               \
                                             QStringLiteral(text));                                \
    }
#define VG_TEXT_NONE(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetMarkedString(QStringLiteral("ZuvuroStrings." #name));              \
    }
#include "core/settings/ZuvuroStringsTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE
} // namespace Marked

} // namespace ZuvuroStrings
