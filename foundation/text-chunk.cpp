// Chunk range resolution and the text chunk iterators. The base answers the
// walking questions (countChunks, isAmongChunks, chunkOffset) by stepping
// through its chunks; the subclasses replace them where they can answer
// faster.

#include "foundation/text-chunk.h"

#include "foundation/data.h"
#include "foundation/locale.h"
#include "foundation/memory.h"
#include "foundation/properlist.h"
#include "foundation/string-chars.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <cstring>

////////////////////////////////////////////////////////////////////////////////
// Range resolution

namespace
{

// The largest count a uindex_t can carry, held in 64 bits so that a sum is compared with it before
// being narrowed.
constexpr int64_t kLargestCount = int64_t(UINT32_MAX);

// Narrows a 64-bit position or count by saturating at both ends: -3 gives 0, and anything above
// UINT32_MAX gives UINT32_MAX instead of wrapping round to a small number.
uindex_t ClampToIndex(int64_t value)
{
    if (value <= 0)
        return 0;
    return value > kLargestCount ? UINT32_MAX : uindex_t(value);
}

// The base range clamped to a value holding size units.
TQRange ClampBaseRange(const TQRange *base_range, uindex_t size)
{
    // No base range means the whole value.
    if (base_range == nullptr)
        return TQRangeMake(0, size);
    // The start is clamped first, so size - t_start cannot go below zero. With 12 units, a base
    // range of start 8 and count 10 becomes start 8, count 4; a start beyond 12 becomes an empty
    // range at 12.
    uindex_t t_start = std::min(base_range->start, size);
    return TQRangeMake(t_start, std::min(base_range->count, size - t_start));
}

// The two allowances are read only in strict mode. allow_zero accepts a position one before the
// first chunk, allow_past_end a range or index that reaches exactly one beyond the last. Without
// strict, out-of-range input is clamped and the resolvers return true.
struct ResolveFlags
{
    bool strict;
    bool allow_zero;
    bool allow_past_end;
};

// Counting chunks may walk the whole text, so the total is asked for only when
// a negative number or a strict check needs it.
template <typename TotalFn>
class LazyTotal
{
public:
    explicit LazyTotal(TotalFn fn) : m_fn(fn) {}
    int64_t operator()()
    {
        // A negative m_total means "not asked yet". The total functions used here return an
        // unsigned count, so a stored total is at least 0 and m_fn runs at most once per
        // resolution.
        if (m_total < 0)
            m_total = int64_t(m_fn());
        return m_total;
    }

private:
    TotalFn m_fn;
    int64_t m_total = -1;
};

// Turns 1-based inclusive bounds, negative ones counted from the end, into a 0-based start and a
// count. The work is done in 64 bits so that adding the total cannot overflow. The start is
// relative to the base range, whose own offset is not added. With 5 chunks, 2 to 4 gives start 1,
// count 3, and -2 to -1 gives start 3, count 2.
template <typename TotalFn>
bool ResolveRange(TotalFn total_fn, index_t first, index_t last, ResolveFlags flags, uindex_t &r_start, uindex_t &r_count)
{
    LazyTotal<TotalFn> t_total(total_fn);
    int64_t t_first = first;
    int64_t t_last = last;
    // A first of 0 takes the else branch and becomes -1, the value the strict check below knows as
    // "before the first chunk".
    if (t_first < 0)
        t_first += t_total();
    else
        t_first -= 1;
    // The last bound stays 1-based, which makes it the exclusive end of the 0-based range: -1 with
    // 5 chunks becomes 5.
    if (t_last < 0)
        t_last += t_total() + 1;

    // A start before the first chunk is clamped to it, so the count runs from 0.
    int64_t t_count = t_first >= 0 ? t_last - t_first : t_last;

    if (flags.strict)
    {
        if (t_first < -1 || (t_first == -1 && !flags.allow_zero) || t_count == 0)
            return false;
        // Here t_end is the exclusive end, so t_total() itself is still inside. With 5 chunks, 5
        // to 6 gives t_end 6, equal to t_past, and passes only with allow_past_end; 5 to 7 is
        // refused either way.
        int64_t t_end = t_first + t_count;
        int64_t t_past = t_total() + 1;
        if (t_end > t_past || (t_end == t_past && !flags.allow_past_end))
            return false;
    }

    r_start = ClampToIndex(t_first);
    r_count = ClampToIndex(t_count);
    return true;
}

// A positive index counts from the base range's start just as the range form
// does; a negative one from its end.
template <typename TotalFn>
bool ResolveIndex(TotalFn total_fn, index_t index, ResolveFlags flags, uindex_t &r_start, uindex_t &r_count)
{
    // The single-index counterpart of ResolveRange, with the same 64-bit arithmetic and the same
    // lazy total: a positive index without strict never asks for the total.
    LazyTotal<TotalFn> t_total(total_fn);
    int64_t t_index;
    // With 5 chunks, -1 gives 4 and -7 gives -2. An index of 0 gives -1, so "before the first
    // chunk" has the same value here as in the range form.
    if (index < 0)
        t_index = int64_t(index) + t_total();
    else if (index > 0)
        t_index = int64_t(index) - 1;
    else
        t_index = -1;

    if (flags.strict)
    {
        // These two cases need no total of their own, so a positive index or 0 can be refused
        // before the chunks are counted.
        if (t_index < -1 || (t_index == -1 && !flags.allow_zero))
            return false;
        // t_index is 0-based, so one equal to the total names the place just after the last chunk:
        // index 6 of 5 chunks.
        int64_t t_count = t_total();
        if (t_index > t_count || (t_index == t_count && !flags.allow_past_end))
            return false;
    }

    r_start = ClampToIndex(t_index);
    // A position before the first chunk yields start 0 with count 0, while one beyond the end
    // keeps its start and count 1. Without strict, index 9 of 5 chunks gives start 8, count 1, so
    // the caller still has to compare it with the text.
    r_count = t_index >= 0 ? 1 : 0;
    return true;
}

// Characters in the (code-unit) base range of the string.
uindex_t CountCharacters(TQStringRef string, const TQRange *base_range)
{
    // The base range is in code units but the result is in characters. If the conversion fails,
    // the number of code units stands in for the number of characters.
    TQRange t_units = ClampBaseRange(base_range, TQStringGetLength(string));
    TQRange t_characters;
    if (!TQStringUnmapGraphemeIndices(string, t_units, t_characters))
        return t_units.count;
    return t_characters.count;
}

uindex_t CountCallbackChunks(TQTextChunkCountCallback count_chunks, void *context, const TQRange *base_range)
{
    // A negative report from the callback is taken as the largest count, so that a base range then
    // sets the limit by itself: one of start 10 and count 5 still gives 5. The base range is in
    // chunks here, not in code units.
    index_t t_reported = count_chunks(context);
    uindex_t t_total = t_reported < 0 ? UINT32_MAX : uindex_t(t_reported);
    return ClampBaseRange(base_range, t_total).count;
}

}  // namespace

// Positions are bytes. The base range is clamped to the data inside the lambda, so this costs
// nothing when the total is not asked for. The lambda captures by reference, which holds because
// it is used only during this call.
bool TQTextChunkResolveDataRange(TQDataRef data, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveRange([&] { return ClampBaseRange(base_range, TQDataGetLength(data)).count; }, first, last, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

bool TQTextChunkResolveDataIndex(TQDataRef data, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveIndex([&] { return ClampBaseRange(base_range, TQDataGetLength(data)).count; }, index, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

// Positions are code units, so the total is the string's length and no text is walked.
bool TQTextChunkResolveStringRange(TQStringRef string, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveRange([&] { return ClampBaseRange(base_range, TQStringGetLength(string)).count; }, first, last, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

bool TQTextChunkResolveStringIndex(TQStringRef string, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveIndex([&] { return ClampBaseRange(base_range, TQStringGetLength(string)).count; }, index, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

// Takes a base range in code units but returns start and count in characters, counted from the
// start of that range. The caller must map them back before using them as string offsets.
bool TQTextChunkResolveCharRange(TQStringRef string, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveRange([&] { return CountCharacters(string, base_range); }, first, last, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

bool TQTextChunkResolveCharIndex(TQStringRef string, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveIndex([&] { return CountCharacters(string, base_range); }, index, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

// Positions are list elements, both in the base range and in the result.
bool TQTextChunkResolveListRange(TQProperListRef list, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveRange([&] { return ClampBaseRange(base_range, TQProperListGetLength(list)).count; }, first, last, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

bool TQTextChunkResolveListIndex(TQProperListRef list, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveIndex([&] { return ClampBaseRange(base_range, TQProperListGetLength(list)).count; }, index, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

// For chunk kinds that only the caller can count. The callback runs at most once, and not at all
// when both bounds are 0 or more and strict is off, so it must not be relied on for side effects.
bool TQTextChunkResolveRange(TQTextChunkCountCallback count_chunks, void *context, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveRange([&] { return CountCallbackChunks(count_chunks, context, base_range); }, first, last, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

bool TQTextChunkResolveIndex(TQTextChunkCountCallback count_chunks, void *context, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count)
{
    return ResolveIndex([&] { return CountCallbackChunks(count_chunks, context, base_range); }, index, {strict, allow_zero, allow_past_end}, r_start, r_count);
}

// Where characters or code points coincide with code units, the code-unit iterator can stand in
// for the slower one. It counts by subtraction and looks texts up with one search, where the
// others walk chunk by chunk.
TQChunkType TQTextChunkSimplifyType(TQStringRef string, TQChunkType type)
{
    if (type == kTQChunkTypeCharacter && TQStringIsTrivial(string))
        return kTQChunkTypeCodeunit;
    if (type == kTQChunkTypeCodepoint && TQStringIsBasic(string))
        return kTQChunkTypeCodeunit;
    return type;
}

// A unit kind other than code point or grapheme counts as code units.
TQChunkType TQTextChunkTypeForTextUnit(uint32_t unit_kind)
{
    switch (unit_kind)
    {
    case kTQStringUnitKindCodepoint:
        return kTQChunkTypeCodepoint;
    case kTQStringUnitKindGrapheme:
        return kTQChunkTypeCharacter;
    default:
        return kTQChunkTypeCodeunit;
    }
}

////////////////////////////////////////////////////////////////////////////////
// Base iterator

TQTextChunkIterator::TQTextChunkIterator(TQStringRef string, TQChunkType type)
    : m_string(TQValueRetain(string)),
      m_start(0),
      m_length(0),
      m_exhausted(TQStringGetLength(string) == 0),
      m_end(TQStringGetLength(string)),
      m_option(kTQStringCompareCaselessNormalized),
      m_type(type)
{
}

// Sets up a walk over part of the string. m_length starts at 0, so the first next() of the
// iterators that add it to m_start begins exactly at the range's start.
TQTextChunkIterator::TQTextChunkIterator(TQStringRef string, TQRange range, TQChunkType type)
    : m_string(TQValueRetain(string)), m_length(0), m_option(kTQStringCompareCaselessNormalized), m_type(type)
{
    uindex_t t_length = TQStringGetLength(string);
    m_start = std::min(range.start, t_length);
    // Comparing the count with what remains avoids computing start + count, which could wrap. With
    // length 10, start 8 and the largest count, the walk ends at 10.
    m_end = range.count > t_length - m_start ? t_length : m_start + range.count;
    m_exhausted = range.count == 0 || range.start >= t_length;
}

// Gives back the reference that both constructors took; the iterator keeps its string alive for as
// long as it exists.
TQTextChunkIterator::~TQTextChunkIterator()
{
    TQValueRelease(m_string);
}

// Takes the iterators' memory from the foundation's allocator. Because it is noexcept, a null
// result makes new (std::nothrow) yield null without running a constructor, which is what
// MakeIterator relies on.
void *TQTextChunkIterator::operator new(size_t size, const std::nothrow_t &) noexcept
{
    void *t_block;
    if (!TQMemoryAllocate(size, t_block))
        return nullptr;
    return t_block;
}

// Must stay paired with the operator new above, since the block comes from TQMemoryAllocate and
// not from the C++ heap.
void TQTextChunkIterator::operator delete(void *block) noexcept
{
    TQMemoryDeallocate(block);
}

// The language calls this form only when a constructor throws during new (std::nothrow).
void TQTextChunkIterator::operator delete(void *block, const std::nothrow_t &) noexcept
{
    TQMemoryDeallocate(block);
}

// Counts the chunks still ahead and uses up the iterator doing so; chunks already walked are not
// included.
uindex_t TQTextChunkIterator::countChunks()
{
    uindex_t t_count = 0;
    while (next())
        t_count++;
    return t_count;
}

// Looks from the next chunk on, not at the current one. After a match the iterator rests on the
// matching chunk.
bool TQTextChunkIterator::isAmongChunks(TQStringRef text)
{
    if (TQStringIsEmpty(text))
        return false;
    while (next())
        if (TQStringSubstringIsEqualTo(m_string, getChunk(), text, m_option))
            return true;
    return false;
}

// Returns a 1-based chunk number, or 0 when nothing matches. The loop takes skip + 1 steps: with
// skip 2 the third chunk is the first one tested and has number 1. With whole the chunk must equal
// the text, otherwise it need only contain it. At most *limit chunks are tested, so a limit of 0
// gives 0.
uindex_t TQTextChunkIterator::chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole)
{
    for (int64_t i = -1; i < int64_t(skip); i++)
        if (!next())
            return 0;

    // Chunks are counted from the first one after those skipped.
    for (uindex_t t_count = 1;; t_count++)
    {
        if (limit != nullptr && t_count > *limit)
            return 0;
        TQRange t_chunk = getChunk();
        if (whole ? TQStringSubstringIsEqualTo(m_string, t_chunk, text, m_option) : TQStringSubstringContains(m_string, t_chunk, text, m_option))
            return t_count;
        if (!next())
            return 0;
    }
}

////////////////////////////////////////////////////////////////////////////////
// Characters, code points, code units

bool TQTextChunkIteratorCharacter::next()
{
    m_start += m_length;
    if (m_start >= m_end)
        return false;

    // A cluster is never split by the walk's end: it ends the walk.
    index_t t_boundary = TQStringFindNextGraphemeBoundary(m_string, m_start);
    // A negative boundary means there is none further on. A boundary at or beyond m_end closes the
    // chunk at m_end: from 4, with the next boundary at 7 and m_end at 6, the chunk has 2 units.
    // m_exhausted is set along with the last chunk, before next() has returned false.
    uindex_t t_end;
    if (t_boundary < 0 || uindex_t(t_boundary) >= m_end)
    {
        m_exhausted = 1;
        t_end = m_end;
    }
    else
        t_end = uindex_t(t_boundary);
    m_length = t_end - m_start;
    return true;
}

// The qualified call to next() bypasses virtual dispatch, so a subclass that replaces next() would
// also have to replace this method.
bool TQTextChunkIteratorCharacter::isAmongChunks(TQStringRef text)
{
    while (TQTextChunkIteratorCharacter::next())
        if (TQStringSubstringIsEqualTo(m_string, getChunk(), text, m_option))
            return true;
    return false;
}

bool TQTextChunkIteratorCodepoint::next()
{
    m_start += m_length;
    if (m_start >= m_end)
        return false;
    // A surrogate pair counts as one chunk only if both of its units lie before m_end. A pair cut
    // by the end of the walk, like a lone surrogate, gives a chunk of one unit.
    m_length = m_start + 1 < m_end && TQStringIsValidSurrogatePair(m_string, m_start) ? 2 : 1;
    if (m_start + m_length == m_end)
        m_exhausted = 1;
    return true;
}

bool TQTextChunkIteratorCodepoint::isAmongChunks(TQStringRef text)
{
    while (TQTextChunkIteratorCodepoint::next())
        if (TQStringSubstringIsEqualTo(m_string, getChunk(), text, m_option))
            return true;
    return false;
}

bool TQTextChunkIteratorCodeunit::next()
{
    m_start += m_length;
    // Tested before the end check so that the flag is already set when the last unit is handed
    // out.
    if (m_start + 1 == m_end)
        m_exhausted = 1;
    if (m_start >= m_end)
        return false;
    m_length = 1;
    return true;
}

// Every unit is a chunk, so these answer by offsets and one search instead of
// a walk. Offsets and counts are taken within the walked range.
uindex_t TQTextChunkIteratorCodeunit::chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole)
{
    // The first unit not yet walked. The iterator itself does not move, unlike in the base
    // version.
    uindex_t t_from = m_start + m_length;
    // Added in 64 bits and capped at m_end, so a large skip cannot wrap round to an early offset.
    // A negative skip is ignored.
    if (skip > 0)
        t_from = uindex_t(std::min<uint64_t>(uint64_t(t_from) + uint64_t(skip), m_end));
    if (t_from >= m_end)
        return 0;

    uindex_t t_span = m_end - t_from;
    if (limit != nullptr)
        t_span = std::min(t_span, *limit);
    TQRange t_found;
    if (!TQStringFind(m_string, TQRangeMake(t_from, t_span), text, m_option, t_found))
        return 0;
    // A whole chunk is one unit long, so a longer match cannot be one. The matched count is
    // tested, as it may differ from the text's length under the compare option.
    if (whole && t_found.count > 1)
        return 0;
    // Made 1-based, leaving 0 free for "not found": searching from 3 with a match at 5 gives 3.
    return t_found.start - t_from + 1;
}

// The units still ahead, without using up the iterator. After two steps through 5 units, m_start
// and m_length are both 1 and the result is 3.
uindex_t TQTextChunkIteratorCodeunit::countChunks()
{
    uindex_t t_from = m_start + m_length;
    return t_from < m_end ? m_end - t_from : 0;
}

// One search over the units still ahead. The match is not held to a single unit, and the iterator
// stays where it is.
bool TQTextChunkIteratorCodeunit::isAmongChunks(TQStringRef text)
{
    if (TQStringIsEmpty(text))
        return false;
    uindex_t t_from = m_start + m_length;
    if (t_from >= m_end)
        return false;
    TQRange t_found;
    return TQStringFind(m_string, TQRangeMake(t_from, m_end - t_from), text, m_option, t_found);
}

////////////////////////////////////////////////////////////////////////////////
// Delimited chunks

namespace
{

// Marks "no simple delimiter". It cannot clash with a real one, because SimpleDelimiterUnit
// accepts units up to 0x40 only.
constexpr unichar_t kNoDelimiterUnit = 0xFFFF;

// Picks the delimiters that findDelimiter may look for by plain comparison. The bound lies just
// below the letter A (0x41), so no accepted unit has case. A comma (0x2C) or line feed (0x0A)
// qualifies; a letter or a delimiter of several units goes through the general search.
unichar_t SimpleDelimiterUnit(TQStringRef delimiter)
{
    if (TQStringGetLength(delimiter) != 1)
        return kNoDelimiterUnit;
    unichar_t t_unit = TQStringGetCharAtIndex(delimiter, 0);
    return t_unit <= 0x40 ? t_unit : kNoDelimiterUnit;
}

}  // namespace

TQTextChunkIteratorDelimited::TQTextChunkIteratorDelimited(TQStringRef string, TQStringRef delimiter, TQChunkType type)
    : TQTextChunkIterator(string, type), m_delimiter(TQValueRetain(delimiter)), m_delimiter_length(0), m_first(1), m_delimiter_unit(SimpleDelimiterUnit(delimiter))
{
}

TQTextChunkIteratorDelimited::TQTextChunkIteratorDelimited(TQStringRef string, TQRange range, TQStringRef delimiter, TQChunkType type)
    : TQTextChunkIterator(string, range, type), m_delimiter(TQValueRetain(delimiter)), m_delimiter_length(0), m_first(1), m_delimiter_unit(SimpleDelimiterUnit(delimiter))
{
}

TQTextChunkIteratorDelimited::~TQTextChunkIteratorDelimited()
{
    TQValueRelease(m_delimiter);
}

// The new delimiter is retained before the old one is released, so passing the current delimiter
// again is fine. m_delimiter_length is left alone, since it describes the delimiter already
// matched after the current chunk, which the next step must still skip.
void TQTextChunkIteratorDelimited::setDelimiter(TQStringRef delimiter)
{
    TQStringRef t_old = m_delimiter;
    m_delimiter = TQValueRetain(delimiter);
    m_delimiter_unit = SimpleDelimiterUnit(delimiter);
    TQValueRelease(t_old);
}

// Before the first step this is the start of the walk; afterwards it is the end of the current
// chunk plus the delimiter matched there. In "ab,cd" the first chunk has start 0 and length 2, so
// the next starts at 3.
uindex_t TQTextChunkIteratorDelimited::nextChunkStart() const
{
    uindex_t t_start = m_start + m_length;
    if (!m_first)
        t_start += m_delimiter_length;
    return t_start;
}

// Lines and items are nearly always one ASCII unit, which compares exactly
// under every option: that search needs no general matching.
bool TQTextChunkIteratorDelimited::findDelimiter(uindex_t from, TQRange &r_found) const
{
    if (m_delimiter_unit != kNoDelimiterUnit)
    {
        // Native strings hold one byte per unit, so memchr can scan them; other strings are
        // scanned unit by unit. If no character pointer is available, control falls through to the
        // general search at the end. Callers pass a from below m_end, which keeps the length
        // positive.
        if (TQStringIsNative(m_string))
        {
            if (const char_t *t_chars = TQStringGetNativeCharPtr(m_string))
            {
                const void *t_found = memchr(t_chars + from, int(m_delimiter_unit), m_end - from);
                if (t_found == nullptr)
                    return false;
                r_found = TQRangeMake(uindex_t(static_cast<const char_t *>(t_found) - t_chars), 1);
                return true;
            }
        }
        else if (const unichar_t *t_chars = TQStringGetCharPtr(m_string))
        {
            for (uindex_t i = from; i < m_end; i++)
                if (t_chars[i] == m_delimiter_unit)
                {
                    r_found = TQRangeMake(i, 1);
                    return true;
                }
            return false;
        }
    }
    return TQStringFind(m_string, TQRangeMake(from, m_end - from), m_delimiter, m_option, r_found);
}

bool TQTextChunkIteratorDelimited::next()
{
    // Computed before m_first is cleared, because nextChunkStart() reads that flag.
    uindex_t t_start = nextChunkStart();
    m_first = 0;
    // A delimiter at the very end opens no further chunk: "a,b," has two chunks, not three.
    if (t_start >= m_end)
        return false;
    m_start = t_start;

    // Under a caseless or normalising option a match may cover more or fewer
    // units than the delimiter has, so the next step skips what matched.
    TQRange t_found;
    if (findDelimiter(t_start, t_found))
    {
        // Two delimiters side by side give a chunk of length 0, so "a,,b" has an empty second
        // chunk.
        m_length = t_found.start - t_start;
        m_delimiter_length = t_found.count;
        if (t_found.start + t_found.count == m_end)
            m_exhausted = 1;
    }
    else
    {
        m_length = m_end - t_start;
        m_exhausted = 1;
    }
    return true;
}

// The order of the tests matters: index > m_end is ruled out before m_end - index is computed. An
// empty delimiter matches nowhere.
bool TQTextChunkIteratorDelimited::isDelimiterAt(uindex_t index) const
{
    uindex_t t_length = TQStringGetLength(m_delimiter);
    if (t_length == 0 || index > m_end || m_end - index < t_length)
        return false;
    return TQStringSubstringIsEqualTo(m_string, TQRangeMake(index, t_length), m_delimiter, m_option);
}

// Looks back without regard to where the walk starts; findWholeChunk checks that bound itself.
bool TQTextChunkIteratorDelimited::isDelimiterBefore(uindex_t index) const
{
    uindex_t t_length = TQStringGetLength(m_delimiter);
    if (t_length == 0 || index < t_length)
        return false;
    return TQStringSubstringIsEqualTo(m_string, TQRangeMake(index - t_length, t_length), m_delimiter, m_option);
}

// The first occurrence of the text from `from` on that is a whole chunk: it
// starts at `lower` (a chunk start) or after a delimiter, and ends at the
// walk's end or before a delimiter.
bool TQTextChunkIteratorDelimited::findWholeChunk(TQStringRef text, uindex_t from, uindex_t lower, TQRange &r_found) const
{
    uindex_t t_from = from;
    while (t_from < m_end)
    {
        TQRange t_found;
        if (!TQStringFind(m_string, TQRangeMake(t_from, m_end - t_from), text, m_option, t_found))
            return false;
        uindex_t t_match_end = t_found.start + t_found.count;
        // The delimiter in front must itself lie at or after `lower`, or it would belong to text
        // outside the search. Looking for "b" in "ab,b" rejects the match at 1, which follows an
        // "a", and accepts the one at 3, which follows the comma.
        bool t_starts_chunk = t_found.start == lower || (t_found.start > lower && isDelimiterBefore(t_found.start) && t_found.start - TQStringGetLength(m_delimiter) >= lower);
        bool t_ends_chunk = t_match_end == m_end || isDelimiterAt(t_match_end);
        if (t_starts_chunk && t_ends_chunk)
        {
            r_found = t_found;
            return true;
        }
        // Goes on behind the rejected match. A match of no units moves one unit forward, without
        // which the loop would not end.
        t_from = t_found.count != 0 ? t_match_end : t_found.start + 1;
    }
    return false;
}

bool TQTextChunkIteratorDelimited::isAmongChunks(TQStringRef text)
{
    if (TQStringIsEmpty(text))
    {
        // An empty text can only be found as an empty chunk, which takes a walk. Such a chunk
        // stands before a leading delimiter or between two neighbouring ones.
        while (next())
            if (m_length == 0)
                return true;
        return !m_exhausted;
    }

    // The next chunk's start serves as both the start of the search and the lower bound, so chunks
    // already walked are left out. The iterator does not move.
    uindex_t t_from = nextChunkStart();
    TQRange t_found;
    return findWholeChunk(text, t_from, t_from, t_found);
}

uindex_t TQTextChunkIteratorDelimited::chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole)
{
    for (int64_t i = -1; i < int64_t(skip); i++)
        if (!next())
            return 0;

    if (TQStringIsEmpty(text))
    {
        for (uindex_t t_count = 1; limit == nullptr || t_count <= *limit; t_count++)
        {
            TQRange t_rest = TQRangeMake(m_start, m_end - m_start);
            if (whole ? TQStringSubstringIsEqualTo(m_string, t_rest, text, m_option) : TQStringSubstringContains(m_string, t_rest, text, m_option))
                return t_count;
            if (!next())
                return 0;
        }
        return 0;
    }

    // After the steps above m_start is a chunk start, so it can serve as the lower bound. For
    // non-empty text one search finds the place, and the delimiters before it give the number: in
    // "a,b,c" a match at 4 from start 0 has two commas before it, so it lies in chunk 3.
    TQRange t_found;
    if (whole)
    {
        if (!findWholeChunk(text, m_start, m_start, t_found))
            return 0;
    }
    else if (!TQStringFind(m_string, TQRangeMake(m_start, m_end - m_start), text, m_option, t_found))
        return 0;

    // The chunk number follows from the delimiters passed on the way.
    uint64_t t_offset = uint64_t(TQStringCount(m_string, TQRangeMake(m_start, t_found.start - m_start), m_delimiter, m_option)) + 1;
    // The limit is applied to the finished number, so it does not shorten the search.
    if (limit != nullptr && t_offset > *limit)
        return 0;
    return uindex_t(t_offset);
}

////////////////////////////////////////////////////////////////////////////////
// Break iterator segments

TQTextChunkIteratorBreak::~TQTextChunkIteratorBreak()
{
    TQMemoryDeallocate(m_ranges);
}

// Appends a segment to a table that grows from 16 entries by doubling. The members change only
// after the reallocation has succeeded, so a failure leaves the segments collected so far intact.
bool TQTextChunkIteratorBreak::addRange(uindex_t start, uindex_t length)
{
    if (m_range_count == m_range_capacity)
    {
        uindex_t t_capacity = m_range_capacity == 0 ? 16 : m_range_capacity * 2;
        TQRange *t_ranges;
        if (!TQMemoryReallocate(m_ranges, size_t(t_capacity) * sizeof(TQRange), t_ranges))
            return false;
        m_ranges = t_ranges;
        m_range_capacity = t_capacity;
    }
    m_ranges[m_range_count++] = TQRangeMake(start, length);
    return true;
}

// Finds every segment in advance. It must run once, before the first next(), because it reads
// m_start and m_end as the bounds of the walk and next() overwrites m_start.
bool TQTextChunkIteratorBreak::computeRanges()
{
    // Over a range the break rules see only the range's text, as if it stood
    // alone; the segments are moved back to the string's offsets.
    TQStringRef t_text;
    // Both branches leave t_text holding a reference of its own, so the single release at the end
    // suits either.
    if (m_start == 0 && m_end == TQStringGetLength(m_string))
        t_text = TQValueRetain(m_string);
    else if (!TQStringCopySubstring(m_string, TQRangeMake(m_start, m_end - m_start), t_text))
        return false;

    bool t_words = m_type == kTQChunkTypeTrueWord;
    // Starts as null so that the release at the end has a defined argument even if creating the
    // iterator fails.
    TQLocaleBreakIteratorRef t_iterator = nullptr;
    bool t_success = TQLocaleBreakIteratorCreate(kTQDefaultLocale, t_words ? kTQBreakIteratorTypeWord : kTQBreakIteratorTypeSentence, t_iterator);
    if (t_success)
        t_success = TQLocaleBreakIteratorSetText(t_iterator, t_text);

    if (t_success)
    {
        index_t t_first = TQLocaleBreakIteratorFirst(t_iterator);
        if (t_words)
        {
            // An empty range at the first boundary seeds the word search. Each advance moves it to
            // the next word, and whatever lies between words is not stored.
            TQRange t_word = TQRangeMake(t_first < 0 ? 0 : uindex_t(t_first), 0);
            while (t_success && TQLocaleWordBreakIteratorAdvance(t_text, t_iterator, t_word))
                t_success = addRange(m_start + t_word.start, t_word.count);
        }
        else if (t_first >= 0)
        {
            // Sentences are the stretches between neighbouring boundaries: 0, 12 and 20 give (0,
            // 12) and (12, 8), each then moved by m_start. A negative boundary ends the loop.
            index_t t_previous = t_first;
            for (index_t t_boundary = TQLocaleBreakIteratorNext(t_iterator); t_success && t_boundary >= 0; t_boundary = TQLocaleBreakIteratorNext(t_iterator))
            {
                t_success = addRange(m_start + uindex_t(t_previous), uindex_t(t_boundary - t_previous));
                t_previous = t_boundary;
            }
        }
    }

    // Reached after failures as well as successes from the break iterator's creation on, so no
    // path leaves a reference behind.
    TQLocaleBreakIteratorRelease(t_iterator);
    TQValueRelease(t_text);
    return t_success;
}

// Only reads the table, so it has no failure to report: false means that no segments are left.
// Starts are already offsets in the whole string.
bool TQTextChunkIteratorBreak::next()
{
    if (m_index >= m_range_count)
        return false;
    TQRange t_range = m_ranges[m_index++];
    m_start = t_range.start;
    m_length = t_range.count;
    if (m_index == m_range_count)
        m_exhausted = 1;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// White-space words

TQTextChunkIteratorWhitespace::TQTextChunkIteratorWhitespace(TQStringRef string, TQStringRef line_delimiter, TQChunkType type)
    : TQTextChunkIterator(string, type), m_line_delimiter(TQValueRetain(line_delimiter))
{
}

TQTextChunkIteratorWhitespace::TQTextChunkIteratorWhitespace(TQStringRef string, TQRange range, TQStringRef line_delimiter, TQChunkType type)
    : TQTextChunkIterator(string, range, type), m_line_delimiter(TQValueRetain(line_delimiter))
{
}

TQTextChunkIteratorWhitespace::~TQTextChunkIteratorWhitespace()
{
    TQValueRelease(m_line_delimiter);
}

// Returns the exclusive end of the word that starts at index. A word opening with a quote runs
// through its closing quote, white space included; any other runs up to the next white space. Only
// the first unit is tested for a quote, so one inside a word is an ordinary character.
uindex_t TQTextChunkFindWordEnd(TQStringRef string, uindex_t index, uindex_t end, TQStringRef line_delimiter, TQStringCompareOption option)
{
    if (index >= end)
        return end;

    if (TQStringGetCharAtIndex(string, index) == u'"')
    {
        uindex_t t_after = index + 1;
        uindex_t t_quote;
        bool t_has_quote = TQStringFirstIndexOfCharInRange(string, '"', TQRangeMake(t_after, end - t_after), kTQStringCompareExact, t_quote);
        TQRange t_line;
        bool t_has_line = TQStringFind(string, TQRangeMake(t_after, end - t_after), line_delimiter, option, t_line);
        // An unclosed quote stops at the end of its line, and the line delimiter becomes part of
        // the word. With a one-unit delimiter at 3 and no quote before it, the word ends at 4.
        // t_quote and t_line are read only if their search succeeded.
        if (t_has_line && (!t_has_quote || t_line.start < t_quote))
            return t_line.start + t_line.count;
        // The closing quote belongs to the word, and text right behind it starts a new one: "a"b
        // gives the word "a" with its quotes, then b.
        if (t_has_quote)
            return t_quote + 1;
        return end;
    }

    uindex_t t_index = index;
    while (t_index < end && !TQUnicodeIsWhitespace(TQStringGetCharAtIndex(string, t_index)))
        t_index++;
    return t_index;
}

bool TQTextChunkIteratorWhitespace::next()
{
    uindex_t t_index = m_start + m_length;
    if (t_index >= m_end)
        return false;
    // A run of white space separates words as a single space does, so this walk has no empty
    // chunks, and leading or trailing white space adds none.
    while (t_index < m_end && TQUnicodeIsWhitespace(TQStringGetCharAtIndex(m_string, t_index)))
        t_index++;
    if (t_index >= m_end)
        return false;

    m_start = t_index;
    uindex_t t_word_end = TQTextChunkFindWordEnd(m_string, t_index, m_end, m_line_delimiter, m_option);
    // Set only when the word reaches the end of the walk. If white space follows the last word,
    // the walk ends through the skip above instead.
    if (t_word_end >= m_end)
        m_exhausted = 1;
    m_length = t_word_end - m_start;
    return true;
}

////////////////////////////////////////////////////////////////////////////////
// Creation

namespace
{

// Chooses the constructor by whether a range was given. The extra arguments, such as a delimiter,
// go before the type, as the constructors expect. Gives null when memory runs out.
template <typename Iterator, typename... Extra>
Iterator *MakeIterator(TQStringRef string, const TQRange *range, TQChunkType type, Extra... extra)
{
    Iterator *t_iterator;
    if (range != nullptr)
        t_iterator = new (std::nothrow) Iterator(string, *range, extra..., type);
    else
        t_iterator = new (std::nothrow) Iterator(string, extra..., type);
    return t_iterator;
}

}  // namespace

// The caller owns the iterator and deletes it. Null means an unknown chunk type, no memory, or
// break segments that could not be computed.
TQTextChunkIterator *TQTextChunkCreateIterator(TQStringRef string, const TQRange *range, TQChunkType type, TQStringRef line_delimiter, TQStringRef item_delimiter, TQStringCompareOption option)
{
    if (line_delimiter == nullptr)
        line_delimiter = kTQLineEndString;
    if (item_delimiter == nullptr)
        item_delimiter = kTQCommaString;

    TQTextChunkIterator *t_iterator = nullptr;
    // The switch uses the simplified type, but the iterator is given the type that was asked for.
    switch (TQTextChunkSimplifyType(string, type))
    {
    case kTQChunkTypeLine:
        t_iterator = MakeIterator<TQTextChunkIteratorDelimited>(string, range, type, line_delimiter);
        break;
    // Paragraphs end at the standard line end, whatever line delimiter the caller passed.
    case kTQChunkTypeParagraph:
        t_iterator = MakeIterator<TQTextChunkIteratorDelimited>(string, range, type, kTQLineEndString);
        break;
    case kTQChunkTypeItem:
        t_iterator = MakeIterator<TQTextChunkIteratorDelimited>(string, range, type, item_delimiter);
        break;
    case kTQChunkTypeSentence:
    case kTQChunkTypeTrueWord:
    {
        // The segments are computed here so that a failure shows as a null iterator and not as a
        // walk that ends early.
        TQTextChunkIteratorBreak *t_break = MakeIterator<TQTextChunkIteratorBreak>(string, range, type);
        if (t_break != nullptr && !t_break->computeRanges())
        {
            delete t_break;
            t_break = nullptr;
        }
        t_iterator = t_break;
        break;
    }
    // The line delimiter matters here only for ending an unclosed quoted word.
    case kTQChunkTypeWord:
        t_iterator = MakeIterator<TQTextChunkIteratorWhitespace>(string, range, type, line_delimiter);
        break;
    case kTQChunkTypeCharacter:
        t_iterator = MakeIterator<TQTextChunkIteratorCharacter>(string, range, type);
        break;
    case kTQChunkTypeCodepoint:
        t_iterator = MakeIterator<TQTextChunkIteratorCodepoint>(string, range, type);
        break;
    case kTQChunkTypeCodeunit:
        t_iterator = MakeIterator<TQTextChunkIteratorCodeunit>(string, range, type);
        break;
    default:
        return nullptr;
    }

    // Constructors set a default compare option, replaced here. Nothing done before this point
    // depends on it, not even computeRanges().
    if (t_iterator != nullptr)
        t_iterator->setOption(option);
    return t_iterator;
}
