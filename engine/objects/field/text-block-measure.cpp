// How wide a run's text is, through the font layer with the field's stack
// transform.
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/field/text-block.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <new>
#include <vector>

namespace
{

bool IsSoftBreak(char16_t unit)
{
    return unit == 0x000B || unit == 0x2028;
}

bool IsPlainUnit(char16_t unit)
{
    return unit >= 0x20 && unit <= 0x7E;
}

// Per font and transform, a width no unit of plain ASCII exceeds, with room
// for kerning, alternates and rounding: a run of such units that fits by it
// surely fits, and its breaks follow from its text alone.
struct PlainBound
{
    void *platform_font;
    uint16_t size;
    uint16_t fixed_advance;
    // The font's metrics too: a description freed with its table may give
    // its address to another.
    float ascent, descent, leading;
    float a, b, c, d;
    float per_unit;
};

std::vector<PlainBound> s_plain_bounds;

float PlainUnitBound(TQFontRef font, const TQGAffineTransform &device)
{
    TQGFont t_gfont = TQFontGetGFont(font);
    if (t_gfont.platform_font == nullptr)
        return 0;
    for (const PlainBound &t_bound : s_plain_bounds)
        if (t_bound.platform_font == t_gfont.platform_font && t_bound.size == t_gfont.size &&
            t_bound.fixed_advance == t_gfont.fixed_advance && t_bound.ascent == t_gfont.ascent &&
            t_bound.descent == t_gfont.descent && t_bound.leading == t_gfont.leading && t_bound.a == device.a &&
            t_bound.b == device.b && t_bound.c == device.c && t_bound.d == device.d)
            return t_bound.per_unit;
    float t_widest = 0;
    for (char16_t t_unit = 0x20; t_unit <= 0x7E; t_unit++)
    {
        TQStringRef t_string = nullptr;
        if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(&t_unit), 1, t_string))
            return 0;
        t_widest = std::max(t_widest, TQFontMeasureTextFloat(font, t_string, device));
        TQValueRelease(t_string);
    }
    float t_per_unit = t_widest > 0 ? t_widest * 1.25f + 2.0f : 0.0f;
    // A few fonts and scales are in use at a time.
    if (s_plain_bounds.size() >= 64)
        s_plain_bounds.clear();
    try
    {
        s_plain_bounds.push_back(PlainBound{t_gfont.platform_font, t_gfont.size, t_gfont.fixed_advance,
                                            t_gfont.ascent, t_gfont.descent, t_gfont.leading, device.a, device.b,
                                            device.c, device.d, t_per_unit});
    }
    catch (const std::bad_alloc &)
    {
    }
    return t_per_unit;
}

TQGAffineTransform DeviceOf(TQObject *field)
{
    return field != nullptr ? field->getStackDeviceTransform() : TQGAffineTransform{1, 0, 0, 1, 0, 0};
}

}  // namespace

float TQTextBlock::measureRange(int32_t start, int32_t count) const
{
    if (m_paragraph == nullptr || count <= 0 || start < 0)
        return 0;
    if (TQImage *t_image = getImage())
        return float(t_image->getRect().width);
    if (m_font == nullptr)
        return 0;
    const std::u16string &t_text = m_paragraph->getText();
    if (uint32_t(start) >= t_text.size())
        return 0;
    if (uint32_t(count) > t_text.size() - uint32_t(start))
        count = int32_t(t_text.size() - uint32_t(start));
    if (IsSoftBreak(t_text[size_t(start + count - 1)]))
        count--;
    if (count > 0 && t_text[size_t(start + count - 1)] == 0x0009)
        count--;
    if (count <= 0)
        return 0;
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data() + start), uindex_t(count),
                                 t_string))
        return 0;
    float t_width = TQFontMeasureTextFloat(m_font, t_string, DeviceOf(getField()));
    TQValueRelease(t_string);
    return t_width;
}

// An image stands on the baseline with 2 pixels of room above it.
float TQTextBlock::getAscent() const
{
    int16_t t_shift = 0;
    getTextShift(t_shift);
    if (TQImage *t_image = getImage())
        return std::max(float(t_image->getRect().height) - t_shift + 2, 0.0f);
    if (m_font == nullptr)
        return 0;
    return std::max(TQFontGetAscent(m_font) - t_shift, 0.0f);
}

float TQTextBlock::getDescent() const
{
    int16_t t_shift = 0;
    getTextShift(t_shift);
    if (getImage() != nullptr)
        return std::max(float(t_shift), 0.0f);
    if (m_font == nullptr)
        return 0;
    return std::max(TQFontGetDescent(m_font) + t_shift, 0.0f);
}

float TQTextBlock::getLeading() const
{
    if (getImage() != nullptr)
        return 2;
    return m_font != nullptr ? TQFontGetLeading(m_font) : 0;
}

float TQTextBlock::measureWidth()
{
    if (m_width == 0)
        m_width = measureRange(m_index, m_size);
    return m_width;
}

namespace
{

// The code point at an offset of the text and the offset after it; a valid
// surrogate pair counts as one.
codepoint_t CodepointAt(const std::u16string &text, size_t at, size_t &r_after)
{
    char16_t t_unit = text[at];
    if (t_unit >= 0xD800 && t_unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] < 0xE000)
    {
        r_after = at + 2;
        return codepoint_t(0x10000 + ((uint32_t(t_unit) - 0xD800) << 10) + (uint32_t(text[at + 1]) - 0xDC00));
    }
    r_after = at + 1;
    return t_unit;
}

bool IsBreakingSpace(codepoint_t codepoint)
{
    return codepoint != 0x00A0 && TQUnicodeIsWhitespace(codepoint);
}

// Whether a line may break between two code points.
bool IsBreakBetweenAny(codepoint_t before, codepoint_t after)
{
    if (IsBreakingSpace(after) && !IsBreakingSpace(before))
        return true;
    if (!TQUnicodeIsBreakAnywhere(before) && !TQUnicodeIsBreakAnywhere(after))
        return false;
    return (TQUnicodeGetLineBreakClass(after) & kTQUnicodeLineBreakClassNoBreakBefore) == 0 &&
           (TQUnicodeGetLineBreakClass(before) & kTQUnicodeLineBreakClassNoBreakAfter) == 0;
}

// The answers for every pair of ASCII code points, taken once.
class AsciiBreaks
{
public:
    AsciiBreaks()
    {
        for (codepoint_t t_before = 0; t_before < 128; t_before++)
            for (codepoint_t t_after = 0; t_after < 128; t_after++)
                if (IsBreakBetweenAny(t_before, t_after))
                    m_bits[t_before * 4 + t_after / 32] |= 1u << (t_after % 32);
    }
    bool test(codepoint_t before, codepoint_t after) const
    {
        return (m_bits[before * 4 + after / 32] >> (after % 32) & 1) != 0;
    }

private:
    uint32_t m_bits[128 * 4] = {};
};

bool IsBreakBetween(codepoint_t before, codepoint_t after)
{
    if (before < 128 && after < 128)
    {
        static const AsciiBreaks s_ascii;
        return s_ascii.test(before, after);
    }
    return IsBreakBetweenAny(before, after);
}

}  // namespace

bool TQTextBlock::fitWidth(float available, int32_t &r_break, bool &r_anything_fits)
{
    r_break = m_index;
    r_anything_fits = false;
    if (m_paragraph == nullptr)
        return true;
    TQTextBlock *t_first = m_paragraph->getBlocks();
    bool t_last_run = t_first == nullptr || nextBlock() == t_first;
    if (m_size == 0)
    {
        r_anything_fits = t_last_run;
        return true;
    }
    if (TQImage *t_image = getImage())
    {
        r_break = getEnd();
        r_anything_fits = float(t_image->getRect().width) <= available;
        return r_anything_fits;
    }
    const std::u16string &t_text = m_paragraph->getText();
    int32_t t_end = std::min<int32_t>(getEnd(), int32_t(t_text.size()));
    if (m_index >= t_end)
        return true;

    // A line may break right after the tab that starts a later column.
    const TQLineSegment *t_segment = static_cast<const TQLineSegment *>(m_segment);
    if (t_segment != nullptr && t_segment->getFirstBlock() == this && t_segment->getLine() != nullptr &&
        t_segment->getLine()->getFirstSegment() != t_segment && m_index > 0 &&
        t_text[size_t(m_index - 1)] == 0x0009)
        r_anything_fits = true;

    // Plain text that surely fits needs no measuring to find its breaks:
    // every chunk counts as its bound, and no sum reaches the width.
    float t_bound = 0;
    if (m_font != nullptr &&
        std::all_of(t_text.begin() + m_index, t_text.begin() + t_end, [](char16_t unit) { return IsPlainUnit(unit); }))
    {
        t_bound = PlainUnitBound(m_font, DeviceOf(getField()));
        if (t_bound * float(t_end - m_index) + 1.0f >= available)
            t_bound = 0;
        // A run that ends the text and surely fits breaks at its end: no
        // chunk need be found.
        else if (t_end >= int32_t(t_text.size()))
        {
            r_break = t_end;
            r_anything_fits = true;
            return true;
        }
    }
    float t_total = 0;
    bool t_fits_to_end = false;
    size_t t_at = size_t(m_index);
    while (t_at < size_t(t_end))
    {
        // One chunk: up to the next break opportunity or the run's end.
        size_t t_next = 0;
        codepoint_t t_previous = CodepointAt(t_text, t_at, t_next);
        bool t_opportunity = false;
        while (t_next < size_t(t_end))
        {
            size_t t_after = 0;
            codepoint_t t_codepoint = CodepointAt(t_text, t_next, t_after);
            if (IsBreakBetween(t_previous, t_codepoint))
            {
                t_opportunity = true;
                break;
            }
            t_previous = t_codepoint;
            t_next = t_after;
        }
        if (t_next >= size_t(t_end))
        {
            // What follows the run decides; an empty next run leaves it open.
            if (t_end >= int32_t(t_text.size()))
                t_opportunity = true;
            else if (!t_last_run && nextBlock()->getSize() != 0)
            {
                size_t t_after = 0;
                t_opportunity = IsBreakBetween(t_previous, CodepointAt(t_text, size_t(t_end), t_after));
            }
        }
        float t_chunk = t_bound != 0 ? t_bound * float(t_next - t_at) : measureRange(int32_t(t_at), int32_t(t_next - t_at));
        if (t_total + t_chunk > available)
        {
            // A first chunk too wide still marks where the line could end.
            if (!r_anything_fits && t_opportunity)
                r_break = int32_t(t_next);
            break;
        }
        t_total += t_chunk;
        r_anything_fits = true;
        if (t_opportunity)
            r_break = int32_t(t_next);
        t_fits_to_end = t_next >= size_t(t_end);
        t_at = t_next;
        if (t_total == available)
            break;
    }
    // Spaces at the break stay on this line, however wide.
    while (r_break < t_end)
    {
        size_t t_after = 0;
        if (!IsBreakingSpace(CodepointAt(t_text, size_t(r_break), t_after)))
            break;
        r_break = int32_t(std::min<size_t>(t_after, size_t(t_end)));
    }
    return t_fits_to_end;
}

bool TQTextBlock::findLineBreak(int32_t &r_position) const
{
    if (m_paragraph == nullptr)
        return false;
    const std::u16string &t_text = m_paragraph->getText();
    int32_t t_end = std::min<int32_t>(getEnd(), int32_t(t_text.size()));
    for (int32_t i = m_index; i < t_end; i++)
        if (t_text[size_t(i)] == 0x000B)
        {
            r_position = i + 1;
            return r_position <= getEnd();
        }
    return false;
}
