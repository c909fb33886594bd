/*
 * Puts the global settings back to their defaults and routes error alerts into the caller's
 * vector.
 */
#include "ToolsTestSupport.h"

#include "TestSupport.h"
#include "core/host/ZuvuroErreurs.h"
#include "core/settings/ZuvuroFichiers.h"
#include "core/settings/ZuvuroStrings.h"
#include "framework/files/FolderItem.h"

namespace ToolsTest {

void Reset(std::vector<Alert> *alerts) {
    ZuvuroFichiers::PrefsParDefaut();
    ZuvuroFichiers::SettingsParDefaut();
    ZuvuroFichiers::SelectedFolder = nullptr;
    // The sink keeps this pointer after Reset returns, so the vector must outlive later alerts;
    // null drops them.
    ZuvuroErreurs::SetAlertSink([alerts](const QString &heading, const QString &explanation) {
        if (alerts)
            alerts->push_back({heading, explanation});
    });
}

} // namespace ToolsTest
