// Inks: how what an object draws is combined with what lies beneath it. The
// graphics context turns an ink into a blend mode; the tile cache composites
// a layer with the ink's scanline combiner, which draws every ink exactly.
#pragma once

#include <cstdint>

constexpr uint32_t kTQInkTableSize = 50;

enum : uint8_t
{
    kTQInkClear = 0,
    kTQInkSrcCopy = 3,
    kTQInkSrcOr = 7,
    kTQInkBlendClear = 26,
    kTQInkBlendSrcOver = 29,
    kTQInkBlendExclusion = 49,
};

// Combines a width x height block of premultiplied source words into the
// destination in place, row after row; opacity 0 writes nothing.
typedef void (*TQPixelCombiner)(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride,
                                uint32_t width, uint32_t height, uint8_t opacity);

// The destination is taken as opaque: colour results never read its alpha.
extern const TQPixelCombiner kTQInkCombiners[kTQInkTableSize];
// The general forms for a destination with its own alpha.
extern const TQPixelCombiner kTQInkCombinersWithAlpha[kTQInkTableSize];
extern const uint8_t kTQInkBlendModes[kTQInkTableSize];

// 2 (source over) for an ink beyond the table.
uint8_t TQInkGetBlendMode(uint32_t ink);

// Source over for a source whose colour is not premultiplied.
void TQCombineStraightSourceOver(uint32_t *dst, int32_t dst_stride, const uint32_t *src, uint32_t src_stride,
                                 uint32_t width, uint32_t height, uint8_t opacity);
