// Resized, rotated and mirrored bitmaps.
#pragma once

#include "engine/objects/image/formats/image-bitmap.h"

#include <cstddef>
#include <cstdint>

enum : uint32_t
{
    kTQImageScaleNearest = 0,
    kTQImageScaleBilinear = 1,
    kTQImageScaleSpline = 2,
    kTQImageScaleNearestToo = 3,
};

// A new bitmap of exactly width x height.
[[nodiscard]] bool TQImageBitmapScale(const TQImageBitmap *source, uint32_t width, uint32_t height, uint32_t quality,
                                      TQImageBitmap *&r_bitmap);
// One channel (at shift 0, 8, 16 or 24) of a line of count source pixels,
// resampled onto destination_count pixels and OR-ed into them. Steps are in
// pixels; the scratch arrays hold as many doubles as the source has pixels.
void TQImageSplineResampleLine(const uint32_t *source, size_t source_step, uint32_t source_count,
                               uint32_t *destination, size_t destination_step, uint32_t destination_count,
                               uint32_t shift, double *scratch_diagonal, double *scratch_right);
void TQImageSplineResampleRow(const uint32_t *source, uint32_t source_count, uint32_t *destination,
                              uint32_t destination_count, uint32_t shift, double *scratch_diagonal,
                              double *scratch_right);
// The graphics library's filter code for a resize quality.
uint32_t TQImageResizeQualityToFilter(uint32_t quality);

void TQImageBitmapFlipVertical(TQImageBitmap *bitmap);
void TQImageBitmapFlipHorizontal(TQImageBitmap *bitmap);
void TQImageBitmapRotateHalf(TQImageBitmap *bitmap);
void TQImageBitmapFlip(TQImageBitmap *bitmap, bool horizontal, bool vertical);
// Angles in degrees, counter-clockwise on screen.
void TQImageRotatedSize(uint32_t width, uint32_t height, double angle, uint32_t &r_width, uint32_t &r_height);
[[nodiscard]] bool TQImageBitmapRotate(const TQImageBitmap *bitmap, double angle, bool smooth, uint32_t background,
                                       TQImageBitmap *&r_bitmap);
[[nodiscard]] bool TQImageBitmapRotateNearest(const TQImageBitmap *bitmap, double angle, uint32_t background,
                                              TQImageBitmap *&r_bitmap);
