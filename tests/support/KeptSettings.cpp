/*
 * Copies the value and origin of every row of the settings registry, in the order of Rows(),
 * beside three static values; the destructor walks the same order to write them back.
 */
#include "tests/support/KeptSettings.h"

#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

namespace TestSupport {

using namespace SettingsRegistry;

KeptSettings::KeptSettings()
    : thumbsAvailable_(ZuvuroStrings::ThumbsAvailable), dirtyDoc_(ZuvuroStrings::DirtyDoc),
      selectedFolder_(ZuvuroFichiers::SelectedFolder) {
    for (const Row &row : Rows())
        settings_.push_back({Current(row), OriginOf(row)});
}

KeptSettings::~KeptSettings() {
    const std::vector<Row> &rows = Rows();
    // Values are matched to rows by index alone, so Rows() has to keep its order while this object
    // lives.
    for (size_t i = 0; i < rows.size() && i < settings_.size(); ++i) {
        const Kept &kept = settings_[i];
        if (kept.origin == Origin::File) {
            AssignFromFile(rows[i], kept.value);
        } else {
            AssignQuietly(rows[i], kept.value);
            Accept(rows[i]);
        }
    }
    ZuvuroStrings::ThumbsAvailable = thumbsAvailable_;
    ZuvuroStrings::DirtyDoc = dirtyDoc_;
    ZuvuroFichiers::SelectedFolder = selectedFolder_;
}

} // namespace TestSupport
