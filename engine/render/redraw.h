// The screen lock and redraw requests. Nothing is drawn yet: requests to
// redraw every stack are counted so their callers can be followed.
#pragma once

#include <cstdint>

class TQObject;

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
// The whole window of the stack is marked for redraw (its look changed).
void TQRedrawStackWindow(TQObject *stack);
// How many times a stack window was marked, and the last stack marked.
uint32_t TQRedrawGetStackWindowCount();
TQObject *TQRedrawGetLastStackWindow();

// A control asks for its layer to be redrawn; counted until layers draw.
void TQRedrawNoteLayerRequest();
uint32_t TQRedrawGetLayerRequestCount();
