#include "engine/render/redraw.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"

namespace
{

bool s_update_requested = false;
bool s_updates_suspended = false;

bool NoStacks()
{
    return true;
}

void NoReset() {}

const TQRedrawObjectSeam kNoObjects = {NoStacks, NoReset};
const TQRedrawObjectSeam *s_objects = &kNoObjects;

// Sets the window-updates bit when an update is due; the main loop runs it.
void WakeCheck()
{
    if (g_screen_lock_count != 0 || !s_update_requested || s_updates_suspended)
        return;
    g_pending_actions |= kTQPendingActionWindowUpdates;
    if (g_ui_driver != nullptr)
        g_ui_driver->wake();
}

}  // namespace

const TQRedrawObjectSeam *TQRedrawSetObjectSeam(const TQRedrawObjectSeam *seam)
{
    const TQRedrawObjectSeam *t_previous = s_objects != &kNoObjects ? s_objects : nullptr;
    s_objects = seam != nullptr ? seam : &kNoObjects;
    TQEngineSetUpdatePass(seam != nullptr ? TQRedrawDoUpdates : nullptr);
    return t_previous;
}

bool TQRedrawObjectSeamIsInstalled()
{
    return s_objects != &kNoObjects;
}

bool TQRedrawIsScreenLocked()
{
    return g_screen_lock_count != 0;
}

void TQRedrawLockScreen()
{
    if (g_screen_lock_count != UINT16_MAX)
        g_screen_lock_count++;
}

void TQRedrawUnlockScreen()
{
    if (g_screen_lock_count == 0)
        return;
    if (--g_screen_lock_count == 0)
        WakeCheck();
}

void TQRedrawUnlockScreenWithEffect()
{
    TQRedrawUnlockScreen();
}

uint16_t TQRedrawSaveScreenLock()
{
    return g_screen_lock_count;
}

void TQRedrawRestoreScreenLock(uint16_t count)
{
    g_screen_lock_count = count;
    WakeCheck();
}

void TQRedrawResetScreenLock()
{
    TQRedrawRestoreScreenLock(0);
}

void TQRedrawRequestUpdate()
{
    s_update_requested = true;
    WakeCheck();
}

bool TQRedrawIsUpdateRequested()
{
    return s_update_requested;
}

bool TQRedrawCanUpdate()
{
    return !s_updates_suspended;
}

void TQRedrawSuspendUpdates()
{
    s_updates_suspended = true;
}

void TQRedrawResumeUpdates()
{
    s_updates_suspended = false;
    WakeCheck();
}

void TQRedrawDoUpdates()
{
    if (g_screen_lock_count != 0 || !s_update_requested || s_updates_suspended)
        return;
    if (s_objects->update_stacks())
    {
        s_update_requested = false;
        return;
    }
    // A stack had to take its new rectangle first: the main loop's next turn
    // starts a new pass from the first stack, with the request kept until
    // one completes. Running it from here would recurse for as long as
    // stacks keep ending passes.
    WakeCheck();
}

void TQRedrawResetAllStackLayers()
{
    s_objects->reset_all_stacks();
}
