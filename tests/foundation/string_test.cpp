/*
 * Tests how strings are created, stored, shared, changed and released, often by looking into the
 * record behind the reference. A string holds native or UTF-16 units, and short native text can
 * live inside the record itself. A copy may be indirect, borrowing another string's text until a
 * change gives it a buffer of its own. Forms ending in AndRelease use up the caller's reference or
 * buffer, so the tests go on with the result only. Later tests cover remembered numbers and
 * literals, element access, surrogates, text attributes and the general value operations.
 */
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-private.h"
#include "foundation/string-in-place.h"
#include "test-support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using tq_test::MakeMutableString;
using tq_test::MakeString;
using tq_test::TextOf;

// Owns one reference for the length of a test.
struct Held
{
    // Passed directly as the output of a creating call, which hands over the one reference that
    // the destructor gives back. A Held must not be copied, as both copies would release the same
    // reference.
    TQStringRef string = nullptr;
    ~Held()
    {
        // Stays null when a creating call fails and its assertion leaves the test early, so the
        // destructor has to allow for that.
        if (string != nullptr)
            TQValueRelease(string);
    }
};

// Gives an address to compare, not text to read. An indirect copy is resolved or changed before it
// is asked, so that the address is that of its own buffer.
const void *BufferOf(TQStringRef string)
{
    return TQStringRecordOf(string)->native_chars;
}

}  // namespace

TEST(String, CreationChoosesNativeStorageWhenEveryUnitHasANativeForm)
{
    struct Case
    {
        std::u16string units;
        bool native;
    } const kCases[] = {
        {u"A\u00E9", true},
        {u"A\u263A", false},
        {u"\u00FF\u0100", false},
    };
    for (const Case &t_case : kCases)
    {
        Held t_string;
        ASSERT_TRUE(TQStringCreateWithChars(t_case.units.data(), uindex_t(t_case.units.size()), t_string.string));
        EXPECT_EQ(TQStringIsNative(t_string.string), t_case.native);
        EXPECT_EQ(TextOf(t_string.string), t_case.units);
        // The index equal to the length may be read and gives the terminator, which is not part of
        // the length.
        EXPECT_EQ(TQStringGetCharAtIndex(t_string.string, uindex_t(t_case.units.size())), 0) << "terminating NUL";
    }
}

TEST(String, EmptyInputGivesTheEmptyConstant)
{
    Held t_null_chars, t_zero_units, t_null_cstring;
    // A null pointer wins over the length given with it, so the 5 units are never read.
    ASSERT_TRUE(TQStringCreateWithNativeChars(nullptr, 5, t_null_chars.string));
    ASSERT_TRUE(TQStringCreateWithChars(u"x", 0, t_zero_units.string));
    ASSERT_TRUE(TQStringCreateWithCString(nullptr, t_null_cstring.string));
    // Compared by address: the shared constant itself is expected, not another string of length 0.
    EXPECT_EQ(t_null_chars.string, kTQEmptyString);
    EXPECT_EQ(t_zero_units.string, kTQEmptyString);
    EXPECT_EQ(t_null_cstring.string, kTQEmptyString);
}

TEST(String, ConstantsHoldTheirText)
{
    EXPECT_EQ(TQStringGetLength(kTQEmptyString), 0u);
    EXPECT_TRUE(TQStringIsEqualToCString(kTQTrueString, "true", kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(kTQFalseString, "false", kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(kTQMixedString, "mixed", kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(kTQLineEndString, "\n", kTQStringCompareExact));
    // This constant has one unit, which is NUL. A comparison with a C string would stop before it,
    // so the length and the unit are checked directly.
    ASSERT_EQ(TQStringGetLength(kTQNulString), 1u);
    EXPECT_EQ(TQStringGetCharAtIndex(kTQNulString, 0), 0);
}

// Capacity leaves out the terminator, and buffers come in steps of 64 units. Hint 63 needs 64
// units with its terminator and fits one step; hint 64 needs 65, which rounds up to 128 and leaves
// room for 127.
TEST(String, MutableCapacityFollowsTheHintAndGrowsBy64)
{
    struct Case
    {
        uindex_t hint;
        uindex_t capacity;
    } const kCases[] = {{0, 63}, {63, 63}, {64, 127}, {100, 127}};
    for (const Case &t_case : kCases)
    {
        Held t_string;
        ASSERT_TRUE(TQStringCreateMutable(t_case.hint, t_string.string));
        EXPECT_EQ(TQStringRecordOf(t_string.string)->capacity, t_case.capacity) << t_case.hint;
        EXPECT_EQ(TQStringGetLength(t_string.string), 0u);
        EXPECT_TRUE(TQStringIsMutable(t_string.string));
    }

    Held t_string;
    ASSERT_TRUE(TQStringCreateMutable(0, t_string.string));
    // Fills the buffer exactly. The 63 units and the terminator take all 64 places, so capacity
    // must still be 63 here, and the next append is the first that has to grow it.
    for (int i = 0; i < 63; i++)
        ASSERT_TRUE(TQStringAppendChar(t_string.string, u'a'));
    EXPECT_EQ(TQStringRecordOf(t_string.string)->capacity, 63u);
    ASSERT_TRUE(TQStringAppendChar(t_string.string, u'b'));
    EXPECT_EQ(TQStringRecordOf(t_string.string)->capacity, 127u) << "a 128-unit buffer";
    EXPECT_EQ(TQStringGetLength(t_string.string), 64u);
    EXPECT_EQ(TQStringGetCharAtIndex(t_string.string, 63), u'b');
}

TEST(String, SubstringRangesAreClamped)
{
    Held t_source;
    t_source.string = MakeString("abcd");
    struct Case
    {
        uindex_t start, count;
        const char16_t *text;
    } const kCases[] = {
        {10, 2, u""}, {4, 1, u""}, {1, 0xFFFFFFFFu, u"bcd"}, {1, 2, u"bc"}, {3, 100, u"d"}, {2, 0, u""},
    };
    for (const Case &t_case : kCases)
    {
        Held t_copy, t_mutable;
        ASSERT_TRUE(TQStringCopySubstring(t_source.string, TQRangeMake(t_case.start, t_case.count), t_copy.string));
        ASSERT_TRUE(TQStringMutableCopySubstring(t_source.string, TQRangeMake(t_case.start, t_case.count), t_mutable.string));
        EXPECT_EQ(TextOf(t_copy.string), t_case.text) << t_case.start << "," << t_case.count;
        EXPECT_EQ(TextOf(t_mutable.string), t_case.text);
        EXPECT_TRUE(TQStringIsMutable(t_mutable.string));
        EXPECT_FALSE(TQStringIsMutable(t_copy.string));
    }

    // A range from 0 past the end is a copy of the string itself.
    Held t_whole;
    ASSERT_TRUE(TQStringCopySubstring(t_source.string, TQRangeMake(0, 0xFFFFFFFFu), t_whole.string));
    // The source is immutable, so a range over the whole of it needs no new record; the same
    // address comes back with a reference of its own.
    EXPECT_EQ(t_whole.string, t_source.string);
}

TEST(String, SubstringOfUnicodeTextNarrowsWhenItCan)
{
    Held t_source, t_latin, t_smile;
    ASSERT_TRUE(TQStringCreateWithChars(u"ab\u263A", 3, t_source.string));
    ASSERT_TRUE(TQStringCopySubstring(t_source.string, TQRangeMake(0, 2), t_latin.string));
    ASSERT_TRUE(TQStringCopySubstring(t_source.string, TQRangeMake(1, 2), t_smile.string));
    EXPECT_TRUE(TQStringIsNative(t_latin.string));
    EXPECT_FALSE(TQStringIsNative(t_smile.string));
    EXPECT_EQ(TextOf(t_smile.string), u"b\u263A");

    Held t_mutable;
    // The same range as the native substring above, but a mutable result does not narrow.
    ASSERT_TRUE(TQStringMutableCopySubstring(t_source.string, TQRangeMake(0, 2), t_mutable.string));
    EXPECT_FALSE(TQStringIsNative(t_mutable.string)) << "keeps the source's storage form";
}

// The mutable copy starts out indirect and reads its length through the source. The first append
// must move it to a buffer of its own, or the source, which is immutable, would change with it.
TEST(String, MutableCopyOfImmutableSharesUntilChanged)
{
    Held t_source, t_copy;
    t_source.string = MakeString("abc");
    const void *t_buffer = BufferOf(t_source.string);
    ASSERT_TRUE(TQStringMutableCopy(t_source.string, t_copy.string));
    EXPECT_TRUE(TQStringRecordIsIndirect(TQStringRecordOf(t_copy.string)));
    EXPECT_EQ(TQStringGetLength(t_copy.string), 3u);

    ASSERT_TRUE(TQStringAppendChar(t_copy.string, u'x'));
    EXPECT_FALSE(TQStringRecordIsIndirect(TQStringRecordOf(t_copy.string)));
    EXPECT_NE(BufferOf(t_copy.string), t_buffer);
    EXPECT_EQ(TextOf(t_source.string), u"abc");
    EXPECT_EQ(TextOf(t_copy.string), u"abcx");
}

TEST(String, CopyOfMutableKeepsTheOldTextAfterAChange)
{
    Held t_mutable, t_copy;
    t_mutable.string = MakeMutableString("abc");
    ASSERT_TRUE(TQStringCopy(t_mutable.string, t_copy.string));
    EXPECT_FALSE(TQStringIsMutable(t_copy.string));
    // Here it is the mutable string that becomes indirect. Its next change has to separate it from
    // the text the copy goes on using, and the copy keeps "abc".
    EXPECT_TRUE(TQStringRecordIsIndirect(TQStringRecordOf(t_mutable.string)));

    ASSERT_TRUE(TQStringAppendChar(t_mutable.string, u'd'));
    EXPECT_EQ(TextOf(t_copy.string), u"abc");
    EXPECT_EQ(TextOf(t_mutable.string), u"abcd");
}

// Both strings are changed after the copy, so neither append may reach the other's text, whichever
// of the two holds the buffer at first.
TEST(String, MutableCopyOfMutableLeavesBothIndependent)
{
    Held t_first, t_second;
    t_first.string = MakeMutableString("abc");
    ASSERT_TRUE(TQStringMutableCopy(t_first.string, t_second.string));
    ASSERT_TRUE(TQStringAppendChar(t_first.string, u'1'));
    ASSERT_TRUE(TQStringAppendChar(t_second.string, u'2'));
    EXPECT_EQ(TextOf(t_first.string), u"abc1");
    EXPECT_EQ(TextOf(t_second.string), u"abc2");
}

TEST(String, UnsharedTargetBufferIsTakenOver)
{
    // The copy is the only holder of its target once the source is gone.
    // Text too long to live in its record has a buffer to hand on.
    TQStringRef t_source = MakeString("abcdefghijklmnopqrstuvwxyz");
    const void *t_buffer = BufferOf(t_source);
    Held t_copy;
    // The extra reference is the one the call uses up. As t_source still holds another, the string
    // cannot be turned mutable in place and a new one must come back.
    ASSERT_TRUE(TQStringMutableCopyAndRelease(TQValueRetain(t_source), t_copy.string));
    EXPECT_NE(t_copy.string, t_source) << "the caller still held a reference";
    TQValueRelease(t_source);

    // With t_source released the copy is the only holder of the text, so resolving can take the
    // buffer over instead of copying it. The unchanged address on the next line shows that it did.
    ASSERT_TRUE(TQStringResolveIndirect(t_copy.string));
    EXPECT_EQ(BufferOf(t_copy.string), t_buffer);
    EXPECT_EQ(TextOf(t_copy.string), u"abcdefghijklmnopqrstuvwxyz");

    // A target still held elsewhere is copied instead.
    Held t_kept, t_other;
    t_kept.string = MakeString("xyz");
    ASSERT_TRUE(TQStringMutableCopy(t_kept.string, t_other.string));
    ASSERT_TRUE(TQStringResolveIndirect(t_other.string));
    // t_kept still needs its buffer, so taking it over would leave that string without text; the
    // addresses have to differ.
    EXPECT_NE(BufferOf(t_other.string), BufferOf(t_kept.string));
}

// Short native text lives in its record. Every road that reallocates, frees
// or hands on a buffer must first give such text one of its own: each case
// changes or hands on a short string and checks the text that results.
TEST(String, TextInsideItsRecordMovesOutBeforeItsBufferIsTouched)
{
    struct Case
    {
        const char *what;
        // A case owns the string it is given: it must release it or pass it to a call that does,
        // and return the text it ended up with.
        std::u16string (*run)(TQStringRef short_string);
    } const kCases[] = {
        {"made mutable and grown past its room",
         [](TQStringRef text) {
             TQStringRef t_mutable;
             EXPECT_TRUE(TQStringMutableCopyAndRelease(text, t_mutable));
             // Text has to leave the record as soon as the string is mutable, before any append,
             // since growing reallocates a buffer and a record has none to give.
             EXPECT_FALSE(TQStringRecordIsInline(TQStringRecordOf(t_mutable)));
             EXPECT_TRUE(TQStringAppendNativeChars(t_mutable, reinterpret_cast<const char_t *>("0123456789abcdef"), 16));
             std::u16string t_text = TextOf(t_mutable);
             TQValueRelease(t_mutable);
             return t_text;
         }},
        {"widened to UTF-16",
         [](TQStringRef text) {
             // Asking for UTF-16 units converts the string itself. The wider units need a separate
             // buffer while the old text still sits in the record.
             EXPECT_NE(TQStringGetCharPtr(text), nullptr);
             EXPECT_FALSE(TQStringIsNative(text));
             std::u16string t_text = TextOf(text);
             TQValueRelease(text);
             return t_text;
         }},
        {"the target of a copy that outlives it",
         [](TQStringRef text) {
             TQStringRef t_copy;
             EXPECT_TRUE(TQStringMutableCopy(text, t_copy));
             // After this the copy is the only holder of its target. The append would normally
             // take over the target's buffer, but this text lies inside the target's record and
             // has to be copied out before that record goes.
             TQValueRelease(text);
             EXPECT_TRUE(TQStringAppendNativeChar(t_copy, '!'));
             std::u16string t_text = TextOf(t_copy);
             TQValueRelease(t_copy);
             return t_text;
         }},
        {"set anew while mutable",
         [](TQStringRef text) {
             TQStringRef t_mutable;
             EXPECT_TRUE(TQStringMutableCopyAndRelease(text, t_mutable));
             EXPECT_TRUE(TQStringSetNativeChars(t_mutable, reinterpret_cast<const char_t *>("xy"), 2));
             // Goes from 2 units to 72 and then back to 5, so the buffer must grow past 64 units
             // and the shorter text after it must leave nothing of the longer one.
             EXPECT_TRUE(TQStringSetNativeChars(t_mutable, reinterpret_cast<const char_t *>("0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz"), 72));
             EXPECT_TRUE(TQStringSetNativeChars(t_mutable, reinterpret_cast<const char_t *>("short"), 5));
             std::u16string t_text = TextOf(t_mutable);
             TQValueRelease(t_mutable);
             return t_text;
         }},
    };
    // Matched to kCases by position, so a new case needs its result at the same place here.
    const std::u16string kExpected[] = {u"fifteen chars!!0123456789abcdef", u"fifteen chars!!", u"fifteen chars!!!",
                                        u"short"};
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); i++)
    {
        SCOPED_TRACE(kCases[i].what);
        TQStringRef t_string = MakeString("fifteen chars!!");
        // Fifteen units still fit in the record. Without this check the cases could pass without
        // touching inline text at all.
        ASSERT_TRUE(TQStringRecordIsInline(TQStringRecordOf(t_string)));
        EXPECT_EQ(kCases[i].run(t_string), kExpected[i]);
    }
    // One unit more than the record holds takes a block of its own.
    Held t_long;
    t_long.string = MakeString("sixteen chars!!!");
    EXPECT_FALSE(TQStringRecordIsInline(TQStringRecordOf(t_long.string)));
}

// With a single reference, freezing and thawing happen in the same record, so the address stays
// the same throughout. The three variables name one string, which is why there is only one release
// at the end.
TEST(String, AndReleaseFormsReuseAnUnsharedString)
{
    TQStringRef t_mutable = MakeMutableString("abc");
    TQStringRef t_frozen;
    ASSERT_TRUE(TQStringCopyAndRelease(t_mutable, t_frozen));
    EXPECT_EQ(t_frozen, t_mutable);
    EXPECT_FALSE(TQStringIsMutable(t_frozen));
    // Freezing in place also leaves no spare capacity in the record, so the append after thawing
    // has to make room again.
    EXPECT_EQ(TQStringRecordOf(t_frozen)->capacity, 0u);

    TQStringRef t_thawed;
    ASSERT_TRUE(TQStringMutableCopyAndRelease(t_frozen, t_thawed));
    EXPECT_EQ(t_thawed, t_frozen);
    EXPECT_TRUE(TQStringIsMutable(t_thawed));
    ASSERT_TRUE(TQStringAppendChar(t_thawed, u'd'));
    EXPECT_EQ(TextOf(t_thawed), u"abcd");
    TQValueRelease(t_thawed);
}

// When someone else still holds the mutable string, it must not be frozen under them. The copy is
// a separate string, the call drops only the reference added by the retain, and the count is back
// to 1.
TEST(String, CopyAndReleaseOfSharedMutableGivesUpOnlyTheCallersReference)
{
    Held t_mutable, t_copy;
    t_mutable.string = MakeMutableString("abc");
    ASSERT_TRUE(TQStringCopyAndRelease(TQValueRetain(t_mutable.string), t_copy.string));
    EXPECT_NE(t_copy.string, t_mutable.string);
    EXPECT_EQ(TQValueGetRetainCount(t_mutable.string), 1u);
    ASSERT_TRUE(TQStringAppendChar(t_mutable.string, u'!'));
    EXPECT_EQ(TextOf(t_copy.string), u"abc");
}

TEST(String, NumericValueIsCachedOnlyOnImmutableStrings)
{
    TQStringRef t_string = MakeMutableString("12");
    double t_value = 0;
    // A number remembered on a mutable string would be wrong after the next change, so storing one
    // is refused and nothing can be read back.
    EXPECT_FALSE(TQStringSetNumericValue(t_string, 12.0));
    EXPECT_FALSE(TQStringGetNumericValue(t_string, t_value));

    ASSERT_TRUE(TQStringCopyAndRelease(t_string, t_string));
    EXPECT_TRUE(TQStringSetNumericValue(t_string, 12.0));
    ASSERT_TRUE(TQStringGetNumericValue(t_string, t_value));
    EXPECT_EQ(t_value, 12.0);
    TQValueRelease(t_string);
}

// A string only its caller holds takes new text as a new string would: no
// number, index or attribute of the old text stays; one held elsewhere, or
// a constant, is left alone.
TEST(String, AnUnsharedStringTakesNewTextInPlace)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *next;
    };
    const Case kCases[] = {
        {"shorter", "12345", "7"},
        {"longer than its buffer", "5", "123456789012345678901234567890"},
        {"empty", "5", ""},
        {"from empty", "", "x,y"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQStringRef t_string = MakeString(t_case.text);
        // "from empty" would otherwise start from the shared constant, which may not take new
        // text. Freezing an empty mutable string gives an empty one that only this test holds.
        if (t_string == kTQEmptyString)
        {
            TQValueRelease(t_string);
            ASSERT_TRUE(TQStringCopyAndRelease(MakeMutableString(t_case.text), t_string));
        }
        // Leaves a number on the old text, and the comma search below does its own work on it, so
        // anything that survives the reuse shows up in the checks that follow.
        EXPECT_TRUE(TQStringSetNumericValue(t_string, 5.0));
        uindex_t t_offset;
        (void)TQStringFindNthUnit(t_string, ',', TQRangeMake(0, 100), 0, t_offset);
        ASSERT_TRUE(TQStringReuseWithNativeChars(t_string, reinterpret_cast<const char_t *>(t_case.next),
                                                 uindex_t(strlen(t_case.next))));
        EXPECT_EQ(tq_test::ToStd(t_string), t_case.next);
        // The terminator has to move with the text: after "12345" becomes "7", the unit at index 1
        // must be 0 and not the old 2.
        EXPECT_EQ(TQStringGetNativeCharPtr(t_string)[strlen(t_case.next)], 0);
        double t_value = 0;
        EXPECT_FALSE(TQStringGetNumericValue(t_string, t_value));
        // The low byte must be exactly that of fresh native text, so no flag worked out for the
        // old text may remain there.
        EXPECT_EQ(TQStringRecordOf(t_string)->flags & 0xFF, kTQStringNativeFlags);
        // Only "x,y" contains a comma. Its old text was empty, so a remembered miss would give the
        // wrong answer here.
        EXPECT_EQ(TQStringFindNthUnit(t_string, ',', TQRangeMake(0, 100), 0, t_offset),
                  strchr(t_case.next, ',') != nullptr);
        TQValueRelease(t_string);
    }

    TQStringRef t_shared = MakeString("abc");
    TQStringRef t_other = TQValueRetain(t_shared);
    // Refused because t_other would see its text change. The call reports false and both holders
    // still read "abc".
    EXPECT_FALSE(TQStringReuseWithNativeChars(t_shared, reinterpret_cast<const char_t *>("x"), 1));
    EXPECT_EQ(tq_test::ToStd(t_other), "abc");
    TQValueRelease(t_other);
    TQValueRelease(t_shared);
    TQStringRef t_constant = TQSTR("abc");
    // The constant may be handed out again for the same text, so rewriting it would change what
    // other users of that text get.
    EXPECT_FALSE(TQStringReuseWithNativeChars(t_constant, reinterpret_cast<const char_t *>("x"), 1));
    EXPECT_EQ(tq_test::ToStd(t_constant), "abc");
    TQValueRelease(t_constant);
}

// Equal text gives the same record, so two results can be compared by address. They are not
// released here.
TEST(String, TQSTRReturnsOneRecordPerText)
{
    TQStringRef t_first = TQSTR("interned text");
    TQStringRef t_second = TQSTR("interned text");
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(t_first, t_second);
    EXPECT_NE(t_first, TQSTR("other text"));
    EXPECT_TRUE(TQStringIsEqualToCString(t_first, "interned text", kTQStringCompareExact));
}

// The literal lookups remember answers by address: a buffer written again
// between calls must give the new text, as a string and as a name.
TEST(String, LiteralsFromARewrittenBufferFollowTheText)
{
    char t_buffer[16];
    // The first two texts have the same length and differ in one letter, so neither the address
    // nor the length can show that the buffer changed. The first text also returns later, after
    // others have used the buffer.
    const char *const kTexts[] = {"first text", "First text", "second", "first text", ""};
    for (const char *t_text : kTexts)
    {
        std::snprintf(t_buffer, sizeof t_buffer, "%s", t_text);
        // The second round asks again with the buffer unchanged, when an answer for this address
        // may already be remembered.
        for (int i = 0; i < 2; i++)
        {
            TQStringRef t_string = TQSTR(t_buffer);
            ASSERT_NE(t_string, nullptr);
            EXPECT_TRUE(TQStringIsEqualToCString(t_string, t_text, kTQStringCompareExact)) << t_text;
            // The buffer and the table's own literal have different addresses but must lead to one
            // record, so it is the text that decides.
            EXPECT_EQ(t_string, TQSTR(t_text));
            TQNameRef t_name = TQNAME(t_buffer);
            ASSERT_NE(t_name, nullptr);
            EXPECT_TRUE(TQStringIsEqualToCString(TQNameGetString(t_name), t_text, kTQStringCompareExact)) << t_text;
            EXPECT_EQ(t_name, TQNAME(t_text));
        }
    }
}

TEST(String, ElementAccess)
{
    Held t_string;
    // Five units: a, the sigma, the pair D83D DE00 at 2 and 3, and a lone lead surrogate at 4. The
    // length is passed as 5, so the literal's terminator is left out.
    const char16_t kUnits[] = u"a\u03A3\U0001F600\xD800";
    ASSERT_TRUE(TQStringCreateWithChars(kUnits, 5, t_string.string));

    EXPECT_EQ(TQStringGetNativeCharAtIndex(t_string.string, 0), 'a');
    EXPECT_EQ(TQStringGetNativeCharAtIndex(t_string.string, 1), '?');
    EXPECT_EQ(TQStringGetCodepointAtIndex(t_string.string, 2), 0x1F600u);
    EXPECT_EQ(TQStringGetCodepointAtIndex(t_string.string, 4), 0xD800u) << "lone lead surrogate at the end";
    EXPECT_TRUE(TQStringIsValidSurrogatePair(t_string.string, 2));
    // Index 3 is the trail half of the pair, and a pair is recognised only from its lead. Index 4
    // is a lead with nothing after it.
    EXPECT_FALSE(TQStringIsValidSurrogatePair(t_string.string, 3));
    EXPECT_FALSE(TQStringIsValidSurrogatePair(t_string.string, 4));

    char_t t_native[8] = {};
    // The range cuts the pair in two, and its lead half becomes a question mark like the sigma,
    // one byte for each unit. The array starts zeroed, so the text read from it is terminated.
    EXPECT_EQ(TQStringGetNativeChars(t_string.string, TQRangeMake(0, 3), t_native), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(t_native)), "a??");
    unichar_t t_units[8];
    // The start lies past the 5 units, so nothing is copied and the result is 0.
    EXPECT_EQ(TQStringGetChars(t_string.string, TQRangeMake(7, 3), t_units), 0u);
}

TEST(String, SurrogateConversions)
{
    struct Case
    {
        codepoint_t codepoint;
        uindex_t count;
        unichar_t lead, trail;
    } const kCases[] = {
        {0x41, 1, 0x41, 0}, {0xFFFF, 1, 0xFFFF, 0}, {0x10000, 2, 0xD800, 0xDC00}, {0x1F600, 2, 0xD83D, 0xDE00}, {0x10FFFF, 2, 0xDBFF, 0xDFFF},
    };
    for (const Case &t_case : kCases)
    {
        unichar_t t_units[2] = {};
        ASSERT_EQ(TQStringCodepointToSurrogates(t_case.codepoint, t_units), t_case.count);
        EXPECT_EQ(t_units[0], t_case.lead);
        if (t_case.count == 2)
        {
            EXPECT_EQ(t_units[1], t_case.trail);
            EXPECT_EQ(TQStringSurrogatesToCodepoint(t_units[0], t_units[1]), t_case.codepoint);
        }
    }
}

TEST(String, GetCharPtrConvertsStorageWithoutChangingTheText)
{
    Held t_string;
    t_string.string = MakeString("caf\xE9");
    // Taken while the text is native and compared after the conversion. Equal text must hash the
    // same in either storage form, or a lookup could miss a string that was widened in between.
    uint32_t t_hash = TQStringHash(t_string.string, kTQStringCompareExact);
    const unichar_t *t_chars = TQStringGetCharPtr(t_string.string);
    ASSERT_NE(t_chars, nullptr);
    EXPECT_FALSE(TQStringIsNative(t_string.string));
    EXPECT_TRUE(TQStringCanBeNative(t_string.string));
    EXPECT_EQ(std::u16string(t_chars), u"caf\u00E9");
    EXPECT_EQ(TQStringHash(t_string.string, kTQStringCompareExact), t_hash);
    // After the conversion there are no native units to point to. The call returns null instead of
    // converting back, so callers have to check the result.
    EXPECT_EQ(TQStringGetNativeCharPtr(t_string.string), nullptr);
}

TEST(String, AttributesOfUnicodeText)
{
    struct Case
    {
        std::u16string units;
        bool trivial, basic, can_be_native;
    } const kCases[] = {
        {u"ab\u00E9", true, true, true},
        {u"e\u0301", false, false, false},
        {u"\U0001F600", false, false, false},
        {u"\u263A", false, false, false},
        {u"", true, true, true},
    };
    for (const Case &t_case : kCases)
    {
        Held t_string;
        // Created through the Unicode form, since the ordinary one would store the first row
        // natively, and the answers have to hold for text in UTF-16 storage.
        ASSERT_TRUE(TQStringCreateUnicodeWithChars(t_case.units.data(), uindex_t(t_case.units.size()), t_string.string));
        EXPECT_EQ(TQStringIsTrivial(t_string.string), t_case.trivial);
        EXPECT_EQ(TQStringIsBasic(t_string.string), t_case.basic);
        EXPECT_EQ(TQStringCanBeNative(t_string.string), t_case.can_be_native);
    }
}

// The mutable text is widened first and then copied. The copy stays UTF-16, but as its units all
// have native forms it must still count as trivial and basic.
TEST(String, FrozenNativeableUnicodeTextIsTrivialAndBasic)
{
    Held t_mutable;
    t_mutable.string = MakeMutableString("caf\xE9");
    ASSERT_NE(TQStringGetCharPtr(t_mutable.string), nullptr);
    Held t_copy;
    ASSERT_TRUE(TQStringCopy(t_mutable.string, t_copy.string));
    EXPECT_FALSE(TQStringIsNative(t_copy.string));
    EXPECT_TRUE(TQStringIsTrivial(t_copy.string));
    EXPECT_TRUE(TQStringIsBasic(t_copy.string));
}

TEST(String, NativeBufferTakeover)
{
    char_t *t_buffer;
    ASSERT_TRUE(TQMemoryAllocate(10, t_buffer));
    memcpy(t_buffer, "abc", 3);
    Held t_roomy;
    // The string takes the buffer itself, as the equal address shows, so the test does not free
    // it. Of the 10 units one is kept for the terminator, which leaves a capacity of 9.
    ASSERT_TRUE(TQStringCreateWithNativeCharBufferAndRelease(t_buffer, 3, 10, t_roomy.string));
    EXPECT_EQ(BufferOf(t_roomy.string), t_buffer);
    EXPECT_EQ(TQStringRecordOf(t_roomy.string)->capacity, 9u);
    EXPECT_EQ(TextOf(t_roomy.string), u"abc");

    // This buffer has no room for a terminator. The string must still end in one, so the buffer
    // has to become larger before the 0 at index 3 can be written.
    ASSERT_TRUE(TQMemoryAllocate(3, t_buffer));
    memcpy(t_buffer, "xyz", 3);
    Held t_tight;
    ASSERT_TRUE(TQStringCreateWithNativeCharsAndRelease(t_buffer, 3, t_tight.string));
    EXPECT_EQ(TQStringGetNativeCharPtr(t_tight.string)[3], 0);
    EXPECT_EQ(TQStringRecordOf(t_tight.string)->capacity, 3u);

    char *t_cstring = new char[4];
    // Copies four bytes because no length is passed on: the terminator is what tells the call
    // where the text ends. The wide string below likewise has three units and a terminator.
    memcpy(t_cstring, "new", 4);
    Held t_from_cstring;
    ASSERT_TRUE(TQStringCreateWithCStringAndRelease(t_cstring, t_from_cstring.string));
    EXPECT_EQ(TextOf(t_from_cstring.string), u"new");

    unichar_t *t_wstring;
    ASSERT_TRUE(TQMemoryAllocate(4 * sizeof(unichar_t), t_wstring));
    memcpy(t_wstring, u"w\u263Ax", 4 * sizeof(unichar_t));
    Held t_from_wstring;
    ASSERT_TRUE(TQStringCreateWithWStringAndRelease(t_wstring, t_from_wstring.string));
    EXPECT_EQ(TextOf(t_from_wstring.string), u"w\u263Ax");
}

TEST(String, DataBytesAreWidened)
{
    const uint8_t kBytes[] = {0x41, 0xE9, 0x00};
    TQDataRef t_data;
    ASSERT_TRUE(TQDataCreateWithBytes(kBytes, 3, t_data));
    Held t_string;
    ASSERT_TRUE(TQStringCreateWithDataBytes(t_data, t_string.string));
    // Released before the string is read, so the string must not depend on the data staying alive.
    TQValueRelease(t_data);
    EXPECT_FALSE(TQStringIsNative(t_string.string));
    EXPECT_EQ(TextOf(t_string.string), std::u16string(u"A\u00E9\0", 3));
}

TEST(String, ValueOperations)
{
    Held t_string, t_description, t_copy;
    t_string.string = MakeString("abc");
    ASSERT_TRUE(TQValueCopyDescription(t_string.string, t_description.string));
    EXPECT_EQ(TextOf(t_description.string), u"\"abc\"");

    Held t_mutable;
    t_mutable.string = MakeMutableString("abc");
    // Equality and hash look at the text only. A mutable and an immutable "abc" must agree in
    // both, or one could not be looked up by the other.
    EXPECT_TRUE(TQValueIsEqualTo(t_string.string, t_mutable.string));
    EXPECT_EQ(TQValueHash(t_string.string), TQValueHash(t_mutable.string));
    TQValueRef t_value_copy;
    ASSERT_TRUE(TQValueCopy(t_mutable.string, t_value_copy));
    // Held takes over the reference from the generic copy. Copying a mutable string as a value
    // gives an immutable one, just as TQStringCopy does.
    t_copy.string = static_cast<TQStringRef>(t_value_copy);
    EXPECT_FALSE(TQStringIsMutable(t_copy.string));
}
