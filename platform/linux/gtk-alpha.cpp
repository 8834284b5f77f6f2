/*
 * Works out premultiplied pixels from a black and a white painting of one widget, judging by the
 * red channel how far the background shows through.
 */
#include "platform/linux/gtk-alpha.h"

#include <algorithm>

void TQGtkDeriveAlpha(const TQGtkRendering &on_black, const TQGtkRendering &on_white, uint32_t width,
                      uint32_t height, uint32_t *r_pixels)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const uint8_t *t_black = on_black.pixels + size_t(y) * on_black.stride;
        const uint8_t *t_white = on_white.pixels + size_t(y) * on_white.stride;
        uint32_t *t_out = r_pixels + size_t(y) * width;
        for (uint32_t x = 0; x < width; x++)
        {
            // Red 64 on black and 191 on white let 127 through, so alpha is 128. Red stays 64: a
            // black background adds nothing, so the black pass is already premultiplied.
            int32_t t_through = std::clamp(int32_t(t_white[0]) - int32_t(t_black[0]), 0, 255);
            uint32_t a = uint32_t(255 - t_through);
            uint32_t r = std::min<uint32_t>(t_black[0], a);
            uint32_t g = std::min<uint32_t>(t_black[1], a);
            uint32_t b = std::min<uint32_t>(t_black[2], a);
            t_out[x] = (a << 24) | (r << 16) | (g << 8) | b;
            t_black += on_black.channels;
            t_white += on_white.channels;
        }
    }
}
