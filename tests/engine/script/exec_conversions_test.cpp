/*
 * Tests the conversions between values, text, numbers and the typed payloads of the exec layer.
 * Reals become text under the context's number format, and a string can remember the number it was
 * read as, so a later conversion may use that instead of its characters. Reals turned into
 * integers are rounded with halves going away from zero, then limited by one rule that the
 * different routes share. Several tables send one input down more than one route to show that the
 * answers agree. Values are reference counted, so the tests track who releases what.
 */
#include "engine/script/exec-context.h"
#include "engine/script/exec-value.h"
#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/real-integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Makes a new string for each call, which starts without a remembered number. The tests of that
// memory depend on it.
TQStringRef String(const char *text)
{
    TQStringRef t_string;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

TQNumberRef Real(double value)
{
    TQNumberRef t_number;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

// The conversion goes through the given context, so the number format set there decides the text.
std::string Text(TQExecContext &ctxt, TQValueRef value)
{
    TQStringRef t_string;
    EXPECT_TRUE(ctxt.convertToString(value, t_string));
    std::string t_text = Native(t_string);
    TQValueRelease(t_string);
    return t_text;
}

TEST(ExecConversions, NumbersToText)
{
    struct Case
    {
        const char *name;
        double real;
        TQNumberFormat format;
        const char *text;
    };
    // A format lists width, most decimals and fewest decimals. The width covers the point and the
    // most decimals, so 5,2,0 leaves 5-2-1 = 2 whole digits and pi reads "03.14", while 8,6,0
    // leaves one and 1.5 needs no padding. Decimals that are zero are dropped down to the fewest,
    // so 4,2,2 keeps "2.00". A number wider than the format isn't cut, and a negative that rounds
    // to zero loses its sign.
    const Case t_cases[] = {
        {"a third", 1.0 / 3, {8, 6, 0}, "0.333333"},
        {"0.1 + 0.2", 0.1 + 0.2, {8, 6, 0}, "0.3"},
        {"one and a half", 1.5, {8, 6, 0}, "1.5"},
        {"real two", 2.0, {8, 6, 0}, "2"},
        {"tiny negative", -1e-16, {8, 6, 0}, "0"},
        {"small negative", -0.0000001, {8, 6, 0}, "0"},
        {"1e20", 1e20, {8, 6, 0}, "100000000000000000000"},
        {"real two under 0.00", 2.0, {4, 2, 2}, "2.00"},
        {"pi under 00.##", 3.14159, {5, 2, 0}, "03.14"},
        {"infinity", std::numeric_limits<double>::infinity(), {8, 6, 0}, "inf"},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.name);
        TQExecContext t_ctxt;
        t_ctxt.number_format = c.format;
        TQNumberRef t_number = Real(c.real);
        EXPECT_EQ(Text(t_ctxt, t_number), c.text);
        TQValueRelease(t_number);
    }

    // An integer is written whole whatever the numberFormat, and its text
    // remembers the number.
    TQExecContext t_ctxt;
    // Under this same format the table turns the real 2.0 into "2.00", so the difference comes
    // from the kind of number and not from its value.
    t_ctxt.number_format = TQNumberFormat{4, 2, 2};
    TQNumberRef t_integer;
    ASSERT_TRUE(TQNumberCreateWithInteger(2, t_integer));
    TQStringRef t_text;
    ASSERT_TRUE(t_ctxt.convertToString(t_integer, t_text));
    EXPECT_EQ(Native(t_text), "2");
    // Starting from 0 shows that the 2.0 was stored with the string by the conversion, ready for a
    // later one to use without parsing.
    double t_cached = 0;
    EXPECT_TRUE(TQStringGetNumericValue(t_text, t_cached));
    EXPECT_EQ(t_cached, 2.0);
    TQValueRelease(t_text);
    TQValueRelease(t_integer);
}

TEST(ExecConversions, OtherKindsToText)
{
    TQExecContext t_ctxt;
    // An empty array and nothing both read as empty text, and a name keeps the case it was written
    // in.
    EXPECT_EQ(Text(t_ctxt, kTQEmptyArray), "");
    EXPECT_EQ(Text(t_ctxt, kTQNull), "");
    EXPECT_EQ(Text(t_ctxt, kTQFalse), "false");
    EXPECT_EQ(Text(t_ctxt, TQNAME("Word")), "Word");
}

TEST(ExecConversions, TextToNumbers)
{
    struct Case
    {
        const char *text;
        bool octals;
        bool is_number;
        double real;
    };
    // "0x1A" is read as hexadecimal, 16+10 = 26, whatever the flag for octals. That flag only
    // matters for a leading zero: "012" is 12 without it and 8+2 = 10 with it. Spaces around a
    // number are allowed, letters after it are not.
    const Case t_cases[] = {
        {"  12  ", false, true, 12},
        {"0x1A", false, true, 26},
        {"012", false, true, 12},
        {"012", true, true, 10},
        {"1e3", false, true, 1000},
        {"", false, true, 0},
        {"true", false, false, 0},
        {"12abc", false, false, 0},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(std::string(c.text) + (c.octals ? " with octals" : ""));
        TQExecContext t_ctxt;
        t_ctxt.setConvertOctals(c.octals);
        TQStringRef t_string = String(c.text);
        double t_real = -1;
        EXPECT_EQ(t_ctxt.convertToReal(t_string, t_real), c.is_number);
        if (c.is_number)
        {
            EXPECT_EQ(t_real, c.real);
        }
        // Only a parse without octals is remembered.
        double t_cached;
        // Empty text converts to 0 but isn't remembered as a number, so it needs its own term in
        // the condition.
        EXPECT_EQ(TQStringGetNumericValue(t_string, t_cached), c.is_number && !c.octals && c.text[0] != '\0');
        TQValueRelease(t_string);
    }

    TQExecContext t_ctxt;
    double t_real;
    // An empty array is refused even though its text form is empty and empty text converts to 0.
    // The route by way of text is thus not taken for arrays, nor for booleans.
    EXPECT_FALSE(t_ctxt.convertToReal(kTQEmptyArray, t_real));
    EXPECT_FALSE(t_ctxt.convertToReal(kTQTrue, t_real));
}

TEST(ExecConversions, TheCacheIsReadWhateverTheOctalsFlag)
{
    // The order of the two readings decides the outcome. Read first with octals on, a fresh "012"
    // would give 10; here the plain reading has already stored 12, and the stored number wins over
    // the flag.
    TQStringRef t_string = String("012");
    TQExecContext t_ctxt;
    double t_real;
    ASSERT_TRUE(t_ctxt.convertToReal(t_string, t_real));
    EXPECT_EQ(t_real, 12);
    t_ctxt.setConvertOctals(true);
    ASSERT_TRUE(t_ctxt.convertToReal(t_string, t_real));
    EXPECT_EQ(t_real, 12);  // remembered from the reading without octals
    TQValueRelease(t_string);
}

TEST(ExecConversions, CachedAndParsedTextRoundTheSame)
{
    struct Case
    {
        const char *text;
        int32_t integer;
        uint32_t unsigned_value;
    };
    // Halves go away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A negative text gives 0 as
    // an unsigned number and doesn't wrap around to a large one.
    const Case t_cases[] = {{"2.5", 3, 3}, {"-2.5", -3, 0}, {"-1", -1, 0}};
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.text);
        TQExecContext t_ctxt;
        TQStringRef t_string = String(c.text);
        for (int t_pass = 0; t_pass < 2; t_pass++)
        {
            // The second pass reads the cache the first one wrote.
            int32_t t_integer;
            uint32_t t_unsigned;
            ASSERT_TRUE(t_ctxt.convertToInteger(t_string, t_integer));
            ASSERT_TRUE(t_ctxt.convertToUnsigned(t_string, t_unsigned));
            EXPECT_EQ(t_integer, c.integer);
            EXPECT_EQ(t_unsigned, c.unsigned_value);

            TQExecPayload t_from, t_to;
            t_from.bits = 0;
            // The payload gets a reference of its own, because t_string is needed again in the
            // next pass and released after the loop.
            t_from.stringref = static_cast<TQStringRef>(TQValueRetain(t_string));
            ASSERT_TRUE(t_ctxt.convertExecValue(kTQExecTypeString, t_from, kTQExecTypeInt, t_to));
            EXPECT_EQ(t_to.sint, c.integer);
        }
        TQValueRelease(t_string);
    }
}

TEST(ExecConversions, Booleans)
{
    TQExecContext t_ctxt;
    struct Case
    {
        TQValueRef value;
        bool is_boolean;
        bool truth;
    };
    TQNumberRef t_one;
    ASSERT_TRUE(TQNumberCreateWithInteger(1, t_one));
    // Only the words true and false convert, in any case and also as a name. "1", "yes" and the
    // number 1 are refused, so there is no notion of truth by number.
    const Case t_cases[] = {
        {TQSTR("TrUe"), true, true}, {TQSTR("FALSE"), true, false}, {TQNAME("true"), true, true},
        {TQSTR("1"), false, false},  {TQSTR("yes"), false, false},  {t_one, false, false},
    };
    for (const Case &c : t_cases)
    {
        TQBooleanRef t_boolean = nullptr;
        EXPECT_EQ(t_ctxt.convertToBoolean(c.value, t_boolean), c.is_boolean);
        if (c.is_boolean)
        {
            EXPECT_EQ(t_boolean == kTQTrue, c.truth);
            TQValueRelease(t_boolean);
        }
    }
    TQValueRelease(t_one);
}

TEST(ExecConversions, NamesAndArrays)
{
    TQExecContext t_ctxt;
    // Under this format the real 17.0 would read "17.00" as text. The name must be "17", so whole
    // reals have to bypass the number format on their way to a name.
    t_ctxt.number_format = TQNumberFormat{4, 2, 2};
    TQNumberRef t_whole = Real(17.0);
    TQNameRef t_name;
    ASSERT_TRUE(t_ctxt.convertToName(t_whole, t_name));
    EXPECT_EQ(Native(TQNameGetString(t_name)), "17");
    TQValueRelease(t_name);
    TQValueRelease(t_whole);

    TQArrayRef t_array;
    // The second argument asks for strictness. Without it a text turns into an empty array; with
    // it "text" is refused, though empty text still passes as an empty array.
    ASSERT_TRUE(t_ctxt.convertToArray(TQSTR("text"), false, t_array));
    EXPECT_TRUE(TQArrayIsEmpty(t_array));
    TQValueRelease(t_array);
    EXPECT_FALSE(t_ctxt.convertToArray(TQSTR("text"), true, t_array));
    ASSERT_TRUE(t_ctxt.convertToArray(TQSTR(""), true, t_array));
    TQValueRelease(t_array);
}

TEST(ExecConversions, RectangleThroughStoreAndTry)
{
    TQExecContext t_ctxt;
    TQExecPayload t_to;
    // The text gives left, top, right and bottom, so these corners are the wrong way round and the
    // plain sizes would be 5-10 = -5. This route raises both to 1.
    ASSERT_TRUE(t_ctxt.convertValueToExecValue(String("10,10,5,5"), kTQExecTypeRectangle, t_to));
    EXPECT_EQ(t_to.rectangle.x, 10);
    EXPECT_EQ(t_to.rectangle.y, 10);
    EXPECT_EQ(t_to.rectangle.width, 1);
    EXPECT_EQ(t_to.rectangle.height, 1);

    bool t_found = false;
    TQRectangle t_rect;
    // The try route keeps the raw differences, so the same text comes back with sizes of -5. Code
    // that uses it has to expect negative sizes.
    EXPECT_TRUE(t_ctxt.tryConvertToRectangle(TQSTR("10,10,5,5"), t_found, t_rect));
    EXPECT_TRUE(t_found);
    EXPECT_EQ(int16_t(t_rect.width), -5);
    EXPECT_EQ(int16_t(t_rect.height), -5);

    // The return value and t_found say different things: a text that is no rectangle is a
    // successful call with t_found false, and the context stays usable. The converting route below
    // treats the same text as an error.
    EXPECT_TRUE(t_ctxt.tryConvertToRectangle(TQSTR("1,2,3"), t_found, t_rect));
    EXPECT_FALSE(t_found);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);

    // Three numbers are no rectangle: the conversion fails the context.
    EXPECT_FALSE(t_ctxt.convertValueToExecValue(String("1,2,3"), kTQExecTypeRectangle, t_to));
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
}

// Every exec type made into text (through a value) and, where it has one,
// back again.
TEST(ExecConversions, ExecTypesToTextAndBack)
{
    struct Case
    {
        const char *name;
        TQExecType type;
        TQExecPayload payload;
        const char *text;
    };
    // The whole payload is zeroed before the setter writes its member, so the byte comparisons
    // further down read known values on this side.
    auto Payload = [](auto setter) {
        TQExecPayload t_payload;
        t_payload.bits = 0;
        setter(t_payload);
        return t_payload;
    };
    // Colour channels have 16 bits and the text shows the high byte: 0xFFFF is 255, 0x8000 is 128,
    // 0x0100 is 1. A rectangle is held as position and size but written as edges, so 10,20 with
    // size 30,40 reads 10,20,40,60.
    const Case t_cases[] = {
        {"unsigned", kTQExecTypeUInt, Payload([](TQExecPayload &p) { p.uint = 4000000000u; }), "4000000000"},
        {"integer", kTQExecTypeInt, Payload([](TQExecPayload &p) { p.sint = -7; }), "-7"},
        {"bool", kTQExecTypeBool, Payload([](TQExecPayload &p) { p.nbool = true; }), "true"},
        {"double", kTQExecTypeDouble, Payload([](TQExecPayload &p) { p.real = 2.25; }), "2.25"},
        {"float", kTQExecTypeFloat, Payload([](TQExecPayload &p) { p.single = 0.5f; }), "0.5"},
        {"char", kTQExecTypeChar, Payload([](TQExecPayload &p) { p.nchar = 'x'; }), "x"},
        {"point", kTQExecTypePoint, Payload([](TQExecPayload &p) { p.point = TQPoint{-3, 4}; }), "-3,4"},
        {"colour", kTQExecTypeColor,
         Payload([](TQExecPayload &p) { p.color = TQColor{0xFFFF, 0x8000, 0x0100}; }), "255,128,1"},
        {"rectangle", kTQExecTypeRectangle,
         Payload([](TQExecPayload &p) { p.rectangle = TQRectangle{10, 20, 30, 40}; }), "10,20,40,60"},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.name);
        TQExecContext t_ctxt;
        TQExecPayload t_from = c.payload, t_text;
        ASSERT_TRUE(t_ctxt.convertExecValue(c.type, t_from, kTQExecTypeString, t_text));
        // The text is compared before the way back, since the second conversion is given this same
        // payload as its input.
        EXPECT_EQ(Native(t_text.stringref), c.text);

        TQExecPayload t_back;
        ASSERT_TRUE(t_ctxt.convertExecValue(kTQExecTypeString, t_text, c.type, t_back));
        if (c.type == kTQExecTypeColor)
        {
            // The text holds only the high byte of a channel, so 0xFFFF and 0x8000 can be compared
            // only down to that byte after the round trip.
            EXPECT_EQ(t_back.color.red >> 8, c.payload.color.red >> 8);
            EXPECT_EQ(t_back.color.green >> 8, c.payload.color.green >> 8);
        }
        else if (c.type == kTQExecTypeBool || c.type == kTQExecTypeChar)
        {
            // t_back isn't zeroed beforehand, so only the bytes that its type fills may be
            // compared: one for a bool or a character.
            EXPECT_EQ(memcmp(&t_back, &c.payload, 1), 0);
        }
        else if (c.type == kTQExecTypePoint || c.type == kTQExecTypeUInt || c.type == kTQExecTypeInt ||
                 c.type == kTQExecTypeFloat)
        {
            // Four bytes cover a 32-bit integer, a float, or the two 16-bit coordinates of a
            // point.
            EXPECT_EQ(memcmp(&t_back, &c.payload, 4), 0);
        }
        else
        {
            // Eight bytes cover a double, or the four 16-bit fields of a rectangle.
            EXPECT_EQ(memcmp(&t_back, &c.payload, 8), 0);
        }
    }
}

TEST(ExecConversions, BetweenNumericTypes)
{
    TQExecContext t_ctxt;
    TQExecPayload t_from, t_to;
    t_from.bits = 0;
    t_from.sint = -1;
    // Between the two integer types nothing is clamped: -1 becomes 0xFFFFFFFF, and 0x80000000
    // becomes the smallest signed number.
    t_ctxt.convertNumericExecValue(kTQExecTypeInt, t_from, kTQExecTypeUInt, t_to);
    EXPECT_EQ(t_to.uint, 0xFFFFFFFFu);  // the 32 bits carry over
    t_from.uint = 0x80000000u;
    t_ctxt.convertNumericExecValue(kTQExecTypeUInt, t_from, kTQExecTypeInt, t_to);
    EXPECT_EQ(t_to.sint, INT32_MIN);
    // The payload is reused for a different member. The type passed with it says which member
    // counts, so the two have to change together.
    t_from.real = 2.5;
    t_ctxt.convertNumericExecValue(kTQExecTypeDouble, t_from, kTQExecTypeInt, t_to);
    EXPECT_EQ(t_to.sint, 3);
    t_from.real = -2.5;
    // A negative real gives 0 as an unsigned number, unlike the integer -1 above, which keeps its
    // bits.
    t_ctxt.convertNumericExecValue(kTQExecTypeDouble, t_from, kTQExecTypeUInt, t_to);
    EXPECT_EQ(t_to.uint, 0u);
    t_from.real = 1e300;
    // A float reaches only to about 3.4e38, so 1e300 turns into an infinity and not into the
    // largest float.
    t_ctxt.convertNumericExecValue(kTQExecTypeDouble, t_from, kTQExecTypeFloat, t_to);
    EXPECT_TRUE(std::isinf(t_to.single));
}

// Reals that no integer holds follow one rule (run under UBSan: no cast of
// NaN, an infinity or an out-of-range value is left undefined).
TEST(ExecConversions, RealsBeyondTheIntegerRange)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double real;
        int32_t integer;
        uint32_t unsigned_value;
    };
    // Signed results are clamped at both ends, and NaN gives 0. Unsigned results are 0 below zero,
    // but above 32 bits they wrap before they clamp: 4294967301 is 2^32+5 and gives 5, while
    // 9.3e18 lies beyond 2^63, about 9.22e18, and gives the maximum. The rows ending in .4 round
    // back into the signed range.
    const Case t_cases[] = {
        {kNaN, 0, 0},
        {kInf, INT32_MAX, UINT32_MAX},
        {-kInf, INT32_MIN, 0},
        {1e300, INT32_MAX, UINT32_MAX},
        {-1e300, INT32_MIN, 0},
        {2147483647.4, INT32_MAX, 2147483647u},
        {-2147483648.4, INT32_MIN, 0},
        {4294967296.0, INT32_MAX, 0},  // the low 32 bits
        {4294967301.0, INT32_MAX, 5},
        {9.3e18, INT32_MAX, UINT32_MAX},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.real);
        // Each value takes three routes, the plain functions, a number object and an exec payload,
        // and has to give the same integers on all of them.
        EXPECT_EQ(TQRealToInteger(c.real), c.integer);
        EXPECT_EQ(TQRealToUnsignedInteger(c.real), c.unsigned_value);

        TQNumberRef t_number = Real(c.real);
        EXPECT_EQ(TQNumberFetchAsInteger(t_number), c.integer);
        EXPECT_EQ(TQNumberFetchAsUnsignedInteger(t_number), c.unsigned_value);

        TQExecContext t_ctxt;
        TQExecPayload t_from, t_to;
        t_from.bits = 0;
        t_from.real = c.real;
        t_ctxt.convertNumericExecValue(kTQExecTypeDouble, t_from, kTQExecTypeInt, t_to);
        EXPECT_EQ(t_to.sint, c.integer);
        t_ctxt.convertNumericExecValue(kTQExecTypeDouble, t_from, kTQExecTypeUInt, t_to);
        EXPECT_EQ(t_to.uint, c.unsigned_value);
        TQValueRelease(t_number);
    }

    // Text reaches the same rule.
    TQExecContext t_ctxt;
    int32_t t_integer;
    uint32_t t_unsigned;
    // The words "inf" and "nan" are accepted as numbers, so text can bring in such reals and must
    // not skip the limits.
    ASSERT_TRUE(t_ctxt.convertToInteger(TQSTR("inf"), t_integer));
    EXPECT_EQ(t_integer, INT32_MAX);
    ASSERT_TRUE(t_ctxt.convertToUnsigned(TQSTR("1e300"), t_unsigned));
    EXPECT_EQ(t_unsigned, UINT32_MAX);
    ASSERT_TRUE(t_ctxt.convertToInteger(TQSTR("nan"), t_integer));
    EXPECT_EQ(t_integer, 0);
}

TEST(ExecConversions, ExecValueToRealKeepsArrays)
{
    TQExecContext t_ctxt;
    TQExecValue t_value;
    // The conversion works in place: the string goes in with its own reference, and afterwards the
    // record holds a plain double, which owns nothing to free.
    TQExecValueSetValueRef(t_value, TQValueRetain(TQSTR("4.5")));
    ASSERT_TRUE(t_ctxt.convertExecValueToReal(t_value));
    EXPECT_EQ(t_value.type, kTQExecTypeDouble);
    EXPECT_EQ(t_value.payload.real, 4.5);

    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("a"), TQSTR("1")));
    // The array's only reference moves into the record here, so TQExecValueFree lets it go and no
    // separate release follows.
    TQExecValueSetValueRef(t_value, t_array);
    // An array with elements counts as a success but stays an array, so a caller has to look at
    // the type before it reads the real.
    ASSERT_TRUE(t_ctxt.convertExecValueToReal(t_value));
    EXPECT_EQ(t_value.type, kTQExecTypeArray);
    TQExecValueFree(t_value);

    // When the text is no number the call fails and the record is still the caller's to free.
    TQExecValueSetValueRef(t_value, TQValueRetain(TQSTR("four")));
    EXPECT_FALSE(t_ctxt.convertExecValueToReal(t_value));
    TQExecValueFree(t_value);

    // A point can't become a number. It is set up by hand because it is a payload type without a
    // value object behind it.
    t_value.type = kTQExecTypePoint;
    t_value.payload.bits = 0;
    EXPECT_FALSE(t_ctxt.convertExecValueToReal(t_value));
}

TEST(ExecValues, RecordOperations)
{
    struct Case
    {
        TQValueRef value;
        TQExecType type;
    };
    TQNumberRef t_number = Real(1.5);
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    // The record's type follows from the kind of value put in. kTQNull maps to the type for
    // nothing, which by the checks below isn't counted as a value reference.
    const Case t_cases[] = {
        {kTQNull, kTQExecTypeNone},        {kTQTrue, kTQExecTypeBoolean},   {t_number, kTQExecTypeNumber},
        {TQNAME("n"), kTQExecTypeName},    {TQSTR("s"), kTQExecTypeString}, {kTQEmptyData, kTQExecTypeData},
        {t_array, kTQExecTypeArray},
    };
    for (const Case &c : t_cases)
    {
        TQExecValue t_value, t_copy;
        // The record takes over the reference it is given, so the table's value is retained first
        // and can still be released after the loop.
        TQExecValueSetValueRef(t_value, TQValueRetain(c.value));
        EXPECT_EQ(t_value.type, c.type);
        // The copy has a reference of its own, which is why both records are freed, in either
        // order.
        ASSERT_TRUE(TQExecValueCopy(t_value, t_copy));
        EXPECT_EQ(t_copy.type, c.type);
        TQExecValueFree(t_value);
        TQExecValueFree(t_copy);
        // Freeing also resets the record to the empty type with zeroed bits, so it keeps no stale
        // pointer.
        EXPECT_EQ(t_value.type, kTQExecTypeNone);
        EXPECT_EQ(t_value.payload.bits, 0u);
    }
    TQValueRelease(t_number);
    TQValueRelease(t_array);

    EXPECT_TRUE(TQExecValueTypeIsValueRef(kTQExecTypeNumber));
    EXPECT_FALSE(TQExecValueTypeIsValueRef(kTQExecTypeNone));
    EXPECT_TRUE(TQExecValueTypeIsNumber(kTQExecTypeFloat));
    // The native bool is not a number type here, in line with the refusal of booleans by the
    // conversions to a number.
    EXPECT_FALSE(TQExecValueTypeIsNumber(kTQExecTypeBool));
}

TEST(ExecConversions, ArrayElementFetches)
{
    TQExecContext t_ctxt;
    TQArrayRef t_array;
    ASSERT_TRUE(TQArrayCreateMutable(t_array));
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("bold"), TQSTR("true")));
    ASSERT_TRUE(TQArrayStoreValue(t_array, false, TQNAME("size"), TQSTR("12.5")));
    bool t_bool = false;
    int32_t t_integer = 0;
    uint32_t t_unsigned = 0;
    // The flag before the output asks for an exact match of case: "BOLD" finds the key "bold"
    // without it and misses it with it.
    EXPECT_TRUE(TQArrayFetchBoolean(t_ctxt, t_array, TQNAME("BOLD"), false, t_bool));
    EXPECT_TRUE(t_bool);
    EXPECT_FALSE(TQArrayFetchBoolean(t_ctxt, t_array, TQNAME("BOLD"), true, t_bool));
    // The element "12.5" is text and goes through the usual rounding, half away from zero, so both
    // the signed and the unsigned fetch give 13.
    EXPECT_TRUE(TQArrayFetchInteger(t_ctxt, t_array, TQNAME("size"), false, t_integer));
    EXPECT_EQ(t_integer, 13);
    EXPECT_TRUE(TQArrayFetchUnsigned(t_ctxt, t_array, TQNAME("size"), false, t_unsigned));
    EXPECT_EQ(t_unsigned, 13u);
    // A missing key and an element of the wrong kind, such as "12.5" read as a boolean, both
    // return false, so the result alone doesn't tell them apart.
    EXPECT_FALSE(TQArrayFetchInteger(t_ctxt, t_array, TQNAME("missing"), false, t_integer));
    EXPECT_FALSE(TQArrayFetchBoolean(t_ctxt, t_array, TQNAME("size"), false, t_bool));
    TQValueRelease(t_array);
}

}  // namespace
