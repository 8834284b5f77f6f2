// Text chunks: locating, counting, narrowing marks and the iterators.
#include "engine/exec/text-chunks.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/random.h"
#include "engine/runtime/script-state.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/lexer.h"
#include "foundation/string-chars.h"
#include "foundation/string-split.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{

// This and the paragraph separator are single units, which lets LocateParagraphs step past either
// by adding 1.
constexpr unichar_t kLineFeed = 0x000A;
constexpr unichar_t kParagraphSeparator = 0x2029;

bool IsWhitespaceAt(TQStringRef text, uindex_t index)
{
    return TQUnicodeIsWhitespace(TQStringGetCharAtIndex(text, index));
}

// The engine's "en_US" text locale; the default locale until start-up made it.
TQLocaleRef EngineLocale()
{
    return g_text_locales[0];
}

TQStringRef DelimiterFor(const TQExecContext &ctxt, uint32_t chunk_type)
{
    // Every type except item gets the line delimiter, so only kTQChunkLine and kTQChunkItem make
    // sense here; TQChunksLocateInRange and TQChunksPadMark let no other type through.
    return chunk_type == kTQChunkItem ? ctxt.item_delimiter : ctxt.line_delimiter;
}

bool FindDelimiter(TQStringRef text, uindex_t from, uindex_t end, TQStringRef delimiter, TQStringCompareOption option,
                   TQRange &r_found)
{
    // An empty range or delimiter counts as nothing found, which makes the rest of the range one
    // chunk. The first test also keeps the unsigned end - from below from wrapping round.
    if (from >= end || delimiter == nullptr || TQStringGetLength(delimiter) == 0)
        return false;
    return TQStringFind(text, TQRangeMake(from, end - from), delimiter, option, r_found);
}

// The nearer of a line feed and a paragraph separator in [from, end); end
// when there is neither.
uindex_t FindParagraphEnd(TQStringRef text, uindex_t from, uindex_t end)
{
    for (uindex_t i = from; i < end; i++)
    {
        unichar_t t_unit = TQStringGetCharAtIndex(text, i);
        if (t_unit == kLineFeed || t_unit == kParagraphSeparator)
            return i;
    }
    return end;
}

// Past one word and, unless told otherwise, the white space after it.
uindex_t SkipWord(TQExecContext &ctxt, TQStringRef text, uindex_t at, uindex_t end, bool skip_space)
{
    uindex_t t_at = TQTextChunkFindWordEnd(text, at, end, ctxt.line_delimiter, TQChunksGetCompareOption(ctxt));
    // LocateWords passes false for the last word of a run, so that the run ends at the word and
    // not at the start of the next one.
    if (skip_space)
        while (t_at < end && IsWhitespaceAt(text, t_at))
            t_at++;
    return t_at;
}

// A delimiter of one unit up to 0x40 compares exactly under every option:
// the string finds it by unit, from an index of its offsets when it has one.
void LocateByUnit(TQStringRef text, unichar_t unit, uindex_t range_start, uindex_t end, uindex_t first,
                  uindex_t count, uindex_t &r_start, uindex_t &r_finish, uindex_t &r_missing, bool &r_before,
                  bool &r_after)
{
    TQRange t_range = TQRangeMake(range_start, end - range_start);
    uindex_t t_at = range_start;
    r_before = false;
    if (first != 0)
    {
        // Skipping first chunks means finding the delimiter with zero-based index first - 1. In
        // "a,b,c" with first 1 and count 1, the comma at 1 gives a start of 2, and the second
        // search finds the comma at 3 as the finish, leaving "b".
        uindex_t t_offset;
        if (TQStringFindNthUnit(text, unit, t_range, first - 1, t_offset))
        {
            t_at = t_offset + 1;
            r_before = true;
        }
        else
        {
            // After a failed search t_offset is read as the number of delimiters that were found.
            // For "a,b" with first 3 that is 1, so 2 are missing, the same as the loop in
            // LocateDelimited would report.
            r_missing = first - t_offset;
            t_at = end;
        }
    }
    r_start = t_at;
    uindex_t t_offset;
    // This search begins at the run's start, so index count - 1 is the delimiter that closes the
    // run. t_offset is a position only when r_after is true; otherwise the run reaches to end.
    r_after = t_at < end &&
              TQStringFindNthUnit(text, unit, TQRangeMake(t_at, end - t_at), count == 0 ? 0 : count - 1, t_offset);
    r_finish = r_after ? t_offset : end;
}

void LocateDelimited(TQExecContext &ctxt, TQStringRef text, uindex_t range_start, uindex_t end, uint32_t chunk_type,
                     uindex_t first, uindex_t count, bool adjust, uindex_t &r_start, uindex_t &r_finish,
                     uindex_t &r_missing)
{
    TQStringRef t_delimiter = DelimiterFor(ctxt, chunk_type);
    TQStringCompareOption t_option = TQChunksGetCompareOption(ctxt);
    uindex_t p = range_start;
    uindex_t t_before_length = 0;
    uindex_t t_after_length = 0;
    if (t_delimiter != nullptr && TQStringGetLength(t_delimiter) == 1 && TQStringGetCharAtIndex(t_delimiter, 0) <= 0x40)
    {
        bool t_before, t_after;
        LocateByUnit(text, TQStringGetCharAtIndex(t_delimiter, 0), range_start, end, first, count, r_start, r_finish,
                     r_missing, t_before, t_after);
        t_before_length = t_before ? 1 : 0;
        t_after_length = t_after ? 1 : 0;
    }
    else
    {
        // Each pass steps over one delimiter by the length of the match itself, not of the
        // delimiter, and keeps that length for the adjustment at the end.
        for (uindex_t i = 0; i < first; i++)
        {
            TQRange t_found;
            if (!FindDelimiter(text, p, end, t_delimiter, t_option, t_found))
            {
                // Exactly i delimiters were found before this one failed, so first - i would have
                // to be added for the chunk to exist; TQChunksPadMark inserts that many.
                r_missing = first - i;
                p = end;
                break;
            }
            p = t_found.start + t_found.count;
            t_before_length = t_found.count;
        }
        r_start = p;
        // A trailing delimiter also leads here: with the delimiter "--", "a--" and first 1 give an
        // empty chunk at 3 with nothing missing.
        if (p >= end)
            r_finish = end;
        else
            for (uindex_t k = 1;; k++)
            {
                TQRange t_found;
                if (!FindDelimiter(text, p, end, t_delimiter, t_option, t_found))
                {
                    r_finish = end;
                    break;
                }
                // k numbers the chunks of the run. Delimiters between them are passed over and
                // stay inside the run, while the one after the last chunk ends it and is left out.
                if (k >= count)
                {
                    r_finish = t_found.start;
                    t_after_length = t_found.count;
                    break;
                }
                p = t_found.start + t_found.count;
            }
    }
    if (!adjust)
        return;
    // With the delimiter "--", chunk 2 of "a--b--c" is 3 to 4 and grows to 3 to 6, while the last
    // chunk, 6 to 7, has none after it and grows backwards to 4. Removing either takes exactly one
    // delimiter away. With chunks missing, r_start is just the end of the range and no delimiter
    // need lie before it, so it must not move back.
    if (r_finish < end)
        r_finish += t_after_length;
    else if (r_start > range_start && r_missing == 0)
        r_start -= t_before_length;
}

void LocateParagraphs(TQStringRef text, uindex_t range_start, uindex_t end, uindex_t first, uindex_t count, bool adjust,
                      uindex_t &r_start, uindex_t &r_finish, uindex_t &r_missing)
{
    // Paragraphs begin after line feeds only; a paragraph separator ends one
    // but starts no new one.
    uindex_t p = range_start;
    uindex_t t_skipped = 0;
    for (; t_skipped < first; t_skipped++)
    {
        uindex_t t_found;
        // The p >= end test must come first, because end - p is unsigned. When the line feeds run
        // out, r_missing is the number still needed, as for lines.
        if (p >= end ||
            !TQStringFirstIndexOfCharInRange(text, kLineFeed, TQRangeMake(p, end - p), kTQStringCompareExact, t_found))
        {
            r_missing = first - t_skipped;
            p = end;
            break;
        }
        p = t_found + 1;
    }
    r_start = p;
    bool t_separated = false;
    if (p >= end)
        r_finish = end;
    else
        for (uindex_t k = 1;; k++)
        {
            uindex_t t_end = FindParagraphEnd(text, p, end);
            // Inside a run of several paragraphs a separator does count as an end, so k moves on
            // past it. Reaching end stops the loop whatever count is left.
            if (t_end >= end || k >= count)
            {
                r_finish = t_end;
                t_separated = t_end < end;
                break;
            }
            p = t_end + 1;
        }
    if (!adjust)
        return;
    // One unit is enough, since either paragraph ending is a single unit. Going backwards is right
    // only when nothing was missing, because r_start then directly follows a line feed.
    if (r_finish < end && t_separated)
        r_finish += 1;
    else if (r_start > range_start && r_missing == 0)
        r_start -= 1;
}

void LocateBreaks(TQStringRef text, uindex_t range_start, uindex_t end, uint32_t chunk_type, uindex_t first,
                  uindex_t count, uindex_t &r_start, uindex_t &r_finish)
{
    // Set first so that each failure below yields an empty run at the end of the range.
    r_start = r_finish = end;
    TQStringRef t_range;
    // The mapping functions number the breaks of the whole string they are given, so the range is
    // copied out and range_start is added back to the result.
    if (!TQStringCopySubstring(text, TQRangeMake(range_start, end - range_start), t_range))
        return;
    TQRange t_units;
    bool t_mapped = chunk_type == kTQChunkSentence
                        ? TQStringMapSentenceIndices(t_range, EngineLocale(), first, count, t_units)
                        : TQStringMapTrueWordIndices(t_range, EngineLocale(), first, count, t_units);
    TQValueRelease(t_range);
    if (!t_mapped)
        return;
    r_start = range_start + t_units.start;
    r_finish = r_start + t_units.count;
}

void LocateWords(TQExecContext &ctxt, TQStringRef text, uindex_t range_start, uindex_t end, uindex_t first,
                 uindex_t count, uindex_t &r_start, uindex_t &r_finish)
{
    uindex_t p = range_start;
    // White space before the first word belongs to no word, so it is passed before counting
    // begins.
    while (p < end && IsWhitespaceAt(text, p))
        p++;
    // In "one two three" with first 1 and count 2, skipping "one" and its space puts the start at
    // 4. The next loop passes "two" with its space to 8, then "three" without any to 13, giving 4
    // to 13.
    for (uindex_t i = 0; i < first && p < end; i++)
        p = SkipWord(ctxt, text, p, end, true);
    r_start = std::min(p, end);
    // Words can arrive with a count of 0, unlike lines or items. They then get an empty run where
    // the word would start, not at the start of the text.
    if (count > 0 && p < end)
    {
        for (uindex_t i = 0; i < count && p < end; i++)
            p = SkipWord(ctxt, text, p, end, i + 1 < count);
        r_finish = std::min(p, end);
    }
    else
        r_finish = r_start;
}

// A lexer reading a text with error recording suppressed while it lives.
class QuietLexer
{
public:
    // A count and not a flag, so that suppression by an outer caller is still in force after this
    // object is gone.
    QuietLexer() { TQErrorLockCount += 1; }
    ~QuietLexer()
    {
        // Finalized while the lock still holds, so nothing the lexer does on the way out is
        // recorded as an error.
        m_lexer.finalize();
        TQErrorLockCount -= 1;
    }
    // A copy would lower TQErrorLockCount a second time for one increase.
    QuietLexer(const QuietLexer &) = delete;
    QuietLexer &operator=(const QuietLexer &) = delete;
    [[nodiscard]] bool start(TQStringRef text) { return m_lexer.initWithString(text); }
    // The end of the text and a reading error both answer false; callers treat them alike.
    bool next()
    {
        TQSymbolType t_type;
        return m_lexer.nextSkippingEols(t_type) == kTQLexToken;
    }
    TQScriptLexer &get() { return m_lexer; }

private:
    TQScriptLexer m_lexer;
};

void LocateTokens(TQStringRef text, uindex_t range_start, uindex_t end, uindex_t first, uindex_t count,
                  uindex_t &r_start, uindex_t &r_finish)
{
    // A text that cannot be read, or has too few tokens to reach first, leaves this empty run at
    // the end.
    r_start = r_finish = end;
    TQStringRef t_range;
    if (!TQStringCopySubstring(text, TQRangeMake(range_start, end - range_start), t_range))
        return;
    {
        // The inner block makes the lexer go before t_range is released, so it never outlives the
        // text it reads.
        QuietLexer t_lexer;
        if (t_lexer.start(t_range) && t_lexer.next())
        {
            bool t_more = true;
            for (uindex_t i = 0; i < first && t_more; i++)
                t_more = t_lexer.next();
            // The lexer now stands on the first wanted token. For "a + b" with first 1 and count
            // 2, the start is 2; one more step reaches "b" at 4 with length 1, so the finish is 5.
            if (t_more)
            {
                r_start = range_start + t_lexer.get().getTokenOffset();
                for (uindex_t i = 1; i < count && t_more; i++)
                    t_more = t_lexer.next();
                r_finish = range_start + t_lexer.get().getTokenOffset() + t_lexer.get().getTokenLength();
            }
        }
    }
    TQValueRelease(t_range);
}

void LocateUnits(TQStringRef text, uindex_t range_start, uindex_t end, uint32_t chunk_type, uindex_t first,
                 uindex_t count, uindex_t &r_start, uindex_t &r_finish)
{
    TQStringUnitKind t_kind = chunk_type == kTQChunkChar ? kTQStringUnitKindGrapheme : kTQStringUnitKindCodepoint;
    bool t_plain = t_kind == kTQStringUnitKindGrapheme ? TQStringIsTrivial(text) : TQStringIsBasic(text);
    // Here each character or codepoint is one unit, so positions are plain sums and no copy is
    // made. They may run past end; TQChunksLocateInRange clips them afterwards.
    if (t_plain)
    {
        r_start = range_start + first;
        r_finish = r_start + count;
        return;
    }
    r_start = r_finish = end;
    TQStringRef t_range;
    if (!TQStringCopySubstring(text, TQRangeMake(range_start, end - range_start), t_range))
        return;
    TQRange t_units;
    // The answer is in units relative to the copied range, hence the added range_start.
    if (TQStringMapIndices(t_range, t_kind, TQRangeMake(first, count), t_units))
    {
        r_start = range_start + t_units.start;
        r_finish = r_start + t_units.count;
    }
    TQValueRelease(t_range);
}

void WriteBadExtents(TQExecContext &ctxt)
{
    fputs("TQChunk: ERROR bad extents\n", stderr);
    // Writing the line alone would not stop the caller: the error in ctxt is what
    // TQChunksNarrowMarkByOrdinal tests before it locates anything.
    ctxt.throwError(kTQExecErrorChunkBadExtents);
}

// The current range of a mark: (min, absolute difference).
TQRange MarkRange(const TQTextMark &mark)
{
    // A mark may run backwards: start 7 and finish 3 give the range at 3 with length 4. An
    // unordered subtraction would wrap round.
    return mark.start <= mark.finish ? TQRangeMake(mark.start, mark.finish - mark.start)
                                     : TQRangeMake(mark.finish, mark.start - mark.finish);
}

index_t CountCodeunits(void *info)
{
    // Capped so that the cast to the signed index_t cannot turn a huge range negative.
    return index_t(std::min<uindex_t>(static_cast<const TQRange *>(info)->count, uindex_t(INT32_MAX)));
}

// Rule 1 of chunk numbers over the chunks of the range.
void ResolveNumbers(TQExecContext &ctxt, TQStringRef text, uint32_t chunk_type, TQRange range, int32_t first,
                    int32_t last, uindex_t &r_first, uindex_t &r_count)
{
    // The structure points at locals and parameters of this call, so it must not be kept beyond
    // the resolving below. Code units skip it, because their number is simply the length of the
    // range.
    TQChunksCountInfo t_info = {&ctxt, text, chunk_type, &range};
    bool t_units = chunk_type == kTQChunkCodeunit;
    // Non-strict resolution cannot fail.
    (void)TQTextChunkResolveRange(t_units ? CountCodeunits : TQChunksCountCallback,
                                  t_units ? static_cast<void *>(&range) : static_cast<void *>(&t_info), nullptr,
                                  first, last, false, false, false, r_first, r_count);
}

void LocateAndPad(TQExecContext &ctxt, uint32_t chunk_type, TQRange range, uindex_t first, uindex_t count, bool pad,
                  bool include_delimiter, bool further_levels, TQTextMark &x_mark)
{
    // The cast requires a mark that still holds a string; one that MarkAsData has already turned
    // into data must not come here.
    TQStringRef t_text = static_cast<TQStringRef>(x_mark.text);
    uindex_t t_missing = 0;
    // The results go straight into x_mark.start and x_mark.finish, so the old extent has to come
    // in as the separate copy in range.
    TQChunksLocateInRange(ctxt, t_text, range.start, range.count, chunk_type, first, count, x_mark.start,
                          x_mark.finish, include_delimiter, further_levels, t_missing);
    if (pad && (chunk_type == kTQChunkLine || chunk_type == kTQChunkItem))
        TQChunksPadMark(ctxt, chunk_type, t_missing, x_mark);
}

// The text of a mark as data, converted when it is still a string.
bool MarkAsData(TQExecContext &ctxt, TQTextMark &x_mark)
{
    // Data is kept as it is, so byte narrowing can be repeated on one mark without converting
    // again.
    if (x_mark.text != nullptr && TQValueGetTypeCode(x_mark.text) == kTQValueTypeCodeData)
        return true;
    TQDataRef t_data;
    // The old text is released only after the conversion has worked, so a failure leaves the mark
    // unchanged. A mark without text is treated as empty.
    if (!ctxt.convertToData(x_mark.text != nullptr ? x_mark.text : kTQEmptyString, t_data))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    if (x_mark.text != nullptr)
        TQValueRelease(x_mark.text);
    // The mark takes over the reference to t_data. Its start and finish are not recalculated, so
    // they now count bytes.
    x_mark.text = t_data;
    return true;
}

}  // namespace

uint32_t TQChunkTypeToIteratorType(uint32_t chunk_type)
{
    // The script side and the iterators number chunk types separately, so a value must pass
    // through here and not be cast directly.
    switch (chunk_type)
    {
    case kTQChunkLine:
        return kTQChunkTypeLine;
    case kTQChunkParagraph:
        return kTQChunkTypeParagraph;
    case kTQChunkSentence:
        return kTQChunkTypeSentence;
    case kTQChunkItem:
        return kTQChunkTypeItem;
    case kTQChunkWord:
        return kTQChunkTypeWord;
    case kTQChunkTrueWord:
        return kTQChunkTypeTrueWord;
    case kTQChunkToken:
        return kTQChunkTypeToken;
    case kTQChunkChar:
        return kTQChunkTypeCharacter;
    case kTQChunkCodepoint:
        return kTQChunkTypeCodepoint;
    case kTQChunkCodeunit:
        return kTQChunkTypeCodeunit;
    default:
        return 10;
    }
}

TQStringCompareOption TQChunksGetCompareOption(const TQExecContext &ctxt)
{
    // The mask drops the bits of ctxt.options that have no part in comparing strings.
    return TQStringCompareOption(ctxt.options & kTQStringCompareCaselessNormalized);
}

void TQTextMarkClear(TQTextMark &x_mark)
{
    if (x_mark.text != nullptr)
        TQValueRelease(x_mark.text);
    // Resetting the whole mark also replaces the pointer that was just released.
    x_mark = TQTextMark();
}

////////////////////////////////////////////////////////////////////////////////
// Locating and counting

void TQChunksLocateInRange(TQExecContext &ctxt, TQStringRef text, uindex_t range_start, uindex_t range_length,
                           uint32_t chunk_type, uindex_t first, uindex_t count, uindex_t &r_start,
                           uindex_t &r_finish, bool include_delimiter, bool further_levels, uindex_t &r_missing)
{
    // The locators write r_missing only when chunks run out, so it has to be 0 beforehand.
    r_missing = 0;
    uindex_t t_length = TQStringGetLength(text);
    // Taking the minimum before adding avoids overflow when range_length is very large. For a text
    // of 10 units, start 4 and length 100 give an end of 10.
    uindex_t t_end = range_start >= t_length ? t_length : range_start + std::min(range_length, t_length - range_start);
    if (chunk_type != kTQChunkWord && chunk_type != kTQChunkChar && count == 0)
    {
        // An empty run of these types sits at the start of the whole text.
        r_start = r_finish = 0;
        return;
    }
    if (t_end == 0)
    {
        r_start = r_finish = 0;
        r_missing = first;
        return;
    }
    // From here range_start <= t_end holds, which the locators need for their unsigned end -
    // range_start.
    range_start = std::min(range_start, t_end);
    // A delimiter is taken along only at the last level; while further levels follow, the mark
    // must cover just the chunk in which they search.
    bool t_adjust = include_delimiter && !further_levels;
    switch (chunk_type)
    {
    case kTQChunkLine:
    case kTQChunkItem:
        LocateDelimited(ctxt, text, range_start, t_end, chunk_type, first, count, t_adjust, r_start, r_finish,
                        r_missing);
        break;
    case kTQChunkParagraph:
        LocateParagraphs(text, range_start, t_end, first, count, t_adjust, r_start, r_finish, r_missing);
        break;
    case kTQChunkSentence:
    case kTQChunkTrueWord:
        LocateBreaks(text, range_start, t_end, chunk_type, first, count, r_start, r_finish);
        break;
    case kTQChunkWord:
        LocateWords(ctxt, text, range_start, t_end, first, count, r_start, r_finish);
        if (t_adjust)
        {
            // In "one two" the first word grows from 0 to 3 into 0 to 4. The second has no space
            // after it and so takes the one before, growing from 4 to 7 into 3 to 7.
            while (r_finish < t_end && IsWhitespaceAt(text, r_finish))
                r_finish++;
            if (r_finish >= t_end)
                while (r_start > range_start && IsWhitespaceAt(text, r_start - 1))
                    r_start--;
            // The clipping at the end can be skipped: LocateWords keeps both positions within
            // t_end, and the loops above do not pass it.
            return;
        }
        // Bounded by r_start, so an empty run stays where it is and does not creep backwards.
        while (r_finish > r_start && IsWhitespaceAt(text, r_finish - 1))
            r_finish--;
        break;
    case kTQChunkToken:
        LocateTokens(text, range_start, t_end, first, count, r_start, r_finish);
        break;
    case kTQChunkChar:
    case kTQChunkCodepoint:
        LocateUnits(text, range_start, t_end, chunk_type, first, count, r_start, r_finish);
        break;
    default:
        // Code units need no search, and the sum may pass the end of the range.
        r_start = range_start + first;
        r_finish = r_start + count;
        break;
    }
    // Makes a chunk past the end an empty run there: character 8 of "abc" comes out as 7 to 8 and
    // becomes 3 to 3.
    r_start = std::min(r_start, t_end);
    r_finish = std::min(r_finish, t_end);
}

void TQChunksCountInRange(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef text, uindex_t range_start,
                          uindex_t range_length, uindex_t &r_count)
{
    r_count = 0;
    uindex_t t_length = TQStringGetLength(text);
    if (range_length == 0 || range_start >= t_length)
        return;
    // When the text allows the type to be simplified to code units, the count is just the clipped
    // length and no iterator is needed.
    TQChunkType t_simple = TQTextChunkSimplifyType(text, TQChunkType(TQChunkTypeToIteratorType(chunk_type)));
    if (t_simple == kTQChunkTypeCodeunit)
    {
        r_count = std::min(range_length, t_length - range_start);
        return;
    }
    TQTextChunkIterator *t_iterator = TQChunksCreateIteratorInRange(ctxt, text, range_start, range_length, chunk_type);
    // The count stays 0 and ctxt gets no error, so a caller cannot tell this from a text without
    // chunks.
    if (t_iterator == nullptr)
        return;
    // Counting steps the iterator through its chunks, so it is used up and can only be deleted.
    r_count = t_iterator->countChunks();
    delete t_iterator;
}

void TQChunksCount(TQExecContext &ctxt, uint32_t chunk_type, TQStringRef text, uindex_t &r_count)
{
    TQChunksCountInRange(ctxt, chunk_type, text, 0, TQStringGetLength(text), r_count);
}

index_t TQChunksCountCallback(void *info)
{
    const TQChunksCountInfo *t_info = static_cast<const TQChunksCountInfo *>(info);
    uindex_t t_count;
    // A null range means the whole text. The pointers in the structure are borrowed and need to
    // last only for this call.
    if (t_info->range != nullptr)
        TQChunksCountInRange(*t_info->ctxt, t_info->chunk_type, t_info->text, t_info->range->start,
                             t_info->range->count, t_count);
    else
        TQChunksCount(*t_info->ctxt, t_info->chunk_type, t_info->text, t_count);
    // A count too large for index_t is answered with -1, where CountCodeunits caps it instead.
    return t_count > uindex_t(INT32_MAX) ? -1 : index_t(t_count);
}

////////////////////////////////////////////////////////////////////////////////
// Narrowing

void TQChunksNarrowMarkByRange(TQExecContext &ctxt, uint32_t chunk_type, int32_t first, int32_t last, bool pad,
                               bool include_delimiter, bool further_levels, TQTextMark &x_mark)
{
    // Chunk numbers are resolved and located within the mark's present extent, which is how nested
    // chunks narrow step by step.
    TQRange t_range = MarkRange(x_mark);
    uindex_t t_first, t_count;
    ResolveNumbers(ctxt, static_cast<TQStringRef>(x_mark.text), chunk_type, t_range, first, last, t_first, t_count);
    LocateAndPad(ctxt, chunk_type, t_range, t_first, t_count, pad, include_delimiter, further_levels, x_mark);
}

void TQChunksNarrowMarkByOrdinal(TQExecContext &ctxt, uint32_t chunk_type, uint32_t ordinal, bool pad,
                                 bool include_delimiter, bool further_levels, TQTextMark &x_mark)
{
    TQRange t_range = MarkRange(x_mark);
    uindex_t t_first = 0, t_count = 0;
    if (ordinal >= kTQChunkFirst && ordinal <= kTQChunkTenth)
    {
        // Relies on the ordinals from first to tenth having consecutive values; the result is
        // zero-based. Nothing is counted here, so a line or item past the end can still be reached
        // by padding.
        t_first = ordinal - kTQChunkFirst;
        t_count = 1;
    }
    else if (ordinal == kTQChunkLast || ordinal == kTQChunkMiddle || ordinal == kTQChunkAny)
    {
        uindex_t t_total;
        TQChunksCountInRange(ctxt, chunk_type, static_cast<TQStringRef>(x_mark.text), t_range.start, t_range.count,
                             t_total);
        // Without any chunks both numbers stay 0, and an empty run is located instead of a last or
        // middle chunk.
        if (t_total != 0)
        {
            t_count = 1;
            // With 5 chunks, last is index 4 and middle is 2; with 4 chunks, middle is also 2, the
            // later of the two in the centre. The random number is used as an index and so has to
            // lie below t_total.
            t_first = ordinal == kTQChunkLast     ? t_total - 1
                      : ordinal == kTQChunkMiddle ? t_total / 2
                                                  : uindex_t(TQRandomScaledInteger(int32_t(t_total)));
        }
    }
    else
        WriteBadExtents(ctxt);
    // Stops after bad extents, and after an error that was already there, with the mark unchanged.
    if (ctxt.isFailed())
        return;
    LocateAndPad(ctxt, chunk_type, t_range, t_first, t_count, pad, include_delimiter, further_levels, x_mark);
}

// Each use defines a pair of functions that only fix the chunk type; Lines gives
// TQChunksNarrowMarkToLinesByRange and TQChunksNarrowMarkToLinesByOrdinal. A change of behaviour
// belongs in the two general functions above.
#define TQ_CHUNKS_DEFINE_NARROW(Name, Type)                                                                       \
    void TQChunksNarrowMarkTo##Name##ByRange(TQExecContext &ctxt, int32_t first, int32_t last, bool pad,          \
                                             bool include_delimiter, bool further_levels, TQTextMark &x_mark)    \
    {                                                                                                             \
        TQChunksNarrowMarkByRange(ctxt, Type, first, last, pad, include_delimiter, further_levels, x_mark);       \
    }                                                                                                             \
    void TQChunksNarrowMarkTo##Name##ByOrdinal(TQExecContext &ctxt, uint32_t ordinal, bool pad,                   \
                                               bool include_delimiter, bool further_levels, TQTextMark &x_mark)  \
    {                                                                                                             \
        TQChunksNarrowMarkByOrdinal(ctxt, Type, ordinal, pad, include_delimiter, further_levels, x_mark);         \
    }
TQ_CHUNKS_DEFINE_NARROW(Lines, kTQChunkLine)
TQ_CHUNKS_DEFINE_NARROW(Paragraphs, kTQChunkParagraph)
TQ_CHUNKS_DEFINE_NARROW(Sentences, kTQChunkSentence)
TQ_CHUNKS_DEFINE_NARROW(Items, kTQChunkItem)
TQ_CHUNKS_DEFINE_NARROW(Words, kTQChunkWord)
TQ_CHUNKS_DEFINE_NARROW(TrueWords, kTQChunkTrueWord)
TQ_CHUNKS_DEFINE_NARROW(Tokens, kTQChunkToken)
TQ_CHUNKS_DEFINE_NARROW(Chars, kTQChunkChar)
TQ_CHUNKS_DEFINE_NARROW(Codepoints, kTQChunkCodepoint)
TQ_CHUNKS_DEFINE_NARROW(Codeunits, kTQChunkCodeunit)
#undef TQ_CHUNKS_DEFINE_NARROW

void TQChunksNarrowMarkToBytesByRange(TQExecContext &ctxt, int32_t first, int32_t last, TQTextMark &x_mark)
{
    if (!MarkAsData(ctxt, x_mark))
        return;
    TQRange t_range = MarkRange(x_mark);
    uindex_t t_length = TQDataGetLength(static_cast<TQDataRef>(x_mark.text));
    // Clips the range to the data before numbers are resolved against it. The comparison comes
    // first because t_length - t_range.start would wrap for a start past the end.
    TQRange t_bytes = TQRangeMake(t_range.start, t_range.start >= t_length
                                                     ? 0
                                                     : std::min(t_range.count, t_length - t_range.start));
    uindex_t t_first, t_count;
    (void)TQTextChunkResolveRange(CountCodeunits, &t_bytes, nullptr, first, last, false, false, false, t_first,
                                  t_count);
    // t_first counts from the start of the old range, so bytes taken from an already narrowed mark
    // stay inside it.
    x_mark.start = t_range.start + t_first;
    x_mark.finish = x_mark.start + t_count;
}

bool TQChunksNarrowMarkToBytesByOrdinal(TQExecContext &ctxt, uint32_t ordinal, TQTextMark &x_mark)
{
    if (!MarkAsData(ctxt, x_mark))
        return false;
    TQRange t_range = MarkRange(x_mark);
    uindex_t n = t_range.count;
    uindex_t t_index;
    if (ordinal >= kTQChunkFirst && ordinal <= kTQChunkTenth)
        t_index = ordinal - kTQChunkFirst;
    else if (ordinal == kTQChunkLast || ordinal == kTQChunkMiddle || ordinal == kTQChunkAny)
    {
        // An empty range has no last, middle or random byte. The mark collapses and the answer is
        // false, but without an error in ctxt, unlike the unknown ordinal below.
        if (n == 0)
        {
            x_mark.start = x_mark.finish = t_range.start;
            return false;
        }
        // For 5 bytes, last gives 4 and middle gives 2. The cap keeps the cast to int32_t from
        // turning negative.
        t_index = ordinal == kTQChunkLast     ? n - 1
                  : ordinal == kTQChunkMiddle ? n / 2
                                              : uindex_t(TQRandomScaledInteger(int32_t(std::min<uindex_t>(n, INT32_MAX))));
    }
    else
    {
        WriteBadExtents(ctxt);
        x_mark.start = x_mark.finish = t_range.start;
        return false;
    }
    x_mark.start = t_range.start + t_index;
    x_mark.finish = x_mark.start + 1;
    return true;
}

void TQChunksPadMark(TQExecContext &ctxt, uint32_t chunk_type, uindex_t missing, TQTextMark &x_mark)
{
    // Other types cannot be padded, and with nothing missing the text is not copied at all.
    if ((chunk_type != kTQChunkLine && chunk_type != kTQChunkItem) || missing == 0)
        return;
    TQStringRef t_delimiter = DelimiterFor(ctxt, chunk_type);
    TQStringRef t_mutable;
    if (!TQStringMutableCopyAndRelease(static_cast<TQStringRef>(x_mark.text), t_mutable))
    {
        x_mark.text = nullptr;
        ctxt.status = kTQExecStatusError;
        return;
    }
    // The old reference went to the mutable copy, so the mark must not keep it; a failure below
    // then leaves a null text and not a stale pointer.
    x_mark.text = nullptr;
    bool t_ok = true;
    for (uindex_t i = 0; t_ok && i < missing; i++)
        t_ok = TQStringInsert(t_mutable, x_mark.finish, t_delimiter);
    TQStringRef t_result;
    if (!t_ok || !TQStringCopyAndRelease(t_mutable, t_result))
    {
        if (!t_ok)
            TQValueRelease(t_mutable);
        ctxt.status = kTQExecStatusError;
        return;
    }
    x_mark.text = t_result;
    // Measured in units, so two missing delimiters of 2 units each make 4. The mark moves behind
    // them, to where the wanted chunk begins.
    uindex_t t_grown = missing * TQStringGetLength(t_delimiter);
    x_mark.start += t_grown;
    x_mark.finish += t_grown;
    // Added up, not set, because several levels of narrowing may each pad the same mark.
    x_mark.added += t_grown;
}

void TQChunksCopyMarkedText(TQExecContext &ctxt, TQStringRef string, uindex_t start, uindex_t finish,
                            TQStringRef &r_string)
{
    r_string = nullptr;
    // No text gives a null result without an error; callers must tell that from a failure by
    // ctxt.status.
    if (string == nullptr)
        return;
    uindex_t t_length = TQStringGetLength(string);
    // Accepts a backwards mark and one past the end: start 7 and finish 3 in a text of 5 units
    // copy 3 to 5.
    uindex_t t_from = std::min(std::min(start, finish), t_length);
    uindex_t t_to = std::min(std::max(start, finish), t_length);
    if (!TQStringCopySubstring(string, TQRangeMake(t_from, t_to - t_from), r_string))
    {
        r_string = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

void TQChunksCopyMarkedData(TQExecContext &ctxt, TQDataRef data, uindex_t start, uindex_t finish, TQDataRef &r_data)
{
    r_data = nullptr;
    if (data == nullptr)
        return;
    uindex_t t_length = TQDataGetLength(data);
    // Ordering and clipping keep t_to - t_from from wrapping, as for text, but the positions count
    // bytes.
    uindex_t t_from = std::min(std::min(start, finish), t_length);
    uindex_t t_to = std::min(std::max(start, finish), t_length);
    if (!TQDataCopyRange(data, t_from, t_to - t_from, r_data))
    {
        r_data = nullptr;
        ctxt.status = kTQExecStatusError;
    }
}

////////////////////////////////////////////////////////////////////////////////
// Iterators

struct TQTextChunkIteratorToken::Lexer
{
    // The type is complete only from here on, so the code that creates, uses or deletes it has to
    // come after this point.
    TQScriptLexer lexer;
};

TQTextChunkIteratorToken::TQTextChunkIteratorToken(TQStringRef string)
    : TQTextChunkIterator(string, kTQChunkTypeToken)
{
}

TQTextChunkIteratorToken::~TQTextChunkIteratorToken()
{
    // Null when start() was never called or when next() has already reached the end and freed the
    // lexer.
    if (m_lexer != nullptr)
    {
        m_lexer->lexer.finalize();
        delete m_lexer;
    }
}

bool TQTextChunkIteratorToken::start()
{
    // Call this once, before next(): a second call would overwrite the pointer. If the text cannot
    // be set, m_lexer stays non-null and the destructor clears it up.
    m_lexer = new (std::nothrow) Lexer;
    return m_lexer != nullptr && m_lexer->lexer.initWithString(m_string);
}

bool TQTextChunkIteratorToken::next()
{
    if (m_lexer == nullptr)
        return false;
    // The lock covers just this one read, so errors the script raises between two steps are still
    // recorded. QuietLexer, by contrast, holds it for its whole life.
    TQErrorLockCount += 1;
    TQSymbolType t_type;
    TQLexResult t_read = m_lexer->lexer.nextSkippingEols(t_type);
    TQErrorLockCount -= 1;
    if (t_read != kTQLexToken)
    {
        // Stays finished: the lexer may not be read past its end.
        m_lexer->lexer.finalize();
        delete m_lexer;
        m_lexer = nullptr;
        return false;
    }
    // Positions are relative to the string given to the constructor, which may be only a part of
    // the text.
    m_start = m_lexer->lexer.getTokenOffset();
    m_length = m_lexer->lexer.getTokenLength();
    return true;
}

namespace
{

TQTextChunkIterator *MakeTokenIterator(TQStringRef text)
{
    TQTextChunkIteratorToken *t_iterator = new (std::nothrow) TQTextChunkIteratorToken(text);
    // The constructor cannot report failure, so start() does. Deleting a half-started iterator
    // also finalizes its lexer, and the caller sees only null.
    if (t_iterator != nullptr && !t_iterator->start())
    {
        delete t_iterator;
        t_iterator = nullptr;
    }
    return t_iterator;
}

}  // namespace

TQTextChunkIterator *TQChunksCreateIterator(TQExecContext &ctxt, TQStringRef text, uint32_t chunk_type)
{
    // Tokens need the script lexer and take no delimiters or compare option. The other types are
    // given the context's values as they are now; TQChunksIteratorStep brings them up to date
    // later.
    if (chunk_type == kTQChunkToken)
        return MakeTokenIterator(text);
    return TQTextChunkCreateIterator(text, nullptr, TQChunkType(TQChunkTypeToIteratorType(chunk_type)),
                                     ctxt.line_delimiter, ctxt.item_delimiter, TQChunksGetCompareOption(ctxt));
}

TQTextChunkIterator *TQChunksCreateIteratorInRange(TQExecContext &ctxt, TQStringRef text, uindex_t range_start,
                                                   uindex_t range_length, uint32_t chunk_type)
{
    if (chunk_type == kTQChunkToken)
    {
        // Token offsets are then relative to the range.
        uindex_t t_length = TQStringGetLength(text);
        // A start past the end becomes an empty range at the end, so t_length - t_start below
        // cannot wrap.
        uindex_t t_start = std::min(range_start, t_length);
        TQStringRef t_range;
        if (!TQStringCopySubstring(text, TQRangeMake(t_start, std::min(range_length, t_length - t_start)), t_range))
            return nullptr;
        TQTextChunkIterator *t_iterator = MakeTokenIterator(t_range);
        // Released here although the iterator goes on reading it, so the iterator must hold a
        // reference of its own.
        TQValueRelease(t_range);
        return t_iterator;
    }
    TQRange t_range = TQRangeMake(range_start, range_length);
    return TQTextChunkCreateIterator(text, &t_range, TQChunkType(TQChunkTypeToIteratorType(chunk_type)),
                                     ctxt.line_delimiter, ctxt.item_delimiter, TQChunksGetCompareOption(ctxt));
}

bool TQChunksIteratorStep(TQExecContext &ctxt, TQTextChunkIterator *iterator)
{
    // Creating an iterator can fail with null; a loop over it then simply ends at once.
    if (iterator == nullptr)
        return false;
    // The script may change its compare options or delimiters between two steps, so they are set
    // again before each one.
    iterator->setOption(TQChunksGetCompareOption(ctxt));
    TQChunkType t_type = iterator->getType();
    if (t_type == kTQChunkTypeLine || t_type == kTQChunkTypeItem)
    {
        // The cast relies on every iterator of line or item type being a
        // TQTextChunkIteratorDelimited.
        TQTextChunkIteratorDelimited *t_delimited = static_cast<TQTextChunkIteratorDelimited *>(iterator);
        TQStringRef t_wanted = t_type == kTQChunkTypeLine ? ctxt.line_delimiter : ctxt.item_delimiter;
        // The pointer test avoids comparing contents in the usual case of an unchanged delimiter.
        // The exact comparison then leaves the iterator alone when a different string object holds
        // the same text.
        if (t_wanted != nullptr && t_wanted != t_delimited->getDelimiter() &&
            !TQStringIsEqualTo(t_wanted, t_delimited->getDelimiter(), kTQStringCompareExact))
            t_delimited->setDelimiter(t_wanted);
    }
    return iterator->next();
}
