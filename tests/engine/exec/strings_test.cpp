// The text operations: format, text encodings by name, and the searches of
// the offset functions, each over a table of cases with a fresh handler
// context (comma and line feed delimiters, caseless).

#include "engine/exec/strings-convert.h"
#include "engine/exec/strings-eval.h"
#include "engine/exec/strings-format.h"

#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The length is passed explicitly, so a NUL inside the text would not cut it short. The caller
// owns the returned reference and has to release it; if creation fails, the test is marked as
// failed and execution goes on with whatever the call left in t_string.
TQStringRef Utf8String(const std::string &text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

using scripttest::Utf8;

// Inverse of FromHex, so tables can state bytes as readable text: the bytes 00 and 41 come out as
// "00 41", upper case and with no trailing space. Empty data gives an empty string.
std::string Hex(TQDataRef data)
{
    std::string t_hex;
    for (uindex_t i = 0; i < TQDataGetLength(data); i++)
    {
        // Four characters are exactly enough for the separator, two digits and the terminating
        // NUL.
        char t_byte[4];
        snprintf(t_byte, sizeof t_byte, "%s%02X", i == 0 ? "" : " ", TQDataGetBytePtr(data)[i]);
        t_hex += t_byte;
    }
    return t_hex;
}

// Reads fixed groups of two digits and one separator. For "41 E9" the loop takes positions 0 and 3
// and stops at 6. Two spaces between bytes would shift the later groups, and a group that starts
// with no hex digit makes std::stoul throw. The caller releases the result.
TQDataRef FromHex(const std::string &hex)
{
    std::vector<uint8_t> t_bytes;
    // Written as i + 1 < size rather than i < size - 1, because the unsigned subtraction would
    // wrap around for the empty string that some tables pass.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        t_bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(t_bytes.data(), uindex_t(t_bytes.size()), t_data));
    return t_data;
}

class Strings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The evaluators take no error list as an argument; what they record is read back through
        // this global. Each test therefore gets a list of its own, and the previous pointer is
        // kept for TearDown.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        // The test's own list has to be deleted before the saved pointer goes back; in the other
        // order the saved list would be the one destroyed.
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    // "error <code>" of the first error recorded, "status" for a failure
    // without one, empty when the context did not fail.
    std::string Failure(const TQExecContext &ctxt)
    {
        TQStringRef t_text;
        if (!TQExecErrors->copyText(t_text))
            return "<none>";
        // Copied into a std::string first, so the engine's string can be released at once, before
        // the early returns below.
        std::string t_all = Utf8(t_text);
        TQValueRelease(t_text);
        // Clearing here lets one fixture serve a whole table. Without it an error from one row
        // would still be reported for the rows after it, so call this once per context and keep
        // the result.
        TQExecErrors->clear();
        // The recorded text is a comma-separated list whose first field is the code, so "810,0,0"
        // would become "error 810". With no comma, find returns npos and the whole text is kept. A
        // recorded error is reported whether or not the context says it failed.
        if (!t_all.empty())
            return "error " + t_all.substr(0, t_all.find(','));
        return ctxt.isFailed() ? "status" : "";
    }

    TQErrorList *m_saved = nullptr;
};

// Runs each format through TQStringsEvalFormat and compares either the text or the failure, both
// held in the same result column.
TEST_F(Strings, Format)
{
    // Some rows worth tracing: "%*s" uses up two values, 4 as the width and x as the text. "%3s"
    // pads e plus a combining accent with two blanks, since the pair counts as one character.
    // "%.1s" does not cut "abc", and "%05s" pads with blanks, not zeros. "%hd" keeps 16 bits,
    // 70000 - 65536 = 4464, and "%c" keeps 8, 321 - 256 = 65, which is A.
    const struct
    {
        const char *format;
        // Values are given as strings even for numeric conversions, so the number parsing is
        // exercised too: "3" works for %d, while "one" is a failure. Surplus values are ignored,
        // missing ones fail.
        std::vector<std::string> values;
        // A std::string and not a C string, because two rows expect a NUL inside the result and
        // have to give the length themselves.
        std::string result;  // or the failure
    } t_cases[] = {
        {"%5s|", {"ab"}, "   ab|"},
        {"%-5s|", {"ab"}, "ab   |"},
        {"%05s|", {"ab"}, "   ab|"},
        {"%-05s|", {"ab"}, "ab   |"},
        {"%.1s", {"abc"}, "abc"},
        {"%2s", {"abc"}, "abc"},
        {"%3s|", {"e\xCC\x81"}, "  e\xCC\x81|"},
        {"%*s|", {"4", "x"}, "   x|"},
        {"%d", {"3"}, "3"},
        {"%i%%", {"100"}, "100%"},
        {"%5.2f", {"3.14159"}, " 3.14"},
        {"%.0f", {"2.5"}, "2"},
        // Fixed point rounds the binary value: ties and values just below
        // them, negative zero, widths and values too large for the short way.
        {"%.2f|%.2f|%.2f", {"0.125", "2.675", "1.005"}, "0.12|2.67|1.00"},
        {"%.2f|%.0f|%f", {"-0.001", "-0.4", "0.1"}, "-0.00|-0|0.100000"},
        {"%-8.3f|%8.1f|", {"1.5", "-2.25"}, "1.500   |    -2.2|"},
        {"%.3f|%.1f", {"12345678901.5", "1e15"}, "12345678901.500|1000000000000000.0"},
        {"%5d|%-5d|%d", {"-42", "42", "2147483647"}, "  -42|42   |2147483647"},
        {"%x", {"-1"}, "ffffffff"},
        {"%#o", {"8"}, "010"},
        {"%hd", {"70000"}, "4464"},
        {"%ld", {"7"}, "7"},
        {"%*d", {"4", "7"}, "   7"},
        {"%-*d|", {"3", "7"}, "7  |"},
        {"%.*f", {"1", "2.25"}, "2.2"},
        {"%+e", {"1234.5"}, "+1.234500e+03"},
        {"%c", {"321"}, "A"},
        {"%s and %s", {"a", "b", "c"}, "a and b"},
        {"\\t|\\101|\\x41|\\q|", {}, std::string("\t|A|A|\0|", 8)},
        {"\\n\\r\\a\\b\\f\\v\\\\\\'\\\"\\?", {}, "\n\r\a\b\f\v\\'\"?"},
        {"\\x4g", {}, "\x04g"},
        // The unit after the x goes with it.
        {"\\xg", {}, std::string("\0", 1)},
        {"\\9", {}, "\t"},
        {"\xE2\x82\xAC%d\xE2\x82\xAC", {"1"}, "\xE2\x82\xAC" "1\xE2\x82\xAC"},
        // An escape the format ends inside appends nothing.
        {"ab\\", {}, "ab"},
        {"ab\\x", {}, "ab"},
        {"ab\\x4", {}, "ab"},
        {"%*d", {"4"}, "error 218"},
        {"%d", {}, "error 218"},
        {"%q", {"1"}, "error 218"},
        {"50%", {}, "error 218"},
        {"%d", {"one"}, "error 218"},
        {"%\xE2\x82\xAC", {"1"}, "error 218"},
    };
    for (const auto &t_case : t_cases)
    {
        // This loop owns one reference per value and drops them at the end of the row. Rows
        // without values pass a count of zero, and the pointer from an empty vector may then be
        // null.
        std::vector<TQValueRef> t_values;
        for (const std::string &t_value : t_case.values)
            t_values.push_back(Utf8String(t_value));
        TQStringRef t_format = Utf8String(t_case.format);
        // A new context per row keeps a failed state from leaking into the next row, where Failure
        // would report it again.
        TQExecContext t_ctxt;
        TQStringRef t_result = nullptr;
        TQStringsEvalFormat(t_ctxt, t_format, t_values.data(), uindex_t(t_values.size()), t_result);
        // Decides which half of the row applies. A row that fails unexpectedly has its code
        // compared with the expected text, and a row that succeeds unexpectedly has its text
        // compared with "error 218", so both mistakes show up.
        std::string t_failure = Failure(t_ctxt);
        const std::string &t_expected = t_case.result;
        if (t_failure.empty())
        {
            // ASSERT rather than EXPECT, since the next line reads the string and cannot do so
            // through a null pointer.
            ASSERT_NE(t_result, nullptr) << t_case.format;
            EXPECT_EQ(Utf8(t_result), t_expected) << t_case.format;
        }
        else
        {
            EXPECT_EQ(t_failure, t_expected) << t_case.format;
            // A failed format must hand out no partial text: for "50%" the leading "50" has
            // already been seen when the error arises, yet the result has to stay null.
            EXPECT_EQ(t_result, nullptr) << t_case.format;
        }
        TQValueRelease(t_result);
        TQValueRelease(t_format);
        for (TQValueRef t_value : t_values)
            TQValueRelease(t_value);
    }
}

// Every name of the encoding table, in the spellings scripts use.
TEST_F(Strings, TextDecodeOfEveryEncodingName)
{
    // Case, blanks, hyphens and underscores in names do not matter, so " UTF_16 LE " equals
    // "utf16le". Error 833 means the name is unknown, 834 that it is known but cannot be
    // converted; with no bytes to convert, "MacRoman" succeeds with empty text. UTF-16 and UTF-32
    // without a suffix read the low byte first here: AC 20 is U+20AC and 00 F6 01 00 is U+1F600.
    const struct
    {
        const char *name;
        const char *bytes;
        const char *text;  // or the failure
    } t_cases[] = {
        {"ascii", "41 E9", "A\xC3\xA9"},
        {"ISO-8859-1", "41 E9", "A\xC3\xA9"},
        {"native", "41 E9", "A\xC3\xA9"},
        // Neither set has a converter in this build.
        {"Mac Roman", "41 8E", "error 834"},
        {"MacRoman", "", ""},
        {"CP-1252", "41 80", "error 834"},
        {"UTF-16", "41 00 AC 20", "A\xE2\x82\xAC"},
        {"utf16le", "41 00 AC 20", "A\xE2\x82\xAC"},
        {" UTF_16 LE ", "41 00", "A"},
        {"UTF-16BE", "00 41 20 AC", "A\xE2\x82\xAC"},
        {"UTF-32", "00 F6 01 00", "\xF0\x9F\x98\x80"},
        {"utf32le", "41 00 00 00", "A"},
        {"UTF32BE", "00 01 F6 00", "\xF0\x9F\x98\x80"},
        {"UTF-8", "C3 A9 E2 82 AC", "\xC3\xA9\xE2\x82\xAC"},
        {"utf-08", "41", "A"},
        {"utf 8", "41", "A"},
        {"latin1", "41", "error 833"},
        {"utf-7", "41", "error 833"},
        {"", "41", "error 833"},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_name = Utf8String(t_case.name);
        TQDataRef t_data = FromHex(t_case.bytes);
        TQExecContext t_ctxt;
        TQStringRef t_text = nullptr;
        TQStringsEvalTextDecode(t_ctxt, t_name, t_data, t_text);
        std::string t_failure = Failure(t_ctxt);
        // The text is looked at only when nothing failed; otherwise the failure string takes its
        // place in the comparison.
        EXPECT_EQ(t_failure.empty() ? Utf8(t_text) : t_failure, t_case.text) << t_case.name;
        TQValueRelease(t_text);
        TQValueRelease(t_data);
        TQValueRelease(t_name);
    }
}

// Covers the opposite direction of the decode table, then the four normalization forms.
TEST_F(Strings, TextEncodeAndNormalize)
{
    // Characters the target set lacks become 3F, a question mark, instead of an error. That makes
    // "ascii" asymmetric: decoding accepts the byte E9, but encoding the same character gives 3F.
    // The error codes differ from decoding as well, 836 for an unknown name and 837 for a set that
    // cannot be converted.
    const struct
    {
        const char *name;
        const char *text;
        const char *bytes;
    } t_cases[] = {
        {"ascii", "A\xC3\xA9", "41 3F"},
        {"native", "A\xE2\x82\xAC", "41 3F"},
        {"UTF-16BE", "A", "00 41"},
        {"utf32le", "\xF0\x9F\x98\x80", "00 F6 01 00"},
        {"utf8", "\xC3\xA9", "C3 A9"},
        {"macroman", "A", "error 837"},
        {"latin-1", "A", "error 836"},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_name = Utf8String(t_case.name);
        TQStringRef t_text = Utf8String(t_case.text);
        TQExecContext t_ctxt;
        TQDataRef t_data = nullptr;
        TQStringsEvalTextEncode(t_ctxt, t_name, t_text, t_data);
        std::string t_failure = Failure(t_ctxt);
        EXPECT_EQ(t_failure.empty() ? Hex(t_data) : t_failure, t_case.bytes) << t_case.name;
        TQValueRelease(t_data);
        TQValueRelease(t_text);
        TQValueRelease(t_name);
    }

    // NFD and NFC convert between U+00E9 and e followed by U+0301. The K forms also replace
    // compatibility characters, so the single ligature U+FB01 becomes the two letters "fi". Form
    // names are caseless, and an unknown one gives error 838.
    const struct
    {
        const char *form;
        const char *text;
        const char *result;
    } t_forms[] = {
        {"nfd", "\xC3\xA9", "e\xCC\x81"},
        {"NFC", "e\xCC\x81", "\xC3\xA9"},
        {"NFKC", "\xEF\xAC\x81", "fi"},
        {"nfkd", "\xE2\x84\xAB", "A\xCC\x8A"},
        {"NFX", "a", "error 838"},
    };
    for (const auto &t_case : t_forms)
    {
        TQStringRef t_form = Utf8String(t_case.form);
        TQStringRef t_text = Utf8String(t_case.text);
        TQExecContext t_ctxt;
        TQStringRef t_result = nullptr;
        // The text comes before the form here, whereas the encode call takes the name first. Both
        // are strings, so the compiler would not notice a swap.
        TQStringsEvalNormalizeText(t_ctxt, t_text, t_form, t_result);
        std::string t_failure = Failure(t_ctxt);
        EXPECT_EQ(t_failure.empty() ? Utf8(t_result) : t_failure, t_case.result) << t_case.form;
        TQValueRelease(t_result);
        TQValueRelease(t_text);
        TQValueRelease(t_form);
    }
}

// Offsets of every chunk type, with skips and with wholeMatches.
TEST_F(Strings, Offsets)
{
    // Offsets count from 1 and are relative to the skipped chunks; 0 means not found. For type 68,
    // "b" in "abcb" with skip 2 is found at character 4, so the result is 4 - 2 = 2. Types 69 and
    // 70 differ on surrogate pairs: in 70 the emoji takes up positions 2 and 3, which puts the b
    // after it at 4.
    const struct
    {
        uint32_t type;
        const char *part;
        const char *text;
        uint32_t skip;
        bool whole;
        uint32_t offset;
    } t_cases[] = {
        {68, "b", "abcb", 0, false, 2},
        {68, "b", "abcb", 2, false, 2},
        {68, "b", "abcb", 4, false, 0},
        {68, "B", "abcb", 9, false, 0},
        {68, "", "abc", 0, false, 0},
        {68, "x", "e\xCC\x81x", 0, false, 2},
        {68, "x", "e\xCC\x81\xF0\x9F\x98\x80x", 1, false, 2},
        {61, "x", "a\nx\nx", 1, false, 1},
        {61, "x", "a\nx\nx", 0, false, 2},
        {61, "b", "abc\nb\nb", 0, false, 1},
        {61, "b", "abc\nb\nb", 0, true, 2},
        {61, "b", "abc\nbb\nb", 1, true, 2},
        {61, "q", "a\nb", 0, false, 0},
        {61, "a", "ba\n", 0, true, 0},
        {64, "b", "a,b,c", 0, false, 2},
        {64, "b", "a,b,c", 1, false, 1},
        {64, "b", "a,abc,b", 0, false, 2},
        {64, "b", "a,abc,b", 0, true, 3},
        {64, "b", "a,b", 5, false, 0},
        {65, "cat", "concatenate cat", 0, true, 2},
        {65, "cat", "concatenate cat", 0, false, 1},
        {65, "cat", "the cat sat", 1, false, 1},
        {65, "dog", "the cat sat", 0, false, 0},
        {62, "b", "a\nb\nc", 0, false, 2},
        {63, "Two", "One. Two. Three.", 0, false, 2},
        {66, "b", "a, b; c", 0, true, 2},
        {67, "+", "put 1 + 2", 0, false, 3},
        {69, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80" "b", 0, false, 2},
        {70, "b", "a\xF0\x9F\x98\x80" "b", 0, false, 4},
        {70, "b", "abcb", 2, false, 2},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_part = Utf8String(t_case.part);
        TQStringRef t_text = Utf8String(t_case.text);
        TQExecContext t_ctxt;
        // The option belongs to the context and is not an argument of the search, so it has to be
        // set before the call.
        t_ctxt.setWholeMatches(t_case.whole);
        // No row expects 99, so a search that returns without writing its result is caught.
        uint32_t t_offset = 99;
        TQStringsEvalChunkOffset(t_ctxt, t_case.type, t_part, t_text, t_case.skip, t_offset);
        EXPECT_EQ(t_offset, t_case.offset) << t_case.type << " " << t_case.part << " in " << t_case.text << " skip "
                                           << t_case.skip << (t_case.whole ? " whole" : "");
        // Not finding the part is an ordinary result of 0, also for an empty part or a skip past
        // the end, and must record no error.
        EXPECT_EQ(Failure(t_ctxt), "");
        TQValueRelease(t_text);
        TQValueRelease(t_part);
    }

    // The same rules applied to raw bytes. Skipping 2 bytes of 61 62 63 62 leaves 63 62, so 62 is
    // at offset 2, while 62 63 now lies partly in the skipped area and gives 0.
    const struct
    {
        const char *part;
        const char *data;
        uint32_t skip;
        uint32_t offset;
    } t_bytes[] = {
        {"62", "61 62 63 62", 0, 2}, {"62", "61 62 63 62", 2, 2}, {"62 63", "61 62 63 62", 2, 0},
        {"", "61", 0, 0},            {"61", "61", 2, 0},
    };
    for (const auto &t_case : t_bytes)
    {
        TQDataRef t_part = FromHex(t_case.part);
        TQDataRef t_data = FromHex(t_case.data);
        TQExecContext t_ctxt;
        uint32_t t_offset = 99;
        TQStringsEvalByteOffset(t_ctxt, t_part, t_data, t_case.skip, t_offset);
        EXPECT_EQ(t_offset, t_case.offset) << t_case.part << " in " << t_case.data << " skip " << t_case.skip;
        TQValueRelease(t_data);
        TQValueRelease(t_part);
    }
}

TEST_F(Strings, CodepointProperties)
{
    // Property names ignore case and treat blanks and underscores alike. The character argument
    // has to be exactly one code point: both "ab" and the empty string give error 840. A property
    // that is not supported gives 841.
    const struct
    {
        const char *character;
        const char *property;
        const char *value;
    } t_cases[] = {
        {"a", "alphabetic", "true"},
        {"a", "White_Space", "false"},
        {"a", "general category", "Lowercase_Letter"},
        {"a", "GENERAL_CATEGORY", "Lowercase_Letter"},
        {"a", "Script", "Latin"},
        {"a", "Simple Uppercase Mapping", "A"},
        {"\xC3\x9F", "Uppercase Mapping", "SS"},
        {"\xE2\x85\xA4", "Numeric Value", "5"},
        {"\xF0\x9F\x98\x80", "Name", "GRINNING FACE"},
        {"(", "Bidi Mirroring Glyph", ")"},
        {"a", "Ideographic", "error 841"},
        {"ab", "Alphabetic", "error 840"},
        {"", "Alphabetic", "error 840"},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_character = Utf8String(t_case.character);
        TQStringRef t_property = Utf8String(t_case.property);
        TQExecContext t_ctxt;
        TQValueRef t_value = nullptr;
        TQStringsEvalCodepointProperty(t_ctxt, t_character, t_property, t_value);
        std::string t_got = Failure(t_ctxt);
        if (t_got.empty())
        {
            TQStringRef t_text = nullptr;
            // The evaluator returns a general value, so it is converted to text to let truth
            // values, numbers and names share one expected column. The conversion yields a
            // separate reference, released below along with t_value.
            EXPECT_TRUE(t_ctxt.convertToString(t_value, t_text));
            t_got = Utf8(t_text);
            TQValueRelease(t_text);
        }
        EXPECT_EQ(t_got, t_case.value) << t_case.character << " " << t_case.property;
        TQValueRelease(t_value);
        TQValueRelease(t_property);
        TQValueRelease(t_character);
    }
}

// Full case mappings, whether the text is kept as native bytes or UTF-16.
TEST_F(Strings, CaseMappingIsFull)
{
    // Full mapping can change the length: the six characters of the first row become the seven of
    // "STRASSE". It can also leave the native set, as the bytes B5 and FF map to U+039C and
    // U+0178, so native input cannot simply be mapped byte for byte in place.
    const struct
    {
        std::string native;  // empty: the UTF-8 text is not native
        const char *text;
        bool upper;
        const char *mapped;
    } t_cases[] = {
        {"stra\xDF" "e", "stra\xC3\x9F" "e", true, "STRASSE"},
        {"\xB5", "\xC2\xB5", true, "\xCE\x9C"},
        {"\xFF", "\xC3\xBF", true, "\xC5\xB8"},
        {"\xC9t\xC9", "\xC3\x89t\xC3\x89", false, "\xC3\xA9t\xC3\xA9"},
        {"Plain", "Plain", true, "PLAIN"},
        {"Plain", "Plain", false, "plain"},
        {"", "\xEF\xAC\x80", true, "FF"},
        {"", "\xCE\xA3\xCE\x91", false, "\xCF\x83\xCE\xB1"},
    };
    for (const auto &t_case : t_cases)
    {
        // Each row runs on the string built from UTF-8 and, if it has a native spelling, a second
        // time on the same text built from native bytes. Both must give the same mapped text.
        std::vector<TQStringRef> t_inputs = {Utf8String(t_case.text)};
        if (!t_case.native.empty())
        {
            TQStringRef t_native = nullptr;
            ASSERT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(t_case.native.data()),
                                                      uindex_t(t_case.native.size()), t_native));
            // Makes sure the second input really is kept as native bytes; otherwise the native
            // path could go untested without notice.
            ASSERT_TRUE(TQStringIsNative(t_native));
            t_inputs.push_back(t_native);
        }
        for (TQStringRef t_input : t_inputs)
        {
            TQExecContext t_ctxt;
            TQStringRef t_result = nullptr;
            if (t_case.upper)
                TQStringsEvalToUpper(t_ctxt, t_input, t_result);
            else
                TQStringsEvalToLower(t_ctxt, t_input, t_result);
            EXPECT_EQ(Failure(t_ctxt), "");
            EXPECT_EQ(Utf8(t_result), t_case.mapped) << t_case.text;
            TQValueRelease(t_result);
            TQValueRelease(t_input);
        }
    }
}

// Characters as numbers with useUnicode set: 16-bit units in host order.
TEST_F(Strings, UnicodeCharacterNumbers)
{
    TQExecContext t_ctxt;
    t_ctxt.setUseUnicode(true);
    TQValueRef t_char = nullptr;
    TQStringsEvalNumToChar(t_ctxt, 0x20AC, t_char);
    // Guards the cast in the next line: with useUnicode set the character has to come back as
    // data, not as a string.
    ASSERT_EQ(TQValueGetTypeCode(t_char), kTQValueTypeCodeData);
    // 0x20AC with its low byte first, as a little-endian host stores it. Fed back below, the two
    // bytes must give the same number, 8364 in decimal.
    EXPECT_EQ(Hex(static_cast<TQDataRef>(t_char)), "AC 20");
    TQValueRef t_number = nullptr;
    TQStringsEvalCharToNum(t_ctxt, t_char, t_number);
    ASSERT_NE(t_number, nullptr);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_ctxt.convertToString(t_number, t_text));
    EXPECT_EQ(Utf8(t_text), "8364");
    TQValueRelease(t_text);
    TQValueRelease(t_number);
    TQValueRelease(t_char);

    // One byte is too short for a 16-bit unit. The answer is then 4294967295, which is 0xFFFFFFFF,
    // and not an error, as the check at the end confirms for all three calls on this context.
    TQDataRef t_one = FromHex("41");
    TQStringsEvalCharToNum(t_ctxt, t_one, t_number);
    ASSERT_TRUE(t_ctxt.convertToString(t_number, t_text));
    EXPECT_EQ(Utf8(t_text), "4294967295");
    TQValueRelease(t_text);
    TQValueRelease(t_number);
    TQValueRelease(t_one);
    EXPECT_EQ(Failure(t_ctxt), "");
}

}  // namespace
