// Drawing the controls share: the focus outline, the triangular arrows of
// combo boxes and scrollbars, and what a control tells the theme about its
// state.

#include "engine/objects/card/card.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/control/control.h"
#include "engine/objects/graphic/graphic-edit.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"

// Draws a control's selection outline, handles, focus ring and arrow glyphs, and fills in the
// state record that a theme reads. beginDrawLayer puts the control's opacity and ink on the
// context, while the handle drawing sets its own and puts fill style and quality back when done.
// The focus ring and the arrows consult the current theme first and fall back on shapes chosen by
// g_lookandfeel. State bits, flags and the last mouse position decide between the pressed,
// disabled and plain looks. The colours in the table have 16 bits a channel.
const TQColor kTQControlColors[7] = {
    {0x7070, 0x7070, 0x7070}, {0xCCCC, 0xCCCC, 0xFFFF}, {0x9999, 0x9999, 0xFFFF}, {0x6666, 0x6666, 0xCCCC},
    {0x3333, 0x3333, 0x9999}, {0x0000, 0x0000, 0x5555}, {0xE8E8, 0xE8E8, 0xE8E8},
};

namespace
{

constexpr auto P = TQControlPoint;
constexpr auto SetSolid = TQControlSetSolid;

}  // namespace

void TQControl::drawSelectionHandles(TQDrawContext *context)
{
    if ((getState() & kTQObjectStateSelected) == 0 || g_hide_handles)
        return;
    constexpr uint8_t kInkSrcCopy = 3;
    // The context may still carry the opacity and ink that beginDrawLayer took from the control,
    // so a faded control would get faded handles without these settings.
    context->setOpacity(255);
    context->setQuality(1);
    context->setInk(kInkSrcCopy);
    TQDrawSelectionOutline(context, getRect());
    bool t_locked = !canMove();
    context->setFillStyle(t_locked ? kTQFillStippled : kTQFillSolid, nullptr, 0, 0);
    TQColor t_color{};
    TQSelectionHandleColor(t_color);
    context->setForeground(t_color);
    for (uint32_t i = 0; i < 8; i++)
        context->fillArc(handleSquare(getRect(), i), 0, 360, false);
    // The stipple is context state: left on, it would show in whatever is drawn next.
    if (t_locked)
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    context->setQuality(0);
}

void TQControl::redrawSelectionHandles(const TQRectangle &rect)
{
    if ((getState() & kTQObjectStateSelected) == 0 || getOpenCount() == 0)
        return;
    TQObject *t_card = getStackCurrentCard();
    // The cast rests on this type test; a null or non-card object is skipped. The negative inset
    // widens the area by one pixel on each side.
    if (t_card != nullptr && t_card->getType() == kTQObjectTypeCard)
        static_cast<TQCard *>(t_card)->invalidateRect(TQRectangleInset(rect, -1));
}

void TQDrawSelectionOutline(TQDrawContext *context, const TQRectangle &rect)
{
    // Black and white dashes of 4 alternate around the rectangle.
    static const uint8_t kDashes[2] = {4, 4};
    TQRectangle t_ring = rect;
    // The fields are unsigned 16-bit, so a zero size is kept at zero instead of wrapping to 65535.
    t_ring.width = uint16_t(t_ring.width != 0 ? t_ring.width - 1 : 0);
    t_ring.height = uint16_t(t_ring.height != 0 ? t_ring.height - 1 : 0);
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    context->setLineAttributes(1, kTQLineStyleDashed, kTQCapButt, kTQJoinBevel);
    context->setDashes(0, kDashes, 2);
    context->setForeground(context->getBlack());
    context->drawRect(t_ring, false);
    // The pattern repeats every 8 pixels. Starting it 4 further on puts white in the gaps: black
    // covers pixels 0 to 3 of the path, white 4 to 7. Both passes must trace the same rectangle to
    // interlock.
    context->setDashes(4, kDashes, 2);
    context->setForeground(context->getWhite());
    context->drawRect(t_ring, false);
    context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
}

// Dragging off the control lifts the pressed look and dragging back restores it, as the last
// pointer position must lie in the rectangle. The mask keeps both bits and the result must be
// Pressed alone, so a selected control does not count as pressed.
bool TQControl::isPressedInside() const
{
    return (getState() & (kTQControlStatePressed | kTQObjectStateSelected)) == kTQControlStatePressed &&
           TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
}

void TQControl::getWidgetInfo(TQThemeWidgetInfo &x_info)
{
    // Disabled is tested before pressed and so wins when both hold.
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        x_info.state = kTQThemeStateDisabled;
    else if (isPressedInside())
        x_info.state = kTQThemeStatePressed;
    else
        x_info.state = 0;
    x_info.attributes = 0;
    x_info.part = 0;
    x_info.dataKind = kTQThemeDataNone;
    x_info.data = nullptr;
    // A 32-bit word cannot carry the control at 64 bits: its id names it.
    x_info.extra = getId();
}

// With bitmap effects the result is what the context reports, and offscreen is not used; without
// them it is true, and effects_rect is not used. A sprite keeps the opacity and ink already on the
// context.
bool TQControl::beginDrawLayer(TQDrawContext *context, bool sprite, const TQRectangle &effects_rect, bool offscreen)
{
    if (!sprite)
    {
        // From percent to 0-255: 100 gives 255, and 50 gives 12750 / 100 = 127. Multiplying first
        // keeps the precision that whole-number division would lose.
        context->setOpacity(uint8_t(getOpacity() * 255 / 100));
        context->setInk(getInk());
    }
    if (getBitmapEffects() != nullptr)
        return context->beginLayerWithEffects(*getBitmapEffects(), effects_rect);
    context->beginLayer(offscreen);
    return true;
}

void TQControl::drawFocusBorder(TQDrawContext *context, const TQRectangle &dirty)
{
    if (g_lookandfeel == kTQLookAndFeelWindows95 || (getOptionBits() & 4) != 0)
        return;
    uint16_t t_width = g_focus_border_width;
    // A negative inset grows the rectangle: a width of 3 puts the ring in the 3 pixels just
    // outside the control.
    TQRectangle t_r = TQRectangleInset(getRect(), -int16_t(t_width));
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_theme != nullptr && t_theme->drawFocusBorder(context, dirty, t_r))
        return;
    // Here the ring moves in by a pixel and overlaps the control's edge: 3 out and 1 in leaves it
    // 2 pixels out.
    if ((g_lookandfeel == kTQLookAndFeelMacintosh && t_theme == nullptr) ||
        (TQThemeIdOf(t_theme) == kTQThemeIdWindowsStyles && !kTQThemedLook))
        t_r = TQRectangleInset(t_r, 1);
    drawBorder(context, t_r, t_width, 7);
}

// Directions are 0 up, 1 down, 2 left and 3 right. If the theme test below succeeds nothing is
// drawn, the box included. Otherwise the order is box, arrow, border.
void TQControl::drawArrow(TQDrawContext *context, int16_t x, int16_t y, uint16_t size, uint32_t direction,
                          bool with_box, bool pressed)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint16_t t_look = g_lookandfeel;
    bool t_mac = TQLookIsMacintosh(t_theme);
    int32_t c = size;
    // Under the Windows 95 look a pressed arrow uses 0 instead of -1, which shifts it one pixel
    // right and down.
    int32_t o = pressed && t_look == kTQLookAndFeelWindows95 ? 0 : -1;
    if (TQThemeSupports(t_theme, 1))
        return;
    bool t_opaque = (getFlags() & kTQObjectFlagOpaque) != 0;
    bool t_three_d = (getFlags() & kTQObjectFlagThreeD) != 0;

    if (t_look == kTQLookAndFeelMotif)
    {
        // The last column and row inside the square. Point 0 is the apex, 1 and 2 the base: for up
        // at size 16 they are (x + 8, y + 1), (x + 15, y + 14) and (x + 1, y + 14).
        int32_t R = x + c - 1, B = y + c - 1;
        TQPoint t_points[3];
        switch (direction)
        {
        case 0: t_points[0] = P(x + c / 2, y + 1), t_points[1] = P(R, y + c - 2), t_points[2] = P(x + 1, y + c - 2); break;
        case 1: t_points[0] = P(x + c / 2, B), t_points[1] = P(x + 1, y + 1), t_points[2] = P(R, y + 1); break;
        case 2: t_points[0] = P(x, y + c / 2), t_points[1] = P(x + c - 2, B), t_points[2] = P(x + c - 2, y + 1); break;
        default: t_points[0] = P(R, y + c / 2), t_points[1] = P(x + 1, y + 1), t_points[2] = P(x + 1, B); break;
        }
        setDrawColor(context, 1, false, false, false);
        context->fillPolygon(t_points, 3);
        // The lit sides first for up and left, the shaded line first for
        // down and right.
        bool t_polyline_first = direction == 0 || direction == 2;
        // Two nested outlines make a bevel two pixels thick; Move brings the corners in by one
        // between them.
        for (int t_pass = 0; t_pass < 2; t_pass++)
        {
            // Without the 3-D flag both roles are 3, so the outline has a single colour.
            const uint16_t t_roles[2] = {uint16_t(t_three_d ? 5 : 3), uint16_t(t_three_d ? 4 : 3)};
            for (int t_step = 0; t_step < 2; t_step++)
            {
                setDrawColor(context, t_roles[t_step], pressed, false, false);
                // The polyline covers sides 0-1 and 1-2 and the line covers side 0-2, so the two
                // steps together close the triangle.
                if ((t_step == 0) == t_polyline_first)
                    context->drawLines(t_points, 3, false);
                else
                    context->drawLine(t_points[0].x, t_points[0].y, t_points[2].x, t_points[2].y);
            }
            auto Move = [&](TQPoint &point, int32_t dx, int32_t dy) { point = P(point.x + dx, point.y + dy); };
            switch (direction)
            {
            case 0: Move(t_points[0], 0, 1), Move(t_points[1], -1, -1), Move(t_points[2], 1, -1); break;
            case 1: Move(t_points[0], 0, -1), Move(t_points[1], 1, 1), Move(t_points[2], -1, 1); break;
            case 2: Move(t_points[0], 1, 0), Move(t_points[1], -1, -1), Move(t_points[2], -1, 1); break;
            default: Move(t_points[0], -1, 0), Move(t_points[1], 1, 1), Move(t_points[2], 1, -1); break;
            }
        }
    }

    TQRectangle t_box = TQRectangleMake(x, y, size, size);
    if (with_box)
    {
        if (t_opaque && pressed && t_mac)
            setDrawColor(context, 2, false, false, false);
        else
        {
            TQObject *t_owner = getOwner();
            // A field's scrollbar takes its box colour from the field's owner, not from itself.
            bool t_field_bar = getType() == kTQObjectTypeScrollbar && t_owner != nullptr &&
                               t_owner->getType() == kTQObjectTypeField && t_owner->getOwner() != nullptr;
            (t_field_bar ? t_owner->getOwner() : static_cast<TQObject *>(this))
                ->setDrawColor(context, 1, false, false, false);
        }
        context->fillRect(t_box, false);
    }

    int32_t f;
    if (t_mac)
        c += 2, f = c / 2 - 1;
    else
        f = c / 2 - 2;
    // f is the base length and m the depth; g and t centre them. At size 16 off the Macintosh f =
    // 6, m = 3, g = 5 and t = 5, so a down arrow has its base from (x + 4, y + 5) to (x + 10, y +
    // 5) and its apex at (x + 7, y + 8).
    int32_t m = f / 2, g = (c - f) / 2, t = o + (c - m) / 2;
    TQPoint t_base1, t_base2, t_apex, t_shifted;
    if (direction == 0 || direction == 1)
    {
        int32_t L = x + o + g, Y = y + t;
        if (direction == 1)
            t_base1 = P(L, Y), t_base2 = P(L + f, Y), t_apex = P(L + m, Y + m);
        else
            t_base1 = P(L, Y + m), t_base2 = P(L + f, Y + m), t_apex = P(L + m, Y);
        t_shifted = P(t_apex.x + 1, t_apex.y);
    }
    else
    {
        int32_t L = y + o + g, X = x + t;
        if (direction == 3)
            t_base1 = P(X, L), t_base2 = P(X, L + f), t_apex = P(X + m, L + m);
        else
            t_base1 = P(X + m, L), t_base2 = P(X + m, L + f), t_apex = P(X, L + m);
        t_shifted = P(t_apex.x, t_apex.y + 1);
    }
    // With an odd f no pixel lies midway, so two neighbouring points form the tip: for f = 5 the
    // base runs from 0 to 5 and the tip is at 2 and 3. With an even f the apex is repeated. The
    // first point comes again last to close the outline.
    TQPoint t_polygon[5] = {t_base1, t_base2, (f & 1) != 0 ? t_shifted : t_apex, t_apex, t_base1};
    if (!t_opaque)
        setDrawColor(context, 0, false, false, false);
    else if (pressed && !with_box && t_mac)
        setDrawColor(context, 1, false, false, false);
    else if ((getFlags() & kTQObjectFlagDisabled) != 0 && t_look != kTQLookAndFeelMotif)
        SetSolid(context, context->getGray());
    else
        SetSolid(context, context->getBlack());
    context->fillPolygon(t_polygon, 5);
    context->drawLines(t_polygon, 5, false);

    // The border goes on last so that the box fill and the arrow cannot cover it.
    if (with_box)
    {
        if (t_mac)
            draw3DBorder(context, t_box, pressed ? 2 : 0, 1);
        else if (pressed)
            drawBorder(context, t_box, 1);
        else
            draw3DBorder(context, t_box, 1, 2);
    }
}
