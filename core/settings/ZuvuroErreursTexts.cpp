/*
 * Gives a body to each function the header declares, by expanding the same .inc list with macros
 * that define instead of declare.
 */
#include "core/settings/ZuvuroErreursTexts.h"

#include "framework/core/LocalizedText.h"

namespace ZuvuroErreurs {

// The entry name is also the tail of the key, so renaming an entry changes which catalogue text it
// finds.
#define VG_TEXT(name, text)                                                                        \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroErreurs." #name),            \
                                                QStringLiteral(text));                             \
    }
#define VG_TEXT_NONE(name)                                                                         \
    QString name() {                                                                               \
        return Localization::GetLocalizedString(QStringLiteral("ZuvuroErreurs." #name));           \
    }
#include "core/settings/ZuvuroErreursTexts.inc"
#undef VG_TEXT
#undef VG_TEXT_NONE

} // namespace ZuvuroErreurs
