// Every reader of numbers in text, the foundation's and the engine's, agrees
// on what is no number: a sign, a point or "0x" with no digit, whatever white
// space stands around it.

#include "engine/runtime/number-format.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace
{

using Reading = std::optional<double>;

// The caller owns the result and must release it. The length is passed with the characters, so the
// text needs no terminator. EXPECT rather than ASSERT, since ASSERT can't be used in a function
// that returns a value.
TQStringRef MakeNative(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_string));
    return t_string;
}

// Runs a reader over a string made of the text.
template <typename T>
Reading ReadString(const std::string &text, const std::function<bool(TQStringRef, T &)> &read)
{
    TQStringRef t_string = MakeNative(text);
    T t_value{};
    bool t_read = read(t_string, t_value);
    TQValueRelease(t_string);
    // A refusal becomes an empty Reading, not zero, so that "0" and "no number" stay apart.
    // Widening to double is exact for int16_t and int32_t, so one table of expected values serves
    // all the readers.
    return t_read ? Reading(double(t_value)) : std::nullopt;
}

// Brings readers of differing signatures to one shape: text in, optional double out. The name
// serves only to label a failure.
struct Reader
{
    const char *name;
    std::function<Reading(const std::string &)> read;
};

const Reader kReaders[] = {
    {"TQTypeConvertStringToLongInteger",
     [](const std::string &text) { return ReadString<int32_t>(text, TQTypeConvertStringToLongInteger); }},
    {"TQTypeConvertStringToReal",
     [](const std::string &text) {
         return ReadString<double>(text, [](TQStringRef s, double &r) { return TQTypeConvertStringToReal(s, r, false); });
     }},
    {"TQTypeConvertStringToReal with octals",
     [](const std::string &text) {
         // No case has a zero followed by another digit, so the octal flag must make no difference
         // to the answers.
         return ReadString<double>(text, [](TQStringRef s, double &r) { return TQTypeConvertStringToReal(s, r, true); });
     }},
    {"TQTypeConvertDataToReal",
     [](const std::string &text) -> Reading {
         TQDataRef t_data = nullptr;
         EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()), t_data));
         double t_value = 0;
         bool t_read = TQTypeConvertDataToReal(t_data, t_value, false);
         TQValueRelease(t_data);
         return t_read ? Reading(t_value) : std::nullopt;
     }},
    {"TQNumberParse",
     [](const std::string &text) -> Reading {
         TQStringRef t_string = MakeNative(text);
         TQNumberRef t_number = nullptr;
         bool t_read = TQNumberParse(t_string, t_number);
         TQValueRelease(t_string);
         // The number is fetched and released only after a successful parse; the string is already
         // released on both paths.
         if (!t_read)
             return std::nullopt;
         double t_value = TQNumberFetchAsReal(t_number);
         TQValueRelease(t_number);
         return t_value;
     }},
    {"TQStringToInteger", [](const std::string &text) { return ReadString<int32_t>(text, TQStringToInteger); }},
    {"TQStringToInt16", [](const std::string &text) { return ReadString<int16_t>(text, TQStringToInt16); }},
    {"TQStringToReal", [](const std::string &text) { return ReadString<double>(text, TQStringToReal); }},
    {"TQNumberScanCoordinate",
     [](const std::string &text) -> Reading {
         TQCharSpan t_cursor{text.data(), uint32_t(text.size())};
         // The scanners return the value itself and report success through this flag, without
         // which a scanned 0 would look like a failure.
         bool t_found = false;
         int32_t t_value = TQNumberScanCoordinate(t_cursor, t_found);
         return t_found ? Reading(t_value) : std::nullopt;
     }},
    {"TQNumberScanReal",
     [](const std::string &text) -> Reading {
         TQCharSpan t_cursor{text.data(), uint32_t(text.size())};
         bool t_found = false;
         double t_value = TQNumberScanReal(t_cursor, ',', t_found);
         return t_found ? Reading(t_value) : std::nullopt;
     }},
};

// Runs each reader over each case. In "0x 5" and "0x+5" a digit does come, but not straight after
// the prefix: a reader that skipped "0x" and gave the rest to strtol would wrongly answer 5. "5.0"
// must be 5 for the integer readers too, "0x1F" is 1 * 16 + 15 = 31, and "-.0" may come back as
// negative zero, which compares equal to 0.
TEST(NumberReadersTest, NoDigitIsNoNumber)
{
    struct Case
    {
        std::string text;
        Reading value;
    } const kCases[] = {
        {"+ ", std::nullopt},
        {"- ", std::nullopt},
        {" + ", std::nullopt},
        {". ", std::nullopt},
        {"+. ", std::nullopt},
        {"-.\t", std::nullopt},
        {"0x ", std::nullopt},
        {"0X\t\t", std::nullopt},
        {"-0x ", std::nullopt},
        {"0x 5", std::nullopt},
        {"0x+5", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"0x", std::nullopt},
        // Their neighbours that are numbers.
        {"+5", 5},
        {"5.0", 5},
        {".0", 0},
        {"-.0", 0},
        {"0x1F", 31},
        {"0", 0},
    };
    for (const Reader &t_reader : kReaders)
        for (const Case &t_case : kCases)
            EXPECT_EQ(t_reader.read(t_case.text), t_case.value) << t_reader.name << " of '" << t_case.text << "'";
}

}  // namespace
