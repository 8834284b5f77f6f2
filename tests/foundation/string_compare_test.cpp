#include "foundation/memory.h"
#include "foundation/string-private.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A text and the storage it is to be made in.
struct TextCase
{
    enum Kind
    {
        kNative,   // from native bytes
        kChars,    // TQStringCreateWithChars: native when it can be
        kUnicode,  // always UTF-16 storage
    } kind;
    std::u16string units;
};

TQStringRef Make(const TextCase &text_case)
{
    TQStringRef t_string = nullptr;
    switch (text_case.kind)
    {
        case TextCase::kNative:
        {
            std::basic_string<char_t> t_bytes(text_case.units.begin(), text_case.units.end());
            EXPECT_TRUE(TQStringCreateWithNativeChars(t_bytes.data(), uindex_t(t_bytes.size()), t_string));
            break;
        }
        case TextCase::kChars:
            EXPECT_TRUE(TQStringCreateWithChars(text_case.units.data(), uindex_t(text_case.units.size()), t_string));
            break;
        case TextCase::kUnicode:
            EXPECT_TRUE(TQStringCreateUnicodeWithChars(text_case.units.data(), uindex_t(text_case.units.size()), t_string));
            break;
    }
    return t_string;
}

const TQStringCompareOption kAllOptions[] = {kTQStringCompareExact, kTQStringCompareNormalized, kTQStringCompareCaseless,
                                              kTQStringCompareCaselessNormalized};

}  // namespace

// Each case gives equality under options 0, 1, 2 and 3; equal texts must hash
// alike under the same option, in both directions and whatever the storage.
TEST(StringCompare, EqualityAndHashUnderEachOption)
{
    struct Case
    {
        TextCase left, right;
        bool equal[4];
    } const kCases[] = {
        {{TextCase::kNative, u"ABC"}, {TextCase::kNative, u"abc"}, {false, false, true, true}},
        {{TextCase::kNative, u"abc"}, {TextCase::kUnicode, u"abc"}, {true, true, true, true}},
        {{TextCase::kNative, u"ABC"}, {TextCase::kUnicode, u"abc"}, {false, false, true, true}},
        {{TextCase::kNative, u"\u00E9"}, {TextCase::kChars, u"e\u0301"}, {false, true, false, true}},
        {{TextCase::kNative, u"\u00C9"}, {TextCase::kChars, u"e\u0301"}, {false, false, false, true}},
        {{TextCase::kChars, u"\u00C9\u263A"}, {TextCase::kChars, u"e\u0301\u263A"}, {false, false, false, true}},
        {{TextCase::kChars, u"X\u263A"}, {TextCase::kChars, u"x\u263A"}, {false, false, true, true}},
        {{TextCase::kChars, u"\U0001F600a"}, {TextCase::kChars, u"\U0001F600A"}, {false, false, true, true}},
        {{TextCase::kNative, u"abc"}, {TextCase::kChars, u"ab\u263A"}, {false, false, false, false}},
        {{TextCase::kNative, u"ab"}, {TextCase::kNative, u"abc"}, {false, false, false, false}},
        {{TextCase::kNative, u"\u00B5"}, {TextCase::kUnicode, u"\u00B5"}, {true, true, true, true}},
        {{TextCase::kNative, u""}, {TextCase::kUnicode, u""}, {true, true, true, true}},
        {{TextCase::kNative, u""}, {TextCase::kNative, u"a"}, {false, false, false, false}},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_left = Make(t_case.left);
        TQStringRef t_right = Make(t_case.right);
        for (TQStringCompareOption t_option : kAllOptions)
        {
            SCOPED_TRACE(testing::Message() << "case " << (&t_case - kCases) << " option " << t_option);
            bool t_expected = t_case.equal[t_option];
            EXPECT_EQ(TQStringIsEqualTo(t_left, t_right, t_option), t_expected);
            EXPECT_EQ(TQStringIsEqualTo(t_right, t_left, t_option), t_expected);
            EXPECT_EQ(TQStringCompareTo(t_left, t_right, t_option) == 0, t_expected);
            if (t_expected)
            {
                EXPECT_EQ(TQStringHash(t_left, t_option), TQStringHash(t_right, t_option));
            }
        }
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }
}

TEST(StringCompare, ExactHashIsTheHashOfTheUnits)
{
    const std::u16string kTexts[] = {u"", u"abc", u"\u00E9t\u00E9", u"\u263A\U0001F600"};
    for (const std::u16string &t_text : kTexts)
    {
        TQStringRef t_chars = Make({TextCase::kChars, t_text});
        TQStringRef t_unicode = Make({TextCase::kUnicode, t_text});
        uint32_t t_expected = TQHashChars(t_text.data(), t_text.size());
        EXPECT_EQ(TQStringHash(t_chars, kTQStringCompareExact), t_expected);
        EXPECT_EQ(TQStringHash(t_unicode, kTQStringCompareExact), t_expected);
        TQValueRelease(t_chars);
        TQValueRelease(t_unicode);
    }
}

TEST(StringCompare, CompareToSigns)
{
    struct Case
    {
        TextCase left, right;
        TQStringCompareOption option;
        int sign;
    } const kCases[] = {
        {{TextCase::kNative, u"abc"}, {TextCase::kNative, u"abd"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"abc"}, {TextCase::kNative, u"ab"}, kTQStringCompareExact, 1},
        {{TextCase::kNative, u"ab"}, {TextCase::kNative, u"abc"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"B"}, {TextCase::kNative, u"a"}, kTQStringCompareExact, -1},
        {{TextCase::kNative, u"B"}, {TextCase::kNative, u"a"}, kTQStringCompareCaseless, 1},
        {{TextCase::kUnicode, u"abc"}, {TextCase::kUnicode, u"abd"}, kTQStringCompareExact, -1},
        {{TextCase::kChars, u"ab\u263A"}, {TextCase::kNative, u"ab"}, kTQStringCompareCaseless, 1},
        {{TextCase::kNative, u"ab"}, {TextCase::kChars, u"ab\u263A"}, kTQStringCompareNormalized, -1},
        {{TextCase::kChars, u"\U0001F600"}, {TextCase::kChars, u"\uFFFD"}, kTQStringCompareExact, 1},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_left = Make(t_case.left);
        TQStringRef t_right = Make(t_case.right);
        int32_t t_result = TQStringCompareTo(t_left, t_right, t_case.option);
        EXPECT_EQ((t_result > 0) - (t_result < 0), t_case.sign) << "case " << (&t_case - kCases);
        TQValueRelease(t_left);
        TQValueRelease(t_right);
    }

    // The difference of the first differing code points.
    TQStringRef t_abc = Make({TextCase::kUnicode, u"abc"});
    TQStringRef t_abd = Make({TextCase::kNative, u"abd"});
    EXPECT_EQ(TQStringCompareTo(t_abc, t_abd, kTQStringCompareExact), -1);
    TQValueRelease(t_abc);
    TQValueRelease(t_abd);
}

TEST(StringCompare, EqualityWithNativeText)
{
    TQStringRef t_native = Make({TextCase::kNative, u"Caf\u00E9"});
    TQStringRef t_combining = Make({TextCase::kChars, u"Cafe\u0301"});
    TQStringRef t_smile = Make({TextCase::kChars, u"\u263A"});
    const char *kCafe = "caf\xE9";

    EXPECT_FALSE(TQStringIsEqualToCString(t_native, kCafe, kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualToCString(t_native, kCafe, kTQStringCompareCaseless));
    EXPECT_FALSE(TQStringIsEqualToCString(t_combining, kCafe, kTQStringCompareCaseless));
    EXPECT_TRUE(TQStringIsEqualToCString(t_combining, kCafe, kTQStringCompareCaselessNormalized));
    EXPECT_FALSE(TQStringIsEqualToCString(t_smile, "?", kTQStringCompareCaselessNormalized));
    EXPECT_TRUE(TQStringIsEqualToNativeChars(kTQEmptyString, nullptr, 0, kTQStringCompareExact));

    // Rule 3 shortcuts: text with no native form cannot match native text.
    EXPECT_TRUE(TQStringCantBeEqualToNative(t_smile, kTQStringCompareExact));
    EXPECT_TRUE(TQStringCantBeEqualToNative(t_combining, kTQStringCompareCaseless));
    EXPECT_FALSE(TQStringCantBeEqualToNative(t_combining, kTQStringCompareNormalized));
    EXPECT_FALSE(TQStringCantBeEqualToNative(t_native, kTQStringCompareExact));

    TQValueRelease(t_native);
    TQValueRelease(t_combining);
    TQValueRelease(t_smile);
}

TEST(StringCompare, IndirectStringsAreReadThroughTheirTargets)
{
    TQStringRef t_source = Make({TextCase::kNative, u"Text"});
    TQStringRef t_copy;
    ASSERT_TRUE(TQStringMutableCopy(t_source, t_copy));
    EXPECT_TRUE(TQStringIsEqualTo(t_copy, t_source, kTQStringCompareExact));
    EXPECT_EQ(TQStringHash(t_copy, kTQStringCompareCaseless), TQStringHash(t_source, kTQStringCompareCaseless));
    EXPECT_TRUE(TQStringIsEqualToCString(t_copy, "TEXT", kTQStringCompareCaseless));
    TQValueRelease(t_copy);
    TQValueRelease(t_source);
}

TEST(StringCompare, NativeCaseTables)
{
    struct Case
    {
        char_t upper, lower;
        bool has_case;
    } const kCases[] = {
        {'A', 'a', true}, {0xC0, 0xE0, true}, {0xDE, 0xFE, true}, {0xD7, 0xD7, false},
        {0xDF, 0xDF, false}, {0xFF, 0xFF, false}, {0xB5, 0xB5, false}, {'1', '1', false},
    };
    for (const Case &t_case : kCases)
    {
        EXPECT_EQ(kTQNativeLowercaseTable[t_case.upper], t_case.lower) << int(t_case.upper);
        EXPECT_EQ(kTQNativeUppercaseTable[t_case.lower], t_case.upper) << int(t_case.lower);
        EXPECT_EQ(TQNativeCharHasCase(t_case.upper), t_case.has_case) << int(t_case.upper);
    }
}
