#include "engine/render/redraw.h"

#include "engine/runtime/script-state.h"

namespace
{

uint32_t s_reset_all_count = 0;
uint32_t s_stack_window_count = 0;
TQObject *s_last_stack_window = nullptr;

}  // namespace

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
    if (g_screen_lock_count != 0)
        g_screen_lock_count--;
}

void TQRedrawUnlockScreenWithEffect()
{
    TQRedrawUnlockScreen();
}

void TQRedrawResetAllStackLayers()
{
    s_reset_all_count++;
}

uint32_t TQRedrawGetResetAllCount()
{
    return s_reset_all_count;
}

void TQRedrawStackWindow(TQObject *stack)
{
    s_stack_window_count++;
    s_last_stack_window = stack;
}

uint32_t TQRedrawGetStackWindowCount()
{
    return s_stack_window_count;
}

TQObject *TQRedrawGetLastStackWindow()
{
    return s_last_stack_window;
}

namespace
{
uint32_t s_layer_requests = 0;
}

void TQRedrawNoteLayerRequest()
{
    s_layer_requests++;
}

uint32_t TQRedrawGetLayerRequestCount()
{
    return s_layer_requests;
}
