// No web engine exists for this system yet: the runtime never starts, so
// the factory table yields no factory and every browser request fails.

#include "browser/cef-browser-factory.h"
#include "browser/cef-browser.h"

bool TQCefStartRuntime()
{
    return false;
}

void TQCefStopRuntime()
{
}

bool TQCefPlatformUseHiDPI()
{
    return false;
}

bool TQCefBrowserFactoryCreate(TQBrowserFactory *&)
{
    return false;
}
