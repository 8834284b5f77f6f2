// Pictures the image benchmarks encode, decode and draw.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace bench
{

// A photo-like opaque picture: smooth gradients with flat areas and a little
// noise, so that run-lengths, palettes and compressors all have work; with
// few colours for the indexed formats. The caller owns it.
inline TQImageBitmap *MakeGradientPicture(uint32_t side, bool few_colours = false)
{
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreate(side, side, t_bitmap))
        abort();
    uint32_t t_seed = 7;
    for (uint32_t y = 0; y < side; y++)
        for (uint32_t x = 0; x < side; x++)
        {
            t_seed = t_seed * 1103515245u + 12345u;
            uint32_t t_noise = (t_seed >> 16) & 7;
            bool t_flat = ((x / 256) + (y / 256)) % 3 == 0;
            uint32_t r = t_flat ? 200 : (x * 255 / side + t_noise) & 0xFF;
            uint32_t g = t_flat ? 120 : (y * 255 / side + t_noise) & 0xFF;
            uint32_t b = t_flat ? 40 : ((x + y) * 127 / side) & 0xFF;
            if (few_colours)
                r &= 0xC0, g &= 0xC0, b &= 0x80;
            t_bitmap->pixels[size_t(y) * side + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    t_bitmap->hasTransparency = t_bitmap->hasPartialAlpha = false;
    return t_bitmap;
}

}  // namespace bench
