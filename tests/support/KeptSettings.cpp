#include "tests/support/KeptSettings.h"

namespace TestSupport {

KeptSettings::KeptSettings() {
    for (const SettingsRegistry::Row &row : SettingsRegistry::Rows())
        kept_.push_back({&row, SettingsRegistry::Current(row), SettingsRegistry::OriginOf(row)});
}

KeptSettings::~KeptSettings() {
    for (const Kept &k : kept_) {
        if (k.origin == SettingsRegistry::Origin::File)
            SettingsRegistry::AssignFromFile(*k.row, k.value);
        else
            SettingsRegistry::AssignQuietly(*k.row, k.value);
    }
}

} // namespace TestSupport
