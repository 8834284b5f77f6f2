// Integer regions: unions of pixel rectangles, kept as pixman's banded form.
#pragma once

#include "graphics/geometry.h"

typedef struct TQGRegion *TQGRegionRef;

// Return false to stop the walk.
typedef bool (*TQGRegionIterateCallback)(void *context, const TQGIntegerRectangle *rect);

[[nodiscard]] bool TQGRegionCreate(TQGRegionRef &r_region);
void TQGRegionDestroy(TQGRegionRef region);
[[nodiscard]] bool TQGRegionCopy(TQGRegionRef region, TQGRegionRef &r_copy);
// True for null.
[[nodiscard]] bool TQGRegionIsEmpty(TQGRegionRef region);
// All zero for null or empty.
TQGIntegerRectangle TQGRegionGetBounds(TQGRegionRef region);
[[nodiscard]] bool TQGRegionSetEmpty(TQGRegionRef region);
// A rectangle with no area empties the region.
[[nodiscard]] bool TQGRegionSetRect(TQGRegionRef region, TQGIntegerRectangle rect);
[[nodiscard]] bool TQGRegionSetRegion(TQGRegionRef region, TQGRegionRef other);
[[nodiscard]] bool TQGRegionAddRect(TQGRegionRef region, TQGIntegerRectangle rect);
[[nodiscard]] bool TQGRegionAddRegion(TQGRegionRef region, TQGRegionRef other);
[[nodiscard]] bool TQGRegionIntersectRect(TQGRegionRef region, TQGIntegerRectangle rect);
[[nodiscard]] bool TQGRegionIntersectRegion(TQGRegionRef region, TQGRegionRef other);
[[nodiscard]] bool TQGRegionOffset(TQGRegionRef region, int32_t dx, int32_t dy);
// Rectangles top to bottom, then left to right; an empty region calls
// nothing and answers true.
[[nodiscard]] bool TQGRegionIterate(TQGRegionRef region, TQGRegionIterateCallback callback, void *context);
// Without rotation or skew: the union of every rectangle's transformed integer
// bound. Otherwise the pixels whose centres fall inside the mapped outline.
[[nodiscard]] bool TQGRegionCopyWithTransform(TQGRegionRef region, const TQGAffineTransform &transform, TQGRegionRef &r_copy);
