#include "engine/exec/locks.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/statement.h"

bool g_effect_area_set = false;
TQRectangle g_effect_area = {};

// Resetting the cursor, redrawing the menu bar, playing a pending effect and
// moving the clipboard's contents need windows, menus and the clipboard;
// until they exist the locks are the flags and counts alone.

void TQInterfaceExecLockCursor(TQExecContext &)
{
    g_lockcursor = true;
}

void TQInterfaceExecUnlockCursor(TQExecContext &)
{
    g_lockcursor = false;
}

void TQInterfaceExecLockMenus(TQExecContext &)
{
    g_lockmenus = true;
}

void TQInterfaceExecUnlockMenus(TQExecContext &)
{
    g_lockmenus = false;
}

void TQInterfaceExecLockMoves(TQExecContext &)
{
    g_moves_locked = true;
}

void TQInterfaceExecUnlockMoves(TQExecContext &)
{
    g_moves_locked = false;
}

void TQInterfaceExecLockRecent(TQExecContext &)
{
    g_lockrecent = true;
}

void TQInterfaceExecUnlockRecent(TQExecContext &)
{
    g_lockrecent = false;
}

void TQInterfaceExecLockScreen(TQExecContext &)
{
    if (g_screen_lock_count < UINT16_MAX)
        g_screen_lock_count += 1;
}

void TQInterfaceExecUnlockScreen(TQExecContext &)
{
    if (g_screen_lock_count > 0)
        g_screen_lock_count -= 1;
    if (g_screen_lock_count == 0)
        g_effect_area_set = false;
}

void TQInterfaceExecLockScreenForEffect(TQExecContext &ctxt, const TQRectangle *rectangle)
{
    if (g_screen_lock_count == 0)
    {
        g_effect_area_set = rectangle != nullptr;
        if (rectangle != nullptr)
            g_effect_area = *rectangle;
    }
    TQInterfaceExecLockScreen(ctxt);
}

void TQInterfaceExecUnlockScreenWithEffect(TQExecContext &ctxt, TQStatement *effect)
{
    ctxt.status = kTQExecStatusNormal;
    effect->exec(ctxt);
    if (ctxt.status != kTQExecStatusNormal)
    {
        ctxt.throwError(kTQExecErrorUnlockEffect);
        return;
    }
    TQInterfaceExecUnlockScreen(ctxt);
}

void TQInterfaceExecLockClipboard(TQExecContext &)
{
    g_clipboard_lock_count += 1;
}

void TQInterfaceExecUnlockClipboard(TQExecContext &)
{
    if (g_clipboard_lock_count > 0)
        g_clipboard_lock_count -= 1;
}

void TQInterfaceExecBeep(TQExecContext &, uint32_t count)
{
    for (uint32_t i = 0; i < count && g_ui_driver != nullptr; i++)
        g_ui_driver->beep();
}
