// Netpbm helpers shared with the stored forms of pictures and masks.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

#include <cstdint>

class TQFileHandle;

// The first frame's bitmap, owned by the caller.
[[nodiscard]] bool TQImageDecodeNetPBM(TQFileHandle *stream, TQImageBitmap *&r_bitmap);
// Samples to 8 bits: bitmap forms turn 1 (black) into 0 and 0 into 255.
void TQNetPBMScaleSamples(uint16_t *samples, uint32_t maximum, uint32_t count, bool bitmap_form);
// Values of 1, 2 or 4 bits to one byte each; the destination may be the
// packed row itself.
void TQExpandPackedPixels(uint8_t *destination, const uint8_t *packed, uint32_t count, uint32_t bits,
                          bool high_first);
