#pragma once
#include "core/settings/SettingsRegistry.h"

#include <vector>

// Every setting of the registry as it was when this was made, put back
// (quietly, and known as a file's again where it was) when it goes. The
// defaults routines leave some settings alone (the gallery title, the
// windows' places and sizes), so a case that starts from the defaults still
// finds those as an earlier case in the same process left them; one that
// keeps the settings while it runs leaves the next what it found.
// Link vg_core.
namespace TestSupport {

class KeptSettings {
  public:
    KeptSettings();
    ~KeptSettings();
    KeptSettings(const KeptSettings &) = delete;
    KeptSettings &operator=(const KeptSettings &) = delete;

  private:
    struct Kept {
        const SettingsRegistry::Row *row;
        SettingsRegistry::Value value;
        SettingsRegistry::Origin origin;
    };
    std::vector<Kept> kept_;
};

} // namespace TestSupport
