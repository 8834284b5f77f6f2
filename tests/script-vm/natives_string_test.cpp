// The string, char and code-unit natives called as plain C functions: chars
// as grapheme clusters beside code units, surrogate pairs, searches and the
// code conversions.

#include "script-vm/natives.h"

#include "tests/script-vm/vm-test-support.h"

#include <string>

namespace
{

using vmtest::Text;

std::string Reason()
{
    return vmtest::VmTest::TakeMessage();
}

// The length comes from strlen, so the text ends at its first zero byte. The caller owns the
// string returned.
TQStringRef Utf8(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text), uindex_t(strlen(text)),
                                        kTQStringEncodingUTF8, false, t_string));
    return t_string;
}

class StringNatives : public ::testing::Test
{
protected:
    void TearDown() override { TQErrorReset(); }
};

TEST_F(StringNatives, CharsAndCodeUnitsOverCombiningMarksAndSurrogates)
{
    // "e" and a combining acute, then an emoji outside the basic plane.
    TQValueHolder<TQStringObj> t_text;
    // Five code units: e, the accent, x and a surrogate pair. They form three chars, since the
    // accent belongs to the e and the pair is one emoji.
    t_text.Set(Utf8("e\xcc\x81x\xf0\x9f\x98\x80"));
    int32_t t_chars = 0;
    TQCharEvalNumberOfCharsIn(t_text.Get(), &t_chars);
    EXPECT_EQ(t_chars, 3);
    uint32_t t_units = 0;
    TQCodeunitEvalNumberOfCodeunitsIn(t_text.Get(), &t_units);
    EXPECT_EQ(t_units, 5u);

    struct Case
    {
        const char *what;
        // Chars and code units are fetched through the same signature, so the same indexes can be
        // tried on both.
        void (*fetch)(int32_t, TQStringRef, TQStringRef *);
        // Indexes count from 1 at the front and from -1 at the back.
        int32_t index;
        // Measured in code units: the first char is e with its accent and the last is a surrogate
        // pair, so both have length 2.
        uindex_t length;
    };
    const Case kCases[] = {
        {"char 1", TQCharFetchCharOf, 1, 2},
        {"char -1", TQCharFetchCharOf, -1, 2},
        {"code unit 1", TQCodeunitFetchCodeunitOf, 1, 1},
        {"code unit -1", TQCodeunitFetchCodeunitOf, -1, 1},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_chunk = nullptr;
        t_case.fetch(t_case.index, t_text.Get(), &t_chunk);
        ASSERT_NE(t_chunk, nullptr) << t_case.what;
        EXPECT_EQ(TQStringGetLength(t_chunk), t_case.length) << t_case.what;
        TQValueRelease(t_chunk);
    }

    // The emoji's code is its code point; the code point back is two units.
    TQStringRef t_emoji = nullptr;
    TQCharFetchLastCharOf(t_text.Get(), &t_emoji);
    uint32_t t_code = 0;
    TQStringEvalCodeOfChar(t_emoji, &t_code);
    EXPECT_EQ(t_code, 0x1F600u);
    TQValueRelease(t_emoji);
    TQStringRef t_back = nullptr;
    // 0x1F600 lies above 0xFFFF, so a single 16-bit unit cannot hold it.
    TQStringEvalCharWithCode(0x1F600, &t_back);
    EXPECT_EQ(TQStringGetLength(t_back), 2u);
    TQValueRelease(t_back);
    // One past 0x10FFFF, the last Unicode code point.
    TQStringEvalCharWithCode(0x110000, &t_back);
    EXPECT_EQ(Reason(), "code out of range");
    TQStringEvalCodeOfChar(TQSTR("ab"), &t_code);
    EXPECT_EQ(Reason(), "not a single code character");

    // The reversal replaces the reference it is given, so it gets one of its own and t_text keeps
    // the original.
    TQStringRef t_reversed = static_cast<TQStringRef>(TQValueRetain(t_text.Get()));
    TQStringExecReverseCharsOf(&t_reversed);
    // Chars move as wholes. Reversing by code unit would put the accent on the x and swap the two
    // halves of the emoji.
    EXPECT_EQ(Text(t_reversed), "\xf0\x9f\x98\x80xe\xcc\x81");
    TQValueRelease(t_reversed);
}

TEST_F(StringNatives, StoresAndDeletions)
{
    TQStringRef t_target = Utf8("abc");
    // Storing an empty string deletes the char, so "abc" becomes "ac". The next store then
    // replaces c, now char 2, with two chars.
    TQCharStoreCharOf(kTQEmptyString, 2, &t_target);
    EXPECT_EQ(Text(t_target), "ac");
    TQCharStoreCharOf(TQSTR("xy"), 2, &t_target);
    EXPECT_EQ(Text(t_target), "axy");
    // Kept only to compare pointers: after a refused deletion the target must be the very same
    // string object. Index 9 is beyond the three units of "axy".
    TQStringRef t_before = t_target;
    TQCodeunitExecDeleteCodeunitOf(9, &t_target);
    EXPECT_EQ(Reason(), "chunk index out of range");
    EXPECT_EQ(t_target, t_before);
    // The first argument is the text looked for, the second its replacement.
    TQStringExecReplace(TQSTR("x"), TQSTR("--"), &t_target);
    EXPECT_EQ(Text(t_target), "a--y");
    TQValueRelease(t_target);

    // A null target is treated as an empty string.
    TQStringRef t_null = nullptr;
    TQStringExecPutStringBefore(TQSTR("s"), &t_null);
    EXPECT_EQ(Text(t_null), "s");
    TQValueRelease(t_null);

    TQStringRef t_upper = nullptr;
    TQStringEvalUppercaseOf(TQSTR("abc"), &t_upper);
    EXPECT_EQ(Text(t_upper), "ABC");
    TQValueRelease(t_upper);
}

TEST_F(StringNatives, Searches)
{
    TQStringRef t_abab = TQSTR("abab");
    uint32_t t_offset = 0;
    // Both searches skip the first two positions of "abab" and find the b at the end. The code
    // unit form counts from the skipped part and gives 2; the char form counts from the start of
    // the string and gives 4.
    TQCodeunitEvalOffsetOfCodeunitsAfter(false, TQSTR("b"), 2, t_abab, &t_offset);
    EXPECT_EQ(t_offset, 2u);
    TQCharEvalOffsetOfCharsAfter(false, TQSTR("b"), 2, t_abab, &t_offset);
    EXPECT_EQ(t_offset, 4u);
    // False asks for the first match, at 1, and true for the last, at 3.
    TQCharEvalOffsetOfChars(false, TQSTR("ab"), t_abab, &t_offset);
    EXPECT_EQ(t_offset, 1u);
    TQCharEvalOffsetOfChars(true, TQSTR("ab"), t_abab, &t_offset);
    EXPECT_EQ(t_offset, 3u);
    // Positions start at 1, so the 0 for an empty needle is not a position.
    TQCharEvalOffsetOfChars(false, kTQEmptyString, t_abab, &t_offset);
    EXPECT_EQ(t_offset, 0u);
    // The text before position 4 is "aba". Here false gives the match nearest to that position, 3,
    // and true the one furthest from it, 1, so the flag works backwards compared with the plain
    // search.
    TQCharEvalOffsetOfCharsBefore(false, TQSTR("a"), 4, t_abab, &t_offset);
    EXPECT_EQ(t_offset, 3u);
    TQCharEvalOffsetOfCharsBefore(true, TQSTR("a"), 4, t_abab, &t_offset);
    EXPECT_EQ(t_offset, 1u);
    TQCharEvalOffsetOfCharsBefore(false, TQSTR("a"), 0, t_abab, &t_offset);
    EXPECT_EQ(Reason(), "chunk index out of range");

    // Char positions count chars, not units.
    TQValueHolder<TQStringObj> t_text;
    t_text.Set(Utf8("e\xcc\x81x"));
    TQCharEvalOffsetOfChars(false, TQSTR("x"), t_text.Get(), &t_offset);
    EXPECT_EQ(t_offset, 2u);
    // The accent takes a unit of its own, which puts x at unit 3 but char 2.
    TQCodeunitEvalOffsetOfCodeunits(false, TQSTR("x"), t_text.Get(), &t_offset);
    EXPECT_EQ(t_offset, 3u);

    bool t_among = false;
    TQCharEvalIsAmongTheCharsOf(TQSTR("b"), t_abab, &t_among);
    EXPECT_TRUE(t_among);
    TQCharEvalIsAmongTheCharsOf(TQSTR("ab"), t_abab, &t_among);
    EXPECT_EQ(Reason(), "needle must be a single char");
    // A bare e is not found, because the text's first char is the e together with its accent.
    TQCharEvalIsAmongTheCharsOf(TQSTR("e"), t_text.Get(), &t_among);
    EXPECT_FALSE(t_among);

    // The iterator starts as null and carries the native's progress from call to call. The loop
    // ends when the native returns false, and a char it hands out is released before the next
    // round.
    void *t_iterator = nullptr;
    TQStringRef t_char = nullptr;
    std::string t_seen;
    while (TQCharRepeatForEachChar(&t_iterator, &t_char, t_text.Get()))
    {
        t_seen += "[" + Text(t_char) + "]";
        TQValueRelease(t_char);
    }
    EXPECT_EQ(t_seen, "[e\xcc\x81][x]");
}

}  // namespace
