/*
 * Keeps the one set of targets, made at the first call.
 */
#include "ui/browser/BrowserHooks.h"

namespace BrowserHooks {

Targets &WindowTargets() {
    static Targets targets;
    return targets;
}

} // namespace BrowserHooks
