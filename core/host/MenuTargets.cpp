/*
 * Holds the one shared set of window openers, empty until assigned.
 */
#include "core/host/MenuTargets.h"

namespace AppMenus {

Targets &WindowTargets() {
    static Targets targets;
    return targets;
}

} // namespace AppMenus
