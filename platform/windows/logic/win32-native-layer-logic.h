// Where a native layer's windows go, apart from the windows: the container
// is the part of the view inside its viewport, placed in the stack window's
// pixels, and the view sits inside it at its own offset.
#pragma once

#include "engine/runtime/geometry.h"
#include "graphics/geometry.h"

struct TQWin32LayerPlacement
{
    // In the stack window's pixels.
    TQGIntegerRectangle container;
    // In the container's pixels: negative where the view starts outside the
    // viewport.
    TQGIntegerRectangle view;
};

// The rectangles in card coordinates, mapped through the stack's view
// transform.
TQWin32LayerPlacement TQWin32PlaceNativeLayer(const TQRectangle &rect, const TQRectangle &viewport,
                                              const TQGAffineTransform &transform);
