// The view of a stack: what its window shows of it, scaled by the scale
// factor and, in full screen, fitted to the display by the full-screen mode;
// the window rectangle that results; and the compositor settings of the
// stack's tile cache.

#include "engine/objects/control/control.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/render/tile-cache.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>

namespace
{

// Turns the rectangle asked for into a stack rectangle, a window rectangle and a view transform,
// and keeps them in step when the scale, the full-screen mode or the platform window changes. A
// request runs through computeGeometry, which changes nothing on the stack, into applyGeometry,
// which stores the results, marks what must be painted and moves the window at once or in a later
// update pass. windowReshaped runs the other way, from the platform's window back to the stack.
// Painting and point mapping read the stored view. The tile cache follows the window's size times
// the device scale, so its viewport is refreshed whenever either changes.
constexpr uint32_t kTileSize = 32;
// The call that creates the cache decides its limit: setAcceleratedRendering uses this one and
// setCompositorType the smaller one. Neither makes a second cache over an existing one.
constexpr uint32_t kAcceleratedCacheLimit = 32 * 1024 * 1024;
constexpr uint32_t kCompositorCacheLimit = 4 * 1024 * 1024;

// By full-screen mode, from as it is on.
const char *const kModeNames[] = {"", "exactFit", "letterbox", "noBorder", "noScale", "showAll"};

// Guards the index into kModeNames, which relies on the mode constants being consecutive and in
// the order of the table.
bool IsFullscreenMode(int32_t mode)
{
    return mode >= kTQFullscreenModeAsIs && mode <= kTQFullscreenModeShowAll;
}

// The clamp works on the double, because casting an out-of-range double to int16_t is undefined.
// 40000 gives 32767; a fraction is cut towards zero, so callers round first.
int16_t ClampCoordinate(double value)
{
    return int16_t(std::clamp(value, -32768.0, 32767.0));
}

// A negative difference of two edges becomes an empty size here instead of wrapping to a huge one.
uint16_t ClampSize(double value)
{
    return uint16_t(std::clamp(value, 0.0, 65535.0));
}

// Ceiling of the left and top, floor of the right and bottom.
TQRectangle InnerBound(double left, double top, double right, double bottom)
{
    // Rounding inward keeps the result within the given edges: 10.4 to 20.6 gives left 11 and
    // width 20 - 11 = 9. When no whole unit fits, as from 10.4 to 10.6, the width is 10 - 11 = -1
    // and is clamped to 0.
    double t_left = std::ceil(left), t_top = std::ceil(top);
    return TQRectangle{ClampCoordinate(t_left), ClampCoordinate(t_top), ClampSize(std::floor(right) - t_left),
                       ClampSize(std::floor(bottom) - t_top)};
}

bool SameRect(const TQRectangle &a, const TQRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The comparison is exact, so the slightest difference in one coefficient counts as a new view and
// leads to a full repaint in applyGeometry.
bool SameTransform(const TQGAffineTransform &a, const TQGAffineTransform &b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

}  // namespace

const char *TQStackGetFullscreenModeName(int32_t mode)
{
    return IsFullscreenMode(mode) ? kModeNames[mode - kTQFullscreenModeAsIs] : nullptr;
}

bool TQStackParseFullscreenMode(TQStringRef text, int32_t &r_mode)
{
    // The position in the table is the offset from the first mode. Case is ignored, and r_mode is
    // left alone when no name matches.
    for (int32_t i = 0; i < int32_t(std::size(kModeNames)); i++)
        if (TQStringIsEqualToCString(text, kModeNames[i], kTQStringCompareCaseless))
        {
            r_mode = kTQFullscreenModeAsIs + i;
            return true;
        }
    return false;
}

TQRectangle TQStack::MapRectBound(const TQGAffineTransform &transform, const TQRectangle &rect)
{
    TQGRectangle t_rect = TQGRectApplyAffineTransform(
        TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, transform);
    TQGIntegerRectangle t_bound = TQGRectGetIntegerBound(t_rect);
    return TQRectangle{ClampCoordinate(t_bound.x), ClampCoordinate(t_bound.y), ClampSize(t_bound.width),
                       ClampSize(t_bound.height)};
}

bool TQStackIsValidTileSize(uint32_t size)
{
    // size & (size - 1) clears the lowest set bit, which leaves zero for a power of two: 64 & 63
    // is 0, but 48 & 47 is 32. Zero would pass that test too and is stopped by the lower bound.
    return size >= 16 && size <= 256 && (size & (size - 1)) == 0;
}

// ---- transforms and geometry ----

TQGAffineTransform TQStack::computeViewTransform(int32_t mode, float stack_width, float stack_height,
                                                 float window_width, float window_height)
{
    // Written as a negated comparison so that a NaN is caught along with zero and negative sizes,
    // before the divisions below.
    if (!(stack_width > 0) || !(stack_height > 0))
        return TQGAffineTransformMakeIdentity();
    // A 400 by 300 stack in an 800 by 900 window gives scales of 2 and 3. Exact fit uses both and
    // distorts, no border takes 3 and overflows sideways, letterbox and show all take 2.
    float t_x_scale = window_width / stack_width, t_y_scale = window_height / stack_height;
    switch (mode)
    {
        case kTQFullscreenModeExactFit:
            return TQGAffineTransformMakeScale(t_x_scale, t_y_scale);
        case kTQFullscreenModeLetterbox:
        case kTQFullscreenModeNoBorder:
        case kTQFullscreenModeShowAll:
        {
            // Letterbox and show all get the same transform. They part in applyGeometry, which
            // trims the visible part to the stack for letterbox but not for show all.
            float t_scale = mode == kTQFullscreenModeNoBorder ? std::max(t_x_scale, t_y_scale)
                                                              : std::min(t_x_scale, t_y_scale);
            // The second argument of a concatenation acts first: the stack's centre goes to the
            // origin, is scaled there, then goes to the window's centre. With 400 by 300 in 800 by
            // 900 at scale 2, the corner (0, 0) becomes (-400, -300) and then (0, 150).
            TQGAffineTransform t_transform = TQGAffineTransformMakeTranslation(-stack_width / 2, -stack_height / 2);
            t_transform = TQGAffineTransformConcat(TQGAffineTransformMakeScale(t_scale, t_scale), t_transform);
            return TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(window_width / 2, window_height / 2),
                                            t_transform);
        }
        case kTQFullscreenModeNoScale:
        {
            // Integer division keeps the offset on whole units: (801 - 400) / 2 is 200. A stack
            // larger than the window gets a negative offset, so it is cut evenly on both sides.
            int32_t t_dx = (int32_t(window_width) - int32_t(stack_width)) / 2;
            int32_t t_dy = (int32_t(window_height) - int32_t(stack_height)) / 2;
            return TQGAffineTransformMakeTranslation(float(t_dx), float(t_dy));
        }
        default:
            return TQGAffineTransformMakeIdentity();
    }
}

// Tells what was asked for, which can differ from the window's real state; where that matters,
// callers ask TQPlatformIsStackFullscreen as well.
bool TQStack::isFullscreen() const
{
    return (m_flags2 & kTQStackFlag2Fullscreen) != 0;
}

TQStack::Geometry TQStack::computeGeometry(const TQRectangle &requested) const
{
    TQRectangle t_requested = requested;
    if ((getFlags() & kTQStackFlagResizable) != 0)
    {
        t_requested.width = std::min(t_requested.width, m_max_width);
        t_requested.height = std::min(t_requested.height, m_max_height);
    }
    // A factor that is not positive counts as 1, because the code below divides by it.
    double t_scale = m_scale_factor > 0 ? m_scale_factor : 1.0;
    TQRectangle t_scaled = InnerBound(t_requested.x * t_scale, t_requested.y * t_scale,
                                      (double(t_requested.x) + t_requested.width) * t_scale,
                                      (double(t_requested.y) + t_requested.height) * t_scale);

    Geometry t_geometry;
    t_geometry.window_rect = t_scaled;
    int32_t t_content_mode = kTQFullscreenModeNone;
    if (isFullscreen())
    {
        t_content_mode = m_fullscreen_mode;
        const TQDisplay *t_display = g_ui_driver != nullptr ? g_ui_driver->findDisplayForRect(t_scaled) : nullptr;
        if (t_display != nullptr && m_fullscreen_mode == kTQFullscreenModeNoScale)
        {
            // Without scaling the content sits in the middle of the display, so the lookup is
            // repeated with the centred rectangle. The first display stands if that finds none.
            TQRectangle t_centred = TQRectangleCenterSize(t_display->viewport, t_scaled);
            if (const TQDisplay *t_other = g_ui_driver->findDisplayForRect(t_centred))
                t_display = t_other;
        }
        // Without a display the window keeps the scaled rectangle.
        if (t_display != nullptr)
            t_geometry.window_rect = t_display->viewport;
    }

    // In full screen the stack keeps the size asked for: the content mode
    // fits it to the window.
    const TQRectangle &t_from = t_content_mode != kTQFullscreenModeNone ? t_scaled : t_geometry.window_rect;
    // Edges are rounded, not sizes, so that scaling and coming back agree. At 1.5, x 1 and width
    // 101 scale to 2 and 151; dividing gives edges 1.33 and 102, which round to x 1 and width 101
    // again.
    double t_left = std::round(t_from.x / t_scale), t_top = std::round(t_from.y / t_scale);
    double t_right = std::round((double(t_from.x) + t_from.width) / t_scale);
    double t_bottom = std::round((double(t_from.y) + t_from.height) / t_scale);
    t_geometry.stack_rect = TQRectangle{ClampCoordinate(t_left), ClampCoordinate(t_top), ClampSize(t_right - t_left),
                                        ClampSize(t_bottom - t_top)};

    // The content is fitted as the scale factor shows it.
    TQGAffineTransform t_content = computeViewTransform(
        t_content_mode, float(t_geometry.stack_rect.width * t_scale), float(t_geometry.stack_rect.height * t_scale),
        float(t_geometry.window_rect.width), float(t_geometry.window_rect.height));
    // The scale acts first and the fitting second. With a factor of 1.5, a stack 400 wide shows as
    // 600; exact fit to a window 1200 wide adds a factor of 2, so the view scales by 3.
    t_geometry.view = TQGAffineTransformConcat(t_content, TQGAffineTransformMakeScale(float(t_scale), float(t_scale)));
    return t_geometry;
}

// Works from m_requested_rect, so callers change their field first and then call this. With
// keep_on_display the window is pushed back onto a display, which a change of scale may have made
// it overhang.
void TQStack::applyGeometry(bool keep_on_display)
{
    // A stack read from a file has its rectangle but was never asked for one.
    if (m_requested_rect.x == 0 && m_requested_rect.y == 0 && m_requested_rect.width == 0 &&
        m_requested_rect.height == 0)
        m_requested_rect = getRect();
    Geometry t_geometry = computeGeometry(m_requested_rect);
    // The base method is called on purpose: the stack's own setRect leads back here for a scaled
    // or full-screen stack.
    TQObject::setRect(t_geometry.stack_rect);

    const TQRectangle &t_window = t_geometry.window_rect;
    // Mapping the window back through the view gives the part of the stack it shows: at scale 2 a
    // window of 800 by 600 shows 400 by 300.
    TQRectangle t_view_rect = MapRectBound(TQGAffineTransformInvert(t_geometry.view),
                                         TQRectangle{0, 0, t_window.width, t_window.height});
    if (isFullscreen() &&
        (m_fullscreen_mode == kTQFullscreenModeLetterbox || m_fullscreen_mode == kTQFullscreenModeNoScale))
        t_view_rect = TQRectangleIntersect(
            t_view_rect, TQRectangle{0, 0, t_geometry.stack_rect.width, t_geometry.stack_rect.height});

    // Both view fields are stored before transformChanged runs, so that it meets a view and a
    // visible part that belong together.
    if (!SameTransform(t_geometry.view, m_view_transform))
    {
        m_view_transform = t_geometry.view;
        m_view_rect = t_view_rect;
        transformChanged();
        dirtyAll();
    }
    else if (!SameRect(t_view_rect, m_view_rect))
    {
        m_view_rect = t_view_rect;
        dirtyAll();
    }

    TQRectangle t_new_window = t_window;
    // A stack without a window is on no display yet.
    if (keep_on_display && hasWindow() && g_ui_driver != nullptr)
    {
        if (const TQDisplay *t_display = g_ui_driver->findDisplayForRect(t_new_window))
            t_new_window = TQRectangleMoveInside(t_new_window, t_display->viewport.x, t_display->viewport.y,
                                                 t_display->viewport.width, t_display->viewport.height);
        else
            t_new_window = TQRectangleMoveInside(t_new_window, 0, 0, g_ui_driver->getWidth(),
                                                 g_ui_driver->getHeight());
    }
    // The stack's rectangle and view are already stored by now; an unchanged window merely spares
    // the platform call and the viewport update.
    if (SameRect(t_new_window, m_window_rect))
        return;
    m_window_rect = t_new_window;
    if (hasWindow())
    {
        TQPlatformUpdateWindowSizeLimits(this);
        setWindowRectDeferred();
    }
    updateTileCacheViewport();
    if (isFullscreen() || TQPlatformIsStackFullscreen(this))
        dirtyAll();
}

// The rectangle returned can differ from the one asked for, through the size limits, rounding or a
// full-screen display.
TQRectangle TQStack::setRequestedRect(const TQRectangle &rect)
{
    m_requested_rect = rect;
    applyGeometry(false);
    return getRect();
}

void TQStack::windowReshaped(bool send_messages)
{
    // Taken before the stack's rectangle is overwritten, since windowMovedOrResized needs the old
    // one to compare with.
    TQRectangle t_previous = getRect();
    TQRectangle t_window = TQPlatformGetWindowRect(this);
    if (!SameRect(t_window, m_window_rect))
    {
        bool t_moved_only = t_window.width == m_window_rect.width && t_window.height == m_window_rect.height;
        m_window_rect = t_window;
        updateTileCacheViewport();
        if (isFullscreen() || TQPlatformIsStackFullscreen(this))
        {
            dirtyAll();
            // In full screen the requested rectangle stays in charge, so the geometry is worked
            // out again from it rather than from the window.
            applyGeometry(false);
        }
        else
        {
            TQRectangle t_rect = MapRectBound(TQGAffineTransformInvert(m_view_transform), t_window);
            if (t_moved_only)
            {
                // A move must not change the size through rounding. At 1.5 a window 151 wide moved
                // to x 1 maps to 0.67 to 101.33, a bound 102 wide, although the stack is 101.
                t_rect.width = t_previous.width;
                t_rect.height = t_previous.height;
            }
            else
                // The cache's grid changed with the window: the next paint
                // composes a new frame.
                m_frame_stale = true;
            TQObject::setRect(t_rect);
            // The request follows the window; otherwise the next applyGeometry would bring the old
            // size back.
            m_requested_rect = t_rect;
            m_view_rect = TQRectangle{0, 0, t_rect.width, t_rect.height};
        }
    }
    windowMovedOrResized(t_previous, send_messages);
}

void TQStack::setWindowRectDeferred()
{
    // m_window_rect already holds the target, so several changes under a lock end in one platform
    // move to the last of them. A closed or hidden stack does not wait.
    if ((TQRedrawIsScreenLocked() || m_defer_screen_updates) && getOpenCount() != 0 &&
        (getFlags() & kTQObjectFlagVisible) != 0)
    {
        m_geometry_pending = true;
        TQRedrawRequestUpdate();
        return;
    }
    dirtyAll();
    (void)TQPlatformSetWindowRect(this, m_window_rect);
}

void TQStack::applyPendingGeometry()
{
    if (m_geometry_pending)
    {
        // Lowered before the platform call, so that a geometry change made during the call can
        // raise it again.
        m_geometry_pending = false;
        if (hasWindow())
            (void)TQPlatformSetWindowRect(this, m_window_rect);
        dirtyAll();
    }
    else if (!m_update_pending)
        return;
    // Lowered even without a surface to paint on; the update region is emptied only after a
    // repaint.
    m_update_pending = false;
    if (m_surface == nullptr)
        return;
    // The frame over what changed; an exposure gathered with it that
    // reaches further makes the frame again over both.
    rebuildSceneryLayer(getUpdateArea());
    redrawUpdateRegion();
    if (m_update_region != nullptr)
        TQRegionSetEmpty(m_update_region);
}

void TQStack::setFullscreen(bool on)
{
    // Compared after the flag is set, so a repeated request does not rebuild the window. Turning
    // it off also stops here while the platform still shows the stack in full screen.
    bool t_was = isFullscreen();
    (void)setStackFlag(on, kTQStackFlag2Fullscreen);
    if (t_was == isFullscreen() || (!on && TQPlatformIsStackFullscreen(this)))
        return;
    // A new window is made for the new state; its geometry comes from here.
    if (!hasWindow())
        return;
    // The geometry comes first because recreateWindow needs the rectangle of the new state.
    applyGeometry(false);
    recreateWindow();
}

void TQStack::setFullscreenMode(int32_t mode)
{
    // An unknown mode falls back to as it is. The mode is kept outside full screen too, where
    // computeGeometry ignores it.
    m_fullscreen_mode = IsFullscreenMode(mode) ? mode : kTQFullscreenModeAsIs;
    applyGeometry(false);
}

void TQStack::setScaleFactor(double factor)
{
    // The negated test also turns away a NaN.
    if (!(factor > 0) || factor == m_scale_factor)
        return;
    m_scale_factor = factor;
    applyGeometry(true);
    (void)loadWindowShape();
}

void TQStack::setDeviceScale(double scale)
{
    if (!(scale > 0) || scale == m_device_scale)
        return;
    m_device_scale = scale;
    if (m_tile_cache != nullptr)
    {
        // The cached tiles were drawn at the old device scale, so they go before the viewport is
        // set and the scenery is drawn at the new one.
        TQTileCacheFlush(m_tile_cache);
        updateTileCacheViewport();
        rebuildSceneryLayer();
    }
    (void)loadWindowShape();
}

TQGAffineTransform TQStack::getWindowToScreenTransform() const
{
    return TQGAffineTransformMakeTranslation(float(m_window_rect.x), float(m_window_rect.y));
}

TQPoint TQStack::windowToStackPoint(TQPoint point) const
{
    return MapPoint(TQGAffineTransformInvert(m_view_transform), point);
}

TQPoint TQStack::stackToWindowPoint(TQPoint point) const
{
    return MapPoint(m_view_transform, point);
}

TQRectangle TQStack::getPlatformWindowRect()
{
    // Asks the platform because m_window_rect can run ahead of the real window while a move is
    // deferred.
    return TQPlatformGetWindowRect(this);
}

void TQStack::renderView(TQGContext *context, const TQRectangle &window_area)
{
    if (context == nullptr)
        return;
    // The area comes in window coordinates, while everything drawn below is in stack coordinates
    // under the view transform.
    TQRectangle t_area = MapRectBound(TQGAffineTransformInvert(m_view_transform), window_area);
    TQGContextSave(context);
    TQGContextConcatCTM(context, m_view_transform);
    if (isFullscreen() && !TQRectangleContainsRectangle(t_area, m_view_rect))
    {
        // The bars around the content.
        TQGContextSetFillRGBAColor(context, 0, 0, 0, 1);
        TQGContextBeginPath(context);
        (void)TQGContextAddRectangle(
            context, TQGRectangle{float(t_area.x), float(t_area.y), float(t_area.width), float(t_area.height)});
        (void)TQGContextFill(context);
        // The black fill covers the whole area asked for; trimming and clipping afterwards keep
        // the stack's content from painting over the bars.
        t_area = TQRectangleIntersect(t_area, m_view_rect);
        TQGContextClipToRect(context, TQGRectangle{float(m_view_rect.x), float(m_view_rect.y),
                                                   float(m_view_rect.width), float(m_view_rect.height)});
    }
    if (t_area.width != 0 && t_area.height != 0)
    {
        // The scroll moves the drawing, and the area moves with it to stay in card coordinates:
        // with a scroll of 40 an area starting at 0 asks for the card from 40 on.
        TQGContextConcatCTM(context, getScrollTransform());
        TQGraphicsContext *t_graphics = new (std::nothrow) TQGraphicsContext(context);
        if (t_graphics != nullptr)
        {
            render(t_graphics, TQRectangleOffset(t_area, 0, int16_t(std::clamp(m_scroll, -32768, 32767))));
            delete t_graphics;
        }
    }
    TQGContextRestore(context);
}

TQGIntegerRectangle TQStack::getWindowDeviceArea() const
{
    // Outside full screen the card's rectangle is enough; in full screen the whole window counts,
    // with its bars.
    if (!isFullscreen() || m_window_rect.width == 0 || m_window_rect.height == 0)
        return TQLayerDeviceRect(getDeviceTransform(), getCardRect());
    TQGIntegerRectangle t_area = TQGRectGetIntegerBound(
        TQGRectangle{0, 0, float(m_window_rect.width * m_device_scale), float(m_window_rect.height * m_device_scale)});
    t_area.width = std::min(t_area.width, 65535);
    t_area.height = std::min(t_area.height, 65535);
    return t_area;
}

// ---- the compositor ----

void TQStack::updateTileCacheViewport()
{
    if (m_tile_cache == nullptr)
        return;
    TQGRectangle t_device{0, 0, float(m_window_rect.width * m_device_scale),
                          float(m_window_rect.height * m_device_scale)};
    TQGIntegerRectangle t_viewport = TQGRectGetIntegerBound(t_device);
    t_viewport.width = std::min(t_viewport.width, 65535);
    t_viewport.height = std::min(t_viewport.height, 65535);
    TQTileCacheSetViewport(m_tile_cache, t_viewport);
}

void TQStack::setAcceleratedRendering(bool on)
{
    if (on && m_tile_cache == nullptr)
    {
        TQTileCache *t_cache = nullptr;
        if (!TQTileCacheCreate(kTileSize, kAcceleratedCacheLimit, t_cache))
            return;
        m_tile_cache = t_cache;
        // The viewport is set before the compositor is chosen and activated. If the type is
        // refused, the cache stays but is not activated.
        updateTileCacheViewport();
        if (TQTileCacheSetCompositorType(t_cache, kTQTileCacheCompositorSoftware))
            TQTileCacheActivate(t_cache);
    }
    else if (!on && m_tile_cache != nullptr)
    {
        TQTileCacheDestroy(m_tile_cache);
        m_tile_cache = nullptr;
    }
    dirtyAll();
}

void TQStack::setCompositorType(int32_t type)
{
    if (type == 0)
    {
        if (m_tile_cache != nullptr)
            TQTileCacheDestroy(m_tile_cache);
        m_tile_cache = nullptr;
    }
    else
    {
        // An existing cache keeps its contents' settings and changes type in place; only a new one
        // needs a viewport here. A failed creation leaves the stack without a cache and without a
        // repaint.
        if (m_tile_cache == nullptr)
        {
            TQTileCache *t_cache = nullptr;
            if (!TQTileCacheCreate(kTileSize, kCompositorCacheLimit, t_cache))
                return;
            m_tile_cache = t_cache;
            updateTileCacheViewport();
        }
        if (TQTileCacheSetCompositorType(m_tile_cache, type))
            TQTileCacheActivate(m_tile_cache);
    }
    dirtyAll();
}

int32_t TQStack::getCompositorType() const
{
    // 0 stands for no cache, matching the type that setCompositorType takes to remove it.
    return m_tile_cache != nullptr ? TQTileCacheGetCompositorType(m_tile_cache) : 0;
}

void TQStack::setCompositorCacheLimit(uint32_t bytes)
{
    // The limit lives in the cache alone: set without one it is dropped, not remembered for a
    // later cache. The tile size behaves alike.
    if (m_tile_cache == nullptr)
        return;
    TQTileCacheSetCacheLimit(m_tile_cache, bytes);
    dirtyAll();
}

uint32_t TQStack::getCompositorCacheLimit() const
{
    return m_tile_cache != nullptr ? TQTileCacheGetCacheLimit(m_tile_cache) : 0;
}

void TQStack::setCompositorTileSize(uint32_t size)
{
    if (m_tile_cache == nullptr || !TQStackIsValidTileSize(size))
        return;
    TQTileCacheSetTileSize(m_tile_cache, size);
    dirtyAll();
}

uint32_t TQStack::getCompositorTileSize() const
{
    return m_tile_cache != nullptr ? TQTileCacheGetTileSize(m_tile_cache) : 0;
}
