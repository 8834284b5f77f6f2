// The colours a visual's colormap starts with: the grey ramp of a grey-scale
// visual and the channel ramps of a direct-colour one. Free of GDK, so that
// the ramps can be checked without a display.
#pragma once

#include "engine/runtime/colour.h"

#include <cstdint>

// One channel of a direct-colour pixel.
struct TQDirectChannel
{
    uint32_t mask;
    uint16_t shift;
    uint16_t precision;
};

// Entry i of count gets red = green = blue = i * 0xFFFF / count.
void TQGreyRampFill(TQColor *r_colors, uint32_t count);

// Colormap index i of a direct-colour visual: i in every channel's place,
// each channel i's low precision bits scaled to 16. A channel without bits is
// 0.
void TQDirectRampEntry(uint32_t index, const TQDirectChannel (&channels)[3], uint32_t &r_pixel, TQColor &r_colour);

// The most indices the direct-colour ramp covers.
constexpr uint32_t kTQDirectRampLimit = 256;
