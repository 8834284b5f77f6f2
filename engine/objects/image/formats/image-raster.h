// Indexed rasters (one byte per pixel and a table of at most 256 colours),
// the exact conversion from bitmaps and back, data tests and export dispatch.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/runtime/colour.h"

#include <cstddef>
#include <cstdint>

class TQFileHandle;

constexpr uint32_t kTQImageNoTransparentIndex = 256;

struct TQImageIndexed
{
    uint32_t width;
    uint32_t height;
    // Equal to width.
    uint32_t stride;
    uint8_t *pixels;
    uint32_t colorCount;
    // 256, or any value not below colorCount, is none.
    uint32_t transparentIndex;
    // Room for 256 entries at creation; the exact conversion shrinks it.
    TQColor *colors;
};

// Pixels all 0, no colours, no transparent index, 256 zeroed entries.
[[nodiscard]] bool TQImageIndexedCreate(uint32_t width, uint32_t height, TQImageIndexed *&r_raster);
void TQImageIndexedFree(TQImageIndexed *raster);
[[nodiscard]] bool TQImageIndexedHasTransparency(const TQImageIndexed *raster);
// True when a transparent index exists or could be added (white).
[[nodiscard]] bool TQImageIndexedAddTransparent(TQImageIndexed *raster);
// Every alpha 0 or 255 and at most 256 entries, transparent included, in
// order of first appearance.
[[nodiscard]] bool TQImageBitmapToIndexedExact(const TQImageBitmap *bitmap, TQImageIndexed *&r_raster);
[[nodiscard]] bool TQImageIndexedToBitmap(const TQImageIndexed *raster, TQImageBitmap *&r_bitmap);
// The exact conversion, else the built-in 255-colour palette.
[[nodiscard]] bool TQImageBitmapToIndexed(const TQImageBitmap *bitmap, bool dither, TQImageIndexed *&r_raster);

[[nodiscard]] bool TQImageDataIsJPEG(const uint8_t *bytes, size_t length);
[[nodiscard]] bool TQImageDataIsPNG(const uint8_t *bytes, size_t length);

// Export codes of the import and export commands' format keywords.
enum : uint32_t
{
    kTQImageExportGIF = 4,
    kTQImageExportJPEG = 5,
    kTQImageExportNetPBM = 6,
    kTQImageExportPNG = 7,
    kTQImageExportXBM = 11,
    kTQImageExportXWD = 12,
    kTQImageExportRaw = 17,
    kTQImageExportARGB = 18,
    kTQImageExportABGR = 19,
    kTQImageExportRGBA = 20,
    kTQImageExportBGRA = 21,
    kTQImageExportPacked = 26,
    kTQImageExportBMP = 27,
};

struct TQImagePaletteSpec;

[[nodiscard]] bool TQImageExportIsRawCode(uint32_t code);
[[nodiscard]] bool TQImageBitmapExport(const TQImageBitmap *bitmap, uint32_t code, bool dither,
                                       const TQImageMetadata *metadata, TQFileHandle *stream, uint32_t &r_byte_count);
// palette null or of kind 0 writes the bitmap's own colours; a mask stream
// receives the alpha as a PBM mask once the picture was written.
[[nodiscard]] bool TQImageExport(const TQImageBitmap *bitmap, uint32_t code, const TQImagePaletteSpec *palette,
                                 bool dither, const TQImageMetadata *metadata, TQFileHandle *stream,
                                 TQFileHandle *mask_stream, uint32_t &r_byte_count);

class TQExecContext;

// The density of an image's metadata array ("density", any case) when it
// converts to a number; always true.
[[nodiscard]] bool TQImageMetadataFromArray(TQExecContext &ctxt, TQArrayRef array, TQImageMetadata &r_metadata);
