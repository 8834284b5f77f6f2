// The engine's main loop: between engine open and close the engine does
// nothing but run iterations of it. Each waits for work through the UI
// driver, then does the housekeeping that must never happen while a handler
// runs, and decides when nothing is left to do.
#pragma once

#include "engine/runtime/globals.h"

#include <cstdint>

// Runs iterations until the quit flag is set (none when it already is).
void TQEngineRunLoop();

// One iteration; false when it decided to shut the program down.
bool TQEngineRunLoopIteration();

// Runs the deferred work of the pending-action bits that are both in the mask
// and set, clearing each bit before its work runs: deleted objects (bit 2)
// first, then window updates (bit 0).
void TQEngineDoPendingActions(uint32_t mask);

// The statement runners' step after every statement: all pending deferred
// work, so a handler that moves objects in a loop is seen moving.
inline void TQEngineRunDeferredActions()
{
    if (g_pending_actions != 0)
        TQEngineDoPendingActions(UINT32_MAX);
}

// The drawing layer's update pass, which the window-updates bit runs; none
// until the drawing layer installs it (null removes it).
void TQEngineSetUpdatePass(void (*pass)());
