// Copies of the screen: a rectangle of it, a window's area, or the area of
// the window under a point.
#include "platform/linux/gdk-driver.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/geometry.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "platform/linux/gdk-pixels.h"
#include "platform/linux/library-binder.h"

#include <algorithm>
#include <cstdlib>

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

bool IsBandEvent(GdkEvent *event, void *)
{
    switch (event->type)
    {
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_GRAB_BROKEN:
        return true;
    default:
        return false;
    }
}

// The rectangle spanning two points, its size never negative.
GdkRectangle Spanning(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return GdkRectangle{std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

void DrawBand(GdkWindow *root, GdkGC *gc, const GdkRectangle &band)
{
    g_gdk.gdk_draw_rectangle(root, gc, FALSE, band.x, band.y, std::max(band.width - 1, 0),
                             std::max(band.height - 1, 0));
}

// The area the user drags out over the screen with the pointer grabbed,
// shown by a rubber band drawn in xor; a click (at most 3 by 3) gives the
// point where it began with no size, for the window under it. False when
// the grab failed or the drag was abandoned (Escape, a broken grab). The
// server is not grabbed while the band is dragged: input that other clients
// synthesise would wait behind the grab for ever.
bool ChooseArea(TQGdkUIDriver &driver, GdkWindow *root, TQRectangle &r_rect)
{
    GdkDisplay *t_display = driver.getDisplay();
    GdkCursor *t_cursor = g_gdk.gdk_cursor_new_for_display(t_display, GDK_PLUS);
    GdkEventMask t_mask = GdkEventMask(GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
    if (g_gdk.gdk_pointer_grab(root, FALSE, t_mask, nullptr, t_cursor, GDK_CURRENT_TIME) != GDK_GRAB_SUCCESS)
    {
        if (t_cursor != nullptr)
            g_gdk.gdk_cursor_unref(t_cursor);
        return false;
    }
    GdkGCValues t_values{};
    t_values.function = GDK_XOR;
    t_values.foreground.pixel = 0xFFFFFFFF;
    t_values.subwindow_mode = GDK_INCLUDE_INFERIORS;
    GdkGC *t_gc = g_gdk.gdk_gc_new_with_values(
        root, &t_values, GdkGCValuesMask(GDK_GC_FUNCTION | GDK_GC_FOREGROUND | GDK_GC_SUBWINDOW));

    bool t_dragging = false, t_chosen = false, t_done = false;
    int32_t t_start_x = 0, t_start_y = 0;
    GdkRectangle t_band{0, 0, 0, 0};
    while (!t_done)
    {
        g_gdk.gdk_display_sync(t_display);
        GdkEvent *t_event = nullptr;
        // Events already read come first; only then does the wait block.
        if (!driver.takeMatchingEvent(IsBandEvent, t_event, nullptr, false) &&
            !driver.takeMatchingEvent(IsBandEvent, t_event, nullptr, true))
        {
            driver.handlePendingExposes();
            continue;
        }
        switch (t_event->type)
        {
        case GDK_MOTION_NOTIFY:
            if (t_dragging && t_gc != nullptr)
            {
                DrawBand(root, t_gc, t_band);
                t_band = Spanning(t_start_x, t_start_y, int32_t(t_event->motion.x_root), int32_t(t_event->motion.y_root));
                DrawBand(root, t_gc, t_band);
            }
            break;
        case GDK_BUTTON_PRESS:
            t_start_x = int32_t(t_event->button.x_root);
            t_start_y = int32_t(t_event->button.y_root);
            t_band = GdkRectangle{t_start_x, t_start_y, 0, 0};
            if (t_gc != nullptr)
                DrawBand(root, t_gc, t_band);
            t_dragging = true;
            break;
        case GDK_BUTTON_RELEASE:
            if (!t_dragging)
                break;
            if (t_gc != nullptr)
                DrawBand(root, t_gc, t_band);
            t_band = Spanning(t_start_x, t_start_y, int32_t(t_event->button.x_root), int32_t(t_event->button.y_root));
            if (t_band.width <= 3 && t_band.height <= 3)
                t_band.width = t_band.height = 0;
            t_chosen = true;
            t_done = true;
            break;
        case GDK_KEY_PRESS:
            if (t_event->key.keyval == 0xFF1B)
            {
                if (t_dragging && t_gc != nullptr)
                    DrawBand(root, t_gc, t_band);
                t_done = true;
            }
            break;
        default:
            t_done = true;
            break;
        }
        g_gdk.gdk_event_free(t_event);
        driver.handlePendingExposes();
    }
    g_gdk.gdk_display_pointer_ungrab(t_display, GDK_CURRENT_TIME);
    if (t_cursor != nullptr)
        g_gdk.gdk_cursor_unref(t_cursor);
    if (t_gc != nullptr)
        g_gobject.g_object_unref(t_gc);
    g_gdk.gdk_display_flush(t_display);
    if (!t_chosen)
        return false;
    r_rect = TQRectangleMake(int16_t(t_band.x), int16_t(t_band.y), uint16_t(t_band.width), uint16_t(t_band.height));
    return true;
}

}  // namespace

namespace
{

// The rectangle (of the window when there is one) read from the root of a
// screen of the given size: what lies off the screen is not captured.
TQImageBitmap *Capture(TQGdkUIDriver &driver, GdkDisplay *display, GdkWindow *root, int32_t screen_width,
                       int32_t screen_height, TQRectangle rect, GdkWindow *window)
{
    int32_t t_left = rect.x, t_top = rect.y;
    int32_t t_width = rect.width, t_height = rect.height;
    if (window != nullptr)
    {
        if (t_left == kNoRectangle)
            t_left = t_top = 0;
        gint t_x, t_y, t_window_width, t_window_height, t_depth;
        g_gdk.gdk_window_get_geometry(window, &t_x, &t_y, &t_window_width, &t_window_height, &t_depth);
        g_gdk.gdk_window_get_origin(window, &t_x, &t_y);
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
    {
        TQRectangle t_chosen;
        if (!ChooseArea(driver, root, t_chosen))
            return nullptr;
        t_left = t_chosen.x;
        t_top = t_chosen.y;
        t_width = t_chosen.width;
        t_height = t_chosen.height;
        if ((t_width == 0 || t_height == 0) &&
            !WindowAreaAt(display, root, t_left, t_top, t_left, t_top, t_width, t_height))
            return nullptr;
    }
    else if (t_width == 0 || t_height == 0)
    {
        if (!WindowAreaAt(display, root, t_left, t_top, t_left, t_top, t_width, t_height))
            return nullptr;
    }

    int32_t t_right = std::min(t_left + t_width, screen_width);
    int32_t t_bottom = std::min(t_top + t_height, screen_height);
    t_left = std::max(t_left, 0);
    t_top = std::max(t_top, 0);
    if (t_right <= t_left || t_bottom <= t_top)
        return nullptr;

    GdkPixbuf *t_pixbuf = driver.pixbufFromDrawable(root, t_left, t_top, t_right - t_left, t_bottom - t_top);
    if (t_pixbuf == nullptr)
        return nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQGdkPixbufToBitmap(t_pixbuf, t_bitmap))
        t_bitmap = nullptr;
    TQGdkReleasePixbuf(t_pixbuf);
    return t_bitmap;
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
    return Capture(*this, m_display, t_root, getScreenWidth(), getScreenHeight(), rect,
                   reinterpret_cast<GdkWindow *>(window));
}

TQImageBitmap *TQGdkUIDriver::snapshotOnDisplay(TQStringRef display, TQRectangle rect, uint32_t window)
{
    char *t_name = nullptr;
    if (m_display == nullptr || !TQStringConvertToCString(display, t_name))
        return nullptr;
    GdkDisplay *t_display = g_gdk.gdk_display_open(t_name);
    TQMemoryDeallocate(t_name);
    if (t_display == nullptr)
        return nullptr;
    GdkScreen *t_screen = g_gdk.gdk_display_get_default_screen(t_display);
    GdkWindow *t_root = g_gdk.gdk_screen_get_root_window(t_screen);
    g_gdk.gdk_display_sync(t_display);
    GdkWindow *t_window = nullptr;
    if (window != 0)
    {
        // A window that is not there leaves an X error behind, not a crash.
        g_gdk.gdk_error_trap_push();
        t_window = g_gdk.gdk_x11_window_foreign_new_for_display(t_display, Window(window));
        g_gdk.gdk_display_sync(t_display);
        (void)g_gdk.gdk_error_trap_pop();
    }
    TQImageBitmap *t_bitmap = nullptr;
    // Choosing an area is for the program's own display.
    if (t_root != nullptr && (window == 0 || t_window != nullptr) && (window != 0 || rect.x != kNoRectangle))
        t_bitmap = Capture(*this, t_display, t_root, g_gdk.gdk_screen_get_width(t_screen),
                           g_gdk.gdk_screen_get_height(t_screen), rect, t_window);
    if (t_window != nullptr)
        g_gobject.g_object_unref(t_window);
    g_gdk.gdk_display_close(t_display);
    return t_bitmap;
}
