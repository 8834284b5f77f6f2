#include "foundation/text-utilities.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<unichar_t> Decode(const std::vector<uint8_t> &bytes, uindex_t capacity_units)
{
    std::vector<unichar_t> t_units(capacity_units + 1, 0xFFFF);
    uindex_t t_produced = TQUTF8DecodeToUTF16(bytes.data(), uindex_t(bytes.size()), t_units.data(), capacity_units * 2);
    t_units.resize(t_produced / 2);
    return t_units;
}

TEST(Utf8Decoding, SkipsMalformedBytesAlone)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::vector<unichar_t> units;
    };
    const Case kCases[] = {
        {{0x41, 0xC3, 0xA9}, {0x41, 0xE9}},
        // A lone lead byte is skipped and decoding resumes at the next byte.
        {{0xC3, 0x28}, {0x28}},
        {{0xF0, 0x9F, 0x98, 0x80}, {0xD83D, 0xDE00}},
        {{0xE2, 0x82, 0xAC}, {0x20AC}},
        {{0x80, 0xFF, 0x61}, {0x61}},
        // A truncated sequence at the end gives nothing.
        {{0x61, 0xE2, 0x82}, {0x61}},
        // Overlong forms and surrogate values are malformed: each byte goes.
        {{0xC0, 0xAF}, {}},
        {{0xED, 0xA0, 0x80, 0x61}, {0x61}},
        // Beyond U+10FFFF no pair can carry the value: it must not turn into
        // another character.
        {{0xF4, 0x90, 0x80, 0x80, 0x61}, {0x61}},
    };
    for (const Case &t_case : kCases)
    {
        EXPECT_EQ(Decode(t_case.bytes, 16), t_case.units);
        EXPECT_EQ(TQUTF8DecodeToUTF16(t_case.bytes.data(), uindex_t(t_case.bytes.size()), nullptr, 0),
                  t_case.units.size() * 2);
    }
}

TEST(Utf8Decoding, StopsBeforeWhatDoesNotFit)
{
    // One unit of room: the pair of the emoji does not fit, so nothing after
    // "a" is written.
    std::vector<uint8_t> t_bytes = {0x61, 0xF0, 0x9F, 0x98, 0x80, 0x62};
    EXPECT_EQ(Decode(t_bytes, 1), (std::vector<unichar_t>{0x61}));
    EXPECT_EQ(Decode(t_bytes, 2), (std::vector<unichar_t>{0x61}));
    EXPECT_EQ(Decode(t_bytes, 3), (std::vector<unichar_t>{0x61, 0xD83D, 0xDE00}));
}

TEST(Utf8Encoding, PairsJoinAndLoneSurrogatesStandAlone)
{
    struct Case
    {
        std::vector<unichar_t> units;
        std::vector<uint8_t> bytes;
    };
    const Case kCases[] = {
        {{0xD83D, 0x0041}, {0xED, 0xA0, 0xBD, 0x41}},
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0x7F, 0x80, 0x7FF, 0x800}, {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
        {{0xDE00}, {0xED, 0xB8, 0x80}},
    };
    for (const Case &t_case : kCases)
    {
        std::vector<uint8_t> t_bytes(16);
        uindex_t t_count = TQUTF16EncodeToUTF8(t_case.units.data(), uindex_t(t_case.units.size()), t_bytes.data(), 16);
        t_bytes.resize(t_count);
        EXPECT_EQ(t_bytes, t_case.bytes);
        EXPECT_EQ(TQUTF16EncodeToUTF8(t_case.units.data(), uindex_t(t_case.units.size()), nullptr, 0), t_count);
    }

    // Three bytes of room: the four-byte sequence is not split.
    const unichar_t kPair[] = {0x41, 0xD83D, 0xDE00};
    uint8_t t_small[3];
    EXPECT_EQ(TQUTF16EncodeToUTF8(kPair, 3, t_small, 3), 1u);
}

TEST(ValueTests, EmptyValuesAndSequences)
{
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    EXPECT_TRUE(TQValueIsEmpty(nullptr));
    EXPECT_TRUE(TQValueIsEmpty(kTQNull));
    EXPECT_TRUE(TQValueIsEmpty(kTQEmptyString));
    EXPECT_TRUE(TQValueIsEmpty(kTQEmptyName));
    EXPECT_TRUE(TQValueIsEmpty(kTQEmptyData));
    EXPECT_TRUE(TQValueIsEmpty(t_array));
    EXPECT_FALSE(TQValueIsEmpty(TQSTR(" ")));
    EXPECT_FALSE(TQValueIsEmpty(kTQTrue));

    // Empty arrays are no sequence.
    EXPECT_FALSE(TQArrayIsSequence(t_array));
    struct Step
    {
        const char *key;
        bool sequence_after;
    };
    const Step kSteps[] = {
        {"2", false},   // smallest key is not 1
        {"1", true},
        {"3", true},
        {"5", false},   // a gap
        {"4", true},
        {"06", false},  // a leading zero
    };
    for (const Step &t_step : kSteps)
    {
        ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME(t_step.key), kTQTrue));
        EXPECT_EQ(TQArrayIsSequence(t_array), t_step.sequence_after) << t_step.key;
    }
    EXPECT_FALSE(TQValueIsEmpty(t_array));
    TQValueRelease(t_array);

    TQArrayRef t_zero = nullptr;
    ASSERT_TRUE(TQArrayCreateMutable(t_zero));
    ASSERT_TRUE(TQArrayStoreValue(t_zero, false, TQNAME("0"), kTQTrue));
    ASSERT_TRUE(TQArrayStoreValue(t_zero, false, TQNAME("1"), kTQTrue));
    EXPECT_FALSE(TQArrayIsSequence(t_zero));
    TQValueRelease(t_zero);
}

TEST(ValueTests, SequenceStartTakesSignsAndBlanksNotLeadingZeros)
{
    const struct
    {
        std::vector<const char *> keys;
        bool sequence;
        int64_t start;
    } kCases[] = {
        {{"2", "3"}, true, 2},
        {{"1", "2"}, true, 1},
        {{"-1", "0", "+1"}, true, -1},
        {{" 5"}, true, 5},
        {{"01"}, false, 0},
        {{"1", "3"}, false, 0},
        {{"1", "x"}, false, 0},
        {{"-"}, false, 0},
        {{}, false, 0},
    };
    for (const auto &t_case : kCases)
    {
        TQArrayRef t_array = nullptr;
        ASSERT_TRUE(TQArrayCreateMutable(t_array));
        for (const char *t_key : t_case.keys)
            ASSERT_TRUE(TQArrayStoreValue(t_array, true, TQNAME(t_key), kTQTrue));
        int64_t t_start = 0;
        EXPECT_EQ(TQArraySequenceStart(t_array, t_start), t_case.sequence) << t_case.keys.size();
        if (t_case.sequence)
        {
            EXPECT_EQ(t_start, t_case.start);
        }
        TQValueRelease(t_array);
    }
}

TEST(ValueTests, ListAppendInteger)
{
    TQListRef t_list = nullptr;
    ASSERT_TRUE(TQListCreateMutableWithDelimiterChar(',', t_list));
    ASSERT_TRUE(TQListAppendInteger(t_list, -12));
    ASSERT_TRUE(TQListAppendInteger(t_list, 2147483647));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsString(t_list, t_text));
    EXPECT_TRUE(TQStringIsEqualToCString(t_text, "-12,2147483647", kTQStringCompareExact));
    TQValueRelease(t_text);
    TQValueRelease(t_list);
}

}  // namespace
