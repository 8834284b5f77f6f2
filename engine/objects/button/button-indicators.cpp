// The parts a button's drawing adds for particular styles and menu modes:
// check-box and radio indicators, option and combo-box frames, the cascade
// arrow, the pulldown frame and the tab row. Each offers itself to the theme
// first and otherwise draws in the look and feel of the moment.

#include "engine/objects/button/button.h"

#include "engine/objects/control/control-look.h"
#include "engine/render/draw-context.h"
#include "engine/render/font.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"
#include "foundation/string.h"

#include <cmath>
#include <vector>

namespace
{

constexpr int32_t kOptionIndicatorWidth = 12;
constexpr int32_t kOptionIndicatorHeight = 8;
constexpr int32_t kTabRowAllowance = 4;

constexpr auto P = TQControlPoint;
constexpr auto SetSolid = TQControlSetSolid;

// Negative sizes are cut to zero before the unsigned cast, so a face too small for its parts gives
// an empty rectangle: a width of -3 becomes 0 here, where the bare cast would make it 65533. The
// position is simply narrowed to 16 bits.
TQRectangle R(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return TQRectangleMake(int16_t(x), int16_t(y), uint16_t(std::max(width, int32_t(0))),
                           uint16_t(std::max(height, int32_t(0))));
}

// Asks the theme to draw a widget of the type in the rectangle, with the
// button's state.
bool DrawThemed(TQButton *button, TQTheme *theme, TQDrawContext *context, uint32_t type, const TQRectangle &rect,
                uint32_t part = 0)
{
    // The button fills in the rest of the record once the type is set. A non-zero part is written
    // after that call so that the caller's choice wins; zero means keep whatever part the record
    // then holds.
    TQThemeWidgetInfo t_info{};
    t_info.type = type;
    button->getWidgetInfo(t_info);
    if (part != 0)
        t_info.part = part;
    return theme->drawWidget(context, t_info, rect);
}

// Where a check or radio indicator goes: the 13-pixel box, or under the GTK
// theme its indicator (size metric, spacing the metric after it) with the
// spacing on both sides, over the face's height.
TQRectangle IndicatorRect(TQButton *button, TQTheme *theme, const TQRectangle &face, uint32_t size_metric)
{
    if (TQThemeIdOf(theme) == kTQThemeIdGtk)
    {
        // The rectangle starts one spacing left of the margin and is two spacings wider than the
        // indicator, so the indicator itself still begins at the margin. With size 13 and spacing
        // 2 it starts at margin - 2 and is 17 wide.
        int32_t t_spacing = int16_t(theme->getMetric(size_metric + 1));
        return R(face.x + button->getLeftMargin() - t_spacing, face.y,
                 int16_t(theme->getMetric(size_metric)) + 2 * t_spacing, face.height);
    }
    // Centres the box in the face, one pixel low. A face 22 high gives (22 - 13) / 2 + 1 = 5,
    // leaving 5 rows above the box and 4 below.
    return R(face.x + button->getLeftMargin() - 2, face.y + (int32_t(face.height) - kTQButtonIndicatorSize) / 2 + 1,
             kTQButtonIndicatorSize, kTQButtonIndicatorSize);
}

}  // namespace

// Tries the theme, then Motif, then Macintosh, and ends in the default look; each earlier branch
// returns. An auto-arm button skips the theme and the Macintosh box, and in the default code gets
// the tick without any box. Motif draws its box whether or not the button is auto-arm.
void TQButton::drawCheckIndicator(TQDrawContext *context, const TQRectangle &face, bool menu_item_look)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint32_t t_flags = getFlags();
    bool t_auto_arm = (t_flags & kTQButtonFlagAutoArm) != 0;
    bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
    bool t_disabled = (t_flags & kTQObjectFlagDisabled) != 0;
    // The Windows styles theme is handed the button's whole rectangle, while other themes get only
    // the indicator's own. Size metric 15 makes 16 the spacing metric under GTK.
    if (!t_auto_arm && TQThemeSupports(t_theme, 2))
    {
        (void)DrawThemed(this, t_theme, context, 2,
                         t_theme->getThemeId() == kTQThemeIdWindowsStyles ? getRect()
                                                                          : IndicatorRect(this, t_theme, face, 15));
        return;
    }
    // This call is after the fixed 13-pixel box. The metric argument is read only on the GTK path,
    // so the 0 here is just a filler.
    TQRectangle t_box = IndicatorRect(this, nullptr, face, 0);
    uint16_t t_look = g_lookandfeel;
    if (t_look == kTQLookAndFeelMotif)
    {
        t_box = TQRectangleOffset(t_box, 2, -1);
        if ((t_flags & kTQObjectFlagThreeD) != 0)
            draw3DBorder(context, t_box, t_hilited ? 2 : 0, 2);
        else
            drawBorder(context, t_box, 2);
        // Motif has no tick: the set state shows only in this fill and, on a three-D button, in
        // the border style. The fill is inset by 2, the border's thickness, so it does not paint
        // over the border drawn before it.
        setDrawColor(context, 1, t_hilited, false, false);
        context->fillRect(TQRectangleInset(t_box, 2), false);
        return;
    }
    bool t_pressed = isPressedInside();
    uint16_t t_slot;
    if (t_look == kTQLookAndFeelMacintosh && !t_auto_arm)
    {
        // The Macintosh box is 12 pixels, not 13, which leaves a 10-pixel inner square for the
        // bevel and fill once the black frame takes its one-pixel ring.
        t_box.width = t_box.height = 12;
        TQRectangle t_inner = TQRectangleInset(t_box, 1);
        // A disabled box is just the gray inner outline; the return here comes before the fill,
        // the tick and the black frame.
        if (t_disabled)
        {
            SetSolid(context, context->getGray());
            context->drawRect(t_inner, false);
            return;
        }
        if (t_pressed)
            SetSolid(context, kTQControlColors[0]);
        else
            setDrawColor(context, 1, false, false, false);
        context->fillRect(t_inner, false);
        draw3DBorder(context, t_inner, t_pressed ? 2 : 0, 1);
        if (t_hilited)
        {
            // The tick is three strokes measured from the inner square's corner: a black body,
            // then two shading lines below and to the right of it. It reaches l + 12, beyond the
            // 10-pixel inner square, so the points are not meant to stay inside it.
            int32_t l = t_inner.x, t = t_inner.y;
            const TQPoint t_black[6] = {P(l + 1, t + 4), P(l + 4, t + 7), P(l + 11, t),
                                        P(l + 10, t),    P(l + 4, t + 6), P(l + 2, t + 4)};
            const TQPoint t_shadow[4] = {P(l + 2, t + 6), P(l + 4, t + 8), P(l + 5, t + 8), P(l + 12, t + 1)};
            const TQPoint t_dark[2] = {P(l + 4, t + 8), P(l + 11, t + 1)};
            SetSolid(context, context->getBlack());
            context->drawLines(t_black, 6, false);
            setDrawColor(context, 6, false, false, false);
            context->drawLines(t_shadow, 4, false);
            SetSolid(context, kTQControlColors[0]);
            context->drawLines(t_dark, 2, false);
        }
        // The black frame goes on last so that it stays unbroken where the tick's strokes cross
        // the right side of the box.
        SetSolid(context, context->getBlack());
        context->drawRect(t_box, false);
        return;
    }
    TQRectangle t_inside = TQRectangleInset(t_box, 2);
    if (!t_auto_arm)
    {
        // The sunken frame is drawn even when the button is disabled, but the fill is then left
        // out and the interior keeps whatever was painted beneath it.
        draw3DBorder(context, t_box, 2, 2);
        if (!t_disabled)
        {
            // Only the answer of the two lookups matters; the slot number they return is not used.
            // A button with its own colour or pattern in slot 1 keeps it while pressed, and only
            // one without turns from white to gray.
            if (getColorSlot(1, t_slot) || getPatternSlot(1, t_slot))
                setDrawColor(context, 1, false, false, false);
            else
                SetSolid(context, t_pressed ? context->getGray() : context->getWhite());
            context->fillRect(t_inside, false);
        }
    }
    if (t_hilited)
    {
        // The tick is a six-point polygon spanning 1 to 8 across and 0 to 8 down, which fits the
        // 9-pixel square left when 2 is taken off each side of 13.
        int32_t l = t_inside.x, t = t_inside.y;
        const TQPoint t_tick[6] = {P(l + 1, t + 3), P(l + 3, t + 5), P(l + 8, t),
                                   P(l + 8, t + 3), P(l + 3, t + 8), P(l + 1, t + 6)};
        // White needs both conditions: the caller asks for the menu-item look and the button is
        // armed. In every other case the tick is black.
        bool t_white = menu_item_look && (getState() & kTQButtonStateArmed) != 0;
        SetSolid(context, t_white ? context->getWhite() : context->getBlack());
        context->fillPolygon(t_tick, 6);
    }
}

// Follows the same order as drawCheckIndicator: theme, Motif, Macintosh, default. Auto-arm again
// skips the theme and the ring but not the Motif diamond. Unlike the check box, the Windows styles
// theme gets no special rectangle here.
void TQButton::drawRadioIndicator(TQDrawContext *context, const TQRectangle &face, bool menu_item_look)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint32_t t_flags = getFlags();
    bool t_auto_arm = (t_flags & kTQButtonFlagAutoArm) != 0;
    bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
    bool t_disabled = (t_flags & kTQObjectFlagDisabled) != 0;
    if (!t_auto_arm && TQThemeSupports(t_theme, 5))
    {
        (void)DrawThemed(this, t_theme, context, 5, IndicatorRect(this, t_theme, face, 13));
        return;
    }
    // Every shape below is placed from these two values, the left margin and the face's middle
    // row. Changing either moves the whole indicator without altering its form.
    int32_t x = face.x + getLeftMargin(), c = face.y + face.height / 2;
    uint16_t t_look = g_lookandfeel;
    if (t_look == kTQLookAndFeelMotif)
    {
        // The diamond is filled first, then two chevrons are laid over its upper and lower edges
        // as the bevel. All three share the corner points (x, c - 1) and (x + 12, c - 1), so they
        // must be changed together.
        const TQPoint t_diamond[4] = {P(x, c - 1), P(x + 6, c - 6), P(x + 12, c - 1), P(x + 6, c + 5)};
        const TQPoint t_upper[6] = {P(x, c - 1),     P(x + 6, c - 6), P(x + 12, c - 1),
                                    P(x + 9, c - 1), P(x + 6, c - 3), P(x + 3, c - 1)};
        const TQPoint t_lower[6] = {P(x + 12, c - 1), P(x + 6, c + 5), P(x, c - 1),
                                    P(x + 3, c - 1),  P(x + 6, c + 2), P(x + 9, c - 1)};
        bool t_three_d = (t_flags & kTQObjectFlagThreeD) != 0;
        setDrawColor(context, 1, t_hilited, false, false);
        context->fillPolygon(t_diamond, 4);
        // On a flat button both chevrons use slot 3 and the set state shows only in the middle
        // fill. On a three-D one they use slots 4 and 5, and the set state is passed to them too.
        setDrawColor(context, t_three_d ? 4 : 3, t_three_d && t_hilited, false, false);
        context->fillPolygon(t_upper, 6);
        setDrawColor(context, t_three_d ? 5 : 3, t_three_d && t_hilited, false, false);
        context->fillPolygon(t_lower, 6);
        return;
    }
    bool t_mac = t_look == kTQLookAndFeelMacintosh;
    bool t_pressed = isPressedInside();
    // The ring is split into two open strokes so that each half can take its own colour: this one
    // runs from lower left over the top, the next from the bottom up the right side. Together they
    // span x - 1 to x + 10 and c - 6 to c + 5. The disabled Macintosh picture uses both in a
    // single gray.
    const TQPoint t_outer_light[12] = {P(x, c + 3),     P(x, c + 2),     P(x - 1, c + 1), P(x - 1, c - 2),
                                       P(x, c - 3),     P(x, c - 4),     P(x + 1, c - 5), P(x + 2, c - 5),
                                       P(x + 3, c - 6), P(x + 6, c - 6), P(x + 7, c - 5), P(x + 8, c - 5)};
    const TQPoint t_outer_dark[12] = {P(x + 1, c + 4),  P(x + 2, c + 4), P(x + 3, c + 5), P(x + 6, c + 5),
                                      P(x + 7, c + 4),  P(x + 8, c + 4), P(x + 9, c + 3), P(x + 9, c + 2),
                                      P(x + 10, c + 1), P(x + 10, c - 2), P(x + 9, c - 3), P(x + 9, c - 4)};
    if (t_mac && !t_auto_arm)
    {
        if (t_disabled)
        {
            SetSolid(context, context->getGray());
            context->drawLines(t_outer_light, 12, false);
            context->drawLines(t_outer_dark, 12, false);
            return;
        }
        // The four radio pictures of this look, drawn as shapes: a disc
        // centred at (x + 4, c), dark while pressed, with a dot when set.
        TQRectangle t_disc = R(x + 4 - 6, c - 6, 12, 12);
        SetSolid(context, t_pressed ? kTQControlColors[0] : context->getWhite());
        context->fillArc(t_disc, 0, 360, false);
        SetSolid(context, context->getBlack());
        context->drawArc(t_disc, 0, 360, false);
        // The dot takes the black set for the disc's outline just above, so no colour change may
        // come between the two.
        if (t_hilited)
            context->fillArc(R(x + 4 - 3, c - 3, 6, 6), 0, 360, false);
        return;
    }
    if (!t_auto_arm)
    {
        const TQPoint t_inner[10] = {P(x + 1, c + 2), P(x, c + 1),     P(x, c - 2),     P(x + 1, c - 3),
                                     P(x + 1, c - 4), P(x + 2, c - 4), P(x + 3, c - 5), P(x + 6, c - 5),
                                     P(x + 7, c - 4), P(x + 8, c - 4)};
        setDrawColor(context, 5, false, false, false);
        context->drawLines(t_outer_light, 12, false);
        setDrawColor(context, 4, false, false, false);
        context->drawLines(t_outer_dark, 12, false);
        SetSolid(context, context->getBlack());
        context->drawLines(t_inner, 10, false);
        if (!t_disabled)
        {
            // The first point is repeated at the end because the same list is also stroked as a
            // line, which needs it to close. Stroking after the fill gives the edge pixels the
            // fill's colour as well.
            const TQPoint t_centre[9] = {P(x + 1, c + 1), P(x + 1, c - 2), P(x + 3, c - 4), P(x + 6, c - 4), P(x + 8, c - 2),
                                         P(x + 8, c + 1), P(x + 6, c + 3), P(x + 3, c + 3), P(x + 1, c + 1)};
            uint16_t t_slot;
            if (getColorSlot(1, t_slot) || getPatternSlot(1, t_slot))
                setDrawColor(context, 1, false, false, false);
            else
                SetSolid(context, t_pressed ? context->getGray() : context->getWhite());
            context->fillPolygon(t_centre, 9);
            context->drawLines(t_centre, 9, false);
        }
    }
    if (t_hilited)
    {
        uint16_t t_slot;
        // The button's own slot 2 colour or pattern wins over everything, even the disabled look.
        // Only without one does a disabled button use slot 5, and an enabled one black or, armed
        // in the menu-item look, white.
        if (getColorSlot(2, t_slot) || getPatternSlot(2, t_slot))
            setDrawColor(context, 2, false, false, false);
        else if (t_disabled)
            setDrawColor(context, 5, false, false, false);
        else
            SetSolid(context, menu_item_look && (getState() & kTQButtonStateArmed) != 0 ? context->getWhite()
                                                                                          : context->getBlack());
        // Two overlapping bars, 4 by 2 and 2 by 4, make a 4-pixel dot without its corners: 8 + 8 -
        // 4 = 12 pixels.
        context->fillRect(R(x + 3, c - 1, 4, 2), false);
        context->fillRect(R(x + 4, c - 2, 2, 4), false);
    }
}

// Draws the option button's frame and indicator and returns the part of the button left for its
// content. That area is cut from the button's full rectangle, while outside the theme the drawing
// is laid out in the face passed in.
TQRectangle TQButton::drawOptionIndicator(TQDrawContext *context, const TQRectangle &face)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    TQRectangle t_rect = getRect();
    TQRectangle t_area = t_rect;
    // Takes width off the right of the area and stops at zero, so a button narrower than its
    // indicator yields an empty area: 20 less 25 gives 0, not a wrapped value.
    auto Narrow = [&](int32_t by) { t_area.width = uint16_t(std::max(int32_t(t_area.width) - by, int32_t(0))); };
    if (TQThemeSupports(t_theme, 6))
    {
        Narrow(int16_t(t_theme->getMetric(12)));
        (void)DrawThemed(this, t_theme, context, 6, t_rect);
        return t_area;
    }
    int32_t x = face.x, y = face.y, w = face.width, h = face.height;
    int32_t b = getBorderWidth();
    bool t_three_d = (getFlags() & kTQObjectFlagThreeD) != 0;
    uint16_t t_look = g_lookandfeel;
    if (t_look == kTQLookAndFeelMacintosh)
    {
        // The arrows take a square as wide as the face is high, and the bevel covers the rest. In
        // a face 100 by 20 the bevel is 80 wide from x + 1, and the arrows are 16 square at x +
        // 82. The bevel is drawn only when the button is enabled.
        if ((getFlags() & kTQObjectFlagDisabled) == 0)
            draw3DBorder(context, R(x + 1, y + 1, w - h, h - 2), (getState() & kTQButtonStateMenuOpen) != 0 ? 2 : 0, 1);
        drawMacFrame(context, face);
        drawComboArrows(context, R(x + w - h + 2, y + 2, h - 4, h - 4));
        Narrow(t_rect.height);
    }
    else if (t_look == kTQLookAndFeelMotif)
    {
        // The sum places the indicator's left edge at x + w - 16 - b. With a width of 100 and a
        // border of 2 it covers 82 to 94, and the narrowing by b + 25 below ends the content at
        // 73, well clear of it.
        TQRectangle t_indicator = R(x + w + 2 - kOptionIndicatorWidth - b - 6, y + (h - kOptionIndicatorHeight) / 2,
                                    kOptionIndicatorWidth, kOptionIndicatorHeight);
        if (t_three_d)
            draw3DBorder(context, t_indicator, 0, 2);
        else
            drawBorder(context, t_indicator, 2);
        if (t_three_d)
            draw3DBorder(context, face, 0, uint16_t(b));
        else
            drawBorder(context, face, uint16_t(b));
        Narrow(b + 25);
    }
    else
    {
        drawComboBox(context, face);
        // Moving the left edge in by 4 and narrowing by the height plus 4 leaves the right edge at
        // the arrow square. For a button 100 by 20 the content runs from 4 to 80.
        t_area.x = int16_t(t_area.x + 4);
        Narrow(t_rect.height + 4);
    }
    return t_area;
}

// Serves as the frame for a combo box and for an option button outside the theme, Macintosh and
// Motif cases, which drawOptionIndicator settles itself. The arrow's square is as wide as the
// rectangle is high and sits at its right end.
void TQButton::drawComboBox(TQDrawContext *context, const TQRectangle &rect)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (TQThemeSupports(t_theme, 9))
    {
        (void)DrawThemed(this, t_theme, context, 9, rect, 3);
        return;
    }
    int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height, b = getBorderWidth();
    bool t_open = (getState() & kTQButtonStateMenuOpen) != 0;
    bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
    uint16_t t_look = g_lookandfeel;
    TQRectangle t_square = R(x + w - h, y, h, h);
    if (t_look == kTQLookAndFeelMacintosh)
    {
        // The text part's frame ends 2 pixels before the square, so the field and the arrow button
        // stand apart. The square is filled before its frame and arrows, which would otherwise be
        // covered.
        drawBorder(context, R(x, y, w - h - 2, h), 1);
        setDrawColor(context, 1, t_open, false, false);
        context->fillRect(t_square, false);
        drawMacFrame(context, t_square);
        drawComboArrows(context, TQRectangleInset(t_square, 2));
        return;
    }
    if (t_look == kTQLookAndFeelMotif)
    {
        setDrawColor(context, 1, false, false, false);
        context->fillRect(t_square, false);
        // Motif makes the arrow 6 pixels smaller than the space between the borders and starts it
        // lower. With a height of 22 and a border of 2 it is 12 in size at y + 5, against 18 at y
        // + 2 in the default look. Both sizes stop at zero when the borders use up the height.
        drawArrow(context, int16_t(x + w - h + b), int16_t(y + 2 * b + 1), uint16_t(std::max(h - 2 * b - 6, 0)), 1,
                  true, t_hilited);
    }
    else
        drawArrow(context, int16_t(x + w - h + b), int16_t(y + b), uint16_t(std::max(h - 2 * b, 0)), 1, true,
                  t_hilited);
    // The border comes last because the Motif fill covers the square's full height and would paint
    // over the right end of a border drawn earlier.
    draw3DBorder(context, rect, 2, uint16_t(b));
}

// Stacks two arrows in a square, both sized and spaced from its width alone. A width of 16 gives
// arrows of size 12 at x + 2, the upper at y - 1 and the lower at y + 5. The height matters only
// to the frame around them.
void TQButton::drawComboArrows(TQDrawContext *context, const TQRectangle &rect)
{
    int32_t x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    bool t_open = (getState() & kTQButtonStateMenuOpen) != 0;
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
    {
        // A disabled button gets a single gray line along the left side in place of the bevel and
        // its shadow.
        SetSolid(context, context->getGray());
        context->drawLine(int16_t(x), int16_t(y - 1), int16_t(x), int16_t(y + h));
    }
    else
    {
        draw3DBorder(context, rect, t_open ? 2 : 0, 1);
        const TQPoint t_shadow[5] = {P(x, y + h), P(x + w - 1, y + h), P(x + w - 1, y + h - 1), P(x + w, y + h - 1),
                                     P(x + w, y)};
        SetSolid(context, kTQControlColors[0]);
        context->drawLines(t_shadow, 5, false);
    }
    uint16_t t_size = uint16_t(std::max(w - w / 4, 0));
    drawArrow(context, int16_t(x + w / 8), int16_t(y - 1), t_size, 0, false, t_open);
    drawArrow(context, int16_t(x + w / 8), int16_t(y + w / 4 + 1), t_size, 1, false, t_open);
}

// Places a right-pointing arrow near the face's right end, centred on its height, and then the
// item's border if it shows one. Motif scales the arrow with the height; other looks use a fixed
// size.
void TQButton::drawCascadeArrow(TQDrawContext *context, const TQRectangle &face)
{
    int32_t t_right = face.x + face.width, h = face.height, C = face.y + h / 2;
    if (g_lookandfeel == kTQLookAndFeelMotif)
    {
        bool t_lit = (getState() & (kTQButtonStateArmed | kTQObjectStateFocused)) != 0;
        // The apex stands a quarter of the height in from the right, and the base half a height
        // less 3 pixels further left. With h = 20 the apex is at right - 6, the base at right -
        // 13, and the corners 3 above and below the middle.
        int32_t t_base_x = t_right - 1 - h / 4 - h / 2 + 3;
        TQPoint t_apex = P(t_right - 1 - h / 4, C), t_upper = P(t_base_x, C - h / 4 + 2),
                t_lower = P(t_base_x, C + h / 4 - 2);
        if (t_lit)
        {
            const TQPoint t_triangle[3] = {t_apex, t_upper, t_lower};
            setDrawColor(context, 2, false, false, false);
            context->fillPolygon(t_triangle, 3);
        }
        // Each pass draws the outline once and then moves the three corners outward by one pixel,
        // so the bevel grows around the filled triangle rather than into it. With a border width
        // of zero there is no outline.
        for (uint32_t t_pass = 0; t_pass < getBorderWidth(); t_pass++)
        {
            const TQPoint t_edges[3] = {t_apex, t_upper, t_lower};
            setDrawColor(context, 4, t_lit, false, false);
            // The open line covers the upper and left edges; the remaining lower edge is drawn on
            // its own so that it can take slot 5.
            context->drawLines(t_edges, 3, false);
            setDrawColor(context, 5, t_lit, false, false);
            context->drawLine(t_apex.x, t_apex.y, t_lower.x, t_lower.y);
            t_apex = P(t_apex.x + 1, t_apex.y);
            t_upper = P(t_upper.x - 1, t_upper.y - 1);
            t_lower = P(t_lower.x - 1, t_lower.y + 1);
        }
    }
    else
    {
        // No colour is set here, so the triangle comes out in whatever colour the caller left in
        // the context. It is 4 wide and 8 high whatever the face's size.
        const TQPoint t_triangle[3] = {P(t_right - 9, C), P(t_right - 13, C + 4), P(t_right - 13, C - 4)};
        context->fillPolygon(t_triangle, 3);
    }
    if ((getFlags() & kTQObjectFlagShowBorder) != 0 && TQThemeIdOf(TQThemeGetCurrent()) != kTQThemeIdWindowsStyles)
        draw3DBorder(context, face, 0, getBorderWidth());
}

void TQButton::drawMenuItemFrame(TQDrawContext *context, const TQRectangle &face)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    // This case comes before the border-width test on purpose of order: an armed GTK item without
    // a shown border is drawn here even when its border width is zero. The slot 1 fill has to
    // precede the widget, which goes on top of it.
    if (TQThemeIdOf(t_theme) == kTQThemeIdGtk && (getState() & kTQButtonStateArmed) != 0 &&
        (getFlags() & kTQObjectFlagShowBorder) == 0)
    {
        setDrawColor(context, 1, false, false, false);
        context->fillRect(face, false);
        (void)DrawThemed(this, t_theme, context, 55, face);
        return;
    }
    if (getBorderWidth() == 0)
        return;
    if (TQThemeSupports(t_theme, 13))
        (void)DrawThemed(this, t_theme, context, 13, face);
    else
        draw3DBorder(context, face, 0, getBorderWidth());
}

// Draws the row of tabs and the pane beneath in one of three ways: by the theme, in the plain
// Macintosh look, or in the default look. Only the default way changes the face, cutting the row
// off its top for the caller; the other two, and a button without a font, leave it as it was.
void TQButton::drawTabs(TQDrawContext *context, TQRectangle &x_face)
{
    TQFont *t_font = getFont();
    if (t_font == nullptr)
        return;
    TQTheme *t_theme = TQThemeGetCurrent();
    uint16_t t_look = g_lookandfeel;
    bool t_mac_plain = t_look == kTQLookAndFeelMacintosh && t_theme == nullptr;
    // Both widgets are needed for themed drawing. A theme that supports only type 15 still
    // supplies the metrics below, yet its tabs are drawn by the default code.
    bool t_themed = TQThemeSupports(t_theme, 14) && TQThemeSupports(t_theme, 15);
    bool t_button_disabled = (getFlags() & kTQObjectFlagDisabled) != 0;
    float t_ascent = TQFontGetAscent(t_font), t_descent = TQFontGetDescent(t_font);
    // The text height is rounded up so no row of a glyph is lost, and the row adds 4 to it. An
    // ascent of 11.2 and a descent of 3.1 give u = 15 and v = 19.
    int32_t u = int32_t(std::ceil(t_ascent + t_descent));
    int32_t v = u + kTabRowAllowance;
    int32_t T = x_face.y;
    int32_t o0 = 0, p1 = 0, p2 = 0, pt = 0, t_metric3 = 0;
    int32_t x0;
    if (TQThemeSupports(t_theme, 15))
    {
        o0 = int16_t(t_theme->getMetric(0));
        p1 = int16_t(t_theme->getMetric(1));
        p2 = int16_t(t_theme->getMetric(2));
        t_metric3 = int16_t(t_theme->getMetric(3));
        // The first tab starts at the same theme metric that trackHover passes to the tab hit
        // test, so the two must change together or the lit tab will not be the one under the
        // pointer.
        x0 = x_face.x + int16_t(t_theme->getMetric(4));
        if (t_theme->getMetric(17) != 0)
            v = int16_t(t_theme->getMetric(17));
        // Sets how far below the face's top the pane begins: half the row or all of it, as the
        // theme answers. It must follow the row-height override above, as must the baseline
        // computed next.
        pt = t_theme->getThemePropBool(4) ? v / 2 : v;
    }
    else
        x0 = x_face.x + 2;
    // The shared baseline centres the text in the row. With u = 15, v = 19, an ascent of 11.2 and
    // no leading it is T + 2 + 12 = T + 14.
    int32_t b = T + (v - u + 1) / 2 + int32_t(std::ceil(t_ascent + TQFontGetLeading(t_font)));
    // Asked before the loop because x0 moves along with each tab, and the test needs the start of
    // the row.
    int32_t t_pressed_tab = getPressedTabAt(int16_t(x0));
    int32_t H = t_mac_plain ? u - 2 : u;

    TQThemeWidgetInfo t_info{};
    t_info.type = 15;
    getWidgetInfo(t_info);

    // The strings gathered here are released after the loop, so any early return added in between
    // would leak them.
    std::vector<TQStringRef> t_names;
    for (uint32_t t_line = 1, t_count = countMenuLines(); t_line <= t_count; t_line++)
        t_names.push_back(copyMenuLine(t_line));
    int32_t n = int32_t(t_names.size());
    int32_t t_chosen = getMenuHistory();
    // The history counts from 1 and may lie outside the menu's lines. Where it does, no tab counts
    // as chosen and the pane's top edge is drawn without a gap.
    bool t_has_chosen = t_chosen >= 1 && t_chosen <= n;
    TQGAffineTransform t_device = getStackDeviceTransform();
    int32_t t_gap_start = 0, t_gap_length = 0;
    bool t_have_ends = false;
    int32_t t_xl = x_face.x, t_xr = x_face.x, t_yc = T + H;
    uint8_t t_opacity = context->getOpacity();

    // Works on a copy of the widget record so that the tab being prepared keeps its own state and
    // attributes. The gap data is attached only for the chosen tab and lives on this call's stack,
    // which lasts until the widget is drawn.
    auto DrawPane = [&](bool chosen_here, int32_t gap_start, int32_t gap_width) {
        TQThemeWidgetInfo t_pane = t_info;
        t_pane.type = 14;
        t_pane.state = t_button_disabled ? uint32_t(kTQThemeStateDisabled) : 0u;
        t_pane.attributes = 0;
        TQThemeTabPaneData t_data{gap_start, gap_width};
        if (chosen_here)
        {
            t_pane.dataKind = kTQThemeDataTabPane;
            t_pane.data = &t_data;
        }
        (void)t_theme->drawWidget(context, t_pane,
                                  TQRectangleFromCorners(x_face.x, int16_t(T + pt), int16_t(x_face.x + x_face.width - 1),
                                                         int16_t(x_face.y + x_face.height - 1)));
    };
    // Otherwise the pane is drawn just before the chosen tab, which then lies over its edge.
    // Without a chosen tab that moment would not come, so the pane has to go first.
    bool t_pane_first = t_themed && (t_theme->getThemePropBool(3) || !t_has_chosen);

    for (int32_t i = 1; i <= n; i++)
    {
        TQStringRef t_name = t_names[size_t(i - 1)];
        uindex_t t_name_length = TQStringGetLength(t_name);
        // A leading parenthesis marks a tab as disabled and is not shown: it is skipped both in
        // measuring and in drawing. A line "(Print" is measured and drawn as the five letters
        // "Print". The length test keeps an empty line from being indexed.
        bool t_tab_disabled = t_name_length > 0 && TQStringGetCharAtIndex(t_name, 0) == '(';
        uindex_t t_skip = t_tab_disabled ? 1 : 0;
        int32_t I = TQFontMeasureSubstring(t_font, t_name, t_skip, t_name_length - t_skip, t_device);
        bool t_is_chosen = i == t_chosen;
        int32_t t_label_x, t_label_offset = 0;
        if (t_themed)
        {
            // From here the width includes the padding on both sides, so the tab, the pane's gap
            // and the advance to the next tab all agree.
            I += p2 + p1;
            t_label_x = x0 + p2;
            t_info.state = t_tab_disabled || t_button_disabled ? uint32_t(kTQThemeStateDisabled) : 0u;
            // Tells a tab that its neighbour is the chosen one, with one bit for the tab before it
            // and another for the tab after. The plain assignment also clears the end bits left
            // from the previous tab; the first and last tab add theirs further down, and a lone
            // tab gets both.
            t_info.attributes = t_chosen == i - 1 ? 0x2000 : t_chosen == i + 1 ? 0x4000 : 0;
            if ((t_pane_first && i == 1) || (!t_pane_first && t_is_chosen))
                DrawPane(t_is_chosen, x0 - x_face.x, I);
            int32_t t_top = 0;
            if (t_is_chosen)
                t_info.state |= kTQThemeStateChecked;
            else
            {
                // Pressed wins over hover. The hovered tab counts from 0 while i counts from 1,
                // hence the i - 1. The m_mouse_within test limits the highlight to a button the
                // pointer is in.
                if (i == t_pressed_tab)
                    t_info.state |= kTQThemeStateHover | kTQThemeStatePressed;
                else if (m_mouse_within && i - 1 == getHoveredTab())
                    t_info.state |= kTQThemeStateHover;
                // Tabs other than the chosen one start lower by this metric, and their labels move
                // down by the same amount.
                t_top = t_label_offset = t_metric3;
            }
            if (i == 1)
                t_info.attributes |= 0x208000;
            if (i == n)
                t_info.attributes |= 0x400000;
            if (TQThemeIdOf(t_theme) != kTQThemeIdGtk ||
                (x0 + I + 5 < x_face.x + x_face.width && 2 * u < int32_t(x_face.height)))
                (void)t_theme->drawWidget(context, t_info, TQRectangleFromCorners(int16_t(x0), int16_t(T + t_top),
                                                                                  int16_t(x0 + I), int16_t(T + v)));
            // Neighbouring tabs overlap by o0: a tab 60 wide with an overlap of 2 puts the next
            // one 58 further on.
            x0 += I - o0;
        }
        else if (t_mac_plain)
        {
            // The sides slope by about a third of the height. With H = 15, a is 4 and the outline
            // is I + 18 wide at its foot, while the advance at the end is I + 10 + 9, so
            // neighbouring feet stand one pixel apart.
            int32_t a = (H - 2) / 3;
            TQPoint t_outline[8] = {P(x0, T + H + 2),         P(x0 + a, T + 3),          P(x0 + a + 2, T + 1),
                                    P(x0 + a + 4, T),         P(x0 + a + I + 6, T),      P(x0 + a + I + 8, T + 1),
                                    P(x0 + a + I + 10, T + 3), P(x0 + 2 * a + I + 10, T + H + 2)};
            if (t_is_chosen)
                setDrawColor(context, 1, false, false, false);
            else if (i == t_pressed_tab)
                SetSolid(context, kTQControlColors[0]);
            else
                setDrawColor(context, 6, false, false, false);
            context->fillPolygon(t_outline, 8);
            // The fill reaches 2 pixels below the row, but the outline stops at T + H, so both
            // feet are raised between the two. The stroke is open at the bottom, which lets the
            // chosen tab run into the pane.
            t_outline[0].y = t_outline[7].y = int16_t(T + H);
            SetSolid(context, context->getBlack());
            context->drawLines(t_outline, 8, false);
            if (t_is_chosen)
            {
                t_have_ends = true;
                // Keeps the chosen tab's two feet so that the pane's top line can leave out the
                // stretch between them.
                t_xl = t_outline[0].x, t_xr = t_outline[7].x, t_yc = t_outline[0].y;
            }
            else
            {
                const TQPoint t_inner[8] = {P(x0 + 1, T + H),         P(x0 + a + 1, T + 3),     P(x0 + a + 2, T + 2),
                                            P(x0 + a + 4, T + 1),     P(x0 + a + I + 5, T + 1), P(x0 + a + I + 7, T + 2),
                                            P(x0 + a + I + 9, T + 3), P(x0 + 2 * a + I + 9, T + H)};
                setDrawColor(context, 5, false, false, false);
                context->drawLines(t_inner, 8, false);
            }
            const TQPoint t_highlight[5] = {P(x0 + 2, T + H), P(x0 + a + 1, T + 5), P(x0 + a + 3, T + 3),
                                            P(x0 + a + 4, T + 2), P(x0 + a + I + 6, T + 2)};
            setDrawColor(context, 4, false, false, false);
            context->drawLines(t_highlight, 5, false);
            t_label_x = x0 + H / 2 + 2;
            x0 += I + (2 * H) / 3 + 9;
        }
        else
        {
            if (t_is_chosen)
            {
                setDrawColor(context, 1, false, false, false);
                // The chosen tab starts at the top of the row and is drawn wider than its advance
                // of I + 12, so it stands in front of its neighbours; the others start 2 pixels
                // lower.
                context->fillRect(R(x0 + 1, T + 1, I + 16, u + 2), false);
                const TQPoint t_top[4] = {P(x0, T + u), P(x0, T + 2), P(x0 + 2, T), P(x0 + I + 12, T)};
                setDrawColor(context, 4, false, false, false);
                context->drawLines(t_top, 4, false);
                setDrawColor(context, 5, false, false, false);
                context->drawLine(int16_t(x0 + I + 13), int16_t(T + 2), int16_t(x0 + I + 13), int16_t(T + u));
                const TQPoint t_edge[3] = {P(x0 + I + 13, T + 1), P(x0 + I + 14, T + 2), P(x0 + I + 14, T + u)};
                SetSolid(context, context->getBlack());
                context->drawLines(t_edge, 3, false);
                // The default pane's top edge is later broken over this stretch, which joins the
                // chosen tab to the pane.
                t_gap_start = x0, t_gap_length = I + 14;
            }
            else
            {
                uint16_t t_slot;
                setDrawColor(context, getColorSlot(6, t_slot) || getPatternSlot(6, t_slot) ? 6 : 1, false, false,
                             false);
                context->fillRect(R(x0 + 3, T + 2, I + 7, u - 3), false);
                setDrawColor(context, 4, false, false, false);
                // The tab after the chosen one omits its left edge. That edge would fall at x0 +
                // 2, which is the chosen tab's start plus I + 14, the very column of its black
                // right edge.
                if (i - 1 == t_chosen)
                {
                    const TQPoint t_top[3] = {P(x0 + 3, T + 3), P(x0 + 4, T + 2), P(x0 + I + 11, T + 2)};
                    context->drawLines(t_top, 3, false);
                }
                else
                {
                    const TQPoint t_top[4] = {P(x0 + 2, T + u - 1), P(x0 + 2, T + 4), P(x0 + 4, T + 2),
                                              P(x0 + I + 11, T + 2)};
                    context->drawLines(t_top, 4, false);
                }
                // The tab before the chosen one omits its right edge, since its column x0 + I + 12
                // is where the chosen tab's own left edge begins.
                if (i + 1 != t_chosen)
                {
                    setDrawColor(context, 5, false, false, false);
                    context->drawLine(int16_t(x0 + I + 12), int16_t(T + 4), int16_t(x0 + I + 12), int16_t(T + u - 1));
                    const TQPoint t_edge[3] = {P(x0 + I + 12, T + 3), P(x0 + I + 13, T + 4), P(x0 + I + 13, T + u - 1)};
                    SetSolid(context, context->getBlack());
                    context->drawLines(t_edge, 3, false);
                }
                t_label_offset = 2;
            }
            t_label_x = x0 + 8;
            x0 += I + 12;
        }

        // The label.
        int32_t t_label_y = b + t_label_offset;
        // Opacity tells only when a layer composes: the dimmed label gets
        // one of its own.
        bool t_dim_layer = false;
        // A disabled label is dimmed in one of three ways: half-opaque in a layer for Motif, gray
        // for Macintosh, and elsewhere a copy in slot 4 one pixel lower with the slot 5 text over
        // it. The common text call below draws the final label in all three.
        if (t_tab_disabled || t_button_disabled)
        {
            if (t_look == kTQLookAndFeelMotif)
            {
                setDrawColor(context, 0, false, false, false);
                context->setOpacity(127);
                context->beginLayer(false);
                t_dim_layer = true;
            }
            else if (TQLookIsMacintosh(t_theme))
                SetSolid(context, context->getGray());
            else
            {
                setDrawColor(context, 4, false, false, false);
                context->drawTextSubstring(float(t_label_x), int16_t(t_label_y + 1), t_name, t_skip,
                                           t_name_length - t_skip, t_font, false, false, false);
                setDrawColor(context, 5, false, false, false);
            }
        }
        else
            setDrawColor(context, i == t_pressed_tab && t_mac_plain ? 14 : 13, false, false, false);
        context->drawTextSubstring(float(t_label_x), int16_t(t_label_y), t_name, t_skip, t_name_length - t_skip,
                                   t_font, false, false, false);
        // The layer is closed only after the label is drawn and before the opacity is put back, so
        // that the label is composed at the dimmed value.
        if (t_dim_layer)
            context->endLayer();
        // The dimmed label's opacity ends with it.
        context->setOpacity(t_opacity);
    }
    // Gives up the references taken when the names were copied; nothing below uses them.
    for (TQStringRef t_name : t_names)
        TQValueRelease(t_name);

    // The themed pane was already drawn inside the loop.
    if (t_themed)
        return;
    if (t_mac_plain)
    {
        int32_t t_left = x_face.x, t_right = x_face.x + x_face.width - 1, t_bottom = x_face.y + x_face.height - 1;
        // With both ends at the left edge, the last segment of each outline runs the full width of
        // the top, so no gap is left.
        if (!t_have_ends)
            t_xl = t_xr = t_left;
        // Three outlines, one inside the other, form the pane's edge: black, then slots 5 and 4.
        // Each runs from the chosen tab's left foot round the pane to its right foot.
        for (int32_t t_inset = 0; t_inset < 3; t_inset++)
        {
            const TQPoint t_pane[6] = {P(t_inset == 0 ? t_xl : t_xl + 1, t_yc + t_inset),
                                       P(t_left + t_inset, t_yc + t_inset),
                                       P(t_left + t_inset, t_bottom - t_inset),
                                       P(t_right - t_inset, t_bottom - t_inset),
                                       P(t_right - t_inset, t_yc + t_inset),
                                       P(t_xr, t_yc + t_inset)};
            if (t_inset == 0)
                SetSolid(context, context->getBlack());
            else
                setDrawColor(context, t_inset == 1 ? 5 : 4, false, false, false);
            context->drawLines(t_pane, 6, false);
        }
        return;
    }
    // The caller receives the pane's area without the text-high row. With u = 15 a face 100 high
    // becomes 85 high and starts 15 lower; a face shorter than the row ends with height zero.
    x_face.y = int16_t(x_face.y + u);
    x_face.height = uint16_t(std::max(int32_t(x_face.height) - u, int32_t(0)));
    int32_t T2 = x_face.y, t_r = x_face.x + x_face.width, t_b = x_face.y + x_face.height;
    setDrawColor(context, 4, false, false, false);
    if (t_has_chosen)
    {
        const TQPoint t_top[3] = {P(x_face.x + 2, t_b - 2), P(x_face.x + 2, T2), P(t_gap_start, T2)};
        context->drawLines(t_top, 3, false);
        // The top edge resumes one pixel past the chosen tab. With a gap starting at 2 and 74
        // long, the line stops at 2 and goes on from 77.
        context->drawLine(int16_t(t_gap_start + t_gap_length + 1), int16_t(T2), int16_t(t_r - 2), int16_t(T2));
    }
    else
    {
        // No chosen tab leaves no gap: the top edge runs through.
        const TQPoint t_top[3] = {P(x_face.x + 2, t_b - 2), P(x_face.x + 2, T2), P(t_r - 2, T2)};
        context->drawLines(t_top, 3, false);
    }
    // The lower and right edges are drawn twice, in slot 5 and then in black one pixel further
    // out. Both start at T2 + 1, below the light top edge.
    const TQPoint t_shade[3] = {P(x_face.x + 2, t_b - 2), P(t_r - 2, t_b - 2), P(t_r - 2, T2 + 1)};
    setDrawColor(context, 5, false, false, false);
    context->drawLines(t_shade, 3, false);
    const TQPoint t_edge[3] = {P(x_face.x + 1, t_b - 1), P(t_r - 1, t_b - 1), P(t_r - 1, T2 + 1)};
    SetSolid(context, context->getBlack());
    context->drawLines(t_edge, 3, false);
}
