/*
 * Switches the engine's locks on and off for scripts, mostly by setting a global and then telling
 * the user interface driver or the host's callbacks. The cursor, menus, recent and moves locks are
 * plain flags, so one unlock undoes any number of locks. The screen and clipboard locks nest and
 * need an unlock for each lock. A visual effect depends on order: the area is captured before the
 * screen locks, and pending effects play once the last screen lock is gone.
 */
#include "engine/exec/locks.h"

#include "engine/exec/visual-effects.h"
#include "engine/objects/control/control.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/statement.h"

TQRectangle g_effect_rect{};

void TQInterfaceExecLockCursor(TQExecContext &)
{
    g_lockcursor = true;
}

void TQInterfaceExecUnlockCursor(TQExecContext &)
{
    g_lockcursor = false;
    TQStack *t_stack = TQStackGetDefault();
    if (t_stack != nullptr && TQScriptStateGetSeam().reset_cursor != nullptr)
        TQScriptStateGetSeam().reset_cursor(t_stack, true);
}

void TQInterfaceExecLockMenus(TQExecContext &)
{
    g_lockmenus = true;
}

void TQInterfaceExecUnlockMenus(TQExecContext &)
{
    g_lockmenus = false;
    if (g_ui_driver != nullptr)
        g_ui_driver->updateMenuBar();
}

void TQInterfaceExecLockRecent(TQExecContext &)
{
    g_lockrecent = true;
}

void TQInterfaceExecUnlockRecent(TQExecContext &)
{
    g_lockrecent = false;
}

void TQInterfaceExecLockMoves(TQExecContext &)
{
    g_moves_locked = true;
    if (g_ui_driver != nullptr)
        g_ui_driver->setLockMoves(true);
}

void TQInterfaceExecUnlockMoves(TQExecContext &)
{
    g_moves_locked = false;
    if (g_ui_driver != nullptr)
        g_ui_driver->setLockMoves(false);
}

void TQInterfaceExecLockScreen(TQExecContext &)
{
    TQRedrawLockScreen();
}

// Only the outermost lock picks the area and takes the snapshot; a nested call just deepens the
// lock, leaving g_effect_rect as it was. With no rectangle and no current card the area is empty.
void TQInterfaceExecLockScreenForEffect(TQExecContext &, const TQRectangle *rect)
{
    if (!TQRedrawIsScreenLocked())
    {
        if (rect != nullptr)
            g_effect_rect = *rect;
        else
        {
            TQStack *t_stack = TQStackGetDefault();
            TQObject *t_card = t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
            g_effect_rect = t_card != nullptr ? t_card->getRect() : TQRectangle{};
        }
        TQStack *t_stack = TQStackGetDefault();
        if (t_stack != nullptr)
            (void)t_stack->takeEffectSnapshot(g_effect_rect);
    }
    TQRedrawLockScreen();
}

void TQInterfaceExecUnlockScreen(TQExecContext &)
{
    TQRedrawUnlockScreenWithEffect();
    // Still locked means an outer lock remains, so the queued effects wait for its unlock.
    if (!TQRedrawIsScreenLocked() && g_visual_effects != nullptr)
    {
        (void)TQStackPlayPendingEffects();
        g_pending_actions |= kTQPendingActionWindowUpdates;
    }
}

void TQInterfaceExecUnlockScreenWithEffect(TQExecContext &ctxt, TQStatement *effect)
{
    if (effect != nullptr)
    {
        effect->exec(ctxt);
        if (ctxt.status != kTQExecStatusNormal)
        {
            ctxt.throwError(kTQExecErrorUnlockEffect);
            return;
        }
    }
    TQInterfaceExecUnlockScreen(ctxt);
}

void TQPasteboardExecLockClipboard(TQExecContext &)
{
    TQClipboardGetSystem()->lock(false);
    g_clipboard_lock_count++;
}

// An unlock without a lock is ignored, so the count cannot wrap below zero. After two locks, the
// first unlock leaves 1 and stays quiet; the second reaches 0 and calls clipboard_unlocked.
void TQPasteboardExecUnlockClipboard(TQExecContext &)
{
    if (g_clipboard_lock_count == 0)
        return;
    TQClipboardGetSystem()->unlock();
    if (--g_clipboard_lock_count == 0 && TQScriptStateGetSeam().clipboard_unlocked != nullptr)
        TQScriptStateGetSeam().clipboard_unlocked();
}

void TQInterfaceExecBeep(TQExecContext &ctxt, uint32_t count)
{
    for (uint32_t i = 0; i < count && g_ui_driver != nullptr; i++)
    {
        // The pause comes before each beep but the first: a count of 3 waits twice, and nothing is
        // waited after the last.
        if (i > 0 && g_ui_driver->wait(0.5, false, false))
        {
            ctxt.throwError(kTQExecErrorInterrupted);
            return;
        }
        g_ui_driver->beep();
    }
}

void TQInterfaceExecGrabControl(TQExecContext &, TQObject *control)
{
    // Only a control the mouse is down on is taken; otherwise nothing.
    if (control != nullptr && control->isControl())
        static_cast<TQControl *>(control)->startGrab();
}
