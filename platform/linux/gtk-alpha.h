// A widget painted once on black and once on white gives its own alpha:
// where the two agree the paint was opaque, where white shows through it
// was not.
#pragma once

#include <cstdint>

// One rendering as GDK hands it back: rows of bytes, red first.
struct TQGtkRendering
{
    const uint8_t *pixels;
    uint32_t stride;
    // 3 or 4 bytes a pixel.
    uint32_t channels;
};

// Writes width × height Cairo premultiplied words, rows of width. Alpha is
// 255 less what white showed through (never negative, since themes that
// dither or shade paint the two passes slightly differently), and no colour
// channel exceeds it, so every word is a valid premultiplied pixel.
void TQGtkDeriveAlpha(const TQGtkRendering &on_black, const TQGtkRendering &on_white, uint32_t width,
                      uint32_t height, uint32_t *r_pixels);
