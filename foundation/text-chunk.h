// Chunks: turning 1-based chunk numbers into ranges, and iterators that walk
// the chunks of one kind (lines, items, words, characters ...) over a string
// or a range of it.
#pragma once

#include "foundation/string.h"

#include <cstddef>
#include <new>

// The chunk types the engine passes. Tokens are walked by the execution
// layer's own iterator.
enum TQChunkType : uint32_t
{
    kTQChunkTypeLine = 0,
    kTQChunkTypeParagraph = 1,
    kTQChunkTypeSentence = 2,
    kTQChunkTypeItem = 3,
    kTQChunkTypeTrueWord = 4,
    kTQChunkTypeWord = 5,
    kTQChunkTypeToken = 6,
    kTQChunkTypeCharacter = 7,
    kTQChunkTypeCodepoint = 8,
    kTQChunkTypeCodeunit = 9,
};

////////////////////////////////////////////////////////////////////////////////
// Range resolution
//
// first/last (or the one index) are 1-based; negative numbers count from the
// end, -1 being the last chunk. The optional base range limits the chunks
// counted; the results are 0-based and relative to it. Only strict mode
// rejects numbers, by returning false (no pending error).

[[nodiscard]] bool TQTextChunkResolveDataRange(TQDataRef data, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveDataIndex(TQDataRef data, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
// In code units.
[[nodiscard]] bool TQTextChunkResolveStringRange(TQStringRef string, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveStringIndex(TQStringRef string, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
// In characters (grapheme clusters); the base range is in code units, the
// results in characters of the base range.
[[nodiscard]] bool TQTextChunkResolveCharRange(TQStringRef string, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveCharIndex(TQStringRef string, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveListRange(TQProperListRef list, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveListIndex(TQProperListRef list, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);

// Any chunk kind: the callback gives the number of chunks the value holds (a
// negative number counts as the largest 32-bit count). It is called only when
// the total is needed. A base range is in those chunks.
typedef index_t (*TQTextChunkCountCallback)(void *context);
[[nodiscard]] bool TQTextChunkResolveRange(TQTextChunkCountCallback count_chunks, void *context, const TQRange *base_range, index_t first, index_t last, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);
[[nodiscard]] bool TQTextChunkResolveIndex(TQTextChunkCountCallback count_chunks, void *context, const TQRange *base_range, index_t index, bool strict, bool allow_zero, bool allow_past_end, uindex_t &r_start, uindex_t &r_count);

// Character becomes code unit for a trivial string, code point becomes code
// unit for a basic string; other types stay.
TQChunkType TQTextChunkSimplifyType(TQStringRef string, TQChunkType type);
// The text-unit kinds of the string index mapping (1 code point, 2 character,
// anything else code unit) as chunk types.
TQChunkType TQTextChunkTypeForTextUnit(uint32_t unit_kind);

////////////////////////////////////////////////////////////////////////////////
// Iterators
//
// An iterator is made for one walk and only moves forward. Before the first
// step the current chunk is empty at the walk's start. Allocation goes
// through the foundation's memory functions; destroy an iterator with delete.

class TQTextChunkIterator
{
public:
    // Over the whole string.
    TQTextChunkIterator(TQStringRef string, TQChunkType type);
    // Over a range (clamped to the string); a count of 0xFFFFFFFF means to
    // the string's end.
    TQTextChunkIterator(TQStringRef string, TQRange range, TQChunkType type);
    virtual ~TQTextChunkIterator();

    TQTextChunkIterator(const TQTextChunkIterator &) = delete;
    TQTextChunkIterator &operator=(const TQTextChunkIterator &) = delete;

    // Moves to the next chunk; false when none is left.
    virtual bool next() = 0;
    // Skips skip + 1 chunks, then gives the 1-based number (counted from
    // there) of the first chunk that equals (whole) or contains the text,
    // looking at no more than *limit chunks when a limit is given; 0 when
    // none does.
    virtual uindex_t chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole);
    // The number of chunks left.
    virtual uindex_t countChunks();
    // Whether one of the chunks left equals the text; never for an empty text.
    virtual bool isAmongChunks(TQStringRef text);

    TQStringRef getString() const { return m_string; }
    uindex_t getStart() const { return m_start; }
    uindex_t getLength() const { return m_length; }
    TQRange getChunk() const { return TQRangeMake(m_start, m_length); }
    bool isExhausted() const { return m_exhausted != 0; }
    uindex_t getEnd() const { return m_end; }
    TQStringCompareOption getOption() const { return m_option; }
    void setOption(TQStringCompareOption option) { m_option = option; }
    TQChunkType getType() const { return m_type; }

    // Foundation memory, so that exhaustion leaves the out-of-memory error
    // pending; null then.
    static void *operator new(size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;
    static void operator delete(void *block, const std::nothrow_t &) noexcept;

protected:
    TQStringRef m_string;
    uindex_t m_start;
    uindex_t m_length;
    uint8_t m_exhausted;
    uindex_t m_end;
    TQStringCompareOption m_option;
    TQChunkType m_type;
};

// Grapheme clusters.
class TQTextChunkIteratorCharacter : public TQTextChunkIterator
{
public:
    using TQTextChunkIterator::TQTextChunkIterator;
    bool next() override;
    bool isAmongChunks(TQStringRef text) override;
};

class TQTextChunkIteratorCodepoint : public TQTextChunkIterator
{
public:
    using TQTextChunkIterator::TQTextChunkIterator;
    bool next() override;
    bool isAmongChunks(TQStringRef text) override;
};

class TQTextChunkIteratorCodeunit : public TQTextChunkIterator
{
public:
    using TQTextChunkIterator::TQTextChunkIterator;
    bool next() override;
    uindex_t chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole) override;
    uindex_t countChunks() override;
    bool isAmongChunks(TQStringRef text) override;
};

// Chunks separated by a delimiter text (lines, items, paragraphs). A trailing
// delimiter ends the last chunk; it does not start an empty one.
class TQTextChunkIteratorDelimited : public TQTextChunkIterator
{
public:
    TQTextChunkIteratorDelimited(TQStringRef string, TQStringRef delimiter, TQChunkType type);
    TQTextChunkIteratorDelimited(TQStringRef string, TQRange range, TQStringRef delimiter, TQChunkType type);
    ~TQTextChunkIteratorDelimited() override;

    bool next() override;
    uindex_t chunkOffset(TQStringRef text, index_t skip, const uindex_t *limit, bool whole) override;
    bool isAmongChunks(TQStringRef text) override;

    TQStringRef getDelimiter() const { return m_delimiter; }
    // From the next step on; the step after the current chunk still passes
    // over what the old delimiter matched.
    void setDelimiter(TQStringRef delimiter);

private:
    uindex_t nextChunkStart() const;
    bool isDelimiterAt(uindex_t index) const;
    bool isDelimiterBefore(uindex_t index) const;
    bool findWholeChunk(TQStringRef text, uindex_t from, uindex_t lower, TQRange &r_found) const;
    bool findDelimiter(uindex_t from, TQRange &r_found) const;

    TQStringRef m_delimiter;
    uindex_t m_delimiter_length;
    uint8_t m_first;
    // A one-unit delimiter that every option compares exactly (U+0040 or
    // below), searched for directly; 0xFFFF when there is none.
    unichar_t m_delimiter_unit;
};

// Segments of one of the default locale's break iterators (sentences, true
// words), computed when the iterator is made.
class TQTextChunkIteratorBreak : public TQTextChunkIterator
{
public:
    using TQTextChunkIterator::TQTextChunkIterator;
    ~TQTextChunkIteratorBreak() override;

    // Computes the segments; false when memory or the locale fails.
    [[nodiscard]] bool computeRanges();
    bool next() override;

private:
    [[nodiscard]] bool addRange(uindex_t start, uindex_t length);

    TQRange *m_ranges = nullptr;
    uindex_t m_range_count = 0;
    uindex_t m_range_capacity = 0;
    uindex_t m_index = 0;
};

// Words separated by white space; a word that starts with a quotation mark
// runs to the closing one, or through the end of the line.
class TQTextChunkIteratorWhitespace : public TQTextChunkIterator
{
public:
    TQTextChunkIteratorWhitespace(TQStringRef string, TQStringRef line_delimiter, TQChunkType type);
    TQTextChunkIteratorWhitespace(TQStringRef string, TQRange range, TQStringRef line_delimiter, TQChunkType type);
    ~TQTextChunkIteratorWhitespace() override;

    bool next() override;

private:
    TQStringRef m_line_delimiter;
};

// The end of the word starting at index in [index, end) of the string: a
// quoted word through its closing quotation mark (or through the line
// delimiter when that comes first), else up to the next white space.
uindex_t TQTextChunkFindWordEnd(TQStringRef string, uindex_t index, uindex_t end, TQStringRef line_delimiter, TQStringCompareOption option);

// The iterator for the chunk type over the string, or over the range when one
// is given. Lines use the line delimiter, items the item delimiter. Null for
// a type without an iterator here (tokens) or when memory runs out.
[[nodiscard]] TQTextChunkIterator *TQTextChunkCreateIterator(TQStringRef string, const TQRange *range, TQChunkType type, TQStringRef line_delimiter, TQStringRef item_delimiter, TQStringCompareOption option);
