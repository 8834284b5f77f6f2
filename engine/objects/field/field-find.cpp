// The field's side of "find": searching a card's text paragraph by
// paragraph in the five find modes, and the one found range of the engine
// that the found field shows framed.
#include "engine/objects/field/field.h"

#include "engine/objects/card/card-data.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>

namespace
{

// Only one field shows found text: the found field's range lives here.
int32_t s_found_start = 0;
int32_t s_found_length = 0;

// The code point that ends just before the index, and the one at it.
codepoint_t CodepointBefore(const std::u16string &text, int32_t index)
{
    char16_t t_low = text[size_t(index - 1)];
    if (index >= 2 && t_low >= 0xDC00 && t_low <= 0xDFFF)
    {
        char16_t t_high = text[size_t(index - 2)];
        if (t_high >= 0xD800 && t_high <= 0xDBFF)
            return 0x10000 + ((codepoint_t(t_high) - 0xD800) << 10) + (codepoint_t(t_low) - 0xDC00);
    }
    return t_low;
}

codepoint_t CodepointAt(const std::u16string &text, int32_t index)
{
    char16_t t_high = text[size_t(index)];
    if (t_high >= 0xD800 && t_high <= 0xDBFF && size_t(index + 1) < text.size())
    {
        char16_t t_low = text[size_t(index + 1)];
        if (t_low >= 0xDC00 && t_low <= 0xDFFF)
            return 0x10000 + ((codepoint_t(t_high) - 0xD800) << 10) + (codepoint_t(t_low) - 0xDC00);
    }
    return t_high;
}

bool IsSpace(codepoint_t c)
{
    return TQUnicodeIsWhitespace(c);
}

bool IsSpaceOrPunctuation(codepoint_t c)
{
    return TQUnicodeIsWhitespace(c) || TQUnicodeIsPunctuation(c);
}

// Whether a match [from, to) of the paragraph passes the mode's test; the
// found range may grow (normal mode takes the rest of the word).
bool PassesMode(uint32_t mode, const std::u16string &text, int32_t from, int32_t to, int32_t &r_found_end)
{
    int32_t t_length = int32_t(text.size());
    r_found_end = to;
    switch (mode)
    {
    case kTQFindModeNormal:
    {
        if (from > 0 && !IsSpaceOrPunctuation(CodepointBefore(text, from)))
            return false;
        int32_t t_end = to;
        while (t_end < t_length && !IsSpace(CodepointAt(text, t_end)))
            t_end += CodepointAt(text, t_end) > 0xFFFF ? 2 : 1;
        r_found_end = t_end;
        return true;
    }
    case kTQFindModeWhole:
    case kTQFindModeWords:
        return (from == 0 || IsSpace(CodepointBefore(text, from))) &&
               (to >= t_length || IsSpaceOrPunctuation(CodepointAt(text, to)));
    default:
        return true;
    }
}

TQStringCompareOption OptionsOf(const TQExecContext &ctxt)
{
    bool t_case = ctxt.getCaseSensitive();
    bool t_form = ctxt.getFormSensitive();
    return t_case ? (t_form ? kTQStringCompareExact : kTQStringCompareNormalized)
                  : (t_form ? kTQStringCompareCaseless : kTQStringCompareCaselessNormalized);
}

}  // namespace

bool TQField::getFoundRange(bool whole_line, bool include_break, int32_t &r_start, int32_t &r_end)
{
    if (TQFieldGetFound() != this || s_found_length == 0)
        return false;
    r_start = s_found_start;
    r_end = s_found_start + s_found_length;
    if (!whole_line)
        return true;
    TQParagraph *t_ring = getParagraphs() != nullptr ? getParagraphs() : getCardParagraphs(0);
    if (t_ring == nullptr)
        return false;
    int32_t t_offset = 0;
    TQParagraph *t_paragraph = t_ring;
    while (s_found_start > t_offset + t_paragraph->getLength() && t_paragraph->nextParagraph() != t_ring)
    {
        t_offset += t_paragraph->getLength() + 1;
        t_paragraph = t_paragraph->nextParagraph();
    }
    bool t_last = t_paragraph->nextParagraph() == t_ring;
    r_start = t_offset;
    r_end = t_offset + t_paragraph->getLength() + (include_break && !t_last ? 1 : 0);
    return true;
}

void TQField::clearFoundText()
{
    if (TQFieldGetFound() != this)
        return;
    s_found_start = 0;
    s_found_length = 0;
    TQFieldSetFound(nullptr);
    if (getOpenCount() != 0)
        layerRedrawAll();
}

// Brings the middle of the found text into view, centred vertically, and
// puts the caret's paragraph there.
void TQField::showFoundText()
{
    int32_t t_start = 0, t_end = 0;
    if (getOpenCount() == 0 || !getFoundRange(false, false, t_start, t_end))
        return;
    TQRectangle t_area = getTextRect();
    TQRectangle t_middle = getCaretRect(t_start + (t_end - t_start) / 2);
    if (t_middle.y < t_area.y || t_middle.y + t_middle.height > t_area.y + t_area.height)
        (void)vScrollBy(t_middle.y - t_area.y - t_area.height / 2, false);
    updateScrollbars();
    layerRedrawAll();
}

bool TQField::findString(TQExecContext &ctxt, uint32_t mode, uint32_t card_id, TQStringRef string, bool continue_search)
{
    if ((getFlags() & kTQFieldFlagDontSearch) != 0 || string == nullptr || TQStringGetLength(string) == 0)
        return false;
    bool t_shared = (getFlags() & kTQFieldFlagSharedText) != 0;
    // A card the field has no text for holds nothing to find: none is made.
    if (!t_shared && card_id != 0 && !(getOpenCount() != 0 && getCardTexts() != nullptr &&
                                       getCardTexts()->getId() == card_id && getParagraphs() != nullptr))
    {
        TQCardData *t_ring = getCardTexts();
        if (findCardText(t_ring, card_id, false) == nullptr)
            return false;
    }
    TQParagraph *t_first = getCardParagraphs(t_shared ? 0 : card_id);
    if (t_first == nullptr)
        return false;

    int32_t t_from = 0;
    int32_t t_found_start = 0, t_found_end = 0;
    if (continue_search && getFoundRange(false, false, t_found_start, t_found_end))
        t_from = t_found_end;
    TQStringCompareOption t_option = OptionsOf(ctxt);
    int32_t t_offset = 0;
    TQParagraph *t_paragraph = t_first;
    do
    {
        const std::u16string &t_text = t_paragraph->getText();
        int32_t t_length = int32_t(t_text.size());
        int32_t t_search = t_from - t_offset;
        if (t_search <= t_length)
        {
            TQStringRef t_chars = nullptr;
            if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_length),
                                         t_chars))
                return false;
            bool t_hit = false;
            int32_t t_hit_from = 0, t_hit_end = 0;
            uindex_t t_at = uindex_t(std::max(t_search, 0));
            while (!t_hit && t_at <= uindex_t(t_length))
            {
                TQRange t_found{0, 0};
                if (!TQStringFind(t_chars, TQRangeMake(t_at, uindex_t(t_length) - t_at), string, t_option, t_found))
                    break;
                int32_t t_match_from = int32_t(t_found.start);
                int32_t t_match_to = int32_t(t_found.start + t_found.count);
                if (mode < kTQFindModeNormal || mode > kTQFindModeString)
                {
                    // No mode to test: found, and nothing recorded.
                    TQValueRelease(t_chars);
                    return true;
                }
                if (PassesMode(mode, t_text, t_match_from, t_match_to, t_hit_end))
                {
                    t_hit = true;
                    t_hit_from = t_match_from;
                }
                else
                    t_at = uindex_t(t_match_from) + (CodepointAt(t_text, t_match_from) > 0xFFFF ? 2 : 1);
            }
            TQValueRelease(t_chars);
            if (t_hit)
            {
                if (continue_search)
                {
                    TQField *t_previous = TQFieldGetFound();
                    if (t_previous != nullptr && t_previous != this)
                        t_previous->clearFoundText();
                    s_found_start = t_offset + t_hit_from;
                    s_found_length = t_hit_end - t_hit_from;
                    TQFieldSetFound(this);
                    if (getOpenCount() != 0)
                        layerRedrawAll();
                }
                return true;
            }
        }
        t_offset += t_length + 1;
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != t_first);
    return false;
}
