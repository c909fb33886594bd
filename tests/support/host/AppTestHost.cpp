#include "app/AppHost.h"

#include <gtest/gtest.h>

// Tests of the whole program run with the program's own host services,
// installed before the first test as the start-up does.
namespace {
class Installer : public ::testing::Environment {
  public:
    void SetUp() override { InstallAppHost(); }
};
const auto *const installer = ::testing::AddGlobalTestEnvironment(new Installer);
} // namespace
