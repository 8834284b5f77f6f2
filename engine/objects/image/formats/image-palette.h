// Reducing bitmaps to at most 256 colours: nearest-colour mapping with
// optional error diffusion, alpha dithering and flattening, palettes given,
// fixed or built from the image by box splitting.
#pragma once

#include "engine/objects/image/formats/image-raster.h"
#include "engine/runtime/colour.h"

#include <cstdint>

enum : uint32_t
{
    kTQImagePaletteFixed = 1,
    kTQImagePaletteOptimal = 2,
    kTQImagePaletteGiven = 3,
};

struct TQImagePaletteSpec
{
    uint32_t kind;
    // Kind 3 only; owned by the caller.
    TQColor *colors;
    uint32_t colorCount;
    // The number of colours asked for.
    uint32_t requested;
};

// Entry [i][j] = (i - j)^2; made on first use, kept until the program ends.
[[nodiscard]] bool TQImageEnsureDistanceTable();
// The first of equally near entries; 0 for an empty palette.
uint32_t TQImageFindNearestColor(uint32_t pixel, const TQColor *palette, uint32_t count);
// With transparency, pixels of alpha 0 get a white entry added after the
// palette (false when the palette already holds 256).
[[nodiscard]] bool TQImageMapToPalette(const TQImageBitmap *bitmap, const TQColor *palette, uint32_t count,
                                       bool dither, bool transparency, TQImageIndexed *&r_raster);
[[nodiscard]] bool TQImageDitherAlpha(TQImageBitmap *bitmap);
// The 6 x 6 x 6 colour cube in steps of 51; r_colors is allocated when null.
[[nodiscard]] bool TQImagePaletteCreateFixed(TQColor *&x_colors, uint32_t &r_count);
// One colour a line, as colour properties accept them.
[[nodiscard]] bool TQImagePaletteParseLines(TQStringRef text, uint32_t &r_count, TQColor *&r_colors);
void TQImageBitmapFlattenAlpha(TQImageBitmap *bitmap, bool keep_transparent);
void TQImageBitmapFlattenIfTransparent(TQImageBitmap *bitmap, bool keep_transparent);
void TQImageBitmapSetConstantAlpha(TQImageBitmap *bitmap, uint8_t alpha);
// Never changes the bitmap.
[[nodiscard]] bool TQImageQuantize(const TQImageBitmap *bitmap, const TQImagePaletteSpec &spec, bool dither,
                                   bool keep_transparent, TQImageIndexed *&r_raster);
// Pixel words compared as signed 32-bit integers (a qsort comparator).
int TQImageCompareInts(const void *a, const void *b);

// One histogram item: the pixel in the byte order of the stored palette
// (byte 0 red, 1 green, 2 blue, 3 alpha) and its count.
struct TQImagePaletteItem
{
    uint8_t channels[4];
    uint32_t count;
};

// Fills x_colors with n entries built from the opaque pixels (allocated when
// null).
[[nodiscard]] bool TQImageBuildOptimalPalette(const TQImageBitmap *bitmap, uint32_t n, TQColor *&x_colors);
// n entries (channels 0-2 the colour, the rest zero).
[[nodiscard]] bool TQImageBoxSplitPalette(TQImagePaletteItem *items, uint32_t item_count, uint32_t n,
                                          TQImagePaletteItem *&r_entries);
