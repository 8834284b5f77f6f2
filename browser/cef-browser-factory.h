// The web engine's browser factory.
#pragma once

#include "browser/browser.h"

// Starts the web runtime; false (and no factory) when it cannot start.
[[nodiscard]] bool TQCefBrowserFactoryCreate(TQBrowserFactory *&r_factory);
