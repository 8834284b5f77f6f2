// The operations behind "click": a click simulated in the default stack's
// window.
#pragma once

#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"

#include <cstdint>

// A click in a default stack that is not open or has no window.
constexpr uint16_t kTQExecErrorClickNoWindow = 102;

// Mouse button, point in card coordinates, modifier keys. Only a default
// stack with a window takes the click; until stack windows exist, one that
// has a window fails the click with the command's code (100) rather than
// pretend to have clicked.
void TQInterfaceExecClick(TQExecContext &ctxt, uint16_t button, TQPoint point, uint32_t modifiers);
