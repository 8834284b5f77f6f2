// Where a stack opened in a window mode goes.
#include "engine/objects/stack/stack-placement.h"

#include "engine/objects/stack/window-mode.h"

namespace
{

// Saturates instead of wrapping: coordinates are summed in 32 bits, and a sum outside the 16-bit
// range sticks at its edge, so 40000 becomes 32767 and not a negative position.
int16_t Clamp16(int32_t value)
{
    return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// An inner length larger than the outer gives a negative offset, so the overhang is split between
// both sides. With start 100, length 300 and inner 200 the result is 150; with inner 400 it is 50.
int32_t CentreOffset(int32_t start, int32_t length, int32_t inner)
{
    return start + (length - inner) / 2;
}

}  // namespace

TQRectangle TQStackPlaceForMode(const TQStackPlacement &p)
{
    TQRectangle t_rect = p.stack;
    const TQRectangle &g = p.given;
    switch (p.mode)
    {
    case 5:
    case 6:
    case 15:
        t_rect.x = Clamp16(CentreOffset(g.x, g.width, t_rect.width));
        t_rect.y = Clamp16(CentreOffset(g.y, g.height, t_rect.height));
        break;
    case 8:
        if (p.position == 1)
            t_rect = g;
        else
        {
            t_rect.x = p.mouse.x;
            t_rect.y = p.mouse.y;
        }
        break;
    case 9:
        // Without that look the menu is laid over the button: its top lies menu_item_offset above
        // the button's middle. With y 200, height 20 and offset 30 it starts at 180.
        if (!p.windows_look)
        {
            t_rect.x = Clamp16(CentreOffset(g.x, g.width, t_rect.width));
            t_rect.y = Clamp16(int32_t(g.y) + g.height / 2 - p.menu_item_offset);
            break;
        }
        [[fallthrough]];
    case 7:
    case 11:
    case 14:
    {
        // The lowest line a pulldown may reach, 7 above the end of the working area: 993 for an
        // area from 0 to 1000.
        int32_t t_bottom = p.work_top + p.work_height - 7;
        t_rect.x = g.x;
        // Below is the first choice, and also the last resort when above has no room either. In an
        // area from 0 to 1000, a menu 200 high under a button at y 900, height 20, would end at
        // 1120, past 993; above it starts at 700, clear of 8, so it goes there.
        if (int32_t(g.y) + g.height + t_rect.height < t_bottom || p.work_top + 8 >= int32_t(g.y) - t_rect.height)
            t_rect.y = Clamp16(int32_t(g.y) + g.height);
        else
            t_rect.y = Clamp16(int32_t(g.y) - t_rect.height);
        break;
    }
    case 10:
        // Beside the item, tops aligned, from the item moved 4 left and up.
        t_rect.x = Clamp16(int32_t(g.x) - 4 + g.width);
        t_rect.y = Clamp16(int32_t(g.y) - 4);
        break;
    case 13:
        if (!p.has_parent)
            break;
        if (p.position == 7 || p.position == 8)
        {
            // The size is cut before centring, because the offset is worked out from the width
            // that remains.
            if (t_rect.width > p.parent_width)
                t_rect.width = p.parent_width;
            t_rect.x = Clamp16(CentreOffset(g.x, g.width, t_rect.width));
            t_rect.y = p.position == 7 ? Clamp16(int32_t(g.y) - 25 - t_rect.height)
                                       : Clamp16(int32_t(g.y) + g.height + 25);
        }
        else
        {
            if (t_rect.height > p.parent_height)
                t_rect.height = p.parent_height;
            t_rect.y = Clamp16(CentreOffset(g.y, g.height, t_rect.height));
            t_rect.x = p.position == 5 ? Clamp16(int32_t(g.x) + g.width + 18)
                                       : Clamp16(int32_t(g.x) - 18 - t_rect.width);
        }
        break;
    default:
        break;
    }
    return t_rect;
}

TQMenuFit TQStackFitMenu(const TQRectangle &menu, const TQRectangle &given, int32_t mode, const TQRectangle &work,
                         bool scrolling)
{
    TQMenuFit t_fit{menu, false};
    TQRectangle &r = t_fit.rect;
    const int32_t T = work.y, H = work.height, L = work.x, W = work.width;
    bool t_moved_v = false, t_moved_h = false;
    if (r.y <= T + 7)
    {
        r.y = Clamp16(T + 8);
        t_moved_v = true;
    }
    // Tested on the position the top check may have just changed, so a menu too tall for the area
    // passes through both corrections.
    if (int32_t(r.y) + r.height >= T + H - 7)
    {
        if (r.height < H - 15)
            r.y = Clamp16(T + H - r.height - 8);
        else
        {
            r.y = Clamp16(T + 8);
            r.height = uint16_t(H > 16 ? H - 16 : 0);
        }
        t_moved_v = true;
    }
    if (r.x <= L + 7)
    {
        r.x = Clamp16(L + 8);
        t_moved_h = true;
    }
    if (int32_t(r.x) + r.width >= L + W - 7)
    {
        r.x = Clamp16(L + W - r.width - 8);
        t_moved_h = true;
    }
    if (t_moved_v)
    {
        // A popup stays where the edges pushed it; the other modes are fitted again to the side of
        // the given rectangle that has room.
        if (mode == kTQWindowModePopup)
            t_fit.limit_height = scrolling;
        else
        {
            int32_t t_bottom = int32_t(r.y) + r.height;
            if (given.y < T + H / 2)
            {
                // Just below the rectangle, the bottom kept.
                int32_t t_top = int32_t(given.y) + given.height;
                r.y = Clamp16(t_top);
                r.height = uint16_t(t_bottom > t_top ? t_bottom - t_top : 0);
            }
            else if (int32_t(given.y) - r.height > T + 7)
                r.y = Clamp16(int32_t(given.y) - r.height);
            else
            {
                // Ending at the rectangle: what lies above it.
                r.y = Clamp16(T + 8);
                r.height = uint16_t(given.y > T + 8 ? given.y - (T + 8) : 0);
            }
            t_fit.limit_height = scrolling;
        }
    }
    if (mode == kTQWindowModeCascade)
    {
        // The submenu flips to the left side, overlapping the item by 4: with the item at x 500
        // and a width of 200 it starts at 304 and ends at 504.
        if (t_moved_h)
            r.x = Clamp16(int32_t(given.x) + 4 - r.width);
        if (t_moved_v)
            r.y = int32_t(given.y) + given.height / 2 < T + H / 2 ? Clamp16(int32_t(given.y) - 2)
                                                                  : Clamp16(int32_t(r.y) + given.height + 2);
    }
    return t_fit;
}
