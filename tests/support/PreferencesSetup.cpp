/*
 * Points XDG_CONFIG_HOME at the given folder before anything else, so that a later look-up of the
 * settings folder finds it, then registers the file types and sets the defaults before the
 * preferences are opened.
 */
#include "tests/support/PreferencesSetup.h"

#include "core/settings/ZuvuroFichiers.h"
#include "framework/files/FileTypes.h"
#include "persistence/FileTypeSetup.h"
#include "persistence/Preferences.h"

namespace TestSupport {

void OpenDefaultPreferences(const QString &configFolder) {
    qputenv("XDG_CONFIG_HOME", configFolder.toUtf8());
    ZuvuroFichiers::RegisterFileTypes();
    // The application declares the preferences file's type at start.
    FileTypes::Register(
        {QStringLiteral("preference"), QStringLiteral("VgNp"), QStringLiteral("VgNa"), {}, false});
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::OpenPreferences();
}

} // namespace TestSupport
