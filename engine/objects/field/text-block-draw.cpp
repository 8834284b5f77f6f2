// Drawing a run: its colours, the selection's middle in the selected-text
// colour, decorations and boxes, and the link area it reports.
#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/theme.h"
#include "foundation/name.h"

#include <algorithm>
#include <cmath>

namespace
{

// Field colour roles the text uses.
constexpr uint16_t kRoleForeground = 0;
constexpr uint16_t kRoleBackground = 1;
constexpr uint16_t kRoleBorder = 3;
constexpr uint16_t kRoleText = 8;
constexpr uint16_t kRoleSelectedTextThemed = 10;
constexpr uint16_t kRoleSelectedText = 11;

constexpr uint32_t kFieldFlagAutoArm = 0x80000000u;

TQColor ToColor(const TQTextColor &color)
{
    return TQColor{color.red, color.green, color.blue};
}

int16_t Position(float value)
{
    return int16_t(std::clamp(value, -32768.0f, 32767.0f));
}

uint16_t Extent(float value)
{
    return uint16_t(std::clamp(value, 0.0f, 65535.0f));
}

// Whether the field's foreground and hilite colours agree in their 8-bit
// channels (patterns never do).
bool ForegroundMatchesHilite(TQField *field)
{
    TQObjectColor t_colors[2];
    for (uint16_t i = 0; i < 2; i++)
    {
        void *t_pattern = nullptr;
        int16_t t_x = 0, t_y = 0;
        if (!field->getColorOrPattern(i == 0 ? 0 : 2, false, t_colors[i], t_pattern, t_x, t_y, field, false))
            return false;
    }
    return (t_colors[0].red >> 8) == (t_colors[1].red >> 8) && (t_colors[0].green >> 8) == (t_colors[1].green >> 8) &&
           (t_colors[0].blue >> 8) == (t_colors[1].blue >> 8);
}

bool IsThemedLook()
{
    TQTheme *t_theme = TQThemeGetCurrent();
    return g_lookandfeel == 4 || (t_theme != nullptr && t_theme->getThemeFamily() == 4);
}

void SetRole(TQField *field, TQDrawContext *context, uint16_t role)
{
    if (field != nullptr)
        field->setDrawColor(context, role, false, false, false);
}

}  // namespace

// The given colour, else the run's own, else the field's for the role.
void TQTextBlock::setColorOrRole(TQDrawContext *context, const TQColor *color, uint16_t role)
{
    const TQTextColor *t_own = nullptr;
    if (color != nullptr)
        context->setForeground(*color);
    else if (getForegroundColor(t_own))
        context->setForeground(ToColor(*t_own));
    else
        SetRole(m_paragraph != nullptr ? m_paragraph->getField() : nullptr, context, role);
}

void TQTextBlock::setTextColor(TQDrawContext *context, const TQColor *color)
{
    setColorOrRole(context, color, kRoleText);
}

void TQTextBlock::setSelectedTextColor(TQDrawContext *context, const TQColor *color)
{
    setColorOrRole(context, color, IsThemedLook() ? kRoleSelectedTextThemed : kRoleSelectedText);
}

void TQTextBlock::drawText(TQDrawContext *context, float x, int16_t cell_left, int16_t cell_right, int16_t baseline,
                           int32_t start, int32_t count, bool opaque, uint16_t decorations)
{
    if (m_paragraph == nullptr || m_font == nullptr || start < 0 || count <= 0)
        return;
    const std::u16string &t_text = m_paragraph->getText();
    if (size_t(start) >= t_text.size())
        return;
    count = int32_t(std::min<size_t>(size_t(count), t_text.size() - size_t(start)));
    TQField *t_field = m_paragraph->getField();
    float t_thickness = std::ceil(TQFontGetAscent(m_font) * 0.0625f);
    bool t_grid = m_paragraph->getVGrid();

    int32_t t_drawn = count;
    if (t_text[size_t(start + t_drawn - 1)] == 0x000B || t_text[size_t(start + t_drawn - 1)] == 0x2028)
        t_drawn--;
    float w = 0;
    if (t_grid)
    {
        context->save();
        w = measureRange(start, count);
        const TQLineSegment *t_segment = static_cast<const TQLineSegment *>(m_segment);
        int32_t t_cell_width = int32_t(cell_right) - int32_t(cell_left);
        if (t_segment != nullptr)
            t_cell_width -= 2 * int32_t(t_segment->getInset());
        TQRectangle t_clip = context->getClip();
        context->clipToRect({Position(float(cell_left) + m_x - 1), t_clip.y,
                             Extent(std::max(0.0f, float(t_cell_width) - m_x)), t_clip.height});
    }
    else if ((decorations & (kStyleUnderline | kStyleStrikeout)) != 0)
        w = measureRange(start, t_drawn);
    if (t_drawn > 0 && t_text[size_t(start + t_drawn - 1)] == 0x0009)
        t_drawn--;

    TQStringRef t_string = nullptr;
    if (t_drawn > 0 && m_paragraph->copyText(t_string))
    {
        context->drawTextSubstring(x, baseline, t_string, uint32_t(start), uint32_t(t_drawn), m_font, opaque, true,
                                   (m_level & 1) != 0);
        TQValueRelease(t_string);
    }
    if (!t_grid || count > 0)
    {
        if ((decorations & kStyleUnderline) != 0)
            context->fillRect({Position(x), Position(baseline + t_thickness), Extent(w), Extent(t_thickness)}, false);
        if ((decorations & kStyleStrikeout) != 0)
            context->fillRect({Position(x), Position(baseline - TQFontGetXHeight(m_font) / 2 - t_thickness / 2),
                               Extent(w), Extent(t_thickness)},
                              false);
    }
    if (t_grid)
    {
        float t_ascent = TQFontGetAscent(m_font), t_descent = TQFontGetDescent(m_font);
        if ((decorations & kStyleBox) != 0)
        {
            SetRole(t_field, context, kRoleBorder);
            context->drawRect({Position(x - 1), Position(baseline - t_ascent), Extent(w + 3),
                               Extent(t_ascent + t_descent)},
                              false);
        }
        else if ((decorations & kStyleThreeDBox) != 0 && t_field != nullptr)
            t_field->draw3DBorder(context,
                                  {Position(x - 1), Position(baseline - t_ascent), Extent(w + 2),
                                   Extent(t_ascent + t_descent)},
                                  0, 1);
        context->restore();
    }
}

void TQTextBlock::draw(TQDrawContext *context, float x, int16_t cell_left, int16_t cell_right, int16_t baseline,
                       int32_t selection_start, int32_t selection_end, uint16_t inherited_style, uint32_t edge_flags)
{
    if (m_paragraph == nullptr)
        return;
    TQField *t_field = m_paragraph->getField();
    int16_t t_shift = 0;
    getTextShift(t_shift);
    baseline = int16_t(baseline + t_shift);
    if (TQImage *t_image = getImage())
    {
        m_attributes->imageX = Position(x);
        m_attributes->imageY = baseline;
        const TQRectangle &t_size = t_image->getRect();
        t_image->drawCentered(context, int32_t(x + float(t_size.width) / 2), baseline - t_size.height / 2, false);
        return;
    }
    if (m_font == nullptr)
        return;

    uint16_t t_style = inherited_style;
    getTextStyle(t_style);
    bool t_link = (t_style & kStyleLink) != 0;
    bool t_has_link_color = false, t_link_underline = false;
    TQColor t_link_color{};
    if (t_link && t_field != nullptr && t_field->getStackObject() != nullptr)
    {
        const TQStackLinkAttributes *t_attributes = t_field->getStackObject()->getLinkAttributes();
        if (t_attributes != nullptr)
        {
            t_link_color = getFlag(kTQTextBlockFlagLinkHilited)   ? t_attributes->hilite_color
                           : getFlag(kTQTextBlockFlagLinkVisited) ? t_attributes->visited_color
                                                                  : t_attributes->color;
            t_has_link_color = true;
            t_link_underline = t_attributes->underline;
        }
    }
    const TQTextColor *t_own = nullptr;
    bool t_has_own = getForegroundColor(t_own);
    if (t_has_own)
        t_has_link_color = false;
    const TQTextColor *t_back = nullptr;
    bool t_has_back = getBackgroundColor(t_back);
    if (t_has_back)
        context->setBackground(ToColor(*t_back));
    setTextColor(context, t_has_link_color ? &t_link_color : nullptr);

    uint16_t t_decorations = t_style & (kStyleUnderline | kStyleStrikeout | kStyleThreeDBox | kStyleBox);
    if (t_link && t_link_underline)
        t_decorations |= kStyleUnderline;

    float w = measureWidth();
    bool t_rtl = (m_level & 1) != 0;
    int32_t t_end = getEnd();
    if (selection_start < selection_end && selection_start < t_end && selection_end > m_index)
    {
        TQRectangle t_clip = context->getClip();
        auto t_draw_part = [&](float left, float width) {
            context->save();
            context->clipToRect({Position(left), t_clip.y, Extent(width), t_clip.height});
            drawText(context, x, cell_left, cell_right, baseline, m_index, m_size, t_has_back, t_decorations);
            context->restore();
        };
        context->save();
        if (selection_start > m_index)
        {
            float t_head = measureRange(m_index, selection_start - m_index);
            t_draw_part(t_rtl ? x + w - t_head : x, t_head);
        }
        if (selection_end < t_end)
        {
            float t_tail = measureRange(selection_end, t_end - selection_end);
            t_draw_part(t_rtl ? x : x + w - t_tail, t_tail);
        }
        int32_t t_from = std::max(selection_start, m_index), t_to = std::min(selection_end, t_end);
        float t_before = measureRange(m_index, t_from - m_index);
        float t_middle = measureRange(t_from, t_to - t_from);
        if (!t_has_own && IsThemedLook() && (t_field == nullptr || (t_field->getFlags() & kFieldFlagAutoArm) == 0))
        {
            if (t_field != nullptr && ForegroundMatchesHilite(t_field))
                SetRole(t_field, context, kRoleBackground);
            else
                setSelectedTextColor(context, nullptr);
        }
        else
            setSelectedTextColor(context, t_has_link_color ? &t_link_color : nullptr);
        t_draw_part(t_rtl ? x + w - t_before - t_middle : x + t_before, t_middle);
        if (t_has_link_color)
            context->setForeground(t_link_color);
        else if (!t_has_own)
            SetRole(t_field, context, kRoleForeground);
        context->restore();
    }
    else
        drawText(context, x, cell_left, cell_right, baseline, m_index, m_size, t_has_back, t_decorations);

    float t_ascent = TQFontGetAscent(m_font), t_descent = TQFontGetDescent(m_font);
    if ((t_style & (kStyleBox | kStyleThreeDBox)) != 0 && !m_paragraph->getVGrid() && t_field != nullptr)
    {
        // Neighbouring boxed runs join: only the run that opens (closes)
        // the box draws its left (right) side.
        context->save();
        TQRectangle t_clip = context->getClip();
        float t_left = t_clip.x, t_right = float(t_clip.x) + t_clip.width;
        if ((edge_flags & kEdgeBoxStart) == 0)
            t_left = std::max(t_left, x);
        if ((edge_flags & kEdgeBoxEnd) == 0)
            t_right = std::min(t_right, x + w);
        context->clipToRect({Position(t_left), t_clip.y, Extent(t_right - t_left), t_clip.height});
        TQRectangle t_frame = {Position(x - 1), Position(baseline - t_ascent), Extent(w + 2),
                               Extent(t_ascent + t_descent)};
        if ((t_style & kStyleBox) != 0)
        {
            SetRole(t_field, context, kRoleBorder);
            context->setLineAttributes(1, kTQLineStyleSolid, kTQCapButt, kTQJoinMiter);
            context->drawRect(t_frame, false);
            context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        }
        else
            t_field->draw3DBorder(context, t_frame, 0, 1);
        SetRole(t_field, context, kRoleForeground);
        context->restore();
    }

    if (t_has_back)
        context->setBackground(g_default_color);
    if (t_has_own || t_link)
        SetRole(t_field, context, kRoleForeground);
    TQNameRef t_link_text = getLinkText();
    if (t_link && t_link_text != nullptr && TQStringGetLength(TQNameGetString(t_link_text)) != 0)
        context->drawLink(TQNameGetString(t_link_text),
                          {Position(x - 1), Position(baseline - t_ascent), Extent(w + 3), Extent(t_ascent + t_descent)});
}
