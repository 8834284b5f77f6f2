// Spread and blur of 8-bit coverage masks, for the shadows and glows of layer
// effects: the coverage is first dilated by part of the effect size, then the
// rest is applied as three box filters per axis (close to a Gaussian).
#pragma once

#include "graphics/image.h"

#include <cstdint>

// Spreads source by floor(rx · fx) and floor(ry · fy) (each at most 254),
// then blurs by what remains of the radii. The radii are taken by magnitude:
// a mirrored or rotated context hands in negative ones. r_mask gets the
// source's bounds grown by spread plus blur on each side, row bytes equal to
// its width, 8-bit format, and an image from TQGMaskAllocateImage; with no
// source image only the bounds are made. False, with the bounds set and no
// image, when the image cannot be allocated or would be empty.
[[nodiscard]] bool TQGBlurMask(const TQGMask &source, float rx, float ry, float fx, float fy, TQGMask &r_mask);

// Makes every pixel within the ellipse of radii sx, sy around a non-zero
// source pixel 255, the rest 0, into destination, which holds
// (width + 2 sx) × (height + 2 sy) bytes with rows packed. With one radius 0
// the dilation runs along the other axis only. False when memory runs out.
[[nodiscard]] bool TQGSpreadMask(const uint8_t *source, uint32_t source_stride, uint8_t *destination, uint32_t sx, uint32_t sy,
                   uint32_t width, uint32_t height, uint32_t &r_width, uint32_t &r_height);

// One box filter over each row (window left + right + 1 wide, output
// width + 2 · max(left, right) pixels); with transpose the output pixel
// (x, y) goes to x · height + y, so that the next pass reads columns as rows.
// Answers the output width.
uint32_t TQGBoxBlurPass(const uint8_t *source, uint32_t source_stride, uint8_t *destination, uint32_t left,
                        uint32_t right, uint32_t width, uint32_t height, bool transpose);
