// The arithmetic, math-foundation and math natives called as plain C
// functions: results, the failures that leave a target as it was, domain
// errors, base conversion and numbers to and from text.

#include "script-vm/builtin-natives.h"
#include "script-vm/natives.h"

#include "tests/script-vm/vm-test-support.h"

#include <climits>
#include <cmath>

namespace
{

using vmtest::Text;

// The pending error's reason, cleared; "" when none.
std::string Reason()
{
    // Taking the message clears it, so a second call straight after gives "", and a check has to
    // follow directly on the native it is about.
    return vmtest::VmTest::TakeMessage();
}

// The reference belongs to the caller: the tests either release it or hand it to a TQValueHolder.
TQNumberRef Integer(int32_t value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

TQNumberRef Real(double value)
{
    TQNumberRef t_number = nullptr;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

// The math module is brought up before a test and taken down after it. A pending error is dropped
// at the end, so a test that stops early cannot pass its error on to the next one.
class MathNatives : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQMathModuleInitialize()); }
    void TearDown() override
    {
        TQMathModuleFinalize();
        TQErrorReset();
    }
};

TEST_F(MathNatives, IntegerOperatorsRefuseWhatDoesNotFit)
{
    // The binary integer operators share this signature, so one table and one loop can drive them.
    typedef void (*Eval)(int32_t, int32_t, int32_t *);
    struct Case
    {
        const char *what;
        Eval eval;
        int32_t left, right;
        int32_t expected;  // when reason is ""
        // An empty reason means the call succeeds and expected is compared. Otherwise this is the
        // exact message and expected is ignored.
        const char *reason;
    };
    // Division truncates toward zero: -7 over 2 is -3, and -7 mod 3 is -1. INT32_MIN over -1 would
    // be 2147483648, one past INT32_MAX, so it is refused, while its remainder is simply 0. For a
    // positive left side wrap runs from 1 to the right side, not from 0: 7 wrap 3 is 1 and 3 wrap
    // 3 stays 3. Zero stays 0, and a negative left side mirrors the positive one.
    const Case kCases[] = {
        {"3 times -2", TQArithmeticEvalIntegerTimesInteger, 3, -2, -6, ""},
        {"65536 times 65536", TQArithmeticEvalIntegerTimesInteger, 65536, 65536, 0, "integer overflow"},
        {"max plus 1", TQArithmeticEvalIntegerPlusInteger, INT32_MAX, 1, 0, "integer overflow"},
        {"min minus 1", TQArithmeticEvalIntegerMinusInteger, INT32_MIN, 1, 0, "integer overflow"},
        {"-7 over 2", TQArithmeticEvalIntegerOverInteger, -7, 2, -3, ""},
        {"1 over 0", TQArithmeticEvalIntegerOverInteger, 1, 0, 0, "division by zero"},
        {"min over -1", TQArithmeticEvalIntegerOverInteger, INT32_MIN, -1, 0, "integer overflow"},
        {"-7 mod 3", TQArithmeticEvalIntegerModInteger, -7, 3, -1, ""},
        {"min mod -1", TQArithmeticEvalIntegerModInteger, INT32_MIN, -1, 0, ""},
        {"7 mod 0", TQArithmeticEvalIntegerModInteger, 7, 0, 0, "division by zero"},
        {"7 wrap 3", TQArithmeticEvalIntegerWrapInteger, 7, 3, 1, ""},
        {"-7 wrap 3", TQArithmeticEvalIntegerWrapInteger, -7, 3, -1, ""},
        {"0 wrap 3", TQArithmeticEvalIntegerWrapInteger, 0, 3, 0, ""},
        {"3 wrap 3", TQArithmeticEvalIntegerWrapInteger, 3, 3, 3, ""},
        {"3 wrap 0", TQArithmeticEvalIntegerWrapInteger, 3, 0, 0, "division by zero"},
    };
    for (const Case &t_case : kCases)
    {
        // No row expects 12345, so a native that writes its target before failing is caught.
        int32_t t_value = 12345;
        t_case.eval(t_case.left, t_case.right, &t_value);
        // The reason is taken before the value is looked at, which also leaves no error pending
        // for the next row.
        EXPECT_EQ(Reason(), t_case.reason) << t_case.what;
        EXPECT_EQ(t_value, *t_case.reason == '\0' ? t_case.expected : 12345) << t_case.what;
    }

    // Exec forms keep their target on failure.
    int32_t t_target = INT32_MAX;
    // The first argument is added into the second, which is both operand and target.
    TQArithmeticExecAddIntegerToInteger(1, &t_target);
    EXPECT_EQ(Reason(), "integer overflow");
    EXPECT_EQ(t_target, INT32_MAX);
    t_target = 7;
    TQArithmeticExecDivideIntegerByInteger(&t_target, 0);
    EXPECT_EQ(Reason(), "division by zero");
    EXPECT_EQ(t_target, 7);
    // The target still holds 7 after the refused division, so taking 10 away gives -3.
    TQArithmeticExecSubtractIntegerFromInteger(10, &t_target);
    EXPECT_EQ(t_target, -3);

    int32_t t_negated = 0;
    // 2147483648 does not fit an int32_t, so negating the smallest integer is expected to give the
    // same value back, as two's complement wrapping does. Abs is held to the same result.
    TQArithmeticEvalMinusInteger(INT32_MIN, &t_negated);
    EXPECT_EQ(t_negated, INT32_MIN);
    TQMathEvalAbsInteger(INT32_MIN, &t_negated);
    EXPECT_EQ(t_negated, INT32_MIN);
}

TEST_F(MathNatives, NumberFormsComputeOnReals)
{
    TQValueHolder<TQNumberObj> t_left, t_one;
    t_left.Set(Integer(INT32_MAX));
    t_one.Set(Integer(1));
    TQNumberRef t_sum = nullptr;
    // The same sum that overflows between two int32_t values succeeds here, because number
    // operands are added as reals. 2147483648 is exact in a double, so it can be compared with
    // plain equality.
    TQArithmeticEvalNumberPlusNumber(t_left.Get(), t_one.Get(), &t_sum);
    ASSERT_NE(t_sum, nullptr);
    EXPECT_TRUE(TQNumberIsReal(t_sum));
    EXPECT_EQ(TQNumberFetchAsReal(t_sum), 2147483648.0);
    TQValueRelease(t_sum);

    // Minus and abs keep an integer an integer.
    TQNumberRef t_negated = nullptr;
    TQArithmeticEvalMinusNumber(t_one.Get(), &t_negated);
    EXPECT_TRUE(TQNumberIsInteger(t_negated));
    TQNumberRef t_abs = nullptr;
    // Abs reads t_negated, which holds -1, so that number is released only after this call.
    TQMathEvalAbsNumber(t_negated, &t_abs);
    EXPECT_TRUE(TQNumberIsInteger(t_abs));
    EXPECT_EQ(TQNumberFetchAsInteger(t_abs), 1);
    TQValueRelease(t_abs);
    TQValueRelease(t_negated);

    TQNumberRef t_target = Integer(6);
    // The target is passed by address and replaced in place. Six times one comes back as a real
    // although both operands are integers, and the release below is for the number the target
    // holds by then.
    TQArithmeticExecMultiplyNumberByNumber(&t_target, t_one.Get());
    EXPECT_TRUE(TQNumberIsReal(t_target));
    TQValueRelease(t_target);
}

TEST_F(MathNatives, RoundingAndWrapOfReals)
{
    // Pairs of input and expected result. Halves go away from zero, so 2.5 gives 3 and -2.5 gives
    // -3. The comparison does not tell -0.0 from 0, so either zero is accepted for -0.4.
    const double kRounds[][2] = {{2.5, 3}, {-2.5, -3}, {0.49999, 0}, {-0.4, 0}};
    for (const auto &t_case : kRounds)
    {
        double t_value = 0;
        TQMathFoundationEvalRoundedRealToNearest(t_case[0], &t_value);
        EXPECT_EQ(t_value, t_case[1]) << t_case[0];
    }
    double t_wrapped = 0;
    // Reals wrap like the integers: 7 wrap 3 is 1, and the sign is carried over to give -1.
    TQArithmeticEvalRealWrapReal(-7, 3, &t_wrapped);
    EXPECT_EQ(t_wrapped, -1);
    double t_pi = 0;
    TQMathFoundationEvalPi(&t_pi);
    EXPECT_EQ(t_pi, 3.141592653589793);
    // It starts as true, so the check fails if the native writes nothing. A comparison with NaN is
    // false.
    bool t_less = true;
    TQArithmeticEvalRealIsLessThanReal(NAN, 1, &t_less);
    EXPECT_FALSE(t_less);
    double t_min = 0;
    // A NaN operand is passed over and the other one returned, as the C library's fmin does.
    TQMathEvalMinReal(NAN, 2, &t_min);
    EXPECT_EQ(t_min, 2);
}

TEST_F(MathNatives, DomainChecksThrowTheModulesError)
{
    double t_value = 0;
    // A negative base with a fractional exponent has no real result for pow. 1.0 / 3 is a double
    // near one third, so the cube root -2 is not an answer here.
    TQMathEvalRealToPowerOfReal(-8, 1.0 / 3, &t_value);
    TQErrorRef t_error = nullptr;
    // The error is caught as an object, because its type has to be compared as well as its text.
    // The caught reference is released below.
    ASSERT_TRUE(TQErrorCatch(t_error));
    EXPECT_EQ(TQErrorGetType(t_error), kTQMathDomainErrorTypeInfo);
    EXPECT_EQ(Text(TQErrorGetMessage(t_error)), "mathematical function domain error");
    TQValueRelease(t_error);

    // Not every undefined point is an error: the logarithm of 0 gives minus infinity and the
    // square root of -1 gives NaN, both without a pending error.
    TQMathEvalNaturalLogReal(0, &t_value);
    EXPECT_EQ(Reason(), "");
    EXPECT_EQ(t_value, -INFINITY);
    TQMathEvalSqrtReal(-1, &t_value);
    EXPECT_EQ(Reason(), "");
    EXPECT_TRUE(std::isnan(t_value));
    // NaN in, NaN out is no domain fault.
    TQMathEvalAcosReal(NAN, &t_value);
    EXPECT_EQ(Reason(), "");
}

TEST_F(MathNatives, BaseConversion)
{
    struct ToBase10
    {
        const char *text;
        int32_t base;
        int32_t expected;
        const char *reason;
    };
    // Digits are read in either case. The limit applies to the magnitude, so -2147483648 is
    // refused even though an int32_t could hold it. "12" in base 2 fails on the digit 2, under a
    // message shared with overflow. Bases 1 and 33 lie just outside the range on either side.
    const ToBase10 kCases[] = {
        {"ff", 16, 255, ""},
        {"-FF", 16, -255, ""},
        {"2147483647", 10, INT32_MAX, ""},
        {"2147483648", 10, 0, "integer overflow"},
        {"-2147483648", 10, 0, "integer overflow"},
        {"12", 2, 0, "integer overflow, or invalid character in source"},
        {"1", 1, 0, "source base must be between 2 and 32"},
        {"1", 33, 0, "source base must be between 2 and 32"},
    };
    for (const ToBase10 &t_case : kCases)
    {
        // Failing rows expect 0 because the target must keep this starting value.
        int32_t t_value = 0;
        TQMathEvalConvertToBase10(TQSTR(t_case.text), t_case.base, &t_value);
        EXPECT_EQ(Reason(), t_case.reason) << t_case.text;
        EXPECT_EQ(t_value, t_case.expected) << t_case.text;
    }

    TQStringRef t_text = nullptr;
    TQMathEvalConvertFromBase10(-255, 16, &t_text);
    EXPECT_EQ(Text(t_text), "-FF");
    TQValueRelease(t_text);
    t_text = nullptr;
    // The magnitude is 2147483648, or 2 to the power 31: a one and 31 zeros, one more than a
    // positive int32_t can hold.
    TQMathEvalConvertFromBase10(INT32_MIN, 2, &t_text);
    EXPECT_EQ(Text(t_text), "-10000000000000000000000000000000");
    TQValueRelease(t_text);
    t_text = nullptr;
    // Text to text conversion reaches further than int32_t: 4294967295 is eight F digits in base
    // 16, whereas conversion to an integer stops at 2147483647.
    TQMathEvalConvertBase(TQSTR("4294967295"), 10, 16, &t_text);
    EXPECT_EQ(Text(t_text), "FFFFFFFF");
    TQValueRelease(t_text);
    // Cleared after the release, so the last check can show that a refused base writes no string.
    t_text = nullptr;
    TQMathEvalConvertBase(TQSTR("1"), 10, 40, &t_text);
    EXPECT_EQ(Reason(), "destination base must be between 2 and 32");
    EXPECT_EQ(t_text, nullptr);
}

TEST_F(MathNatives, NumbersToAndFromText)
{
    struct Format
    {
        TQNumberRef number;
        const char *text;
    };
    // Reals are shortened to six significant digits, which turns 1234567 into 1.23457e+06, while
    // integers are written in full. The numbers are created here and released by the loop.
    const Format kFormats[] = {{Real(0.1), "0.1"}, {Real(1234567.0), "1.23457e+06"}, {Integer(-42), "-42"}};
    for (const Format &t_case : kFormats)
    {
        TQStringRef t_text = TQArithmeticExecFormatNumberAsString(t_case.number);
        EXPECT_EQ(Text(t_text), t_case.text);
        TQValueRelease(t_text);
        TQValueRelease(t_case.number);
    }

    // Text that is no number gives the null value kTQNull, not a null pointer.
    TQNumberRef t_parsed = TQArithmeticExecParseStringAsNumber(TQSTR("abc"));
    EXPECT_EQ(t_parsed, kTQNull);
    TQValueRelease(t_parsed);
    // Whole-number text still parses to a real.
    t_parsed = TQArithmeticExecParseStringAsNumber(TQSTR("12"));
    EXPECT_TRUE(TQNumberIsReal(t_parsed));
    EXPECT_EQ(TQNumberFetchAsReal(t_parsed), 12.0);
    TQValueRelease(t_parsed);

    TQValueRef t_strings[] = {TQSTR("1.5"), TQSTR("x")};
    TQValueHolder<TQProperListObj> t_list;
    ASSERT_TRUE(TQProperListCreate(t_strings, 2, t_list.Ref()));
    TQProperListRef t_numbers = TQArithmeticExecParseListOfStringAsListOfNumber(t_list.Get());
    ASSERT_NE(t_numbers, nullptr);
    ASSERT_EQ(TQProperListGetLength(t_numbers), 2u);
    // An element that does not parse becomes the null value in its own place, so the list keeps
    // its length and positions: "1.5", "x" gives 1.5, null.
    EXPECT_EQ(TQProperListFetchElementAtIndex(t_numbers, 1), kTQNull);
    TQValueRelease(t_numbers);

    // An element that is not a string fails the whole list, unlike a string that does not parse.
    // Nothing is returned, so there is nothing to release.
    TQValueRef t_mixed[] = {TQSTR("1"), kTQTrue};
    TQValueHolder<TQProperListObj> t_mixed_list;
    ASSERT_TRUE(TQProperListCreate(t_mixed, 2, t_mixed_list.Ref()));
    EXPECT_EQ(TQArithmeticExecParseListOfStringAsListOfNumber(t_mixed_list.Get()), nullptr);
    EXPECT_EQ(Reason(), "not a list of string");
}

TEST_F(MathNatives, ListExtremes)
{
    // The holders keep the numbers for the whole test and let go of them even when an assertion
    // leaves it early.
    TQValueHolder<TQNumberObj> t_three, t_one, t_half;
    t_three.Set(Integer(3));
    t_one.Set(Integer(1));
    t_half.Set(Real(2.5));
    TQValueRef t_values[] = {t_three.Get(), t_one.Get(), t_half.Get()};
    TQValueHolder<TQProperListObj> t_list;
    ASSERT_TRUE(TQProperListCreate(t_values, 3, t_list.Ref()));
    TQNumberRef t_min = nullptr;
    TQMathEvalMinList(t_list.Get(), &t_min);
    ASSERT_NE(t_min, nullptr);
    // The smallest element is the integer 1, yet it comes back as the real 1.0.
    EXPECT_TRUE(TQNumberIsReal(t_min));
    EXPECT_EQ(TQNumberFetchAsReal(t_min), 1.0);
    TQValueRelease(t_min);

    // One target serves both failing calls and must still be null after them.
    TQNumberRef t_none = nullptr;
    TQMathEvalMaxList(kTQEmptyProperList, &t_none);
    EXPECT_EQ(Reason(), "list must be non-empty");
    TQValueRef t_mixed[] = {t_one.Get(), TQSTR("2")};
    TQValueHolder<TQProperListObj> t_mixed_list;
    ASSERT_TRUE(TQProperListCreate(t_mixed, 2, t_mixed_list.Ref()));
    TQMathEvalMaxList(t_mixed_list.Get(), &t_none);
    EXPECT_EQ(Reason(), "list must be numeric");
    EXPECT_EQ(t_none, nullptr);
}

}  // namespace
