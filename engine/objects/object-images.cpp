// Images an object refers to, found through its behaviours first, and the
// object drawn into a bitmap.
#include "engine/objects/object-images.h"

#include "engine/objects/behaviors.h"
#include "engine/objects/control.h"
#include "engine/objects/object.h"
#include "engine/objects/stack.h"

#include <cmath>

namespace
{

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

TQObject *TQObject::findImage(TQStringRef name, uint32_t id)
{
    // A behaviour's stack carries the images its scripts and icons use, so
    // it is searched before the object's own.
    for (TQObject *t_object = this; t_object != nullptr && t_object->getType() != kTQObjectTypeStack;
         t_object = t_object->getOwner())
        for (TQBehaviorUse *t_use = t_object->getBehaviorUse(); t_use != nullptr; t_use = t_use->getChild())
        {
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
                             TQRectangle &r_region, uint32_t &r_width, uint32_t &r_height)
{
    if (object->getType() == kTQObjectTypeStack)
        return false;
    TQRectangle t_region = object->getRect();
    if (object->getType() != kTQObjectTypeCard)
        t_region = TQRectangleInset(t_region, int16_t(-object->getFocusBorderWidth()));
    if (rect != nullptr)
        t_region = TQRectangleIntersect(t_region, *rect);
    if (t_region.width == 0 || t_region.height == 0)
        return false;
    float t_width = size != nullptr ? float(size->x) : float(t_region.width);
    float t_height = size != nullptr ? float(size->y) : float(t_region.height);
    float t_scaled_width = std::ceil(t_width * scale), t_scaled_height = std::ceil(t_height * scale);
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
    (void)with_effects;
    TQRectangle t_region;
    uint32_t t_width, t_height;
    if (!TQObjectSnapshotMeasure(this, rect, size, scale, t_region, t_width, t_height))
        return nullptr;
    // Drawing an object into a bitmap needs the drawing contexts, which do
    // not exist yet: no snapshot can be made until they do.
    return nullptr;
}
