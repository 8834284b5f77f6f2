/*
 * Passes engine rectangles to the graphics library's regions and narrows the rectangles that come
 * back. Clamping affects what is reported and not the stored area, except where a transformed
 * rectangle is clamped before it is added. The simple changes discard the library's result, while
 * creation, transformed copy and union report failure.
 */
#include "engine/render/regions.h"

namespace
{

int16_t ClampPosition(int64_t value)
{
    return value > 32767 ? int16_t(32767) : (value < -32768 ? int16_t(-32768) : int16_t(value));
}

// A negative size becomes 0, so the rectangle turns empty; a plain conversion would wrap -1 to
// 65535.
uint16_t ClampSize(int64_t value)
{
    return value > 65535 ? uint16_t(65535) : (value < 0 ? uint16_t(0) : uint16_t(value));
}

TQGIntegerRectangle ToIntegerRect(const TQRectangle &rect)
{
    return TQGIntegerRectangle{rect.x, rect.y, rect.width, rect.height};
}

TQGRectangle ToFloatRect(const TQRectangle &rect)
{
    return TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)};
}

struct ForEach
{
    TQRegionForEachRectCallback callback;
    void *context;
};

bool CallForRect(void *context, const TQGIntegerRectangle *rect)
{
    // The engine's callback returns nothing, so this adapter answers true for each rectangle.
    ForEach *t_each = static_cast<ForEach *>(context);
    t_each->callback(t_each->context, TQRectangleClampFromIntegerRect(*rect));
    return true;
}

} // namespace

TQRectangle TQRectangleClampFromIntegerRect(const TQGIntegerRectangle &rect)
{
    // Each field is clamped alone: x 40000 with width 10 becomes x 32767 with width 10, so the
    // right edge moves too.
    return TQRectangle{ClampPosition(rect.x), ClampPosition(rect.y), ClampSize(rect.width), ClampSize(rect.height)};
}

bool TQRegionCreate(TQRegionRef &r_region)
{
    return TQGRegionCreate(r_region);
}

void TQRegionDestroy(TQRegionRef region)
{
    TQGRegionDestroy(region);
}

TQRectangle TQRegionGetBounds(TQRegionRef region)
{
    return TQRectangleClampFromIntegerRect(TQGRegionGetBounds(region));
}

bool TQRegionIsEmpty(TQRegionRef region)
{
    return TQGRegionIsEmpty(region);
}

// A region whose change fails keeps what it had; callers have nothing to undo.
void TQRegionSetEmpty(TQRegionRef region)
{
    (void)TQGRegionSetEmpty(region);
}

void TQRegionSetRect(TQRegionRef region, const TQRectangle &rect)
{
    (void)TQGRegionSetRect(region, ToIntegerRect(rect));
}

void TQRegionAddRect(TQRegionRef region, const TQRectangle &rect)
{
    (void)TQGRegionAddRect(region, ToIntegerRect(rect));
}

void TQRegionAddRegion(TQRegionRef region, TQRegionRef other)
{
    (void)TQGRegionAddRegion(region, other);
}

void TQRegionAddTransformedRect(TQRegionRef region, const TQGAffineTransform &transform, const TQRectangle &rect)
{
    // A rotated rectangle adds its whole upright bounding box, which covers more than the shape
    // itself.
    TQGIntegerRectangle t_bounds = TQGRectGetIntegerBound(TQGRectApplyAffineTransform(ToFloatRect(rect), transform));
    TQRegionAddRect(region, TQRectangleClampFromIntegerRect(t_bounds));
}

bool TQRegionCopyWithTransform(TQRegionRef region, const TQGAffineTransform &transform, TQRegionRef &r_copy)
{
    return TQGRegionCopyWithTransform(region, transform, r_copy);
}

void TQRegionForEachRect(TQRegionRef region, TQRegionForEachRectCallback callback, void *context)
{
    // Lives on this stack frame, so the context is valid only during the iteration.
    ForEach t_each{callback, context};
    (void)TQGRegionIterate(region, CallForRect, &t_each);
}

bool TQRegionSetUnion(TQRegionRef destination, TQRegionRef a, TQRegionRef b)
{
    TQGRegionRef t_copy = nullptr;
    if (!TQGRegionCopy(a, t_copy))
        return false;
    // The destination is written last, so it can still be read as b while the union is built, and
    // a failed union leaves it untouched.
    bool t_done = TQGRegionAddRegion(t_copy, b) && TQGRegionSetRegion(destination, t_copy);
    TQGRegionDestroy(t_copy);
    return t_done;
}
