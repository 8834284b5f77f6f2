/*
 * Converts row by row between pixels and separate mask or alpha planes, each function standing
 * alone on the shared row addressing. Pixel strides are rounded down to whole words, while mask
 * and plane strides are used as given. A width or height of 0 writes nothing.
 */
#include "engine/render/pixel-masks.h"

#include <cstddef>
#include <type_traits>

namespace
{

// Strides name bytes; pixel rows start on whole words.
template <typename T>
T *Row(T *base, uint32_t stride, uint32_t y)
{
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    // A stride of 10 steps 8 bytes. Widening to size_t before the multiplication keeps large
    // offsets out of 32-bit arithmetic on a 64-bit build.
    return reinterpret_cast<T *>(reinterpret_cast<Byte *>(base) + size_t(stride & ~3u) * y);
}

} // namespace

void TQMaskToPixels(uint32_t *pixels, uint32_t stride, const uint8_t *mask, uint32_t mask_stride,
                    uint32_t first_bit, uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t *t_row = Row(pixels, stride, y);
        const uint8_t *t_bits = mask + size_t(mask_stride) * y;
        uint32_t t_bit = first_bit & 7;
        for (uint32_t x = 0; x < width; x++)
        {
            if ((*t_bits & (0x80u >> t_bit)) != 0)
                t_row[x] |= 0xff000000u;
            else
                t_row[x] = 0;
            // With first_bit 5 and width 4, the bits tested are 0x04, 0x02 and 0x01 in the first
            // byte, then 0x80 in the next.
            if (++t_bit == 8)
            {
                t_bit = 0;
                t_bits++;
            }
        }
    }
}

void TQPixelsToMask(const uint32_t *pixels, uint32_t stride, uint8_t *mask, uint32_t mask_stride, uint32_t width,
                    uint32_t height, uint8_t threshold)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *t_row = Row(pixels, stride, y);
        uint8_t *t_bits = mask + size_t(mask_stride) * y;
        uint32_t t_byte = 0;
        uint32_t t_count = 0;
        for (uint32_t x = 0; x < width; x++)
        {
            // The comparison is strict: threshold 127 sets the bit from alpha 128 on, and 255
            // never sets one.
            t_byte = (t_byte << 1) | ((t_row[x] >> 24) > threshold ? 1u : 0u);
            if (++t_count == 8)
            {
                *t_bits++ = uint8_t(t_byte);
                t_byte = 0;
                t_count = 0;
            }
        }
        // A row of 10 pixels leaves 2 bits, moved up by 6 to the leftmost places with zeros below.
        if (t_count != 0)
            *t_bits = uint8_t(t_byte << (8 - t_count));
    }
}

void TQPixelsApplyAlphaPlane(uint32_t *pixels, uint32_t stride, const uint8_t *plane, uint32_t plane_stride,
                             uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        uint32_t *t_row = Row(pixels, stride, y);
        const uint8_t *t_alpha = plane + size_t(plane_stride) * y;
        for (uint32_t x = 0; x < width; x++)
        {
            uint32_t a = t_alpha[x];
            uint32_t p = t_row[x];
            if (a == 0)
                t_row[x] = 0;
            else if (a == 255)
                t_row[x] = p | 0xff000000u;
            else
            {
                // Two colours are scaled in one word, since 255 * 255 + 128 fits in 16 bits and
                // cannot carry into the other lane. Adding the high byte before the shift gives a
                // rounded division by 255: alpha 128 and colour 200 make 25728, plus 100, shifted
                // down to 100.
                uint32_t rb = a * (p & 0x00ff00ffu) + 0x00800080u;
                rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
                uint32_t g = a * (p & 0x0000ff00u) + 0x8000u;
                g = ((g + (g >> 8)) >> 8) & 0x0000ff00u;
                t_row[x] = (a << 24) | rb | g;
            }
        }
    }
}

void TQPixelsExtractAlphaPlane(const uint32_t *pixels, uint32_t stride, uint8_t *plane, uint32_t plane_stride,
                               uint32_t width, uint32_t height)
{
    for (uint32_t y = 0; y < height; y++)
    {
        const uint32_t *t_row = Row(pixels, stride, y);
        uint8_t *t_alpha = plane + size_t(plane_stride) * y;
        for (uint32_t x = 0; x < width; x++)
            t_alpha[x] = uint8_t(t_row[x] >> 24);
    }
}
