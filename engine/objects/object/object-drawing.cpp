// The drawing helpers that the classes share: the draw colour of a role, drop
// shadows, bevelled and plain borders, dashed rectangles and text in its own
// direction.

#include "engine/objects/control/control.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/render/draw-context.h"
#include "foundation/bidi.h"
#include "foundation/memory.h"

namespace
{

// Turns roles into drawing state on a context and draws the shared borders, shadows and text with
// it. setDrawColor is the base: it resolves a role through getColorOrPattern and leaves the
// foreground and fill style set for the shapes that follow. The shadow, bevel and plain border
// helpers call it before each shape whose colour comes from a role. This state stays on the
// context afterwards; drawBorder puts back only the line attributes and miter limit.
constexpr uint16_t kLookAppearanceManager = 1;
constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;

// Packs the high byte of each channel with red lowest, so pure red gives 0xff0000ff. Colours that
// differ only in their low bytes compare equal.
uint32_t PixelOf(const TQObjectColor &color)
{
    return 0xff000000u | uint32_t(color.blue >> 8) << 16 | uint32_t(color.green >> 8) << 8 | uint32_t(color.red >> 8);
}

TQColor ToColor(const TQObjectColor &color)
{
    return TQColor{color.red, color.green, color.blue};
}

void FillSix(TQDrawContext *context, const TQPoint (&points)[6])
{
    context->fillPolygon(points, 6);
}

}  // namespace

void TQObject::setDrawColor(TQDrawContext *context, uint16_t role, bool selected, bool theme, bool theme_hilited)
{
    uint16_t t_role = role;
    // Selection swaps the two bevel roles 4 and 5, which makes a raised edge look sunken, and
    // turns the back roles 1 and 14 into the hilite role 2.
    if (selected)
        t_role = role == 1 ? 2 : role == 4 ? 5 : role == 5 ? 4 : role == 14 ? 2 : role;
    TQObjectColor t_color;
    void *t_pattern = nullptr;
    int16_t t_x = 0, t_y = 0;
    if (getColorOrPattern(t_role, theme, t_color, t_pattern, t_x, t_y, this, theme_hilited))
    {
        // With one bit per pixel, a colour equal to its background would vanish, so it is
        // inverted. Black on black becomes (255 - 0) * 257 = 65535 in each channel, which is
        // white. A background that is a pattern gives no colour to compare, and the colour stays.
        if (context->getDepth() == 1 && role != 1)
        {
            bool t_hilited = (getState() & kTQObjectStateHighlighted) != 0 && (getFlags() & kTQObjectFlagOpaque) != 0;
            TQObjectColor t_back;
            void *t_back_pattern = nullptr;
            int16_t t_bx, t_by;
            if (getColorOrPattern(t_hilited ? 2 : 1, false, t_back, t_back_pattern, t_bx, t_by, this, false) &&
                PixelOf(t_back) == PixelOf(t_color))
                t_color = TQObjectColor{uint16_t((255 - (t_color.red >> 8)) * 257),
                                        uint16_t((255 - (t_color.green >> 8)) * 257),
                                        uint16_t((255 - (t_color.blue >> 8)) * 257)};
        }
        context->setForeground(ToColor(t_color));
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
        return;
    }
    // The search can end at a pattern slot that has no pattern loaded; the fill is then stippled
    // and the foreground stays as it was.
    if (t_pattern == nullptr)
    {
        context->setFillStyle(kTQFillStippled, nullptr, 0, 0);
        return;
    }
    // A pattern in a layer of its own starts at the object's corner.
    for (const TQObject *t_object = this; t_object != nullptr && t_object->getType() > 47;
         t_object = t_object->getOwner())
        if (static_cast<const TQControl *>(t_object)->getLayerMode() != kTQLayerModeStatic)
        {
            // The walk covers this object and its enclosing controls, and one non-static layer
            // among them is enough. The origin is this object's corner even when an owner has the
            // layer. Types of 47 and below end the walk, because the cast to TQControl needs a
            // control.
            t_x = getRect().x, t_y = getRect().y;
            break;
        }
    context->setFillStyle(kTQFillTiled, static_cast<TQPattern *>(t_pattern), t_x, t_y);
}

void TQObject::drawDropShadow(TQDrawContext *context, const TQRectangle &rect, int16_t offset)
{
    TQRectangle t_strips[2];
    getDropShadowStrips(rect, offset, t_strips);
    setDrawColor(context, 6, false, false, false);
    context->fillRect(t_strips[0], false);
    context->fillRect(t_strips[1], false);
}

// Kinds 2 and 3 are lowered and the others raised. Motif, and the classic looks at widths other
// than 2, draw two mitred polygons; the classic looks at width 2 draw four bands. Other looks draw
// nothing.
void TQObject::draw3DBorder(TQDrawContext *context, const TQRectangle &rect, uint16_t kind, uint16_t width)
{
    int32_t n = width;
    if (n == 0)
        return;
    // Keeps the top and bottom edges from overlapping. A width of 4 on a height of 5 becomes 2,
    // which also moves a classic look to the four-band drawing, so the clamp must come before that
    // choice.
    if (rect.height / 2 < n)
    {
        if (rect.height < 2)
            return;
        n = rect.height / 2;
    }
    int32_t l = rect.x, t = rect.y, R = l + rect.width, B = t + rect.height;
    bool t_lowered = kind == 2 || kind == 3;
    auto P = [](int32_t x, int32_t y) { return TQPoint{int16_t(x), int16_t(y)}; };
    uint16_t t_look = g_lookandfeel;
    bool t_classic = t_look == kLookAppearanceManager || t_look == kLookMacintosh || t_look == kLookWindows95;
    if (t_look == kLookMotif || (t_classic && n != 2))
    {
        setDrawColor(context, 4, t_lowered, false, false);
        FillSix(context, {P(l, t), P(R, t), P(R, t + n), P(l + n, t + n), P(l + n, B), P(l, B)});
        setDrawColor(context, 5, t_lowered, false, false);
        FillSix(context, {P(R, B), P(l, B), P(l + n, B - n), P(R - n, B - n), P(R - n, t + n), P(R, t)});
        return;
    }
    if (!t_classic)
        return;
    // Four one-pixel bands, outer light, inner light, inner dark, outer dark.
    if (kind == 1)
    {
        if ((getFlags() & kTQObjectFlagOpaque) != 0)
            context->setForeground(context->getGray()), context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
        else
            setDrawColor(context, 1, false, false, false);
    }
    else if (kind == 3)
        context->setForeground(context->getBlack()), context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    else
        setDrawColor(context, 4, t_lowered, false, false);
    FillSix(context, {P(l + 1, t + 1), P(R, t + 1), P(R, t + 2), P(l + 2, t + 2), P(l + 2, B), P(l + 1, B)});

    // For kinds 1 and 3 this is the light role, swapped to role 5 when lowered. Kind 2 has its
    // black here, where kind 3 had it in the first band.
    if (kind == 1 || kind == 3)
        setDrawColor(context, 4, t_lowered, false, false);
    else if (kind == 2)
        context->setForeground(context->getBlack()), context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    else
        setDrawColor(context, 1, false, false, false);
    FillSix(context, {P(l + 2, t + 2), P(R - 1, t + 2), P(R - 1, t + 3), P(l + 3, t + 3), P(l + 3, B - 1),
                      P(l + 2, B - 1)});

    // This branch relies on the black set for the second band still being the foreground, so
    // nothing between the two fills may change the colour.
    if (kind == 2 && (t_look == kLookAppearanceManager || t_look == kLookMacintosh))
        ;  // the second band's colour stays
    else if (t_lowered)
    {
        // A lowered field takes the back colour of its owner, so this band blends with what
        // surrounds the field; other objects use their own.
        TQObject *t_owner = getOwner();
        TQObject *t_source = getType() == kTQObjectTypeField && t_owner != nullptr ? t_owner : this;
        t_source->setDrawColor(context, 1, false, false, false);
    }
    else
        setDrawColor(context, 5, false, false, false);
    FillSix(context, {P(R - 1, B - 1), P(l + 1, B - 1), P(l + 2, B - 2), P(R - 2, B - 2), P(R - 2, t + 2),
                      P(R - 1, t + 1)});

    // The outermost lower edge is light when lowered and black when raised, the reverse of the
    // upper edge's shading.
    if (t_lowered)
        setDrawColor(context, 4, false, false, false);
    else
        context->setForeground(context->getBlack()), context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    FillSix(context, {P(R, B), P(l, B), P(l + 1, B - 1), P(R - 1, B - 1), P(R - 1, t + 1), P(R, t)});
}

void TQObject::drawBorder(TQDrawContext *context, const TQRectangle &rect, uint16_t width, uint16_t role)
{
    if (width == 0)
        return;
    setDrawColor(context, role, false, false, false);
    uint16_t t_width;
    int16_t t_style, t_cap, t_join;
    double t_miter;
    // The line state is saved here and restored after the rectangle, while the line style in force
    // is kept for the border itself.
    context->getLineAttributes(t_width, t_style, t_cap, t_join);
    context->getMiterLimit(t_miter);
    context->setLineAttributes(width, t_style, kTQCapButt, kTQJoinMiter);
    // A right angle has a miter ratio of about 1.41, so a limit of 2 keeps the rectangle's corners
    // sharp.
    context->setMiterLimit(2.0);
    context->drawRect(rect, true);
    context->setLineAttributes(t_width, t_style, t_cap, t_join);
    context->setMiterLimit(t_miter);
}

// Two passes make the outline visible on both dark and light backgrounds.
void TQObject::drawDashedRect(TQDrawContext *context, const TQRectangle &rect)
{
    static const uint8_t kDashes[] = {4, 4};
    context->setForeground(context->getBlack());
    context->setLineAttributes(0, kTQLineStyleDashed, kTQCapButt, kTQJoinRound);
    context->setDashes(0, kDashes, 2);
    context->drawRect(rect, false);
    context->setForeground(context->getWhite());
    // Starting 4 units into the 8-unit cycle puts the white dashes exactly in the gaps of the
    // black ones.
    context->setDashes(kDashes[0], kDashes, 2);
    context->drawRect(rect, false);
    // The line goes back to fixed values, not to the caller's earlier ones, and the foreground
    // stays white.
    context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
}

void TQObject::drawDirectionalText(TQDrawContext *context, int16_t x, int16_t y, TQStringRef text, TQFont *font)
{
    uint8_t *t_levels = nullptr;
    uindex_t t_count = 0;
    bool t_right_to_left = false;
    // Odd bidi levels run right to left, and one is enough: levels 0, 0, 1 pass true for the whole
    // text. If the levels can't be resolved, the text is drawn left to right.
    if (TQBidiResolveLevels(text, -1, t_levels, t_count))
        for (uindex_t i = 0; i < t_count && !t_right_to_left; i++)
            t_right_to_left = (t_levels[i] & 1) != 0;
    TQMemoryFreeArray(t_levels);
    context->drawText(x, y, text, font, false, true, t_right_to_left);
}
