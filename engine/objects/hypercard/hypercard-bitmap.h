// Pictures of legacy card stacks: the one-bit record kept for BMAP blocks,
// icons and cursors, the BMAP row decoder, and the conversion to 32-bit
// bitmaps.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Bit buffers are malloc'd rows of TQHyperCardBitmapRowBytes(width) bytes, most
// significant bit leftmost, 1 = set; null when absent.
struct TQHyperCardBitmap
{
    TQHyperCardBitmap() = default;
    TQHyperCardBitmap(TQHyperCardBitmap &&other) noexcept;
    TQHyperCardBitmap &operator=(TQHyperCardBitmap &&other) noexcept;
    TQHyperCardBitmap(const TQHyperCardBitmap &) = delete;
    TQHyperCardBitmap &operator=(const TQHyperCardBitmap &) = delete;
    ~TQHyperCardBitmap();
    void freeBits();

    uint32_t id = 0;
    // Byte for byte as the file holds it.
    std::string name;
    TQRectangle image_rect{};
    TQRectangle mask_rect{};
    bool visible = true;
    uint8_t *image_bits = nullptr;
    uint8_t *mask_bits = nullptr;
    // Vertical first in the file; 1, 1 unless a cursor.
    uint16_t x_hot = 1;
    uint16_t y_hot = 1;
};

// Whole 32-bit words per row.
inline uint32_t TQHyperCardBitmapRowBytes(uint32_t width)
{
    return ((width + 31) & ~uint32_t(31)) / 8;
}

// The decoder's pattern memory belongs to the importer as a whole and keeps
// its bytes from one bitmap to the next; this puts back the starting bytes.
void TQHyperCardBitmapResetPatterns();

// Decodes width x height pixels from data..end into a zero-filled buffer of
// (height + 64) rows that the caller frees. Decoding errors and data that ends
// early are logged and end the decoding, keeping what was decoded; false only
// when the buffer cannot be had.
[[nodiscard]] bool TQHyperCardBitmapDecode(const uint8_t *data, const uint8_t *end, uint32_t width, uint32_t height,
                                           uint8_t *&r_rows);

// Fills the record from a whole BMAP block (size bytes, header included) in
// the current stack format; what lies outside the block is logged and skipped.
void TQHyperCardBitmapReadBlock(TQHyperCardBitmap &x_bitmap, const uint8_t *block, size_t size);

// ICON and CURS resources at the next position of their row layout; false
// (nothing changed) when the data is too short for the resource.
[[nodiscard]] bool TQHyperCardBitmapReadIcon(TQHyperCardBitmap &x_bitmap, const uint8_t *data, size_t size);
[[nodiscard]] bool TQHyperCardBitmapReadCursor(TQHyperCardBitmap &x_bitmap, const uint8_t *data, size_t size);
// Starts both row layouts again at the top left.
void TQHyperCardBitmapResetLayout();

// The record as ARGB pixels: image bits opaque black, white bits opaque white,
// pixels outside the mask transparent; r_rect is where they lie. False when
// the record has no image bits or the bitmap cannot be made.
[[nodiscard]] bool TQHyperCardBitmapToBitmap(const TQHyperCardBitmap &bitmap, TQImageBitmap *&r_bitmap,
                                             TQRectangle &r_rect);
