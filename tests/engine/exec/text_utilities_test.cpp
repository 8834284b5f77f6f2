/*
 * Checks the C string, number, byte buffer, Unicode and linked list helpers, mostly by running
 * small tables of inputs and expected results through them. Many rows concern the edges: null
 * against empty text, a sought text longer than the text searched, malformed bytes and data that
 * ends too soon. Results that the helpers allocate belong to the test, so they are either freed in
 * place or handed to Pieces and Take, which copy them into standard strings and free the original.
 */
#include "engine/exec/text-utilities.h"

#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Takes over the array: the pieces are copied out and the array is freed with the same count, so
// the caller must not use the pointer again.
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
    // Every comma separates two pieces, even if one is empty, so n commas give n + 1 pieces: "a,"
    // gives "a" and "", and the empty text gives one empty piece.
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
    // Starts at 7 so that the check for 0 proves the call wrote it. A null text succeeds with no
    // pieces at all, unlike the empty text above, which has one.
    uindex_t t_count = 7;
    ASSERT_TRUE(TQCStringSplit(nullptr, ',', t_pieces, t_count));
    EXPECT_EQ(t_pieces, nullptr);
    EXPECT_EQ(t_count, 0u);

    // Unlike the comma split, runs of spaces make no empty pieces, so an empty text gives none.
    // Quotes hold a piece together and stay part of it, and a quote that is never closed runs to
    // the end of the text.
    const Case kArguments[] = {
        {"a \"b c\" d", {"a", "\"b c\"", "d"}},
        {"  x  ", {"x"}},
        {"\"open", {"\"open"}},
        {"", {}},
    };
    for (const Case &t_case : kArguments)
    {
        // t_pieces can be reused on each pass because Pieces has already freed the array from the
        // pass before.
        ASSERT_TRUE(TQCStringSplitArguments(t_case.text, t_pieces, t_count));
        EXPECT_EQ(Pieces(t_pieces, t_count), t_case.pieces) << t_case.text;
    }

    // A null part counts as empty but keeps its place between separators, so the three parts still
    // get two colons: "a" ":" "" ":" "b".
    char *t_parts[] = {const_cast<char *>("a"), nullptr, const_cast<char *>("b")};
    char *t_joined = nullptr;
    ASSERT_TRUE(TQCStringJoin(t_parts, 3, ':', t_joined));
    EXPECT_STREQ(t_joined, "a::b");
    TQCStringFree(t_joined);
}

TEST(TextUtilities, AffixesAndAppending)
{
    // A suffix longer than the text can't match, even though "xab" itself ends in "ab". The empty
    // suffix matches, but a null text begins with nothing, not even the empty prefix.
    EXPECT_FALSE(TQCStringEndsWith("ab", "xab"));
    EXPECT_TRUE(TQCStringEndsWith("ab", ""));
    EXPECT_TRUE(TQCStringEndsWithCaseless("FILE.TXT", ".txt"));
    EXPECT_TRUE(TQCStringBeginsWithCaseless("File:", "file"));
    EXPECT_FALSE(TQCStringBeginsWith(nullptr, ""));
    EXPECT_TRUE(TQCStringIsEmpty(nullptr));
    char *t_text = nullptr;
    ASSERT_TRUE(TQCStringClone("ab", t_text));
    ASSERT_TRUE(TQCStringAppend(t_text, "cd"));
    // Appending null succeeds and leaves the text as it was.
    ASSERT_TRUE(TQCStringAppend(t_text, nullptr));
    EXPECT_STREQ(t_text, "abcd");
    EXPECT_EQ(TQCStringLength(t_text), 4u);
    TQCStringFree(t_text);
}

// Equal as strcmp, strcasecmp, strncmp and strncasecmp say; a null text is
// empty rather than a crash.
TEST(TextUtilities, EqualityFollowsTheCLibrary)
{
    struct Case
    {
        const char *left;
        const char *right;
        // Limits only the two N comparisons. "ab" and "abc" differ as whole texts but agree in
        // their first 2 characters. In the "ab\0x" row the count of 4 reaches past the terminator,
        // yet the comparison stops there, so the differing last bytes don't matter.
        uindex_t count;
        bool equal, caseless, equal_n, caseless_n;
    } const kCases[] = {
        {"abc", "abc", 3, true, true, true, true},
        {"abc", "ABC", 3, false, true, false, true},
        {"abcd", "ABCx", 3, false, false, false, true},
        {"ab", "abc", 2, false, false, true, true},
        {"ab\0x", "ab\0y", 4, true, true, true, true},
        {nullptr, "", 1, true, true, true, true},
        {nullptr, "a", 1, false, false, false, false},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.left != nullptr ? t_case.left : "(null)") + "|" + t_case.right);
        EXPECT_EQ(TQCStringIsEqual(t_case.left, t_case.right), t_case.equal);
        EXPECT_EQ(TQCStringIsEqualCaseless(t_case.left, t_case.right), t_case.caseless);
        EXPECT_EQ(TQCStringIsEqualN(t_case.left, t_case.right, t_case.count), t_case.equal_n);
        EXPECT_EQ(TQCStringIsEqualNCaseless(t_case.left, t_case.right, t_case.count), t_case.caseless_n);
    }
}

TEST(TextUtilities, NativeBytesAsUtf8)
{
    char *t_utf8 = nullptr;
    // The length is passed apart from the text: 4 native bytes, of which 0xE9 becomes the two
    // UTF-8 bytes C3 A9.
    ASSERT_TRUE(TQNativeBytesCopyAsUTF8(reinterpret_cast<const uint8_t *>("caf\xE9"), 4, t_utf8));
    EXPECT_STREQ(t_utf8, "caf\xC3\xA9");
    TQCStringFree(t_utf8);
}

TEST(TextUtilities, StrictNumbers)
{
    // The whole text must be a number, so "42a" fails both ways and so does the empty text.
    // 99999999999 is above the int32_t limit of 2147483647, so it is refused as an integer but
    // still reads as a real.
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
    // An all-zero buffer is a valid empty one; the appends allocate its bytes, which are freed at
    // the end of the test.
    TQByteBuffer t_buffer = {nullptr, 0, 0};
    ASSERT_TRUE(TQBufferAppendInt32(t_buffer, -5));
    ASSERT_TRUE(TQBufferAppendBlock(t_buffer, "abc", 3));
    ASSERT_TRUE(TQBufferAppendBlock(t_buffer, nullptr, 0));
    EXPECT_EQ(t_buffer.capacity, t_buffer.length);

    // The reads must follow the order of the appends, since each one moves the cursor on to the
    // next item: the integer, the block "abc", then the empty block.
    TQByteCursor t_cursor = {t_buffer.bytes, t_buffer.length, 0};
    int32_t t_value = 0;
    ASSERT_TRUE(TQBufferReadInt32(t_cursor, t_value));
    EXPECT_EQ(t_value, -5);
    uint8_t *t_block = nullptr;
    uindex_t t_count = 0;
    ASSERT_TRUE(TQBufferReadBlock(t_cursor, t_block, t_count));
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_block), t_count), "abc");
    // The block is a separate allocation that the caller frees. It has to go before t_block is
    // reused by the next read.
    TQCStringFree(t_block);
    // An empty block is a successful read that gives null and a count of 0, so null alone doesn't
    // mean failure.
    ASSERT_TRUE(TQBufferReadBlock(t_cursor, t_block, t_count));
    EXPECT_EQ(t_block, nullptr);
    EXPECT_EQ(t_count, 0u);
    // Everything has been consumed by now, so another read has to fail.
    EXPECT_FALSE(TQBufferReadInt32(t_cursor, t_value));

    // A length that claims more than there is fails and leaves the cursor.
    TQByteCursor t_short = {t_buffer.bytes, 6, 4};
    EXPECT_FALSE(TQBufferReadBlock(t_short, t_block, t_count));
    EXPECT_EQ(t_short.offset, 4u);
    TQCStringFree(t_buffer.bytes);
}

}  // namespace

namespace
{

// Frees the string after copying it, so the caller's pointer is dead afterwards. Null becomes
// "<null>", which shows up in a failed comparison instead of crashing.
std::string Take(char *cstring)
{
    std::string t_text = cstring != nullptr ? cstring : "<null>";
    TQCStringFree(cstring);
    return t_text;
}

TEST(TextUtilities, FormatsAndSearches)
{
    char *t_text = nullptr;
    ASSERT_TRUE(TQCStringFormat(t_text, "%s-%d", "ab", 42));
    ASSERT_TRUE(TQCStringAppendFormat(t_text, "/%03u", 7u));
    EXPECT_EQ(Take(t_text), "ab-42/007");

    // The two indexes are those of the first and last match: "bc" stands at 1 and 4 in "abcabc".
    // An empty sought text is found at both ends, first at 0 and last at the length, 3 for "abc".
    // The indexes are compared only where a match is expected.
    const struct
    {
        const char *text;
        const char *sought;
        bool first_found;
        uindex_t first;
        bool last_found;
        uindex_t last;
    } kCases[] = {
        {"abcabc", "bc", true, 1, true, 4},
        {"abc", "abc", true, 0, true, 0},
        {"ab", "abc", false, 0, false, 0},
        {"abc", "", true, 0, true, 3},
        {nullptr, "a", false, 0, false, 0},
    };
    for (const auto &t_case : kCases)
    {
        uindex_t t_index = 99;
        EXPECT_EQ(TQCStringFirstIndexOf(t_case.text, t_case.sought, t_index), t_case.first_found) << t_case.sought;
        if (t_case.first_found)
        {
            EXPECT_EQ(t_index, t_case.first) << t_case.sought;
        }
        EXPECT_EQ(TQCStringLastIndexOf(t_case.text, t_case.sought, t_index), t_case.last_found) << t_case.sought;
        if (t_case.last_found)
        {
            EXPECT_EQ(t_index, t_case.last) << t_case.sought;
        }
        EXPECT_EQ(TQCStringContains(t_case.text, t_case.sought), t_case.first_found);
    }
    uindex_t t_index = 0;
    ASSERT_TRUE(TQCStringLastIndexOfChar("a/b/c", '/', t_index));
    EXPECT_EQ(t_index, 3u);
    ASSERT_TRUE(TQCStringFirstIndexOfChar("a/b/c", '/', t_index));
    EXPECT_EQ(t_index, 1u);
    EXPECT_FALSE(TQCStringFirstIndexOfChar("abc", '/', t_index));
    EXPECT_FALSE(TQCStringLastIndexOfChar(nullptr, '/', t_index));
}

TEST(TextUtilities, UnicodeCopiesSkipMalformedBytesAndKeepLoneSurrogates)
{
    // A lone lead byte goes; a four-byte sequence becomes a pair.
    unichar_t *t_units = nullptr;
    // C3 needs a continuation byte and "(" isn't one, so C3 is dropped while "(" is kept. F0 9F 98
    // 80 is U+1F600; less 0x10000 that leaves 0xF600, whose upper ten bits give D83D and lower ten
    // DE00.
    ASSERT_TRUE(TQCStringCopyAsUTF16("\xC3(\xF0\x9F\x98\x80", t_units));
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t *>(t_units)), u"(\xD83D\xDE00");
    TQCStringFree(t_units);
    // Null converts to an allocated empty text that still has to be freed, whereas
    // TQUnicodeCopyAsUTF8CStringZ below fails on null.
    ASSERT_TRUE(TQCStringCopyAsUTF16(nullptr, t_units));
    EXPECT_EQ(t_units[0], 0);
    TQCStringFree(t_units);

    const unichar_t kLoneHigh[] = {0xD83D, 0x0041, 0};
    char *t_utf8 = nullptr;
    ASSERT_TRUE(TQUnicodeCopyAsUTF8CStringZ(kLoneHigh, t_utf8));
    // The surrogate is encoded like any other 16-bit value, as three bytes. The literal is split
    // because "A" is a hex digit and would otherwise be read as part of the \xBD escape.
    EXPECT_EQ(Take(t_utf8), "\xED\xA0\xBD" "A");
    EXPECT_FALSE(TQUnicodeCopyAsUTF8CStringZ(nullptr, t_utf8));

    // The input here is native bytes, so a bare E9 is a whole character. TQCStringCopyAsUTF16
    // above reads its input as UTF-8.
    ASSERT_TRUE(TQCStringCopyAsUTF8("caf\xE9", t_utf8));
    EXPECT_EQ(Take(t_utf8), "caf\xC3\xA9");
}

TEST(TextUtilities, NodeListsLinkAndUnlinkAnywhere)
{
    // The nodes live on the stack and the list only links them, so removing or popping a node
    // frees nothing.
    TQListNode t_nodes[3] = {};
    TQListNode *t_list = nullptr;
    TQListAppendNode(t_list, &t_nodes[1]);
    TQListAppendNode(t_list, &t_nodes[2]);
    TQListPushNode(t_list, &t_nodes[0]);
    // Walks the list as it stands at each call, since t_list is captured by reference. Subtracting
    // the array's start turns each node's address into its index.
    auto t_order = [&]() {
        std::vector<int> t_out;
        for (TQListNode *t_node = t_list; t_node != nullptr; t_node = t_node->next)
            t_out.push_back(int(t_node - t_nodes));
        return t_out;
    };
    EXPECT_EQ(t_order(), (std::vector<int>{0, 1, 2}));
    TQListRemoveNode(t_list, &t_nodes[1]);
    EXPECT_EQ(t_order(), (std::vector<int>{0, 2}));
    TQListRemoveNode(t_list, &t_nodes[1]);  // not in the list
    EXPECT_EQ(t_order(), (std::vector<int>{0, 2}));
    EXPECT_EQ(TQListPopNode(t_list), &t_nodes[0]);
    // This is the last node left, so removing it must also reset the head to null.
    TQListRemoveNode(t_list, &t_nodes[2]);
    EXPECT_EQ(t_list, nullptr);
}

}  // namespace
