/*
 * Works out the usable part of each display and keeps window rectangles within bounds, by
 * arithmetic alone and without calling X. Rectangles are widened to 64-bit areas, intersected
 * there and cut back to 16 bits at the end. The two working-area functions take raw property items
 * and check them before a result is stored. The strut function changes the displays in place, so
 * calls for several clients add up, each cutting into what the earlier ones left. Bounding a
 * window is separate and moves one rectangle.
 */
#include "platform/linux/gdk-driver-screens.h"

#include "engine/objects/stack/window-mode.h"

#include <algorithm>
#include <cstdint>

namespace
{

// Rectangles in a range where nothing wraps.
struct Area
{
    int64_t x;
    int64_t y;
    int64_t width;
    int64_t height;
};

Area FromRectangle(TQRectangle rect)
{
    return Area{rect.x, rect.y, rect.width, rect.height};
}

bool IsEmpty(const Area &area)
{
    return area.width <= 0 || area.height <= 0;
}

// Areas that do not meet give a zero or negative size, which IsEmpty catches: spans 0 to 10 and 20
// to 30 give left 20, right 10 and width -10.
Area Intersect(const Area &a, const Area &b)
{
    int64_t t_left = std::max(a.x, b.x), t_top = std::max(a.y, b.y);
    int64_t t_right = std::min(a.x + a.width, b.x + b.width);
    int64_t t_bottom = std::min(a.y + a.height, b.y + b.height);
    return Area{t_left, t_top, t_right - t_left, t_bottom - t_top};
}

// Only for an area inside a 16-bit rectangle.
TQRectangle ToRectangle(const Area &area)
{
    return TQRectangle{int16_t(area.x), int16_t(area.y), uint16_t(area.width), uint16_t(area.height)};
}

// A band from start to end along an edge of the given extent.
bool BandIsValid(long start, long end, int64_t extent)
{
    return start >= 0 && end >= start && end <= extent;
}

// The order is that of the twelve property items, since the values index them directly.
enum StrutItem
{
    kLeft,
    kRight,
    kTop,
    kBottom,
    kLeftStartY,
    kLeftEndY,
    kRightStartY,
    kRightEndY,
    kTopStartX,
    kTopEndX,
    kBottomStartX,
    kBottomEndX,
};

}  // namespace

TQRectangle TQGdkWorkareaFromProperty(const long *items, TQRectangle viewport)
{
    Area t_overlap = Intersect(Area{items[0], items[1], items[2], items[3]}, FromRectangle(viewport));
    if (items[2] <= 0 || items[3] <= 0 || IsEmpty(t_overlap))
        return viewport;
    // The overlap lies inside the viewport, so it fits the 16-bit fields again.
    return ToRectangle(t_overlap);
}

void TQGdkApplyStrut(const long *items, int32_t screen_width, int32_t screen_height, TQDisplay *x_displays,
                     uindex_t display_count)
{
    const int64_t W = screen_width, H = screen_height;
    // t_kept is the screen without the whole edge strip; t_band is the part of it level with the
    // strut's start and end. The band decides which displays are touched, t_kept what they keep.
    Area t_kept, t_band;
    long t_start, t_end;
    // The thickness runs across the screen; the band along its edge.
    int64_t t_extent, t_band_extent, t_thickness;
    if (items[kLeft] != 0)
    {
        t_thickness = items[kLeft], t_extent = W, t_band_extent = H;
        t_start = items[kLeftStartY], t_end = items[kLeftEndY];
        t_kept = Area{t_thickness, 0, W - t_thickness, H};
        t_band = Area{t_thickness, t_start, W - t_thickness, int64_t(t_end) - t_start};
    }
    else if (items[kRight] != 0)
    {
        t_thickness = items[kRight], t_extent = W, t_band_extent = H;
        t_start = items[kRightStartY], t_end = items[kRightEndY];
        t_kept = Area{0, 0, W - t_thickness, H};
        t_band = Area{0, t_start, W - t_thickness, int64_t(t_end) - t_start};
    }
    else if (items[kTop] != 0)
    {
        t_thickness = items[kTop], t_extent = H, t_band_extent = W;
        t_start = items[kTopStartX], t_end = items[kTopEndX];
        t_kept = Area{0, t_thickness, W, H - t_thickness};
        t_band = Area{t_start, t_thickness, int64_t(t_end) - t_start, H - t_thickness};
    }
    else if (items[kBottom] != 0)
    {
        t_thickness = items[kBottom], t_extent = H, t_band_extent = W;
        t_start = items[kBottomStartX], t_end = items[kBottomEndX];
        t_kept = Area{0, 0, W, H - t_thickness};
        t_band = Area{t_start, 0, int64_t(t_end) - t_start, H - t_thickness};
    }
    else
        return;

    // Checked once for all four edges. A strut as thick as the screen, or one whose start equals
    // its end, leaves an empty band and changes nothing.
    if (t_thickness < 0 || t_thickness > t_extent || !BandIsValid(t_start, t_end, t_band_extent) ||
        IsEmpty(t_band))
        return;
    for (uindex_t i = 0; i < display_count; i++)
    {
        Area t_workarea = FromRectangle(x_displays[i].workarea);
        // With two 1920-pixel displays side by side and a top strut of 30 from 0 to 1919, the
        // second display starts at 1920, misses the band and keeps its full height.
        if (IsEmpty(Intersect(t_workarea, t_band)))
            continue;
        Area t_narrowed = Intersect(t_workarea, t_kept);
        if (IsEmpty(t_narrowed))
            t_narrowed = Area{t_workarea.x, t_workarea.y, 0, 0};
        x_displays[i].workarea = ToRectangle(t_narrowed);
    }
}

namespace
{

// The position that keeps [position, position + size) within [low, high),
// the far edge winning.
int16_t Bound(int32_t position, int32_t size, int32_t low, int32_t high)
{
    // The low edge is applied first so that the high one can override it: size 300 at 50 within 0
    // to 200 ends at -100.
    if (position < low)
        position = low;
    if (position + size > high)
        position = high - size;
    return int16_t(std::clamp<int32_t>(position, INT16_MIN, INT16_MAX));
}

}  // namespace

void TQGdkBoundRect(TQRectangle &x_rect, bool title, uint32_t window_mode, TQRectangle screen_rect,
                    int32_t screen_width, int32_t screen_height)
{
    Area t_bounds =
        window_mode < kTQWindowModeModal ? FromRectangle(screen_rect) : Area{0, 0, screen_width, screen_height};
    int32_t t_top = int32_t(t_bounds.y) + (title ? 16 : 0);
    x_rect.x = Bound(x_rect.x, x_rect.width, int32_t(t_bounds.x), int32_t(t_bounds.x + t_bounds.width));
    x_rect.y = Bound(x_rect.y, x_rect.height, t_top, int32_t(t_bounds.y + t_bounds.height));
}
