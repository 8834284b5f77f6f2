// What scripts set about a drag and drop: the actions a drag allows, the one
// the drop target chose, and the image shown while dragging.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

struct TQDragState
{
    // Bits: 0 move, 1 copy, 2 link.
    uint32_t allowed_actions = 2;
    // 0 none, 1 move, 2 copy, 4 link.
    int32_t drop_action = 0;
    // The image's id; 0 for none.
    uint32_t image_id = 0;
    TQPoint image_offset = {0, 0};
};

extern TQDragState g_drag_state;
