// Stand-in until the web engine's layer is in: there is no web engine to
// start, so no factory is made.

#include "browser/cef-browser-factory.h"

bool TQCefBrowserFactoryCreate(TQBrowserFactory *&r_factory)
{
    (void)r_factory;
    return false;
}
