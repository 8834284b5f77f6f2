// The shape an object shows, for the intersection test of two objects: a
// solid rectangle, an alpha mask, or whatever the object draws.
#pragma once

#include "engine/runtime/geometry.h"

#include <cstdint>

struct TQImageBitmap;

constexpr uint32_t kTQObjectShapeNone = 0;
constexpr uint32_t kTQObjectShapeRectangle = 1;
constexpr uint32_t kTQObjectShapeMask = 2;
constexpr uint32_t kTQObjectShapeDrawn = 3;

// In the object's card coordinates.
struct TQObjectShape
{
    uint32_t kind;
    // Rectangle and drawn shapes: the area the shape occupies.
    TQRectangle bounds;
    // Rectangle shapes: the solid part (the shape is bounds and this).
    TQRectangle solid_area;
    // Mask shapes: the card position of the mask's top-left pixel, the
    // pixels whose alpha forms the shape, and mask pixels per card unit (0
    // counts as 1).
    int16_t mask_x;
    int16_t mask_y;
    TQImageBitmap *mask;
    float mask_scale;
};
