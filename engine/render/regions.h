// Engine-rectangle wrappers over the graphics library's integer regions.
// Every rectangle read back is clamped to engine geometry.
#pragma once

#include "engine/runtime/geometry.h"
#include "graphics/geometry.h"
#include "graphics/region.h"

typedef TQGRegionRef TQRegionRef;
typedef void (*TQRegionForEachRectCallback)(void *context, const TQRectangle &rect);

// Positions to int16, sizes to uint16: larger values become 32767 or 65535,
// smaller positions -32768.
TQRectangle TQRectangleClampFromIntegerRect(const TQGIntegerRectangle &rect);

[[nodiscard]] bool TQRegionCreate(TQRegionRef &r_region);
void TQRegionDestroy(TQRegionRef region);
TQRectangle TQRegionGetBounds(TQRegionRef region);
[[nodiscard]] bool TQRegionIsEmpty(TQRegionRef region);
void TQRegionSetEmpty(TQRegionRef region);
void TQRegionSetRect(TQRegionRef region, const TQRectangle &rect);
void TQRegionAddRect(TQRegionRef region, const TQRectangle &rect);
void TQRegionAddRegion(TQRegionRef region, TQRegionRef other);
// The integer bounds of the rectangle mapped through the transform, clamped.
void TQRegionAddTransformedRect(TQRegionRef region, const TQGAffineTransform &transform, const TQRectangle &rect);
[[nodiscard]] bool TQRegionCopyWithTransform(TQRegionRef region, const TQGAffineTransform &transform,
                                             TQRegionRef &r_copy);
void TQRegionForEachRect(TQRegionRef region, TQRegionForEachRectCallback callback, void *context);
// destination = a ∪ b, through a copy of a so that destination may be b.
[[nodiscard]] bool TQRegionSetUnion(TQRegionRef destination, TQRegionRef a, TQRegionRef b);
