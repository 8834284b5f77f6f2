// The factory table: one entry, the web engine's factory.

#include "browser/browser-factories.h"

#include "browser/cef-browser-factory.h"

TQBrowserFactoryEntry g_browser_factories[] = {
    {"CEF", nullptr, TQCefBrowserFactoryCreate},
    {nullptr, nullptr, nullptr},
};
