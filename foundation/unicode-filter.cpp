#include "foundation/unicode-filter.h"

#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <new>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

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

// The code point at a position of UTF-16 units (backward: counted from the
// end) and its width; a lone surrogate stands for itself. The position is
// within the units.
static inline codepoint_t ReadUnits(const unichar_t *units, uindex_t count, uindex_t position, bool backward, uindex_t &r_width)
{
    r_width = 1;
    if (!backward)
    {
        if (position + 1 < count && IsLeadSurrogate(units[position]) && IsTrailSurrogate(units[position + 1]))
        {
            r_width = 2;
            return JoinSurrogates(units[position], units[position + 1]);
        }
        return units[position];
    }
    uindex_t t_index = count - 1 - position;
    if (t_index > 0 && IsTrailSurrogate(units[t_index]) && IsLeadSurrogate(units[t_index - 1]))
    {
        r_width = 2;
        return JoinSurrogates(units[t_index - 1], units[t_index]);
    }
    return units[t_index];
}

static inline bool IsCaselessOption(TQStringCompareOption option)
{
    return option == kTQStringCompareCaseless || option == kTQStringCompareCaselessNormalized;
}

static inline bool IsNormalizingOption(TQStringCompareOption option)
{
    return option == kTQStringCompareNormalized || option == kTQStringCompareCaselessNormalized;
}

// Simple case folding. Latin-1 folds by the native lower table, except the
// micro sign, which folds to Greek small mu.
static inline codepoint_t FoldCodepoint(codepoint_t codepoint)
{
    if (codepoint < 0x100)
        return codepoint == 0xB5 ? 0x3BC : kTQNativeLowercaseTable[codepoint];
    return static_cast<codepoint_t>(u_foldCase(static_cast<UChar32>(codepoint), U_FOLD_CASE_DEFAULT));
}

// Whether the code point begins a new segment (a grapheme base or white space).
static inline bool StartsSegment(codepoint_t codepoint)
{
    if (codepoint < 0x80)
        return (codepoint >= 0x20 && codepoint <= 0x7E) || (codepoint >= 0x09 && codepoint <= 0x0D);
    return u_hasBinaryProperty(static_cast<UChar32>(codepoint), UCHAR_GRAPHEME_BASE) ||
           u_hasBinaryProperty(static_cast<UChar32>(codepoint), UCHAR_WHITE_SPACE);
}

// Whether conjoining Hangul keeps the two code points in one syllable block
// (leading jamo before leading, vowel or syllable; vowel or LV syllable
// before vowel or trailing; trailing or LVT syllable before trailing). Jamo
// are grapheme bases, yet NFC composes them with what comes before.
static bool HangulJoins(codepoint_t before, codepoint_t after)
{
    if (before < 0x1100 || after < 0x1100)
        return false;
    int32_t t_before = u_getIntPropertyValue(static_cast<UChar32>(before), UCHAR_HANGUL_SYLLABLE_TYPE);
    int32_t t_after = u_getIntPropertyValue(static_cast<UChar32>(after), UCHAR_HANGUL_SYLLABLE_TYPE);
    switch (t_before)
    {
    case U_HST_LEADING_JAMO:
        return t_after == U_HST_LEADING_JAMO || t_after == U_HST_VOWEL_JAMO || t_after == U_HST_LV_SYLLABLE ||
               t_after == U_HST_LVT_SYLLABLE;
    case U_HST_VOWEL_JAMO:
    case U_HST_LV_SYLLABLE:
        return t_after == U_HST_VOWEL_JAMO || t_after == U_HST_TRAILING_JAMO;
    case U_HST_TRAILING_JAMO:
    case U_HST_LVT_SYLLABLE:
        return t_after == U_HST_TRAILING_JAMO;
    default:
        return false;
    }
}

// The NFC normaliser, normalising a segment in place without allocating
// (the Unicode layer's call hands back a new buffer per segment).
static const UNormalizer2 *NFCNormalizer()
{
    static const UNormalizer2 *s_normalizer = nullptr;
    if (s_normalizer == nullptr)
    {
        UErrorCode t_status = U_ZERO_ERROR;
        const UNormalizer2 *t_normalizer = unorm2_getNFCInstance(&t_status);
        if (U_SUCCESS(t_status))
            s_normalizer = t_normalizer;
    }
    return s_normalizer;
}

// The quick check of NFC: every code point certainly stays and the marks are
// in canonical order. Code points below U+0300 always pass.
static bool SegmentIsNFC(const unichar_t *units, uindex_t count)
{
    uint8_t t_last_class = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        codepoint_t t_codepoint = units[i];
        if (t_codepoint < 0x300)
        {
            t_last_class = 0;
            continue;
        }
        if (IsLeadSurrogate(units[i]) && i + 1 < count && IsTrailSurrogate(units[i + 1]))
        {
            t_codepoint = JoinSurrogates(units[i], units[i + 1]);
            i++;
        }
        UChar32 t_char = static_cast<UChar32>(t_codepoint);
        uint8_t t_class = u_getCombiningClass(t_char);
        if (t_class != 0 && t_last_class > t_class)
            return false;
        if (u_getIntPropertyValue(t_char, UCHAR_NFC_QUICK_CHECK) != UNORM_YES)
            return false;
        t_last_class = t_class;
    }
    return true;
}

static inline uindex_t AppendCodepoint(unichar_t *units, uindex_t count, codepoint_t codepoint)
{
    if (codepoint < 0x10000)
    {
        units[count] = static_cast<unichar_t>(codepoint);
        return count + 1;
    }
    units[count] = static_cast<unichar_t>(((codepoint - 0x10000) >> 10) + 0xD800);
    units[count + 1] = static_cast<unichar_t>((codepoint & 0x3FF) | 0xDC00);
    return count + 2;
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

void TQUnicodeFilter::reset(const void *text, uindex_t length)
{
    if (m_source != nullptr)
        m_source->reset(text, length);
}

// ---- Sources ----

TQUnicodeFilterSource::TQUnicodeFilterSource(const void *text, uindex_t length, bool backward)
    : m_text(text), m_length(length), m_position(0), m_marked(kUnmarked), m_backward(backward)
{
}

bool TQUnicodeFilterSource::hasData()
{
    return m_position < m_length;
}

void TQUnicodeFilterSource::mark()
{
    m_marked = m_position;
}

uindex_t TQUnicodeFilterSource::markedIndex()
{
    return m_marked + 1;
}

bool TQUnicodeFilterSource::setSource(TQUnicodeFilter *)
{
    return false;
}

void TQUnicodeFilterSource::reset(const void *text, uindex_t length)
{
    m_text = text;
    m_length = length;
    m_position = 0;
    m_marked = kUnmarked;
}

TQUnicodeFilterSourceUTF16::TQUnicodeFilterSourceUTF16(const unichar_t *units, uindex_t length, bool backward)
    : TQUnicodeFilterSource(units, length, backward)
{
}

codepoint_t TQUnicodeFilterSourceUTF16::current()
{
    if (m_position >= m_length)
        return 0xFFFF;
    uindex_t t_width;
    return ReadUnits(static_cast<const unichar_t *>(m_text), m_length, m_position, m_backward, t_width);
}

bool TQUnicodeFilterSourceUTF16::advance()
{
    if (m_position < m_length)
    {
        uindex_t t_width;
        ReadUnits(static_cast<const unichar_t *>(m_text), m_length, m_position, m_backward, t_width);
        m_position += t_width;
    }
    return m_position < m_length;
}

TQUnicodeFilterSourceNative::TQUnicodeFilterSourceNative(const char_t *chars, uindex_t length, bool backward)
    : TQUnicodeFilterSource(chars, length, backward)
{
}

codepoint_t TQUnicodeFilterSourceNative::current()
{
    if (m_position >= m_length)
        return 0;
    // ISO-8859-1: every byte is its own code point.
    return static_cast<const char_t *>(m_text)[m_backward ? m_length - 1 - m_position : m_position];
}

bool TQUnicodeFilterSourceNative::advance()
{
    if (m_position < m_length)
        m_position++;
    return m_position < m_length;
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
//
// The input index is the source's marked index at the segment's start, grown
// by the units handed out; it never passes the segment's end, and once the
// segment is used up it is that end, so lengths matched across segments are
// exact even where NFC changed a segment's length.

TQUnicodeFilterNormalize::TQUnicodeFilterNormalize(bool backward)
    : m_count(0), m_position(0), m_marked_index(0), m_input_index(0), m_input_end(0), m_backward(backward)
{
}

bool TQUnicodeFilterNormalize::refill()
{
    m_source->mark();
    m_input_index = m_source->markedIndex();

    unichar_t t_segment[kSegmentUnits];
    uindex_t t_units = 0;
    if (!m_backward)
    {
        codepoint_t t_previous = 0;
        while (m_source->hasData())
        {
            codepoint_t t_codepoint = m_source->current();
            if (t_units > 0 && StartsSegment(t_codepoint) && !HangulJoins(t_previous, t_codepoint))
                break;
            if (t_units + (t_codepoint < 0x10000 ? 1 : 2) > kSegmentUnits)
                break;
            t_units = AppendCodepoint(t_segment, t_units, t_codepoint);
            t_previous = t_codepoint;
            m_source->advance();
        }
    }
    else
    {
        // Collected from the end, up to and including the base; the units
        // are turned round into text order afterwards.
        while (m_source->hasData())
        {
            codepoint_t t_codepoint = m_source->current();
            if (t_units + (t_codepoint < 0x10000 ? 1 : 2) > kSegmentUnits)
                break;
            if (t_codepoint < 0x10000)
                t_segment[t_units++] = static_cast<unichar_t>(t_codepoint);
            else
            {
                t_segment[t_units++] = static_cast<unichar_t>((t_codepoint & 0x3FF) | 0xDC00);
                t_segment[t_units++] = static_cast<unichar_t>(((t_codepoint - 0x10000) >> 10) + 0xD800);
            }
            m_source->advance();
            // The code point before this one is the source's next.
            if (StartsSegment(t_codepoint) && !(m_source->hasData() && HangulJoins(m_source->current(), t_codepoint)))
                break;
        }
        for (uindex_t i = 0; i < t_units / 2; i++)
        {
            unichar_t t_unit = t_segment[i];
            t_segment[i] = t_segment[t_units - 1 - i];
            t_segment[t_units - 1 - i] = t_unit;
        }
    }
    m_source->mark();
    m_input_end = m_source->markedIndex();

    m_position = 0;
    m_count = 0;
    if (t_units == 0)
        return false;

    bool t_done = false;
    if (!SegmentIsNFC(t_segment, t_units))
    {
        const UNormalizer2 *t_normalizer = NFCNormalizer();
        if (t_normalizer != nullptr)
        {
            UErrorCode t_status = U_ZERO_ERROR;
            int32_t t_length = unorm2_normalize(t_normalizer, t_segment, static_cast<int32_t>(t_units), m_buffer,
                                                static_cast<int32_t>(kOutputUnits), &t_status);
            if (U_SUCCESS(t_status) && t_length > 0)
            {
                m_count = static_cast<uindex_t>(t_length);
                t_done = true;
            }
        }
    }
    if (!t_done)
    {
        // Already NFC; or, should ICU fail, the segment as it is rather than lose text.
        for (uindex_t i = 0; i < t_units; i++)
            m_buffer[i] = t_segment[i];
        m_count = t_units;
    }
    return true;
}

codepoint_t TQUnicodeFilterNormalize::current()
{
    if (m_position >= m_count && !refill())
        return 0;
    uindex_t t_width;
    return ReadUnits(m_buffer, m_count, m_position, m_backward, t_width);
}

bool TQUnicodeFilterNormalize::advance()
{
    if (m_position >= m_count && !refill())
        return false;
    uindex_t t_step;
    ReadUnits(m_buffer, m_count, m_position, m_backward, t_step);
    m_position += t_step;
    m_input_index += t_step;
    if (m_input_index > m_input_end || m_position >= m_count)
        m_input_index = m_input_end;
    return m_position < m_count || m_source->hasData();
}

bool TQUnicodeFilterNormalize::hasData()
{
    return m_position < m_count || m_source->hasData();
}

void TQUnicodeFilterNormalize::mark()
{
    // Between segments the position is the source's.
    if (m_position >= m_count)
    {
        m_source->mark();
        m_marked_index = m_source->markedIndex();
    }
    else
        m_marked_index = m_input_index;
}

uindex_t TQUnicodeFilterNormalize::markedIndex()
{
    return m_marked_index;
}

void TQUnicodeFilterNormalize::reset(const void *text, uindex_t length)
{
    TQUnicodeFilter::reset(text, length);
    m_count = 0;
    m_position = 0;
    m_marked_index = 0;
    m_input_index = 0;
    m_input_end = 0;
}

// ---- Chains ----

// Makes the filter the chain's last, or destroys the chain when there is no filter.
static bool Extend(TQUnicodeFilter *&x_chain, TQUnicodeFilter *filter)
{
    if (filter == nullptr || !x_chain->attach(filter))
    {
        delete filter;
        delete x_chain;
        return false;
    }
    x_chain = filter;
    return true;
}

TQUnicodeFilter *TQUnicodeCreateFilterChain(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, bool backward)
{
    bool t_fold = IsCaselessOption(option);
    bool t_normalize = kind == kTQUnicodeTextKindUTF16 && IsNormalizingOption(option);

    TQUnicodeFilter *t_chain;
    if (kind == kTQUnicodeTextKindUTF16)
        t_chain = new (std::nothrow) TQUnicodeFilterSourceUTF16(static_cast<const unichar_t *>(text), length, backward);
    else
        t_chain = new (std::nothrow) TQUnicodeFilterSourceNative(static_cast<const char_t *>(text), length, backward);
    if (t_chain == nullptr)
        return nullptr;

    if (t_fold && !Extend(t_chain, new (std::nothrow) TQUnicodeFilterFold()))
        return nullptr;
    if (t_normalize && !Extend(t_chain, new (std::nothrow) TQUnicodeFilterNormalize(backward)))
        return nullptr;
    return t_chain;
}

TQUnicodeFilter *TQUnicodeCreateFilterChainForString(TQStringRef string, TQStringCompareOption option)
{
    TQStringRecord *t_record = TQStringRecordDirect(string);
    if (TQStringRecordIsNative(t_record))
        return TQUnicodeCreateFilterChain(t_record->native_chars, t_record->length, kTQUnicodeTextKindNative, option, false);
    return TQUnicodeCreateFilterChain(t_record->chars, t_record->length, kTQUnicodeTextKindUTF16, option, false);
}

TQUnicodeFilter *TQUnicodeCreateFilterChainForData(TQDataRef data, TQUnicodeTextKind kind, TQStringCompareOption option)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    uindex_t t_length = TQDataGetLength(data);
    if (kind == kTQUnicodeTextKindUTF16)
        t_length /= 2;
    return TQUnicodeCreateFilterChain(t_bytes, t_length, kind, option, false);
}

// ---- Streams ----
//
// The operations are written once over a stream type: PlainStream reads the
// chain's code points inline (no normaliser, no virtual call per step);
// ChainStream reads a filter chain. Both report positions alike.

namespace
{

struct TextArg
{
    const void *chars;
    uindex_t length;
    TQUnicodeTextKind kind;

    bool native() const
    {
        return kind == kTQUnicodeTextKindNative;
    }

    const void *at(uindex_t offset) const
    {
        if (native())
            return static_cast<const char_t *>(chars) + offset;
        return static_cast<const unichar_t *>(chars) + offset;
    }

    // The code point at a unit offset, and its width in units.
    codepoint_t codepointAt(uindex_t offset, uindex_t &r_width) const
    {
        if (!native())
            return ReadUnits(static_cast<const unichar_t *>(chars), length, offset, false, r_width);
        r_width = 1;
        return static_cast<const char_t *>(chars)[offset];
    }
};

class PlainStream
{
public:
    bool open(const TextArg &text, TQStringCompareOption option, bool backward)
    {
        m_native = text.native();
        m_fold = IsCaselessOption(option);
        m_backward = backward;
        reset(text.chars, text.length);
        return true;
    }

    void reset(const void *text, uindex_t length)
    {
        m_text = text;
        m_length = length;
        m_position = 0;
        m_marked = kUnmarked;
    }

    bool hasData() const
    {
        return m_position < m_length;
    }

    codepoint_t current() const
    {
        if (m_position >= m_length)
            return m_native ? 0 : 0xFFFF;
        codepoint_t t_codepoint;
        uindex_t t_width;
        if (m_native)
            t_codepoint = static_cast<const char_t *>(m_text)[m_backward ? m_length - 1 - m_position : m_position];
        else
            t_codepoint = ReadUnits(static_cast<const unichar_t *>(m_text), m_length, m_position, m_backward, t_width);
        return m_fold ? FoldCodepoint(t_codepoint) : t_codepoint;
    }

    bool advance()
    {
        if (m_position >= m_length)
            return false;
        uindex_t t_step = 1;
        if (!m_native)
            ReadUnits(static_cast<const unichar_t *>(m_text), m_length, m_position, m_backward, t_step);
        m_position += t_step;
        return m_position < m_length;
    }

    void mark()
    {
        m_marked = m_position;
    }

    uindex_t markedIndex() const
    {
        return m_marked + 1;
    }

private:
    const void *m_text = nullptr;
    uindex_t m_length = 0;
    uindex_t m_position = 0;
    uindex_t m_marked = kUnmarked;
    bool m_native = false;
    bool m_fold = false;
    bool m_backward = false;
};

class ChainStream
{
public:
    ChainStream() = default;
    ~ChainStream()
    {
        delete m_chain;
    }
    ChainStream(const ChainStream &) = delete;
    ChainStream &operator=(const ChainStream &) = delete;

    bool open(const TextArg &text, TQStringCompareOption option, bool backward)
    {
        m_chain = TQUnicodeCreateFilterChain(text.chars, text.length, text.kind, option, backward);
        return m_chain != nullptr;
    }

    void reset(const void *text, uindex_t length)
    {
        m_chain->reset(text, length);
    }

    bool hasData()
    {
        return m_chain->hasData();
    }

    codepoint_t current()
    {
        return m_chain->current();
    }

    bool advance()
    {
        return m_chain->advance();
    }

    void mark()
    {
        m_chain->mark();
    }

    uindex_t markedIndex()
    {
        return m_chain->markedIndex();
    }

private:
    TQUnicodeFilter *m_chain = nullptr;
};

// Text below U+0300 is NFC and composes with nothing (its folded forms
// included), so normalising it changes nothing.
bool NeedsNormalizer(const TextArg &text, TQStringCompareOption option)
{
    if (text.native() || !IsNormalizingOption(option))
        return false;
    const unichar_t *t_units = static_cast<const unichar_t *>(text.chars);
    for (uindex_t i = 0; i < text.length; i++)
        if (t_units[i] >= 0x300)
            return true;
    return false;
}

bool UsePlainStreams(const TextArg &text, const TextArg &other, TQStringCompareOption option)
{
    return !NeedsNormalizer(text, option) && !NeedsNormalizer(other, option);
}

codepoint_t FoldForOption(codepoint_t codepoint, TQStringCompareOption option)
{
    return IsCaselessOption(option) ? FoldCodepoint(codepoint) : codepoint;
}

// Walks both streams while they agree. Leaves each stream's units matched in
// r_length / r_other_length; true when the other stream was used up.
template <class S>
bool SharedPrefixOf(S &text, S &other, uindex_t &r_length, uindex_t &r_other_length)
{
    if (text.hasData() && other.hasData())
    {
        for (;;)
        {
            if (text.current() != other.current())
                break;
            text.mark();
            other.mark();
            bool t_text_more = text.advance();
            bool t_other_more = other.advance();
            if (!t_text_more || !t_other_more)
                break;
        }
    }
    text.mark();
    other.mark();
    r_length = text.markedIndex() - 1;
    r_other_length = other.markedIndex() - 1;
    return !other.hasData();
}

template <class S>
bool DoCompare(const TextArg &text, const TextArg &other, TQStringCompareOption option, int32_t &r_result)
{
    S t_left, t_right;
    if (!t_left.open(text, option, false) || !t_right.open(other, option, false))
        return false;
    while (t_left.hasData() && t_right.hasData())
    {
        codepoint_t t_a = t_left.current();
        codepoint_t t_b = t_right.current();
        if (t_a != t_b)
        {
            r_result = static_cast<int32_t>(t_a) - static_cast<int32_t>(t_b);
            return true;
        }
        t_left.advance();
        t_right.advance();
    }
    r_result = t_left.hasData() ? 1 : (t_right.hasData() ? -1 : 0);
    return true;
}

template <class S>
bool DoShared(const TextArg &text, const TextArg &other, TQStringCompareOption option, bool backward,
              uindex_t &r_length, uindex_t &r_other_length, bool &r_whole)
{
    S t_text, t_other;
    if (!t_text.open(text, option, backward) || !t_other.open(other, option, backward))
        return false;
    r_whole = SharedPrefixOf(t_text, t_other, r_length, r_other_length);
    return true;
}

// Forward, the reported index is where the matching code point starts;
// backward, it is the units the walk consumed through it, counted from the end.
template <class S>
bool DoIndexOfChar(const TextArg &text, codepoint_t needle, TQStringCompareOption option, bool backward, uindex_t &r_index)
{
    S t_stream;
    if (!t_stream.open(text, option, backward))
        return false;
    while (t_stream.hasData())
    {
        if (t_stream.current() == needle)
        {
            if (backward)
                t_stream.advance();
            t_stream.mark();
            uindex_t t_consumed = t_stream.markedIndex() - 1;
            r_index = backward ? text.length - t_consumed : t_consumed;
            return true;
        }
        t_stream.advance();
    }
    return false;
}

template <class S>
bool DoCountChar(const TextArg &text, codepoint_t needle, TQStringCompareOption option, uindex_t &r_count)
{
    S t_stream;
    if (!t_stream.open(text, option, false))
        return false;
    uindex_t t_count = 0;
    while (t_stream.hasData())
    {
        if (t_stream.current() == needle)
            t_count++;
        t_stream.advance();
    }
    r_count = t_count;
    return true;
}

// Whether the needle's whole stream matches at the start of the probe's
// stream over the text given; r_length is the text's units it covered.
template <class S>
bool MatchesWhole(S &probe, S &needle_stream, const void *text, uindex_t length, const TextArg &needle, uindex_t &r_length)
{
    probe.reset(text, length);
    needle_stream.reset(needle.chars, needle.length);
    uindex_t t_needle_length;
    return SharedPrefixOf(probe, needle_stream, r_length, t_needle_length);
}

// The walker stops at each code point equal to the needle's first (backward:
// last) one and probes the text from there (backward: the text ending there).
template <class S>
bool DoIndexOf(const TextArg &text, const TextArg &needle, TQStringCompareOption option, bool backward, uindex_t &r_index)
{
    S t_walker, t_probe, t_needle;
    if (!t_walker.open(text, option, backward) || !t_probe.open(text, option, backward) || !t_needle.open(needle, option, backward))
        return false;
    codepoint_t t_first = t_needle.current();
    while (t_walker.hasData())
    {
        if (t_walker.current() == t_first)
        {
            t_walker.mark();
            uindex_t t_consumed = t_walker.markedIndex() - 1;
            uindex_t t_rest = text.length - t_consumed;
            uindex_t t_length;
            if (t_consumed < text.length &&
                MatchesWhole(t_probe, t_needle, backward ? text.chars : text.at(t_consumed), t_rest, needle, t_length))
            {
                r_index = backward ? t_rest - t_length : t_consumed;
                return true;
            }
        }
        t_walker.advance();
    }
    return false;
}

// Whether the stream of the text from the offset certainly does not begin
// with the code point, told from the units there without reading a chain.
bool CannotStartWith(const TextArg &text, uindex_t offset, codepoint_t first, TQStringCompareOption option)
{
    uindex_t t_width;
    codepoint_t t_codepoint = FoldForOption(text.codepointAt(offset, t_width), option);
    if (!text.native() && IsNormalizingOption(option))
    {
        // Only a one-code-point segment below U+0300 is known to stay as it is.
        if (t_codepoint >= 0x300)
            return false;
        if (offset + t_width < text.length)
        {
            uindex_t t_next_width;
            codepoint_t t_next = FoldForOption(text.codepointAt(offset + t_width, t_next_width), option);
            if (!StartsSegment(t_next))
                return false;
        }
    }
    return t_codepoint != first;
}

// The first offset from start at which the whole needle matches, and the
// number of the text's units the match covers.
template <class S>
bool FindFrom(S &probe, S &needle_stream, codepoint_t first, const TextArg &text, const TextArg &needle,
              TQStringCompareOption option, uindex_t start, TQRange &r_found)
{
    for (uindex_t t_offset = start; t_offset < text.length; t_offset++)
    {
        if (CannotStartWith(text, t_offset, first, option))
            continue;
        uindex_t t_length;
        if (MatchesWhole(probe, needle_stream, text.at(t_offset), text.length - t_offset, needle, t_length))
        {
            r_found = TQRangeMake(t_offset, t_length);
            return true;
        }
    }
    return false;
}

template <class S>
bool DoFind(const TextArg &text, const TextArg &needle, TQStringCompareOption option, TQRange &r_found)
{
    S t_probe, t_needle;
    if (!t_probe.open(text, option, false) || !t_needle.open(needle, option, false))
        return false;
    codepoint_t t_first = t_needle.current();
    return FindFrom(t_probe, t_needle, t_first, text, needle, option, 0, r_found);
}

template <class S>
bool DoCount(const TextArg &text, const TextArg &needle, TQStringCompareOption option, uindex_t &r_count)
{
    S t_probe, t_needle;
    if (!t_probe.open(text, option, false) || !t_needle.open(needle, option, false))
        return false;
    codepoint_t t_first = t_needle.current();
    uindex_t t_count = 0;
    uindex_t t_start = 0;
    TQRange t_found;
    while (FindFrom(t_probe, t_needle, t_first, text, needle, option, t_start, t_found))
    {
        t_count++;
        t_start = t_found.start + (t_found.count > 0 ? t_found.count : 1);
    }
    r_count = t_count;
    return true;
}

inline uint32_t HashUnit(uint32_t hash, unichar_t unit)
{
    hash = (hash ^ (unit & 0xFFu)) * kTQHashFNVPrime;
    hash = (hash ^ (unit >> 8)) * kTQHashFNVPrime;
    return hash;
}

inline uint32_t HashCodepoint(uint32_t hash, codepoint_t codepoint)
{
    if (codepoint < 0x10000)
        return HashUnit(hash, static_cast<unichar_t>(codepoint));
    hash = HashUnit(hash, static_cast<unichar_t>(((codepoint - 0x10000) >> 10) + 0xD800));
    return HashUnit(hash, static_cast<unichar_t>((codepoint & 0x3FF) | 0xDC00));
}

template <class S>
bool DoHash(const TextArg &text, TQStringCompareOption option, uint32_t &x_hash)
{
    S t_stream;
    if (!t_stream.open(text, option, false))
        return false;
    uint32_t t_hash = x_hash;
    while (t_stream.hasData())
    {
        t_hash = HashCodepoint(t_hash, t_stream.current());
        t_stream.advance();
    }
    x_hash = t_hash;
    return true;
}

// A whole stream as an array of code points (TQMemoryDeallocate).
template <class S>
bool CollectCodepoints(const TextArg &text, TQStringCompareOption option, codepoint_t *&r_codepoints, uindex_t &r_count)
{
    S t_stream;
    if (!t_stream.open(text, option, false))
        return false;
    uindex_t t_capacity = text.length + 1;
    codepoint_t *t_codepoints;
    if (!TQMemoryAllocate(size_t(t_capacity) * sizeof(codepoint_t), t_codepoints))
        return false;
    uindex_t t_count = 0;
    while (t_stream.hasData())
    {
        if (t_count == t_capacity)
        {
            // NFC may lengthen text.
            codepoint_t *t_grown;
            if (!TQMemoryReallocate(t_codepoints, size_t(t_capacity) * 2 * sizeof(codepoint_t), t_grown))
            {
                TQMemoryDeallocate(t_codepoints);
                return false;
            }
            t_codepoints = t_grown;
            t_capacity *= 2;
        }
        t_codepoints[t_count++] = t_stream.current();
        t_stream.advance();
    }
    r_codepoints = t_codepoints;
    r_count = t_count;
    return true;
}

// Whether the class whose "[" is just before member matches t; false when the
// class never closes. r_next is past its "]".
bool WildcardClassMatches(const codepoint_t *pattern, uindex_t pattern_count, uindex_t member, codepoint_t t,
                          uindex_t &r_next)
{
    bool t_negated = false;
    if (member < pattern_count && pattern[member] == '!')
    {
        t_negated = true;
        member++;
    }
    bool t_in_set = false;
    bool t_first = true;
    for (;;)
    {
        if (member >= pattern_count)
            return false;
        codepoint_t m = pattern[member];
        if (m == ']' && !t_first)
            break;
        t_first = false;
        if (member + 2 < pattern_count && pattern[member + 1] == '-' && pattern[member + 2] != ']')
        {
            if (t >= m && t <= pattern[member + 2])
                t_in_set = true;
            member += 3;
        }
        else
        {
            if (t == m)
                t_in_set = true;
            member++;
        }
    }
    r_next = member + 1;
    return t_in_set != t_negated;
}

// On a mismatch only the last "*" takes one more character: a pattern of many
// stars costs time in proportion to text times pattern, and no stack.
bool WildcardMatchCodepoints(const codepoint_t *text, uindex_t text_count, const codepoint_t *pattern, uindex_t pattern_count)
{
    constexpr uindex_t kNoStar = ~uindex_t(0);
    uindex_t t_text = 0;
    uindex_t t_pattern = 0;
    uindex_t t_star_pattern = kNoStar;
    uindex_t t_star_text = 0;
    for (;;)
    {
        if (t_text < text_count && t_pattern < pattern_count)
        {
            codepoint_t p = pattern[t_pattern];
            codepoint_t t = text[t_text];
            if (p == '*')
            {
                while (t_pattern < pattern_count && pattern[t_pattern] == '*')
                    t_pattern++;
                if (t_pattern == pattern_count)
                    return true;
                t_star_pattern = t_pattern;
                t_star_text = t_text;
                codepoint_t c = pattern[t_pattern];
                while (t_star_text < text_count && c != '[' && c != '?' && text[t_star_text] != c)
                    t_star_text++;
                if (t_star_text == text_count)
                    return false;
                t_text = t_star_text;
                continue;
            }
            // A zero in the pattern ends the match: it succeeds on a zero.
            if (p == 0 && t == 0)
                return true;
            bool t_matched;
            uindex_t t_next = t_pattern + 1;
            if (p == 0)
                t_matched = false;
            else if (p == '[')
                t_matched = WildcardClassMatches(pattern, pattern_count, t_pattern + 1, t, t_next);
            else
                t_matched = p == '?' || p == t;
            if (t_matched)
            {
                t_pattern = t_next;
                t_text++;
                continue;
            }
        }
        else
        {
            uindex_t t_rest = t_pattern;
            while (t_rest < pattern_count && pattern[t_rest] == '*')
                t_rest++;
            if (t_rest == pattern_count && t_text == text_count)
                return true;
        }
        if (t_star_pattern == kNoStar)
            return false;
        codepoint_t c = pattern[t_star_pattern];
        t_star_text++;
        while (t_star_text < text_count && c != '[' && c != '?' && text[t_star_text] != c)
            t_star_text++;
        if (t_star_text >= text_count)
            return false;
        t_text = t_star_text;
        t_pattern = t_star_pattern;
    }
}

template <class S>
bool DoWildcardMatch(const TextArg &text, const TextArg &pattern, TQStringCompareOption option)
{
    codepoint_t *t_text, *t_pattern;
    uindex_t t_text_count, t_pattern_count;
    if (!CollectCodepoints<S>(text, option, t_text, t_text_count))
        return false;
    if (!CollectCodepoints<S>(pattern, option, t_pattern, t_pattern_count))
    {
        TQMemoryDeallocate(t_text);
        return false;
    }
    bool t_match = WildcardMatchCodepoints(t_text, t_text_count, t_pattern, t_pattern_count);
    TQMemoryDeallocate(t_text);
    TQMemoryDeallocate(t_pattern);
    return t_match;
}

}  // namespace

// ---- Operations ----

#define TQ_WITH_STREAMS(plain, call) ((plain) ? call<PlainStream> : call<ChainStream>)

bool TQUnicodeCompare(const void *text, uindex_t length, TQUnicodeTextKind kind,
                      const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                      TQStringCompareOption option, int32_t &r_result)
{
    TextArg t_text{text, length, kind}, t_other{other, other_length, other_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_other, option), DoCompare)(t_text, t_other, option, r_result);
}

static bool Shared(const void *text, uindex_t length, TQUnicodeTextKind kind,
                   const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                   TQStringCompareOption option, bool backward, uindex_t &r_length, uindex_t &r_other_length, bool &r_whole)
{
    if (length == 0 || other_length == 0)
    {
        r_length = 0;
        r_other_length = 0;
        r_whole = other_length == 0;
        return true;
    }
    TextArg t_text{text, length, kind}, t_other{other, other_length, other_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_other, option), DoShared)(t_text, t_other, option, backward, r_length, r_other_length, r_whole);
}

bool TQUnicodeSharedPrefix(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                           TQStringCompareOption option, uindex_t &r_length, uindex_t &r_other_length)
{
    bool t_whole;
    return Shared(text, length, kind, other, other_length, other_kind, option, false, r_length, r_other_length, t_whole);
}

bool TQUnicodeSharedSuffix(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *other, uindex_t other_length, TQUnicodeTextKind other_kind,
                           TQStringCompareOption option, uindex_t &r_length, uindex_t &r_other_length)
{
    bool t_whole;
    return Shared(text, length, kind, other, other_length, other_kind, option, true, r_length, r_other_length, t_whole);
}

static bool EndMatches(const void *text, uindex_t length, TQUnicodeTextKind kind,
                       const void *end, uindex_t end_length, TQUnicodeTextKind end_kind,
                       TQStringCompareOption option, bool backward, uindex_t &r_length)
{
    if (end_length == 0)
    {
        r_length = 0;
        return true;
    }
    if (length == 0)
        return false;
    uindex_t t_length, t_end_length;
    bool t_whole;
    if (!Shared(text, length, kind, end, end_length, end_kind, option, backward, t_length, t_end_length, t_whole) || !t_whole)
        return false;
    r_length = t_length;
    return true;
}

bool TQUnicodeBeginsWith(const void *text, uindex_t length, TQUnicodeTextKind kind,
                         const void *prefix, uindex_t prefix_length, TQUnicodeTextKind prefix_kind,
                         TQStringCompareOption option, uindex_t &r_length)
{
    return EndMatches(text, length, kind, prefix, prefix_length, prefix_kind, option, false, r_length);
}

bool TQUnicodeEndsWith(const void *text, uindex_t length, TQUnicodeTextKind kind,
                       const void *suffix, uindex_t suffix_length, TQUnicodeTextKind suffix_kind,
                       TQStringCompareOption option, uindex_t &r_length)
{
    return EndMatches(text, length, kind, suffix, suffix_length, suffix_kind, option, true, r_length);
}

static bool IndexOfChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                        TQStringCompareOption option, bool backward, uindex_t &r_index)
{
    TextArg t_text{text, length, kind};
    needle = FoldForOption(needle, option);
    return TQ_WITH_STREAMS(!NeedsNormalizer(t_text, option), DoIndexOfChar)(t_text, needle, option, backward, r_index);
}

bool TQUnicodeFirstIndexOfChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                               TQStringCompareOption option, uindex_t &r_index)
{
    return IndexOfChar(text, length, kind, needle, option, false, r_index);
}

bool TQUnicodeLastIndexOfChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                              TQStringCompareOption option, uindex_t &r_index)
{
    return IndexOfChar(text, length, kind, needle, option, true, r_index);
}

bool TQUnicodeCountChar(const void *text, uindex_t length, TQUnicodeTextKind kind, codepoint_t needle,
                        TQStringCompareOption option, uindex_t &r_count)
{
    TextArg t_text{text, length, kind};
    needle = FoldForOption(needle, option);
    return TQ_WITH_STREAMS(!NeedsNormalizer(t_text, option), DoCountChar)(t_text, needle, option, r_count);
}

// A needle of one unit that is a whole code point by itself is looked for
// as a character.
static bool IsCharNeedle(const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind, codepoint_t &r_char)
{
    if (needle_length != 1)
        return false;
    if (needle_kind == kTQUnicodeTextKindNative)
    {
        r_char = static_cast<const char_t *>(needle)[0];
        return r_char < 0x80;
    }
    r_char = static_cast<const unichar_t *>(needle)[0];
    return r_char < 0xD800;
}

static bool IndexOf(const void *text, uindex_t length, TQUnicodeTextKind kind,
                    const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                    TQStringCompareOption option, bool backward, uindex_t &r_index)
{
    if (length == 0 || needle_length == 0)
        return false;
    codepoint_t t_char;
    if (IsCharNeedle(needle, needle_length, needle_kind, t_char))
        return IndexOfChar(text, length, kind, t_char, option, backward, r_index);
    TextArg t_text{text, length, kind}, t_needle{needle, needle_length, needle_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_needle, option), DoIndexOf)(t_text, t_needle, option, backward, r_index);
}

bool TQUnicodeFirstIndexOf(const void *text, uindex_t length, TQUnicodeTextKind kind,
                           const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                           TQStringCompareOption option, uindex_t &r_index)
{
    return IndexOf(text, length, kind, needle, needle_length, needle_kind, option, false, r_index);
}

bool TQUnicodeLastIndexOf(const void *text, uindex_t length, TQUnicodeTextKind kind,
                          const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                          TQStringCompareOption option, uindex_t &r_index)
{
    return IndexOf(text, length, kind, needle, needle_length, needle_kind, option, true, r_index);
}

bool TQUnicodeFind(const void *text, uindex_t length, TQUnicodeTextKind kind,
                   const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                   TQStringCompareOption option, TQRange &r_found)
{
    if (length == 0 || needle_length == 0)
        return false;
    TextArg t_text{text, length, kind}, t_needle{needle, needle_length, needle_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_needle, option), DoFind)(t_text, t_needle, option, r_found);
}

bool TQUnicodeCount(const void *text, uindex_t length, TQUnicodeTextKind kind,
                    const void *needle, uindex_t needle_length, TQUnicodeTextKind needle_kind,
                    TQStringCompareOption option, uindex_t &r_count)
{
    if (length == 0 || needle_length == 0)
    {
        r_count = 0;
        return true;
    }
    TextArg t_text{text, length, kind}, t_needle{needle, needle_length, needle_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_needle, option), DoCount)(t_text, t_needle, option, r_count);
}

bool TQUnicodeHash(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &r_hash)
{
    uint32_t t_hash = kTQHashFNVBasis;
    if (!TQUnicodeHashOnward(text, length, kind, option, t_hash))
        return false;
    r_hash = t_hash;
    return true;
}

bool TQUnicodeHashOnward(const void *text, uindex_t length, TQUnicodeTextKind kind, TQStringCompareOption option, uint32_t &x_hash)
{
    TextArg t_text{text, length, kind};
    return TQ_WITH_STREAMS(!NeedsNormalizer(t_text, option), DoHash)(t_text, option, x_hash);
}

bool TQUnicodeWildcardMatch(const void *text, uindex_t length, TQUnicodeTextKind kind,
                            const void *pattern, uindex_t pattern_length, TQUnicodeTextKind pattern_kind,
                            TQStringCompareOption option)
{
    TextArg t_text{text, length, kind}, t_pattern{pattern, pattern_length, pattern_kind};
    return TQ_WITH_STREAMS(UsePlainStreams(t_text, t_pattern, option), DoWildcardMatch)(t_text, t_pattern, option);
}
