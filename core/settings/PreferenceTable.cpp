/*
 * Filters the registry's rows once, at the first call, into references that keep the registry's
 * order and stay valid because Rows() returns one static vector.
 */
#include "core/settings/PreferenceTable.h"

namespace PreferenceTable {

const std::vector<std::reference_wrapper<const Entry>> &Entries() {
    static const std::vector<std::reference_wrapper<const Entry>> entries = [] {
        std::vector<std::reference_wrapper<const Entry>> list;
        for (const Entry &row : SettingsRegistry::Rows())
            if (row.InPreferences() && !row.writtenOnly)
                list.push_back(row);
        return list;
    }();
    return entries;
}

} // namespace PreferenceTable
