#include "core/host/HostServices.h"

#include <cstdio>
#include <cstdlib>

namespace {
HostServices *installed = nullptr;
} // namespace

HostServices &Host() {
    if (!installed) {
        // Carrying on would drop progress, lists and refreshes silently.
        std::fputs("Vignora: no host services installed (the application installs them at "
                   "start-up, tests by linking vg_test_host)\n",
                   stderr);
        std::abort();
    }
    return *installed;
}

void InstallHostServices(HostServices *services) {
    installed = services;
}
