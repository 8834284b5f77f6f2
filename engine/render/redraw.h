// The screen lock and the update pass. Changes never draw at once: they ask
// for an update, which wakes the main loop through bit 0 of the pending-action
// word unless the screen is locked or updates are suspended; the loop then
// runs the update pass over the open stacks.
#pragma once

#include <cstdint>

class TQObject;

// What the update pass asks of the open stacks, installed by the object
// layer. Without it no stack is visited and nothing is redrawn.
struct TQRedrawObjectSeam
{
    // Every open stack runs its update; false when a stack had to take a
    // rectangle set under the screen lock first, which ends this pass early
    // with the request kept.
    bool (*update_stacks)();
    // Every open stack forgets its layers and marks all of its window.
    void (*reset_all_stacks)();
};

// Answers the seam it replaces (null for none).
const TQRedrawObjectSeam *TQRedrawSetObjectSeam(const TQRedrawObjectSeam *seam);
[[nodiscard]] bool TQRedrawObjectSeamIsInstalled();

[[nodiscard]] bool TQRedrawIsScreenLocked();
// The count saturates at 65535 rather than wrapping to unlocked.
void TQRedrawLockScreen();
// Nothing at 0; reaching 0 wakes the update pass when one is requested.
void TQRedrawUnlockScreen();
// As unlock: the caller plays the pending visual effect once the count is 0.
void TQRedrawUnlockScreenWithEffect();
uint16_t TQRedrawSaveScreenLock();
// Setting 0 wakes the update pass when one is requested.
void TQRedrawRestoreScreenLock(uint16_t count);
void TQRedrawResetScreenLock();

void TQRedrawRequestUpdate();
[[nodiscard]] bool TQRedrawIsUpdateRequested();
[[nodiscard]] bool TQRedrawCanUpdate();
void TQRedrawSuspendUpdates();
void TQRedrawResumeUpdates();
// The update pass: nothing while locked, suspended or not requested.
void TQRedrawDoUpdates();

// Every open stack forgets its layers and redraws all of its window.
void TQRedrawResetAllStackLayers();
