// The runtime's process-wide state: whether it started, whether its step is
// a run-loop action, and how many browsers use it.

#include "browser/cef-browser.h"

#include "browser/browser-library.h"

bool s_cef_initialized = false;
bool s_cef_pump_installed = false;
std::atomic<uint32_t> s_cef_browser_count{0};

void TQCefPump(void *)
{
    CefDoMessageLoopWork();
    TQCefExpireWaits();
}

void TQCefAddUser()
{
    if (s_cef_browser_count.fetch_add(1) == 0 && !s_cef_pump_installed && TQCefStartRuntime() &&
        !kTQCefRuntimeHasOwnThread)
        s_cef_pump_installed = TQBrowserAddRunloopAction(TQCefPump, nullptr);
}

void TQCefRemoveUser()
{
    uint32_t t_count = s_cef_browser_count.load();
    while (t_count != 0 && !s_cef_browser_count.compare_exchange_weak(t_count, t_count - 1))
        ;
    if (t_count == 1 && s_cef_pump_installed)
    {
        TQBrowserRemoveRunloopAction(TQCefPump, nullptr);
        s_cef_pump_installed = false;
    }
}
