#include "persistence/SettingsSets.h"

#include "app/ProgressHelpers.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"

namespace ZuvuroFichiers {

void ReadSettings() {
    // Named settings files are not read yet: every folder starts from the
    // default settings.
    SettingsParDefaut();
    ZuvuroStrings::DirtyDoc = true;
    ZuvuroInterface::SetTheDocWindowModified(true);
}

} // namespace ZuvuroFichiers
