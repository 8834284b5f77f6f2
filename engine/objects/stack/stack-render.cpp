// A stack's window pixels: redraw requests mark device areas of the window,
// and each update pass runs the current card's layers through the tile cache
// and composites the marked area into the window's surface.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/formats/image-transform.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/player.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/render/tile-cache.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

constexpr uint32_t kTileSize = 32;
constexpr uint32_t kTileCacheLimit = 32 * 1024 * 1024;

// The sizes are signed, so a negative extent counts as empty just as zero does.
bool IsEmpty(const TQGIntegerRectangle &rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// Gives null both for a missing object and for one that is no card, so callers use the one test as
// their guard for having a card to draw.
TQCard *CardOf(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(object) : nullptr;
}

// Runs the drawing on a graphics context over the locked pixels of the
// window area, clipped to it.
template <typename Draw>
void DrawIntoSurface(TQWindowSurface *surface, const TQGIntegerRectangle &area, Draw draw)
{
    TQGRaster t_raster;
    int32_t t_x, t_y;
    // A failed lock draws nothing and must not be matched by an unlock.
    if (!surface->lock(area, t_raster, t_x, t_y))
        return;
    TQGContext *t_context = nullptr;
    if (TQGContextCreateWithPixels(int32_t(t_raster.width), int32_t(t_raster.height), int32_t(t_raster.stride),
                                   t_raster.pixels, true, t_context))
    {
        // The locked pixels begin at t_x, t_y of the window, so shifting back by that origin lets
        // the drawing use window device coordinates. With t_x at 100, a point at x 100 falls in
        // pixel column 0.
        TQGContextTranslateCTM(t_context, -float(t_x), -float(t_y));
        TQGContextClipToRect(t_context, TQGRectangle{float(area.x), float(area.y), float(area.width),
                                                     float(area.height)});
        draw(t_context);
        TQGContextRelease(t_context);
    }
    // Reached even when no context could be created, so each successful lock is paired with an
    // unlock.
    surface->unlock(area, t_raster);
}

}  // namespace

// Swaps the surface the stack draws to and drops everything tied to the former one: tile cache,
// marked area, pending flag and layer ids. A null surface leaves the stack detached, without a
// cache, and the marking and snapshot methods then do nothing.
void TQStack::setWindowSurface(TQWindowSurface *surface)
{
    if (m_tile_cache != nullptr)
    {
        TQTileCacheDestroy(m_tile_cache);
        m_tile_cache = nullptr;
    }
    m_surface = surface;
    if (m_update_region != nullptr)
        TQRegionSetEmpty(m_update_region);
    m_update_pending = false;
    m_frame_stale = true;
    // Layer ids are only meaningful to the cache that gave them out, so the scenery id and the
    // card's layers start afresh along with the cache.
    m_scenery_layer_id = 0;
    if (TQCard *t_card = CardOf(m_current_card))
        t_card->resetLayers();
    if (surface == nullptr)
        return;
    // Without a cache every update draws directly.
    TQTileCache *t_cache = nullptr;
    if (TQTileCacheCreate(kTileSize, kTileCacheLimit, t_cache))
    {
        // Only a cache that accepted the compositor is kept. Otherwise m_tile_cache stays null and
        // drawWindowArea renders the card directly.
        if (TQTileCacheSetCompositorType(t_cache, kTQTileCacheCompositorSoftware))
        {
            TQTileCacheActivate(t_cache);
            m_tile_cache = t_cache;
        }
        else
            TQTileCacheDestroy(t_cache);
    }
    // Marks the window only if the stack is open, visible and has a card; a surface attached
    // earlier than that gets no update request from here.
    dirtyAll();
}

// Passes the rectangle on in card coordinates, which dirtyRect maps to the device. An object
// outside any stack is ignored.
void TQObject::invalidateStackRect(const TQRectangle &rect)
{
    if (TQStack *t_stack = getStackObject())
        t_stack->dirtyRect(rect);
}

// Gives the bounding box of the marked area, in device pixels. Two small marks in opposite corners
// yield a box over nearly the whole window, so it can cover far more than was marked.
TQGIntegerRectangle TQStack::getUpdateArea() const
{
    if (m_update_region == nullptr)
        return TQGIntegerRectangle{0, 0, 0, 0};
    TQRectangle t_bounds = TQRegionGetBounds(m_update_region);
    return TQGIntegerRectangle{t_bounds.x, t_bounds.y, t_bounds.width, t_bounds.height};
}

// The single place where areas join the update region, which is created on first use. Areas are in
// window device pixels. Marking also makes the cached frame stale, so the next draw rebuilds it
// instead of compositing old content.
void TQStack::addToUpdateRegion(const TQGIntegerRectangle &area)
{
    if (IsEmpty(area))
        return;
    // Out of memory the area waits for the window's next exposure.
    if (m_update_region == nullptr && !TQRegionCreate(m_update_region))
    {
        m_update_region = nullptr;
        return;
    }
    TQRegionAddRect(m_update_region, TQRectangleClampFromIntegerRect(area));
    m_update_pending = true;
    m_frame_stale = true;
    TQRedrawRequestUpdate();
}

// Takes window coordinates, not card coordinates as dirtyRect does, and clips them to the mapped
// view before scaling to device pixels. At a device scale of 2, a rectangle at 10,20 sized 30 by
// 40 marks 20,40 sized 60 by 80.
void TQStack::invalidateWindowRect(const TQRectangle &rect)
{
    if (m_surface == nullptr)
        return;
    // The part of the window the view shows content for.
    TQRectangle t_view = MapRectBound(m_view_transform, m_view_rect);
    TQRectangle t_rect = TQRectangleIntersect(rect, t_view);
    if (t_rect.width == 0 || t_rect.height == 0)
        return;
    float t_scale = float(m_device_scale);
    addToUpdateRegion(TQGRectGetIntegerBound(TQGRectApplyAffineTransform(
        TQGRectangle{float(t_rect.x), float(t_rect.y), float(t_rect.width), float(t_rect.height)},
        TQGAffineTransformMakeScale(t_scale, t_scale))));
}

void TQStack::dirtyRect(const TQRectangle &rect)
{
    if (m_surface == nullptr || getOpenCount() == 0 || (getFlags() & kTQObjectFlagVisible) == 0 ||
        CardOf(m_current_card) == nullptr)
        return;
    // A rectangle wholly outside the window leaves an empty intersection, which addToUpdateRegion
    // drops without requesting an update.
    addToUpdateRegion(TQGIntegerRectIntersect(TQLayerDeviceRect(getDeviceTransform(), rect), getWindowDeviceArea()));
}

// Stronger than dirtying the full card rectangle: cached tiles are flushed and the card's layers
// reset, so nothing drawn earlier is reused.
void TQStack::dirtyAll()
{
    TQCard *t_card = CardOf(m_current_card);
    if (m_surface == nullptr || getOpenCount() == 0 || (getFlags() & kTQObjectFlagVisible) == 0 || t_card == nullptr)
        return;
    if (m_tile_cache != nullptr)
        TQTileCacheFlush(m_tile_cache);
    t_card->resetLayers();
    // Set here too because addToUpdateRegion returns before setting it when the area is empty or
    // the region cannot be created, while the flushed cache no longer holds a usable frame.
    m_frame_stale = true;
    addToUpdateRegion(getWindowDeviceArea());
}

// Copies the marked area for a later restoreWindowUpdate and leaves the stack's own region
// untouched. True with a null r_held means nothing was marked; false means there is no surface or
// the copy failed.
bool TQStack::holdWindowUpdate(TQRegionRef &r_held)
{
    r_held = nullptr;
    if (m_surface == nullptr)
        return false;
    if (m_update_region == nullptr || TQRegionIsEmpty(m_update_region))
        return true;
    return TQRegionCopyWithTransform(m_update_region, TQGAffineTransformMakeIdentity(), r_held);
}

// Takes ownership of the held region and makes it the whole marked area, discarding marks added
// since the hold. Null simply clears the marks.
void TQStack::restoreWindowUpdate(TQRegionRef held)
{
    if (m_update_region != nullptr)
        TQRegionSetEmpty(m_update_region);
    if (held != nullptr)
    {
        if (m_update_region != nullptr)
            TQRegionAddRegion(m_update_region, held);
        else
            m_update_region = held, held = nullptr;
        // In the branch that adopted the region, held was set to null first, so the region now in
        // m_update_region is not destroyed here.
        TQRegionDestroy(held);
    }
    m_update_pending = m_update_region != nullptr && !TQRegionIsEmpty(m_update_region);
    // The visit flushed the cache and renumbered the card's layers.
    m_frame_stale = true;
}

void TQStack::update()
{
    applyPendingGeometry();
}

// Draws what is marked but does not empty the region or clear the pending flag; that remains for
// the caller.
void TQStack::redrawUpdateRegion()
{
    if (m_update_region == nullptr || TQRegionIsEmpty(m_update_region) || m_surface == nullptr ||
        CardOf(m_current_card) == nullptr)
        return;
    // A platform window's pixels exist only during its paint, which comes
    // back through redrawWindowArea together with the pending exposures.
    if (m_window != 0 && TQStackPlatformSeamIsInstalled())
    {
        TQPlatformRedrawStackRegion(this, m_update_region);
        return;
    }
    TQRegionForEachRect(
        m_update_region,
        [](void *context, const TQRectangle &rect) {
            // The callback captures nothing, so the stack travels through the context pointer.
            TQStack *t_stack = static_cast<TQStack *>(context);
            t_stack->drawWindowArea(t_stack->m_surface, TQGIntegerRectangle{rect.x, rect.y, rect.width, rect.height});
        },
        this);
}

// Draws a region given in card coordinates by putting a device copy in place of m_update_region
// for the length of the call. The stack's own marks are put back afterwards, so areas still
// waiting for the update pass are not lost.
void TQStack::redrawCardRegion(TQRegionRef region)
{
    if (region == nullptr || m_surface == nullptr)
        return;
    TQRegionRef t_saved = m_update_region;
    // The copy writes straight into the member, so on failure the saved pointer has to be put back
    // before leaving.
    if (!TQRegionCopyWithTransform(region, getDeviceTransform(), m_update_region))
    {
        m_update_region = t_saved;
        return;
    }
    redrawUpdateRegion();
    TQRegionDestroy(m_update_region);
    m_update_region = t_saved;
}

namespace
{

// The stack's own scenery layer, behind the card: black wherever the card
// does not reach.
bool RenderSceneryBlack(void *, TQGContext *target, const TQGIntegerRectangle &rect)
{
    TQGContextSetFillRGBAColor(target, 0, 0, 0, 1);
    TQGContextBeginPath(target);
    (void)TQGContextAddRectangle(target,
                                 TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)});
    (void)TQGContextFill(target);
    return true;
}

}  // namespace

void TQStack::rebuildSceneryLayer()
{
    rebuildSceneryLayer(getWindowDeviceArea());
}

// Builds a new cache frame that covers at least the given area. Without a cache, a card or
// composed layers it returns early and leaves m_frame_stale as it was, so later draws do not take
// an old frame for a current one.
void TQStack::rebuildSceneryLayer(const TQGIntegerRectangle &area)
{
    TQCard *t_card = CardOf(m_current_card);
    if (m_tile_cache == nullptr || t_card == nullptr || !composesCardLayers())
        return;
    TQTileCacheSetViewport(m_tile_cache, TQLayerDeviceRect(getDeviceTransform(), getCardRect()));
    if (!TQTileCacheIsValid(m_tile_cache))
        TQTileCacheFlush(m_tile_cache);
    // After a flush the ids held by the card and the stack refer to layers the cache has dropped.
    // They must be cleared before any layer is submitted in the new frame.
    if (TQTileCacheWasFlushed(m_tile_cache))
    {
        t_card->resetLayers();
        m_scenery_layer_id = 0;
    }
    TQTileCacheBeginFrameInArea(m_tile_cache, area);
    // The card's layers go in first and the black scenery after them, although the scenery lies
    // behind. Both must fall between the begin and the end of the frame.
    t_card->submitLayers(this, m_tile_cache);
    constexpr uint32_t kInkSrcCopy = 29;
    const TQGIntegerRectangle kEverywhere{0, 0, 8192, 8192};
    TQTileCacheLayer t_scenery{m_scenery_layer_id, kEverywhere, true, kEverywhere, 255, kInkSrcCopy,
                               RenderSceneryBlack, nullptr};
    TQTileCacheRenderScenery(m_tile_cache, t_scenery);
    // The id is read back after the call and handed in again on the next frame, so the cache can
    // recognise the same layer and keep its tiles.
    m_scenery_layer_id = t_scenery.id;
    TQTileCacheEndFrame(m_tile_cache);
    // The frame is current even if it was built for a small area. Whether it reaches far enough is
    // a separate question, which callers put to TQTileCacheFrameCovers.
    m_frame_stale = false;
}

bool TQStack::snapshotFromTileCache(const TQRectangle &rect, TQGImage *&r_image)
{
    // A frame older than the card's last change is no picture of it.
    if (m_tile_cache == nullptr || m_frame_stale)
        return false;
    // A surface without a platform window is the card's size, as the
    // effect that plays over it takes it.
    TQRectangle t_content = m_window_rect.width != 0 || m_window_rect.height != 0
                                ? TQRectangle{0, 0, m_window_rect.width, m_window_rect.height}
                                : MapRectBound(getCardToWindowTransform(), getCardRect());
    // The card rectangle is mapped into the window and cut to its content, so a part scrolled or
    // lying outside is left out of the picture.
    TQRectangle t_window = TQRectangleIntersect(MapRectBound(getCardToWindowTransform(), rect),
                                                TQRectangle{0, 0, t_content.width, t_content.height});
    if (t_window.width == 0 || t_window.height == 0)
        return false;
    float t_scale = float(m_device_scale);
    TQGIntegerRectangle t_device = TQGRectGetIntegerBound(TQGRectApplyAffineTransform(
        TQGRectangle{float(t_window.x), float(t_window.y), float(t_window.width), float(t_window.height)},
        TQGAffineTransformMakeScale(t_scale, t_scale)));
    // The card is as the frame shows it, though the frame may reach less.
    if (!TQTileCacheFrameCovers(m_tile_cache, t_device))
        rebuildSceneryLayer(t_device);
    // The target size equals the device size, so the image has one pixel per device pixel: at a
    // scale of 2, an area of 100 by 50 gives an image of 200 by 100.
    return TQTileCacheSnapshot(m_tile_cache, t_device, uint32_t(t_device.width), uint32_t(t_device.height), r_image);
}

void TQStack::redrawWindowArea(TQWindowSurface *surface, const TQGIntegerRectangle &area)
{
    // Runs before the checks, so the stack's players are updated even when there turns out to be
    // nothing to draw.
    TQPlayerListUpdateForStack(this, nullptr);
    if (surface == nullptr || CardOf(m_current_card) == nullptr || IsEmpty(area))
        return;
    drawWindowArea(surface, area);
}

// Draws one device area, from the cache if possible and otherwise by rendering the card directly.
// Both ways end with drawViewBars, since the bars must lie over whatever the content drew outside
// the view.
void TQStack::drawWindowArea(TQWindowSurface *surface, const TQGIntegerRectangle &area)
{
    TQGAffineTransform t_device = getDeviceTransform();
    if (m_tile_cache != nullptr && composesCardLayers())
    {
        // An exposure with nothing changed composites the last frame when
        // that frame reached the area.
        if (m_frame_stale || !TQTileCacheFrameCovers(m_tile_cache, area))
            rebuildSceneryLayer(area);
        if (TQTileCacheComposite(m_tile_cache, surface, area))
        {
            drawViewBars(surface, area);
            return;
        }
    }
    // No cache, or it could not draw this frame: straight into the window.
    DrawIntoSurface(surface, area, [&](TQGContext *context) {
        // With the device transform in place the card draws in its own coordinates, and the area
        // is mapped back to card coordinates to serve as the dirty rectangle.
        TQGContextConcatCTM(context, t_device);
        TQGraphicsContext *t_graphics = new (std::nothrow) TQGraphicsContext(context);
        if (t_graphics != nullptr)
        {
            render(t_graphics, TQLayerCardRect(t_device, area));
            delete t_graphics;
        }
    });
    drawViewBars(surface, area);
}

void TQStack::drawViewBars(TQWindowSurface *surface, const TQGIntegerRectangle &area)
{
    if (!isFullscreen() || surface == nullptr)
        return;
    float t_scale = float(m_device_scale);
    TQGIntegerRectangle t_content = TQGRectGetIntegerBound(TQGRectApplyAffineTransform(
        TQGRectangle{float(m_view_rect.x), float(m_view_rect.y), float(m_view_rect.width), float(m_view_rect.height)},
        TQGAffineTransformConcat(TQGAffineTransformMakeScale(t_scale, t_scale), m_view_transform)));
    // If the intersection equals the area, the area lies wholly within the content and no bar
    // shows. With content at 100,0 sized 600 by 600, an area of 800 by 600 at 0,0 is cut to 600
    // wide, so bars are drawn.
    TQGIntegerRectangle t_inside = TQGIntegerRectIntersect(t_content, area);
    if (t_inside.x == area.x && t_inside.y == area.y && t_inside.width == area.width &&
        t_inside.height == area.height)
        return;
    DrawIntoSurface(surface, area, [&](TQGContext *context) {
        // The area less the content.
        TQGContextSetFillRule(context, kTQGFillRuleEvenOdd);
        TQGContextSetFillRGBAColor(context, 0, 0, 0, 1);
        // Under the even-odd rule, points in both rectangles are crossed twice and stay unfilled,
        // which keeps the content. Content reaching past the area would be filled, but the clip
        // set by DrawIntoSurface cuts that off.
        TQGContextBeginPath(context);
        (void)TQGContextAddRectangle(context, TQGRectangle{float(area.x), float(area.y), float(area.width),
                                                           float(area.height)});
        (void)TQGContextAddRectangle(context, TQGRectangle{float(t_content.x), float(t_content.y),
                                                           float(t_content.width), float(t_content.height)});
        (void)TQGContextFill(context);
    });
}

// Marks only the strips a grown card uncovers. Growing from 400 by 300 to 500 by 350 marks 400,0
// sized 100 by 350 and 0,300 sized 500 by 50; their shared corner merges in the region. A side
// that shrank or kept its size marks nothing.
void TQStack::redrawExposedArea(uint16_t old_width, uint16_t old_height)
{
    TQRectangle t_rect = getCardRect();
    if ((getFlags() & kTQStackFlagLinkAttributes) != 0)
    {
        dirtyRect(t_rect);
        return;
    }
    if (t_rect.width > old_width)
        dirtyRect(TQRectangle{int16_t(old_width), 0, uint16_t(t_rect.width - old_width), t_rect.height});
    if (t_rect.height > old_height)
        dirtyRect(TQRectangle{0, int16_t(old_height), t_rect.width, uint16_t(t_rect.height - old_height)});
}

void TQStack::renderIntoGraphicsContext(TQGContext *context, const TQGRectangle &rect)
{
    if (context == nullptr)
        return;
    // Replaces the context's transform rather than adding to it, so whatever the caller had set
    // there no longer applies.
    TQGContextSetCTM(context, getScrollTransform());
    TQGIntegerRectangle t_bounds = TQGRectGetIntegerBound(rect);
    TQRectangle t_dirty = TQLayerCardRect(TQGAffineTransformMakeIdentity(), t_bounds);
    TQGraphicsContext *t_graphics = new (std::nothrow) TQGraphicsContext(context);
    if (t_graphics == nullptr)
        return;
    render(t_graphics, t_dirty);
    delete t_graphics;
}

// Returns true only when a pending rectangle was dealt with. The card is resized before the window
// is synced and before everything is marked for redraw.
bool TQStack::resyncWindowRect()
{
    if (!isWindowRectPending())
        return false;
    setState(false, kTQStackStateWindowPending);
    // The window takes the new rectangle; the card takes the new size and
    // all of it is drawn again.
    if (TQCard *t_card = CardOf(m_current_card))
    {
        // Only the sizes are compared, so a card that differs just in position is not set again.
        TQRectangle t_card_rect = getCardRect();
        TQRectangle t_rect = t_card->getRect();
        if (t_rect.width != t_card_rect.width || t_rect.height != t_card_rect.height)
            t_card->setRect(t_card_rect);
    }
    // The syncing state guards the platform call: if that call leads back here, the window is not
    // synced a second time from within.
    if (m_window != 0 && (getState() & kTQStackStateSyncingRect) == 0)
    {
        setState(true, kTQStackStateSyncingRect);
        TQPlatformSyncWindowRect(this);
        setState(false, kTQStackStateSyncingRect);
    }
    dirtyAll();
    return true;
}

bool TQStack::loadWindowShape()
{
    if (m_window_shape == 0)
        return false;
    // The former shape goes before the new one is looked up, so any failure below leaves the stack
    // without a shape record.
    destroyWindowShape();
    TQObject *t_object = findImageById(m_window_shape);
    if (t_object == nullptr || t_object->getType() != kTQObjectTypeImage)
        return false;
    // The picture as the image shows it, at the window's scale.
    TQImageBitmap *t_bitmap = nullptr;
    if (!static_cast<TQImage *>(t_object)->copyRenderedBitmap(t_bitmap) || t_bitmap == nullptr)
        return false;
    // Both scales multiply: a factor of 1.5 at a device scale of 2 turns a picture of 100 by 40
    // into 300 by 120. The clamp keeps a tiny picture at least one pixel wide and high.
    double t_scale = m_scale_factor * m_device_scale;
    uint32_t t_width = uint32_t(std::clamp(std::lround(t_bitmap->width * t_scale), 1l, 32767l));
    uint32_t t_height = uint32_t(std::clamp(std::lround(t_bitmap->height * t_scale), 1l, 32767l));
    if (t_width != t_bitmap->width || t_height != t_bitmap->height)
    {
        TQImageBitmap *t_scaled = nullptr;
        bool t_ok = TQImageBitmapScale(t_bitmap, t_width, t_height, kTQImageScaleNearest, t_scaled);
        // The unscaled bitmap is freed whether or not scaling worked, because only the scaled one
        // is used from here on.
        TQImageBitmapDestroy(t_bitmap);
        if (!t_ok)
            return false;
        TQImageBitmapCheckTransparency(t_scaled);
        t_bitmap = t_scaled;
    }
    TQStackWindowShape *t_shape = TQPlatformCreateWindowShape(t_bitmap);
    TQImageBitmapDestroy(t_bitmap);
    if (t_shape == nullptr)
        return false;
    setWindowShape(t_shape);
    return true;
}

// Takes over the record and frees the one before it, unless the same record is passed again, which
// then is only reapplied.
void TQStack::setWindowShape(TQStackWindowShape *record)
{
    if (record != m_window_shape_record)
        TQPlatformFreeWindowShape(m_window_shape_record);
    m_window_shape_record = record;
    if (m_window != 0)
        TQPlatformApplyWindowShape(this);
    dirtyAll();
}

// Clears the member before freeing, so it never points at a freed record. Unlike setWindowShape it
// neither reapplies the shape to the window nor asks for a redraw.
void TQStack::destroyWindowShape()
{
    TQStackWindowShape *t_shape = m_window_shape_record;
    m_window_shape_record = nullptr;
    TQPlatformFreeWindowShape(t_shape);
}

// Works in card coordinates, the dirty rectangle included; drawWindowArea and takeEffectSnapshot
// set the device transform on the context beforehand.
void TQStack::render(TQDrawContext *context, const TQRectangle &dirty)
{
    context->setInk(3);
    context->setOpacity(255);
    if (TQCard *t_card = CardOf(m_current_card))
        t_card->draw(context, dirty);
    // The strips of a cut menu lie over its items.
    drawMenuScrollArrows(context, dirty);
}

// The picture is left in m_effect_snapshot and the return value is 0 on every path, so success
// shows only in whether that member is set.
uint32_t TQStack::takeEffectSnapshot(const TQRectangle &rect)
{
    releaseEffectSnapshot();
    TQCard *t_card = CardOf(m_current_card);
    if (getOpenCount() == 0 || m_surface == nullptr || t_card == nullptr)
        return 0;
    TQRectangle t_area = TQRectangleIntersect(getCardRect(), rect);
    // The picture starts the effect from what the window shows: redraws
    // still waiting for the update pass reach the window first, unless the
    // screen is locked against them.
    if ((m_geometry_pending || m_update_pending) && !TQRedrawIsScreenLocked())
        applyPendingGeometry();
    // snapshotFromTileCache refuses a stale frame, so the whole window's frame is rebuilt first.
    rebuildSceneryLayer();
    TQGImageRef t_cached = nullptr;
    if (snapshotFromTileCache(t_area, t_cached))
    {
        m_effect_snapshot = t_cached;
        return 0;
    }
    // The window cannot be read back: the area is rendered offscreen.
    TQGAffineTransform t_device = getDeviceTransform();
    TQGIntegerRectangle t_pixels = TQLayerDeviceRect(t_device, t_area);
    // Caps each side at 65535 pixels; anything beyond that is missing from the right or bottom of
    // the picture.
    t_pixels.width = std::min(t_pixels.width, 65535);
    t_pixels.height = std::min(t_pixels.height, 65535);
    if (IsEmpty(t_pixels))
        return 0;
    TQGraphicsContext *t_graphics = new (std::nothrow) TQGraphicsContext(t_pixels.width, t_pixels.height, true);
    if (t_graphics == nullptr)
        return 0;
    TQGContext *t_context = t_graphics->getGContext();
    if (t_context != nullptr)
    {
        // The shift is set before the device transform, so points are first mapped to the device
        // and then moved, bringing the area's top left corner to pixel 0,0.
        TQGContextTranslateCTM(t_context, -float(t_pixels.x), -float(t_pixels.y));
        TQGContextConcatCTM(t_context, t_device);
        render(t_graphics, t_area);
        TQGImageRef t_image = nullptr;
        if (TQGContextCopyImage(t_context, t_image))
            m_effect_snapshot = t_image;
    }
    delete t_graphics;
    return 0;
}

// Hands the picture over without copying: the other stack's pointer is cleared, so the image has
// one owner and is released once.
void TQStack::moveEffectSnapshotFrom(TQStack *other)
{
    releaseEffectSnapshot();
    if (other == nullptr || other == this)
        return;
    m_effect_snapshot = other->m_effect_snapshot;
    other->m_effect_snapshot = nullptr;
}

// Clearing the pointer makes a repeated call do nothing.
void TQStack::releaseEffectSnapshot()
{
    if (m_effect_snapshot != nullptr)
        TQGImageRelease(m_effect_snapshot);
    m_effect_snapshot = nullptr;
}
