/*
 * Keeps reference-counted patterns and, for each draw, hands out an image with the transform to
 * tile it under. A fixed image is returned as it is, while an image representation lends its
 * bitmap through the installed source for the length of the lock call. Rotated or skewed bitmaps
 * are resampled into an image cached in the pattern. A successful lock gives out one image
 * reference, which the matching unlock drops.
 */
#include "engine/render/pattern.h"

#include "foundation/memory.h"
#include "graphics/context.h"

#include <cmath>

namespace
{

// The table is kept by pointer, not copied, so it has to stay alive while installed.
const TQPatternImageSource *s_source = nullptr;

bool MakePattern(TQPattern *&r_pattern)
{
    TQPattern *t_pattern = nullptr;
    if (!TQMemoryNew(sizeof(TQPattern), t_pattern))
        return false;
    *t_pattern = TQPattern{};
    // The other fields were zeroed above, so a release finds null for each image or source that
    // was never set.
    t_pattern->references = 1;
    r_pattern = t_pattern;
    return true;
}

// The image resampled through the transform into a new image as large as its
// mapped bounds.
bool TransformImage(TQGImageRef image, const TQGAffineTransform &transform, int32_t filter, TQGImageRef &r_image)
{
    float t_width = float(TQGImageGetWidth(image)), t_height = float(TQGImageGetHeight(image));
    TQGRectangle t_bounds = TQGRectApplyAffineTransform(TQGRectangle{0, 0, t_width, t_height}, transform);
    float t_left = floorf(t_bounds.x), t_top = floorf(t_bounds.y);
    // Rounding outward keeps partly covered edge pixels: a left edge of -0.5 and width 10 give
    // floor -1, ceil 10 and so 11 columns.
    int32_t t_columns = int32_t(ceilf(t_bounds.x + t_bounds.width) - t_left);
    int32_t t_rows = int32_t(ceilf(t_bounds.y + t_bounds.height) - t_top);
    TQGContext *t_context = nullptr;
    if (t_columns <= 0 || t_rows <= 0 || !TQGContextCreate(t_columns, t_rows, true, t_context))
        return false;
    TQGContextTranslateCTM(t_context, -t_left, -t_top);
    TQGContextConcatCTM(t_context, transform);
    TQGContextDrawImage(t_context, image, TQGRectangle{0, 0, t_width, t_height}, filter);
    bool t_made = TQGContextIsValid(t_context) && TQGContextCopyImage(t_context, r_image);
    TQGContextRelease(t_context);
    return t_made;
}

} // namespace

void TQPatternSetImageSource(const TQPatternImageSource *source)
{
    s_source = source;
}

bool TQPatternHasImageSource()
{
    return s_source != nullptr;
}

bool TQPatternCreateWithImageRep(TQImageRep *source, const TQGAffineTransform &transform, int32_t filter,
                                 TQPattern *&r_pattern)
{
    if (s_source == nullptr || !MakePattern(r_pattern))
        return false;
    r_pattern->source = s_source->retain(source);
    r_pattern->transform = transform;
    r_pattern->filter = filter;
    return true;
}

bool TQPatternCreateWithImage(const TQGRaster &raster, float scale, int32_t filter, TQPattern *&r_pattern)
{
    TQGImageRef t_image = nullptr;
    if (!TQGImageCreateWithRasterCopy(raster, t_image))
        return false;
    if (!MakePattern(r_pattern))
    {
        // The image has no owner yet; on success the pattern takes over this reference.
        TQGImageRelease(t_image);
        return false;
    }
    r_pattern->image = t_image;
    r_pattern->transform = TQGAffineTransformMakeScale(scale, scale);
    r_pattern->filter = filter;
    return true;
}

TQPattern *TQPatternRetain(TQPattern *pattern)
{
    if (pattern != nullptr)
        pattern->references++;
    return pattern;
}

void TQPatternRelease(TQPattern *pattern)
{
    if (pattern == nullptr || --pattern->references != 0)
        return;
    TQGImageRelease(pattern->image);
    TQGImageRelease(pattern->cached_image);
    if (pattern->source != nullptr && s_source != nullptr)
        s_source->release(pattern->source);
    TQMemoryDelete(pattern);
}

TQGAffineTransform TQPatternGetTransform(const TQPattern *pattern)
{
    return pattern != nullptr ? pattern->transform : TQGAffineTransformMakeIdentity();
}

TQImageRep *TQPatternGetImageRep(const TQPattern *pattern)
{
    return pattern != nullptr ? pattern->source : nullptr;
}

bool TQPatternGetFilter(const TQPattern *pattern, int32_t &r_filter)
{
    if (pattern == nullptr)
        return false;
    r_filter = pattern->filter;
    return true;
}

bool TQPatternIsOpaque(const TQPattern *pattern)
{
    return pattern != nullptr && pattern->image != nullptr && TQGImageIsOpaque(pattern->image);
}

bool TQPatternGetGeometry(const TQPattern *pattern, uint32_t &r_width, uint32_t &r_height)
{
    if (pattern == nullptr)
        return false;
    uint32_t t_width, t_height;
    if (pattern->image != nullptr)
    {
        t_width = TQGImageGetWidth(pattern->image);
        t_height = TQGImageGetHeight(pattern->image);
    }
    else if (s_source == nullptr || !s_source->get_geometry(pattern->source, t_width, t_height))
        return false;
    // Only the size of the mapped bounds counts, so translation has no effect: 33 x 20 units at
    // scale 0.5 give 16.5 x 10, returned as 17 x 10.
    TQGRectangle t_bounds = TQGRectApplyAffineTransform(TQGRectangle{0, 0, float(t_width), float(t_height)},
                                                        pattern->transform);
    r_width = uint32_t(ceilf(t_bounds.width));
    r_height = uint32_t(ceilf(t_bounds.height));
    return true;
}

float TQPatternGetLockScale(const TQGAffineTransform &pattern, const TQGAffineTransform &drawing)
{
    TQGAffineTransform m = TQGAffineTransformConcat(pattern, drawing);
    // Each sum is the extent of a mapped unit square along one axis; the larger wins so that
    // neither axis is short of pixels. Scales of 2 and 3 give 3, a 45 degree turn about 1.41.
    float t_x = fabsf(m.a) + fabsf(m.c);
    float t_y = fabsf(m.b) + fabsf(m.d);
    return t_x > t_y ? t_x : t_y;
}

bool TQPatternLock(TQPattern *pattern, const TQGAffineTransform &transform, TQGImageRef &r_image,
                   TQGAffineTransform &r_transform)
{
    if (pattern == nullptr)
        return false;
    if (pattern->image != nullptr)
    {
        r_image = TQGImageRetain(pattern->image);
        r_transform = pattern->transform;
        return true;
    }
    if (s_source == nullptr)
        return false;
    const TQGAffineTransform &p = pattern->transform;
    TQGImageRef t_lent = nullptr;
    float xs = 1, ys = 1;
    if (!s_source->lock_image(pattern->source, TQPatternGetLockScale(p, transform), t_lent, xs, ys))
        return false;
    // Maps bitmap pixels back to image units: a bitmap lent at scale 2 gets 0.5, so it tiles at
    // the size of the image.
    TQGAffineTransform s = TQGAffineTransformMakeScale(1.0f / xs, 1.0f / ys);
    if (p.b == 0 && p.c == 0)
    {
        r_image = TQGImageRetain(t_lent);
        r_transform = TQGAffineTransformConcat(p, s);
    }
    else
    {
        // The rotation or skew is resampled once per bitmap scale.
        if (pattern->cached_image != nullptr && (pattern->cached_x_scale != xs || pattern->cached_y_scale != ys))
        {
            // The pattern's transform and filter stay as created, so the two scales are enough to
            // tell whether the cache is stale.
            TQGImageRelease(pattern->cached_image);
            pattern->cached_image = nullptr;
        }
        if (pattern->cached_image == nullptr)
        {
            // Pixels go to image units, through the pattern's transform and back to pixels, so the
            // resampled image keeps the bitmap's resolution; only the pixel-to-unit scale is left
            // for the returned transform.
            TQGAffineTransform x =
                TQGAffineTransformConcat(TQGAffineTransformInvert(s), TQGAffineTransformConcat(p, s));
            TQGImageRef t_made = nullptr;
            if (!TransformImage(t_lent, x, pattern->filter, t_made))
            {
                s_source->unlock_image(pattern->source, t_lent, xs, ys);
                return false;
            }
            pattern->cached_image = t_made;
            pattern->cached_transform = s;
            pattern->cached_x_scale = xs;
            pattern->cached_y_scale = ys;
        }
        // The cache keeps its own reference, so the caller's image survives a later lock that
        // replaces the cache.
        r_image = TQGImageRetain(pattern->cached_image);
        r_transform = pattern->cached_transform;
    }
    // The loan ends only after the reference for the caller is taken, and with the scales the
    // source gave.
    s_source->unlock_image(pattern->source, t_lent, xs, ys);
    return true;
}

void TQPatternUnlock(TQPattern *pattern, TQGImageRef image)
{
    if (pattern != nullptr)
        TQGImageRelease(image);
}
