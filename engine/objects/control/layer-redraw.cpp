// Layer redraw: a change to a control becomes dirty tiles in its stack's tile
// cache and an invalidated window area; each update the card hands its
// layers to the cache front to back with the callbacks that draw them.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/object-ref.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/bitmap-effects.h"
#include "engine/render/graphics-context.h"
#include "engine/render/tile-cache.h"
#include "graphics/context.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{

// Two flows meet in the layer id kept by each control and card. Between frames, a change works out
// the old and new effective rectangles, climbs from the control through its owning groups until it
// reaches a layer, then marks that layer's tiles and, if the control shows, the window area. At a
// frame, submitLayers passes the layers to the cache and stores the ids that come back, which the
// next changes rely on. Rectangles stay in card coordinates until they are handed to the cache;
// the render callbacks turn them back. Without a cache, the redraw paths only invalidate the
// window, and TQCard::draw paints the same content back to front.
constexpr TQRectangle kEmpty = {0, 0, 0, 0};

bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

bool SameRect(const TQRectangle &a, const TQRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

TQGIntegerRectangle TQLayerDeviceRect(const TQGAffineTransform &device, const TQRectangle &rect)
{
    // An empty rectangle leaves before the transform, so a zero-width one at (10, 5) gives (0, 0,
    // 0, 0) and not a position moved by the transform.
    if (IsEmpty(rect))
        return TQGIntegerRectangle{0, 0, 0, 0};
    return TQGRectGetIntegerBound(TQGRectApplyAffineTransform(
        TQGRectangle{float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, device));
}

TQRectangle TQLayerCardRect(const TQGAffineTransform &device, const TQGIntegerRectangle &rect)
{
    // Position and size are clamped to their field widths before the casts. Without that, an x of
    // 40000 would wrap to -25536; here it becomes 32767, and a width of 70000 becomes 65535.
    TQGIntegerRectangle t_bound = TQGIntegerRectGetTransformedBound(rect, TQGAffineTransformInvert(device));
    auto t_clamp = [](int64_t value, int64_t low, int64_t high) { return std::clamp(value, low, high); };
    return TQRectangle{int16_t(t_clamp(t_bound.x, -32768, 32767)), int16_t(t_clamp(t_bound.y, -32768, 32767)),
                       uint16_t(t_clamp(t_bound.width, 0, 65535)), uint16_t(t_clamp(t_bound.height, 0, 65535))};
}

namespace
{

// What each render callback shares: the context is set up for card
// coordinates and the device rectangle is read back as a card rectangle.
template <typename Draw>
bool RenderInCardSpace(TQStack *stack, TQGContext *target, const TQGIntegerRectangle &rect, Draw draw)
{
    // False means that nothing could be drawn: no stack, a failed save or a failed allocation. A
    // draw that returns early because its area is empty still counts as success.
    if (stack == nullptr)
        return false;
    TQGAffineTransform t_device = stack->getDeviceTransform();
    if (!TQGContextSave(target))
        return false;
    TQGContextConcatCTM(target, t_device);
    TQGraphicsContext *t_context = new (std::nothrow) TQGraphicsContext(target);
    if (t_context != nullptr)
    {
        draw(*t_context, TQLayerCardRect(t_device, rect));
        // The wrapper goes before the restore because it draws on target. The restore also runs
        // when the allocation failed, so each successful save is balanced.
        delete t_context;
    }
    (void)TQGContextRestore(target);
    return t_context != nullptr;
}

bool RenderCardForeground(void *context, TQGContext *target, const TQGIntegerRectangle &rect)
{
    TQCard *t_card = static_cast<TQCard *>(context);
    return RenderInCardSpace(t_card->getStackObject(), target, rect, [&](TQGraphicsContext &gc, TQRectangle dirty) {
        t_card->drawForeground(&gc, dirty);
    });
}

bool RenderCardBackground(void *context, TQGContext *target, const TQGIntegerRectangle &rect)
{
    TQCard *t_card = static_cast<TQCard *>(context);
    return RenderInCardSpace(t_card->getStackObject(), target, rect, [&](TQGraphicsContext &gc, TQRectangle dirty) {
        t_card->drawBackground(&gc, dirty);
    });
}

// The rectangle comes relative to the sprite's corner.
bool RenderSpriteControl(void *context, TQGContext *target, const TQGIntegerRectangle &rect)
{
    // The pointer must have been stored as a TQControl, as layerSubmit does with this, because the
    // trip through void pointer loses the type.
    TQControl *t_control = static_cast<TQControl *>(context);
    return RenderInCardSpace(t_control->getStackObject(), target, rect, [&](TQGraphicsContext &gc, TQRectangle dirty) {
        TQRectangle t_area = t_control->isLayerScrolling() ? t_control->layerContentRect()
                                                           : t_control->getEffectiveRect();
        // The cache speaks in sprite coordinates, so the corner is added to get card coordinates.
        // With the area at (40, 30), a dirty rectangle at (10, 5) becomes (50, 35); the negative
        // origin set below brings the drawing back to (10, 5).
        dirty = TQRectangleIntersect(TQRectangleOffset(dirty, t_area.x, t_area.y), t_area);
        if (IsEmpty(dirty))
            return;
        gc.setOrigin(int16_t(-t_area.x), int16_t(-t_area.y));
        gc.clipToRect(dirty);
        // The control's own ink and opacity travel with the layer from layerSubmit. Using them
        // here as well would apply them twice.
        gc.setInk(3);
        gc.setOpacity(255);
        t_control->draw(&gc, dirty, false, true);
    });
}

bool RenderSceneryControl(void *context, TQGContext *target, const TQGIntegerRectangle &rect)
{
    TQControl *t_control = static_cast<TQControl *>(context);
    TQCard *t_card = t_control->getOwnerCard();
    return RenderInCardSpace(t_control->getStackObject(), target, rect, [&](TQGraphicsContext &gc, TQRectangle dirty) {
        // The cache hands every layer of a run the whole area it renders;
        // a control outside it has nothing to draw.
        dirty = TQRectangleIntersect(dirty, t_control->getEffectiveRect());
        if (IsEmpty(dirty))
            return;
        // The card's rectangle becomes the clip first, and DrawControl then narrows it to the
        // dirty part. A control without an owner card is limited by the dirty part alone.
        if (t_card != nullptr)
            gc.setClip(t_card->getRect());
        TQCard::DrawControl(&gc, t_control, dirty);
    });
}

// A static control without a layer (shown again, or new on the card) would
// leave the tiles drawn without it in place until the next frame: they go
// through the card's background layer, which every run holds.
void DirtyThroughCard(TQStack *stack, const TQRectangle &rect)
{
    TQObject *t_card = stack->getCurrentCard();
    if (stack->getTileCache() == nullptr || t_card == nullptr || t_card->getType() != kTQObjectTypeCard)
        return;
    // The id is 0 until the card has submitted its layers, and then there are no tiles to mark.
    uint32_t t_background = static_cast<TQCard *>(t_card)->getBackgroundLayerId();
    if (t_background != 0)
        TQTileCacheUpdateScenery(stack->getTileCache(), t_background,
                                 TQLayerDeviceRect(stack->getDeviceTransform(), rect));
}

bool RedrawsWhileHidden(TQControl &control, bool &r_invalidate)
{
    // The return value says whether the change matters to the cache, r_invalidate whether the
    // window needs it too. A shown control gives true and true, a hidden sprite true and false, a
    // hidden static control false. For a closed control r_invalidate is not written, so callers
    // must test the result before they read it.
    if (control.getOpenCount() == 0)
        return false;
    r_invalidate = control.isShown();
    // A hidden sprite keeps its content fresh for a later show.
    return r_invalidate || control.isLayerSprite();
}

bool IsContainer(TQObject *object)
{
    return object != nullptr && object->getType() == kTQObjectTypeGroup &&
           static_cast<TQControl *>(object)->getEffectiveLayerMode() == kTQLayerModeContainer;
}

// Front to back over a ring kept back to front.
template <typename Visit>
void ForEachFrontToBack(TQControl *first, Visit visit)
{
    if (first == nullptr)
        return;
    // The ring's last control is the one before the first. With A, B, C and A as first, the visits
    // run C, B, A; a lone control is its own neighbour and is visited once.
    TQControl *t_control = static_cast<TQControl *>(first->prev());
    for (;;)
    {
        // Read ahead of the visit, so the walk does not depend on the links of a control its
        // visitor has already handled.
        TQControl *t_next = static_cast<TQControl *>(t_control->prev());
        visit(t_control);
        if (t_control == first)
            return;
        t_control = t_next;
    }
}

}  // namespace

// ---- controls ----

void TQControl::layerResetAttributesDeep()
{
    layerResetAttributes();
    if (getType() != kTQObjectTypeGroup)
        return;
    // Children of a container hold layers of their own, and containers can nest, so the reset has
    // to go down through every group.
    TQ_FOR_EACH_CHILD(static_cast<TQGroup *>(this)->getFirstChild(), t_child)
    {
        t_child->layerResetAttributesDeep();
    }
}

TQRectangle TQControl::layerContentRect()
{
    if (getType() != kTQObjectTypeGroup)
        return getRect();
    // All children count, hidden or scrolled out of view, so the result can reach past the group's
    // own rectangle. Children at (10, 10, 20, 20) and (50, 10, 20, 20) give (10, 10, 60, 20); a
    // group that has no children and is not opaque gives an empty rectangle.
    TQRectangle t_bounds = kEmpty;
    TQ_FOR_EACH_CHILD(static_cast<TQGroup *>(this)->getFirstChild(), t_child)
    {
        t_bounds = TQRectangleUnion(t_bounds, t_child->getEffectiveRect());
    }
    if ((getFlags() & kTQObjectFlagOpaque) != 0)
        t_bounds = TQRectangleUnion(t_bounds, getRect());
    return t_bounds;
}

void TQControl::layerRedrawAll()
{
    bool t_invalidate;
    if (!RedrawsWhileHidden(*this, t_invalidate))
        return;
    // The cached content of a scrolling control includes the parts out of view, so all of it is
    // marked; layerDirtyContentRect cuts the window area back to what shows.
    if (isLayerScrolling())
        layerDirtyContentRect(layerContentRect(), t_invalidate);
    else
        layerDirtyRect(getEffectiveRect(), t_invalidate);
}

void TQControl::layerRedrawRect(const TQRectangle &rect)
{
    bool t_invalidate;
    if (!RedrawsWhileHidden(*this, t_invalidate))
        return;
    // Effects can change pixels outside the rectangle that changed, so the area is widened by them
    // first. Content of a scrolling control is passed on as it is.
    if (isLayerScrolling())
        layerDirtyContentRect(rect, t_invalidate);
    else
        layerDirtyRect(TQBitmapEffects::computeClip(getBitmapEffects(), rect), t_invalidate);
}

void TQControl::layerRedrawVisibleArea()
{
    if (!isLayerScrolling())
    {
        layerRedrawAll();
        return;
    }
    // Only the window area is invalidated here. The cached content stays as it is, so a caller
    // that changed the content itself must mark that separately.
    TQStack *t_stack = getStackObject();
    if (getOpenCount() != 0 && isShown() && t_stack != nullptr)
        t_stack->dirtyRect(getEffectiveRect());
}

void TQControl::layerRedrawOutset(int16_t margin)
{
    bool t_invalidate;
    if (!RedrawsWhileHidden(*this, t_invalidate))
        return;
    // A negative inset grows the rectangle: (10, 10, 50, 20) with a margin of 4 becomes (6, 6, 58,
    // 28). It stands in as the old area, so whatever was drawn in the margin is redrawn too.
    TQRectangle t_old = TQBitmapEffects::computeClip(getBitmapEffects(), TQRectangleInset(getRect(), int16_t(-margin)));
    layerRectChanged(t_old, true, t_invalidate);
}

void TQControl::layerSetRect(const TQRectangle &rect, bool redraw)
{
    bool t_invalidate;
    if (!RedrawsWhileHidden(*this, t_invalidate))
    {
        // Even when there is nothing to redraw, the new rectangle must be stored and the geometry
        // told about it.
        setRect(rect);
        geometryChanged(getRect());
        return;
    }
    TQRectangle t_old_rect = getRect();
    // Both old rectangles must be read before setRect. The plain one serves the size test and the
    // selection handles, the effective one covers everything the control had drawn.
    TQRectangle t_old = getEffectiveRect();
    setRect(rect);
    geometryChanged(getRect());
    // A new size forces a full redraw, except for a scrolling control, whose sprite holds its
    // content and is not sized by the control's rectangle.
    bool t_resized = t_old_rect.width != rect.width || t_old_rect.height != rect.height;
    redrawSelectionHandles(t_old_rect);
    redrawSelectionHandles(rect);
    layerRectChanged(t_old, redraw || (t_resized && !isLayerScrolling()), t_invalidate);
}

void TQControl::layerChangeEffectiveRect(const TQRectangle &old_rect, bool redraw)
{
    bool t_invalidate;
    if (!RedrawsWhileHidden(*this, t_invalidate))
        return;
    // The control already has its new rectangle here, so the old effective area is rebuilt from
    // the old plain one by adding the focus border and the effects as they are now.
    TQRectangle t_old = TQBitmapEffects::computeClip(getBitmapEffects(),
                                                     TQRectangleInset(old_rect, int16_t(-int16_t(focusBorderWidth()))));
    TQRectangle t_rect = getRect();
    bool t_resized = old_rect.width != t_rect.width || old_rect.height != t_rect.height;
    layerRectChanged(t_old, redraw || (t_resized && !isLayerScrolling()), t_invalidate);
}

void TQControl::layerRedrawFromRect(const TQRectangle &old_effective)
{
    bool t_invalidate;
    // The caller must have read old_effective before its change. The redraw is forced, so a change
    // that leaves the rectangle alike still shows.
    if (RedrawsWhileHidden(*this, t_invalidate))
        layerRectChanged(old_effective, true, t_invalidate);
}

void TQControl::layerVisibilityChanged(const TQRectangle &old_effective)
{
    if (getOpenCount() == 0)
        return;
    TQObject *t_owner = getOwner();
    if (t_owner == nullptr)
        return;
    // Inside a hidden group the change makes no difference on screen. RedrawsWhileHidden is not
    // used in this method because it would drop a static control that has just been hidden, and
    // its old area must still be cleared.
    if (t_owner->isControl() && !static_cast<TQControl *>(t_owner)->isShown())
        return;
    // Showing counts as a change from empty to the current area, hiding as one from the old area
    // to empty, since layerRectChanged takes a hidden control's new area as empty.
    layerRectChanged(isShown() ? kEmpty : old_effective, false, true);
}

void TQControl::layerRectChanged(const TQRectangle &old_effective, bool redraw_all, bool invalidate)
{
    // Must run after the change, since the new area is read from the control's present state.
    TQRectangle t_new = isShown() ? getEffectiveRect() : kEmpty;
    if (SameRect(t_new, old_effective))
    {
        if (!redraw_all)
            return;
        if (isLayerScrolling())
            layerDirtyContentRect(layerContentRect(), invalidate);
        else
            layerDirtyRect(t_new, invalidate);
        return;
    }
    TQStack *t_stack = getStackObject();
    if (t_stack == nullptr)
        return;
    TQTileCache *t_cache = t_stack->getTileCache();
    TQObject *t_owner = getOwner();
    // Only a direct child of the card or of a container has a layer of its own. Any other control
    // is drawn as part of an owner's layer, so its old and new areas are both sent up through
    // layerDirtyRect.
    bool t_own_layer = t_owner != nullptr && (t_owner->getType() == kTQObjectTypeCard || IsContainer(t_owner));
    if (!t_own_layer || t_cache == nullptr)
    {
        layerDirtyRect(old_effective, invalidate);
        layerDirtyRect(t_new, invalidate);
        return;
    }
    if (invalidate)
    {
        t_stack->dirtyRect(old_effective);
        t_stack->dirtyRect(t_new);
    }
    TQGAffineTransform t_device = t_stack->getDeviceTransform();
    // Without an id there is no layer to update. A sprite waits for the next submit to be
    // rendered, while a static control needs the tiles under it dropped.
    if (m_layer_id == 0)
    {
        if (!isLayerSprite())
            DirtyThroughCard(t_stack, t_new);
        return;
    }
    if (isLayerSprite())
    {
        // Moving a sprite never redraws its content.
        if (!redraw_all)
            return;
        TQRectangle t_content = isLayerScrolling() ? layerContentRect() : t_new;
        // Sprite tiles are addressed from the sprite's own corner, so the whole content starts at
        // (0, 0) wherever the control stands on the card.
        TQGIntegerRectangle t_area = TQLayerDeviceRect(t_device, TQRectangle{0, 0, t_content.width, t_content.height});
        TQTileCacheUpdateSprite(t_cache, m_layer_id, t_area);
        return;
    }
    TQTileCacheReshapeScenery(t_cache, m_layer_id, TQLayerDeviceRect(t_device, old_effective),
                              TQLayerDeviceRect(t_device, t_new));
    // The next frame takes the control out of the scenery once it keeps
    // moving; a change of size or a redraw starts the count again.
    bool t_moved = !redraw_all && !IsEmpty(old_effective) && !IsEmpty(t_new) &&
                   old_effective.width == t_new.width && old_effective.height == t_new.height;
    // Going from (0, 0, 50, 20) to (5, 0, 50, 20) adds one; a new width, a forced redraw, or
    // showing or hiding sets it back to 0. The cap at 255 keeps the count from wrapping to 0
    // during a long drag.
    m_layer_moves = t_moved ? uint8_t(std::min(m_layer_moves + 1, 255)) : 0;
    if (isLayerMoving())
        m_layer_state |= 1;
}

void TQControl::layerDirtyRect(const TQRectangle &rect, bool invalidate)
{
    TQStack *t_stack = getStackObject();
    if (IsEmpty(rect) || t_stack == nullptr)
        return;
    TQTileCache *t_cache = t_stack->getTileCache();
    TQGAffineTransform t_device = t_stack->getDeviceTransform();
    TQRectangle t_rect = rect;
    TQControl *t_current = this;
    for (;;)
    {
        TQObject *t_owner = t_current->getOwner();
        if (t_owner == nullptr)
            return;
        uint32_t t_id = t_current->getLayerId();
        // The climb ends at a child of the card, or earlier at a control with its own layer, such
        // as a child of a container. A card child without an id still gets its window area
        // invalidated, but no tiles are marked.
        if (t_owner->getType() == kTQObjectTypeCard || (t_cache != nullptr && t_id != 0))
        {
            if (t_cache != nullptr && t_id != 0)
            {
                if (t_current->isLayerSprite())
                {
                    // This is the reverse of the offset in RenderSpriteControl: for a sprite at
                    // (40, 30), a change at (50, 35) is marked at (10, 5).
                    TQRectangle t_corner = t_current->isLayerScrolling() ? t_current->layerContentRect()
                                                                         : t_current->getEffectiveRect();
                    TQTileCacheUpdateSprite(t_cache, t_id,
                                            TQLayerDeviceRect(t_device, TQRectangleOffset(t_rect, int16_t(-t_corner.x),
                                                                                          int16_t(-t_corner.y))));
                }
                else
                    TQTileCacheUpdateScenery(t_cache, t_id, TQLayerDeviceRect(t_device, t_rect));
            }
            if (invalidate)
                t_stack->dirtyRect(t_rect);
            return;
        }
        if (!t_owner->isControl())
            return;
        TQControl *t_group = static_cast<TQControl *>(t_owner);
        // This test comes before the clip below, because content scrolled out of view is cached
        // too and must be marked, not cut away.
        if (t_group->isLayerScrolling())
        {
            t_group->layerDirtyContentRect(t_rect, invalidate);
            return;
        }
        // A group shows its children only within its rectangle, so the clip comes first, and its
        // effects may then spread the result beyond it. In a group at (0, 0, 100, 50), a change at
        // (90, 10, 30, 10) is cut to (90, 10, 10, 10) before the effects are added.
        t_rect = TQBitmapEffects::computeClip(t_group->getBitmapEffects(),
                                              TQRectangleIntersect(t_rect, t_group->getRect()));
        if (IsEmpty(t_rect))
            return;
        t_current = t_group;
    }
}

void TQControl::layerDirtyContentRect(const TQRectangle &rect, bool invalidate)
{
    TQStack *t_stack = getStackObject();
    if (IsEmpty(rect) || t_stack == nullptr)
        return;
    TQTileCache *t_cache = t_stack->getTileCache();
    if (t_cache != nullptr && m_layer_id != 0)
    {
        TQGAffineTransform t_device = t_stack->getDeviceTransform();
        TQGIntegerRectangle t_area = TQLayerDeviceRect(t_device, rect);
        TQGIntegerRectangle t_content = TQLayerDeviceRect(t_device, layerContentRect());
        // Both rectangles are in device pixels by now. At a scale of 2, a change at (30, 40) in
        // content that starts at (10, 20) gives (60, 80) less (20, 40), so (40, 40).
        t_area.x -= t_content.x;
        t_area.y -= t_content.y;
        TQTileCacheUpdateSprite(t_cache, m_layer_id, t_area);
    }
    if (invalidate)
        t_stack->dirtyRect(TQRectangleIntersect(rect, getEffectiveRect()));
}

void TQControl::layerScrollContent(int32_t dx, int32_t dy)
{
    TQStack *t_stack = getStackObject();
    if (getOpenCount() == 0 || !isLayerScrolling() || m_layer_id == 0 || t_stack == nullptr ||
        t_stack->getTileCache() == nullptr)
        return;
    // The cache scrolls by whole device pixels, and halves round away from zero: at a scale of
    // 1.5, a dy of 3 becomes 4.5 and then 5.
    TQGSize t_delta = TQGSizeApplyAffineTransform(TQGSize{float(dx), float(dy)}, t_stack->getDeviceTransform());
    TQTileCacheScrollSprite(t_stack->getTileCache(), m_layer_id, int32_t(std::lround(t_delta.width)),
                            int32_t(std::lround(t_delta.height)));
}

void TQControl::layerInserted(TQControl *behind, TQControl *in_front)
{
    TQStack *t_stack = getStackObject();
    if (getOpenCount() == 0 || t_stack == nullptr)
        return;
    t_stack->dirtyRect(getEffectiveRect());
    TQTileCache *t_cache = t_stack->getTileCache();
    if (t_cache == nullptr)
        return;
    // The layer mode has to be worked out for the control's new place before isLayerSprite is
    // asked. A sprite then needs nothing more, as it shares no tiles with its neighbours and gets
    // its layer at the next submit.
    layerResetAttributes();
    layerComputeAttributes(true);
    if (isLayerSprite())
        return;
    if (behind == nullptr || in_front == nullptr)
    {
        DirtyThroughCard(t_stack, getEffectiveRect());
        return;
    }
    // The new control shares the layer behind it until the next frame
    // numbers the layers again; only the tiles where both meet are dropped.
    if (behind->getLayerId() != 0 && !behind->isLayerSprite())
    {
        TQTileCacheInsertScenery(t_cache, behind->getLayerId(),
                                 TQLayerDeviceRect(t_stack->getDeviceTransform(), getEffectiveRect()));
        m_layer_id = behind->getLayerId();
    }
    else
        DirtyThroughCard(t_stack, getEffectiveRect());
}

void TQControl::layerRemoved(TQControl *behind, TQControl *in_front)
{
    TQStack *t_stack = getStackObject();
    if (getOpenCount() == 0 || t_stack == nullptr)
        return;
    t_stack->dirtyRect(getEffectiveRect());
    TQTileCache *t_cache = t_stack->getTileCache();
    if (m_layer_id == 0 || t_cache == nullptr)
        return;
    if (isLayerSprite())
    {
        // The cache call needs the id and the choice of branch needs the layer mode, so the
        // attributes are reset only after the layer has been taken out.
        TQTileCacheRemoveSprite(t_cache, m_layer_id);
        layerResetAttributes();
        return;
    }
    TQTileCacheRemoveScenery(t_cache, m_layer_id, TQLayerDeviceRect(t_stack->getDeviceTransform(), getEffectiveRect()));
    layerResetAttributes();
    if (behind == nullptr || in_front == nullptr || behind->isLayerSprite() || behind->getLayerId() == 0)
        return;
    // The control in front that shared the removed layer takes the one
    // behind until the next frame numbers the layers again.
    if (!IsContainer(in_front) && !in_front->isLayerSprite() && in_front->getLayerId() == 0)
        in_front->setLayerId(behind->getLayerId());
}

void TQControl::layerSubmit(TQStack *stack, TQTileCache *cache, const TQRectangle &clip,
                            const TQGAffineTransform &device, bool visible)
{
    // Read before layerComputeAttributes, which can change both: a layer already in the cache has
    // to be removed as the kind it was submitted as.
    bool t_was_sprite = isLayerSprite();
    uint8_t t_old_mode = getEffectiveLayerMode();
    uint8_t t_mode = layerComputeAttributes(true);
    bool t_shown = visible && isShown();

    TQRectangle t_effective = getEffectiveRect();
    // A scrolling control's layer spans its whole content, while the clip below stays with the
    // part that shows.
    TQRectangle t_region = t_mode == kTQLayerModeScrolling ? layerContentRect() : t_effective;
    TQRectangle t_clip = TQRectangleIntersect(t_effective, clip);
    TQRectangle t_layer_clip;
    if ((m_layer_flags & kTQControlLayerClipRectSet) != 0 && getLayerClipRect(t_layer_clip))
        t_clip = TQRectangleIntersect(t_clip, t_layer_clip);

    // The old mode counts too. When a group stops being a container, its children are visited once
    // more as not visible, so they give up their layers before the group submits itself as one.
    if (t_old_mode == kTQLayerModeContainer || t_mode == kTQLayerModeContainer)
        if (getType() == kTQObjectTypeGroup)
            ForEachFrontToBack(static_cast<TQGroup *>(this)->getFirstChild(), [&](TQControl *child) {
                child->layerSubmit(stack, cache, clip, device, t_shown && t_mode == kTQLayerModeContainer);
            });

    auto t_remove = [&](bool sprite) {
        if (m_layer_id == 0)
            return;
        if (sprite)
            TQTileCacheRemoveSprite(cache, m_layer_id);
        else
            TQTileCacheRemoveScenery(cache, m_layer_id, TQLayerDeviceRect(device, t_region));
        // With the id at 0, the next submit goes in as a new layer and not as an update of the
        // removed one.
        m_layer_id = 0;
    };
    // A hidden control, or a container (its children are the layers).
    if (!t_shown || t_mode == kTQLayerModeContainer)
    {
        t_remove(t_was_sprite);
        return;
    }

    TQTileCacheLayer t_layer{};
    t_layer.id = m_layer_id;
    t_layer.opaque = (m_layer_flags & kTQControlLayerOpaque) != 0;
    // Percent becomes 0 to 255, rounded down: 50 gives 127 and 100 gives 255. Values over 100 are
    // capped first, so the cast cannot wrap.
    t_layer.opacity = uint8_t(std::min<uint32_t>(getOpacity(), 100) * 255 / 100);
    t_layer.ink = getInk();
    t_layer.context = this;
    t_layer.clip = TQLayerDeviceRect(device, t_clip);
    if (isLayerSprite())
    {
        if (!t_was_sprite)
            t_remove(false);
        // Read again because t_remove may have cleared it since the layer was filled in.
        t_layer.id = m_layer_id;
        t_layer.region = TQLayerDeviceRect(device, t_region);
        t_layer.callback = RenderSpriteControl;
        TQTileCacheRenderSprite(cache, t_layer);
    }
    else
    {
        if (t_was_sprite)
            t_remove(true);
        t_layer.id = m_layer_id;
        // Scenery is submitted only where it shows, while a sprite above keeps its full region and
        // is limited by the clip alone.
        t_layer.region = TQLayerDeviceRect(device, TQRectangleIntersect(t_region, t_clip));
        t_layer.callback = RenderSceneryControl;
        TQTileCacheRenderScenery(cache, t_layer);
    }
    m_layer_id = t_layer.id;
}

// ---- cards ----

void TQCard::DrawControl(TQDrawContext *context, TQControl *control, const TQRectangle &dirty)
{
    // Ink and opacity are set to fixed values because the surrounding layer, from the cache or
    // from TQCard::draw, already applies the control's own. The save and restore keep the clip
    // from reaching the next control.
    context->save();
    context->setOpacity(255);
    context->setInk(3);
    context->clipToRect(dirty);
    control->draw(context, dirty, false, false);
    context->restore();
}

void TQCard::drawForeground(TQDrawContext *context, const TQRectangle &dirty)
{
    context->setInk(3);
    context->setOpacity(255);
    drawSelectionHandles(context, dirty);
}

void TQCard::drawBackground(TQDrawContext *context, const TQRectangle &dirty)
{
    // The clip, ink and colour stay changed on return, so a caller that goes on drawing must save
    // and restore around this call, as draw does.
    context->clipToRect(getRect());
    context->setInk(3);
    context->setOpacity(255);
    setDrawColor(context, 1, false, false, false);
    context->fillRect(dirty, false);
}

void TQCard::draw(TQDrawContext *context, const TQRectangle &dirty)
{
    TQStack *t_stack = getStackObject();
    bool t_invisibles = t_stack != nullptr && t_stack->getEffectiveShowInvisibles();
    context->save();
    drawBackground(context, dirty);
    context->restore();
    // The list is a ring, so the loop ends when it comes back to the first entry; an empty list
    // never enters it.
    for (TQObjectRef *t_entry = m_objects, *t_first = m_objects; t_entry != nullptr;)
    {
        TQControl *t_control = entryControl(t_entry);
        if (t_control != nullptr && (t_invisibles || (t_control->getFlags() & kTQObjectFlagVisible) != 0))
        {
            TQRectangle t_dirty = TQRectangleIntersect(dirty, t_control->getEffectiveRect());
            if (!IsEmpty(t_dirty))
            {
                context->save();
                // Set before beginLayer so that they act on the finished control as a whole. At 50
                // percent, overlapping parts inside a control are then not blended with each
                // other.
                context->setInk(t_control->getInk());
                context->setOpacity(uint8_t(std::min<uint32_t>(t_control->getOpacity(), 100) * 255 / 100));
                context->beginLayer(false);
                DrawControl(context, t_control, t_dirty);
                context->endLayer();
                context->restore();
            }
        }
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
    context->save();
    drawForeground(context, dirty);
    context->restore();
}

void TQCard::submitLayers(TQStack *stack, TQTileCache *cache)
{
    TQGAffineTransform t_device = stack->getDeviceTransform();
    TQRectangle t_visible = stack->getCardRect();
    TQGIntegerRectangle t_visible_device = TQLayerDeviceRect(t_device, t_visible);

    TQTileCacheLayer t_foreground{m_layer_ids[0], TQLayerDeviceRect(t_device, getRect()), false, t_visible_device, 255,
                                  29, RenderCardForeground, this};
    // Layers go in front to back, so the selection handles come first and the background last, the
    // reverse of the order in draw.
    TQTileCacheRenderScenery(cache, t_foreground);
    m_layer_ids[0] = t_foreground.id;

    if (m_objects != nullptr)
    {
        TQObjectRef *t_entry = m_objects->prevRef();
        for (;;)
        {
            // Fetched before the submit, like the walk over a group's children. The entry before
            // the first is the frontmost one, so the loop ends after m_objects itself.
            TQObjectRef *t_next = t_entry->prevRef();
            TQControl *t_control = entryControl(t_entry);
            if (t_control != nullptr)
                t_control->layerSubmit(stack, cache, t_visible, t_device, true);
            if (t_entry == m_objects)
                break;
            t_entry = t_next;
        }
    }

    // The background is submitted as opaque over the whole visible area, not just the card's
    // rectangle, and closes the stack of layers.
    TQTileCacheLayer t_background{m_layer_ids[1], t_visible_device, true, t_visible_device, 255, 29,
                                  RenderCardBackground, this};
    TQTileCacheRenderScenery(cache, t_background);
    m_layer_ids[1] = t_background.id;
}

void TQCard::resetLayers()
{
    // The ids are only forgotten; no removal is sent to the cache. The next submitLayers then
    // passes 0 and takes new ids.
    m_layer_ids[0] = m_layer_ids[1] = 0;
    for (TQObjectRef *t_entry = m_objects, *t_first = m_objects; t_entry != nullptr;)
    {
        TQControl *t_control = entryControl(t_entry);
        if (t_control != nullptr)
            t_control->layerResetAttributesDeep();
        t_entry = t_entry->nextRef();
        if (t_entry == t_first)
            break;
    }
}
