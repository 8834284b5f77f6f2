// Images an object refers to, found through its behaviours first, and the
// object drawn into a bitmap.
#include "engine/objects/object/object-images.h"

#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/messages/behaviors.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/bitmap-effects.h"
#include "engine/render/graphics-context.h"
#include "engine/render/inks.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{

// A name takes precedence over an id when both are given. With controls_only the search is for
// controls alone; otherwise it takes in the stack's objects of the image type as a whole.
TQObject *FindInStack(TQStack *stack, TQStringRef name, uint32_t id, bool controls_only)
{
    if (stack == nullptr)
        return nullptr;
    if (controls_only)
        return name != nullptr ? stack->findControlByName(kTQObjectTypeImage, name)
                               : stack->findControlById(kTQObjectTypeImage, id);
    return name != nullptr ? stack->findObjectByName(kTQObjectTypeImage, name)
                           : stack->findObjectById(kTQObjectTypeImage, id);
}

}  // namespace

// Walks from the object up through its owners, stopping short of the stack, and tries the stack of
// each behaviour on the way; the nearest object's behaviours win. A stack asked directly skips
// that walk and searches itself.
TQObject *TQObject::findImage(TQStringRef name, uint32_t id)
{
    // A behaviour's stack carries the images its scripts and icons use, so
    // it is searched before the object's own.
    for (TQObject *t_object = this; t_object != nullptr && t_object->getType() != kTQObjectTypeStack;
         t_object = t_object->getOwner())
        for (TQBehaviorUse *t_use = t_object->getBehaviorUse(); t_use != nullptr; t_use = t_use->getChild())
        {
            // A behaviour that has no object ends this object's chain; the walk then goes on with
            // the owner.
            TQObject *t_behavior = t_use->getBehavior() != nullptr ? t_use->getBehavior()->getObject() : nullptr;
            if (t_behavior == nullptr)
                break;
            TQObject *t_image = FindInStack(t_behavior->getStackObject(), name, id, true);
            if (t_image != nullptr)
                return t_image;
        }
    return FindInStack(getStackObject(), name, id, false);
}

bool TQObjectSnapshotMeasure(TQObject *object, const TQRectangle *rect, const TQPoint *size, float scale,
                             TQRectangle &r_region, uint32_t &r_width, uint32_t &r_height, bool with_effects)
{
    if (object->getType() == kTQObjectTypeStack)
        return false;
    TQRectangle t_region = object->getRect();
    // A negative inset grows the rectangle, here by the focus border on each side.
    if (object->getType() != kTQObjectTypeCard)
        t_region = TQRectangleInset(t_region, int16_t(-object->getFocusBorderWidth()));
    if (with_effects && object->isControl() && static_cast<TQControl *>(object)->getBitmapEffects() != nullptr)
        t_region = TQBitmapEffects::computeClip(static_cast<TQControl *>(object)->getBitmapEffects(), t_region);
    // Cut last, so that the given rectangle also limits what the focus border and the effects have
    // added.
    if (rect != nullptr)
        t_region = TQRectangleIntersect(t_region, *rect);
    if (t_region.width == 0 || t_region.height == 0)
        return false;
    float t_width = size != nullptr ? float(size->x) : float(t_region.width);
    float t_height = size != nullptr ? float(size->y) : float(t_region.height);
    // Rounded up so that a partly covered pixel is kept: a region 101 wide at scale 1.5 gives
    // 151.5, hence 152 pixels.
    float t_scaled_width = std::ceil(t_width * scale), t_scaled_height = std::ceil(t_height * scale);
    // Written as a negated comparison so that a NaN is refused as well. The upper bound is 2 to
    // the 32nd, beyond which the casts to uint32_t below would be undefined.
    if (!(t_scaled_width > 0) || !(t_scaled_height > 0) || t_scaled_width >= 4294967296.0f ||
        t_scaled_height >= 4294967296.0f)
        return false;
    r_region = t_region;
    r_width = uint32_t(t_scaled_width);
    r_height = uint32_t(t_scaled_height);
    return true;
}

TQImageBitmap *TQObject::snapshot(const TQRectangle *rect, const TQPoint *size, float scale, bool with_effects)
{
    TQRectangle t_region;
    uint32_t t_width, t_height;
    if (!TQObjectSnapshotMeasure(this, rect, size, scale, t_region, t_width, t_height, with_effects))
        return nullptr;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreateCleared(t_width, t_height, t_bitmap))
        return nullptr;
    TQSnapshotGraphicsContext *t_context = new (std::nothrow) TQSnapshotGraphicsContext(
        int32_t(t_width), int32_t(t_height), int32_t(t_bitmap->stride), t_bitmap->pixels, true);
    TQGContext *t_gcontext = t_context != nullptr ? t_context->getGContext() : nullptr;
    if (t_gcontext == nullptr)
    {
        // The context is deleted before the bitmap because it was given the bitmap's pixels to
        // draw on.
        delete t_context;
        TQImageBitmapDestroy(t_bitmap);
        return nullptr;
    }
    // Squeezed to the size before the region's corner moves to the origin,
    // so that a region away from the card's corner lands in the bitmap.
    TQGContextScaleCTM(t_gcontext, scale, scale);
    if (size != nullptr)
        TQGContextScaleCTM(t_gcontext, float(size->x) / float(t_region.width),
                           float(size->y) / float(t_region.height));
    // With x 40, width 100, size 50 and scale 2, the point 40 lands on 0 and the point 140 on 100,
    // the bitmap's width.
    TQGContextTranslateCTM(t_gcontext, -float(t_region.x), -float(t_region.y));
    t_context->clipToRect(t_region);

    // A closed object is drawn as if open: on the default stack's current
    // card when it has no owner, its closed owners counted open meanwhile.
    bool t_opened = getOpenCount() == 0;
    bool t_borrowed_owner = false;
    std::vector<TQObject *> t_opened_owners;
    if (t_opened)
    {
        if (getOwner() == nullptr)
        {
            TQObject *t_default = g_default_stack != nullptr ? g_default_stack->get() : nullptr;
            TQObject *t_card = t_default != nullptr && t_default->getType() == kTQObjectTypeStack
                                   ? static_cast<TQStack *>(t_default)->getCurrentCard()
                                   : nullptr;
            if (t_card != nullptr)
            {
                setOwner(t_card);
                t_borrowed_owner = true;
            }
        }
        open();
        for (TQObject *t_owner = getOwner(); t_owner != nullptr; t_owner = t_owner->getOwner())
            if (t_owner->getOpenCount() == 0)
            {
                // Opened through the base class by a qualified call, so that an owner's own
                // override does not run. Those opened here are listed, so that owners already open
                // are left alone afterwards.
                t_owner->TQObject::open();
                t_opened_owners.push_back(t_owner);
            }
    }

    if (getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(this)->draw(t_context, t_region);
    else if (isControl())
    {
        TQControl *t_control = static_cast<TQControl *>(this);
        // Opacity goes from percent to a byte, rounded down: 50 becomes 127.
        t_context->setOpacity(uint8_t(uint32_t(getOpacity()) * 255 / 100));
        t_context->setInk(kTQInkBlendSrcOver);
        bool t_layer = with_effects && t_control->getBitmapEffects() != nullptr;
        // When the effects layer cannot be begun, nothing is drawn and endLayer is not called; the
        // cleared bitmap is still returned.
        if (!t_layer || t_context->beginLayerWithEffects(*t_control->getBitmapEffects(), t_region))
        {
            t_control->draw(t_context, t_region, true, false);
            if (t_layer)
                t_context->endLayer();
        }
    }

    if (t_opened)
    {
        // Undone in the order of opening: the object first, then its owners, and the borrowed card
        // last, so that close still finds the owner that open had.
        close();
        for (TQObject *t_owner : t_opened_owners)
            if (t_owner->getOpenCount() != 0)
                t_owner->TQObject::close();
        if (t_borrowed_owner)
            setOwner(nullptr);
    }
    delete t_context;
    // The bitmap passes to the caller.
    return t_bitmap;
}
