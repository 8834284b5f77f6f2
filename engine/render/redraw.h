// The screen lock and redraw requests. Nothing is drawn yet: requests to
// redraw every stack are counted so their callers can be followed.
#pragma once

#include <cstdint>

[[nodiscard]] bool TQRedrawIsScreenLocked();
void TQRedrawLockScreen();
// The count never drops below 0.
void TQRedrawUnlockScreen();
// As unlock; the last unlock would play the pending visual effect.
void TQRedrawUnlockScreenWithEffect();
// Every open stack resets its layers and redraws.
void TQRedrawResetAllStackLayers();
// How many times every stack was asked to redraw.
uint32_t TQRedrawGetResetAllCount();

// A control asks for its layer to be redrawn; counted until layers draw.
void TQRedrawNoteLayerRequest();
uint32_t TQRedrawGetLayerRequestCount();
