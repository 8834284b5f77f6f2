// The pointer state the desktop driver keeps from GDK events: the modifier
// and button words and click counting.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

// The engine's modifier word of a GDK state: 0x01 shift, 0x02 control, 0x04 to
// 0x40 mod1 to mod5, 0x80 caps lock.
uint16_t TQGdkModifiersFromState(uint32_t state);
// The same as the pointer query reports it: shift, caps lock, control, mod1
// and mod2 only.
uint16_t TQGdkPointerModifiersFromState(uint32_t state);
// The button-state word (bit n - 1 for button n) of a GDK state, with the
// event's own button (0 for none) pressed, or released with release.
uint16_t TQGdkButtonsFromState(uint32_t state, uint32_t button, bool release);

// What a press is, given the one before.
enum class TQGdkPress
{
    kSingle,
    kDouble,
    // A third close press: a plain press flagged as the third.
    kTriple,
};

struct TQGdkClickState
{
    // X server time of the last press.
    uint32_t last_click_time = 0xFFFFFFFF;
    // The last press was taken as a double click.
    bool double_click_pending = false;
};

// A press at the server time and position, the previous click at previous:
// a double click when it follows within interval milliseconds (the whole
// 32-bit server time, which wraps) and less than delta pixels away each way.
TQGdkPress TQGdkClassifyPress(TQGdkClickState &x_state, uint32_t time, TQPoint position, TQPoint previous,
                              uint16_t interval, uint16_t delta);

// Whether a motion event may be merged with a newer one past an event of
// this GDK type: only past drawing and window-state events. A press, a
// release, a key or a crossing between the two must see the pointer where it
// was, or a drag's moves would arrive before its press.
[[nodiscard]] bool TQGdkMotionMayPass(int32_t event_type);

// The pseudo-key a wheel turn arrives as (GDK scroll direction up, down, left,
// right: 0xFF1D, 0xFF1C, 0xFF1F, 0xFF1E); 0 for any other direction.
uint32_t TQGdkScrollKey(uint32_t direction);
