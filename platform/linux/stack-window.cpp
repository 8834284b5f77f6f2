/*
 * Implements the stack window operations of the engine on GDK 2, with direct Xlib calls where GDK
 * falls short. Creating a window binds the extra GDK, X11 and GLib functions, makes the window and
 * its paint surface and stores both in the stack; the other operations look the window up from the
 * stack again and do nothing, or answer from the stack's own rectangle, when there is none.
 * Geometry passes through one routine that sets the size limits before it moves or resizes. Window
 * shapes are kept as an alpha mask plus a one-bit bitmap made from it. The engine reaches all this
 * through the constant table near the end.
 */
#include "platform/linux/stack-window.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "platform/linux/gdk-driver.h"
#include "platform/linux/stack-surface.h"
#include "platform/linux/stack-window-library.h"

#include <new>

// The pointers start as null and may be called only after TQStackWindowLibraryBind has succeeded.
TQStackWindowFunctions g_stack_window;

// The mask's alpha, and the X bitmap made of it that shapes the window.
struct TQStackWindowShape
{
    // Owned by the record and freed with it in FreeWindowShape.
    TQWindowShapeMask *mask;
    GdkBitmap *pixmap;
    // Tells FreeWindowShape whether the bitmap is to be released together with the record.
    bool owns_pixmap;
};

// Packs alpha into the X bitmap layout: one bit per pixel, lowest bit leftmost, each row padded to
// a whole byte. Any alpha above 0 counts as inside. With width 10 a row takes (10 + 7) / 8 = 2
// bytes, and pixel 9 sets bit 1 of the second byte. r_bits must hold height times that row size.
void TQStackWindowShapeBits(const uint8_t *alpha, uint32_t width, uint32_t height, uint32_t stride, uint8_t *r_bits)
{
    uint32_t t_row = (width + 7) / 8;
    for (uint32_t y = 0; y < height; y++)
    {
        const uint8_t *t_in = alpha + size_t(y) * stride;
        uint8_t *t_out = r_bits + size_t(y) * t_row;
        // The row is cleared first because the loop below only sets bits, and the caller's buffer
        // arrives uninitialized.
        for (uint32_t i = 0; i < t_row; i++)
            t_out[i] = 0;
        for (uint32_t x = 0; x < width; x++)
            if (t_in[x] != 0)
                t_out[x / 8] = uint8_t(t_out[x / 8] | (1u << (x % 8)));
    }
}

namespace
{

// These are the bit values of GdkWMDecoration, to which the combined value is cast. GDK's bit 1,
// meaning "all", is left out because it inverts the sense of the others.
constexpr uint32_t kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                   kDecorMaximize = 64;
// The bit values of GdkWMFunction, likewise without its "all" bit.
constexpr uint32_t kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;

// Stack flag bit 20: the window manager places windows not positioned by
// the script.
constexpr uint32_t kFlagWindowManagerPlacement = 0x100000;
// SyncWindowRect clears this flag and the next one for an open stack.
constexpr uint32_t kFlagRectPending = 0x800000;
constexpr uint32_t kFlagSyncing = 0x40000000;

// The same name lists declare the fields of TQStackWindowFunctions, so a function added to a list
// gets both its field and its binder entry.
#define BIND_WINDOW(function) TQ_BINDER_ENTRY(g_stack_window, function)
const TQBinderFunction kGdkWindow[] = {TQ_STACK_WINDOW_GDK_FUNCTIONS(BIND_WINDOW)};
const TQBinderFunction kX11Window[] = {TQ_STACK_WINDOW_X11_FUNCTIONS(BIND_WINDOW)};
const TQBinderFunction kGLibWindow[] = {TQ_STACK_WINDOW_GLIB_FUNCTIONS(BIND_WINDOW)};
#undef BIND_WINDOW

// Becomes true only when all three tables are bound, and is not reset afterwards.
bool s_bound = false;
const TQBinderLibrary kGdkWindowLibrary{"gdk", "libgdk-x11-2.0.so.0", false, kGdkWindow,
                                        sizeof kGdkWindow / sizeof kGdkWindow[0], nullptr};
const TQBinderLibrary kX11WindowLibrary{"x11", "libX11.so.6", false, kX11Window,
                                        sizeof kX11Window / sizeof kX11Window[0], nullptr};
const TQBinderLibrary kGLibWindowLibrary{"glib", "libglib-2.0.so.0", false, kGLibWindow,
                                         sizeof kGLibWindow / sizeof kGLibWindow[0], nullptr};

GdkWindow *AsWindow(TQWindowId window)
{
    return reinterpret_cast<GdkWindow *>(window);
}

TQWindowId AsId(GdkWindow *window)
{
    return reinterpret_cast<TQWindowId>(window);
}

// The desktop driver with its display open; null when headless.
TQGdkUIDriver *Driver()
{
    // Unlike WindowOf this does not ask for the bound library, because CreateWindow needs the
    // driver before it binds.
    if (g_no_ui || g_ui_driver == nullptr)
        return nullptr;
    TQGdkUIDriver *t_driver = static_cast<TQGdkUIDriver *>(g_ui_driver);
    return t_driver->getDisplay() != nullptr ? t_driver : nullptr;
}

// The stack's window when it has one and the desktop is there.
GdkWindow *WindowOf(TQStack *stack)
{
    // A window returned from here means that the display is open and the functions of
    // g_stack_window can be called; the operations below rest on that single check.
    return stack != nullptr && stack->hasWindow() && Driver() != nullptr && TQStackWindowLibraryBound()
               ? AsWindow(stack->getWindow())
               : nullptr;
}

bool IsResizable(TQStack *stack)
{
    return (stack->getFlags() & kTQStackFlagResizable) != 0;
}

TQRectangle CurrentWindowRect(GdkWindow *window)
{
    // Stays all zero when there is no driver to ask.
    TQRectangle t_rect{0, 0, 0, 0};
    if (Driver() != nullptr)
        (void)Driver()->getWindowGeometry(AsId(window), t_rect);
    return t_rect;
}

// With a place the window's position and size are marked as the user's.
void SetGeometryHints(GdkWindow *window, uint16_t min_width, uint16_t min_height, uint16_t max_width,
                      uint16_t max_height, const TQRectangle *user_place)
{
    GdkGeometry t_geometry{};
    t_geometry.min_width = min_width;
    t_geometry.min_height = min_height;
    t_geometry.max_width = max_width;
    t_geometry.max_height = max_height;
    // Static gravity makes positions refer to the window's own area, not to the frame the window
    // manager adds, so the stack's rectangle can be used unchanged.
    t_geometry.win_gravity = GDK_GRAVITY_STATIC;
    uint32_t t_mask = GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE | GDK_HINT_WIN_GRAVITY;
    if (user_place != nullptr)
        t_mask |= GDK_HINT_USER_POS | GDK_HINT_USER_SIZE;
    g_stack_window.gdk_window_set_geometry_hints(window, &t_geometry, GdkWindowHints(t_mask));
    if (user_place == nullptr)
        return;
    // GDK marks the place and size as given but leaves their values unset:
    // the window manager would read whatever its stack held.
    Display *t_display = g_stack_window.gdk_x11_drawable_get_xdisplay(window);
    // XSetWMNormalHints replaces the whole property, so the hints GDK has just written are read
    // back and only the place and size filled in. Starting from empty hints would lose the size
    // limits and gravity.
    Window t_window = g_gdk.gdk_x11_drawable_get_xid(window);
    XSizeHints t_hints{};
    long t_supplied = 0;
    // Zero means the window has no such property, which leaves nothing to complete.
    if (g_stack_window.XGetWMNormalHints(t_display, t_window, &t_hints, &t_supplied) == 0)
        return;
    t_hints.x = user_place->x;
    t_hints.y = user_place->y;
    t_hints.width = user_place->width;
    t_hints.height = user_place->height;
    g_stack_window.XSetWMNormalHints(t_display, t_window, &t_hints);
}

// Returns the rectangle the window had before the change, or the requested one when the stack has
// no window.
TQRectangle SetWindowRectWithLimits(TQStack *stack, const TQRectangle &rect, uint16_t min_width, uint16_t min_height,
                                    uint16_t max_width, uint16_t max_height)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr)
        return rect;
    TQRectangle t_old = CurrentWindowRect(t_window);
    // The window manager chooses the place only while the stack has the flag and has not been
    // moved. In that case no position and no hints are sent, just a changed size.
    bool t_placed_by_manager = (stack->getFlags() & kFlagWindowManagerPlacement) != 0 &&
                               (stack->getState() & kTQStackStateMoved) == 0;
    bool t_resized = t_old.width != rect.width || t_old.height != rect.height;
    if (!t_placed_by_manager)
    {
        // A window that cannot be resized gets equal minimum and maximum: for 400 by 300 both
        // limits are 400 by 300. The hints therefore have to go out before the resize, or the
        // window manager could hold the window to its former size.
        if (IsResizable(stack))
            SetGeometryHints(t_window, min_width, min_height, max_width, max_height, &rect);
        else
            SetGeometryHints(t_window, rect.width, rect.height, rect.width, rect.height, &rect);
        // Sends the smallest request that does the job. From (10, 10, 200, 100) to (10, 10, 300,
        // 100) it only resizes, to (50, 10, 200, 100) it only moves, and for an equal rectangle it
        // sends neither.
        if (rect.x == t_old.x && rect.y == t_old.y)
        {
            if (t_resized)
                g_gdk.gdk_window_resize(t_window, rect.width, rect.height);
        }
        else if (!t_resized)
            g_stack_window.gdk_window_move(t_window, rect.x, rect.y);
        else
            g_gdk.gdk_window_move_resize(t_window, rect.x, rect.y, rect.width, rect.height);
    }
    else if (t_resized)
        g_gdk.gdk_window_resize(t_window, rect.width, rect.height);
    // Repeated on every call, so the window's fullscreen state follows the stack's flag whenever
    // the rectangle is set.
    if ((stack->getStackFlags() & kTQStackFlag2Fullscreen) != 0)
        g_stack_window.gdk_window_fullscreen(t_window);
    else
        g_stack_window.gdk_window_unfullscreen(t_window);
    return t_old;
}

// A size of 0 takes the default.
TQRectangle WindowRectOf(TQStack *stack)
{
    // Uses the driver without a test; callers have already established that there is one.
    TQRectangle t_rect = g_ui_driver->logicalToScreenRect(stack->getRect());
    if (t_rect.width == 0)
        t_rect.width = kTQStackWindowDefaultWidth;
    if (t_rect.height == 0)
        t_rect.height = kTQStackWindowDefaultHeight;
    return t_rect;
}

// Names the window's class after the first stack of the dispatcher, whichever stack the window
// belongs to, so that desktops can group the program's windows together. Without such a stack or
// name the hint stays unset.
void SetClassHint(GdkWindow *window)
{
    TQStack *t_main = g_dispatch != nullptr ? g_dispatch->getStacks() : nullptr;
    if (t_main == nullptr || t_main->getName() == nullptr)
        return;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToNative(TQNameGetString(t_main->getName()), t_chars, t_count))
        return;
    char *t_name = reinterpret_cast<char *>(t_chars);
    // One string serves as both instance and class name. Xlib copies it into the window property,
    // so the buffer can be freed after the call.
    XClassHint t_hint{t_name, t_name};
    g_stack_window.XSetClassHint(g_stack_window.gdk_x11_drawable_get_xdisplay(window),
                                 g_gdk.gdk_x11_drawable_get_xid(window), &t_hint);
    TQMemoryDeallocate(t_chars);
}

// ---- the seam ----

bool CreateWindow(TQStack *stack)
{
    // The library is bound here, before the window exists, because WindowOf finds no window until
    // that is done.
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr || !TQStackWindowLibraryBind())
        return false;
    TQRectangle t_rect = WindowRectOf(stack);
    GdkWindowAttr t_attributes{};
    t_attributes.x = t_rect.x;
    t_attributes.y = t_rect.y;
    t_attributes.width = t_rect.width;
    t_attributes.height = t_rect.height;
    t_attributes.wclass = GDK_INPUT_OUTPUT;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    t_attributes.visual = t_driver->getVisual();
    // With the motion hint bit GDK would hold back further pointer motion until asked for it, so
    // it is the one bit removed.
    t_attributes.event_mask = GDK_ALL_EVENTS_MASK & ~GDK_POINTER_MOTION_HINT_MASK;
    // The last argument flags just the optional attributes in use; GDK reads size, class, type and
    // event mask regardless.
    GdkWindow *t_window = g_gdk.gdk_window_new(g_gdk.gdk_screen_get_root_window(g_gdk.gdk_display_get_default_screen(
                                                   t_driver->getDisplay())),
                                               &t_attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_VISUAL);
    if (t_window == nullptr)
        return false;
    // Allocated before the stack learns of the window, so a failure has only the GDK window to
    // undo.
    TQLinuxStackSurface *t_surface = new (std::nothrow) TQLinuxStackSurface(stack);
    if (t_surface == nullptr)
    {
        g_gdk.gdk_window_destroy(t_window);
        return false;
    }
    // The stack must hold the window before its rectangle is set, since SetWindowRectWithLimits
    // looks it up through the stack.
    stack->setWindow(AsId(t_window));
    stack->setWindowSurface(t_surface);
    (void)SetWindowRectWithLimits(stack, t_rect, stack->getMinWidth(), stack->getMinHeight(), stack->getMaxWidth(),
                                  stack->getMaxHeight());
    g_stack_window.gdk_window_register_dnd(t_window);
    // Being transient for the backdrop asks the window manager to keep the window above it.
    if (t_driver->getBackdropWindow() != nullptr)
        g_gdk.gdk_window_set_transient_for(t_window, t_driver->getBackdropWindow());
    // A shape found gives the window its mask at once.
    (void)stack->loadWindowShape();
    g_stack_window.gdk_notify_startup_complete();
    // Waits until the X server has handled the requests so far, so the window exists there when
    // the caller goes on.
    g_gdk.gdk_display_sync(t_driver->getDisplay());
    return true;
}

void DestroyWindow(TQStack *stack)
{
    // Only the surface made with the window is the platform's to free.
    TQLinuxStackSurface *t_surface = dynamic_cast<TQLinuxStackSurface *>(stack->getWindowSurface());
    if (t_surface != nullptr)
    {
        // Detached before the delete so the stack does not keep a pointer to a freed surface.
        stack->setWindowSurface(nullptr);
        delete t_surface;
    }
    if (stack->hasWindow() && g_ui_driver != nullptr)
        g_ui_driver->destroyWindow(stack->getWindow());
    // The id is cleared even when no driver was left to destroy the window.
    stack->setWindow(0);
}

void ApplySizeHints(TQStack *stack)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr || stack->getOpenCount() == 0)
        return;
    // Passing no place updates the limits alone, without declaring the current position and size
    // to be the user's choice.
    if (IsResizable(stack))
        SetGeometryHints(t_window, stack->getMinWidth(), stack->getMinHeight(), stack->getMaxWidth(),
                         stack->getMaxHeight(), nullptr);
    else
    {
        TQRectangle t_rect = g_ui_driver->logicalToScreenRect(stack->getRect());
        SetGeometryHints(t_window, t_rect.width, t_rect.height, t_rect.width, t_rect.height, nullptr);
    }
}

void ApplyWindowAttributes(TQStack *stack, const TQWindowStyle &style)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr || stack->getOpenCount() == 0)
        return;
    g_stack_window.gdk_window_set_type_hint(t_window, GdkWindowTypeHint(TQStackWindowTypeHint(style.kind)));
    // An unmanaged window bypasses the window manager, which then neither places nor decorates it.
    g_stack_window.gdk_window_set_override_redirect(t_window, !style.managed);
    if (Driver()->getGroupLeader() != nullptr)
        g_stack_window.gdk_window_set_group(t_window, Driver()->getGroupLeader());
    SetClassHint(t_window);
    TQWindowManagerHints t_hints = TQStackWindowManagerHints(style);
    g_gdk.gdk_window_set_decorations(t_window, GdkWMDecoration(t_hints.decorations));
    g_gdk.gdk_window_set_functions(t_window, GdkWMFunction(t_hints.functions));
    if (style.keep_above)
        g_stack_window.gdk_window_set_keep_above(t_window, true);
    // Comes last and covers the case of a stack whose resizable flag differs from what the earlier
    // hints assumed.
    ApplySizeHints(stack);
}

TQRectangle SetWindowRect(TQStack *stack, const TQRectangle &rect)
{
    return SetWindowRectWithLimits(stack, rect, stack->getMinWidth(), stack->getMinHeight(), stack->getMaxWidth(),
                                   stack->getMaxHeight());
}

TQRectangle GetWindowRect(TQStack *stack)
{
    GdkWindow *t_window = WindowOf(stack);
    return t_window != nullptr ? CurrentWindowRect(t_window) : stack->getRect();
}

TQRectangle GetWindowFrameRect(TQStack *stack)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr)
        return stack->getRect();
    GdkRectangle t_frame{};
    g_stack_window.gdk_window_get_frame_extents(t_window, &t_frame);
    TQRectangle t_result{int16_t(t_frame.x), int16_t(t_frame.y), uint16_t(t_frame.width), uint16_t(t_frame.height)};
    // While the screen is locked the frame is predicted: the frame's offset from the window is
    // applied to the stack's rectangle. Frame (95, 70, 410, 335) around window (100, 100, 400,
    // 300), with the stack now at (200, 150, 500, 300), gives (195, 120, 510, 335).
    if (TQRedrawIsScreenLocked())
    {
        // The window may not show the stack's new rectangle yet.
        TQRectangle t_window_rect = CurrentWindowRect(t_window);
        TQRectangle t_stack = stack->getRect();
        t_result.x = int16_t(t_frame.x + t_stack.x - t_window_rect.x);
        t_result.y = int16_t(t_frame.y + t_stack.y - t_window_rect.y);
        t_result.width = uint16_t(t_frame.width + t_stack.width - t_window_rect.width);
        t_result.height = uint16_t(t_frame.height + t_stack.height - t_window_rect.height);
    }
    return t_result;
}

// Brings the window to the stack's rectangle and ends the pending state. An open stack without a
// window has its flags cleared too, whereas a closed stack keeps them.
void SyncWindowRect(TQStack *stack)
{
    if (stack->getOpenCount() == 0)
        return;
    if (WindowOf(stack) != nullptr)
        (void)SetWindowRect(stack, WindowRectOf(stack));
    stack->setFlag(false, kFlagRectPending);
    stack->setFlag(false, kFlagSyncing);
}

// GDK 2 reads the owner's state without checking it: no owner (a dialog
// opened while no other stack has a window) leaves the hint unset.
void SetOwner(GdkWindow *window, TQWindowId owner)
{
    if (owner != 0)
        g_gdk.gdk_window_set_transient_for(window, AsWindow(owner));
}

void ShowWindow(TQStack *stack, const TQWindowStyle &style, TQWindowId modal_owner)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    // Done before the window is shown, so that it appears at its final place and size.
    SyncWindowRect(stack);
    g_ui_driver->showWindow(stack->getWindow());
    if (style.modal)
    {
        SetOwner(t_window, modal_owner);
        g_stack_window.gdk_window_set_modal_hint(t_window, true);
    }
    // A restack: the attributes were applied before the stack joined the
    // open stacks, so a palette opening now is kept in front only here.
    (void)g_open_stacks.raisePalettes(nullptr);
}

void SetWindowOpacity(TQStack *stack, uint8_t opacity)
{
    if (GdkWindow *t_window = WindowOf(stack))
        g_stack_window.gdk_window_set_opacity(t_window, TQStackWindowOpacity(opacity));
}

void SetWindowInputEnabled(TQStack *stack, bool enabled)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    // A disabled window still receives exposures, structure and property changes, so it goes on
    // repainting and tracking its state while keys and mouse are withheld. The enabled mask has to
    // match the one CreateWindow uses.
    uint32_t t_mask = enabled ? uint32_t(GDK_ALL_EVENTS_MASK & ~GDK_POINTER_MOTION_HINT_MASK)
                              : uint32_t(GDK_EXPOSURE_MASK | GDK_STRUCTURE_MASK | GDK_PROPERTY_CHANGE_MASK);
    g_stack_window.gdk_window_set_events(t_window, GdkEventMask(t_mask));
}

// Yields either a complete record, owning mask and bitmap, or null with everything made so far
// freed again.
TQStackWindowShape *CreateWindowShape(const TQImageBitmap *bitmap)
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr || !TQStackWindowLibraryBind())
        return nullptr;
    TQWindowShapeMask *t_mask = TQWindowShapeMaskCreate(bitmap);
    if (t_mask == nullptr)
        return nullptr;
    TQStackWindowShape *t_shape = new (std::nothrow) TQStackWindowShape{t_mask, nullptr, false};
    if (t_shape != nullptr)
    {
        t_shape->pixmap = TQStackWindowShapeBitmap(*t_mask);
        t_shape->owns_pixmap = t_shape->pixmap != nullptr;
    }
    // Covers both a failed record and a failed bitmap. Deleting a null record is harmless, and the
    // mask needs its own call because deleting the record does not free it.
    if (t_shape == nullptr || t_shape->pixmap == nullptr)
    {
        delete t_shape;
        TQWindowShapeMaskDestroy(t_mask);
        return nullptr;
    }
    return t_shape;
}

void FreeWindowShape(TQStackWindowShape *shape)
{
    TQWindowShapeMaskDestroy(shape->mask);
    // The bitmap is released through the driver, so this step is skipped once the display is gone;
    // mask and record are freed either way.
    if (shape->owns_pixmap && Driver() != nullptr)
    {
        void *t_pixmap = shape->pixmap;
        Driver()->releaseGObject(t_pixmap);
    }
    delete shape;
}

void ApplyWindowShape(TQStack *stack)
{
    GdkWindow *t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    // A null bitmap removes any earlier shape and makes the window rectangular again.
    g_stack_window.gdk_window_shape_combine_mask(t_window, t_shape != nullptr ? t_shape->pixmap : nullptr, 0, 0);
}

void SetTransientFor(TQWindowId window, TQWindowId owner)
{
    if (window != 0 && Driver() != nullptr)
        SetOwner(AsWindow(window), owner);
}

// Icons, the modified mark, ignored mouse events, the document file name
// and deactivation show nothing on this desktop.
void StackChanged(TQStack *, uint32_t) {}

// The surface made with the window paints for its new stack.
void WindowTakenOver(TQStack *stack)
{
    // The surface finds the window it paints into through its stack pointer, so the pointer has to
    // follow the window to the new stack. Surfaces of another type are left alone.
    if (TQLinuxStackSurface *t_surface = dynamic_cast<TQLinuxStackSurface *>(stack->getWindowSurface()))
        t_surface->setStack(stack);
}

// Positional like the other seam tables: the order has to match the fields of TQStackPlatformSeam.
// The two redraw entries come from stack-surface.cpp.
const TQStackPlatformSeam kSeam = {
    CreateWindow,       ApplyWindowAttributes,    SyncWindowRect,        SetWindowRect,
    GetWindowRect,      GetWindowFrameRect,       ShowWindow,            SetWindowOpacity,
    SetWindowInputEnabled, ApplySizeHints,        CreateWindowShape,     FreeWindowShape,
    ApplyWindowShape,   TQLinuxStackRedrawRegion,
    TQLinuxStackUpdateWithCallback, SetTransientFor, StackChanged,       DestroyWindow,
    WindowTakenOver,
};

}  // namespace

bool TQStackWindowLibraryBind()
{
    // Stops at the first table that fails. As s_bound then stays false, the next call tries all
    // three again.
    if (!s_bound)
        s_bound = TQBinderLoad(kGdkWindowLibrary) && TQBinderLoad(kX11WindowLibrary) && TQBinderLoad(kGLibWindowLibrary);
    return s_bound;
}

bool TQStackWindowLibraryBound()
{
    return s_bound;
}

// Decorations say what the frame shows, functions what the user may do, and the two are
// independent. A style with only title bar, movable and closable set gives decorations 8 and
// functions 4 + 32 = 36.
TQWindowManagerHints TQStackWindowManagerHints(const TQWindowStyle &style)
{
    TQWindowManagerHints t_hints{0, 0};
    t_hints.decorations = (style.border ? kDecorBorder : 0) | (style.resize_handles ? kDecorResize : 0) |
                          (style.title_bar ? kDecorTitle : 0) | (style.menu ? kDecorMenu : 0) |
                          (style.minimise_button ? kDecorMinimize : 0) | (style.maximise_button ? kDecorMaximize : 0);
    t_hints.functions = (style.resizable ? kFuncResize : 0) | (style.movable ? kFuncMove : 0) |
                        (style.minimisable ? kFuncMinimize : 0) | (style.maximisable ? kFuncMaximize : 0) |
                        (style.closable ? kFuncClose : 0);
    return t_hints;
}

int32_t TQStackWindowTypeHint(TQWindowKind kind)
{
    switch (kind)
    {
    case TQWindowKind::kDocument:
        return GDK_WINDOW_TYPE_HINT_NORMAL;
    case TQWindowKind::kPalette:
        return GDK_WINDOW_TYPE_HINT_UTILITY;
    case TQWindowKind::kDialog:
        return GDK_WINDOW_TYPE_HINT_DIALOG;
    case TQWindowKind::kDropdownMenu:
        return GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU;
    case TQWindowKind::kPopupMenu:
        return GDK_WINDOW_TYPE_HINT_POPUP_MENU;
    case TQWindowKind::kComboList:
        return GDK_WINDOW_TYPE_HINT_COMBO;
    case TQWindowKind::kTooltip:
        return GDK_WINDOW_TYPE_HINT_TOOLTIP;
    }
    // Reached only by a value outside the listed kinds, which is treated as an ordinary window.
    return GDK_WINDOW_TYPE_HINT_NORMAL;
}

double TQStackWindowOpacity(uint8_t level)
{
    // Maps 0..255 onto GDK's 0.0..1.0; level 51 gives 0.2.
    return level == 255 ? 1.0 : double(level) / 255.0;
}

void TQLinuxStackWindowStateChanged(GdkEvent *event)
{
    // Other state changes, such as maximizing, are ignored, as is any event that arrives before
    // there is a dispatcher.
    if ((event->window_state.changed_mask & GDK_WINDOW_STATE_ICONIFIED) == 0 || g_dispatch == nullptr)
        return;
    // The event waited in the ring behind later ones: the window's state
    // now, not the event's, says whether it is an icon.
    GdkWindowState t_state = TQStackWindowLibraryBound()
                                 ? g_stack_window.gdk_window_get_state(event->window_state.window)
                                 : event->window_state.new_window_state;
    g_dispatch->windowIconicChanged(AsId(event->window_state.window), (t_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
}

const TQStackPlatformSeam &TQLinuxStackPlatformSeam()
{
    return kSeam;
}

// The caller owns the bitmap; FreeWindowShape releases it through the driver.
GdkBitmap *TQStackWindowShapeBitmap(const TQWindowShapeMask &mask)
{
    if (!TQStackWindowLibraryBind())
        return nullptr;
    const uint32_t t_row = (mask.width + 7) / 8;
    // The extra byte keeps the allocation from being empty for a mask without rows or columns.
    uint8_t *t_bits = new (std::nothrow) uint8_t[size_t(t_row) * mask.height + 1];
    if (t_bits == nullptr)
        return nullptr;
    TQStackWindowShapeBits(mask.pixels, mask.width, mask.height, mask.stride, t_bits);
    // With a null drawable GDK makes the bitmap for the default screen's root window. The bits are
    // copied into it, so the buffer can go right after.
    GdkBitmap *t_bitmap = g_stack_window.gdk_bitmap_create_from_data(nullptr, reinterpret_cast<const gchar *>(t_bits),
                                                                      gint(mask.width), gint(mask.height));
    delete[] t_bits;
    return t_bitmap;
}
