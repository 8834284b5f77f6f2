// The factory table's look-up and end over any table, so that a table of
// test factories walks the same way as the layer's own.
#pragma once

#include "browser/browser.h"

[[nodiscard]] bool TQBrowserFactoriesGet(TQBrowserFactoryEntry *x_table, const char *p_factory_id,
                                         TQBrowserFactory *&r_factory);
void TQBrowserFactoriesFinalize(TQBrowserFactoryEntry *x_table);
