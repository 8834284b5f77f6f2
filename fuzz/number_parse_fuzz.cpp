// Reads outside text with the foundation's number parsers: whole strings,
// ranges, prefixes, UTF-16 characters, integers only, and unsigned numbers
// in a base. Whatever the text, the readings of the same characters agree;
// a prefix never reads past the text and reads the same again as a range;
// a number read in a base writes in that base and reads back the same.
//
// Input: a byte whose low bits pick the base (2 to 36) and the prefix's
// start, a byte: bit 0 reads the rest as UTF-8 (else native); then the text.
#include "fuzz/fuzz-support.h"

#include <cmath>
#include <vector>

using fuzz::Check;

namespace
{

// Both failed, or both gave the same number.
bool SameReading(bool ok, TQNumberRef number, bool other_ok, TQNumberRef other)
{
    if (ok != other_ok)
        return false;
    if (!ok)
        return true;
    double a = TQNumberFetchAsReal(number), b = TQNumberFetchAsReal(other);
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void Release(TQNumberRef &x_number)
{
    if (x_number != nullptr)
        TQValueRelease(x_number);
    x_number = nullptr;
}

void CheckWhole(TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    TQNumberRef t_whole = nullptr, t_range = nullptr, t_chars = nullptr, t_integer = nullptr;
    bool t_whole_ok = TQNumberParse(text, t_whole);
    bool t_range_ok = TQNumberParseOffset(text, 0, t_length, t_range);
    Check(SameReading(t_whole_ok, t_whole, t_range_ok, t_range), "the whole and its range read differently");

    std::vector<unichar_t> t_units(t_length + 1);
    for (uindex_t i = 0; i < t_length; i++)
        t_units[i] = TQStringGetCharAtIndex(text, i);
    bool t_chars_ok = TQNumberParseUnicodeChars(t_units.data(), t_length, t_chars);
    Check(SameReading(t_whole_ok, t_whole, t_chars_ok, t_chars), "the string and its characters read differently");

    if (TQNumberParseInteger(text, t_integer))
        Check(t_whole_ok && TQNumberFetchAsReal(t_whole) == TQNumberFetchAsReal(t_integer),
              "an integer reading is no number reading");
    TQErrorReset();
    Release(t_whole);
    Release(t_range);
    Release(t_chars);
    Release(t_integer);
}

void CheckPrefix(TQStringRef text, uindex_t start)
{
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_consumed = 0;
    TQNumberRef t_prefix = nullptr;
    if (!TQNumberParseOffsetPartial(text, start, t_consumed, t_prefix))
    {
        TQErrorReset();
        return;
    }
    Check(start < t_length && t_consumed <= t_length - start, "a prefix read past the text");
    TQNumberRef t_again = nullptr;
    bool t_again_ok = TQNumberParseOffset(text, start, t_consumed, t_again);
    Check(SameReading(true, t_prefix, t_again_ok, t_again), "a prefix reads differently as a range");
    Release(t_prefix);
    Release(t_again);
}

void CheckBase(TQStringRef text, uint32_t base)
{
    bool t_negative = false, t_error = false;
    uint32_t t_value = 0;
    if (!TQStringParseUnsignedInBase(text, base, t_negative, t_value, t_error) || t_error)
    {
        TQErrorReset();
        return;
    }
    TQStringRef t_written = nullptr;
    Check(TQStringFormatUnsignedInBase(t_value, t_negative, base, t_written), "a number read does not write");
    bool t_back_negative = false, t_back_error = false;
    uint32_t t_back = 0;
    Check(TQStringParseUnsignedInBase(t_written, base, t_back_negative, t_back, t_back_error) && !t_back_error,
          "a number written does not read");
    Check(t_back == t_value && (t_back_negative == t_negative || t_value == 0), "a number changed in its base");
    TQValueRelease(t_written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("number_parse_fuzz", size, 4096) || size < 2)
        return 0;
    fuzz::Input t_input(data, size);
    uint8_t t_pick = t_input.Byte();
    bool t_utf8 = (t_input.Byte() & 1) != 0;
    TQStringRef t_text = fuzz::Text(t_input.Rest(), t_utf8);

    CheckWhole(t_text);
    CheckPrefix(t_text, (t_pick >> 5) % (TQStringGetLength(t_text) + 1));
    CheckBase(t_text, 2 + (t_pick & 31) % 35);
    TQValueRelease(t_text);
    return fuzz::Finish();
}
