// The engine-wide locks scripts switch: cursor, menus, object moves, the
// recent-cards list, screen updates and the clipboard. (Messages and error
// dialogs are script-flow locks; the colormap's is in control-flow.)
#pragma once

#include "engine/script/exec-context.h"
#include "engine/runtime/ui-driver.h"

class TQStatement;

constexpr uint16_t kTQExecErrorUnlockEffect = 613;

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
// Null rectangle: the current card's.
void TQInterfaceExecLockScreenForEffect(TQExecContext &ctxt, const TQRectangle *rectangle);
// Runs the effect statement (613 unless it ends normally), then unlocks.
void TQInterfaceExecUnlockScreenWithEffect(TQExecContext &ctxt, TQStatement *effect);
void TQInterfaceExecLockClipboard(TQExecContext &ctxt);
void TQInterfaceExecUnlockClipboard(TQExecContext &ctxt);

// The area a lock for a visual effect recorded, while the screen is locked.
extern bool g_effect_area_set;
extern TQRectangle g_effect_area;

// Sounds the bell count times.
void TQInterfaceExecBeep(TQExecContext &ctxt, uint32_t count);
