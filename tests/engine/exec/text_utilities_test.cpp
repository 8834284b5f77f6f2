#include "engine/exec/text-utilities.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> Pieces(char **pieces, uindex_t count)
{
    std::vector<std::string> t_out;
    for (uindex_t i = 0; i < count; i++)
        t_out.push_back(pieces[i]);
    TQCStringArrayFree(pieces, count);
    return t_out;
}

TEST(TextUtilities, SplittingKeepsEmptyPiecesAndQuotedWords)
{
    struct Case
    {
        const char *text;
        std::vector<std::string> pieces;
    };
    const Case kSplits[] = {
        {"a,,b", {"a", "", "b"}},
        {"", {""}},
        {"a,", {"a", ""}},
    };
    for (const Case &t_case : kSplits)
    {
        char **t_pieces = nullptr;
        uindex_t t_count = 0;
        ASSERT_TRUE(TQCStringSplit(t_case.text, ',', t_pieces, t_count));
        EXPECT_EQ(Pieces(t_pieces, t_count), t_case.pieces) << t_case.text;
    }
    char **t_pieces = nullptr;
    uindex_t t_count = 7;
    ASSERT_TRUE(TQCStringSplit(nullptr, ',', t_pieces, t_count));
    EXPECT_EQ(t_pieces, nullptr);
    EXPECT_EQ(t_count, 0u);

    const Case kArguments[] = {
        {"a \"b c\" d", {"a", "\"b c\"", "d"}},
        {"  x  ", {"x"}},
        {"\"open", {"\"open"}},
        {"", {}},
    };
    for (const Case &t_case : kArguments)
    {
        ASSERT_TRUE(TQCStringSplitArguments(t_case.text, t_pieces, t_count));
        EXPECT_EQ(Pieces(t_pieces, t_count), t_case.pieces) << t_case.text;
    }

    char *t_parts[] = {const_cast<char *>("a"), nullptr, const_cast<char *>("b")};
    char *t_joined = nullptr;
    ASSERT_TRUE(TQCStringJoin(t_parts, 3, ':', t_joined));
    EXPECT_STREQ(t_joined, "a::b");
    TQCStringFree(t_joined);
}

TEST(TextUtilities, AffixesAndAppending)
{
    EXPECT_FALSE(TQCStringEndsWith("ab", "xab"));
    EXPECT_TRUE(TQCStringEndsWith("ab", ""));
    EXPECT_TRUE(TQCStringEndsWithCaseless("FILE.TXT", ".txt"));
    EXPECT_TRUE(TQCStringBeginsWithCaseless("File:", "file"));
    EXPECT_FALSE(TQCStringBeginsWith(nullptr, ""));
    EXPECT_TRUE(TQCStringIsEmpty(nullptr));
    char *t_text = nullptr;
    ASSERT_TRUE(TQCStringClone("ab", t_text));
    ASSERT_TRUE(TQCStringAppend(t_text, "cd"));
    ASSERT_TRUE(TQCStringAppend(t_text, nullptr));
    EXPECT_STREQ(t_text, "abcd");
    EXPECT_EQ(TQCStringLength(t_text), 4u);
    TQCStringFree(t_text);
}

TEST(TextUtilities, NativeBytesAsUtf8)
{
    char *t_utf8 = nullptr;
    ASSERT_TRUE(TQNativeBytesCopyAsUTF8(reinterpret_cast<const uint8_t *>("caf\xE9"), 4, t_utf8));
    EXPECT_STREQ(t_utf8, "caf\xC3\xA9");
    TQCStringFree(t_utf8);
}

TEST(TextUtilities, StrictNumbers)
{
    struct Case
    {
        const char *text;
        bool integer;
        bool real;
    };
    const Case kCases[] = {
        {"42", true, true}, {"-7", true, true}, {"42a", false, false}, {"", false, false},
        {"1.5", false, true}, {"99999999999", false, true},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        int32_t t_integer = 0;
        double t_real = 0;
        EXPECT_EQ(TQStringToIntegerStrict(t_text, t_integer), t_case.integer) << t_case.text;
        EXPECT_EQ(TQStringToRealStrict(t_text, t_real), t_case.real) << t_case.text;
        TQValueRelease(t_text);
    }
}

TEST(TextUtilities, BuffersRoundTripAndRefuseShortData)
{
    TQByteBuffer t_buffer = {nullptr, 0, 0};
    ASSERT_TRUE(TQBufferAppendInt32(t_buffer, -5));
    ASSERT_TRUE(TQBufferAppendBlock(t_buffer, "abc", 3));
    ASSERT_TRUE(TQBufferAppendBlock(t_buffer, nullptr, 0));
    EXPECT_EQ(t_buffer.capacity, t_buffer.length);

    TQByteCursor t_cursor = {t_buffer.bytes, t_buffer.length, 0};
    int32_t t_value = 0;
    ASSERT_TRUE(TQBufferReadInt32(t_cursor, t_value));
    EXPECT_EQ(t_value, -5);
    uint8_t *t_block = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQBufferReadBlock(t_cursor, t_block, t_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_block), t_count), "abc");
    TQCStringFree(t_block);
    ASSERT_TRUE(TQBufferReadBlock(t_cursor, t_block, t_count));
    EXPECT_EQ(t_block, nullptr);
    EXPECT_EQ(t_count, 0u);
    EXPECT_FALSE(TQBufferReadInt32(t_cursor, t_value));

    // A length that claims more than there is fails and leaves the cursor.
    TQByteCursor t_short = {t_buffer.bytes, 6, 4};
    EXPECT_FALSE(TQBufferReadBlock(t_short, t_block, t_count));
    EXPECT_EQ(t_short.offset, 4u);
    TQCStringFree(t_buffer.bytes);
}

}  // namespace
