/*
 * Holds the one shared set of hooks, empty when first asked for.
 */
#include "core/host/BrowserHooks.h"

namespace BrowserHooks {

Targets &WindowTargets() {
    static Targets targets;
    return targets;
}

} // namespace BrowserHooks
