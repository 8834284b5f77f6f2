// The pattern operations over outside text: filter by wildcard over lines,
// items, array keys and elements, matchChunk and matchText, replaceText and
// the exact splits, under the comparison options and delimiters the input
// chooses. Whatever the input each ends cleanly; the native wildcard matcher
// agrees with the foundation's on exact comparisons; what filter keeps
// never grows; matchChunk's positions lie within the text; a split's pieces
// joined by the separator give the text back.
//
// Input: a selector byte (bits 0-2 the operation, bit 3 caseless, bit 4
// normalising, bit 5 the text pieces are UTF-8, bit 6 "without", bit 7 lines
// or keys), a count byte, then pieces ended by zero bytes: the pattern, the
// text, and a delimiter or replacement.
#include "fuzz/fuzz-support.h"

#include "engine/exec/arrays.h"
#include "engine/exec/patterns.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"

#include <vector>

using fuzz::Check;

namespace
{

void CheckWildcardAgreement(TQStringRef text, TQStringRef pattern)
{
    const char_t *t_text = TQStringGetNativeCharPtr(text);
    const char_t *t_pattern = TQStringGetNativeCharPtr(pattern);
    uindex_t t_length = TQStringGetLength(text);
    if (t_text == nullptr || t_pattern == nullptr || memchr(t_text, 0, t_length) != nullptr)
        return;
    bool t_native = TQWildcardMatchNative(t_text, t_length, t_pattern, TQStringGetLength(pattern), false);
    bool t_general = TQStringWildcardMatch(text, TQRangeMake(0, t_length), pattern, kTQStringCompareExact);
    Check(t_native == t_general, "the two wildcard matchers disagree");
}

void FilterText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef delimiter, bool without,
                bool lines)
{
    if (!TQStringIsEmpty(delimiter))
    {
        if (lines)
            ctxt.setLineDelimiter(delimiter);
        else
            ctxt.setItemDelimiter(delimiter);
    }
    TQStringRef t_result = nullptr;
    TQStringsEvalFilterWildcard(ctxt, text, pattern, without, lines, t_result);
    Check(ctxt.isFailed() == (t_result == nullptr), "filter's status and result disagree");
    // Kept chunks are joined by the delimiter as the text had them.
    if (t_result != nullptr && ctxt.options == 0)
        Check(TQStringGetLength(t_result) <= TQStringGetLength(text), "filter made the text longer");
    TQValueRelease(t_result);
}

void FilterArray(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef delimiter, bool without,
                 bool keys)
{
    TQArrayRef t_array = nullptr;
    TQStringRef t_comma = fuzz::NativeText(reinterpret_cast<const uint8_t *>(","), 1);
    TQArraysExecSplit(ctxt, text, TQStringIsEmpty(delimiter) ? ctxt.line_delimiter : delimiter, t_comma, t_array);
    TQValueRelease(t_comma);
    if (t_array == nullptr)
        return;
    TQArrayRef t_result = nullptr;
    TQArraysEvalFilterWildcard(ctxt, t_array, pattern, without, keys, t_result);
    Check(t_result != nullptr, "array filter failed");
    Check(TQArrayGetCount(t_result) <= TQArrayGetCount(t_array), "filter added elements");
    TQValueRelease(t_result);
    TQValueRelease(t_array);
}

// matchChunk's slots hold positions within the text (or nothing); matchText's
// hold pieces of it.
void Match(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, uindex_t count, bool chunk)
{
    std::vector<TQStringRef> t_slots(count, nullptr);
    bool t_match = false;
    if (chunk)
        TQStringsEvalMatchChunk(ctxt, text, pattern, t_slots.data(), count, t_match);
    else
        TQStringsEvalMatchText(ctxt, text, pattern, t_slots.data(), count, t_match);
    if (ctxt.isFailed())
        return;
    for (TQStringRef t_slot : t_slots)
    {
        Check(t_slot != nullptr, "a match left a slot unfilled");
        int32_t t_position = 0;
        if (!chunk)
            Check(TQStringGetLength(t_slot) <= TQStringGetLength(text), "matchText slot too long");
        else if (!TQStringIsEmpty(t_slot))
        {
            Check(t_match && TQTypeConvertStringToLongInteger(t_slot, t_position), "matchChunk slot is no number");
            Check(t_position >= 0 && uindex_t(t_position) <= TQStringGetLength(text) + 1,
                  "matchChunk position outside the text");
        }
        TQValueRelease(t_slot);
    }
}

void ReplaceText(TQExecContext &ctxt, TQStringRef text, TQStringRef pattern, TQStringRef replacement)
{
    TQStringRef t_result = nullptr;
    TQStringsEvalReplaceText(ctxt, text, pattern, replacement, t_result);
    Check(ctxt.isFailed() == (t_result == nullptr), "replaceText's status and result disagree");
    if (t_result != nullptr && TQStringIsEmpty(replacement))
        Check(TQStringGetLength(t_result) <= TQStringGetLength(text), "replacing with nothing made text longer");
    TQValueRelease(t_result);
}

void CheckPieces(TQStringRef text, TQStringRef separator, TQStringRef *pieces, uindex_t count)
{
    Check(count >= 1, "a split gave no piece");
    TQStringRef t_joined = nullptr;
    Check(TQStringMutableCopy(pieces[0], t_joined), "no copy");
    for (uindex_t i = 1; i < count; i++)
        Check(TQStringAppend(t_joined, separator) && TQStringAppend(t_joined, pieces[i]), "no append");
    Check(fuzz::SameText(t_joined, text), "the pieces do not join to the text");
    TQValueRelease(t_joined);
    TQStringPiecesRelease(pieces, count);
}

void Split(TQStringRef text, TQStringRef separator)
{
    TQStringRef *t_pieces = nullptr;
    uindex_t t_count = 0;
    if (!TQStringIsEmpty(separator))
    {
        Check(TQStringSplitByString(text, separator, t_pieces, t_count), "split by text failed");
        CheckPieces(text, separator, t_pieces, t_count);
    }
    // The first character of the separator (a surrogate pair whole).
    codepoint_t t_char = TQStringIsEmpty(separator) ? ',' : TQStringGetCodepointAtIndex(separator, 0);
    unichar_t t_units[2] = {unichar_t(t_char), 0};
    uindex_t t_width = 1;
    if (t_char > 0xFFFF)
    {
        t_units[0] = unichar_t(0xD800 + ((t_char - 0x10000) >> 10));
        t_units[1] = unichar_t(0xDC00 + ((t_char - 0x10000) & 0x3FF));
        t_width = 2;
    }
    TQStringRef t_char_text = nullptr;
    Check(TQStringCreateWithChars(t_units, t_width, t_char_text), "no text");
    Check(TQStringSplitByChar(text, t_char, t_pieces, t_count), "split by character failed");
    CheckPieces(text, t_char_text, t_pieces, t_count);
    TQValueRelease(t_char_text);
}

void SplitArrays(TQExecContext &ctxt, TQStringRef text, TQStringRef delimiter)
{
    TQArrayRef t_array = nullptr;
    TQArraysExecSplit(ctxt, text, delimiter, nullptr, t_array);
    TQValueRelease(t_array);
    t_array = nullptr;
    TQArraysExecSplitAsSet(ctxt, text, delimiter, t_array);
    TQValueRelease(t_array);
    t_array = nullptr;
    TQArraysExecSplitByColumn(ctxt, text, t_array);
    TQValueRelease(t_array);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("patterns_fuzz", size, 1 << 14) || size < 2)
        return 0;
    static const bool s_names = TQPredefinedNamesCreate();
    Check(s_names, "names not made");

    fuzz::Input t_input(data, size);
    uint8_t t_selector = t_input.Byte();
    uindex_t t_count = t_input.Byte() % 24;
    bool t_utf8 = (t_selector & 0x20) != 0;
    TQStringRef t_pattern = fuzz::Text(t_input.Piece(), t_utf8);
    TQStringRef t_text = fuzz::Text(t_input.Piece(), t_utf8);
    TQStringRef t_third = fuzz::Text(t_input.Piece(), t_utf8);

    TQExecContext t_ctxt;
    t_ctxt.setCaseSensitive((t_selector & 0x08) == 0);
    t_ctxt.setFormSensitive((t_selector & 0x10) == 0);
    bool t_without = (t_selector & 0x40) != 0;
    bool t_lines = (t_selector & 0x80) != 0;
    switch (t_selector & 7)
    {
    case 0:
        CheckWildcardAgreement(t_text, t_pattern);
        FilterText(t_ctxt, t_text, t_pattern, t_third, t_without, t_lines);
        break;
    case 1:
        FilterArray(t_ctxt, t_text, t_pattern, t_third, t_without, t_lines);
        break;
    case 2:
    case 3:
        Match(t_ctxt, t_text, t_pattern, t_count, (t_selector & 7) == 2);
        break;
    case 4:
        ReplaceText(t_ctxt, t_text, t_pattern, t_third);
        break;
    case 5:
        Split(t_text, t_pattern);
        break;
    default:
        SplitArrays(t_ctxt, t_text, t_pattern);
        break;
    }
    TQValueRelease(t_pattern);
    TQValueRelease(t_text);
    TQValueRelease(t_third);
    return fuzz::Finish();
}
