// The shape an object shows, and whether two objects intersect on the screen.
#include "engine/objects/object/object-shape.h"

#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/graphics-context.h"

#include <cmath>
#include <vector>

namespace
{

constexpr uint32_t kOpaqueThreshold = 255;
constexpr double kWidestRow = 65535;

struct FloatRect
{
    double x, y, width, height;
};

FloatRect IntersectFloat(const FloatRect &a, const FloatRect &b)
{
    double t_left = std::max(a.x, b.x), t_top = std::max(a.y, b.y);
    double t_right = std::min(a.x + a.width, b.x + b.width), t_bottom = std::min(a.y + a.height, b.y + b.height);
    return {t_left, t_top, std::max(0.0, t_right - t_left), std::max(0.0, t_bottom - t_top)};
}

// The stack that places the object on the screen: a stack places itself.
TQStack *PlacingStack(TQObject *object)
{
    return object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(object) : object->getStackObject();
}

// Card coordinates to screen coordinates: the stack's window position less
// its scroll.
void ScreenOffset(TQObject *object, double &r_dx, double &r_dy)
{
    TQStack *t_stack = PlacingStack(object);
    r_dx = t_stack != nullptr ? t_stack->getRect().x : 0;
    r_dy = t_stack != nullptr ? double(t_stack->getRect().y) - t_stack->getScroll() : 0;
}

TQRectangle ScreenRect(TQObject *object)
{
    // A stack's rectangle is its window's, already on the screen.
    if (object->getType() == kTQObjectTypeStack)
        return object->getRect();
    TQStack *t_stack = object->getStackObject();
    return t_stack != nullptr ? t_stack->cardRectToGlobalRect(object->getRect()) : object->getRect();
}

float MaskScale(const TQObjectShape &shape)
{
    return shape.mask_scale == 0 ? 1.0f : shape.mask_scale;
}

TQRectangle ShapeBounds(const TQObjectShape &shape)
{
    switch (shape.kind)
    {
    case kTQObjectShapeRectangle:
        return TQRectangleIntersect(shape.bounds, shape.solid_area);
    case kTQObjectShapeMask:
    {
        if (shape.mask == nullptr)
            return TQRectangleMake(0, 0, 0, 0);
        float t_scale = MaskScale(shape);
        double t_width = std::ceil(shape.mask->width / double(t_scale));
        double t_height = std::ceil(shape.mask->height / double(t_scale));
        TQRectangle t_mask = TQRectangleMake(shape.mask_x, shape.mask_y, uint16_t(std::min(t_width, 65535.0)),
                                             uint16_t(std::min(t_height, 65535.0)));
        return TQRectangleIntersect(t_mask, shape.bounds);
    }
    case kTQObjectShapeDrawn:
        return shape.bounds;
    default:
        return TQRectangleMake(0, 0, 0, 0);
    }
}

int16_t ClampCoordinate(double value)
{
    return int16_t(std::max(-32768.0, std::min(32767.0, value)));
}

uint16_t ClampSize(double value)
{
    return uint16_t(std::max(0.0, std::min(65535.0, value)));
}

// The whole card units inside the screen rectangle mapped back to the
// object's card.
TQRectangle InnerCardRect(const FloatRect &screen, double dx, double dy)
{
    double t_x = screen.x - dx, t_y = screen.y - dy;
    double t_left = std::ceil(t_x), t_top = std::ceil(t_y);
    return TQRectangle{ClampCoordinate(t_left), ClampCoordinate(t_top),
                       ClampSize(std::floor(t_x + screen.width) - t_left),
                       ClampSize(std::floor(t_y + screen.height) - t_top)};
}

uint32_t AlphaAt(const TQImageBitmap *bitmap, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= int64_t(bitmap->width) || y >= int64_t(bitmap->height))
        return 0;
    const uint8_t *t_row = reinterpret_cast<const uint8_t *>(bitmap->pixels) + size_t(y) * bitmap->stride;
    return reinterpret_cast<const uint32_t *>(t_row)[x] >> 24;
}

// A mask tested against a solid rectangle: any pixel of the rectangle's area
// at the threshold.
bool MaskHitsRectangle(const TQObjectShape &mask, TQRectangle rect, uint32_t threshold)
{
    double t_scale = MaskScale(mask);
    int64_t t_left = int64_t(std::floor(rect.x * t_scale)), t_top = int64_t(std::floor(rect.y * t_scale));
    int64_t t_right = int64_t(std::ceil((rect.x + rect.width) * t_scale));
    int64_t t_bottom = int64_t(std::ceil((rect.y + rect.height) * t_scale));
    int64_t t_origin_x = int64_t(std::floor(mask.mask_x * t_scale)), t_origin_y = int64_t(std::floor(mask.mask_y * t_scale));
    t_left = std::max(t_left, t_origin_x);
    t_top = std::max(t_top, t_origin_y);
    t_right = std::min(t_right, t_origin_x + int64_t(mask.mask->width));
    t_bottom = std::min(t_bottom, t_origin_y + int64_t(mask.mask->height));
    for (int64_t y = t_top; y < t_bottom; y++)
        for (int64_t x = t_left; x < t_right; x++)
            if (AlphaAt(mask.mask, x - t_origin_x, y - t_origin_y) >= threshold)
                return true;
    return false;
}

// One row of a mask sampled across the overlap into bits, most significant
// first.
void SampleRow(const TQObjectShape &mask, TQRectangle rect, uint32_t row, uint32_t rows, uint32_t width,
               uint32_t threshold, std::vector<uint8_t> &x_bits)
{
    std::fill(x_bits.begin(), x_bits.end(), 0);
    double t_scale = MaskScale(mask);
    int64_t t_y = int64_t(std::floor(t_scale * (rect.y - mask.mask_y) + row * t_scale * rect.height / rows));
    double t_x = t_scale * (rect.x - mask.mask_x);
    double t_step = t_scale * rect.width / width;
    for (uint32_t i = 0; i < width; i++)
        if (AlphaAt(mask.mask, int64_t(std::floor(t_x + i * t_step)), t_y) >= threshold)
            x_bits[i / 8] = uint8_t(x_bits[i / 8] | (0x80 >> (i % 8)));
}

bool MasksShareAPixel(const TQObjectShape &first, TQRectangle first_rect, const TQObjectShape &second,
                      TQRectangle second_rect, const FloatRect &screen, uint32_t threshold)
{
    double t_width = std::floor(screen.x + screen.width) - std::ceil(screen.x);
    double t_height = std::floor(screen.y + screen.height) - std::ceil(screen.y);
    if (t_width <= 0 || t_height <= 0)
        return false;
    uint32_t t_columns = uint32_t(std::min(t_width, kWidestRow));
    uint32_t t_rows = uint32_t(std::min(t_height, kWidestRow));
    std::vector<uint8_t> t_first_bits, t_second_bits;
    t_first_bits.resize((t_columns + 7) / 8);
    t_second_bits.resize((t_columns + 7) / 8);
    for (uint32_t k = 0; k < t_rows; k++)
    {
        SampleRow(first, first_rect, k, t_rows, t_columns, threshold, t_first_bits);
        SampleRow(second, second_rect, k, t_rows, t_columns, threshold, t_second_bits);
        for (size_t i = 0; i < t_first_bits.size(); i++)
            if ((t_first_bits[i] & t_second_bits[i]) != 0)
                return true;
    }
    return false;
}

bool IsMask(const TQObjectShape &shape)
{
    return shape.kind == kTQObjectShapeMask && shape.mask != nullptr;
}

// The classes whose drawing exists; the others (widgets, until their host
// draws them) leave the question unanswered.
bool DrawsItsShape(const TQObject *object)
{
    switch (object->getType())
    {
    case kTQObjectTypeButton:
    case kTQObjectTypeGroup:
    case kTQObjectTypeMagnifier:
    case kTQObjectTypeGraphic:
    case kTQObjectTypeImage:
    case kTQObjectTypeScrollbar:
    case kTQObjectTypeEPS:
    case kTQObjectTypeColorPalette:
    case kTQObjectTypePlayer:
        return true;
    default:
        return false;
    }
}

// A drawn shape as a mask: the control draws the part of itself within the
// rectangle into a transparent bitmap, whose alpha is then its shape. False
// (the shape left as it is) for an object that cannot draw it; false with an
// empty mask when the area is empty or memory runs out.
bool DrawMask(TQObject *object, TQRectangle rect, TQObjectShape &r_mask, TQImageBitmap *&r_owned)
{
    TQControl *t_control = dynamic_cast<TQControl *>(object);
    if (t_control == nullptr || !DrawsItsShape(object))
        return false;
    TQRectangle t_area = TQRectangleIntersect(rect, object->getRect());
    r_mask = TQObjectShape{};
    r_mask.kind = kTQObjectShapeMask;
    r_mask.mask_scale = 1;
    r_mask.mask_x = t_area.x;
    r_mask.mask_y = t_area.y;
    r_mask.bounds = t_area;
    if (t_area.width == 0 || t_area.height == 0)
        return false;
    TQImageBitmap *t_bitmap = nullptr;
    if (!TQImageBitmapCreateCleared(t_area.width, t_area.height, t_bitmap))
        return false;
    {
        TQGraphicsContext t_context(int32_t(t_bitmap->width), int32_t(t_bitmap->height), int32_t(t_bitmap->stride),
                                    t_bitmap->pixels, true);
        t_context.setOrigin(int16_t(-t_area.x), int16_t(-t_area.y));
        t_context.clipToRect(t_area);
        bool t_closed = object->getOpenCount() == 0;
        if (t_closed)
            object->open();
        t_control->draw(&t_context, t_area, true, false);
        if (t_closed)
            object->close();
    }
    r_mask.mask = t_bitmap;
    r_owned = t_bitmap;
    return true;
}

}  // namespace

bool TQObject::lockShape(TQObjectShape &r_shape)
{
    r_shape = TQObjectShape{};
    r_shape.kind = kTQObjectShapeDrawn;
    r_shape.bounds = getRect();
    return true;
}

void TQObject::unlockShape(TQObjectShape &)
{
}

bool TQStack::lockShape(TQObjectShape &r_shape)
{
    r_shape = TQObjectShape{};
    r_shape.kind = kTQObjectShapeRectangle;
    // The card area the window shows, below the scroll.
    r_shape.bounds = TQRectangle{0, int16_t(getScroll()), getRect().width, getRect().height};
    r_shape.solid_area = r_shape.bounds;
    return true;
}

bool TQObject::intersects(TQObject *other, uint32_t threshold, bool &r_intersects)
{
    if (threshold > kOpaqueThreshold)
    {
        r_intersects = false;
        return true;
    }
    TQRectangle t_overlap = TQRectangleIntersect(ScreenRect(this), ScreenRect(other));
    if (t_overlap.width == 0 || t_overlap.height == 0 || threshold == 0)
    {
        r_intersects = t_overlap.width != 0 && t_overlap.height != 0;
        return true;
    }

    TQObjectShape t_self{}, t_other{};
    if (!lockShape(t_self))
        return false;
    if (!other->lockShape(t_other))
    {
        unlockShape(t_self);
        return false;
    }
    double t_self_dx, t_self_dy, t_other_dx, t_other_dy;
    ScreenOffset(this, t_self_dx, t_self_dy);
    ScreenOffset(other, t_other_dx, t_other_dy);
    TQRectangle t_self_bounds = ShapeBounds(t_self), t_other_bounds = ShapeBounds(t_other);
    FloatRect t_screen = IntersectFloat(
        {t_self_bounds.x + t_self_dx, t_self_bounds.y + t_self_dy, double(t_self_bounds.width), double(t_self_bounds.height)},
        {t_other_bounds.x + t_other_dx, t_other_bounds.y + t_other_dy, double(t_other_bounds.width),
         double(t_other_bounds.height)});

    bool t_answered = true;
    bool t_result = false;
    if (t_screen.width > 0 && t_screen.height > 0)
    {
        bool t_self_solid = t_self.kind == kTQObjectShapeRectangle;
        bool t_other_solid = t_other.kind == kTQObjectShapeRectangle;
        TQRectangle t_self_rect = InnerCardRect(t_screen, t_self_dx, t_self_dy);
        TQRectangle t_other_rect = InnerCardRect(t_screen, t_other_dx, t_other_dy);
        // Drawn shapes become masks by drawing the objects off screen.
        TQImageBitmap *t_owned[2] = {nullptr, nullptr};
        TQObjectShape t_self_mask = t_self, t_other_mask = t_other;
        if (!t_self_solid && !IsMask(t_self) && !DrawMask(this, t_self_rect, t_self_mask, t_owned[0]))
            t_answered = t_self_mask.kind == kTQObjectShapeMask && t_self_mask.mask == nullptr;
        if (t_answered && !t_other_solid && !IsMask(t_other) &&
            !DrawMask(other, t_other_rect, t_other_mask, t_owned[1]))
            t_answered = t_other_mask.kind == kTQObjectShapeMask && t_other_mask.mask == nullptr;
        bool t_empty = (!t_self_solid && t_self_mask.mask == nullptr) || (!t_other_solid && t_other_mask.mask == nullptr);
        if (!t_answered || t_empty)
            t_result = false;
        else if (t_self_solid && t_other_solid)
            t_result = true;
        else if (t_self_solid)
            t_result = MaskHitsRectangle(t_other_mask, t_other_rect, threshold);
        else if (t_other_solid)
            t_result = MaskHitsRectangle(t_self_mask, t_self_rect, threshold);
        else
            t_result = MasksShareAPixel(t_self_mask, t_self_rect, t_other_mask, t_other_rect, t_screen, threshold);
        for (TQImageBitmap *t_bitmap : t_owned)
            if (t_bitmap != nullptr)
                TQImageBitmapDestroy(t_bitmap);
    }
    other->unlockShape(t_other);
    unlockShape(t_self);
    if (t_answered)
        r_intersects = t_result;
    return t_answered;
}
