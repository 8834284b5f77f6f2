// Copies of the screen: a rectangle of it, or a window's area.
#include "platform/linux/gdk-driver.h"

#include "engine/objects/image/image-bitmap.h"
#include "platform/linux/gdk-pixels.h"

#include <algorithm>

namespace
{

// x at this value means no rectangle was given.
constexpr int16_t kNoRectangle = -32768;

}  // namespace

TQImageBitmap *TQGdkUIDriver::snapshot(TQRectangle rect, TQWindowId window)
{
    if (m_display == nullptr)
        return nullptr;
    GdkWindow *t_root = reinterpret_cast<GdkWindow *>(getRootWindow());
    if (t_root == nullptr)
        return nullptr;
    g_gdk.gdk_display_sync(m_display);

    int32_t t_left = rect.x, t_top = rect.y;
    int32_t t_width = rect.width, t_height = rect.height;
    if (window != 0)
    {
        GdkWindow *t_window = reinterpret_cast<GdkWindow *>(window);
        if (t_left == kNoRectangle)
            t_left = t_top = 0;
        gint t_x, t_y, t_window_width, t_window_height, t_depth;
        g_gdk.gdk_window_get_geometry(t_window, &t_x, &t_y, &t_window_width, &t_window_height, &t_depth);
        g_gdk.gdk_window_get_origin(t_window, &t_x, &t_y);
        if (t_width != 0 && t_height != 0)
        {
            t_left += t_x;
            t_top += t_y;
        }
        else
        {
            t_left = t_x;
            t_top = t_y;
            t_width = t_window_width;
            t_height = t_window_height;
        }
    }
    else if (t_left == kNoRectangle || t_width == 0 || t_height == 0)
        // Choosing the area with the mouse, and the window found under a
        // point, are not offered: nothing is captured.
        return nullptr;

    // What lies off the screen is not captured.
    int32_t t_right = std::min(t_left + t_width, getScreenWidth());
    int32_t t_bottom = std::min(t_top + t_height, getScreenHeight());
    t_left = std::max(t_left, 0);
    t_top = std::max(t_top, 0);
    if (t_right <= t_left || t_bottom <= t_top)
        return nullptr;

    GdkPixbuf *t_pixbuf = pixbufFromDrawable(t_root, t_left, t_top, t_right - t_left, t_bottom - t_top);
    if (t_pixbuf == nullptr)
        return nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQGdkPixbufToBitmap(t_pixbuf, t_bitmap))
        t_bitmap = nullptr;
    TQGdkReleasePixbuf(t_pixbuf);
    return t_bitmap;
}
