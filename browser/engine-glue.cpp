// The browser layer's place in the engine's run loop, shared by every
// browser widget: one engine run-loop action while any of them is set up.

#include "browser/browser-natives.h"

#include "browser/browser-library.h"

#include "engine/extensions/engine-module.h"

#include <cstdint>

namespace
{

void *s_runloop_action = nullptr;
uint32_t s_use_count = 0;

}  // namespace

bool TQBrowserModuleInitialize()
{
    return TQBrowserLibraryInitialize();
}

void TQBrowserModuleFinalize()
{
    TQBrowserLibraryFinalize();
}

bool TQEngineBrowserLibrarySetupRunloop()
{
    if (s_use_count > 0)
    {
        s_use_count++;
        return true;
    }
    TQBrowserLibrarySetWaitFunction(TQEngineRunloopWait);
    TQBrowserLibrarySetBreakWaitFunction(TQEngineRunloopBreakWait);
    TQBrowserRunloopCallback t_callback = nullptr;
    void *t_context = nullptr;
    if (!TQBrowserLibraryGetRunloopCallback(t_callback, t_context))
        return false;
    void *t_action = nullptr;
    if (!TQEngineAddRunloopAction(reinterpret_cast<void *>(t_callback), t_context, &t_action))
        return false;
    s_runloop_action = t_action;
    s_use_count = 1;
    return true;
}

void TQEngineBrowserLibraryTeardownRunloop()
{
    if (s_use_count > 1)
    {
        s_use_count--;
        return;
    }
    if (s_runloop_action != nullptr)
        TQEngineRemoveRunloopAction(s_runloop_action);
    s_runloop_action = nullptr;
    s_use_count = 0;
}
