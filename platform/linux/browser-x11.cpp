// The browser layer's X11 calls on the page's window, through libX11 bound
// on first use.

#include "platform/linux/browser-x11.h"

#include "browser/posix/cef-x11-seam.h"
#include "platform/linux/library-binder.h"

#include <X11/Xlib.h>

namespace
{

// The list is expanded twice, once into the pointer fields and once into the binding table, so the
// two stay in step when a function is added.
#define TQ_BROWSER_X11_FUNCTIONS(F) F(XGetGeometry) F(XMoveResizeWindow) F(XMapWindow) F(XUnmapWindow) F(XGetWindowAttributes) F(XFlush)

struct BrowserX11Functions
{
    TQ_BROWSER_X11_FUNCTIONS(TQ_BINDER_FIELD)
};
BrowserX11Functions s_fn;
bool s_bound = false;

#define BIND_BROWSER_X11(function) TQ_BINDER_ENTRY(s_fn, function)
const TQBinderFunction kBrowserX11[] = {TQ_BROWSER_X11_FUNCTIONS(BIND_BROWSER_X11)};
// The false marks the library as optional, and s_bound is the flag that tells whether binding
// worked.
const TQBinderLibrary kBrowserX11Library = {
    "x11 browser windows", "libX11.so.6", false, kBrowserX11, sizeof(kBrowserX11) / sizeof(kBrowserX11[0]), &s_bound};

// Gate for the calls below: it gives null when libX11 could not be bound, so a caller must test
// the result before using s_fn. The attempt is made once, and a failure stands for the rest of the
// process.
Display *Bound(void *p_display)
{
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        (void)TQBinderLoad(kBrowserX11Library);
    }
    return s_bound ? static_cast<Display *>(p_display) : nullptr;
}

bool GetGeometry(void *p_display, unsigned long p_window, int32_t &r_x, int32_t &r_y, uint32_t &r_width,
                 uint32_t &r_height)
{
    Display *t_display = Bound(p_display);
    if (t_display == nullptr)
        return false;
    // Xlib wants a place for the root, border and depth as well, though they are dropped here.
    Window t_root = 0;
    int t_x = 0, t_y = 0;
    unsigned int t_width = 0, t_height = 0, t_border = 0, t_depth = 0;
    if (!s_fn.XGetGeometry(t_display, p_window, &t_root, &t_x, &t_y, &t_width, &t_height, &t_border, &t_depth))
        return false;
    // The caller's variables are written only on success. The position is relative to the parent
    // window, not the screen.
    r_x = t_x, r_y = t_y, r_width = t_width, r_height = t_height;
    return true;
}

void MoveResize(void *p_display, unsigned long p_window, int32_t p_x, int32_t p_y, uint32_t p_width,
                uint32_t p_height)
{
    if (Display *t_display = Bound(p_display))
    {
        s_fn.XMoveResizeWindow(t_display, p_window, p_x, p_y, p_width, p_height);
        // Xlib queues requests on the client side; without the flush the change could wait until
        // something else empties the queue.
        s_fn.XFlush(t_display);
    }
}

void Map(void *p_display, unsigned long p_window)
{
    if (Display *t_display = Bound(p_display))
    {
        s_fn.XMapWindow(t_display, p_window);
        s_fn.XFlush(t_display);
    }
}

void Unmap(void *p_display, unsigned long p_window)
{
    if (Display *t_display = Bound(p_display))
    {
        s_fn.XUnmapWindow(t_display, p_window);
        s_fn.XFlush(t_display);
    }
}

bool GetMapped(void *p_display, unsigned long p_window, bool &r_mapped)
{
    Display *t_display = Bound(p_display);
    XWindowAttributes t_attributes = {};
    // The null test comes first, so the unbound function pointer is never called.
    if (t_display == nullptr || !s_fn.XGetWindowAttributes(t_display, p_window, &t_attributes))
        return false;
    // A mapped window with an unmapped ancestor is IsUnviewable, and so counts as mapped here.
    r_mapped = t_attributes.map_state != IsUnmapped;
    return true;
}

// Filled by position, so the order must follow the seam's fields. It has static storage, so the
// address handed out below stays valid.
const TQCefX11Seam kSeam = {GetGeometry, MoveResize, Map, Unmap, GetMapped};

}  // namespace

void TQLinuxRegisterBrowserX11()
{
    TQCefSetX11Seam(&kSeam);
}
