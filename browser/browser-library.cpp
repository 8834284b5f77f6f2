// The browser library's start and stop. No browser factory exists yet, so
// there is nothing to start and no factory instance to delete at the end.

#include "browser/browser-library.h"

bool TQBrowserLibraryInitialize()
{
    return true;
}

void TQBrowserLibraryFinalize()
{
}
