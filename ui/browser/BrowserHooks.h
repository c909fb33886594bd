#pragma once
// The browser window's ways up live with the other ways up, in core/host.
#include "core/host/BrowserHooks.h"
