/*
 * Implements a stack's window on Windows: creation, placement, style, opacity, shape and drawing,
 * reached by the engine through the function table kSeam. Drawing takes one of two paths. A window
 * with an alpha mask is drawn into its layered surface and presented at once; other windows are
 * invalidated and drawn during WM_PAINT by TQWin32StackPaintWindow. Both end in DrawInto, which
 * lets a callback replace the stack's own drawing for one update. Stack rectangles are logical and
 * are converted to screen units before they reach Windows. The file-level variables hold state for
 * the length of a single call.
 */
#if defined(_WIN32)

#include "platform/windows/win32-stack-window.h"

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/stack/stack.h"
#include "engine/exec/global-settings.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "platform/windows/logic/win32-stack-window-logic.h"
#include "platform/windows/win32-drag-drop.h"
#include "platform/windows/win32-regions.h"
#include "platform/windows/win32-stack-window-surface.h"
#include "platform/windows/win32-ui-driver.h"

#include <new>

// The alpha of the window-shape image: a plain region when it has only
// clear and opaque pixels, else a per-pixel mask the window is drawn
// through as a layered window.
struct TQStackWindowShape
{
    int32_t width;
    int32_t height;
    bool is_region;
    // Bytes from one row of bits to the next, at least the width.
    uint32_t stride;
    uint8_t *bits;
    // The region (is_region) in client coordinates; each window it is given
    // to gets a copy.
    HRGN handle;
    // Points into bits without owning them, so it is valid only as long as the shape is.
    TQWin32AlphaMask mask;
};

namespace
{

// Flag bit 20: the system places a window the script did not place.
constexpr uint32_t kFlagSystemPlacement = 0x100000;

// The window the engine is moving itself, whose WM_MOVE and WM_SIZE are
// its own.
HWND s_moving_window = nullptr;

// Set for the length of one update drawn by a callback (a visual effect's
// frames) instead of the stack.
TQStackSurfaceCallback s_update_callback = nullptr;
void *s_update_context = nullptr;

HWND AsWindow(TQWindowId window)
{
    return reinterpret_cast<HWND>(window);
}

TQWindowId AsId(HWND window)
{
    return reinterpret_cast<TQWindowId>(window);
}

// Without a user interface there is no driver to convert rectangles, so code that gets a window
// from WindowOf may use g_ui_driver without a further check.
bool HasUserInterface()
{
    return !g_no_ui && g_ui_driver != nullptr;
}

// Null covers a missing stack, a missing user interface and a stack without a window; callers test
// just this one result.
HWND WindowOf(const TQStack *stack)
{
    return stack != nullptr && HasUserInterface() ? AsWindow(stack->getWindow()) : nullptr;
}

bool HasAlphaMask(const TQStack *stack)
{
    const TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    return t_shape != nullptr && !t_shape->is_region;
}

// Every stack kind of this engine has an opaque window; the popup widget's
// stack, which has none, is not built.
constexpr bool kOpaqueWindow = true;

// Opacity plays no part here. A window that is see-through only as a whole still draws through
// WM_PAINT.
bool IsLayeredKind(const TQStack *stack)
{
    return TQWin32WindowIsLayeredKind(kOpaqueWindow, HasAlphaMask(stack));
}

TQWin32WindowStylePair StyleOf(TQStack *stack)
{
    TQWin32WindowStyleInput t_input{};
    t_input.mode = stack->getWindowMode();
    t_input.custom_decorations = (stack->getFlags() & kTQStackFlagDecorationsExplicit) != 0;
    t_input.decorations = stack->getDecorations();
    t_input.resizable = (stack->getFlags() & kTQStackFlagResizable) != 0;
    t_input.opaque_window = kOpaqueWindow;
    t_input.alpha_mask_shape = HasAlphaMask(stack);
    t_input.blend_level = stack->getOpacity();
    t_input.pass_through = (stack->getStackFlags() & kTQStackFlag2IgnoreMouseEvents) != 0;
    return TQWin32ComputeWindowStyle(t_input);
}

// Gives null when the stack has no window surface or one of another type.
TQWin32LayeredSurface *SurfaceOf(TQStack *stack)
{
    return dynamic_cast<TQWin32LayeredSurface *>(stack->getWindowSurface());
}

// RECT stores edges and not a size, and its right and bottom lie just outside: x 10 with width 100
// becomes 10 to 110.
RECT ToRect(const TQRectangle &rect)
{
    return RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

TQRectangle FromRect(const RECT &rect)
{
    return TQRectangleClampFromIntegerRect({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
}

// The content rectangle (logical units) grown by the frame of the style, in
// screen units.
RECT GrownRect(TQStack *stack, const TQRectangle &rect)
{
    // AdjustWindowRectEx moves the edges outward, so the position changes as well as the size:
    // with an 8-pixel side frame, a left edge of 100 becomes 92. The style must be the one the
    // window has or is about to get, or the content ends up with the wrong size.
    TQWin32WindowStylePair t_style = StyleOf(stack);
    RECT t_rect = ToRect(g_ui_driver->logicalToScreenRect(rect));
    AdjustWindowRectEx(&t_rect, t_style.style, FALSE, t_style.ex_style);
    return t_rect;
}

void GreyCloseCommand(TQStack *stack, HWND window)
{
    if (!TQWin32WindowHasCloseCommand((stack->getFlags() & kTQStackFlagDecorationsExplicit) != 0,
                                      stack->getDecorations()))
        EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_GRAYED);
}

// A window region is in window coordinates, whose origin is the frame's.
void ApplyRegionShape(const TQStackWindowShape *shape, HWND window)
{
    // The distance from the frame's corner to the client area's corner is the shift the region
    // needs. A frame at (100, 100) with its client area at (108, 131) gives 8 and 31. A copy is
    // shifted, so the shape's own region stays in client coordinates for the next use.
    RECT t_frame{};
    POINT t_client{0, 0};
    if (shape->handle == nullptr || !GetWindowRect(window, &t_frame) || !ClientToScreen(window, &t_client))
        return;
    HRGN t_copy = nullptr;
    if (!TQWin32RegionCreate(t_copy))
        return;
    if (CombineRgn(t_copy, shape->handle, nullptr, RGN_COPY) == ERROR ||
        !TQWin32RegionOffset(t_copy, t_client.x - t_frame.left, t_client.y - t_frame.top))
    {
        TQWin32RegionDestroy(t_copy);
        return;
    }
    (void)TQWin32SetWindowRegion(t_copy, window);
}

uint8_t OpacityByte(const TQStack *stack)
{
    // Maps 0-100 to 0-255, rounding down: 100 gives 255 and 50 gives 127. The multiplication needs
    // the wider type.
    return uint8_t(uint32_t(stack->getOpacity()) * 255 / 100);
}

// ---- drawing ----

// The stack's own drawing, or the callback of the update in progress.
void DrawInto(TQStack *stack, TQWin32StackSurface &surface, TQRegionRef region)
{
    if (s_update_callback != nullptr)
        s_update_callback(&surface, region, s_update_context);
    else
        stack->redrawWindowArea(&surface, surface.getBounds());
}

// A layered window is drawn into its bitmap and shown from there at once.
void UpdateLayered(TQStack *stack, HWND window, TQRegionRef region)
{
    TQWin32LayeredSurface *t_surface = SurfaceOf(stack);
    if (t_surface == nullptr)
        return;
    const TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    TQRectangle t_rect = g_ui_driver->logicalToScreenRect(stack->getRect());
    int32_t t_width = t_rect.width, t_height = t_rect.height;
    // With a mask the bitmap takes the size of the shape image, so mask and pixels match one to
    // one; otherwise it takes the stack's size in screen units.
    if (t_shape != nullptr && !t_shape->is_region)
    {
        t_width = t_shape->width;
        t_height = t_shape->height;
    }
    if (!t_surface->ensureBitmap(t_width, t_height))
        return;
    t_surface->setRegion(region);
    t_surface->setMask(t_shape != nullptr && !t_shape->is_region ? &t_shape->mask : nullptr);
    // A failed lock, for example with a region outside the bitmap, skips the drawing but not the
    // present below, so position and opacity still reach the window.
    if (t_surface->lockSurface())
    {
        DrawInto(stack, *t_surface, region);
        t_surface->unlockSurface();
    }
    // The surface outlives this call, while the region belongs to the caller and the mask to the
    // shape; neither pointer may stay behind.
    t_surface->setRegion(nullptr);
    t_surface->setMask(nullptr);
    TQRectangle t_origin = g_ui_driver->logicalToScreenRect(stack->getRect());
    t_surface->present(window, POINT{t_origin.x, t_origin.y}, OpacityByte(stack));
}

// Draws before it returns on both paths. UpdateWithCallback depends on this, as its callback is
// set only while this call runs.
void RedrawRegion(TQStack *stack, TQRegionRef region)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr || region == nullptr)
        return;
    if (IsLayeredKind(stack))
    {
        UpdateLayered(stack, t_window, region);
        return;
    }
    HRGN t_region = nullptr;
    if (!TQWin32RegionFromGraphicsRegion(region, t_region))
        return;
    // FALSE leaves the background unerased, which avoids a flash before the new pixels arrive.
    // Windows does not take over the region, so it is destroyed here.
    InvalidateRgn(t_window, t_region, FALSE);
    TQWin32RegionDestroy(t_region);
    // WM_PAINT now, through the window procedure.
    UpdateWindow(t_window);
}

void UpdateWithCallback(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback, void *context)
{
    // File-level variables carry the callback because, on the painted path, the drawing is reached
    // through a window message that has no room for it.
    s_update_callback = callback;
    s_update_context = context;
    RedrawRegion(stack, region);
    s_update_callback = nullptr;
    s_update_context = nullptr;
}

// ---- the seam ----

bool CreateStackWindow(TQStack *stack)
{
    if (!HasUserInterface())
        return false;
    // The stack draws in window pixels, so at the display's scale; the
    // shape is made at that scale too, and decides the style (an alpha mask
    // makes the window layered).
    if (TQWin32UIDriver *t_driver = TQWin32Driver())
        stack->setDeviceScale(t_driver->getPixelScale());
    (void)stack->loadWindowShape();
    // Computed after the shape is loaded, because the style depends on whether that shape has an
    // alpha mask.
    TQWin32WindowStylePair t_style = StyleOf(stack);
    RECT t_grown = GrownRect(stack, stack->getRect());
    int t_x = t_grown.left;
    // CW_USEDEFAULT lets Windows choose the position of an overlapped window. A stack that has
    // been moved keeps its own position even with the flag set.
    if ((stack->getFlags() & kFlagSystemPlacement) != 0 && (stack->getState() & kTQStackStateMoved) == 0)
        t_x = CW_USEDEFAULT;
    unichar_t *t_title = nullptr;
    if (stack->getName() != nullptr && !TQStringConvertToWString(TQNameGetString(stack->getName()), t_title))
        return false;
    // Made before the window, so that running out of memory leaves no window to undo. The stack
    // receives the surface only once the window exists; until then it is deleted here on failure.
    TQWin32LayeredSurface *t_surface = new (std::nothrow) TQWin32LayeredSurface(stack);
    HWND t_window = t_surface == nullptr
                        ? nullptr
                        : CreateWindowExW(t_style.ex_style, L"TQWinClassW",
                                          t_title != nullptr ? reinterpret_cast<LPCWSTR>(t_title) : L"",
                                          t_style.style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, t_x, t_grown.top,
                                          t_grown.right - t_grown.left, t_grown.bottom - t_grown.top, nullptr,
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
    TQMemoryDeallocate(t_title);
    if (t_window == nullptr)
    {
        delete t_surface;
        return false;
    }
    // The window carries its mode in its user data. ApplyWindowAttributes and WindowTakenOver
    // write it again, so it follows the stack's mode.
    SetWindowLongPtrW(t_window, GWLP_USERDATA, LONG_PTR(stack->getWindowMode()));
    TQWin32RegisterDropTarget(t_window);
    GreyCloseCommand(stack, t_window);
    stack->setWindow(AsId(t_window));
    stack->setWindowSurface(t_surface);
    const TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    // This has to wait for the window, since the region's shift is measured from the real frame.
    if (t_shape != nullptr && t_shape->is_region)
        ApplyRegionShape(t_shape, t_window);
    // A window with an alpha mask is left out because it gets its opacity with each present.
    if ((t_shape == nullptr || t_shape->is_region) && stack->getOpacity() != 100)
        TQWin32StackPlatformSeam().set_window_opacity(stack, OpacityByte(stack));
    return true;
}

void DestroyStackWindow(TQStack *stack)
{
    // The surface made with the window holds the layered bitmap.
    if (TQWin32LayeredSurface *t_surface = SurfaceOf(stack))
    {
        // The stack lets go of the surface before it is deleted, so it never holds a dangling
        // pointer.
        stack->setWindowSurface(nullptr);
        delete t_surface;
    }
    // The drop target is revoked while the window handle still exists, hence before the driver
    // destroys the window.
    if (stack->hasWindow())
        TQWin32RevokeDropTarget(WindowOf(stack));
    if (stack->hasWindow() && g_ui_driver != nullptr)
        g_ui_driver->destroyWindow(stack->getWindow());
    stack->setWindow(0);
}

TQRectangle ContentRect(HWND window)
{
    TQRectangle t_rect{0, 0, 0, 0};
    (void)g_ui_driver->getWindowGeometry(AsId(window), t_rect);
    return t_rect;
}

// Returns the rectangle from before the move, or the requested one when there is no window. An
// unchanged rectangle returns early and sends no move or size messages.
TQRectangle SetWindowRect(TQStack *stack, const TQRectangle &rect)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return rect;
    TQRectangle t_before = ContentRect(t_window);
    if (rect.x == t_before.x && rect.y == t_before.y && rect.width == t_before.width &&
        rect.height == t_before.height)
        return t_before;
    RECT t_grown = GrownRect(stack, rect);
    // MoveWindow sends its messages before it returns, and TQWin32StackWindowIsBeingMoved answers
    // true for them meanwhile. The former value is put back, not null, so a move made inside
    // another one does not end the outer one's mark.
    HWND t_outer = s_moving_window;
    s_moving_window = t_window;
    MoveWindow(t_window, t_grown.left, t_grown.top, t_grown.right - t_grown.left, t_grown.bottom - t_grown.top,
               TRUE);
    s_moving_window = t_outer;
    return t_before;
}

TQRectangle GetWindowRect(TQStack *stack)
{
    HWND t_window = WindowOf(stack);
    return t_window != nullptr ? ContentRect(t_window) : stack->getRect();
}

TQRectangle GetWindowFrameRect(TQStack *stack)
{
    HWND t_window = WindowOf(stack);
    RECT t_frame{};
    if (t_window == nullptr || !::GetWindowRect(t_window, &t_frame))
        return stack->getRect();
    TQRectangle t_result = g_ui_driver->screenToLogicalRect(FromRect(t_frame));
    if (!TQRedrawIsScreenLocked())
        return t_result;
    // The window may not show the stack's new rectangle yet: the stack's
    // rectangle with the window's frame around it.
    TQRectangle t_content = ContentRect(t_window);
    // The frame's offset and extra size are taken from the window and added to the stack's
    // rectangle. With frame (92, 69, 416, 339), content (100, 100, 400, 300) and a stack now at
    // (200, 100, 400, 300), the result is (192, 69, 416, 339).
    TQRectangle t_stack = stack->getRect();
    return TQRectangle{int16_t(t_stack.x + t_result.x - t_content.x), int16_t(t_stack.y + t_result.y - t_content.y),
                       uint16_t(t_stack.width + t_result.width - t_content.width),
                       uint16_t(t_stack.height + t_result.height - t_content.height)};
}

void SyncWindowRect(TQStack *stack)
{
    if (stack->getOpenCount() == 0 || WindowOf(stack) == nullptr)
        return;
    (void)SetWindowRect(stack, stack->getRect());
}

// The passed style is not used; everything is computed from the stack. ApplyWindowShape can
// therefore pass an empty one.
void ApplyWindowAttributes(TQStack *stack, const TQWindowStyle &)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    TQWin32WindowStylePair t_style = StyleOf(stack);
    // Shown, disabled (behind a modal window), iconified and maximised are
    // the window's state, not its style.
    LONG_PTR t_state = GetWindowLongPtrW(t_window, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
    SetWindowLongPtrW(t_window, GWL_STYLE, LONG_PTR(t_style.style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN) | t_state);
    SetWindowLongPtrW(t_window, GWL_EXSTYLE, LONG_PTR(t_style.ex_style));
    SetWindowLongPtrW(t_window, GWLP_USERDATA, LONG_PTR(stack->getWindowMode()));
    GreyCloseCommand(stack, t_window);
    HWND t_outer = s_moving_window;
    s_moving_window = t_window;
    // Windows caches frame data, so a style changed by SetWindowLongPtrW takes full effect only
    // after SWP_FRAMECHANGED. The other flags keep position, size, stacking order and activation
    // as they are. The window is marked as moving because this call can send size messages too.
    SetWindowPos(t_window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    s_moving_window = t_outer;
    // A new frame keeps the content where the stack has it.
    (void)SetWindowRect(stack, stack->getRect());
}

void ShowStackWindow(TQStack *stack, const TQWindowStyle &style, TQWindowId modal_owner)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    // Placed before it is shown, so the window does not appear at an old position first.
    SyncWindowRect(stack);
    // An owned window stays over its owner and goes with it.
    if (style.modal && modal_owner != 0)
        SetWindowLongPtrW(t_window, GWLP_HWNDPARENT, LONG_PTR(AsWindow(modal_owner)));
    g_ui_driver->showWindow(stack->getWindow());
    // A layered window of this kind gets its content from UpdateLayeredWindow and not from
    // WM_PAINT, so it is drawn explicitly.
    if (IsLayeredKind(stack))
        TQWin32StackRefreshWindow(stack);
}

void SetWindowOpacity(TQStack *stack, uint8_t alpha)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    // The refresh reads the opacity from the stack, so alpha is not used on this path.
    // SetLayeredWindowAttributes must not be called for such a window: later UpdateLayeredWindow
    // calls would fail until the layered style was cleared and set again.
    if (IsLayeredKind(stack))
    {
        TQWin32StackRefreshWindow(stack);
        return;
    }
    LONG_PTR t_ex = GetWindowLongPtrW(t_window, GWL_EXSTYLE);
    // Full opacity removes the layered style altogether; a lower value needs it set before the
    // attributes call below.
    LONG_PTR t_wanted = alpha == 255 ? (t_ex & ~LONG_PTR(WS_EX_LAYERED)) : (t_ex | WS_EX_LAYERED);
    if (t_wanted != t_ex)
        SetWindowLongPtrW(t_window, GWL_EXSTYLE, t_wanted);
    if (alpha < 255)
        SetLayeredWindowAttributes(t_window, 0, alpha, LWA_ALPHA);
}

void SetWindowInputEnabled(TQStack *stack, bool enabled)
{
    if (HWND t_window = WindowOf(stack))
        EnableWindow(t_window, enabled);
}

// WM_GETMINMAXINFO reads the limits when Windows asks.
void UpdateWindowSizeLimits(TQStack *) {}

// Turns an image into a shape owned by the caller, to be released with FreeWindowShape. Null means
// that the image has no transparency, is empty, is over 32767 pixels on a side, or that an
// allocation or the region failed.
TQStackWindowShape *CreateWindowShape(const TQImageBitmap *bitmap)
{
    if (bitmap == nullptr || !bitmap->hasTransparency || bitmap->width == 0 || bitmap->height == 0 ||
        bitmap->width > 32767 || bitmap->height > 32767)
        return nullptr;
    TQStackWindowShape *t_shape = new (std::nothrow) TQStackWindowShape{};
    if (t_shape == nullptr)
        return nullptr;
    t_shape->width = int32_t(bitmap->width);
    t_shape->height = int32_t(bitmap->height);
    t_shape->is_region = !bitmap->hasPartialAlpha;
    // Rounds the row length up to a multiple of four: a width of 101 gives 104, and 104 stays 104.
    t_shape->stride = (bitmap->width + 3) & ~3u;
    if (!TQMemoryAllocate(size_t(t_shape->stride) * bitmap->height, t_shape->bits))
    {
        delete t_shape;
        return nullptr;
    }
    for (uint32_t y = 0; y < bitmap->height; y++)
    {
        // Rows are found by byte offset, because the image's stride counts bytes while its pixels
        // are 32 bits wide.
        const uint32_t *t_row =
            reinterpret_cast<const uint32_t *>(reinterpret_cast<const uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride);
        // Keeps the top byte of each pixel, which is its alpha: 0x80FF0000 gives 0x80, or 128.
        uint8_t *t_out = t_shape->bits + size_t(y) * t_shape->stride;
        for (uint32_t x = 0; x < bitmap->width; x++)
            t_out[x] = uint8_t(t_row[x] >> 24);
    }
    t_shape->mask = TQWin32AlphaMask{0, 0, bitmap->width, bitmap->height, t_shape->stride, t_shape->bits};
    // The region is built from the image's own pixels, not from the alpha copy. A shape with
    // partial alpha leaves handle null.
    if (t_shape->is_region)
    {
        TQWin32Raster t_raster{bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels, false};
        t_shape->handle = TQWin32CreateRegionFromMask(&t_raster);
        if (t_shape->handle == nullptr)
        {
            TQMemoryDeallocate(t_shape->bits);
            delete t_shape;
            return nullptr;
        }
    }
    return t_shape;
}

// The shape must not be null. Windows that were given the region hold copies, so they keep their
// outline after this.
void FreeWindowShape(TQStackWindowShape *shape)
{
    TQMemoryDeallocate(shape->bits);
    TQWin32RegionDestroy(shape->handle);
    delete shape;
}

void ApplyWindowShape(TQStack *stack)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    // Without a region shape, any outline set earlier is removed. That includes a mask shape,
    // whose outline comes from the pixels' alpha.
    const TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
    if (t_shape != nullptr && t_shape->is_region)
        ApplyRegionShape(t_shape, t_window);
    else
        SetWindowRgn(t_window, nullptr, TRUE);
    // A mask gained or lost switches between layered and painted drawing.
    ApplyWindowAttributes(stack, TQWindowStyle{});
    TQWin32StackRefreshWindow(stack);
}

// Windows keeps a modal window over its owner itself (ShowStackWindow).
void SetTransientFor(TQWindowId, TQWindowId) {}

// Icons, the modified mark, ignored mouse events, the document file name
// and deactivation show nothing on Windows.
void StackChanged(TQStack *, uint32_t) {}

void WindowTakenOver(TQStack *stack)
{
    // The surface remembers which stack it belongs to, so it is pointed at the stack that now has
    // the window.
    if (TQWin32LayeredSurface *t_surface = SurfaceOf(stack))
        t_surface->setStack(stack);
    if (HWND t_window = WindowOf(stack))
        SetWindowLongPtrW(t_window, GWLP_USERDATA, LONG_PTR(stack->getWindowMode()));
}

// The entries are matched by position, so their order must follow the member order of
// TQStackPlatformSeam.
const TQStackPlatformSeam kSeam = {
    CreateStackWindow,     ApplyWindowAttributes,  SyncWindowRect,    SetWindowRect,   GetWindowRect,
    GetWindowFrameRect,    ShowStackWindow,        SetWindowOpacity,  SetWindowInputEnabled,
    UpdateWindowSizeLimits, CreateWindowShape,     FreeWindowShape,   ApplyWindowShape, RedrawRegion,
    UpdateWithCallback,    SetTransientFor,        StackChanged,      DestroyStackWindow, WindowTakenOver,
};

}  // namespace

const TQStackPlatformSeam &TQWin32StackPlatformSeam()
{
    return kSeam;
}

HWND TQWin32StackWindowHandle(const TQStack *stack)
{
    return WindowOf(stack);
}

void TQWin32StackComputeWindowStyle(TQStack *stack, DWORD &r_style, DWORD &r_ex_style)
{
    TQWin32WindowStylePair t_style = StyleOf(stack);
    r_style = t_style.style;
    r_ex_style = t_style.ex_style;
}

bool TQWin32StackWindowIsBeingMoved(HWND window)
{
    // s_moving_window is null between moves, so without the first test a null window would count
    // as being moved.
    return window != nullptr && window == s_moving_window;
}

void TQWin32StackRefreshWindow(TQStack *stack)
{
    HWND t_window = WindowOf(stack);
    TQRegionRef t_region = nullptr;
    if (t_window == nullptr || !TQRegionCreate(t_region))
        return;
    TQRectangle t_rect = g_ui_driver->logicalToScreenRect(stack->getRect());
    // The region is in window coordinates, so it starts at 0, 0 whatever the stack's position, and
    // covers the full content in screen units.
    TQRegionSetRect(t_region, TQRectangle{0, 0, t_rect.width, t_rect.height});
    RedrawRegion(stack, t_region);
    TQRegionDestroy(t_region);
}

void TQWin32StackPaintWindow(TQStack *stack)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr)
        return;
    HRGN t_update = nullptr;
    TQRegionRef t_region = nullptr;
    // The update region is read before BeginPaint, which validates the window and leaves that
    // region empty.
    bool t_have_region = TQWin32RegionCreate(t_update) && GetUpdateRgn(t_window, t_update, FALSE) != ERROR &&
                         TQWin32RegionToGraphicsRegion(t_update, t_region);
    TQWin32RegionDestroy(t_update);
    PAINTSTRUCT t_paint{};
    // BeginPaint and EndPaint run even when no region could be read. Otherwise the window would
    // stay invalid and Windows would keep sending WM_PAINT.
    HDC t_dc = BeginPaint(t_window, &t_paint);
    if (t_have_region && t_dc != nullptr)
    {
        const TQStackWindowShape *t_shape = stack->getWindowShapeRecord();
        // Lives only inside this block, so its bitmap is gone and the paint context no longer used
        // by the time EndPaint releases it.
        TQWin32PaintSurface t_surface(stack, t_dc, true);
        t_surface.setRegion(t_region);
        t_surface.setMask(t_shape != nullptr && !t_shape->is_region ? &t_shape->mask : nullptr);
        if (t_surface.lockSurface())
        {
            DrawInto(stack, t_surface, t_region);
            t_surface.unlockSurface();
        }
    }
    EndPaint(t_window, &t_paint);
    if (t_region != nullptr)
        TQRegionDestroy(t_region);
}

void TQWin32StackFillMinMaxInfo(TQStack *stack, MINMAXINFO *info)
{
    HWND t_window = WindowOf(stack);
    if (t_window == nullptr || info == nullptr)
        return;
    const TQRectangle &t_stack = stack->getRect();
    TQRectangle t_screen = g_ui_driver->logicalToScreenRect(t_stack);
    RECT t_grown = GrownRect(stack, t_stack);
    TQWin32MinMaxInput t_input{};
    t_input.mode = stack->getWindowMode();
    // What the frame adds on both sides together: an outer width of 416 around content 400 wide
    // gives 16.
    t_input.frame_width = (t_grown.right - t_grown.left) - t_screen.width;
    t_input.frame_height = (t_grown.bottom - t_grown.top) - t_screen.height;
    t_input.min_width = stack->getMinWidth();
    t_input.min_height = stack->getMinHeight();
    t_input.max_width = stack->getMaxWidth();
    t_input.max_height = stack->getMaxHeight();
    // Screen pixels for each logical unit: 400 units shown as 600 pixels give 1.5. A stack of zero
    // width falls back to 1 to avoid the division.
    t_input.logical_scale = t_stack.width != 0 ? float(t_screen.width) / float(t_stack.width) : 1.0f;
    t_input.display_scale = t_input.logical_scale;
    // The display holding the stack, as Windows knows it.
    MONITORINFO t_monitor{};
    t_monitor.cbSize = sizeof(t_monitor);
    RECT t_content = ToRect(t_screen);
    // On failure info stays untouched, so the limits Windows filled in before asking remain in
    // force.
    if (!GetMonitorInfoW(MonitorFromRect(&t_content, MONITOR_DEFAULTTONEAREST), &t_monitor))
        return;
    TQRectangle t_work = g_ui_driver->screenToLogicalRect(FromRect(t_monitor.rcWork));
    TQRectangle t_view = g_ui_driver->screenToLogicalRect(FromRect(t_monitor.rcMonitor));
    // Converts position and size into the four edges that the calculation takes.
    auto t_rect = [](const TQRectangle &rect) {
        return TQWin32Rect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    };
    t_input.working_area = t_rect(t_work);
    t_input.viewport = t_rect(t_view);
    t_input.bounding_rect = t_rect(g_windowboundingrect);
    TQWin32MinMaxOutput t_out = TQWin32ComputeMinMaxInfo(t_input);
    // Without a maximum size, the maximised size and position already in info are kept; the
    // tracking limits are written in both cases.
    if (t_out.has_max_size)
    {
        info->ptMaxSize = POINT{t_out.max_size_x, t_out.max_size_y};
        info->ptMaxPosition = POINT{t_out.max_position_x, t_out.max_position_y};
    }
    info->ptMinTrackSize = POINT{t_out.min_track_x, t_out.min_track_y};
    info->ptMaxTrackSize = POINT{t_out.max_track_x, t_out.max_track_y};
}

#endif
