// How a field paints itself: the frame (border, theme frame, shadow, focus
// border), the text area inside it (background, ruled lines, paragraphs,
// grid lines below the text, caret), and each paragraph's lines.
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field-composition.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>

namespace
{

// With this flag set, drawTextArea uses the highlighted background only under the Windows 95 look.
constexpr uint32_t kFieldFlagAutoArm = 0x80000000u;
// A mask of four state bits; drawsLines answers true as soon as one of them is set.
constexpr uint32_t kStateEditDragging = 0xF00;
constexpr uint32_t kThemePartFieldFrame = 17;
constexpr uint32_t kThemePartListFrame = 40;
constexpr uint16_t kRoleForeground = 0;
constexpr uint16_t kRoleBackground = 1;
constexpr uint16_t kRoleHilite = 2;
constexpr uint16_t kRoleBorder = 3;

// Clamps where a plain cast would wrap: 40000 becomes 32767 and not -25536, so something far below
// the window stays below it instead of turning up above.
int16_t Coordinate(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, -32768, 32767));
}

// A negative size becomes 0, so a box whose right edge lies left of its left edge is empty rather
// than nearly 65536 wide.
uint16_t Extent(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, 65535));
}

// Takes edges, with right and bottom exclusive, and gives a position and a size: Box(10, 5, 30, 9)
// is x 10, y 5, width 20, height 4.
TQRectangle Box(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return {Coordinate(left), Coordinate(top), Extent(right - left), Extent(bottom - top)};
}

bool IsEmpty(const TQRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

// Calls at(x) at origin - 1 + each stop, then onward by the last step (the
// only stop when there is one) while x stays at or before the limit. A step
// that is not above 0 ends the walk: stops read from a file may be 0 or
// descending.
template <typename At>
void ForEachGridX(const uint16_t *stops, uint16_t count, int32_t origin, int32_t limit, At at)
{
    // The step below reads the last stop, so there must be at least one.
    if (count == 0)
        return;
    int32_t x = 0;
    for (uint16_t i = 0; i < count; i++)
    {
        // With stops 100 and 150, origin 11 and limit 300, the calls come at 110 and 160, then by
        // the last step of 50 at 210 and 260; 310 is past the limit.
        x = origin - 1 + stops[i];
        if (x > limit)
            return;
        at(x);
    }
    // Both stops are widened to signed before subtracting, so a descending pair gives a negative
    // step that the next test catches.
    int32_t t_step = count == 1 ? stops[0] : int32_t(stops[count - 1]) - int32_t(stops[count - 2]);
    // With a step of 0 or less, x would never pass the limit and the loop below would not end.
    if (t_step <= 0)
        return;
    for (x += t_step; x <= limit; x += t_step)
        at(x);
}

// The list label of a paragraph's first line: a bullet, or its number.
bool ListLabel(const TQParagraph &paragraph, TQStringRef &r_label)
{
    // The range test relies on the bullet styles having consecutive values from disc to square;
    // other styles get their label text from getListLabel. On success the caller owns r_label and
    // releases it.
    uint8_t t_style = paragraph.getListStyle();
    if (t_style >= kTQListStyleDisc && t_style <= kTQListStyleSquare)
    {
        unichar_t t_bullet = unichar_t(TQListBulletChar(t_style, true));
        return TQStringCreateWithChars(&t_bullet, 1, r_label);
    }
    char t_buffer[32];
    uint32_t t_length = 0;
    paragraph.getListLabel(nullptr, t_buffer, t_length);
    // The terminator goes right after the reported length, but at index 31 at the latest, so it
    // stays within the buffer.
    t_buffer[std::min<uint32_t>(t_length, sizeof t_buffer - 1)] = '\0';
    return TQStringCreateWithCString(t_buffer, r_label);
}

}  // namespace

// ---- lines and paragraphs ----

void TQLine::draw(TQDrawContext *context, int16_t x, int16_t baseline, int32_t from, int32_t to,
                  uint16_t default_style)
{
    // A line without segments has nothing to paint, and the loop below needs a first segment to
    // start from.
    if (m_first_segment == nullptr)
        return;
    // The walk ends at the line's own last segment, not at a null link, so m_first_segment and
    // m_last_segment must belong to the same chain.
    for (TQLineSegment *t_segment = m_first_segment;; t_segment = static_cast<TQLineSegment *>(t_segment->next()))
    {
        t_segment->draw(context, x, baseline, from, to, default_style);
        if (t_segment == m_last_segment)
            break;
    }
}

// Finds the block that holds the index and returns its x relative to the line's origin; callers
// add the origin themselves. With blocks covering 0 to 5 and 5 to 9, index 5 is measured in the
// second block, while 9, the end of the line, is measured in the last block because no later one
// can take it.
float TQParagraph::getXOfIndex(const TQLine &line, int32_t index) const
{
    TQLineSegment *t_first = line.getFirstSegment();
    if (t_first == nullptr)
        return 0;
    for (TQLineSegment *t_segment = t_first;; t_segment = static_cast<TQLineSegment *>(t_segment->next()))
    {
        TQTextBlock *t_block = t_segment->getFirstBlock();
        bool t_last_segment = t_segment == line.getLastSegment();
        for (; t_block != nullptr; t_block = t_block->nextBlock())
        {
            bool t_last = t_block == t_segment->getLastBlock();
            int32_t t_end = t_block->getIndex() + t_block->getSize();
            // An index equal to a block's end belongs to the next block, except in the line's very
            // last block, which also takes every index beyond it.
            if (index < t_end || (t_last && t_last_segment))
                return t_segment->getContentLeft() + t_block->getCursorX(index);
            // The block chain is left at the segment's last block; the next segment supplies its
            // own first block.
            if (t_last)
                break;
        }
        if (t_last_segment)
            break;
    }
    return 0;
}

// Paints the background, then for each visible line the highlight, list label, text, found frame
// and composition underline, and finally borders and grid. The found and composed ranges are
// offsets into this paragraph's text; the found range may begin below 0 or end past the text when
// it spans paragraphs, and an empty range draws nothing. A fixed_ascent of 0 means that each line
// uses its own metrics.
void TQParagraph::draw(TQDrawContext *context, int32_t left, int32_t top, int32_t fixed_ascent,
                       int32_t fixed_descent, int32_t found_from, int32_t found_to, int32_t comp_from,
                       int32_t comp_to, int32_t width, int32_t height)
{
    if (m_lines == nullptr || getHidden())
        return;
    TQField *t_field = getField();
    TQRectangle t_clip = context->getClip();
    context->save();

    TQRectangle t_content, t_border;
    computeBoxes(left, top, width, getWidth(), height, t_content, t_border);
    bool t_list_field = t_field != nullptr && (t_field->getFlags() & kTQFieldFlagListBehavior) != 0;
    // In a list field the boxes widen over the margins, so that the highlight bar spans the area.
    // With margins of 8 and a border of 2 the shift is -8 and the growth 16: each side moves out
    // by 8.
    if (t_list_field)
    {
        int32_t t_field_border = t_field->getBorderWidth();
        int32_t t_shift = -t_field->getLeftMargin() + t_field_border - 2;
        int32_t t_grow = t_field->getLeftMargin() + t_field->getRightMargin() - 2 * t_field_border + 4;
        t_content = {Coordinate(t_content.x + t_shift), t_content.y, Extent(t_content.width + t_grow),
                     t_content.height};
        t_border = {Coordinate(t_border.x + t_shift), t_border.y, Extent(t_border.width + t_grow), t_border.height};
    }
    applyGridWidth(t_content, t_border);
    int32_t t_padding = getEffectivePadding();
    // The content box grown by the padding. It bounds the background here and gives the vertical
    // grid lines their height at the end.
    TQRectangle t_back = Box(t_content.x - t_padding, t_content.y - getPadding(),
                             t_content.x + t_content.width + t_padding, t_content.y + t_content.height + getPadding());

    if (hasAttribute(kTQParagraphAttrBackgroundColor))
    {
        // The lowest byte goes to the first colour component. Multiplying by 257 stretches 8 bits
        // to 16 exactly: 0xFF becomes 65535 and 0x80 becomes 32896.
        uint32_t t_pixel = m_attributes->backgroundColor;
        context->setForeground(TQColor{uint16_t((t_pixel & 0xFF) * 257), uint16_t(((t_pixel >> 8) & 0xFF) * 257),
                                       uint16_t(((t_pixel >> 16) & 0xFF) * 257)});
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
        context->fillRect(t_back, false);
        if (t_field != nullptr)
            t_field->setDrawColor(context, kRoleForeground, false, false, false);
    }

    // What is selected: everything with both ends open, else the range.
    int32_t t_length = int32_t(m_text.size());
    // These two bits say that the selection runs on into the previous or the next paragraph; an
    // open end takes the place of the stored index on that side.
    bool t_from_start = (m_state & kTQParagraphStateSelectedFromStart) != 0;
    bool t_to_end = (m_state & kTQParagraphStateSelectedToEnd) != 0;
    int32_t t_sel_from = 0, t_sel_to = 0;
    if (t_from_start && t_to_end)
        t_sel_to = t_length;
    else if (m_start_index != kTQParagraphNoIndex && m_end_index != kTQParagraphNoIndex &&
             (m_start_index != m_end_index || t_from_start || t_to_end))
    {
        // In a text of 10 characters, a start index of 4 with the end open selects 4 to 10. Equal
        // indices with both ends closed are just a caret and do not get here.
        t_sel_from = t_from_start ? 0 : m_start_index;
        t_sel_to = t_to_end ? t_length : m_end_index;
    }
    // A hilited list line (the whole paragraph selected) is a bar across the
    // whole area, even where the line is short or empty.
    bool t_line_hilite = t_list_field && m_start_index == 0 && m_end_index == t_length;
    if (t_line_hilite)
        t_sel_to = t_length;
    // An open end counts as selected even when the range is empty, so an empty paragraph in the
    // middle of a selection still shows a highlight.
    bool t_selected = t_sel_from < t_sel_to || t_from_start || t_to_end || t_line_hilite;
    uint16_t t_style = t_field != nullptr ? t_field->getEffectiveTextStyle() : 0;

    int32_t t_top = getTopInset() + top;
    // The lines form a ring, so the last one is known by its link back to m_lines; there is no
    // null to stop at.
    for (TQLine *t_line = m_lines;; t_line = t_line->nextLine())
    {
        bool t_last_line = t_line->nextLine() == m_lines;
        // A nonzero fixed ascent replaces all three metrics together, with no leading, so every
        // line gets the same height.
        float t_ascent = fixed_ascent != 0 ? float(fixed_ascent) : t_line->getAscent();
        float t_descent = fixed_ascent != 0 ? float(fixed_descent) : t_line->getDescent();
        float t_leading = fixed_ascent != 0 ? 0.0f : t_line->getLeading();
        // The band is what highlights and frames cover and leaves out the leading, which only
        // moves the next line. Ascent 11.5, descent 3.2 and leading 1.5 give a band of 15 and an
        // advance of 17.
        int32_t t_band = int32_t(std::ceil(t_ascent + t_descent));
        int32_t t_next = t_top + int32_t(std::ceil(t_ascent + t_descent + t_leading));
        // Lines outside the clip skip the painting, but t_top still advances past them below.
        if (t_top < t_clip.y + t_clip.height && t_top + t_band > t_clip.y)
        {
            int32_t t_start = 0, t_count = 0;
            t_line->getRange(t_start, t_count);
            int32_t t_origin = left + getLineOrigin(*t_line);
            // Turns an offset in the paragraph's text into a whole pixel, so that the highlight,
            // the found frame and the underline agree on where a character starts.
            auto XOf = [&](int32_t index) { return t_origin + int32_t(std::lround(getXOfIndex(*t_line, index))); };

            // The highlight behind the selected part of the line, reaching
            // the box's edges where the selection goes on past the line.
            if (t_selected && t_field != nullptr &&
                (t_line_hilite || (t_sel_from <= t_start + t_count &&
                                   (t_sel_to > t_start || (t_sel_to == t_start && t_count == 0)))))
            {
                // A selection of 3 to 12 over lines holding 0 to 8 and 8 to 15 runs from character
                // 3 to the right edge of the border box on the first line, and from the left edge
                // to character 12 on the second. The open-end bits count only on the paragraph's
                // first and last line.
                bool t_enters = t_line_hilite || t_sel_from < t_start || (t_from_start && t_line == m_lines);
                bool t_leaves = t_line_hilite || t_sel_to > t_start + t_count || (t_to_end && t_last_line);
                int32_t t_x1 = t_enters ? t_border.x : XOf(t_sel_from);
                int32_t t_x2 = t_leaves ? t_border.x + t_border.width : XOf(std::min(t_sel_to, t_start + t_count));
                t_field->setDrawColor(context, kRoleHilite, false, false, false);
                context->fillRect(Box(t_x1, t_top, t_x2, t_top + t_band), false);
                // The label and the text are drawn next and must not take the highlight colour.
                t_field->setDrawColor(context, kRoleForeground, false, false, false);
            }

            int16_t t_baseline = Coordinate(int64_t(std::ceil(float(t_top) + t_ascent - 1)));
            uint8_t t_list_style = getListStyle();
            // The label belongs to the paragraph, so wrapped lines after the first get none.
            if (t_line == m_lines && isList() && t_list_style != kTQListStyleNone && t_list_style != kTQListStyleSkip &&
                t_field != nullptr && t_field->getFont() != nullptr)
            {
                TQStringRef t_label = nullptr;
                if (ListLabel(*this, t_label))
                {
                    // A selection coming from the previous paragraph highlights this line from the
                    // border box's left edge, so the label switches to the background colour to
                    // stand out from it.
                    if (t_from_start && !isFirstInField())
                        t_field->setDrawColor(context, kRoleBackground, false, false, false);
                    // The label sits to the left of the text by the label indent, on the same
                    // baseline.
                    context->drawText(float(t_origin - getLabelIndent()), t_baseline, t_label, t_field->getFont(),
                                      false, false, false);
                    // ListLabel created the string for this call, so it is released here once
                    // drawn.
                    TQValueRelease(t_label);
                    t_field->setDrawColor(context, kRoleForeground, false, false, false);
                }
            }
            t_line->draw(context, Coordinate(t_origin), t_baseline, t_selected ? t_sel_from : 0,
                         t_selected ? t_sel_to : 0, t_style);

            // The found text framed; open-ended where it goes on to another line.
            if (found_from < found_to && found_from <= t_start + t_count && found_to > t_start)
            {
                // Whether the found text begins and ends on this line. If both, it gets a full
                // rectangle; otherwise top and bottom rules, with an upright only at the end that
                // lies here.
                bool t_starts = found_from >= t_start;
                bool t_ends = found_to <= t_start + t_count;
                int32_t t_x1 = t_starts ? XOf(found_from) : t_origin;
                // Where the match goes on to the next line, the frame reaches the end of this
                // line's text, not the edge of the box.
                int32_t t_x2 = t_ends ? XOf(found_to) : t_origin + t_line->getWidthCeil();
                if (t_field != nullptr)
                    t_field->setDrawColor(context, kRoleForeground, false, false, false);
                if (t_starts && t_ends)
                    context->drawRect(Box(t_x1, t_top, t_x2, t_top + t_band), false);
                else
                {
                    context->drawLine(Coordinate(t_x1), Coordinate(t_top), Coordinate(t_x2), Coordinate(t_top));
                    int32_t t_bottom = t_top + t_band - 1;
                    context->drawLine(Coordinate(t_x1), Coordinate(t_bottom), Coordinate(t_x2), Coordinate(t_bottom));
                    if (t_starts)
                        context->drawLine(Coordinate(t_x1), Coordinate(t_top), Coordinate(t_x1), Coordinate(t_bottom));
                    if (t_ends)
                        context->drawLine(Coordinate(t_x2), Coordinate(t_top), Coordinate(t_x2), Coordinate(t_bottom));
                }
            }

            // The composed text of the input method, underlined in grey.
            if (comp_from < comp_to && comp_to > t_start && comp_from <= t_start + t_count)
            {
                int32_t t_x1 = comp_from >= t_start ? XOf(comp_from) : t_origin;
                int32_t t_x2 = comp_to <= t_start + t_count ? XOf(comp_to) : t_origin + t_line->getWidthCeil();
                // The underline lies on the last pixel row of the band, and is drawn after the
                // text so that descenders do not cover it.
                int32_t t_y = t_top + t_band - 1;
                context->setForeground(context->getGray());
                context->drawLine(Coordinate(t_x1), Coordinate(t_y), Coordinate(t_x2), Coordinate(t_y));
                if (t_field != nullptr)
                    t_field->setDrawColor(context, kRoleForeground, false, false, false);
            }
        }
        t_top = t_next;
        // Lines only go downwards, so the first one starting below the clip ends the loop.
        if (t_last_line || t_top >= t_clip.y + t_clip.height)
            break;
    }
    // Restored before the borders are drawn: the colour set from here on stays in the context for
    // the caller, which is why the foreground is set again at the end.
    context->restore();

    // Borders and grid lines fill the space between the border box and the
    // content box.
    bool t_hgrid = getHGrid();
    const uint16_t *t_stops = nullptr;
    uint16_t t_stop_count = 0;
    bool t_vgrid = false;
    getTabStops(t_stops, t_stop_count, t_vgrid);
    // The two boxes differ only when there is a border to fill between them; without that and
    // without a grid nothing remains to be drawn.
    bool t_boxed = t_border.x != t_content.x || t_border.y != t_content.y || t_border.width != t_content.width ||
                   t_border.height != t_content.height;
    if (t_field == nullptr || (!t_boxed && !t_hgrid && !t_vgrid))
        return;
    if (hasAttribute(kTQParagraphAttrBorderColor))
    {
        uint32_t t_pixel = m_attributes->borderColor;
        context->setForeground(TQColor{uint16_t((t_pixel & 0xFF) * 257), uint16_t(((t_pixel >> 8) & 0xFF) * 257),
                                       uint16_t(((t_pixel >> 16) & 0xFF) * 257)});
        context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    }
    else
        t_field->setDrawColor(context, kRoleBorder, false, false, false);
    // The first letter names the border or the content box, the second the side: left, top, right,
    // bottom.
    int32_t bl = t_border.x, bt = t_border.y, br = t_border.x + t_border.width, bb = t_border.y + t_border.height;
    int32_t cl = t_content.x, ct = t_content.y, cr = t_content.x + t_content.width, cb = t_content.y + t_content.height;
    // The edge is as thick as the gap between the boxes, but a horizontal grid needs at least one
    // pixel. A gap of 0 gives 1 and a gap of 3 stays 3; where the line is shared with the
    // neighbouring paragraph no pixel is added, so it is not drawn twice.
    int32_t t_top_edge = std::max(ct - bt, t_hgrid && !sharesTopLine() ? 1 : 0);
    int32_t t_bottom_edge = std::max(bb - cb, t_hgrid && !sharesBottomLine() ? 1 : 0);
    if (t_top_edge > 0)
        context->fillRect(Box(bl, bt, br, bt + t_top_edge), false);
    // The side strips cover only the content's height, as the top and bottom strips already run
    // the full width, corners included.
    if (cl > bl)
        context->fillRect(Box(bl, ct, cl, cb), false);
    if (br > cr)
        context->fillRect(Box(cr, ct, br, cb), false);
    if (t_bottom_edge > 0)
        context->fillRect(Box(bl, cb, br, cb + t_bottom_edge), false);
    if (getVGrid())
    {
        // Grid lines go on to the right edge of the field, past the paragraph's own boxes if need
        // be, starting from the first line's origin.
        int32_t t_limit = t_field->getRect().x + t_field->getRect().width;
        int32_t t_origin = left + getLineOrigin(*m_lines);
        ForEachGridX(t_stops, t_stop_count, t_origin, t_limit, [&](int32_t x) {
            context->drawLine(Coordinate(x), t_back.y, Coordinate(x), Coordinate(t_back.y + t_back.height));
        });
    }
    t_field->setDrawColor(context, kRoleForeground, false, false, false);
}

// ---- the field ----

uint16_t TQField::focusBorderWidth() const
{
    // Nonzero only for a focused field that has a border, outside the Windows 95 look and with
    // option bit 4 clear. draw enlarges its layer by this much.
    if ((getState() & kTQObjectStateFocused) != 0 && g_lookandfeel != kTQLookAndFeelWindows95 &&
        getBorderWidth() != 0 && (getOptionBits() & 4) == 0)
        return g_focus_border_width;
    return 0;
}

// Starts from the state the base control reports and only adds bits to it; draw passes the result
// to the theme's frame widget.
uint32_t TQField::getThemeState()
{
    TQThemeWidgetInfo t_info{};
    TQControl::getWidgetInfo(t_info);
    uint32_t t_state = t_info.state;
    uint32_t t_object_state = getState();
    if ((t_object_state & kTQObjectStateHighlighted) != 0)
        t_state |= 4;
    TQRectangle t_rect = getRect();
    int32_t x = getLastMouseX(), y = getLastMouseY();
    // The right and bottom edges are exclusive: a field at x 10 with width 20 takes in 10 to 29.
    bool t_inside = x >= t_rect.x && x < t_rect.x + t_rect.width && y >= t_rect.y && y < t_rect.y + t_rect.height;
    // The value 20 is 16 plus the 4 already set for a highlighted field, so both cases come down
    // to adding 16 under the pointer.
    if (t_inside && (t_object_state & kTQObjectStateSelected) == 0)
        t_state |= (t_object_state & kTQObjectStateHighlighted) != 0 ? 20 : 16;
    if ((t_object_state & kTQObjectStateFocused) != 0 && (getOptionBits() & 4) == 0)
        t_state |= 32;
    if ((getFlags() & kTQFieldFlagLockText) != 0)
        t_state |= 64;
    return t_state;
}

bool TQField::drawsLines() const
{
    // Ruled lines show when the flag asks for them and also while one of the edit-drag bits is
    // set; drawTextArea further requires a fixed line height.
    return (getFlags() & kTQFieldFlagShowLines) != 0 || (getState() & kStateEditDragging) != 0;
}

// Paints from back to front: frame, text area, shadow, focus border. An isolated call opens no
// layer and paints straight into the context it is given.
void TQField::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    if (!isolated)
    {
        // The layer reaches past the field's rectangle by the focus border, which would otherwise
        // be cut off. When no layer begins, nothing is drawn and endLayer is not called.
        if (!beginDrawLayer(context, sprite, TQRectangleInset(getRect(), -int16_t(focusBorderWidth())), false))
            return;
        // With bitmap effects the given dirty area is not enough, so the whole clip of the layer
        // is painted.
        if (getBitmapEffects() != nullptr)
            dirty = context->getClip();
    }

    TQTheme *t_theme = TQThemeGetCurrent();
    uint32_t t_flags = getFlags();
    int32_t t_border = getBorderWidth();
    context->save();
    context->clipToRect(dirty);
    if ((t_flags & kTQObjectFlagShowBorder) != 0 && t_border != 0)
    {
        // The frame is built outwards from the text rectangle and then stretched over the
        // scrollbars. A text height of 100 with a border of 2 gives 104; a horizontal bar of 16
        // makes it 119, or 120 under Motif, where the bar and the frame share no pixel.
        TQRectangle t_frame = TQRectangleInset(getTextRect(), -int16_t(t_border));
        int32_t t_overlap = g_lookandfeel == kTQLookAndFeelMotif ? 0 : 1;
        if ((t_flags & kTQFieldFlagHScrollbar) != 0 && m_scrollbar_width < t_frame.height)
            t_frame.height = Extent(t_frame.height + m_scrollbar_width - t_overlap);
        if ((t_flags & kTQFieldFlagVScrollbar) != 0 && m_scrollbar_width < t_frame.width)
            t_frame.width = Extent(t_frame.width + m_scrollbar_width - t_overlap);
        if ((t_flags & kTQObjectFlagThreeD) != 0)
        {
            // A list field uses the list frame only if the theme has one, and falls back to the
            // ordinary field frame.
            uint32_t t_part = (t_flags & kTQFieldFlagListBehavior) != 0 && TQThemeSupports(t_theme, kThemePartListFrame)
                                  ? kThemePartListFrame
                                  : kThemePartFieldFrame;
            // The theme's frame is used only for a border of exactly 2 pixels; other widths get
            // the plain 3D border, and so does a theme that fails to draw its widget.
            if (t_theme == nullptr || t_border != 2 || !TQThemeSupports(t_theme, t_part))
                draw3DBorder(context, t_frame, 2, uint16_t(t_border));
            else
            {
                TQThemeWidgetInfo t_info{};
                TQControl::getWidgetInfo(t_info);
                t_info.type = t_part;
                t_info.state = getThemeState();
                if (!t_theme->drawWidget(context, t_info, t_frame))
                    draw3DBorder(context, t_frame, 2, uint16_t(t_border));
            }
        }
        else
            drawBorder(context, t_frame, uint16_t(t_border));
    }
    context->restore();

    bool t_opaque = (t_flags & kTQObjectFlagOpaque) != 0;
    // The earlier setting is kept and put back after the text area, so that it does not leak into
    // what is drawn next.
    bool t_was_opaque = t_opaque ? context->setOpaqueBackdrop(true) : false;
    drawTextArea(context, dirty);
    if (t_opaque)
        (void)context->setOpaqueBackdrop(t_was_opaque);

    if ((t_flags & kTQObjectFlagShadow) != 0)
    {
        TQRectangle t_face = getRect();
        // The face is what remains of the rectangle beside the shadow. In a 100 by 50 field,
        // offset 4 leaves a face of 96 by 46 at the top left; offset -4 moves that face 4 right
        // and 4 down.
        int32_t t_offset = std::abs(int32_t(getShadowOffset()));
        t_face.width = Extent(t_face.width - t_offset);
        t_face.height = Extent(t_face.height - t_offset);
        if (getShadowOffset() < 0)
            t_face = TQRectangleOffset(t_face, int16_t(t_offset), int16_t(t_offset));
        drawDropShadow(context, t_face, getShadowOffset());
    }
    if ((getState() & kTQObjectStateFocused) != 0 && t_border != 0 && (getOptionBits() & 4) == 0 &&
        TQThemeIdOf(t_theme) != kTQThemeIdGtk)
        drawFocusBorder(context, dirty);
    // Matches beginDrawLayer above, which only a call that is not isolated makes.
    if (!isolated)
        context->endLayer();
}

void TQField::drawTextArea(TQDrawContext *context, const TQRectangle &dirty)
{
    // Text changed by a path that did not lay it out yet is laid out now
    // rather than drawn blank.
    settleDeferredLayout();
    // When the layout is known to hold, the scan is skipped. Otherwise the first paragraph without
    // lines or marked for layout causes one full layout, which covers the rest, so the scan stops
    // there.
    for (TQParagraph *t_paragraph = layoutHolds() ? nullptr : m_paragraphs; t_paragraph != nullptr;)
    {
        if (t_paragraph->getNeedsLayout() || t_paragraph->getLines() == nullptr)
        {
            layoutAll(false);
            break;
        }
        t_paragraph = t_paragraph->nextParagraph() != m_paragraphs ? t_paragraph->nextParagraph() : nullptr;
    }
    uint32_t t_flags = getFlags();
    bool t_show_border = (t_flags & kTQObjectFlagShowBorder) != 0;
    TQTheme *t_theme = TQThemeGetCurrent();
    TQRectangle t_area = getTextRect();
    // Without a border the area grows by 2 pixels on each side.
    if (!t_show_border)
        t_area = TQRectangleInset(t_area, -2);
    TQRectangle t_clip = TQRectangleIntersect(t_area, dirty);
    if (!IsEmpty(t_clip))
    {
        context->save();
        context->clipToRect(t_clip);
        // The theme's field frame reaches a pixel into the area: the back
        // colour and the text stay off it.
        if (t_show_border && getBorderWidth() == 2 && TQThemeIdOf(t_theme) == kTQThemeIdGtk)
        {
            t_clip = TQRectangleIntersect(TQRectangleInset(t_area, 1), t_clip);
            context->clipToRect(t_clip);
        }
        if ((t_flags & kTQObjectFlagOpaque) != 0)
        {
            // The highlighted background needs a visible border, and for an auto-arm field also
            // the Windows 95 look.
            bool t_hilited = (getState() & kTQObjectStateHighlighted) != 0 && t_show_border &&
                             ((t_flags & kFieldFlagAutoArm) == 0 || g_lookandfeel == kTQLookAndFeelWindows95);
            setDrawColor(context, kRoleBackground, t_hilited, false, false);
            context->fillRect(t_clip, false);
        }

        int32_t t_lm = getLeftMargin(), t_rm = getRightMargin();
        TQRectangle t_text = t_area;
        t_text.x = Coordinate(t_text.x + t_lm);
        // Margins that together exceed the area leave a width of 0.
        t_text.width = Extent(t_lm + t_rm > t_text.width ? 0 : t_text.width - t_lm - t_rm);
        t_text = TQRectangleIntersect(t_text, t_clip);

        int32_t t_origin_x = getTextOriginX();
        int32_t t_y = getTextOriginY() + m_top_y;
        // The fixed height is the step of the ruling loop, so a height of 0 must not get in: the
        // loop would never end.
        if ((t_flags & kTQFieldFlagFixedLineHeight) != 0 && drawsLines() && m_fixed_height != 0)
        {
            static const uint8_t kDashes[] = {1, 1};
            context->setForeground(context->getBlack());
            context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
            context->setLineAttributes(1, kTQLineStyleDashed, kTQCapButt, kTQJoinBevel);
            context->setDashes(0, kDashes, 2);
            int32_t t_right = t_origin_x + std::max(getTextAreaWidth() + 4, getTextWidth());
            // Lines lie at the baselines: text at y 10 with ascent 12 and height 16 is ruled at
            // 22, 38, 54 and so on. Those above the visible text are counted but not drawn.
            for (int32_t y = t_y + m_max_ascent; y < t_text.y + t_text.height; y += m_fixed_height)
                if (y >= t_text.y)
                    context->drawLine(Coordinate(t_origin_x), Coordinate(y), Coordinate(t_right), Coordinate(y));
            // Back to solid lines, or the found frames and grid lines drawn later would be dashed.
            context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        }

        setDrawColor(context, kRoleForeground, false, false, false);
        // Left at 0, these tell TQParagraph::draw to use each line's own metrics.
        int32_t t_fixed_ascent = 0, t_fixed_descent = 0;
        if ((t_flags & kTQFieldFlagFixedLineHeight) != 0)
        {
            t_fixed_ascent = m_max_ascent;
            t_fixed_descent = m_max_descent;
        }
        // A combo box's short text sits in the middle of its height.
        TQObject *t_owner = getOwner();
        if (t_owner != nullptr && t_owner->getType() == kTQObjectTypeButton && m_paragraphs != nullptr &&
            m_text_height < getTextAreaHeight())
        {
            // In an area 40 high, a single line of height 18 with leading 2, ascent 12 and descent
            // 4 counts as 16 high. It moves down by 12 to be centred, then by 2 more, a quarter of
            // the difference between ascent and descent.
            int32_t t_height = m_text_height;
            TQLine *t_lines = m_paragraphs->getLines();
            bool t_single = m_paragraphs->nextParagraph() == m_paragraphs && t_lines != nullptr &&
                            t_lines->nextLine() == t_lines;
            if (t_single)
                t_height -= int32_t(std::ceil(t_lines->getLeading()));
            t_y += (getTextAreaHeight() - t_height) / 2;
            if (t_single)
                t_y += int32_t((t_lines->getAscent() - t_lines->getDescent()) / 4);
        }

        int32_t t_dirty_bottom = dirty.y + dirty.height;
        int32_t t_found_from = 0, t_found_to = 0;
        bool t_found = getFoundRange(false, false, t_found_from, t_found_to);
        // The composed text, as offsets into the whole text.
        int32_t t_comp_from = 0, t_comp_to = 0;
        // A composition running in another field must not be underlined here, so the range is
        // emptied.
        if (TQFieldGetComposingField() != this || !TQFieldGetComposition(t_comp_from, t_comp_to))
            t_comp_from = t_comp_to = 0;
        int32_t t_offset = 0;
        TQParagraph *t_last = nullptr;
        TQParagraph *t_start = m_paragraphs;
        // Laid out text starts at the first paragraph reaching the dirty
        // area, found from the running sums of its heights rather than by
        // walking the paragraphs scrolled past.
        if (m_paragraphs != nullptr && dirty.y > t_y && layoutHolds() && m_index.count() != 0)
        {
            // Capped at the last paragraph, so that when all the text lies above the dirty area
            // the loop still visits one paragraph and leaves its height and bottom for the grid
            // below.
            uint32_t t_first = std::min(m_index.findBottomReaching(int64_t(dirty.y) - t_y), m_index.count() - 1);
            t_start = m_index.at(t_first);
            // The top and the text offset must jump together with the paragraph; otherwise found
            // and composed text would be marked at the wrong characters.
            t_y += m_index.topOf(t_first);
            t_offset = m_index.startOf(t_first);
        }
        for (TQParagraph *t_paragraph = t_start; t_paragraph != nullptr;)
        {
            int32_t t_height = t_paragraph->getHeight(m_fixed_height);
            int32_t t_length = t_paragraph->getLength();
            // The composed range is cut to this paragraph. For a range of 8 to 14, a paragraph at
            // offset 5 with length 6 gets 3 to 6, and the next one, at offset 12, gets 0 to 2.
            int32_t t_from = std::clamp(t_comp_from - t_offset, 0, t_length);
            int32_t t_to = std::clamp(t_comp_to - t_offset, 0, t_length);
            if (t_y + t_height >= dirty.y && t_y <= t_dirty_bottom)
                t_paragraph->draw(context, t_origin_x, t_y, t_fixed_ascent, t_fixed_descent,
                                  t_found ? t_found_from - t_offset : 0, t_found ? t_found_to - t_offset : 0, t_from,
                                  t_to, getLayoutWidth(), t_height);
            // The extra 1 counts the break between two paragraphs.
            t_offset += t_length + 1;
            t_y += t_height;
            t_last = t_paragraph;
            // The paragraphs form a ring; coming back to the first one ends the walk.
            t_paragraph = t_paragraph->nextParagraph() != m_paragraphs ? t_paragraph->nextParagraph() : nullptr;
            if (t_y > t_dirty_bottom)
                t_paragraph = nullptr;
        }

        // The grid goes on below the text.
        if (t_y < t_dirty_bottom && (t_flags & (kTQFieldFlagHGrid | kTQFieldFlagVGrid)) != 0)
        {
            setDrawColor(context, kRoleBorder, false, false, false);
            int32_t t_right = dirty.x + dirty.width;
            if ((t_flags & kTQFieldFlagHGrid) != 0)
            {
                // Empty rows below the text repeat the height of the last paragraph, or the fixed
                // height when there is none or it is 0. If that is 0 too, the loop condition draws
                // no rows.
                int32_t t_step = t_last != nullptr ? t_last->getHeight(m_fixed_height) : 0;
                if (t_step == 0)
                    t_step = m_fixed_height;
                for (int32_t y = t_y + t_step; t_step > 0 && y < t_dirty_bottom; y += t_step)
                    if (y >= dirty.y)
                        context->drawLine(Coordinate(dirty.x), Coordinate(y), Coordinate(t_right - 1), Coordinate(y));
            }
            if ((t_flags & kTQFieldFlagVGrid) != 0)
            {
                const uint16_t *t_stops = nullptr;
                uint16_t t_count = 0;
                bool t_vgrid = false;
                getEffectiveTabStops(t_stops, t_count, t_vgrid);
                // The limit is the last pixel column of the dirty area, as its right edge is
                // exclusive.
                ForEachGridX(t_stops, t_count, t_origin_x, t_right - 1, [&](int32_t x) {
                    context->drawLine(Coordinate(x), dirty.y, Coordinate(x), Coordinate(t_dirty_bottom - 1));
                });
            }
        }
        // The caret comes after the text so that it lies on top, and before the restore so that it
        // stays clipped to the text area.
        drawCaret(context, dirty);
        context->restore();
    }

    // Scrollbars lie outside the text clip, so each is drawn after it is lifted, under a clip of
    // its own. A field may lack either bar.
    for (TQControl *t_bar : {m_h_scrollbar, m_v_scrollbar})
    {
        if (t_bar == nullptr || IsEmpty(TQRectangleIntersect(t_bar->getRect(), dirty)))
            continue;
        context->save();
        context->clipToRect(dirty);
        t_bar->draw(context, dirty, false, false);
        context->restore();
    }
}
