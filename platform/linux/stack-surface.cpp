/*
 * Turns dirty regions and GDK expose events into paints of stack windows. A paint locks a surface,
 * which allocates a Cairo image for the region's bounds, lets the stack or a callback draw into
 * it, then unlocks it, which copies the image into the window and frees it. Redraws asked for by
 * the engine first absorb the exposures queued for the same window, while the driver's own expose
 * handling paints what is left, event by event. A pair of file-level variables carries a visual
 * effect's callback through such a redraw.
 */
#include "platform/linux/stack-surface.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "graphics/context.h"
#include "platform/linux/gdk-driver.h"
#include "platform/linux/stack-window-library.h"

#include <cairo.h>

namespace
{

// Set while a visual effect draws the window instead of the stack.
TQStackSurfaceCallback s_render_callback = nullptr;
void *s_render_context = nullptr;

TQWindowId AsId(GdkWindow *window)
{
    return reinterpret_cast<TQWindowId>(window);
}

bool IsEmpty(const TQGIntegerRectangle &rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

TQGIntegerRectangle BoundsOf(TQRegionRef region)
{
    TQRectangle t_bounds = TQRegionGetBounds(region);
    return {t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height};
}

// Multiplies two 0..255 values and divides by 255 with rounding, without a division. Channel 200
// with mask 128 gives 25600 + 128 = 25728; adding 25728 >> 8 = 100 makes 25828, and >> 8 yields
// 100. 255 with 255 stays 255.
uint8_t Scale(uint32_t channel, uint32_t mask)
{
    uint32_t t_product = channel * mask + 128;
    return uint8_t((t_product + (t_product >> 8)) >> 8);
}

struct ExposeMatch
{
    GdkWindow *window;
};

// Event filter for takeMatchingEvent. A null context accepts exposures of any window. Damage
// events carry the same expose record as expose events, so one window test serves both.
bool IsExposeOf(GdkEvent *event, void *context)
{
    if (event->type != GDK_EXPOSE && event->type != GDK_DAMAGE)
        return false;
    const ExposeMatch *t_match = static_cast<const ExposeMatch *>(context);
    return t_match == nullptr || event->expose.window == t_match->window;
}

TQGdkUIDriver *Driver()
{
    // The library test matters because the region functions in g_stack_window are null pointers
    // until it is bound.
    if (g_no_ui || g_ui_driver == nullptr || !TQStackWindowLibraryBound())
        return nullptr;
    TQGdkUIDriver *t_driver = static_cast<TQGdkUIDriver *>(g_ui_driver);
    return t_driver->getDisplay() != nullptr ? t_driver : nullptr;
}

}  // namespace

TQLinuxStackSurface::~TQLinuxStackSurface()
{
    release();
}

// Runs both after a paint and from the destructor, so it has to accept a surface without an image.
// The base class is told to forget the pixels because they lived in the image just destroyed.
void TQLinuxStackSurface::release()
{
    if (m_image != nullptr)
        cairo_surface_destroy(m_image);
    m_image = nullptr;
    clearPixels();
}

bool TQLinuxStackSurface::lockSurface()
{
    // Locking twice keeps the image and whatever is already drawn in it.
    if (m_image != nullptr)
        return true;
    if (m_region == nullptr)
        return false;
    TQGIntegerRectangle t_bounds = BoundsOf(m_region);
    if (IsEmpty(t_bounds))
        return false;
    cairo_surface_t *t_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, t_bounds.width, t_bounds.height);
    // Cairo reports failure through the status of an error surface, not through null, and that
    // surface is released like a real one.
    if (cairo_surface_status(t_image) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(t_image);
        return false;
    }
    // Cairo requires a flush before its pixel memory is accessed directly; the matching mark_dirty
    // follows in unlockSurface.
    cairo_surface_flush(t_image);
    m_image = t_image;
    // The stride is the byte distance between rows that Cairo chose. The bounds tell the base
    // class which part of the window the pixels stand for.
    setPixels(cairo_image_surface_get_data(t_image), uint32_t(cairo_image_surface_get_stride(t_image)), t_bounds,
              true);
    return true;
}

void TQLinuxStackSurface::unlockSurface()
{
    if (m_image == nullptr)
        return;
    // Shaped windows mask their pixels here once stacks carry a shape
    // without a mask pixmap (TQStackSurfaceApplyShapeMask).
    cairo_surface_mark_dirty(m_image);
    GdkRegion *t_region = nullptr;
    // The conversion comes last because it allocates. If an earlier test fails, for example
    // because the stack was closed during drawing, the pixels are dropped without touching the
    // window.
    if (m_stack != nullptr && m_stack->hasWindow() && m_stack->getOpenCount() != 0 && Driver() != nullptr &&
        TQRegionToGdkRegion(m_region, t_region))
    {
        GdkWindow *t_window = reinterpret_cast<GdkWindow *>(m_stack->getWindow());
        cairo_t *t_cairo = g_gdk.gdk_cairo_create(t_window);
        // SOURCE replaces the window's pixels, alpha included, instead of blending over the old
        // contents.
        cairo_set_operator(t_cairo, CAIRO_OPERATOR_SOURCE);
        // The image covers the region's whole bounds, the region perhaps only parts of them.
        // Rectangles of 10 by 10 at (0, 0) and (90, 90) make a 100 by 100 image, of which the clip
        // lets only those two squares through.
        g_stack_window.gdk_cairo_region(t_cairo, t_region);
        cairo_clip(t_cairo);
        cairo_set_source_surface(t_cairo, m_image, getBounds().x, getBounds().y);
        cairo_paint(t_cairo);
        cairo_destroy(t_cairo);
    }
    if (t_region != nullptr)
        g_stack_window.gdk_region_destroy(t_region);
    release();
}

void TQStackSurfaceApplyShapeMask(const TQGRaster &raster, int32_t origin_x, int32_t origin_y,
                                  const TQWindowShapeMask &mask)
{
    // Columns and rows of the surface that the mask still covers.
    int64_t t_columns = int64_t(mask.width) - origin_x;
    // Signed 64-bit arithmetic keeps an origin beyond the mask from wrapping. A mask 100 wide with
    // origin 80 covers 20 columns; with origin 120 the result is -20, clamped to 0 so that the
    // whole row becomes transparent.
    int64_t t_rows = int64_t(mask.height) - origin_y;
    if (t_columns < 0)
        t_columns = 0;
    if (t_rows < 0)
        t_rows = 0;
    for (uint32_t y = 0; y < raster.height; y++)
    {
        uint32_t *t_row = reinterpret_cast<uint32_t *>(static_cast<uint8_t *>(raster.pixels) + size_t(y) * raster.stride);
        for (uint32_t x = 0; x < raster.width; x++)
        {
            // The last two tests catch pixels left of or above the mask, so the index below is
            // formed only for positions inside it.
            if (int64_t(x) >= t_columns || int64_t(y) >= t_rows || origin_x + int64_t(x) < 0 ||
                origin_y + int64_t(y) < 0)
            {
                t_row[x] = 0;
                continue;
            }
            uint32_t t_mask = mask.pixels[size_t(origin_y + y) * mask.stride + size_t(origin_x + x)];
            uint32_t t_pixel = t_row[x];
            // Scaling the colour along with the alpha gives the premultiplied form Cairo's ARGB32
            // uses: red 200 under mask 128 becomes 100 with alpha 128.
            if (t_mask == 0)
                t_row[x] = 0;
            else if (t_mask == 255)
                t_row[x] = t_pixel | 0xFF000000u;
            else
                t_row[x] = (t_mask << 24) | (uint32_t(Scale((t_pixel >> 16) & 0xFF, t_mask)) << 16) |
                           (uint32_t(Scale((t_pixel >> 8) & 0xFF, t_mask)) << 8) | Scale(t_pixel & 0xFF, t_mask);
        }
    }
}

// The caller owns the new region and frees it with gdk_region_destroy. On failure r_region is left
// untouched, which unlockSurface relies on when it tests for null.
bool TQRegionToGdkRegion(TQRegionRef region, GdkRegion *&r_region)
{
    if (region == nullptr || !TQStackWindowLibraryBound())
        return false;
    GdkRegion *t_region = g_stack_window.gdk_region_new();
    if (t_region == nullptr)
        return false;
    TQRegionForEachRect(
        region,
        [](void *context, const TQRectangle &rect) {
            GdkRectangle t_rect{rect.x, rect.y, rect.width, rect.height};
            g_stack_window.gdk_region_union_with_rect(static_cast<GdkRegion *>(context), &t_rect);
        },
        t_region);
    r_region = t_region;
    return true;
}

// The caller destroys the new region. On failure r_region keeps its old value, and the GDK region
// stays the caller's in either case.
bool TQRegionFromGdkRegion(GdkRegion *region, TQRegionRef &r_region)
{
    if (region == nullptr || !TQStackWindowLibraryBound())
        return false;
    TQRegionRef t_region;
    if (!TQRegionCreate(t_region))
        return false;
    GdkRectangle *t_rects = nullptr;
    gint t_count = 0;
    g_stack_window.gdk_region_get_rectangles(region, &t_rects, &t_count);
    for (gint i = 0; i < t_count; i++)
        TQRegionAddRect(t_region, TQRectangle{int16_t(t_rects[i].x), int16_t(t_rects[i].y),
                                              uint16_t(t_rects[i].width), uint16_t(t_rects[i].height)});
    // GDK allocates the rectangle array for the caller, to be freed with g_free.
    g_stack_window.g_free(t_rects);
    r_region = t_region;
    return true;
}

void TQLinuxStackPaintRegion(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback, void *context)
{
    TQLinuxStackSurface t_surface(stack);
    t_surface.setRegion(region);
    if (!t_surface.lockSurface())
        return;
    // A callback receives the exact region, while the stack is asked to redraw the full bounding
    // rectangle.
    if (callback != nullptr)
        callback(&t_surface, region, context);
    else
        stack->redrawWindowArea(&t_surface, t_surface.getBounds());
    t_surface.unlockSurface();
}

void TQLinuxStackRedrawRegion(TQStack *stack, TQRegionRef region)
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr || stack == nullptr || !stack->hasWindow())
        return;
    ExposeMatch t_match{reinterpret_cast<GdkWindow *>(stack->getWindow())};
    TQRegionRef t_merged = nullptr;
    GdkEvent *t_event;
    // Taking the events off the queue keeps handlePendingExposes from painting the same areas
    // again.
    while (t_driver->takeMatchingEvent(IsExposeOf, t_event, &t_match, false))
    {
        // The event's region, not its bounding area: GDK gathers the strips
        // a larger window shows into one event whose area covers it all.
        TQRegionRef t_exposed = nullptr;
        // The merged region is made on the first exposure only; without one the caller's region is
        // painted as it is. If the event's region cannot be converted, its bounding area stands
        // in.
        if ((t_merged != nullptr || TQRegionCreate(t_merged)) &&
            TQRegionFromGdkRegion(t_event->expose.region, t_exposed))
        {
            TQRegionAddRegion(t_merged, t_exposed);
            TQRegionDestroy(t_exposed);
        }
        else if (t_merged != nullptr)
            TQRegionAddRect(t_merged, TQRectangle{int16_t(t_event->expose.area.x), int16_t(t_event->expose.area.y),
                                                  uint16_t(t_event->expose.area.width),
                                                  uint16_t(t_event->expose.area.height)});
        g_gdk.gdk_event_free(t_event);
    }
    if (t_merged != nullptr)
        TQRegionAddRegion(t_merged, region);
    TQLinuxStackPaintRegion(stack, t_merged != nullptr ? t_merged : region, s_render_callback, s_render_context);
    if (t_merged != nullptr)
        TQRegionDestroy(t_merged);
}

void TQLinuxStackUpdateWithCallback(TQStack *stack, TQRegionRef region, TQStackSurfaceCallback callback,
                                    void *context)
{
    // Set only for the length of the redraw, so exposures merged into it are drawn by the callback
    // too, and later redraws go back to the stack.
    s_render_callback = callback;
    s_render_context = context;
    TQLinuxStackRedrawRegion(stack, region);
    s_render_callback = nullptr;
    s_render_context = nullptr;
}

void TQGdkUIDriver::handlePendingExposes()
{
    if (Driver() != this)
        return;
    GdkEvent *t_event;
    while (takeMatchingEvent(IsExposeOf, t_event, nullptr, false))
    {
        TQRegionRef t_region = nullptr;
        bool t_converted = TQRegionFromGdkRegion(t_event->expose.region, t_region);
        // The event owns its region and window reference, so both are read before it is freed.
        GdkWindow *t_window = t_event->expose.window;
        g_gdk.gdk_event_free(t_event);
        if (!t_converted)
            continue;
        // An exposure of a window that belongs to no stack is consumed without painting.
        TQStack *t_stack = g_dispatch != nullptr ? g_dispatch->findStackOfWindow(AsId(t_window)) : nullptr;
        if (t_stack != nullptr)
            TQLinuxStackPaintRegion(t_stack, t_region, nullptr, nullptr);
        TQRegionDestroy(t_region);
    }
}
