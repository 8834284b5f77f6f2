#include "engine/runtime/text-spans.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "tests/support/platform-fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

TQCharSpan Span(const std::string &text)
{
    return TQCharSpan{text.data(), uint32_t(text.size())};
}

std::vector<std::string> Lines(const TQCharSpan *lines, uint32_t count)
{
    std::vector<std::string> t_lines;
    for (uint32_t i = 0; i < count; i++)
        t_lines.emplace_back(lines[i].chars, lines[i].length);
    return t_lines;
}

std::vector<uint8_t> Bytes(TQDataRef data)
{
    const uint8_t *t_bytes = TQDataGetBytePtr(data);
    return std::vector<uint8_t>(t_bytes, t_bytes + TQDataGetLength(data));
}

TQDataRef Data(const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return t_data;
}

// UTF-16 in host order, as bytes.
std::vector<uint8_t> Wide(const std::u16string &text)
{
    std::vector<uint8_t> t_bytes(text.size() * 2);
    std::memcpy(t_bytes.data(), text.data(), t_bytes.size());
    return t_bytes;
}

}  // namespace

TEST(TextSpansTest, FindsFirstOccurrence)
{
    struct Case
    {
        std::string needle;
        std::string haystack;
        bool case_sensitive;
        bool found;
        uint32_t offset;
    };
    const Case t_cases[] = {
        {"B", "abc", false, true, 1},
        {"B", "abc", true, false, 0},
        {"bc", "abcbc", true, true, 1},
        {"bc", "abXbc", true, true, 3},
        {"ABC", "xyzabc", false, true, 3},
        {"\xC9t\xC9", "l'\xE9t\xE9", false, true, 2},
        {"\xC9t\xC9", "l'\xE9t\xE9", true, false, 0},
        {"", "abc", true, false, 0},
        {"a", "", true, false, 0},
        {"abcd", "abc", false, false, 0},
        {"abd", "abcabc", false, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_offset = 99;
        EXPECT_EQ(TQCharSpanFind(Span(t_case.needle), Span(t_case.haystack), t_offset, t_case.case_sensitive),
                  t_case.found)
            << t_case.needle << " in " << t_case.haystack;
        EXPECT_EQ(t_offset, t_case.offset) << t_case.needle << " in " << t_case.haystack;
    }
}

TEST(TextSpansTest, CopiesLowercased)
{
    std::string t_text = "MiXeD \xC0\xD7\xDE!";
    std::string t_buffer(t_text.size(), '\0');
    TQCharSpanCopyLowercase(t_buffer.data(), Span(t_text));
    EXPECT_EQ(t_buffer, "mixed \xE0\xD7\xFE!");
}

TEST(TextSpansTest, SplitsAtLineFeeds)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case t_cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"", {""}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"one line", {"one line"}},
        {"cr\r\nkept", {"cr\r", "kept"}},
    };
    TQCharSpan *t_lines = nullptr;
    uint32_t t_count = 0;
    for (const Case &t_case : t_cases)
    {
        // The previous case's array is released by the next split.
        ASSERT_TRUE(TQCharSpanSplitLines(Span(t_case.text), t_lines, t_count, false));
        EXPECT_EQ(Lines(t_lines, t_count), t_case.lines) << t_case.text;
        if (t_count != 0)
        {
            EXPECT_EQ(t_lines[0].chars, t_case.text.data());
        }
    }

    ASSERT_TRUE(TQCharSpanSplitLines(TQCharSpan{nullptr, 4}, t_lines, t_count, false));
    EXPECT_EQ(t_count, 0u);
    EXPECT_EQ(t_lines, nullptr);
}

TEST(TextSpansTest, SplitsWideTextInBytes)
{
    // Odd byte counts lose their last byte; units whose low byte is 10 are no
    // line feeds.
    std::vector<uint8_t> t_text = Wide(u"ab\nc\u010A\n");
    t_text.push_back('\n');
    TQCharSpan *t_lines = nullptr;
    uint32_t t_count = 0;
    ASSERT_TRUE(TQCharSpanSplitLines(TQCharSpan{reinterpret_cast<const char *>(t_text.data()), uint32_t(t_text.size())},
                                     t_lines, t_count, true));
    ASSERT_EQ(t_count, 2u);
    EXPECT_EQ(t_lines[0].chars, reinterpret_cast<const char *>(t_text.data()));
    EXPECT_EQ(t_lines[0].length, 4u);
    EXPECT_EQ(t_lines[1].chars, reinterpret_cast<const char *>(t_text.data()) + 6);
    EXPECT_EQ(t_lines[1].length, 4u);
    TQMemoryDeallocate(t_lines);
}

// Counts and lengths past 16 bits must neither wrap nor overrun the array.
TEST(TextSpansTest, SplitsManyAndLongLines)
{
    std::string t_text;
    for (int i = 0; i < 70000; i++)
        t_text += "x\n";
    t_text += std::string(70000, 'y');
    TQCharSpan *t_lines = nullptr;
    uint32_t t_count = 0;
    ASSERT_TRUE(TQCharSpanSplitLines(Span(t_text), t_lines, t_count, false));
    ASSERT_EQ(t_count, 70001u);
    EXPECT_EQ(t_lines[69999].length, 1u);
    EXPECT_EQ(t_lines[70000].length, 70000u);
    EXPECT_EQ(t_lines[70000].chars, t_text.data() + 140000);
    TQMemoryDeallocate(t_lines);
}

TEST(TextSpansTest, ResizesArrays)
{
    int32_t *t_array = nullptr;
    ASSERT_TRUE(TQMemoryResizeArray(t_array, 0, 3));
    EXPECT_EQ(t_array[0] | t_array[1] | t_array[2], 0);
    t_array[0] = 7, t_array[1] = 8, t_array[2] = 9;

    ASSERT_TRUE(TQMemoryResizeArray(t_array, 3, 5));
    EXPECT_EQ(std::vector<int32_t>(t_array, t_array + 5), (std::vector<int32_t>{7, 8, 9, 0, 0}));
    ASSERT_TRUE(TQMemoryResizeArray(t_array, 5, 2));
    EXPECT_EQ(std::vector<int32_t>(t_array, t_array + 2), (std::vector<int32_t>{7, 8}));

    // A failed resize keeps the old array and its contents.
    int32_t *t_before = t_array;
    EXPECT_FALSE(TQMemoryResizeArray(t_array, 2, 0xFFFFFFFFu));
    EXPECT_TRUE(TQErrorIsPending());
    TQErrorReset();
    EXPECT_EQ(t_array, t_before);
    EXPECT_EQ(t_array[1], 8);
    TQMemoryDeallocate(t_array);
}

TEST(TextSpansTest, RangeListInsertMerges)
{
    using Ranges = std::vector<std::pair<int32_t, int32_t>>;
    struct Case
    {
        Ranges before;
        int32_t first;
        int32_t last;
        Ranges after;
    };
    const Case t_cases[] = {
        {{}, 3, 4, {{3, 4}}},
        {{{1, 3}, {8, 10}}, 5, 7, {{1, 3}, {5, 10}}},
        {{{1, 3}, {5, 6}}, 4, 4, {{1, 6}}},
        {{{1, 3}, {10, 12}}, 6, 7, {{1, 3}, {6, 7}, {10, 12}}},
        {{{5, 6}}, 1, 2, {{1, 2}, {5, 6}}},
        {{{5, 6}}, 9, 9, {{5, 6}, {9, 9}}},
        {{{1, 2}, {4, 5}, {7, 8}, {20, 30}}, 3, 9, {{1, 9}, {20, 30}}},
        {{{1, 10}}, 3, 4, {{1, 10}}},
        {{{INT32_MIN, INT32_MIN}}, INT32_MAX, INT32_MAX, {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}},
        {{{INT32_MAX - 1, INT32_MAX}}, INT32_MIN, INT32_MAX - 2, {{INT32_MIN, INT32_MAX}}},
    };
    for (const Case &t_case : t_cases)
    {
        uint32_t t_count = 0;
        TQRangeTableEntry *t_ranges = nullptr;
        for (auto [t_first, t_last] : t_case.before)
            ASSERT_TRUE(TQRangeTableInsert(t_ranges, t_count, t_first, t_last));
        ASSERT_TRUE(TQRangeTableInsert(t_ranges, t_count, t_case.first, t_case.last));
        Ranges t_after;
        for (uint32_t i = 0; i < t_count; i++)
            t_after.emplace_back(t_ranges[i].first, t_ranges[i].last);
        EXPECT_EQ(t_after, t_case.after) << t_case.first << ".." << t_case.last;
        free(t_ranges);
    }

    uint32_t t_count = 0;
    TQRangeTableEntry *t_ranges = nullptr;
    EXPECT_FALSE(TQRangeTableInsert(t_ranges, t_count, 5, 4));
    EXPECT_EQ(t_ranges, nullptr);
    EXPECT_EQ(t_count, 0u);
}

TEST(TextSpansTest, RangeListFind)
{
    const TQRangeTableEntry t_ranges[] = {{1, 3}, {5, 6}, {10, 10}, {20, 40}};
    struct Case
    {
        int32_t value;
        bool found;
    };
    for (Case t_case : {Case{0, false}, Case{1, true}, Case{3, true}, Case{4, false}, Case{6, true}, Case{10, true},
                        Case{11, false}, Case{20, true}, Case{33, true}, Case{40, true}, Case{41, false},
                        Case{INT32_MIN, false}})
        EXPECT_EQ(TQRangeTableFind(t_ranges, 4, t_case.value), t_case.found) << t_case.value;
    EXPECT_FALSE(TQRangeTableFind(nullptr, 0, 0));
}

namespace
{

// Latin-1 (code 0) to and from UTF-16, in two passes like the platform's.
class LatinConverter : public testsupport::PlatformSystemInterface
{
public:
    uindex_t convertText(const void *source, uindex_t source_length, void *destination, uindex_t destination_size,
                         uint32_t from_charset, uint32_t to_charset) override
    {
        const uint8_t *t_source = static_cast<const uint8_t *>(source);
        uint8_t *t_out = static_cast<uint8_t *>(destination);
        if (from_charset == 0 && to_charset == 17)
        {
            if (destination == nullptr)
                return source_length * 2;
            uindex_t i = 0;
            for (; i < source_length && 2 * i + 2 <= destination_size; i++)
            {
                uint16_t t_unit = t_source[i];
                std::memcpy(t_out + 2 * i, &t_unit, 2);
            }
            return 2 * i;
        }
        if (from_charset == 17 && to_charset == 0)
        {
            if (destination == nullptr)
                return source_length / 2;
            uindex_t i = 0;
            for (; i < source_length / 2 && i < destination_size; i++)
            {
                uint16_t t_unit;
                std::memcpy(&t_unit, t_source + 2 * i, 2);
                t_out[i] = t_unit > 0xFF ? '?' : uint8_t(t_unit);
            }
            return i;
        }
        return 0;
    }
};

class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        m_saved_interface = g_system_interface;
    }
    void TearDown() override
    {
        g_system_interface = m_saved_interface;
        TQPredefinedNamesRelease();
        EXPECT_FALSE(TQErrorIsPending());
    }

    // The conversion's bytes, or {0xEE} when it fails.
    std::vector<uint8_t> ToUnicode(const std::vector<uint8_t> &text, uint32_t charset)
    {
        TQDataRef t_in = Data(text);
        TQDataRef t_out = nullptr;
        std::vector<uint8_t> t_bytes = {0xEE};
        if (TQLanguageTextToUnicode(t_in, charset, t_out))
            t_bytes = Bytes(t_out);
        TQValueRelease(t_out);
        TQValueRelease(t_in);
        return t_bytes;
    }

    std::vector<uint8_t> FromUnicode(const std::vector<uint8_t> &unicode, uint32_t charset)
    {
        TQDataRef t_in = Data(unicode);
        TQDataRef t_out = nullptr;
        std::vector<uint8_t> t_bytes = {0xEE};
        if (TQUnicodeToLanguageText(t_in, charset, t_out))
            t_bytes = Bytes(t_out);
        TQValueRelease(t_out);
        TQValueRelease(t_in);
        return t_bytes;
    }

    TQSystemInterface *m_saved_interface = nullptr;
};

}  // namespace

TEST_F(LanguageTest, NamesAndCodes)
{
    struct Case
    {
        const char *word;
        uint32_t charset;
    };
    for (Case t_case : {Case{"UTF8", 18}, Case{"klingon", 0}, Case{"", 0}, Case{"W", 17}, Case{"Unicode", 17},
                        Case{"SIMPLECHINESE", 13}, Case{"chinese", 3}, Case{"lithuanian", 16}, Case{"*", 0},
                        Case{"vietnamese", 15}, Case{"roman", 1}})
    {
        TQStringRef t_word = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.word, t_word));
        EXPECT_EQ(TQLanguageCharsetFromName(t_word), t_case.charset) << t_case.word;
        TQValueRelease(t_word);
    }

    struct NameCase
    {
        uint32_t charset;
        const char *word;
    };
    for (NameCase t_case : {NameCase{0, "ansi"}, NameCase{17, "unicode"}, NameCase{18, "utf8"},
                            NameCase{1, "roman"}, NameCase{16, "lithuanian"}, NameCase{19, ""}})
        EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(TQLanguageNameFromCharset(t_case.charset)), t_case.word,
                                             kTQStringCompareExact))
            << t_case.charset;
}

TEST_F(LanguageTest, ConvertsUTF8AndUnicodeItself)
{
    const std::vector<uint8_t> t_utf8 = {'a', 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80};
    const std::vector<uint8_t> t_wide = Wide(u"a\u00E9\U0001F600");
    EXPECT_EQ(ToUnicode(t_utf8, 18), t_wide);
    EXPECT_EQ(FromUnicode(t_wide, 18), t_utf8);
    EXPECT_EQ(ToUnicode(t_wide, 17), t_wide);
    EXPECT_EQ(FromUnicode(t_wide, 17), t_wide);
    EXPECT_EQ(ToUnicode({}, 18), std::vector<uint8_t>{});
    // Malformed bytes are skipped, which may leave nothing.
    EXPECT_EQ(ToUnicode({0xFF}, 18), std::vector<uint8_t>{});
    EXPECT_EQ(FromUnicode({}, 7), std::vector<uint8_t>{});
}

TEST_F(LanguageTest, EightBitSetsGoThroughThePlatform)
{
    LatinConverter t_converter;
    g_system_interface = &t_converter;
    EXPECT_EQ(ToUnicode({'c', 0xE9}, 0), Wide(u"c\u00E9"));
    EXPECT_EQ(FromUnicode(Wide(u"c\u00E9\u0416"), 0), (std::vector<uint8_t>{'c', 0xE9, '?'}));

    // A set the platform cannot convert fails rather than giving empty text.
    EXPECT_EQ(ToUnicode({'x'}, 7), std::vector<uint8_t>{0xEE});
    EXPECT_EQ(FromUnicode(Wide(u"x"), 7), std::vector<uint8_t>{0xEE});
}
