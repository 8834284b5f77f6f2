// The runtime's process-wide state: whether it started, whether its step is
// a run-loop action, and how many browsers use it.

#include "browser/cef-browser.h"

#include "browser/browser-library.h"

bool s_cef_initialized = false;
bool s_cef_pump_installed = false;
uint32_t s_cef_browser_count = 0;

void TQCefPump(void *)
{
    CefDoMessageLoopWork();
    TQCefExpireWaits();
}

void TQCefAddUser()
{
    if (s_cef_browser_count == 0 && !s_cef_pump_installed && TQCefStartRuntime())
        s_cef_pump_installed = TQBrowserAddRunloopAction(TQCefPump, nullptr);
    s_cef_browser_count++;
}

void TQCefRemoveUser()
{
    if (s_cef_browser_count == 0)
        return;
    if (--s_cef_browser_count == 0 && s_cef_pump_installed)
    {
        TQBrowserRemoveRunloopAction(TQCefPump, nullptr);
        s_cef_pump_installed = false;
    }
}
