// Conversions between 32-bit pixels (alpha in the top byte), 1-bit masks
// (leftmost pixel in a byte's top bit) and 8-bit alpha planes. Strides are
// in bytes.
#pragma once

#include <cstdint>

// A set bit keeps the pixel's colour at alpha 255; a clear bit makes it 0.
// first_bit (0-7) counts from the top bit of each row's first byte.
void TQMaskToPixels(uint32_t *pixels, uint32_t stride, const uint8_t *mask, uint32_t mask_stride,
                    uint32_t first_bit, uint32_t width, uint32_t height);
// A bit is 1 where the alpha is above the threshold.
void TQPixelsToMask(const uint32_t *pixels, uint32_t stride, uint8_t *mask, uint32_t mask_stride, uint32_t width,
                    uint32_t height, uint8_t threshold);
// Premultiplies the colours by the plane, which becomes the alpha.
void TQPixelsApplyAlphaPlane(uint32_t *pixels, uint32_t stride, const uint8_t *plane, uint32_t plane_stride,
                             uint32_t width, uint32_t height);
void TQPixelsExtractAlphaPlane(const uint32_t *pixels, uint32_t stride, uint8_t *plane, uint32_t plane_stride,
                               uint32_t width, uint32_t height);
