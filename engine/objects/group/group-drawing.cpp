// How a group draws: its background, the children clipped to the view, its
// scrollbars, then the border with the label set into its top line.
#include "engine/objects/control/control-look.h"
#include "engine/objects/group/group.h"
#include "engine/render/font.h"
#include "engine/render/theme-widget.h"
#include "foundation/name.h"

#include <initializer_list>

namespace
{

// The unfilled part doubles as the probe in drawsThemedFrame: the other three are used on the
// strength of its answer alone. drawThemedFrame picks among the four by two questions, whether the
// group sits in a bordered group and whether this pass fills the background.
constexpr uint32_t kThemePartGroupBox = 56;
constexpr uint32_t kThemePartGroupBoxFilled = 57;
constexpr uint32_t kThemePartSecondaryGroupBox = 58;
constexpr uint32_t kThemePartSecondaryGroupBoxFilled = 59;
constexpr uint8_t kInkCopy = 3;

// One zero side is enough, so a 10 by 0 overlap counts as empty and is not drawn.
bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}


}  // namespace

// Takes the ascent from the top of the measured rectangle, which is negative above the baseline: a
// y of -12 gives 12. Zero or a positive y gives 0, so the cast to unsigned cannot wrap.
uint16_t TQGroup::getFontAscent() const
{
    TQRectangle t_metrics = const_cast<TQGroup *>(this)->measureText(kTQEmptyString);
    return t_metrics.y < 0 ? uint16_t(-t_metrics.y) : 0;
}

uint16_t TQGroup::getFontLineHeight() const
{
    return const_cast<TQGroup *>(this)->measureText(kTQEmptyString).height;
}

// The label wins over the object's name. When neither has text the result is nullptr, so callers
// need to test only for null and not for an empty string as well.
TQStringRef TQGroup::getShownLabel() const
{
    if (!TQStringIsEmpty(m_label))
        return m_label;
    TQStringRef t_name = getName() != nullptr ? TQNameGetString(getName()) : nullptr;
    return t_name != nullptr && !TQStringIsEmpty(t_name) ? t_name : nullptr;
}

// The one test by which the background, the border and the frame itself choose the themed look, so
// they cannot disagree. The width must be exactly 2: a border of 1 or 3 is drawn with lines even
// when the theme has a group box.
bool TQGroup::drawsThemedFrame() const
{
    uint32_t t_flags = getFlags();
    return getBorderWidth() == 2 && (t_flags & kTQObjectFlagShowBorder) != 0 && (t_flags & kTQObjectFlagThreeD) != 0 &&
           TQThemeSupports(TQThemeGetCurrent(), kThemePartGroupBox);
}

// Painting order decides what covers what: the border goes on last, over children and scrollbars.
// With isolated set, no layer is opened or closed here. With sprite set, the background and the
// children are limited by dirty instead of by the group's own rectangles.
void TQGroup::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    TQRectangle t_rect = getRect();
    uint32_t t_flags = getFlags();
    // When beginDrawLayer returns false nothing is drawn and endLayer is not reached, so each
    // opened layer is closed exactly once at the bottom.
    if (!isolated && !beginDrawLayer(context, sprite, t_rect, !sprite && getInk() != kInkCopy))
        return;

    if ((t_flags & kTQObjectFlagOpaque) != 0)
    {
        uint16_t t_slot = 0;
        // A background colour or pattern set on the group itself takes precedence over the theme.
        // Only whether a slot was found matters; t_slot is not read.
        bool t_own_back = getColorSlot(1, t_slot) || getPatternSlot(1, t_slot);
        if (!t_own_back && drawsThemedFrame())
            drawThemedFrame(context, t_rect, false);
        else
        {
            // The "metal" window background behind a group comes with
            // stack decorations.
            setDrawColor(context, 1, false, false, false);
            context->fillRect(sprite ? dirty : t_rect, false);
        }
    }

    TQRectangle t_clip = sprite ? dirty : TQRectangleIntersect(dirty, getViewRect(true));
    if (!IsEmpty(t_clip))
    {
        context->save();
        context->clipToRect(t_clip);
        // The ring is drawn from first to last, so later children cover earlier ones.
        // findControlAtPoint and findMouseChild walk it backwards to meet the topmost child first,
        // and the two directions must stay opposite.
        TQ_FOR_EACH_CHILD(m_children, t_child)
        {
            if (!t_child->isShown())
                continue;
            TQRectangle t_child_dirty = TQRectangleIntersect(t_clip, t_child->getEffectiveRect());
            if (IsEmpty(t_child_dirty))
                continue;
            // Each child gets its own saved state, so its clip, ink and opacity do not carry over
            // to the next sibling.
            context->save();
            context->setOpacity(255);
            context->setInk(kInkCopy);
            context->clipToRect(t_child_dirty);
            t_child->draw(context, t_child_dirty, false, false);
            context->restore();
        }
        context->restore();
    }

    context->save();
    // The scrollbars are clipped to the whole group and not to the view, since the view clip used
    // for the children has been undone by now.
    TQRectangle t_bars_clip = TQRectangleIntersect(dirty, t_rect);
    context->clipToRect(t_bars_clip);
    for (TQControl *t_scrollbar : {m_h_scrollbar, m_v_scrollbar})
        if (t_scrollbar != nullptr && !IsEmpty(TQRectangleIntersect(t_bars_clip, t_scrollbar->getRect())))
            t_scrollbar->draw(context, t_bars_clip, false, false);
    context->restore();

    context->setOpacity(255);
    context->setInk(kInkCopy);
    drawBorderAndLabel(context, dirty);

    if (!isolated)
        context->endLayer();
}

// Takes one of three routes: the themed frame, a plain closed box when there is no label or font,
// or a box whose top line is left open for the label.
void TQGroup::drawBorderAndLabel(TQDrawContext *context, const TQRectangle &dirty)
{
    (void)dirty;
    if (drawsThemedFrame())
    {
        drawThemedFrame(context, getRect(), true);
        return;
    }
    uint32_t t_flags = getFlags();
    bool t_border = (t_flags & kTQObjectFlagShowBorder) != 0;
    bool t_three_d = (t_flags & kTQObjectFlagThreeD) != 0;
    uint16_t t_width = getBorderWidth();
    TQRectangle t_rect = getRect();
    TQStringRef t_label = (t_flags & kTQGroupFlagShowName) != 0 ? getShownLabel() : nullptr;
    TQFont *t_font = getFont();
    if (t_label == nullptr || t_font == nullptr)
    {
        if (!t_border)
            return;
        if (t_three_d)
            draw3DBorder(context, t_rect, 2, t_width);
        else
            drawBorder(context, t_rect, t_width);
        return;
    }

    // The top line is lowered by half the ascent so that it meets the label's letters. With y 100,
    // height 80 and ascent 12, the box runs from 106 to 180. If the group is no taller than half
    // the ascent, top and bottom coincide instead of crossing.
    int32_t a = int32_t(TQFontGetAscent(t_font));
    int32_t t_f_top = t_rect.y + (a >> 1);
    int32_t t_f_bottom = t_f_top + (t_rect.height > (a >> 1) ? t_rect.height - (a >> 1) : 0);
    int32_t t_f_left = t_rect.x;
    int32_t t_f_right = t_rect.x + t_rect.width;
    // The gap in the top line has two spare pixels on each side of the text. With x 20, border 2
    // and a text 50 wide, x0 is 28 and x1 is 82, while the text itself starts at 30.
    int32_t x0 = t_rect.x + t_width + 6;
    int32_t x1 = x0 + TQFontMeasureText(t_font, t_label, getStackDeviceTransform()) + 4;
    if (t_border)
    {
        // Half the border goes to each of the two colour passes. A width of 4 gives insets 0 and
        // 1, then 2 and 3; a width of 3 gives only insets 0 and 1, because the half is rounded
        // down.
        int32_t m = t_width >> 1;
        // The outline, one pixel further in on each pass; a threeD group is
        // etched: light outside, dark one line inside.
        auto t_outline = [&](int32_t inset) {
            // The path starts left of the label, runs around the box counterclockwise and stops
            // right of the label. It is not closed, which leaves the stretch from x0 to x1 free.
            TQPoint t_points[6] = {TQControlPoint(x0, t_f_top + inset),
                                   TQControlPoint(t_f_left + inset, t_f_top + inset),
                                   TQControlPoint(t_f_left + inset, t_f_bottom - m - 1 - inset),
                                   TQControlPoint(t_f_right - m - 1 - inset, t_f_bottom - m - 1 - inset),
                                   TQControlPoint(t_f_right - m - 1 - inset, t_f_top + inset),
                                   TQControlPoint(x1, t_f_top + inset)};
            context->drawLines(t_points, 6, false);
        };
        if (t_width >= 2)
        {
            setDrawColor(context, t_three_d ? 4 : 3, t_three_d, false, false);
            for (int32_t i = 0; i < m; i++)
                t_outline(i);
            setDrawColor(context, t_three_d ? 5 : 3, t_three_d, false, false);
            for (int32_t i = 0; i < m; i++)
                t_outline(m + i);
        }
        else if (!t_three_d)
        {
            setDrawColor(context, 3, false, false, false);
            t_outline(0);
        }
        else
        {
            // One pixel leaves no room for two nested outlines, so the two colours are split by
            // side: left and top in one, bottom and right in the other.
            TQPoint t_upper[3] = {TQControlPoint(x0, t_f_top), TQControlPoint(t_f_left, t_f_top),
                                  TQControlPoint(t_f_left, t_f_bottom - 1)};
            TQPoint t_lower[3] = {TQControlPoint(t_f_left, t_f_bottom - 1),
                                  TQControlPoint(t_f_right - 1, t_f_bottom - 1),
                                  TQControlPoint(t_f_right - 1, t_f_top)};
            setDrawColor(context, 5, false, false, false);
            context->drawLines(t_upper, 3, false);
            // The part of the top line right of the label belongs to the upper colour, so it has
            // to be drawn before the colour changes.
            context->drawLine(int16_t(t_f_right - 1), int16_t(t_f_top), int16_t(x1), int16_t(t_f_top));
            setDrawColor(context, 4, false, false, false);
            context->drawLines(t_lower, 3, false);
        }
    }
    setDrawColor(context, 0, false, false, false);
    // With y 100, border 2 and ascent 12 the baseline is at 111, five pixels below the top line at
    // 106.
    context->drawText(float(x0 + 2), int16_t(t_rect.y + (t_width >> 1) - 2 + a), t_label, t_font, false, false, false);
}

// An opaque group without its own background comes here twice: first without the label for the
// filled part, then with it for the text alone. A group that is not opaque comes once and gets
// frame and label together.
void TQGroup::drawThemedFrame(TQDrawContext *context, const TQRectangle &rect, bool with_label)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (t_theme == nullptr || !drawsThemedFrame())
        return;
    TQThemeWidgetInfo t_info{};
    getWidgetInfo(t_info);
    TQStringRef t_label = with_label && (getFlags() & kTQGroupFlagShowName) != 0 ? getShownLabel() : nullptr;
    TQFont *t_font = getFont();
    uint16_t t_width = getBorderWidth();
    TQRectangle t_frame = rect;
    int32_t a = 0;
    if (t_label != nullptr && t_font != nullptr)
    {
        a = int32_t(TQFontGetAscent(t_font));
        // With ascent 12 and border 2, the frame moves down 6 and loses 7 in height, so 80 becomes
        // 73. A height of 7 or less becomes 0 instead of wrapping around as unsigned.
        int32_t t_shrink = (a >> 1) + (t_width >> 1);
        t_frame.y = int16_t(t_frame.y + (a >> 1));
        t_frame.height = t_frame.height > t_shrink ? uint16_t(t_frame.height - t_shrink) : 0;
    }
    bool t_opaque = (getFlags() & kTQObjectFlagOpaque) != 0;
    TQObject *t_owner = getOwner();
    bool t_nested = t_owner != nullptr && t_owner->getType() == kTQObjectTypeGroup &&
                    (t_owner->getFlags() & kTQObjectFlagShowBorder) != 0;
    bool t_filled = !with_label && t_opaque;
    t_info.type = t_nested ? (t_filled ? kThemePartSecondaryGroupBoxFilled : kThemePartSecondaryGroupBox)
                           : (t_filled ? kThemePartGroupBoxFilled : kThemePartGroupBox);
    // An opaque group's frame was drawn with its background.
    if (!(with_label && t_opaque))
        (void)t_theme->drawWidget(context, t_info, t_frame);
    if (t_label != nullptr && t_font != nullptr)
    {
        setDrawColor(context, 0, false, false, false);
        // The position comes from rect, not from the lowered t_frame, and uses the same offsets as
        // drawBorderAndLabel, so the label stays put when the theme is switched.
        context->drawText(float(rect.x + t_width + 6 + 2), int16_t(rect.y + (t_width >> 1) - 2 + a), t_label, t_font,
                          false, false, false);
    }
}

// The group's own handles go first. Nested groups repeat this for their children, while children
// that are hidden or not open are passed over.
void TQGroup::drawSelectionHandles(TQDrawContext *context)
{
    TQControl::drawSelectionHandles(context);
    TQ_FOR_EACH_CHILD(m_children, t_child)
    if (t_child->getOpenCount() != 0 && t_child->isShown())
        t_child->drawSelectionHandles(context);
}
