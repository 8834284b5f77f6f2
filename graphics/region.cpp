// Regions over pixman's 32-bit regions. pixman keeps rectangles in y-x bands,
// top to bottom and left to right, which is the order the walk promises.

#include "graphics/region.h"

#include "foundation/memory.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Between creation and TQGRegionDestroy the pixman region inside stays initialised, so the public
// functions below check only for null before handing it to pixman.
struct TQGRegion
{
    pixman_region32_t region;
};

namespace
{

// Scan conversion keeps mapped coordinates well inside 32 bits.
constexpr double kCoordinateLimit = 1073741824.0;  // 2^30

// Right and bottom edges computed wide, then held to 32 bits; a rectangle
// with no area gives false.
bool ToBox(TQGIntegerRectangle rect, pixman_box32_t &r_box)
{
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    r_box.x1 = rect.x;
    r_box.y1 = rect.y;
    // The sum is taken in 64 bits because x + width can pass INT32_MAX: x 2147483600 with width
    // 100 gives 2147483700, which is held to 2147483647.
    r_box.x2 = int32_t(std::min<int64_t>(int64_t(rect.x) + rect.width, INT32_MAX));
    r_box.y2 = int32_t(std::min<int64_t>(int64_t(rect.y) + rect.height, INT32_MAX));
    // Holding an edge can use up the area: x 2147483647 with width 5 ends where it starts, so it
    // is refused here although its width was positive.
    return r_box.x2 > r_box.x1 && r_box.y2 > r_box.y1;
}

// Boxes are half-open, so a size is a plain difference: x1 2 and x2 5 give width 3, covering
// pixels 2, 3 and 4.
TQGIntegerRectangle FromBox(const pixman_box32_t &box)
{
    return TQGIntegerRectangle{box.x1, box.y1, int32_t(int64_t(box.x2) - box.x1), int32_t(int64_t(box.y2) - box.y1)};
}

// A growable array of plain values over the foundation's allocator.
template <typename T>
struct Buffer
{
    T *items = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;

    // The buffer owns items, and the implicit copy would share the pointer and free it twice; pass
    // a Buffer by reference, as ScanConvert does.
    ~Buffer() { TQMemoryDeallocate(items); }

    bool Push(const T &item)
    {
        if (count == capacity)
        {
            uint32_t t_capacity = capacity == 0 ? 64 : capacity * 2;
            // Capacity goes 64, 128, 256 and so on. The first test catches the doubling wrapping
            // round, the second keeps the byte size within 32 bits.
            if (t_capacity <= capacity || uint64_t(t_capacity) * sizeof(T) > UINT32_MAX)
                return false;
            T *t_items = nullptr;
            if (!TQMemoryReallocate(items, size_t(t_capacity) * sizeof(T), t_items))
                return false;
            // The members change only once the reallocation has succeeded, so a failed Push leaves
            // the count and the pointer as they were for the destructor.
            items = t_items;
            capacity = t_capacity;
        }
        items[count++] = item;
        return true;
    }
};

// One sloping or upright side of a mapped rectangle, stored upper end first. The direction it was
// walked in survives only in winding.
struct Edge
{
    // y0 < y1; winding +1 when the edge runs downwards in the outline.
    double x0, y0, x1, y1;
    int winding;
};

// Where one edge meets the centre line of the current row, with the winding that edge adds to
// everything on its right.
struct Crossing
{
    double x;
    int winding;
};

// Converting a double outside the range of int32_t is undefined, so row and column values pass
// through here before their casts.
double ClampCoordinate(double value)
{
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

// Fills r_region with the pixels whose centres lie inside the edges under the
// non-zero rule. A centre on an edge belongs to the side below or right of it,
// so rectangles that share an edge leave no gap and no overlap.
bool ScanConvert(const Buffer<Edge> &edges, double top, double bottom, pixman_region32_t &r_region)
{
    // Both buffers free themselves on the early returns, and r_region is untouched until the last
    // statement, so a failed Push leaves the caller nothing to finalise.
    Buffer<pixman_box32_t> t_boxes;
    Buffer<Crossing> t_crossings;
    // Rounding outwards takes in each row the outline touches: 1.2 to 3.7 gives rows 1, 2 and 3. A
    // row whose centre is missed finds no crossings and adds nothing.
    int32_t t_first_row = int32_t(std::floor(ClampCoordinate(top)));
    int32_t t_end_row = int32_t(std::ceil(ClampCoordinate(bottom)));
    for (int32_t t_row = t_first_row; t_row < t_end_row; t_row++)
    {
        double t_y = double(t_row) + 0.5;
        // Only the count is reset; the storage is reused from row to row.
        t_crossings.count = 0;
        for (uint32_t i = 0; i < edges.count; i++)
        {
            const Edge &t_edge = edges.items[i];
            // The half-open test counts a corner shared by two edges once, not twice. An edge from
            // 0 to 2.5 meets the centres 0.5 and 1.5 but not 2.5.
            if (t_y < t_edge.y0 || t_y >= t_edge.y1)
                continue;
            double t_x = t_edge.x0 + (t_y - t_edge.y0) * (t_edge.x1 - t_edge.x0) / (t_edge.y1 - t_edge.y0);
            if (!t_crossings.Push(Crossing{t_x, t_edge.winding}))
                return false;
        }
        // Crossings at the same x may come out in either order: the span between them has no width
        // and is dropped below.
        std::sort(t_crossings.items, t_crossings.items + t_crossings.count,
                  [](const Crossing &p, const Crossing &q) { return p.x < q.x; });
        int t_winding = 0;
        // Each span needs a right-hand neighbour, so the last crossing only closes one. Writing i
        // + 1 < count also avoids an unsigned wrap when the row has no crossings.
        for (uint32_t i = 0; i + 1 < t_crossings.count; i++)
        {
            t_winding += t_crossings.items[i].winding;
            if (t_winding == 0)
                continue;
            // The first pixel whose centre is at or right of x. A span from 2.5 to 5.5 gives 2 and
            // 5, so pixels 2, 3 and 4: centre 2.5 is in, centre 5.5 is out.
            double t_left = std::ceil(ClampCoordinate(t_crossings.items[i].x) - 0.5);
            double t_right = std::ceil(ClampCoordinate(t_crossings.items[i + 1].x) - 0.5);
            if (t_right <= t_left)
                continue;
            if (!t_boxes.Push(pixman_box32_t{int32_t(t_left), t_row, int32_t(t_right), t_row + 1}))
                return false;
        }
    }
    // The boxes are one row high; pixman joins touching spans and matching rows into its banded
    // form.
    return pixman_region32_init_rects(&r_region, t_boxes.items, int(t_boxes.count)) != 0;
}

// Maps the four corners of each source rectangle, gathers the sides of all rectangles into one
// edge list and scan converts them together, so that neighbours are judged by the same rule along
// their common side.
bool CopyWithSkew(const pixman_region32_t &source, const TQGAffineTransform &transform, pixman_region32_t &r_region)
{
    Buffer<Edge> t_edges;
    double t_top = 0.0, t_bottom = 0.0;
    bool t_have_bounds = false;
    int t_box_count = 0;
    // pixman's accessor takes a non-const pointer but only reads, so the cast does not alter the
    // source.
    const pixman_box32_t *t_boxes = pixman_region32_rectangles(const_cast<pixman_region32_t *>(&source), &t_box_count);
    for (int i = 0; i < t_box_count; i++)
    {
        // The rectangle's outline, clockwise on screen.
        const TQGPoint t_corners[4] = {
            TQGPointApplyAffineTransform(TQGPoint{float(t_boxes[i].x1), float(t_boxes[i].y1)}, transform),
            TQGPointApplyAffineTransform(TQGPoint{float(t_boxes[i].x2), float(t_boxes[i].y1)}, transform),
            TQGPointApplyAffineTransform(TQGPoint{float(t_boxes[i].x2), float(t_boxes[i].y2)}, transform),
            TQGPointApplyAffineTransform(TQGPoint{float(t_boxes[i].x1), float(t_boxes[i].y2)}, transform),
        };
        for (int k = 0; k < 4; k++)
        {
            const TQGPoint &p = t_corners[k];
            const TQGPoint &q = t_corners[(k + 1) % 4];
            // A corner that overflowed or became NaN has no place on the grid; the whole result is
            // then an empty region, reported as success. Each corner is p once, so all four are
            // tested.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return pixman_region32_init(&r_region), true;
            // The bounds start from a real corner; starting from 0 would stretch the row walk to
            // the origin for a shape far from it.
            if (!t_have_bounds)
                t_top = t_bottom = p.y, t_have_bounds = true;
            t_top = std::min(t_top, double(p.y));
            t_bottom = std::max(t_bottom, double(p.y));
            // A level side never passes through a row centre, and it would divide by zero in
            // ScanConvert's interpolation.
            if (p.y == q.y)
                continue;
            // A mirroring transform reverses the signs, but for all rectangles alike, so the
            // windings of neighbours do not cancel each other.
            Edge t_edge = p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 1} : Edge{q.x, q.y, p.x, p.y, -1};
            if (!t_edges.Push(t_edge))
                return false;
        }
    }
    if (!t_have_bounds)
        return pixman_region32_init(&r_region), true;
    return ScanConvert(t_edges, t_top, t_bottom, r_region);
}

// Builds the union one rectangle at a time. On false the pixman region has already been finalised,
// which is what TQGRegionCopyWithTransform relies on when it frees only the record.
bool CopyAxisAligned(const pixman_region32_t &source, const TQGAffineTransform &transform, pixman_region32_t &r_region)
{
    pixman_region32_init(&r_region);
    int t_box_count = 0;
    const pixman_box32_t *t_boxes = pixman_region32_rectangles(const_cast<pixman_region32_t *>(&source), &t_box_count);
    for (int i = 0; i < t_box_count; i++)
    {
        // A flip maps a rectangle to a negative size, which would drop it:
        // the bound is taken of the rectangle turned the right way round.
        const pixman_box32_t &b = t_boxes[i];
        TQGRectangle t_mapped = TQGRectApplyAffineTransform(
            TQGRectangle{float(b.x1), float(b.y1), float(int64_t(b.x2) - b.x1), float(int64_t(b.y2) - b.y1)}, transform);
        // For example x 10 with width -4 becomes x 6 with width 4: the same span, named from its
        // left end.
        if (t_mapped.width < 0.0f)
            t_mapped = TQGRectangle{t_mapped.x + t_mapped.width, t_mapped.y, -t_mapped.width, t_mapped.height};
        if (t_mapped.height < 0.0f)
            t_mapped = TQGRectangle{t_mapped.x, t_mapped.y + t_mapped.height, t_mapped.width, -t_mapped.height};
        pixman_box32_t t_box;
        // A rectangle whose bound has no area adds nothing, and the rest are still mapped.
        if (!ToBox(TQGRectGetIntegerBound(t_mapped), t_box))
            continue;
        if (!pixman_region32_union_rect(&r_region, &r_region, t_box.x1, t_box.y1, uint32_t(t_box.x2 - t_box.x1),
                                        uint32_t(t_box.y2 - t_box.y1)))
        {
            pixman_region32_fini(&r_region);
            return false;
        }
    }
    return true;
}

// Allocates the record only. The caller must initialise the pixman region before the handle can go
// to TQGRegionDestroy, which finalises it.
bool NewRegion(TQGRegionRef &r_region)
{
    TQGRegion *t_region = nullptr;
    if (!TQMemoryNew(sizeof(TQGRegion), t_region))
        return false;
    r_region = t_region;
    return true;
}

}  // namespace

bool TQGRegionCreate(TQGRegionRef &r_region)
{
    TQGRegionRef t_region = nullptr;
    if (!NewRegion(t_region))
        return false;
    pixman_region32_init(&t_region->region);
    r_region = t_region;
    return true;
}

void TQGRegionDestroy(TQGRegionRef region)
{
    if (region == nullptr)
        return;
    pixman_region32_fini(&region->region);
    TQMemoryDelete(region);
}

bool TQGRegionCopy(TQGRegionRef region, TQGRegionRef &r_copy)
{
    if (region == nullptr)
        return false;
    TQGRegionRef t_copy = nullptr;
    if (!NewRegion(t_copy))
        return false;
    // pixman copies into an existing region, so the destination has to be a valid empty one first;
    // that also makes TQGRegionDestroy right for the failure below.
    pixman_region32_init(&t_copy->region);
    if (!pixman_region32_copy(&t_copy->region, &region->region))
    {
        TQGRegionDestroy(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}

bool TQGRegionIsEmpty(TQGRegionRef region)
{
    return region == nullptr || !pixman_region32_not_empty(&region->region);
}

TQGIntegerRectangle TQGRegionGetBounds(TQGRegionRef region)
{
    if (TQGRegionIsEmpty(region))
        return TQGIntegerRectangle{0, 0, 0, 0};
    return FromBox(*pixman_region32_extents(&region->region));
}

bool TQGRegionSetEmpty(TQGRegionRef region)
{
    if (region == nullptr)
        return false;
    pixman_region32_clear(&region->region);
    return true;
}

bool TQGRegionSetRect(TQGRegionRef region, TQGIntegerRectangle rect)
{
    if (region == nullptr)
        return false;
    pixman_box32_t t_box;
    if (!ToBox(rect, t_box))
    {
        pixman_region32_clear(&region->region);
        return true;
    }
    // init_rect overwrites the region without releasing what it held, so the old rectangles are
    // finalised first.
    pixman_region32_fini(&region->region);
    pixman_region32_init_rect(&region->region, t_box.x1, t_box.y1, uint32_t(t_box.x2 - t_box.x1),
                              uint32_t(t_box.y2 - t_box.y1));
    return true;
}

bool TQGRegionSetRegion(TQGRegionRef region, TQGRegionRef other)
{
    if (region == nullptr || other == nullptr)
        return false;
    if (region == other)
        return true;
    return pixman_region32_copy(&region->region, &other->region) != 0;
}

bool TQGRegionAddRect(TQGRegionRef region, TQGIntegerRectangle rect)
{
    if (region == nullptr)
        return false;
    pixman_box32_t t_box;
    // Adding nothing is a success that leaves the region alone, whereas TQGRegionSetRect and
    // TQGRegionIntersectRect clear it for the same rectangle.
    if (!ToBox(rect, t_box))
        return true;
    return pixman_region32_union_rect(&region->region, &region->region, t_box.x1, t_box.y1,
                                      uint32_t(t_box.x2 - t_box.x1), uint32_t(t_box.y2 - t_box.y1)) != 0;
}

bool TQGRegionAddRegion(TQGRegionRef region, TQGRegionRef other)
{
    if (region == nullptr || other == nullptr)
        return false;
    return pixman_region32_union(&region->region, &region->region, &other->region) != 0;
}

bool TQGRegionIntersectRect(TQGRegionRef region, TQGIntegerRectangle rect)
{
    if (region == nullptr)
        return false;
    pixman_box32_t t_box;
    if (!ToBox(rect, t_box))
    {
        pixman_region32_clear(&region->region);
        return true;
    }
    return pixman_region32_intersect_rect(&region->region, &region->region, t_box.x1, t_box.y1,
                                          uint32_t(t_box.x2 - t_box.x1), uint32_t(t_box.y2 - t_box.y1)) != 0;
}

bool TQGRegionIntersectRegion(TQGRegionRef region, TQGRegionRef other)
{
    if (region == nullptr || other == nullptr)
        return false;
    return pixman_region32_intersect(&region->region, &region->region, &other->region) != 0;
}

bool TQGRegionOffset(TQGRegionRef region, int32_t dx, int32_t dy)
{
    if (region == nullptr)
        return false;
    pixman_region32_translate(&region->region, dx, dy);
    return true;
}

// Hands out each box through a temporary rectangle, valid only during the call. The callback must
// not change the region, because t_boxes points into its storage. False means a null region or a
// walk the callback stopped.
bool TQGRegionIterate(TQGRegionRef region, TQGRegionIterateCallback callback, void *context)
{
    if (region == nullptr)
        return false;
    int t_count = 0;
    const pixman_box32_t *t_boxes = pixman_region32_rectangles(&region->region, &t_count);
    for (int i = 0; i < t_count; i++)
    {
        TQGIntegerRectangle t_rect = FromBox(t_boxes[i]);
        if (!callback(context, &t_rect))
            return false;
    }
    return true;
}

bool TQGRegionCopyWithTransform(TQGRegionRef region, const TQGAffineTransform &transform, TQGRegionRef &r_copy)
{
    if (region == nullptr)
        return false;
    TQGRegionRef t_copy = nullptr;
    if (!NewRegion(t_copy))
        return false;
    bool t_made;
    // Only exact zeros take the bounding path. A quarter turn has non-zero b and c, so it is scan
    // converted although its sides stay upright and level.
    if (transform.b == 0.0f && transform.c == 0.0f)
        t_made = CopyAxisAligned(region->region, transform, t_copy->region);
    else
        t_made = CopyWithSkew(region->region, transform, t_copy->region);
    if (!t_made)
    {
        // Not TQGRegionDestroy: after a failed helper there is no pixman region left to finalise,
        // only the record.
        TQMemoryDelete(t_copy);
        return false;
    }
    r_copy = t_copy;
    return true;
}
