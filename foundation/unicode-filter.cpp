#include "foundation/unicode-filter.h"

#include "foundation/memory.h"
#include "foundation/string-private.h"
#include "foundation/unicode.h"

#include <new>
#include <unicode/uchar.h>

constexpr uindex_t kUnmarked = 0xFFFFFFFFu;

static inline bool IsLeadSurrogate(unichar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

static inline bool IsTrailSurrogate(unichar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

static inline codepoint_t JoinSurrogates(unichar_t lead, unichar_t trail)
{
    return ((static_cast<codepoint_t>(lead & 0x3FF) << 10) + 0x10000) | (trail & 0x3FF);
}

// Simple case folding. Latin-1 folds by the native lower table, except the
// micro sign, which folds to Greek small mu.
static inline codepoint_t FoldCodepoint(codepoint_t codepoint)
{
    if (codepoint < 0x100)
        return codepoint == 0xB5 ? 0x3BC : kTQNativeLowercaseTable[codepoint];
    return static_cast<codepoint_t>(u_foldCase(static_cast<UChar32>(codepoint), U_FOLD_CASE_DEFAULT));
}

// ---- TQUnicodeFilter ----

void TQUnicodeFilter::mark()
{
    if (m_source != nullptr)
        m_source->mark();
}

uindex_t TQUnicodeFilter::markedIndex()
{
    return m_source != nullptr ? m_source->markedIndex() : 0;
}

TQUnicodeFilter::~TQUnicodeFilter()
{
    if (m_next != nullptr)
    {
        TQUnicodeFilter *t_next = m_next;
        m_next = nullptr;
        t_next->m_source = nullptr;
        delete t_next;
    }
    if (m_source != nullptr)
    {
        TQUnicodeFilter *t_source = m_source;
        m_source = nullptr;
        t_source->m_next = nullptr;
        delete t_source;
    }
}

bool TQUnicodeFilter::attach(TQUnicodeFilter *other)
{
    if (!other->setSource(this))
        return false;
    m_next = other;
    return true;
}

bool TQUnicodeFilter::setSource(TQUnicodeFilter *source)
{
    m_source = source;
    return true;
}

// ---- TQUnicodeFilterSourceUTF16 ----

TQUnicodeFilterSourceUTF16::TQUnicodeFilterSourceUTF16(const unichar_t *units, uindex_t length, bool backward)
    : m_units(units), m_length(length), m_position(0), m_marked(kUnmarked), m_backward(backward)
{
}

bool TQUnicodeFilterSourceUTF16::pairAtPosition() const
{
    if (m_position + 1 >= m_length)
        return false;
    if (!m_backward)
        return IsLeadSurrogate(m_units[m_position]) && IsTrailSurrogate(m_units[m_position + 1]);
    uindex_t t_index = m_length - 1 - m_position;
    return IsTrailSurrogate(m_units[t_index]) && IsLeadSurrogate(m_units[t_index - 1]);
}

codepoint_t TQUnicodeFilterSourceUTF16::current()
{
    if (m_position >= m_length)
        return 0xFFFF;
    if (!m_backward)
    {
        if (pairAtPosition())
            return JoinSurrogates(m_units[m_position], m_units[m_position + 1]);
        return m_units[m_position];
    }
    uindex_t t_index = m_length - 1 - m_position;
    if (pairAtPosition())
        return JoinSurrogates(m_units[t_index - 1], m_units[t_index]);
    return m_units[t_index];
}

bool TQUnicodeFilterSourceUTF16::advance()
{
    if (m_position < m_length)
        m_position += pairAtPosition() ? 2 : 1;
    return m_position < m_length;
}

bool TQUnicodeFilterSourceUTF16::hasData()
{
    return m_position < m_length;
}

void TQUnicodeFilterSourceUTF16::mark()
{
    m_marked = m_position;
}

uindex_t TQUnicodeFilterSourceUTF16::markedIndex()
{
    return m_marked + 1;
}

bool TQUnicodeFilterSourceUTF16::setSource(TQUnicodeFilter *)
{
    return false;
}

// ---- TQUnicodeFilterSourceNative ----

TQUnicodeFilterSourceNative::TQUnicodeFilterSourceNative(const char_t *chars, uindex_t length, bool backward)
    : m_chars(chars), m_length(length), m_position(0), m_marked(kUnmarked), m_backward(backward)
{
}

codepoint_t TQUnicodeFilterSourceNative::current()
{
    if (m_position >= m_length)
        return 0;
    // ISO-8859-1: every byte is its own code point.
    return m_backward ? m_chars[m_length - 1 - m_position] : m_chars[m_position];
}

bool TQUnicodeFilterSourceNative::advance()
{
    if (m_position < m_length)
        m_position++;
    return m_position < m_length;
}

bool TQUnicodeFilterSourceNative::hasData()
{
    return m_position < m_length;
}

void TQUnicodeFilterSourceNative::mark()
{
    m_marked = m_position;
}

uindex_t TQUnicodeFilterSourceNative::markedIndex()
{
    return m_marked + 1;
}

bool TQUnicodeFilterSourceNative::setSource(TQUnicodeFilter *)
{
    return false;
}

// ---- TQUnicodeFilterFold ----

codepoint_t TQUnicodeFilterFold::current()
{
    return FoldCodepoint(m_source->current());
}

bool TQUnicodeFilterFold::advance()
{
    return m_source->advance();
}

bool TQUnicodeFilterFold::hasData()
{
    return m_source->hasData();
}

// ---- TQUnicodeFilterNormalize ----

TQUnicodeFilterNormalize::TQUnicodeFilterNormalize(bool backward)
    : m_count(0), m_position(0), m_marked_index(0), m_input_index(0), m_backward(backward)
{
}

// Whether the code point begins a new segment.
static bool StartsSegment(codepoint_t codepoint)
{
    if (codepoint < 0x80)
        return (codepoint >= 0x20 && codepoint <= 0x7E) || (codepoint >= 0x09 && codepoint <= 0x0D);
    return TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyGraphemeBase) ||
           TQUnicodeHasBinaryProperty(codepoint, kTQUnicodePropertyWhiteSpace);
}

bool TQUnicodeFilterNormalize::pairAtPosition() const
{
    return m_position + 1 < m_count && IsLeadSurrogate(m_buffer[m_position]) && IsTrailSurrogate(m_buffer[m_position + 1]);
}

bool TQUnicodeFilterNormalize::refill()
{
    m_source->mark();
    m_input_index = m_source->markedIndex();

    unichar_t t_segment[kSegmentUnits];
    uindex_t t_units = 0;
    // Code points below U+0300 are already NFC and compose with nothing before them.
    bool t_inert = true;
    while (m_source->hasData())
    {
        codepoint_t t_codepoint = m_source->current();
        if (t_units > 0 && StartsSegment(t_codepoint))
            break;
        uindex_t t_needed = t_codepoint < 0x10000 ? 1 : 2;
        if (t_units + t_needed > kSegmentUnits)
            break;
        if (t_needed == 1)
            t_segment[t_units++] = static_cast<unichar_t>(t_codepoint);
        else
        {
            t_segment[t_units++] = static_cast<unichar_t>(((t_codepoint - 0x10000) >> 10) + 0xD800);
            t_segment[t_units++] = static_cast<unichar_t>((t_codepoint & 0x3FF) | 0xDC00);
        }
        if (t_codepoint >= 0x300)
            t_inert = false;
        m_source->advance();
    }

    m_position = 0;
    m_count = 0;
    if (t_units == 0)
        return false;

    if (t_inert)
    {
        for (uindex_t i = 0; i < t_units; i++)
            m_buffer[i] = t_segment[i];
        m_count = t_units;
        return true;
    }

    if (!TQUnicodeNormalizeToNFCInBuffer(t_segment, t_units, m_buffer, kOutputUnits, m_count))
    {
        // Hand the segment out as it is rather than lose text.
        for (uindex_t i = 0; i < t_units; i++)
            m_buffer[i] = t_segment[i];
        m_count = t_units;
    }
    return m_count > 0;
}

codepoint_t TQUnicodeFilterNormalize::current()
{
    if (m_position >= m_count && !refill())
        return 0;
    if (pairAtPosition())
        return JoinSurrogates(m_buffer[m_position], m_buffer[m_position + 1]);
    return m_buffer[m_position];
}

bool TQUnicodeFilterNormalize::advance()
{
    if (m_position >= m_count && !refill())
        return false;
    uindex_t t_step = pairAtPosition() ? 2 : 1;
    m_position += t_step;
    m_input_index += t_step;
    return m_position < m_count || m_source->hasData();
}

bool TQUnicodeFilterNormalize::hasData()
{
    return m_position < m_count || m_source->hasData();
}

void TQUnicodeFilterNormalize::mark()
{
    m_marked_index = m_input_index;
}

uindex_t TQUnicodeFilterNormalize::markedIndex()
{
    return m_marked_index;
}

// ---- Chains ----

TQUnicodeFilter *TQUnicodeCreateFilterChain(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, bool backward)
{
    bool t_fold = option == kTQStringCompareCaseless || option == kTQStringCompareCaselessNormalized;
    bool t_normalize = kind == kTQUnicodeTextKindUTF16 &&
                       (option == kTQStringCompareNormalized || option == kTQStringCompareCaselessNormalized);

    // Backward normalisation is not built yet; refuse rather than mislead.
    if (t_normalize && backward)
        return nullptr;

    TQUnicodeFilter *t_chain;
    if (kind == kTQUnicodeTextKindUTF16)
        t_chain = new (std::nothrow) TQUnicodeFilterSourceUTF16(static_cast<const unichar_t *>(text), length, backward);
    else
        t_chain = new (std::nothrow) TQUnicodeFilterSourceNative(static_cast<const char_t *>(text), length, backward);
    if (t_chain == nullptr)
        return nullptr;

    if (t_fold)
    {
        TQUnicodeFilter *t_fold_filter = new (std::nothrow) TQUnicodeFilterFold();
        if (t_fold_filter == nullptr)
        {
            delete t_chain;
            return nullptr;
        }
        t_chain->attach(t_fold_filter);
        t_chain = t_fold_filter;
    }

    if (t_normalize)
    {
        TQUnicodeFilter *t_normalizer = new (std::nothrow) TQUnicodeFilterNormalize(backward);
        if (t_normalizer == nullptr)
        {
            delete t_chain;
            return nullptr;
        }
        t_chain->attach(t_normalizer);
        t_chain = t_normalizer;
    }

    return t_chain;
}

TQUnicodeFilter *TQUnicodeCreateFilterChainForString(TQStringRef string, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return TQUnicodeCreateFilterChain(t_record->native_chars, t_record->length, kTQUnicodeTextKindNative, option, false);
    return TQUnicodeCreateFilterChain(t_record->chars, t_record->length, kTQUnicodeTextKindUTF16, option, false);
}

// Where no normaliser is needed, the chain's stream is read inline: the
// same code points without a virtual call per step.
struct InlineReader
{
    const void *text;
    uindex_t length;
    uindex_t position;
    bool native;
    bool fold;

    bool hasData() const
    {
        return position < length;
    }

    // The next code point; moves past it.
    codepoint_t take()
    {
        codepoint_t t_codepoint;
        if (native)
            t_codepoint = static_cast<const char_t *>(text)[position++];
        else
        {
            const unichar_t *t_units = static_cast<const unichar_t *>(text);
            unichar_t t_unit = t_units[position++];
            if (IsLeadSurrogate(t_unit) && position < length && IsTrailSurrogate(t_units[position]))
                t_codepoint = JoinSurrogates(t_unit, t_units[position++]);
            else
                t_codepoint = t_unit;
        }
        return fold ? FoldCodepoint(t_codepoint) : t_codepoint;
    }
};

// Text below U+0300 is NFC and composes with nothing (its folded forms
// included), so normalising it changes nothing.
static bool NeedsNormalizer(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option)
{
    if (kind != kTQUnicodeTextKindUTF16 || (option != kTQStringCompareNormalized && option != kTQStringCompareCaselessNormalized))
        return false;
    const unichar_t *t_units = static_cast<const unichar_t *>(text);
    for (uindex_t i = 0; i < length; i++)
        if (t_units[i] >= 0x300)
            return true;
    return false;
}

static InlineReader MakeReader(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option)
{
    bool t_fold = option == kTQStringCompareCaseless || option == kTQStringCompareCaselessNormalized;
    return InlineReader{text, length, 0, kind == kTQUnicodeTextKindNative, t_fold};
}

bool TQUnicodeCompare(const void *text, uindex_t length, TQUnicodeTextKind kind,
                      const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                      TQStringCompareOption option, int32_t &r_result)
{
    if (!NeedsNormalizer(text, length, kind, option) && !NeedsNormalizer(other, other_length, other_kind, option))
    {
        InlineReader t_a = MakeReader(text, length, kind, option);
        InlineReader t_b = MakeReader(other, other_length, other_kind, option);
        while (t_a.hasData() && t_b.hasData())
        {
            codepoint_t t_x = t_a.take();
            codepoint_t t_y = t_b.take();
            if (t_x != t_y)
            {
                r_result = static_cast<int32_t>(t_x) - static_cast<int32_t>(t_y);
                return true;
            }
        }
        r_result = t_a.hasData() ? 1 : (t_b.hasData() ? -1 : 0);
        return true;
    }

    TQUnicodeFilter *t_left = TQUnicodeCreateFilterChain(text, length, kind, option, false);
    if (t_left == nullptr)
        return false;
    TQUnicodeFilter *t_right = TQUnicodeCreateFilterChain(other, other_length, other_kind, option, false);
    if (t_right == nullptr)
    {
        delete t_left;
        return false;
    }

    int32_t t_result = 0;
    while (t_left->hasData() && t_right->hasData())
    {
        codepoint_t t_a = t_left->current();
        codepoint_t t_b = t_right->current();
        if (t_a != t_b)
        {
            t_result = static_cast<int32_t>(t_a) - static_cast<int32_t>(t_b);
            break;
        }
        t_left->advance();
        t_right->advance();
    }
    if (t_result == 0)
    {
        if (t_left->hasData())
            t_result = 1;
        else if (t_right->hasData())
            t_result = -1;
    }

    delete t_left;
    delete t_right;
    r_result = t_result;
    return true;
}

static inline uint32_t HashUnit(uint32_t hash, unichar_t unit)
{
    hash = (hash ^ (unit & 0xFFu)) * kTQHashFNVPrime;
    hash = (hash ^ (unit >> 8)) * kTQHashFNVPrime;
    return hash;
}

static inline uint32_t HashCodepoint(uint32_t hash, codepoint_t codepoint)
{
    if (codepoint < 0x10000)
        return HashUnit(hash, static_cast<unichar_t>(codepoint));
    hash = HashUnit(hash, static_cast<unichar_t>(((codepoint - 0x10000) >> 10) + 0xD800));
    return HashUnit(hash, static_cast<unichar_t>((codepoint & 0x3FF) | 0xDC00));
}

bool TQUnicodeHash(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &r_hash)
{
    if (!NeedsNormalizer(text, length, kind, option))
    {
        InlineReader t_reader = MakeReader(text, length, kind, option);
        uint32_t t_hash = kTQHashFNVBasis;
        while (t_reader.hasData())
            t_hash = HashCodepoint(t_hash, t_reader.take());
        r_hash = t_hash;
        return true;
    }

    TQUnicodeFilter *t_chain = TQUnicodeCreateFilterChain(text, length, kind, option, false);
    if (t_chain == nullptr)
        return false;

    uint32_t t_hash = kTQHashFNVBasis;
    while (t_chain->hasData())
    {
        t_hash = HashCodepoint(t_hash, t_chain->current());
        t_chain->advance();
    }

    delete t_chain;
    r_hash = t_hash;
    return true;
}
