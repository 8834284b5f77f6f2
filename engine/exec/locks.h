// The engine-wide locks scripts switch: cursor, menus, object moves, the
// recent-cards list, screen updates and the clipboard. (Messages and error
// dialogs are script-flow locks; the colormap's is in control-flow.)
#pragma once

#include "engine/runtime/geometry.h"
#include "engine/script/exec-context.h"

class TQObject;
class TQStatement;

void TQInterfaceExecLockCursor(TQExecContext &ctxt);
void TQInterfaceExecUnlockCursor(TQExecContext &ctxt);
void TQInterfaceExecLockMenus(TQExecContext &ctxt);
void TQInterfaceExecUnlockMenus(TQExecContext &ctxt);
void TQInterfaceExecLockMoves(TQExecContext &ctxt);
void TQInterfaceExecUnlockMoves(TQExecContext &ctxt);
void TQInterfaceExecLockRecent(TQExecContext &ctxt);
void TQInterfaceExecUnlockRecent(TQExecContext &ctxt);
// The screen lock nests.
void TQInterfaceExecLockScreen(TQExecContext &ctxt);
void TQInterfaceExecUnlockScreen(TQExecContext &ctxt);
// Null: the default stack's current card's rectangle.
void TQInterfaceExecLockScreenForEffect(TQExecContext &ctxt, const TQRectangle *rect);
// The effect statement queues its effect first; a failure records
// kTQExecErrorUnlockEffect and leaves the screen locked.
void TQInterfaceExecUnlockScreenWithEffect(TQExecContext &ctxt, TQStatement *effect);
void TQPasteboardExecLockClipboard(TQExecContext &ctxt);
void TQPasteboardExecUnlockClipboard(TQExecContext &ctxt);

// The area a pending visual effect covers.
extern TQRectangle g_effect_rect;

// Sounds the bell count times, half a second apart; an interrupted pause
// stops with kTQExecErrorInterrupted.
void TQInterfaceExecBeep(TQExecContext &ctxt, uint32_t count);

// Grabs the control the mouse is down on; with the mouse up, nothing.
void TQInterfaceExecGrabControl(TQExecContext &ctxt, TQObject *control);
