// What a snapshot of an object covers and how large its bitmap is.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

class TQObject;

// The region (a card's rectangle, a control's grown by its focus border and,
// with effects, by what its bitmap effects paint; cut by the rectangle when
// given) and the bitmap's pixel size at the scale (of the size when given,
// else of the region). False for stacks and empty regions.
[[nodiscard]] bool TQObjectSnapshotMeasure(TQObject *object, const TQRectangle *rect, const TQPoint *size, float scale,
                                           TQRectangle &r_region, uint32_t &r_width, uint32_t &r_height,
                                           bool with_effects = false);
