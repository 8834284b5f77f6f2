/*
 * Packs script values into binary data and unpacks them again, steered by a format string of
 * one-letter directives, each with an optional encoding and count. Both directions read the format
 * through TQFiltersParseFormatDirective; Encoder then draws on a borrowed array of values and
 * grows an Output, while Decoder moves an offset through the data and puts new values into the
 * caller's slots. NumericLetterOf serves both, which keeps number widths and byte orders the same
 * on the two sides. A failure is recorded in the context, and the encoded data or the conversion
 * count is delivered after a complete run.
 */
#include "engine/exec/binary-filters.h"

#include "engine/exec/strings-convert.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-chars.h"
#include "foundation/string.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{

// Data values and strings hold at most this many units; longer output fails.
constexpr uint64_t kDataLimit = UINT32_MAX - 1;

// How one numeric letter is laid out. For real letters big_endian and saturate_bits have no
// effect: their bytes are copied in the host's order.
struct NumericLetter
{
    // Size in bytes, at most 8, which is what the byte buffer in Encoder::number holds.
    uint8_t width;
    // Read when decoding, to choose sign extension; encoding stores the low bytes of the integer
    // whatever this says.
    bool is_signed;
    bool big_endian;
    bool is_real;
    // Bits of the intermediate integer an encoded number saturates to.
    uint8_t saturate_bits;
};

// Returns false for a letter that is not numeric, which both directive methods turn into their
// error since they try this table last. Saturation is often wider than the stored width, so a
// number can wrap instead of stopping at the letter's range: 300 under 'c' fits 16 bits and is
// stored as its low byte, 44, and -1 under 'S' is stored as FF FF.
bool NumericLetterOf(unichar_t letter, NumericLetter &r_numeric)
{
    switch (letter)
    {
    case 'c': r_numeric = {1, true, false, false, 16}; return true;
    case 'C': r_numeric = {1, false, false, false, 16}; return true;
    case 's': r_numeric = {2, true, false, false, 16}; return true;
    case 'S': r_numeric = {2, false, false, false, 32}; return true;
    case 'i': r_numeric = {4, true, false, false, 32}; return true;
    case 'I': r_numeric = {4, false, false, false, 64}; return true;
    case 'n': r_numeric = {2, true, true, false, 16}; return true;
    case 'N': r_numeric = {4, true, true, false, 32}; return true;
    case 'm': r_numeric = {2, false, true, false, 32}; return true;
    case 'M': r_numeric = {4, false, true, false, 64}; return true;
    case 'f': r_numeric = {4, true, false, true, 0}; return true;
    case 'd': r_numeric = {8, true, false, true, 0}; return true;
    default: return false;
    }
}

// Accepts both letter cases and returns -1 for anything else, which Encoder::digits uses as its
// validity test.
int HexDigitValue(unichar_t unit)
{
    if (unit >= '0' && unit <= '9')
        return unit - '0';
    if (unit >= 'a' && unit <= 'f')
        return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F')
        return unit - 'A' + 10;
    return -1;
}

// Truncated toward zero and held at the ends of a bits-wide signed integer;
// not-a-number is 0.
int64_t SaturatedInteger(double value, uint8_t bits)
{
    if (std::isnan(value))
        return 0;
    // For 64 bits the subtraction is lost to rounding and t_max becomes 2^63, one more than
    // INT64_MAX. The comparisons therefore include the ends, and the 64-bit limits are returned as
    // constants instead of being cast from a double that does not fit.
    double t_max = std::ldexp(1.0, bits - 1) - 1;
    double t_min = -std::ldexp(1.0, bits - 1);
    double t_value = std::trunc(value);
    if (t_value >= t_max)
        return bits == 64 ? INT64_MAX : int64_t(t_max);
    if (t_value <= t_min)
        return bits == 64 ? INT64_MIN : int64_t(t_min);
    return int64_t(t_value);
}

// Works by shifts, so the bytes come out the same on any host; bits above the width are dropped.
// With width 2, 0x0102 gives 02 01, or 01 02 when big-endian.
void StoreUnsigned(uint64_t value, uint8_t width, bool big_endian, uint8_t *r_bytes)
{
    for (uint8_t i = 0; i < width; i++)
    {
        uint8_t t_byte = uint8_t(value >> (8 * i));
        r_bytes[big_endian ? width - 1 - i : i] = t_byte;
    }
}

// The inverse of StoreUnsigned. The result is zero-extended, and a signed letter still needs the
// sign extension done in Decoder::number.
uint64_t LoadUnsigned(const uint8_t *bytes, uint8_t width, bool big_endian)
{
    uint64_t t_value = 0;
    for (uint8_t i = 0; i < width; i++)
        t_value |= uint64_t(bytes[big_endian ? width - 1 - i : i]) << (8 * i);
    return t_value;
}

// The growing output of an encode.
class Output
{
public:
    ~Output() { TQValueRelease(m_data); }
    bool start() { return TQDataCreateMutable(0, m_data); }
    uindex_t length() const { return TQDataGetLength(m_data); }
    bool append(const uint8_t *bytes, uint64_t count)
    {
        // The sum is taken in 64 bits, since two 32-bit lengths could wrap; after this check the
        // narrowing cast of count loses nothing.
        if (uint64_t(length()) + count > kDataLimit)
            return false;
        return TQDataAppendBytes(m_data, bytes, uindex_t(count));
    }
    bool appendFilled(uint8_t byte, uint64_t count)
    {
        if (uint64_t(length()) + count > kDataLimit)
            return false;
        // Padding is appended in blocks of up to 512 bytes, so a large count in the format needs
        // no buffer of its own size.
        uint8_t t_block[512];
        std::memset(t_block, byte, sizeof t_block);
        while (count > 0)
        {
            uindex_t t_step = uindex_t(count < sizeof t_block ? count : sizeof t_block);
            if (!TQDataAppendBytes(m_data, t_block, t_step))
                return false;
            count -= t_step;
        }
        return true;
    }
    // The bytes to fill in place, appended as zeros first.
    uint8_t *grow(uint64_t count)
    {
        // The position is remembered and the pointer fetched after the append, because growing the
        // data may move its bytes. For the same reason callers finish writing through the pointer
        // before they append again.
        uindex_t t_at = length();
        if (!appendFilled(0, count))
            return nullptr;
        return TQDataGetBytePtr(m_data) + t_at;
    }
    bool finish(TQDataRef &r_data)
    {
        // On success the mutable data has been given up, so m_data is cleared to keep the
        // destructor from releasing it a second time. On failure it is kept for the destructor.
        bool t_done = TQDataCopyAndRelease(m_data, r_data);
        if (t_done)
            m_data = nullptr;
        return t_done;
    }

private:
    TQDataRef m_data = nullptr;
};

// The text in the encoding (a null encoding result fails).
bool EncodeText(TQStringRef text, TQStringEncoding encoding, uint8_t *&r_bytes, uindex_t &r_count)
{
    return TQStringConvertToBytes(text, encoding, false, r_bytes, r_count);
}

// ---- encoding ----

enum class Step
{
    kDone,
    kFailed,
};

// Each directive takes its values in order through m_next. The values belong to the caller and are
// not released here, which is why one can still serve as an error hint after its text is gone.
class Encoder
{
public:
    Encoder(TQExecContext &ctxt, TQValueRef const *values, uindex_t count)
        : m_ctxt(ctxt), m_values(values), m_count(count)
    {
    }

    // Runs until the format is used up; values left over are ignored. r_data is handed over in the
    // last step, so a directive that fails leaves it untouched.
    bool run(TQStringRef format, TQDataRef &r_data)
    {
        if (!m_out.start())
            return fail();
        uindex_t t_length = TQStringGetLength(format);
        uindex_t t_position = 0;
        while (t_position < t_length)
        {
            unichar_t t_letter;
            int64_t t_count;
            TQStringEncoding t_encoding = kTQStringEncodingNative;
            if (!TQFiltersParseFormatDirective(format, t_position, t_letter, t_count, t_encoding))
                return fail();
            // A zero count writes nothing but still passes over one value if there is one, and a
            // missing value is no error here. '@' fails in any case; whether a value is left
            // decides which error is raised.
            if (t_count == 0)
            {
                if (t_letter == '@')
                    return fail(m_next < m_count ? kTQExecErrorBinaryEncodeBadValue : kTQExecErrorBinaryEncodeNoValue);
                if (m_next < m_count)
                    m_next++;
                continue;
            }
            // This guarantees one value for the directive. takeText and the first number of a
            // repeat index m_values on the strength of it.
            if (m_next >= m_count)
                return fail(kTQExecErrorBinaryEncodeNoValue);
            if (!directive(t_letter, t_count, t_encoding))
                return false;
        }
        if (!m_out.finish(r_data))
            return fail();
        return true;
    }

private:
    bool fail()
    {
        m_ctxt.status = kTQExecStatusError;
        return false;
    }
    bool fail(uint16_t code, TQValueRef hint = nullptr)
    {
        m_ctxt.throwError(code, hint);
        return false;
    }

    // The next value's text; the value is taken.
    bool takeText(TQStringRef &r_text, TQValueRef *r_value = nullptr)
    {
        // m_next moves on before the conversion. r_value receives the original value without a new
        // reference, for use as an error hint.
        TQValueRef t_value = m_values[m_next++];
        if (r_value != nullptr)
            *r_value = t_value;
        return m_ctxt.convertToString(t_value, r_text) || fail();
    }

    bool directive(unichar_t letter, int64_t count, TQStringEncoding encoding)
    {
        switch (letter)
        {
        case 'a':
        case 'A':
            return chars(count, letter == 'A' ? ' ' : 0);
        case 'b':
        case 'B':
            return bits(count, letter == 'B');
        case 'h':
        case 'H':
            return digits(count, letter == 'H');
        case 'u':
        case 'U':
            return encoded(count, encoding, letter == 'U');
        case 'x':
            return zeros(count);
        default:
            break;
        }
        NumericLetter t_numeric;
        if (!NumericLetterOf(letter, t_numeric))
            return fail(kTQExecErrorBinaryEncodeBadValue);
        // For numbers the count is a repeat, each taking its own value: "s2" with 1 and 2 writes
        // 01 00 02 00. With '*' a single number is written.
        int64_t t_repeat = count == kTQBinaryCountAll ? 1 : count;
        for (int64_t i = 0; i < t_repeat; i++)
        {
            // The first value was checked by run; each further one has to be checked here before
            // number takes it.
            if (i > 0 && m_next >= m_count)
                return fail(kTQExecErrorBinaryEncodeNoValue);
            if (!number(t_numeric))
                return false;
        }
        return true;
    }

    // Cuts or pads the native text to the count: with "abc", a count of 5 gives the three
    // characters and two pad bytes, a count of 2 gives "ab", and '*' gives the text unpadded.
    bool chars(int64_t count, uint8_t pad)
    {
        TQStringRef t_text;
        if (!takeText(t_text))
            return false;
        char_t *t_chars;
        uindex_t t_length;
        bool t_done = TQStringConvertToNative(t_text, t_chars, t_length);
        TQValueRelease(t_text);
        if (!t_done)
            return fail();
        uint64_t t_take = count == kTQBinaryCountAll ? t_length : std::min<uint64_t>(uint64_t(count), t_length);
        t_done = m_out.append(t_chars, t_take);
        if (t_done && count != kTQBinaryCountAll && uint64_t(count) > t_take)
            t_done = m_out.appendFilled(pad, uint64_t(count) - t_take);
        TQMemoryDeallocate(t_chars);
        return t_done || fail();
    }

    // Packs a text of '0' and '1' eight to a byte. With "101" and a count of 10, two bytes are
    // written: 05 00 when the low bit comes first, A0 00 when the high bit does. Missing digits
    // stay 0, and characters beyond the count are neither used nor checked.
    bool bits(int64_t count, bool high_first)
    {
        TQValueRef t_value;
        TQStringRef t_text;
        if (!takeText(t_text, &t_value))
            return false;
        uindex_t t_length = TQStringGetLength(t_text);
        uint64_t t_bits = count == kTQBinaryCountAll ? t_length : uint64_t(count);
        uint64_t t_used = std::min<uint64_t>(t_bits, t_length);
        bool t_done = true;
        for (uint64_t i = 0; t_done && i < t_used; i++)
        {
            unichar_t t_unit = TQStringGetCharAtIndex(t_text, uindex_t(i));
            t_done = t_unit == '0' || t_unit == '1';
        }
        // Room is made only once the digits are known to be valid. The grown bytes start as zeros,
        // so the loop needs to set just the one bits.
        uint8_t *t_bytes = nullptr;
        if (t_done)
            t_bytes = m_out.grow((t_bits + 7) / 8);
        if (t_done && t_bytes != nullptr)
            for (uint64_t i = 0; i < t_used; i++)
                if (TQStringGetCharAtIndex(t_text, uindex_t(i)) == '1')
                    t_bytes[i / 8] |= uint8_t(1u << (high_first ? 7 - i % 8 : i % 8));
        TQValueRelease(t_text);
        if (!t_done)
            return fail(kTQExecErrorBinaryEncodeBadValue, t_value);
        return t_bytes != nullptr || fail();
    }

    // Packs hexadecimal digits two to a byte. "1a2" becomes 1A 20 with the high half first and A1
    // 02 with the low half first; an odd digit leaves the other half of its byte 0.
    bool digits(int64_t count, bool high_first)
    {
        TQValueRef t_value;
        TQStringRef t_text;
        if (!takeText(t_text, &t_value))
            return false;
        uindex_t t_length = TQStringGetLength(t_text);
        uint64_t t_digits = count == kTQBinaryCountAll ? t_length : uint64_t(count);
        uint64_t t_used = std::min<uint64_t>(t_digits, t_length);
        bool t_done = true;
        for (uint64_t i = 0; t_done && i < t_used; i++)
            t_done = HexDigitValue(TQStringGetCharAtIndex(t_text, uindex_t(i))) >= 0;
        uint8_t *t_bytes = nullptr;
        if (t_done)
            t_bytes = m_out.grow((t_digits + 1) / 2);
        if (t_done && t_bytes != nullptr)
            for (uint64_t i = 0; i < t_used; i++)
            {
                unsigned t_nibble = unsigned(HexDigitValue(TQStringGetCharAtIndex(t_text, uindex_t(i))));
                // Even digits go to the high half when high_first is set and to the low half
                // otherwise; odd digits take the opposite half.
                bool t_high = (i % 2 == 0) == high_first;
                t_bytes[i / 2] |= uint8_t(t_high ? t_nibble << 4 : t_nibble);
            }
        TQValueRelease(t_text);
        if (!t_done)
            return fail(kTQExecErrorBinaryEncodeBadValue, t_value);
        return t_bytes != nullptr || fail();
    }

    bool number(const NumericLetter &numeric)
    {
        TQValueRef t_value = m_values[m_next++];
        double t_real;
        if (!m_ctxt.convertToReal(t_value, t_real))
            return fail(kTQExecErrorBinaryEncodeBadValue, t_value);
        uint8_t t_bytes[8];
        if (numeric.is_real && numeric.width == 4)
        {
            float t_float;
            // Converting a finite double outside float's range is not defined by the language, so
            // such values become infinities explicitly. Infinities and not-a-number take the plain
            // cast.
            if (std::isfinite(t_real) && std::fabs(t_real) > double(FLT_MAX))
                t_float = t_real > 0 ? INFINITY : -INFINITY;
            else
                t_float = float(t_real);
            std::memcpy(t_bytes, &t_float, 4);
        }
        else if (numeric.is_real)
            std::memcpy(t_bytes, &t_real, 8);
        else
            StoreUnsigned(uint64_t(SaturatedInteger(t_real, numeric.saturate_bits)), numeric.width,
                          numeric.big_endian, t_bytes);
        return m_out.append(t_bytes, numeric.width) || fail();
    }

    // Here the count is a number of encoded bytes, not of characters; '*' writes the whole text
    // without padding.
    bool encoded(int64_t count, TQStringEncoding encoding, bool pad_with_spaces)
    {
        TQStringRef t_text;
        if (!takeText(t_text))
            return false;
        bool t_done = count == kTQBinaryCountAll ? encodedWhole(t_text, encoding)
                                                 : encodedFitting(t_text, uint64_t(count), encoding, pad_with_spaces);
        TQValueRelease(t_text);
        return t_done;
    }

    bool encodedWhole(TQStringRef text, TQStringEncoding encoding)
    {
        uint8_t *t_bytes;
        uindex_t t_count;
        if (!EncodeText(text, encoding, t_bytes, t_count))
            return fail();
        bool t_done = m_out.append(t_bytes, t_count);
        TQMemoryDeallocate(t_bytes);
        return t_done || fail();
    }

    // Whole characters while they fit, then encoded spaces, then zeros.
    bool encodedFitting(TQStringRef text, uint64_t count, TQStringEncoding encoding, bool pad_with_spaces)
    {
        // Bytes written so far, never more than count: every append of a character or a space is
        // preceded by a test of the sum. The final count - t_written therefore cannot wrap.
        uint64_t t_written = 0;
        uindex_t t_length = TQStringGetLength(text);
        uindex_t t_start = 0;
        while (t_start < t_length)
        {
            // The text is taken one grapheme at a time so that a base character and its combining
            // marks are written together or not at all. A negative result means there is no
            // further boundary, and the rest of the text is the last piece.
            index_t t_next = TQStringFindNextGraphemeBoundary(text, t_start);
            uindex_t t_end = t_next < 0 ? t_length : uindex_t(t_next);
            TQStringRef t_char;
            if (!TQStringCopySubstring(text, TQRangeMake(t_start, t_end - t_start), t_char))
                return fail();
            uint8_t *t_bytes;
            uindex_t t_count;
            bool t_encoded = EncodeText(t_char, encoding, t_bytes, t_count);
            TQValueRelease(t_char);
            if (!t_encoded)
                return fail();
            bool t_fits = t_written + t_count <= count;
            bool t_done = !t_fits || m_out.append(t_bytes, t_count);
            TQMemoryDeallocate(t_bytes);
            if (!t_done)
                return fail();
            // The first character that does not fit ends the text, even if a shorter one follows.
            if (!t_fits)
                break;
            t_written += t_count;
            t_start = t_end;
        }
        if (pad_with_spaces)
        {
            uint8_t *t_space;
            uindex_t t_space_count;
            if (!EncodeText(TQSTR(" "), encoding, t_space, t_space_count))
                return fail();
            bool t_done = true;
            // With two bytes per character, "ab" and a count of 7 gives 4 bytes of text, one space
            // up to 6 and a single zero. The test for an empty encoded space keeps the loop from
            // running forever.
            while (t_done && t_space_count > 0 && t_written + t_space_count <= count)
            {
                t_done = m_out.append(t_space, t_space_count);
                t_written += t_space_count;
            }
            TQMemoryDeallocate(t_space);
            if (!t_done)
                return fail();
        }
        return m_out.appendFilled(0, count - t_written) || fail();
    }

    // A counted form uses up its value without looking at it. With '*' the value's text decides
    // the length, measured in graphemes and not in code units.
    bool zeros(int64_t count)
    {
        if (count != kTQBinaryCountAll)
        {
            m_next++;
            return m_out.appendFilled(0, uint64_t(count)) || fail();
        }
        TQStringRef t_text;
        if (!takeText(t_text))
            return false;
        TQRange t_chars;
        bool t_done = TQStringUnmapGraphemeIndices(t_text, TQRangeMake(0, TQStringGetLength(t_text)), t_chars);
        TQValueRelease(t_text);
        return (t_done && m_out.appendFilled(0, t_chars.count)) || fail();
    }

    TQExecContext &m_ctxt;
    TQValueRef const *m_values;
    uindex_t m_count;
    uindex_t m_next = 0;
    Output m_out;
};

// ---- decoding ----

class Decoder
{
public:
    Decoder(TQExecContext &ctxt, TQDataRef data, TQValueRef *slots, uindex_t slot_count)
        : m_ctxt(ctxt), m_bytes(TQDataGetBytePtr(data)), m_length(TQDataGetLength(data)), m_slots(slots),
          m_slot_count(slot_count)
    {
    }

    // Ends without an error as soon as either the format or the data is used up, so empty data
    // converts nothing and the remaining directives are not even parsed. Slots not reached are
    // left as they were.
    bool run(TQStringRef format)
    {
        uindex_t t_length = TQStringGetLength(format);
        uindex_t t_position = 0;
        while (t_position < t_length && m_offset < m_length)
        {
            unichar_t t_letter;
            int64_t t_count;
            TQStringEncoding t_encoding = kTQStringEncodingNative;
            if (!TQFiltersParseFormatDirective(format, t_position, t_letter, t_count, t_encoding))
                return fail();
            // A zero count reads nothing and leaves m_slot where it is, so the next directive
            // fills the same slot.
            if (t_count == 0)
            {
                if (t_letter == '@')
                    return fail(m_slot < m_slot_count ? kTQExecErrorBinaryDecodeBadDirective
                                                      : kTQExecErrorBinaryDecodeNoVariable);
                continue;
            }
            // 'x' stores nothing and may run without a slot, but m_slot still advances after it,
            // so within the array it passes over one slot.
            if (m_slot >= m_slot_count && t_letter != 'x')
                return fail(kTQExecErrorBinaryDecodeNoVariable);
            bool t_go_on = true;
            if (!directive(t_letter, t_count, t_encoding, t_go_on))
                return false;
            if (!t_go_on)
                break;
            m_slot++;
        }
        return true;
    }

    int32_t converted() const { return m_converted; }

private:
    bool fail()
    {
        m_ctxt.status = kTQExecStatusError;
        return false;
    }
    bool fail(uint16_t code)
    {
        m_ctxt.throwError(code);
        return false;
    }

    // Cannot wrap, because m_offset moves by at most this amount at a time. Callers widen it to 64
    // bits before multiplying by digits or bits per byte.
    uindex_t remaining() const { return m_length - m_offset; }

    // Ownership of value passes to the slot. The previous content is overwritten without a
    // release, so slots must not come in holding references. Values stored before a later failure
    // stay there for the caller.
    bool fill(TQValueRef value, uindex_t advance)
    {
        m_slots[m_slot] = value;
        m_converted++;
        m_offset += advance;
        return true;
    }

    // A directive that found too little data: its slot stays empty.
    bool skipShort()
    {
        // The directive counts as converted although nothing was stored, and the offset does not
        // move, so the next directive reads from the same place.
        m_converted++;
        return true;
    }

    bool directive(unichar_t letter, int64_t count, TQStringEncoding encoding, bool &r_go_on)
    {
        switch (letter)
        {
        case 'a':
        case 'A':
            return chars(count, letter == 'A');
        case 'b':
        case 'B':
            return bits(count, letter == 'B');
        case 'h':
        case 'H':
            return digits(count, letter == 'H');
        case 'u':
        case 'U':
            return encoded(count, encoding, letter == 'U');
        case 'x':
            if (count == kTQBinaryCountAll || uint64_t(count) > remaining())
                m_offset = m_length;
            else
                m_offset += uindex_t(count);
            // Skipping counts as a conversion too, even when the data held fewer bytes than asked
            // for.
            m_converted++;
            return true;
        default:
            break;
        }
        NumericLetter t_numeric;
        if (!NumericLetterOf(letter, t_numeric))
            return fail(kTQExecErrorBinaryDecodeBadDirective);
        int64_t t_repeat = count == kTQBinaryCountAll ? 1 : count;
        for (int64_t i = 0; i < t_repeat; i++)
        {
            // Each repeated number needs its own slot. m_slot is advanced here between numbers and
            // by run after the last one, so it is left on the slot last filled.
            if (i > 0 && ++m_slot >= m_slot_count)
                return fail(kTQExecErrorBinaryDecodeBadData);
            // Unlike the text directives, a number cut short ends the whole decode: the rest of
            // the data is dropped, the number is not counted, and the call still succeeds with
            // what was converted before.
            if (remaining() < t_numeric.width)
            {
                m_offset = m_length;
                r_go_on = false;
                return true;
            }
            if (!number(t_numeric))
                return false;
        }
        return true;
    }

    // The stripping form removes zeros as well as spaces from the end, but the offset advances by
    // the full count. Five bytes holding "ab", two spaces and a zero give "ab", and reading goes
    // on after all five.
    bool chars(int64_t count, bool strip)
    {
        uint64_t t_count = count == kTQBinaryCountAll ? remaining() : uint64_t(count);
        if (remaining() < t_count)
            return skipShort();
        uindex_t t_kept = uindex_t(t_count);
        if (strip)
            while (t_kept > 0 && (m_bytes[m_offset + t_kept - 1] == 0 || m_bytes[m_offset + t_kept - 1] == 0x20))
                t_kept--;
        TQStringRef t_text;
        if (!TQStringCreateWithNativeChars(m_bytes + m_offset, t_kept, t_text))
            return fail();
        return fill(t_text, uindex_t(t_count));
    }

    // Gives one '0' or '1' per bit, in the order Encoder::bits packs them. A count of 10 reads two
    // bytes and ignores the last six bits, since the advance is rounded up to whole bytes.
    bool bits(int64_t count, bool high_first)
    {
        uint64_t t_bits = count == kTQBinaryCountAll ? uint64_t(remaining()) * 8 : uint64_t(count);
        if (uint64_t(remaining()) * 8 < t_bits)
            return skipShort();
        // One character per bit must still make a string.
        if (t_bits > kDataLimit)
            return fail();
        char_t *t_chars;
        if (!TQMemoryAllocate(size_t(t_bits) + 1, t_chars))
            return fail();
        for (uint64_t i = 0; i < t_bits; i++)
        {
            uint8_t t_byte = m_bytes[m_offset + i / 8];
            unsigned t_bit = high_first ? 7 - unsigned(i % 8) : unsigned(i % 8);
            t_chars[i] = (t_byte >> t_bit) & 1 ? '1' : '0';
        }
        TQStringRef t_text;
        bool t_done = TQStringCreateWithNativeChars(t_chars, uindex_t(t_bits), t_text);
        TQMemoryDeallocate(t_chars);
        if (!t_done)
            return fail();
        return fill(t_text, uindex_t((t_bits + 7) / 8));
    }

    // Digits come out in lower case whatever case was encoded. An odd count still uses up its last
    // byte whole: 3 digits advance by 2 bytes.
    bool digits(int64_t count, bool high_first)
    {
        static const char kDigits[] = "0123456789abcdef";
        uint64_t t_digits = count == kTQBinaryCountAll ? uint64_t(remaining()) * 2 : uint64_t(count);
        if (uint64_t(remaining()) * 2 < t_digits)
            return skipShort();
        // '*' doubles the number of bytes left, which can exceed what a string holds even though
        // the data itself was within its limit.
        if (t_digits > kDataLimit)
            return fail();
        char_t *t_chars;
        if (!TQMemoryAllocate(size_t(t_digits) + 1, t_chars))
            return fail();
        for (uint64_t i = 0; i < t_digits; i++)
        {
            uint8_t t_byte = m_bytes[m_offset + i / 2];
            bool t_high = (i % 2 == 0) == high_first;
            t_chars[i] = char_t(kDigits[t_high ? t_byte >> 4 : t_byte & 15]);
        }
        TQStringRef t_text;
        bool t_done = TQStringCreateWithNativeChars(t_chars, uindex_t(t_digits), t_text);
        TQMemoryDeallocate(t_chars);
        if (!t_done)
            return fail();
        return fill(t_text, uindex_t((t_digits + 1) / 2));
    }

    bool number(const NumericLetter &numeric)
    {
        // The position need not be aligned for a float or double, so the bytes are copied out
        // instead of being read through a cast pointer.
        const uint8_t *t_at = m_bytes + m_offset;
        double t_value;
        if (numeric.is_real && numeric.width == 4)
        {
            float t_float;
            std::memcpy(&t_float, t_at, 4);
            t_value = t_float;
        }
        else if (numeric.is_real)
            std::memcpy(&t_value, t_at, 8);
        else
        {
            uint64_t t_raw = LoadUnsigned(t_at, numeric.width, numeric.big_endian);
            if (numeric.is_signed)
            {
                // Sign-extend from the width.
                uint64_t t_sign = uint64_t(1) << (8 * numeric.width - 1);
                // Flipping the sign bit and subtracting its weight extends the sign without a
                // branch. For two bytes FF FE, read as 0xFFFE, the flip gives 32766 and taking off
                // 32768 gives -2; 5 becomes 32773 and returns to 5.
                t_value = double(int64_t(t_raw ^ t_sign) - int64_t(t_sign));
            }
            else
                t_value = double(t_raw);
        }
        TQNumberRef t_number;
        if (!TQNumberCreateWithReal(t_value, t_number))
            return fail();
        return fill(t_number, numeric.width);
    }

    bool encoded(int64_t count, TQStringEncoding encoding, bool strip_spaces)
    {
        uint64_t t_count = count == kTQBinaryCountAll ? remaining() : uint64_t(count);
        if (remaining() < t_count)
            return skipShort();
        // Stripping shortens only the window that is turned into text; the offset later advances
        // by t_count, so the padding is skipped as well.
        uindex_t t_window = uindex_t(t_count);
        if (strip_spaces && !stripSpaces(encoding, t_window))
            return false;
        TQStringRef t_text;
        if (!TQStringCreateWithBytes(m_bytes + m_offset, t_window, encoding, false, t_text))
            return fail();
        return fill(t_text, uindex_t(t_count));
    }

    // Drops encoded spaces from the window's end, and anything after a space
    // that ends short of it.
    bool stripSpaces(TQStringEncoding encoding, uindex_t &x_window)
    {
        uint8_t *t_space;
        uindex_t t_length;
        if (!EncodeText(TQSTR(" "), encoding, t_space, t_length))
            return fail();
        const uint8_t *t_bytes = m_bytes + m_offset;
        bool t_again = t_length > 0;
        while (t_again)
        {
            t_again = false;
            // A space that ends exactly at the window's end is removed, and the search starts
            // again from the shorter window.
            if (x_window >= t_length && std::memcmp(t_bytes + x_window - t_length, t_space, t_length) == 0)
            {
                x_window -= t_length;
                t_again = true;
                continue;
            }
            // Looks for a space followed by k stray bytes, fewer than one space takes, which is
            // the remainder encodedFitting fills with zeros. With two-byte spaces, 61 00 20 00 00
            // has no space at its end, but k = 1 finds one at offset 2 and the window becomes 2.
            // For one-byte spaces the loop does not run.
            for (uindex_t k = 1; k < t_length; k++)
            {
                // Keeps the subtraction below from wrapping once the window is too short to hold a
                // space and the stray bytes.
                if (x_window < k + t_length)
                    break;
                uindex_t t_start = x_window - k - t_length;
                if (std::memcmp(t_bytes + t_start, t_space, t_length) == 0)
                {
                    x_window = t_start;
                    t_again = true;
                    break;
                }
            }
        }
        TQMemoryDeallocate(t_space);
        return true;
    }

    // The decoder keeps bare pointers to the data's bytes and to the caller's slots, so both must
    // outlive it.
    TQExecContext &m_ctxt;
    const uint8_t *m_bytes;
    uindex_t m_length;
    uindex_t m_offset = 0;
    TQValueRef *m_slots;
    uindex_t m_slot_count;
    uindex_t m_slot = 0;
    int32_t m_converted = 0;
};

}  // namespace

bool TQFiltersParseFormatDirective(TQStringRef format, uindex_t &x_position, unichar_t &r_letter, int64_t &r_count,
                                   TQStringEncoding &x_encoding)
{
    uindex_t t_length = TQStringGetLength(format);
    // Parsing works on a copy of the position, and x_position is changed only on success.
    // x_encoding is written only when the directive names an encoding, so both callers reset it to
    // native before each call.
    uindex_t t_at = x_position;
    if (t_at >= t_length)
        return false;
    r_letter = TQStringGetCharAtIndex(format, t_at++);

    if (t_at < t_length && TQStringGetCharAtIndex(format, t_at) == '{')
    {
        uindex_t t_close;
        if (!TQStringFirstIndexOfChar(format, '}', t_at, kTQStringCompareExact, t_close))
            return false;
        TQStringRef t_name;
        if (!TQStringCopySubstring(format, TQRangeMake(t_at, t_close - t_at), t_name))
            return false;
        bool t_found = TQStringsLookupEncoding(t_name, x_encoding);
        TQValueRelease(t_name);
        if (!t_found)
            return false;
        t_at = t_close + 1;
    }

    // No count means 1, which callers can tell from a written 0.
    r_count = 1;
    if (t_at < t_length && TQStringGetCharAtIndex(format, t_at) == '*')
    {
        r_count = kTQBinaryCountAll;
        t_at++;
    }
    else if (t_at < t_length && TQStringGetCharAtIndex(format, t_at) >= '0' &&
             TQStringGetCharAtIndex(format, t_at) <= '9')
    {
        // A run too long for a 32-bit count does not parse and counts 0.
        uint64_t t_count = 0;
        bool t_parses = true;
        for (; t_at < t_length; t_at++)
        {
            unichar_t t_unit = TQStringGetCharAtIndex(format, t_at);
            if (t_unit < '0' || t_unit > '9')
                break;
            t_count = t_count * 10 + (t_unit - '0');
            // Resetting to 0 keeps the 64-bit sum from overflowing however many digits follow,
            // while t_parses remembers the excess. The loop goes on so that the whole run is
            // passed over and its tail is not taken for further letters: 99999999999 is consumed
            // and counts 0.
            if (t_count > UINT32_MAX)
            {
                t_parses = false;
                t_count = 0;
            }
        }
        r_count = t_parses ? int64_t(t_count) : 0;
    }
    x_position = t_at;
    return true;
}

void TQFiltersEvalBinaryEncode(TQExecContext &ctxt, TQStringRef format, TQValueRef const *values,
                               uindex_t value_count, TQDataRef &r_data)
{
    // The result of run can be dropped because each of its failures has already been recorded in
    // ctxt.
    Encoder t_encoder(ctxt, values, value_count);
    (void)t_encoder.run(format, r_data);
}

void TQFiltersEvalBinaryDecode(TQExecContext &ctxt, TQStringRef format, TQDataRef data, TQValueRef *slots,
                               uindex_t slot_count, int32_t &r_converted)
{
    // Must come before the Decoder is made, whose constructor reads the data's pointer and length.
    if (data == nullptr)
    {
        ctxt.throwError(kTQExecErrorBinaryDecodeBadData);
        return;
    }
    Decoder t_decoder(ctxt, data, slots, slot_count);
    // After a failure r_converted keeps the caller's value, even if some slots have been filled.
    if (t_decoder.run(format))
        r_converted = t_decoder.converted();
}
