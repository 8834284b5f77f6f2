// Copies of the screen: a rectangle of it, a window's area, or the area of
// the window under a point.
#include "platform/linux/gdk-driver.h"

#include "engine/objects/image/image-bitmap.h"
#include "engine/runtime/event-queue.h"
#include "platform/linux/gdk-pixels.h"
#include "platform/linux/library-binder.h"

#include <algorithm>

namespace
{

// x at this value means no rectangle was given.
constexpr int16_t kNoRectangle = -32768;
constexpr uint32_t kModifierControl = 0x02;

#define TQ_SNAPSHOT_X11_FUNCTIONS(F) F(XTranslateCoordinates) F(XGetGeometry)

struct SnapshotFunctions
{
    TQ_SNAPSHOT_X11_FUNCTIONS(TQ_BINDER_FIELD)
};
SnapshotFunctions s_fn;
bool s_x11_bound = false;

#define BIND_SNAPSHOT(function) TQ_BINDER_ENTRY(s_fn, function)
const TQBinderFunction kSnapshotX11[] = {TQ_SNAPSHOT_X11_FUNCTIONS(BIND_SNAPSHOT)};
const TQBinderLibrary kSnapshotX11Library = {
    "x11 windows", "libX11.so.6", false, kSnapshotX11, sizeof(kSnapshotX11) / sizeof(kSnapshotX11[0]), &s_x11_bound};

// The area of the window under the root point: the top-level window's inner
// window, or with Control the top-level frame itself; the root's when no
// window lies there. Found without moving the pointer.
bool WindowAreaAt(GdkDisplay *display, GdkWindow *root, int32_t x, int32_t y, int32_t &r_left, int32_t &r_top,
                  int32_t &r_width, int32_t &r_height)
{
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        (void)TQBinderLoad(kSnapshotX11Library);
    }
    if (!s_x11_bound)
        return false;
    Display *t_display = g_gdk.gdk_x11_display_get_xdisplay(display);
    Window t_root = Window(g_gdk.gdk_x11_drawable_get_xid(root));
    Window t_found = t_root;
    int t_x = 0, t_y = 0;
    Window t_child = None;
    if (s_fn.XTranslateCoordinates(t_display, t_root, t_root, x, y, &t_x, &t_y, &t_child) && t_child != None)
    {
        t_found = t_child;
        if ((g_modifier_state & kModifierControl) == 0 &&
            s_fn.XTranslateCoordinates(t_display, t_root, t_found, x, y, &t_x, &t_y, &t_child) && t_child != None)
            t_found = t_child;
    }
    Window t_parent_root;
    int t_ignored_x, t_ignored_y;
    unsigned int t_width = 0, t_height = 0, t_border, t_depth;
    if (!s_fn.XGetGeometry(t_display, t_found, &t_parent_root, &t_ignored_x, &t_ignored_y, &t_width, &t_height,
                           &t_border, &t_depth) ||
        !s_fn.XTranslateCoordinates(t_display, t_found, t_root, 0, 0, &t_x, &t_y, &t_child))
        return false;
    r_left = t_x;
    r_top = t_y;
    r_width = int32_t(t_width);
    r_height = int32_t(t_height);
    return true;
}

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
    else if (t_left == kNoRectangle)
        // Choosing the area with the mouse is not offered: nothing is
        // captured.
        return nullptr;
    else if (t_width == 0 || t_height == 0)
    {
        if (!WindowAreaAt(m_display, t_root, t_left, t_top, t_left, t_top, t_width, t_height))
            return nullptr;
    }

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
