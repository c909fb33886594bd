/*
 * Expands one .inc list twice, so that every entry gets a plain function and a twin of the same
 * name in Marked. Both build the same key and differ only in the Localization call they make, so
 * one catalogue entry serves both.
 */
#include "core/settings/ZuvuroInterfaceTexts.h"

#include "framework/core/LocalizedText.h"

namespace ZuvuroInterface {

#define VG_TEXT(name, text)                                                                        \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroInterface." #name),          \
                                                QStringLiteral(text));                             \
    }
// Entries without a built-in text use this form, which passes the key alone.
#define VG_TEXT_NONE(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroInterface." #name));         \
    }
#include "core/settings/ZuvuroInterfaceTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE

namespace Marked {
// The plain versions must be undefined first, since a macro can't be redefined with a different
// body. Inside Marked these names hide the outer ones, so an unqualified call there gets the
// marked text.
#define VG_TEXT(name, text)                                                                        \
    QString name() {                                                                               \
        return Localization::GetMarkedString(QStringLiteral("ZuvuroInterface." #name),             \
                                             QStringLiteral(text));                                \
    }
#define VG_TEXT_NONE(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetMarkedString(QStringLiteral("ZuvuroInterface." #name));            \
    }
#include "core/settings/ZuvuroInterfaceTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE
} // namespace Marked

} // namespace ZuvuroInterface
