// Option-aware comparison: each text is read as a stream of code points
// through a chain of filters (decode, then fold, then normalise), so that two
// texts are equal under an option exactly when their streams are, and the
// hash under the option is taken over the same stream.
//
// Positions: mark remembers the input position of the current code point and
// markedIndex is that position plus one, in units of the text the chain was
// built over (counted from the end in a backward chain).
#pragma once

#include "foundation/string.h"

class TQUnicodeFilter
{
public:
    TQUnicodeFilter() : m_next(nullptr), m_source(nullptr) {}

    // The code point at the read position.
    virtual codepoint_t current() = 0;
    // Moves past the current code point; true when another one remains.
    virtual bool advance() = 0;
    virtual bool hasData() = 0;
    virtual void mark();
    virtual uindex_t markedIndex();

    // Destroying any member of a chain destroys the whole chain.
    virtual ~TQUnicodeFilter();

    // Makes other read from this filter.
    [[nodiscard]] virtual bool attach(TQUnicodeFilter *other);
    [[nodiscard]] virtual bool setSource(TQUnicodeFilter *source);

    // Starts the chain again over other text of the kind it was built for, so
    // that a search can probe many start positions without new chains.
    virtual void reset(const void *text, uindex_t length);

    TQUnicodeFilter(const TQUnicodeFilter &) = delete;
    TQUnicodeFilter &operator=(const TQUnicodeFilter &) = delete;

protected:
    TQUnicodeFilter *m_next;
    TQUnicodeFilter *m_source;
};

// The first filter of a chain: reads the text itself. Positions count units
// from the start (from the end in a backward chain).
class TQUnicodeFilterSource : public TQUnicodeFilter
{
public:
    bool hasData() override;
    void mark() override;
    uindex_t markedIndex() override;
    [[nodiscard]] bool setSource(TQUnicodeFilter *source) override;
    void reset(const void *text, uindex_t length) override;

protected:
    TQUnicodeFilterSource(const void *text, uindex_t length, bool backward);

    const void *m_text;
    uindex_t m_length;
    uindex_t m_position;
    uindex_t m_marked;  // 0xFFFFFFFF until marked
    bool m_backward;
};

class TQUnicodeFilterSourceUTF16 : public TQUnicodeFilterSource
{
public:
    TQUnicodeFilterSourceUTF16(const unichar_t *units, uindex_t length, bool backward);

    codepoint_t current() override;
    bool advance() override;
};

class TQUnicodeFilterSourceNative : public TQUnicodeFilterSource
{
public:
    TQUnicodeFilterSourceNative(const char_t *chars, uindex_t length, bool backward);

    codepoint_t current() override;
    bool advance() override;
};

// Simple case folding (default folding) of each code point.
class TQUnicodeFilterFold : public TQUnicodeFilter
{
public:
    codepoint_t current() override;
    bool advance() override;
    bool hasData() override;
};

// NFC segment by segment: a segment is a grapheme base or white-space code
// point with the code points that follow it (backward: that precede it), at
// most kSegmentUnits units. Conjoining Hangul jamo stay in the segment of the
// syllable they build.
class TQUnicodeFilterNormalize : public TQUnicodeFilter
{
public:
    static constexpr uindex_t kSegmentUnits = 256;
    // NFC may lengthen a segment up to three times.
    static constexpr uindex_t kOutputUnits = 3 * kSegmentUnits;

    explicit TQUnicodeFilterNormalize(bool backward);

    codepoint_t current() override;
    bool advance() override;
    bool hasData() override;
    void mark() override;
    uindex_t markedIndex() override;
    void reset(const void *text, uindex_t length) override;

private:
    bool refill();
    void enterSegment();

    unichar_t m_buffer[kOutputUnits];
    uindex_t m_count;
    uindex_t m_position;
    uindex_t m_marked_index;
    uindex_t m_input_index;
    // One past the last input position of the current segment.
    uindex_t m_input_end;
    bool m_backward;
};

enum TQUnicodeTextKind : uint32_t
{
    kTQUnicodeTextKindNative = 0,
    kTQUnicodeTextKindUTF16 = 1,
};

// The last filter of a new chain over the text, or null when memory runs out.
[[nodiscard]] TQUnicodeFilter *TQUnicodeCreateFilterChain(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, bool backward);
// The forward chain over a string's storage.
[[nodiscard]] TQUnicodeFilter *TQUnicodeCreateFilterChainForString(TQStringRef string, TQStringCompareOption option);
// The forward chain over a data value's bytes, taken as native characters or
// as UTF-16 units (an odd last byte is ignored).
[[nodiscard]] TQUnicodeFilter *TQUnicodeCreateFilterChainForData(TQDataRef data, TQUnicodeTextKind kind, TQStringCompareOption option);

// The operations below read each text through the option's chain. Each text
// is a pointer, a length in units and its kind. They return false only when
// no chain could be made or, for the searches, when nothing was found.

// The first differing code points' difference, else 1 / -1 for the longer
// text, else 0.
[[nodiscard]] bool TQUnicodeCompare(const void *text, uindex_t length, TQUnicodeTextKind kind,
                      const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                      TQStringCompareOption option, int32_t &r_result);

// How many units at the start (end) of each text match.
[[nodiscard]] bool TQUnicodeSharedPrefix(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                           TQStringCompareOption option, uindex_t &r_length, uindex_t &r_other_length);
[[nodiscard]] bool TQUnicodeSharedSuffix(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                           TQStringCompareOption option, uindex_t &r_length, uindex_t &r_other_length);

// Whether the text begins (ends) with the whole prefix (suffix); r_length is
// the number of the text's units it covered.
[[nodiscard]] bool TQUnicodeBeginsWith(const void *text, uindex_t length, TQUnicodeTextKind kind,
                         const void *prefix, uindex_t prefix_length, TQUnicodeTextKind prefix_kind,
                         TQStringCompareOption option, uindex_t &r_length);
[[nodiscard]] bool TQUnicodeEndsWith(const void *text, uindex_t length, TQUnicodeTextKind kind,
                       const void *suffix, uindex_t suffix_length, TQUnicodeTextKind suffix_kind,
                       TQStringCompareOption option, uindex_t &r_length);

// Unit offset of the first (last) code point equal to the sought one (folded
// under the caseless options).
[[nodiscard]] bool TQUnicodeFirstIndexOfChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                               TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQUnicodeLastIndexOfChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                              TQStringCompareOption option, uindex_t &r_index);
// Number of code points of the text equal to the sought one.
[[nodiscard]] bool TQUnicodeCountChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                        TQStringCompareOption option, uindex_t &r_count);

// Unit offset of the first (last) occurrence of the needle.
[[nodiscard]] bool TQUnicodeFirstIndexOf(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                           TQStringCompareOption option, uindex_t &r_index);
[[nodiscard]] bool TQUnicodeLastIndexOf(const void *text, uindex_t length, TQUnicodeTextKind kind,
                          const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                          TQStringCompareOption option, uindex_t &r_index);

// The first occurrence as its start offset and the number of the text's
// units it covers (which differs from the needle's length where folding or
// normalisation changed lengths).
[[nodiscard]] bool TQUnicodeFind(const void *text, uindex_t length, TQUnicodeTextKind kind,
                   const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                   TQStringCompareOption option, TQRange &r_found);

// Number of non-overlapping occurrences, found left to right.
[[nodiscard]] bool TQUnicodeCount(const void *text, uindex_t length, TQUnicodeTextKind kind,
                    const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                    TQStringCompareOption option, uindex_t &r_count);

// FNV-1a over the filtered code points as UTF-16 units (low byte, high byte).
[[nodiscard]] bool TQUnicodeHash(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &r_hash);
// The same, going on from the hash of text before it (x_hash) when that text
// ends where the option's filter cannot join it to this one.
[[nodiscard]] bool TQUnicodeHashOnward(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &x_hash);

// "*" any run, "?" any one code point, "[...]" a set ("!" negates, "a-z"
// ranges); everything else matches itself under the option.
[[nodiscard]] bool TQUnicodeWildcardMatch(const void *text, uindex_t length, TQUnicodeTextKind kind,
                            const void *pattern, uindex_t pattern_length, TQUnicodeTextKind pattern_kind,
                            TQStringCompareOption option);
