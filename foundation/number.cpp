// Numbers: a 32-bit signed integer or a double, and the parsers that read
// them from text.

#include "foundation/number.h"

#include "foundation/memory.h"
#include "foundation/real-integer.h"
#include "foundation/c-locale.h"
#include "foundation/string-private.h"
#include "foundation/value-private.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdlib.h>

// Creates, compares and parses numbers held as a 32-bit integer or a double, with one flag bit in
// the object telling which. The parse functions first turn their text into NUL-terminated native
// characters with NativeText, then ParseWhole or ParsePrefix reads it, trying the integer form
// before settling on a real, and CreateParsed makes the object. A parse returns false both for
// text that is not a number and for a failed allocation, and then leaves the caller's out values
// alone. The three shared constants are null until TQNumberInitialize has succeeded, and again
// after TQNumberFinalize.
TQNumberRef kTQZero = nullptr;
TQNumberRef kTQOne = nullptr;
TQNumberRef kTQMinusOne = nullptr;

namespace
{

// Set in the object's flags for a real. The integer creator doesn't touch it, so it relies on a
// newly allocated value having this bit clear.
constexpr uint32_t kNumberFlagIsReal = 0x01;

struct TQNumberRecord : TQNumberObj
{
    // The members share storage, so only the one named by kNumberFlagIsReal may be read. Code that
    // writes real must set the flag too.
    union
    {
        int32_t integer;
        double real;
    };
};

inline TQNumberRecord *RecordOf(TQNumberRef number)
{
    return static_cast<TQNumberRecord *>(number);
}

inline bool IsReal(TQNumberRef number)
{
    return (number->flags & kNumberFlagIsReal) != 0;
}

// Reals are read with "." whatever the user's locale.
double ParseReal(const char *text, char **r_end)
{
    return TQCLocaleStrtod(text, r_end);
}

// strtol into 32 bits; long is 64-bit on some targets, so the range is ours to check.
bool ParseInteger(const char *text, int base, int32_t &r_value, const char *&r_end)
{
    char *t_end;
    // strtol sets errno on a range error but never clears it, so an ERANGE left by an earlier call
    // would refuse a good number.
    errno = 0;
    long t_value = strtol(text, &t_end, base);
    r_end = t_end;
    if (errno == ERANGE || t_value > INT32_MAX || t_value < INT32_MIN)
        return false;
    r_value = int32_t(t_value);
    return true;
}

// The hexadecimal digits at the start of the text. strtol would also take
// white space, a sign or another "0x" there, which a number after "0x" may
// not have.
uindex_t HexDigitRun(const char *text)
{
    // The terminating NUL is not a hexadecimal digit, so it ends the loop; the text needs no
    // length but must be terminated.
    uindex_t t_count = 0;
    for (char c = text[0]; (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         c = text[++t_count])
        ;
    return t_count;
}

// Only overflow refuses a real; an underflow gives the C library's tiny value.
bool ParseRealChecked(const char *text, double &r_value, const char *&r_end)
{
    char *t_end;
    errno = 0;
    double t_value = ParseReal(text, &t_end);
    r_end = t_end;
    // The C library may report ERANGE for underflow as well, so the value decides: "1e999" comes
    // back as HUGE_VAL and is refused, while a tiny result passes.
    if (errno == ERANGE && (t_value == HUGE_VAL || t_value == -HUGE_VAL))
        return false;
    r_value = t_value;
    return true;
}

// The number written by the whole of a NUL-terminated text of length n.
// Returns false for text that is not a number.
bool ParseWhole(const char *text, uindex_t length, bool integer_only, bool &r_is_real, int32_t &r_integer,
                double &r_real)
{
    // Success means the reading stopped exactly here. An embedded NUL or trailing white space
    // stops it sooner, so "12 " is refused, while " 12" is read because strtol skips leading white
    // space.
    const char *t_text_end = text + length;
    const char *t_end;

    // Digits after "0x" must fit a signed 32-bit integer: "0x7FFFFFFF" is read, but "0x80000000"
    // returns false here and does not fall through to the real reading. With integer_only set, the
    // decimal reading below stops at the "x" and refuses the text.
    if (!integer_only && length > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        if (HexDigitRun(text + 2) != length - 2 || !ParseInteger(text + 2, 16, r_integer, t_end) ||
            t_end != t_text_end)
            return false;
        r_is_real = false;
        return true;
    }

    // Text that fails here may still be a real: "2147483648" is out of range and "1.5" stops at
    // the point, so both go on to ParseRealChecked. In the second case r_integer has already been
    // set to 1, so callers must look at r_is_real first.
    if (ParseInteger(text, 10, r_integer, t_end) && t_end == t_text_end)
    {
        r_is_real = false;
        return true;
    }
    if (integer_only)
        return false;

    if (ParseRealChecked(text, r_real, t_end) && t_end == t_text_end)
    {
        r_is_real = true;
        return true;
    }
    return false;
}

// The longest number at the start of a NUL-terminated text; r_consumed counts
// the characters used.
bool ParsePrefix(const char *text, uindex_t length, bool &r_is_real, int32_t &r_integer, double &r_real,
                 uindex_t &r_consumed)
{
    const char *t_end;

    if (length > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    {
        uindex_t t_run = HexDigitRun(text + 2);
        // For "0x1Fz" the run is 2 and the result is 31 with 4 characters consumed. The end is
        // compared with the run because strtol accepts a second prefix: in "0x0x1" the run is 1
        // but strtol reads 3 characters, and the text is refused.
        if (t_run == 0 || !ParseInteger(text + 2, 16, r_integer, t_end) || t_end != text + 2 + t_run)
            return false;
        r_is_real = false;
        r_consumed = uindex_t(t_end - text);
        return true;
    }

    int32_t t_integer = 0;
    // When strtol finds no digits it returns 0 without a range error and leaves the end at the
    // start of the text, so the pointer comparison is what tells "no number" from a real zero.
    bool t_integer_ok = ParseInteger(text, 10, t_integer, t_end) && t_end != text;
    // Kept apart because the real reading below overwrites t_end.
    const char *t_integer_end = t_end;

    // strtol stops at a decimal point or an exponent that strtod reads on;
    // the longer reading wins.
    double t_real = 0.0;
    bool t_real_ok = ParseRealChecked(text, t_real, t_end) && t_end != text;
    // On a tie the integer wins: "12abc" stops both readers after 2 characters and gives the
    // integer 12, while "12.5abc" gives 12.5 with 4 consumed. If the real overflows the integer
    // still stands, so "1e999" gives 1 with 1 consumed.
    if (t_integer_ok && (!t_real_ok || t_end <= t_integer_end))
    {
        r_is_real = false;
        r_integer = t_integer;
        r_consumed = uindex_t(t_integer_end - text);
        return true;
    }
    if (!t_real_ok)
        return false;
    r_is_real = true;
    r_real = t_real;
    r_consumed = uindex_t(t_end - text);
    return true;
}

// Native text to parse: a native string's own NUL-terminated buffer when the
// whole of it is wanted, otherwise a copy in which units above 255 are "?".
class NativeText
{
public:
    NativeText() = default;
    // Not copyable: m_text may point into the object's own m_stack, and two objects owning the
    // same m_heap would free it twice.
    NativeText(const NativeText &) = delete;
    NativeText &operator=(const NativeText &) = delete;
    ~NativeText()
    {
        if (m_heap != nullptr)
            TQMemoryDeallocate(m_heap);
    }

    // Requires start <= end <= the string's length. When the string's buffer is borrowed, the
    // string must outlive this object and stay unchanged.
    bool SetString(TQStringRef string, uindex_t start, uindex_t end)
    {
        // An indirect string keeps its characters in its target, so flags, length and pointers
        // must all come from the target's record.
        const TQStringRecord *t_record = TQStringRecordOf(string);
        if ((t_record->flags & kTQStringFlagIndirect) != 0)
            t_record = t_record->target;

        if ((t_record->flags & kTQStringFlagUnicode) == 0)
        {
            // Only a range reaching the string's end is followed by the terminating NUL. For the
            // first two characters of "1234" the C library would read on to 1234, so such a range
            // is copied and terminated.
            if (end == t_record->length)
            {
                m_text = reinterpret_cast<const char *>(t_record->native_chars) + start;
                m_length = end - start;
                return true;
            }
            char *t_buffer;
            if (!Reserve(end - start, t_buffer))
                return false;
            memcpy(t_buffer, t_record->native_chars + start, end - start);
            t_buffer[end - start] = '\0';
            return true;
        }
        return SetChars(t_record->chars + start, end - start);
    }

    bool SetChars(const unichar_t *chars, uindex_t count)
    {
        char *t_buffer;
        if (!Reserve(count, t_buffer))
            return false;
        // A plain narrowing would turn U+0131 into 0x31, the digit "1". "?" belongs to no number,
        // so the reading stops there, and one unit still gives one character, which keeps offsets
        // valid.
        for (uindex_t i = 0; i < count; i++)
            t_buffer[i] = chars[i] > 0xFF ? '?' : char(chars[i]);
        t_buffer[count] = '\0';
        return true;
    }

    const char *Text() const
    {
        return m_text;
    }
    uindex_t Length() const
    {
        return m_length;
    }

private:
    // Points m_text at a buffer with room for count characters and a NUL, which the caller must
    // fill. Up to 63 characters stay in m_stack; 64 need 65 bytes and go to the heap, to be freed
    // by the destructor.
    bool Reserve(uindex_t count, char *&r_buffer)
    {
        if (count < sizeof(m_stack))
            r_buffer = m_stack;
        else if (!TQMemoryAllocate(size_t(count) + 1, m_heap))
            return false;
        else
            r_buffer = m_heap;
        m_text = r_buffer;
        m_length = count;
        return true;
    }

    char m_stack[64];
    char *m_heap = nullptr;
    const char *m_text = nullptr;
    uindex_t m_length = 0;
};

bool CreateParsed(bool is_real, int32_t integer, double real, TQNumberRef &r_number)
{
    if (is_real)
        return TQNumberCreateWithReal(real, r_number);
    return TQNumberCreateWithInteger(integer, r_number);
}

bool ParseText(const NativeText &text, TQNumberRef &r_number)
{
    bool t_is_real = false;
    int32_t t_integer = 0;
    double t_real = 0.0;
    if (!ParseWhole(text.Text(), text.Length(), false, t_is_real, t_integer, t_real))
        return false;
    return CreateParsed(t_is_real, t_integer, t_real, r_number);
}

bool NumberIsEqual(TQValueRef value, TQValueRef other)
{
    TQNumberRef t_a = static_cast<TQNumberRef>(value);
    TQNumberRef t_b = static_cast<TQNumberRef>(other);
    // Two integers are compared directly; a mixed pair is compared as doubles, which hold every
    // 32-bit integer exactly, so 1 equals 1.0.
    if (!IsReal(t_a) && !IsReal(t_b))
        return RecordOf(t_a)->integer == RecordOf(t_b)->integer;
    double t_x = TQNumberFetchAsReal(t_a);
    double t_y = TQNumberFetchAsReal(t_b);
    // Both comparisons are false when either side is NaN, so the result is then true, matching the
    // 0 that TQNumberCompareTo gives.
    return !(t_x > t_y) && !(t_y > t_x);
}

uint32_t NumberHash(TQValueRef value)
{
    // NumberIsEqual treats 1 and 1.0 as equal, so hashing relies on TQHashDouble agreeing with
    // TQHashInteger for such values.
    TQNumberRef t_number = static_cast<TQNumberRef>(value);
    if (IsReal(t_number))
        return TQHashDouble(RecordOf(t_number)->real);
    return TQHashInteger(RecordOf(t_number)->integer);
}

bool NumberDescribe(TQValueRef value, TQStringRef &r_description)
{
    TQNumberRef t_number = static_cast<TQNumberRef>(value);
    if (IsReal(t_number))
        return TQStringFormat(r_description, "%lf", RecordOf(t_number)->real);
    return TQStringFormat(r_description, "%d", RecordOf(t_number)->integer);
}

}  // namespace

// Numbers have no finaliser and are immutable.
const TQValueKindOps kTQNumberKindOps = {
    nullptr,
    nullptr,
    NumberIsEqual,
    NumberHash,
    NumberDescribe,
};

bool TQNumberCreateWithInteger(int32_t value, TQNumberRef &r_number)
{
    TQNumberRecord *t_record;
    if (!TQValueAllocate(kTQValueTypeCodeNumber, t_record))
        return false;
    t_record->integer = value;
    r_number = t_record;
    return true;
}

// Stores a real in the caller's variable, overwriting the object in place when nobody else can see
// it. A null x_number is allowed and simply receives a new number.
bool TQNumberReuseWithReal(TQNumberRef &x_number, double value)
{
    // With a second reference the change would show through to the other holder, and an interned
    // value is shared by its content, so neither may be overwritten.
    if (x_number != nullptr && x_number->references == 1 && (x_number->flags & kTQValueFlagIsInterned) == 0)
    {
        TQNumberRecord *t_record = RecordOf(x_number);
        t_record->flags |= kNumberFlagIsReal;
        t_record->real = value;
        return true;
    }
    TQNumberRef t_number;
    // The new number is made before the old one is released, so a failed allocation leaves
    // x_number as it was.
    if (!TQNumberCreateWithReal(value, t_number))
        return false;
    if (x_number != nullptr)
        TQValueRelease(x_number);
    x_number = t_number;
    return true;
}

bool TQNumberCreateWithReal(double value, TQNumberRef &r_number)
{
    TQNumberRecord *t_record;
    if (!TQValueAllocate(kTQValueTypeCodeNumber, t_record))
        return false;
    t_record->flags |= kNumberFlagIsReal;
    t_record->real = value;
    r_number = t_record;
    return true;
}

bool TQNumberCreateWithUnsignedInteger(uint32_t value, TQNumberRef &r_number)
{
    // Values above INT32_MAX become reals without loss: 3000000000 is stored as 3000000000.0.
    if (value <= 0x7FFFFFFFu)
        return TQNumberCreateWithInteger(int32_t(value), r_number);
    return TQNumberCreateWithReal(double(value), r_number);
}

bool TQNumberIsInteger(TQNumberRef number)
{
    return !IsReal(number);
}

bool TQNumberIsReal(TQNumberRef number)
{
    return IsReal(number);
}

double TQNumberFetchAsReal(TQNumberRef number)
{
    if (IsReal(number))
        return RecordOf(number)->real;
    return double(RecordOf(number)->integer);
}

int32_t TQNumberFetchAsInteger(TQNumberRef number)
{
    if (!IsReal(number))
        return RecordOf(number)->integer;
    return TQRealToInteger(RecordOf(number)->real);
}

uint32_t TQNumberFetchAsUnsignedInteger(TQNumberRef number)
{
    if (!IsReal(number))
    {
        int32_t t_value = RecordOf(number)->integer;
        // A negative integer gives 0 instead of wrapping; a plain cast would turn -5 into
        // 4294967291.
        return t_value < 0 ? 0 : uint32_t(t_value);
    }
    return TQRealToUnsignedInteger(RecordOf(number)->real);
}

bool TQNumberStrictFetchAsIndex(TQNumberRef number, index_t &r_index)
{
    if (!IsReal(number))
    {
        r_index = RecordOf(number)->integer;
        return true;
    }

    // An integral real outside the index range is no index either.
    int64_t t_whole;
    // t_whole is read only after TQRealIsWhole has succeeded, so the order of the tests matters.
    // 3.0 gives the index 3, while 3.5 and 3e9 are refused and leave r_index untouched.
    if (!TQRealIsWhole(RecordOf(number)->real, t_whole) || t_whole < INT32_MIN || t_whole > INT32_MAX)
        return false;
    r_index = index_t(t_whole);
    return true;
}

int32_t TQNumberCompareTo(TQNumberRef number, TQNumberRef other)
{
    if (!IsReal(number) && !IsReal(other))
    {
        int32_t t_a = RecordOf(number)->integer;
        int32_t t_b = RecordOf(other)->integer;
        // Compared rather than subtracted, because INT32_MIN minus 1 would overflow.
        return t_a < t_b ? -1 : (t_a > t_b ? 1 : 0);
    }
    double t_x = TQNumberFetchAsReal(number);
    double t_y = TQNumberFetchAsReal(other);
    if (t_x < t_y)
        return -1;
    if (t_x > t_y)
        return 1;
    return 0;
}

bool TQNumberParse(TQStringRef string, TQNumberRef &r_number)
{
    NativeText t_text;
    // The range covers the whole string, so a native string is parsed in its own buffer without a
    // copy.
    if (!t_text.SetString(string, 0, TQStringGetLength(string)))
        return false;
    return ParseText(t_text, r_number);
}

bool TQNumberParseInteger(TQStringRef string, TQNumberRef &r_number)
{
    NativeText t_text;
    if (!t_text.SetString(string, 0, TQStringGetLength(string)))
        return false;
    bool t_is_real = false;
    int32_t t_integer = 0;
    double t_real = 0.0;
    if (!ParseWhole(t_text.Text(), t_text.Length(), true, t_is_real, t_integer, t_real))
        return false;
    // With integer_only set, ParseWhole succeeds only with an integer, so t_is_real needs no test
    // here.
    return TQNumberCreateWithInteger(t_integer, r_number);
}

bool TQNumberParseOffset(TQStringRef string, uindex_t start, uindex_t count, TQNumberRef &r_number)
{
    uindex_t t_start, t_end;
    // Clamping meets SetString's precondition whatever start and count the caller passes.
    TQRangeClamp(TQRangeMake(start, count), TQStringGetLength(string), t_start, t_end);
    NativeText t_text;
    if (!t_text.SetString(string, t_start, t_end))
        return false;
    return ParseText(t_text, r_number);
}

bool TQNumberParseOffsetPartial(TQStringRef string, uindex_t start, uindex_t &r_consumed, TQNumberRef &r_number)
{
    uindex_t t_length = TQStringGetLength(string);
    // A start beyond the end is moved to the end; ParsePrefix then finds no characters to read and
    // returns false.
    uindex_t t_start = start < t_length ? start : t_length;
    NativeText t_text;
    if (!t_text.SetString(string, t_start, t_length))
        return false;

    bool t_is_real = false;
    int32_t t_integer = 0;
    double t_real = 0.0;
    uindex_t t_consumed = 0;
    if (!ParsePrefix(t_text.Text(), t_text.Length(), t_is_real, t_integer, t_real, t_consumed))
        return false;
    if (!CreateParsed(t_is_real, t_integer, t_real, r_number))
        return false;
    // Set only once the number exists. The count runs from the start offset, includes leading
    // white space, and is in the string's own units.
    r_consumed = t_consumed;
    return true;
}

bool TQNumberParseUnicodeChars(const unichar_t *chars, uindex_t count, TQNumberRef &r_number)
{
    NativeText t_text;
    if (!t_text.SetChars(chars, count))
        return false;
    return ParseText(t_text, r_number);
}

bool TQNumberInitialize()
{
    if (!TQNumberCreateWithInteger(0, kTQZero) || !TQNumberCreateWithInteger(1, kTQOne) ||
        !TQNumberCreateWithInteger(-1, kTQMinusOne))
    {
        // If a later constant fails, the ones already made are released and all three return to
        // null.
        TQNumberFinalize();
        return false;
    }
    return true;
}

void TQNumberFinalize()
{
    TQValueRelease(kTQMinusOne);
    TQValueRelease(kTQOne);
    TQValueRelease(kTQZero);
    // Cleared so that no released number stays reachable through the globals.
    kTQMinusOne = nullptr;
    kTQOne = nullptr;
    kTQZero = nullptr;
}
