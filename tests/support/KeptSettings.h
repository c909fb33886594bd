#pragma once
#include "core/settings/SettingsRegistry.h"
#include "framework/core/Ref.h"

#include <gtest/gtest.h>
#include <vector>

class FolderItem;

// The settings model as it was when this was made, put back quietly when it
// is destroyed: every setting with its origin (the program's or a file's),
// and the run-time state the defaults routines set beside them (thumbnails
// available, the document's changes, the source folder). A test that
// changes settings then leaves none behind for the next test of the same
// process. Link vg_settings.
namespace TestSupport {

class KeptSettings {
  public:
    KeptSettings();
    ~KeptSettings();
    KeptSettings(const KeptSettings &) = delete;
    KeptSettings &operator=(const KeptSettings &) = delete;

  private:
    struct Kept {
        SettingsRegistry::Value value;
        SettingsRegistry::Origin origin;
    };
    std::vector<Kept> settings_;
    bool thumbsAvailable_ = false;
    bool dirtyDoc_ = false;
    Ref<FolderItem> selectedFolder_;
};

// A fixture over Base whose test leaves the settings as it found them:
//     class SettingsPreferences : public TestSupport::KeepsSettings<> {};
template <class Base = ::testing::Test> class KeepsSettings : public Base {
  private:
    KeptSettings kept_;
};

} // namespace TestSupport
