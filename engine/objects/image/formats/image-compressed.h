// Pictures in stored form: the bytes of an image file as they came, or the
// engine's own run-length form of a bitmap, as stack files carry them.
//
// Bytes of the run-length form are the same in every build: the word stream
// stores alpha, red, green, blue; planes and masks are 1-bit rows, most
// significant bit leftmost.
#pragma once

#include "engine/objects/image/formats/image-raster.h"
#include "engine/runtime/colour.h"

#include <cstddef>
#include <cstdint>

class TQFileHandle;

enum : uint32_t
{
    kTQImageCompressionRLE = 0,
    kTQImageCompressionGIF = 0x20000,
    kTQImageCompressionJPEG = 0x40000,
    kTQImageCompressionPNG = 0x60000,
    kTQImageCompressionVector = 0x400000,
};

struct TQImageCompressed
{
    uint32_t kind;
    uint8_t *data;
    uint32_t size;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    TQColor *colors;
    // 0 selects the pixel-word layout.
    uint32_t colorCount;
    uint8_t *mask;
    uint32_t maskSize;
    uint8_t **planes;
    uint32_t *planeSizes;
};

[[nodiscard]] bool TQImageFormatToCompressionKind(uint32_t format, uint32_t &r_kind);

[[nodiscard]] bool TQImageCompressedCreate(uint32_t kind, TQImageCompressed *&r_record);
[[nodiscard]] bool TQImageCompressedCopy(const TQImageCompressed *record, TQImageCompressed *&r_copy);
void TQImageCompressedFree(TQImageCompressed *record);

// Bytes per row of a 1-bit plane: whole bytes, rounded up to a multiple of 4.
uint32_t TQImagePlaneStride(uint32_t width);

// Encoders hand out a new buffer (freed with TQMemoryDeallocate).
[[nodiscard]] bool TQRLEEncodeBytes(const uint8_t *bytes, size_t length, uint8_t *&r_stream, uint32_t &r_length);
[[nodiscard]] bool TQRLEEncodeByteRows(const uint8_t *bytes, uint32_t row_length, uint32_t row_count,
                                       uint8_t *&r_stream, uint32_t &r_length);
[[nodiscard]] bool TQRLEEncodeWords(const uint32_t *words, size_t byte_length, uint8_t *&r_stream,
                                    uint32_t &r_length);
// Decoders fail on a packet that would write past capacity or read past the
// stream; what came before stays written.
[[nodiscard]] bool TQRLEDecodeBytes(const uint8_t *stream, size_t stream_length, uint8_t *out, size_t capacity);
[[nodiscard]] bool TQRLEDecodeByteRows(const uint8_t *stream, size_t stream_length, uint16_t row_length,
                                       uint32_t row_count, uint8_t *out, size_t capacity);
// Refuses at once when the capacity cannot hold the rows.
[[nodiscard]] bool TQRLEDecodeByteRowsChecked(const uint8_t *stream, size_t stream_length, uint16_t row_length,
                                              uint32_t row_count, uint8_t *out, size_t capacity);
[[nodiscard]] bool TQRLEDecodeWords(const uint8_t *stream, size_t stream_length, uint32_t *out,
                                    size_t capacity_bytes);

// count planes of TQImagePlaneStride(width) x height bytes.
[[nodiscard]] bool TQImageIndexedSplitPlanes(const TQImageIndexed *raster, uint32_t first_index, uint32_t count,
                                             uint8_t *&r_planes);
void TQImageBitmapFillFromBits(TQImageBitmap *bitmap, const uint8_t *bits, uint32_t bits_stride, uint32_t value);

[[nodiscard]] bool TQImageCompressRLE(const TQImageBitmap *bitmap, TQImageCompressed *&r_record);
[[nodiscard]] bool TQImageCompressIndexedRLE(const TQImageIndexed *raster, TQImageCompressed *&r_record);
// Refuses records that cannot be sound: over 256 colours, a missing table,
// planes or plane sizes, or a size bitmaps may not have.
[[nodiscard]] bool TQImageDecompressRLE(const TQImageCompressed *record, TQImageBitmap *&r_bitmap);

// Ceilings of the two sizes; the stream's position is kept.
[[nodiscard]] bool TQImageVectorReadHeader(TQFileHandle *stream, uint32_t &r_width, uint32_t &r_height);
[[nodiscard]] bool TQStreamReadRemaining(TQFileHandle *stream, uint8_t *&r_bytes, uint32_t &r_length);
[[nodiscard]] bool TQImageBitmapApplyMaskImage(TQImageBitmap *image, const TQImageBitmap *mask_image);
// Either a record (GIF, PNG, JPEG, vector data) or a bitmap (every other
// format) results; r_name is empty on failure.
[[nodiscard]] bool TQImageImportFromStream(TQFileHandle *stream, TQFileHandle *mask_stream, int32_t &r_hot_x,
                                           int32_t &r_hot_y, TQStringRef &r_name, TQImageCompressed *&r_record,
                                           TQImageBitmap *&r_bitmap);
