/*
 * Pins down case folding, comparison, copying and spans of C text, mostly through tables of inputs
 * with their expected results. Folding works on single Latin-1 bytes, and a null text is a valid
 * input for many of the calls. Copies belong to the caller, and spans are a pointer with a length,
 * not necessarily ending in a NUL.
 */
#include "engine/runtime/c-text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

TEST(CTextTest, LowercaseTableFoldsLatin1Capitals)
{
    struct Case
    {
        int code;
        int lower;
    };
    // Latin-1 capitals fold by adding 0x20, as 0xC0 to 0xE0. The multiplication sign 0xD7 and
    // sharp s 0xDF lie in or beside that range but must map to themselves, as must '@' and '[',
    // the neighbours of A to Z.
    for (Case t_case : {Case{'A', 'a'}, Case{'Z', 'z'}, Case{'a', 'a'}, Case{'@', '@'}, Case{'[', '['},
                        Case{0xC0, 0xE0}, Case{0xDE, 0xFE}, Case{0xD7, 0xD7}, Case{0xDF, 0xDF}, Case{0xBF, 0xBF},
                        Case{0xFF, 0xFF}})
        EXPECT_EQ(kTQLowercaseTable[t_case.code], t_case.lower) << t_case.code;
}

TEST(CTextTest, EqualityOfCTexts)
{
    struct Case
    {
        const char *left;
        const char *right;
        bool equal;
        bool equal_caseless;
    };
    const char *t_same = "same";
    // Null equals only null, and a prefix is not equal to the longer text. In the Latin-1 row 0xC9
    // folds to 0xE9, so only the caseless answer is true.
    const Case t_cases[] = {
        {nullptr, nullptr, true, true},
        {t_same, t_same, true, true},
        {"abc", nullptr, false, false},
        {nullptr, "abc", false, false},
        {"abc", "abc", true, true},
        {"abc", "ABC", false, true},
        {"abc", "abcd", false, false},
        {"\xC9t\xC9", "\xE9t\xE9", false, true},
        {"", "", true, true},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(TQCStringEqual(t_case.left, t_case.right), t_case.equal);
        EXPECT_EQ(TQCStringEqualCaseless(t_case.left, t_case.right), t_case.equal_caseless);
    }

    EXPECT_TRUE(TQCStringEqualN(nullptr, nullptr, 3));
    EXPECT_FALSE(TQCStringEqualN("abc", nullptr, 3));
    // The texts first differ at index 3, which a count of 3 leaves out and a count of 4 takes in.
    EXPECT_TRUE(TQCStringEqualN("abcX", "abcY", 3));
    EXPECT_FALSE(TQCStringEqualN("abcX", "abcY", 4));
}

TEST(CTextTest, CaselessComparisonGivesTheByteDifference)
{
    EXPECT_EQ(TQCStringCompareCaseless("Hello", "hELLO"), 0);
    // The terminating NUL against the next character.
    EXPECT_LT(TQCStringCompareCaseless("abc", "abcd"), 0);
    EXPECT_GT(TQCStringCompareCaseless("abcd", "ABC"), 0);
    EXPECT_EQ(TQCStringCompareCaseless("abc", "abe"), 'c' - 'e');
    // The difference is taken after folding: 'b' - 'a' is 1, while the raw bytes would give 66 -
    // 97 = -31.
    EXPECT_EQ(TQCStringCompareCaseless("B", "a"), 1);

    EXPECT_EQ(TQCStringCompareCaselessN("Ab", "aB", 2), 0);
    EXPECT_EQ(TQCStringCompareCaselessN("abX", "abY", 2), 0);
    EXPECT_EQ(TQCStringCompareCaselessN("abX", "aby", 3), 'x' - 'y');
    // Counted comparison reads past NULs.
    EXPECT_EQ(TQCStringCompareCaselessN("a\0b", "a\0c", 3), 'b' - 'c');
}

TEST(CTextTest, DuplicatesAreNulTerminatedCopies)
{
    EXPECT_EQ(TQCStringDuplicate(nullptr), nullptr);

    const char *t_text = "text";
    char *t_copy = TQCStringDuplicate(t_text);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_NE(t_copy, t_text);
    EXPECT_STREQ(t_copy, "text");
    delete[] t_copy;

    char *t_prefix = TQCStringDuplicateN("abcdef", 3);
    EXPECT_STREQ(t_prefix, "abc");
    delete[] t_prefix;

    // Begins with a zero byte, so a copy that stopped at a NUL would lose the rest.
    const unsigned char t_bytes[] = {0, 1, 2, 0xFF};
    void *t_block = TQMemoryDuplicate(t_bytes, sizeof(t_bytes));
    ASSERT_NE(t_block, nullptr);
    EXPECT_EQ(memcmp(t_block, t_bytes, sizeof(t_bytes)), 0);
    // Memory blocks are released with free, unlike the text copies above, which need delete[]; the
    // two must not be mixed.
    free(t_block);
}

TEST(CTextTest, SpansFromCText)
{
    const char *t_text = "hello";
    // A stale length with a null pointer, so that both fields have to be written.
    TQCharSpan t_span{nullptr, 9};
    TQCharSpanSetCString(t_span, t_text);
    EXPECT_EQ(t_span.chars, t_text);
    EXPECT_EQ(t_span.length, 5u);

    // An empty or null text empties the span but leaves its pointer.
    TQCharSpanSetCString(t_span, "");
    EXPECT_EQ(t_span.chars, t_text);
    EXPECT_EQ(t_span.length, 0u);
    // Made nonzero again, so that the null text is seen to clear it.
    t_span.length = 5;
    TQCharSpanSetCString(t_span, nullptr);
    EXPECT_EQ(t_span.chars, t_text);
    EXPECT_EQ(t_span.length, 0u);

    // Unlike TQCharSpanSetCString, initializing from null clears the pointer as well, and still
    // succeeds.
    EXPECT_TRUE(TQCharSpanInitialize(t_span, nullptr));
    EXPECT_EQ(t_span.chars, nullptr);
    EXPECT_EQ(t_span.length, 0u);
    EXPECT_TRUE(TQCharSpanInitialize(t_span, t_text));
    EXPECT_EQ(t_span.length, 5u);

    // Covers "ell" inside "hello", where the next byte is 'o' and not a NUL, so the copy has to
    // add its own terminator.
    TQCharSpan t_part{t_text + 1, 3};
    char *t_copy = TQCharSpanToCString(t_part);
    EXPECT_STREQ(t_copy, "ell");
    delete[] t_copy;
}

TEST(CTextTest, SpanEquality)
{
    struct Case
    {
        TQCharSpan left;
        TQCharSpan right;
        bool equal;
        bool equal_caseless;
    };
    const char *t_text = "Mouse";
    // Only the counted characters matter: "Mouse!" with length 5 equals "Mouse", though it is
    // longer and stored elsewhere.
    const Case t_cases[] = {
        {{t_text, 5}, {t_text, 5}, true, true},
        {{t_text, 5}, {"Mouse!", 5}, true, true},
        {{t_text, 5}, {"mOUSE", 5}, false, true},
        {{t_text, 5}, {t_text, 4}, false, false},
        {{t_text, 5}, {"House", 5}, false, false},
        {{"\xC4", 1}, {"\xE4", 1}, false, true},
    };
    for (const Case &t_case : t_cases)
    {
        EXPECT_EQ(TQCharSpanEqual(t_case.left, t_case.right), t_case.equal);
        EXPECT_EQ(TQCharSpanEqualCaseless(t_case.left, t_case.right), t_case.equal_caseless);
    }
}

TEST(CTextTest, KeysymFoldCase)
{
    struct Case
    {
        uint32_t code;
        uint32_t folded;
    };
    // Plain ASCII codes fold, and so do codes of 0x1000000 plus a Latin-1 value, as 0x10000C4 to
    // 0x10000E4. A bare 0xC4 stays. The last two codes end in 0x41, so folding by the low byte
    // alone would wrongly change them.
    for (Case t_case : {Case{'A', 'a'}, Case{'a', 'a'}, Case{'1', '1'}, Case{0x10000C4, 0x10000E4},
                        Case{0x1000041, 0x1000061}, Case{0xC4, 0xC4}, Case{0xFF52, 0xFF52},
                        // Unicode key codes beyond Latin-1 have no fold in the table.
                        Case{0x1000141, 0x1000141}, Case{0x2000041, 0x2000041}})
        EXPECT_EQ(TQKeysymFoldCase(t_case.code), t_case.folded) << std::hex << t_case.code;
}

TEST(CTextTest, FindCharMovesTheSpanToTheCharacter)
{
    const char *t_text = "a,b";
    TQCharSpan t_span{t_text, 3};
    // On a match the span starts at the character itself, not after it: one character is skipped,
    // so length 3 becomes 2.
    EXPECT_TRUE(TQCharSpanFindChar(t_span, ',', false));
    EXPECT_EQ(t_span.chars, t_text + 1);
    EXPECT_EQ(t_span.length, 2u);

    // A miss must leave both fields as they were.
    TQCharSpan t_missing{t_text, 3};
    EXPECT_FALSE(TQCharSpanFindChar(t_missing, ';', false));
    EXPECT_EQ(t_missing.chars, t_text);
    EXPECT_EQ(t_missing.length, 3u);

    // Sixteen-bit units with the length in bytes; a byte match inside a unit
    // is no match.
    const char16_t t_units[] = {u'x', 0x2C00, u',', u'y'};
    // Four units make 8 bytes. The unit 0x2C00 contains the byte of ',' but is another character,
    // so the match is unit 2, with 8 - 4 = 4 bytes left.
    TQCharSpan t_wide{reinterpret_cast<const char *>(t_units), sizeof(t_units)};
    EXPECT_TRUE(TQCharSpanFindChar(t_wide, ',', true));
    EXPECT_EQ(t_wide.chars, reinterpret_cast<const char *>(t_units + 2));
    EXPECT_EQ(t_wide.length, 4u);
}
