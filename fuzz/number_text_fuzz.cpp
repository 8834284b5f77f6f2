// Reads outside bytes as number and boolean text, as native characters, as a
// data value and (for an even count) as UTF-16, and checks that the readings
// agree with each other.
#include "fuzz/fuzz-support.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{

using fuzz::Check;

// Two readings of the same characters agree on whether they are a number
// and, if they are, on its value.
void CheckSameReading(bool ok, double real, bool expected_ok, double expected_real, const char *what)
{
    Check(ok == expected_ok && (!ok || (std::isnan(real) && std::isnan(expected_real)) || real == expected_real), what);
}

void CheckString(TQStringRef string)
{
    int32_t t_integer = 0;
    bool t_is_long = TQTypeConvertStringToLongInteger(string, t_integer);
    double t_real = 0, t_octal_real = 0;
    bool t_is_real = TQTypeConvertStringToReal(string, t_real, false);
    bool t_is_octal_real = TQTypeConvertStringToReal(string, t_octal_real, true);
    bool t_bool = false;
    bool t_is_bool = TQTypeConvertStringToBool(string, t_bool);
    bool t_is_integer = TQStringIsInteger(string);
    Check(!TQErrorIsPending(), "error left pending");

    // An integer is a real of the same value, and no boolean.
    if (t_is_long)
    {
        Check(t_is_real && t_real == double(t_integer), "integer and real readings differ");
        Check(!t_is_bool, "text is both a number and a boolean");
    }
    if (t_is_bool)
        Check(!t_is_real && !t_is_octal_real, "boolean text read as a number");
    // A plain digit run short enough for strtod is a number whatever the flag.
    if (t_is_integer && TQStringGetLength(string) < 385)
    {
        Check(t_is_real, "integer text not read as a real");
        Check(t_is_octal_real, "integer text not read as a real with octals");
    }
}

void CheckNative(const uint8_t *data, size_t size)
{
    uindex_t t_count = uindex_t(size);
    const char_t *t_chars = reinterpret_cast<const char_t *>(data);

    int32_t t_value = 0;
    uindex_t t_remaining = 0;
    if (TQTypeConvertNativeCharsToInteger(t_chars, t_count, false, t_value, t_remaining))
        Check(t_remaining < t_count, "more characters left than read");
    (void)TQTypeConvertNativeCharsToInteger(t_chars, t_count, true, t_value, t_remaining);  // only that it reads safely
    double t_native_real = 0;
    bool t_native_ok = TQTypeConvertNativeCharsToReal(t_chars, t_count, false, t_native_real);

    TQStringRef t_string = fuzz::NativeText(data, size);
    double t_string_real = 0;
    bool t_string_ok = TQTypeConvertStringToReal(t_string, t_string_real, false);
    CheckSameReading(t_string_ok, t_string_real, t_native_ok, t_native_real, "string and characters read differently");
    CheckString(t_string);
    TQValueRelease(t_string);

    TQDataRef t_data = fuzz::Bytes(data, size);
    double t_data_real = 0;
    bool t_data_ok = TQTypeConvertDataToReal(t_data, t_data_real, false);
    CheckSameReading(t_data_ok, t_data_real, t_native_ok, t_native_real, "data and characters read differently");
    TQValueRelease(t_data);
}

void CheckUnicode(const uint8_t *data, size_t size)
{
    std::vector<unichar_t> t_units(size / 2);
    if (!t_units.empty())
        memcpy(t_units.data(), data, t_units.size() * sizeof(unichar_t));
    TQStringRef t_string = nullptr;
    Check(TQStringCreateWithChars(t_units.data(), uindex_t(t_units.size()), t_string), "utf-16 string not made");
    CheckString(t_string);
    TQValueRelease(t_string);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("number_text_fuzz", size, 4096))
        return 0;

    CheckNative(data, size);
    if (size % 2 == 0)
        CheckUnicode(data, size);
    return fuzz::Finish();
}
