#include "core/settings/SettingsRegistry.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "core/settings/ZuvuroStringsTexts.h"
#include "framework/core/LocalizedText.h"

#ifndef VIGNORA_MAJOR_VERSION
#define VIGNORA_MAJOR_VERSION 4
#endif

namespace ZuvuroStrings {

int ApplicationMajorVersion() {
    return VIGNORA_MAJOR_VERSION;
}

QString NoneName() {
    // The readers that compare decoration names with the two literal none
    // texts rely on the name being one of them, whatever the catalogue holds.
    const QString text = none();
    if (text == QLatin1String("<none>") || text == QLatin1String("<aucun>"))
        return text;
    return Localization::Language() == QLatin1String("fr") ? QStringLiteral("<aucun>")
                                                           : QStringLiteral("<none>");
}

} // namespace ZuvuroStrings

namespace ZuvuroFichiers {

// The defaults are the registry's; what follows them here is run-time state
// that each routine leaves in its own way.
void PrefsParDefaut() {
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Preferences);
    ZuvuroStrings::ThumbsAvailable = false;
    ZuvuroStrings::DirtyDoc = false;
    SelectedFolder = nullptr;
}

void SettingsParDefaut() {
    SettingsRegistry::AssignDefaults(SettingsRegistry::Defaults::Gallery);
    ZuvuroStrings::DirtyDoc = true;
}

} // namespace ZuvuroFichiers
