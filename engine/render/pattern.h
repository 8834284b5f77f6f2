// Fill patterns: an image tiled under a transform. A pattern draws either its
// own image or an image representation of the object layer, which lends a
// bitmap of the resolution the drawing needs.
#pragma once

#include "graphics/geometry.h"
#include "graphics/image.h"

#include <cstdint>

class TQImageRep;

// What a pattern asks of its image representation; the object layer installs
// it at start-up. Without it a pattern over a representation cannot lock.
struct TQPatternImageSource
{
    TQImageRep *(*retain)(TQImageRep *rep);
    void (*release)(TQImageRep *rep);
    bool (*get_geometry)(TQImageRep *rep, uint32_t &r_width, uint32_t &r_height);
    // Frame 0 at the scale; the image is lent until unlock, with its scale
    // relative to image units.
    bool (*lock_image)(TQImageRep *rep, float scale, TQGImageRef &r_image, float &r_x_scale, float &r_y_scale);
    void (*unlock_image)(TQImageRep *rep, TQGImageRef image, float x_scale, float y_scale);
};

void TQPatternSetImageSource(const TQPatternImageSource *source);
[[nodiscard]] bool TQPatternHasImageSource();

struct TQPattern
{
    TQImageRep *source;
    TQGAffineTransform transform;
    int32_t filter;
    TQGImageRef image;
    TQGImageRef cached_image;
    TQGAffineTransform cached_transform;
    float cached_x_scale;
    float cached_y_scale;
    uint32_t references;
};

[[nodiscard]] bool TQPatternCreateWithImageRep(TQImageRep *source, const TQGAffineTransform &transform, int32_t filter,
                                               TQPattern *&r_pattern);
[[nodiscard]] bool TQPatternCreateWithImage(const TQGRaster &raster, float scale, int32_t filter,
                                            TQPattern *&r_pattern);
TQPattern *TQPatternRetain(TQPattern *pattern);
void TQPatternRelease(TQPattern *pattern);
TQGAffineTransform TQPatternGetTransform(const TQPattern *pattern);
TQImageRep *TQPatternGetImageRep(const TQPattern *pattern);
[[nodiscard]] bool TQPatternGetFilter(const TQPattern *pattern, int32_t &r_filter);
[[nodiscard]] bool TQPatternIsOpaque(const TQPattern *pattern);
// The image's size through the transform, each side rounded up.
[[nodiscard]] bool TQPatternGetGeometry(const TQPattern *pattern, uint32_t &r_width, uint32_t &r_height);
// The image and transform to tile with under the drawing transform; the image
// holds one reference given back with TQPatternUnlock.
[[nodiscard]] bool TQPatternLock(TQPattern *pattern, const TQGAffineTransform &transform, TQGImageRef &r_image,
                                 TQGAffineTransform &r_transform);
void TQPatternUnlock(TQPattern *pattern, TQGImageRef image);
// The scale at which a pattern over a representation asks for its bitmap.
float TQPatternGetLockScale(const TQGAffineTransform &pattern, const TQGAffineTransform &drawing);
