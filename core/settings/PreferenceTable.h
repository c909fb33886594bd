#pragma once
#include "core/settings/SettingsRegistry.h"

#include <functional>
#include <vector>

// The user's preferences among the registry's rows: those the preferences
// file keeps, but for the version, which is the program's and never read
// back.
namespace PreferenceTable {

using Value = SettingsRegistry::Value;
using Entry = SettingsRegistry::Row;

// In the order of the preferences file.
const std::vector<std::reference_wrapper<const Entry>> &Entries();

using SettingsRegistry::Assign;
using SettingsRegistry::Current;
using SettingsRegistry::Find;

} // namespace PreferenceTable
