// Option-aware comparison: each text is read as a stream of code points
// through a chain of filters (decode, then fold, then normalise), so that two
// texts are equal under an option exactly when their streams are, and the
// hash under the option is taken over the same stream.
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
    // Remember the input position of the current code point; markedIndex is
    // that position plus one, in units of the text the chain was built over.
    virtual void mark();
    virtual uindex_t markedIndex();

    // Destroying any member of a chain destroys the whole chain.
    virtual ~TQUnicodeFilter();

    // Makes other read from this filter.
    virtual bool attach(TQUnicodeFilter *other);
    virtual bool setSource(TQUnicodeFilter *source);

    TQUnicodeFilter(const TQUnicodeFilter &) = delete;
    TQUnicodeFilter &operator=(const TQUnicodeFilter &) = delete;

protected:
    TQUnicodeFilter *m_next;
    TQUnicodeFilter *m_source;
};

class TQUnicodeFilterSourceUTF16 : public TQUnicodeFilter
{
public:
    TQUnicodeFilterSourceUTF16(const unichar_t *units, uindex_t length, bool backward);

    codepoint_t current() override;
    bool advance() override;
    bool hasData() override;
    void mark() override;
    uindex_t markedIndex() override;
    bool setSource(TQUnicodeFilter *source) override;

private:
    bool pairAtPosition() const;

    const unichar_t *m_units;
    uindex_t m_length;
    uindex_t m_position;
    uindex_t m_marked;  // 0xFFFFFFFF until marked
    bool m_backward;
};

class TQUnicodeFilterSourceNative : public TQUnicodeFilter
{
public:
    TQUnicodeFilterSourceNative(const char_t *chars, uindex_t length, bool backward);

    codepoint_t current() override;
    bool advance() override;
    bool hasData() override;
    void mark() override;
    uindex_t markedIndex() override;
    bool setSource(TQUnicodeFilter *source) override;

private:
    const char_t *m_chars;
    uindex_t m_length;
    uindex_t m_position;
    uindex_t m_marked;
    bool m_backward;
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
// point with the code points that follow it, at most kSegmentUnits units.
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

private:
    bool refill();
    bool pairAtPosition() const;

    unichar_t m_buffer[kOutputUnits];
    uindex_t m_count;
    uindex_t m_position;
    uindex_t m_marked_index;
    uindex_t m_input_index;
    bool m_backward;
};

enum TQUnicodeTextKind : uint32_t
{
    kTQUnicodeTextKindNative = 0,
    kTQUnicodeTextKindUTF16 = 1,
};

// The last filter of a new chain over the text, or null when memory runs out
// (or for the chains not built yet: backward normalisation).
TQUnicodeFilter *TQUnicodeCreateFilterChain(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, bool backward);
// The forward chain over a string's storage.
TQUnicodeFilter *TQUnicodeCreateFilterChainForString(TQStringRef string, TQStringCompareOption option);

// The first differing code points' difference, else 1 / -1 for the longer
// text, else 0. False when no chain could be made.
bool TQUnicodeCompare(const void *text, uindex_t length, TQUnicodeTextKind kind,
                      const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                      TQStringCompareOption option, int32_t &r_result);

// FNV-1a over the filtered code points as UTF-16 units (low byte, high byte).
bool TQUnicodeHash(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &r_hash);
