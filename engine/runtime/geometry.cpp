/*
 * Does the integer geometry of the engine: rectangle arithmetic, point lists read from text,
 * rounded outlines and hit tests. Rectangles pass by value with a signed 16-bit origin and an
 * unsigned 16-bit size, so edges are worked out in 32 bits and narrowed at the end. Point lists
 * are flat arrays in which kTQPointBreak marks a gap between runs. The outline code draws on a
 * quarter-circle table that is filled on first use and shared from then on, while grid snapping
 * reads the global grid settings.
 */
#include "engine/runtime/geometry.h"

#include "engine/runtime/c-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/number-format.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"

#include <cmath>
#include <cstring>

namespace
{

// Exclusive edge, one past the last column. It needs 32 bits: 32767 + 65535 is 98302, far beyond
// int16_t.
inline int32_t Right(TQRectangle r)
{
    return int32_t(r.x) + r.width;
}

inline int32_t Bottom(TQRectangle r)
{
    return int32_t(r.y) + r.height;
}

inline bool IsEmpty(TQRectangle r)
{
    return r.width == 0 || r.height == 0;
}

inline uint16_t NonNegative(int32_t value)
{
    return value < 0 ? 0 : uint16_t(value);
}

TQPoint g_quarter_circle[91];
bool g_quarter_circle_filled = false;

// Grows the array geometrically; callers only see the count.
bool AppendPoint(TQPoint *&x_points, uint32_t &x_capacity, uint32_t &x_count, TQPoint point)
{
    if (x_count >= kTQPointListLimit)
        return false;
    if (x_count == x_capacity)
    {
        // Capacity runs 8, 16, 32 up to the limit. The old block is freed only after the copy, so
        // a failed allocation leaves the caller's points intact.
        uint32_t t_capacity = x_capacity < 8 ? 8 : x_capacity * 2;
        if (t_capacity > kTQPointListLimit)
            t_capacity = kTQPointListLimit;
        TQPoint *t_points = nullptr;
        if (!TQMemoryAllocate(t_capacity * sizeof(TQPoint), t_points))
            return false;
        if (x_count > 0)
            memcpy(t_points, x_points, x_count * sizeof(TQPoint));
        TQMemoryDeallocate(x_points);
        x_points = t_points;
        x_capacity = t_capacity;
    }
    x_points[x_count++] = point;
    return true;
}

inline bool IsPointStart(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

inline int64_t Square(int64_t v)
{
    return v * v;
}

}  // namespace

TQRectangle TQRectangleMake(int16_t left, int16_t top, uint16_t width, uint16_t height)
{
    return TQRectangle{left, top, width, height};
}

// Both corners belong to the rectangle, hence the + 1, and they may come in any order: (5,5) and
// (2,9) give x 2, y 5, width 4, height 5.
TQRectangle TQRectangleFromCorners(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    int32_t t_width = x2 > x1 ? x2 - x1 : x1 - x2;
    int32_t t_height = y2 > y1 ? y2 - y1 : y1 - y2;
    return TQRectangle{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, uint16_t(t_width + 1), uint16_t(t_height + 1)};
}

bool TQRectangleContainsPoint(TQRectangle rect, int16_t x, int16_t y)
{
    return x >= rect.x && x < Right(rect) && y >= rect.y && y < Bottom(rect);
}

// Shared edges count as inside, so a rectangle contains itself.
bool TQRectangleContainsRectangle(TQRectangle inner, TQRectangle outer)
{
    return inner.x >= outer.x && Right(inner) <= Right(outer) && inner.y >= outer.y && Bottom(inner) <= Bottom(outer);
}

// Not symmetric: a zero width or height in b is widened to 1, so a thin line or a single point can
// still hit, while an empty a overlaps nothing.
bool TQRectangleOverlaps(TQRectangle a, TQRectangle b)
{
    if (b.width == 0)
        b.width = 1;
    if (b.height == 0)
        b.height = 1;
    if (IsEmpty(a))
        return false;
    TQRectangle t_overlap = TQRectangleIntersect(a, b);
    return t_overlap.width != 0 && t_overlap.height != 0;
}

// An empty operand comes back as it is, position included. Disjoint ones give a zero size: spans 0
// to 10 and 20 to 25 give left 20, right 10, and the -10 is clamped to width 0.
TQRectangle TQRectangleIntersect(TQRectangle a, TQRectangle b)
{
    if (IsEmpty(a))
        return a;
    if (IsEmpty(b))
        return b;
    int16_t t_left = a.x > b.x ? a.x : b.x;
    int16_t t_top = a.y > b.y ? a.y : b.y;
    int32_t t_right = Right(a) < Right(b) ? Right(a) : Right(b);
    int32_t t_bottom = Bottom(a) < Bottom(b) ? Bottom(a) : Bottom(b);
    return TQRectangle{t_left, t_top, NonNegative(t_right - t_left), NonNegative(t_bottom - t_top)};
}

// Empty operands are ignored, so a running union can start from an empty rectangle without its
// origin being drawn in.
TQRectangle TQRectangleUnion(TQRectangle a, TQRectangle b)
{
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    int16_t t_left = a.x < b.x ? a.x : b.x;
    int16_t t_top = a.y < b.y ? a.y : b.y;
    int32_t t_right = Right(a) > Right(b) ? Right(a) : Right(b);
    int32_t t_bottom = Bottom(a) > Bottom(b) ? Bottom(a) : Bottom(b);
    return TQRectangle{t_left, t_top, uint16_t(t_right - t_left), uint16_t(t_bottom - t_top)};
}

// A negative n grows the rectangle. Width 10 with n 3 becomes 4; with n 6 it becomes 0, though the
// origin still moves by 6.
TQRectangle TQRectangleInset(TQRectangle rect, int16_t n)
{
    int32_t t_twice = 2 * int32_t(n);
    return TQRectangle{int16_t(rect.x + n), int16_t(rect.y + n),
                       int32_t(rect.width) < t_twice ? uint16_t(0) : uint16_t(rect.width - t_twice),
                       int32_t(rect.height) < t_twice ? uint16_t(0) : uint16_t(rect.height - t_twice)};
}

TQRectangle TQRectangleOffset(TQRectangle rect, int16_t dx, int16_t dy)
{
    return TQRectangle{int16_t(rect.x + dx), int16_t(rect.y + dy), rect.width, rect.height};
}

// A factor of 3 multiplies by 3 and -3 divides by 3. Division truncates towards zero, so x -5 with
// factor -2 becomes -2.
TQRectangle TQRectangleScale(TQRectangle rect, int16_t factor)
{
    if (factor >= 0)
        return TQRectangle{int16_t(rect.x * factor), int16_t(rect.y * factor), uint16_t(rect.width * factor),
                           uint16_t(rect.height * factor)};
    int32_t t_divisor = -int32_t(factor);
    return TQRectangle{int16_t(rect.x / t_divisor), int16_t(rect.y / t_divisor), uint16_t(rect.width / t_divisor),
                       uint16_t(rect.height / t_divisor)};
}

TQRectangle TQRectangleCenterSize(TQRectangle outer, TQRectangle size)
{
    // The shift rounds down where a division would round towards zero: a size of 13 in an outer
    // width of 10 gives -3 >> 1, which is -2.
    int32_t t_dx = (int32_t(outer.width) - int32_t(size.width)) >> 1;
    int32_t t_dy = (int32_t(outer.height) - int32_t(size.height)) >> 1;
    return TQRectangle{int16_t(outer.x + t_dx), int16_t(outer.y + t_dy), size.width, size.height};
}

TQRectangle TQRectangleMoveInside(TQRectangle rect, int16_t left, int16_t top, uint16_t width, uint16_t height)
{
    int32_t t_right = int32_t(left) + width;
    int32_t t_bottom = int32_t(top) + height;
    // The far edge is handled before the near one, so a rectangle larger than the bounds ends up
    // aligned to their left and top. With bounds 0 to 100, x 90 and width 20 give x 80; width 120
    // gives -20, then 0.
    if (Right(rect) > t_right)
        rect.x = int16_t(t_right - rect.width);
    if (rect.x < left)
        rect.x = left;
    if (Bottom(rect) > t_bottom)
        rect.y = int16_t(t_bottom - rect.height);
    if (rect.y < top)
        rect.y = top;
    return rect;
}

TQRectangle TQRectangleClipToBounds(TQRectangle rect, int16_t left, int16_t top, uint16_t width, uint16_t height)
{
    // The old edges are saved because the left clip changes rect before the right one is tested.
    // With bounds 0 to 10, x -5 and width 20 first become x 0, width 15; the old right edge 15
    // exceeds 10, so the width ends as 10.
    int32_t t_old_left = rect.x;
    int32_t t_old_right = Right(rect);
    int32_t t_bounds_right = int32_t(left) + width;
    if (rect.x < left)
    {
        rect.width = NonNegative(int32_t(rect.width) - (left - rect.x));
        rect.x = left;
    }
    if (t_bounds_right < t_old_right)
        rect.width = t_bounds_right < t_old_left ? 0 : NonNegative(t_bounds_right - rect.x);

    int32_t t_old_top = rect.y;
    int32_t t_old_bottom = Bottom(rect);
    int32_t t_bounds_bottom = int32_t(top) + height;
    if (rect.y < top)
    {
        rect.height = NonNegative(int32_t(rect.height) - (top - rect.y));
        rect.y = top;
    }
    if (t_bounds_bottom < t_old_bottom)
        rect.height = t_bounds_bottom < t_old_top ? 0 : NonNegative(t_bounds_bottom - rect.y);
    return rect;
}

// Trims only along an axis where the cover matches rect's position and size on the other axis; any
// other cover leaves rect whole. With rect y 10, height 20, a cover at y 5, height 10 leaves y 15,
// height 15, and one starting at y 25 leaves y 10, height 15.
TQRectangle TQRectangleSubtractEdge(TQRectangle rect, TQRectangle cover)
{
    if (cover.x == rect.x && cover.width == rect.width)
    {
        int32_t t_bottom = Bottom(rect);
        if (cover.y < rect.y)
        {
            int32_t t_top = Bottom(cover);
            rect.y = int16_t(t_top);
            rect.height = NonNegative(t_bottom - t_top);
        }
        else
            rect.height = NonNegative(int32_t(cover.y) - rect.y);
    }
    else if (cover.y == rect.y && cover.height == rect.height)
    {
        int32_t t_right = Right(rect);
        if (cover.x < rect.x)
        {
            int32_t t_left = Right(cover);
            rect.x = int16_t(t_left);
            rect.width = NonNegative(t_right - t_left);
        }
        else
            rect.width = NonNegative(int32_t(cover.x) - rect.x);
    }
    return rect;
}

void TQGridSnapCoordinate(int16_t *x_coordinate)
{
    // A zero grid size would divide by zero; it snaps nothing.
    if (!g_grid || g_gridsize == 0)
        return;
    // Adding half the size before the integer division takes a non-negative coordinate to the
    // nearest multiple: 17 with size 10 gives 27 - 5 = 22, then 2, then 20.
    int32_t t_size = g_gridsize;
    int32_t t_value = *x_coordinate;
    *x_coordinate = int16_t(t_size * ((t_value + t_size / 2) / t_size));
}

void TQPointListOffset(TQPoint *x_points, uint16_t count, int16_t dx, int16_t dy)
{
    // Break markers must not move, or they would no longer be recognised as breaks.
    for (uint32_t i = 0; i < count; i++)
        if (x_points[i].x != kTQPointBreak)
        {
            x_points[i].x = int16_t(x_points[i].x + dx);
            x_points[i].y = int16_t(x_points[i].y + dy);
        }
}

// Reuses the caller's block, taking the incoming x_count as its capacity, and may replace it with
// a larger one. False does not mean an empty result: it also reports that a break was inserted,
// and x_count still covers what was stored.
bool TQStringToPointList(TQPoint *&x_points, uint16_t &x_count, TQStringRef text, bool *r_too_many)
{
    if (r_too_many != nullptr)
        *r_too_many = false;
    uint32_t t_capacity = x_points != nullptr ? x_count : 0;
    uint32_t t_count = 0;
    x_count = 0;

    char_t *t_chars = nullptr;
    uindex_t t_length = 0;
    if (!TQStringConvertToNative(text, t_chars, t_length))
        return false;

    const char *t_start = reinterpret_cast<const char *>(t_chars);
    TQCharSpan t_cursor{t_start, t_length};
    const TQPoint t_break{kTQPointBreak, kTQPointBreak};
    bool t_exact = true;
    bool t_stored = true;
    while (t_stored && t_cursor.length > 0)
    {
        const char *t_before = t_cursor.chars;
        bool t_found_x = false;
        bool t_found_y = false;
        int32_t t_x = TQNumberScanCoordinate(t_cursor, t_found_x);
        int32_t t_y = TQNumberScanCoordinate(t_cursor, t_found_y);
        while (t_cursor.length > 0 && !IsPointStart(t_cursor.chars[0]))
            t_cursor.chars++, t_cursor.length--;
        // A stray sign that starts no number would otherwise be read forever.
        if (t_cursor.chars == t_before)
            t_cursor.chars++, t_cursor.length--;

        if (t_found_x && t_found_y)
            t_stored = AppendPoint(x_points, t_capacity, t_count, TQPoint{int16_t(t_x), int16_t(t_y)});
        else
        {
            t_stored = AppendPoint(x_points, t_capacity, t_count, t_break);
            t_exact = false;
        }

        // A blank line just before the next point starts a new run: "10,20", an empty line and
        // "30,40" give three entries with a break in the middle. Further empty lines add no more
        // breaks, since the skip above has passed them all.
        uindex_t t_position = uindex_t(t_cursor.chars - t_start);
        if (t_stored && t_position >= 2 && t_start[t_position - 1] == '\n' && t_start[t_position - 2] == '\n')
        {
            t_stored = AppendPoint(x_points, t_capacity, t_count, t_break);
            t_exact = false;
        }
    }
    TQMemoryDeallocate(t_chars);
    x_count = uint16_t(t_count);
    // A full list is told apart from a failed allocation, which can only happen below the limit.
    if (!t_stored && t_count == kTQPointListLimit && r_too_many != nullptr)
        *r_too_many = true;
    return t_exact && t_stored;
}

void TQQuarterCircleTableFill()
{
    const double t_step = M_PI / 180.0;
    double t_angle = 0.0;
    for (int n = 0; n <= 90; n++)
    {
        // One entry per degree, scaled to 32767, with y measured down from the top of the circle.
        // Degree 30 gives x 16383 and y 32767 - 28377 = 4390.
        g_quarter_circle[n].x = int16_t(std::trunc(std::sin(t_angle) * 32767.0));
        g_quarter_circle[n].y = int16_t(32767 - int32_t(std::trunc(std::cos(t_angle) * 32767.0)));
        t_angle += t_step;
    }
    g_quarter_circle_filled = true;
}

const TQPoint *TQQuarterCircleTable()
{
    if (!g_quarter_circle_filled)
        TQQuarterCircleTableFill();
    return g_quarter_circle;
}

bool TQRoundedOutlinePoints(TQRectangle rect, uint16_t radius, int32_t start, int32_t arc, uint32_t flags,
                            TQPoint *&r_points, uint16_t &r_count)
{
    // Gathered here, then handed over in a block of exactly the size kept.
    TQPoint t_points[361];
    const TQPoint *t_table = TQQuarterCircleTable();
    int64_t t_rx = uint16_t(rect.width - 1) / 2;
    int64_t t_ry = uint16_t(rect.height - 1) / 2;
    if (radius < t_rx)
        t_rx = radius;
    if (radius < t_ry)
        t_ry = radius;
    int64_t t_left = rect.x;
    int64_t t_top = rect.y;
    int64_t t_last_x = Right(rect) - 1;
    int64_t t_last_y = Bottom(rect) - 1;
    // How far the arc runs past degree 359. Start 300 with arc 90 gives 30, so 300 to 359 and 0 to
    // 30 are inside. Start 45 with arc 90 gives -225, so only 45 to 135 are. An arc of 0 leaves 0
    // here, which takes in the whole outline.
    int32_t t_end = arc != 0 ? start + arc - 360 : 0;

    uint32_t t_count = 0;
    for (int32_t i = 0; i < 360; i++)
    {
        bool t_inside = i < start ? t_end >= 0 && (t_end <= 0 || i <= t_end) : t_end >= 0 || i <= start + arc;
        TQPoint t_point;
        if (t_inside)
        {
            // Degrees run counterclockwise from the right-hand side. t_j walks the table from 90
            // down to 1 and t_k from 1 up to 90, so alternating them keeps the path continuous
            // from one corner to the next.
            const TQPoint &t_j = t_table[90 - (i % 90)];
            const TQPoint &t_k = t_table[(i % 90) + 1];
            int64_t t_x, t_y;
            if (i < 90)
                t_x = t_last_x - t_rx + t_j.x * t_rx / 32767, t_y = t_top + t_j.y * t_ry / 32767;
            else if (i < 180)
                t_x = t_left + t_rx - t_k.x * t_rx / 32767, t_y = t_top + t_k.y * t_ry / 32767;
            else if (i < 270)
                t_x = t_left + t_rx - t_j.x * t_rx / 32767, t_y = t_last_y - t_j.y * t_ry / 32767;
            else
                t_x = t_last_x - t_rx + t_k.x * t_rx / 32767, t_y = t_last_y - t_k.y * t_ry / 32767;
            t_point = TQPoint{int16_t(t_x), int16_t(t_y)};
        }
        else if ((flags & kTQOutlinePie) != 0)
            t_point = TQPoint{int16_t(t_left + t_rx), int16_t(t_top + t_ry)};
        else
            continue;
        // Merges equal neighbours, such as the repeated pie centre. A 10 by 10 square at the
        // origin with radius 0 shrinks to (9,0), (0,0), (0,9), (9,9).
        if (t_count > 0 && t_points[t_count - 1].x == t_point.x && t_points[t_count - 1].y == t_point.y)
            continue;
        t_points[t_count++] = t_point;
    }

    TQPoint *t_kept = nullptr;
    if (t_count > 0)
    {
        if (!TQMemoryAllocate(t_count * sizeof(TQPoint), t_kept))
            return false;
        memcpy(t_kept, t_points, t_count * sizeof(TQPoint));
    }
    r_points = t_kept;
    r_count = uint16_t(t_count);
    return true;
}

bool TQPolylineHitTest(const TQPoint *points, uint16_t count, int16_t x, int16_t y, uint16_t line_width)
{
    if (count < 2)
        return false;
    int64_t t_half = line_width / 2;
    // Squared reach: half the line width plus slack, so a line of width 1 is hit at distances
    // below 4.
    int64_t t_limit = t_half * t_half + 16;
    for (uint32_t i = 0; i + 1 < count; i++)
    {
        int64_t t_px = points[i].x, t_py = points[i].y;
        int64_t t_qx = points[i + 1].x, t_qy = points[i + 1].y;
        int64_t t_dx = t_qx - t_px, t_dy = t_qy - t_py;
        int64_t t_length = t_dx * t_dx + t_dy * t_dy;
        int64_t t_fx = t_px, t_fy = t_py;
        if (t_length != 0)
        {
            // Position of the test point's projection along the segment, 0 at the start and 1 at
            // the end; outside that range the nearer end is used. For (0,0) to (10,0) and point
            // (5,3) it is 0.5, the nearest point is (5,0), and 9 < 16 is a hit.
            double t_u = double((x - t_px) * t_dx + (y - t_py) * t_dy) / double(t_length);
            if (t_u >= 1.0)
                t_fx = t_qx, t_fy = t_qy;
            else if (t_u > 0.0)
            {
                t_fx = int64_t(double(t_px) + t_u * double(t_dx));
                t_fy = int64_t(double(t_py) + t_u * double(t_dy));
            }
        }
        if (Square(x - t_fx) + Square(y - t_fy) < t_limit)
            return true;
    }
    return false;
}

// Even-odd test: an odd number of crossings means inside. No closing edge is added, so the list
// has to repeat its first point for a closed shape.
bool TQPolygonHitTest(const TQPoint *points, uint16_t count, int16_t x, int16_t y)
{
    if (count < 2)
        return false;
    // Relative to the test point, so that crossings of the positive x axis
    // count; markers stay where they are.
    auto t_relative = [&](uint32_t i, int64_t &r_x, int64_t &r_y) {
        r_x = points[i].x;
        r_y = points[i].y;
        if (points[i].x != kTQPointBreak)
            r_x -= x, r_y -= y;
    };
    uint32_t t_crossings = 0;
    for (uint32_t i = 0; i + 1 < count; i++)
    {
        int64_t t_px, t_py, t_qx, t_qy;
        t_relative(i, t_px, t_py);
        t_relative(i + 1, t_qx, t_qy);
        // Zero counts as the positive side for both ends, so a vertex lying on the axis is not
        // counted twice when the outline passes through it. It also keeps the divisor below from
        // being zero.
        if ((t_py >= 0) == (t_qy >= 0))
            continue;
        // The division is needed only when the signs of x leave the crossing open: (-2,-2) to
        // (6,2) meets the axis at -2 + 8 * -2 / -4 = 2, which counts.
        if (t_px > 0 && t_qx > 0)
            t_crossings++;
        else if (t_px <= 0 && t_qx < 0)
            continue;
        else if (t_px + (t_qx - t_px) * t_py / (t_py - t_qy) > 0)
            t_crossings++;
    }
    return (t_crossings & 1) != 0;
}

// Describes the lowest run of set bits only: 0xFF00 gives shift 8 and width 8, 0xF0F gives 0 and
// 4. A zero mask gives shift 32 and width 0.
void TQBitMaskShiftAndWidth(uint32_t mask, uint16_t &r_shift, uint16_t &r_width)
{
    uint16_t t_shift = 0;
    while (t_shift < 32 && (mask & (uint32_t(1) << t_shift)) == 0)
        t_shift++;
    uint16_t t_width = 0;
    while (t_shift + t_width < 32 && (mask & (uint32_t(1) << (t_shift + t_width))) != 0)
        t_width++;
    r_shift = t_shift;
    r_width = t_width;
}
