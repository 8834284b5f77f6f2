// Natives of "com.kestrix.arithmetic", "com.kestrix.mathfoundation" and
// "com.kestrix.math": operators, comparisons, rounding, elementary functions,
// base conversion and numbers to and from text. A native whose foundation
// call fails has nothing more to do: that call left its error pending.

#include "script-vm/natives.h"

#include "script-vm/builtin-natives.h"

#include "foundation/error.h"
#include "foundation/locale.h"
#include "foundation/number-text.h"
#include "foundation/system.h"

#include <climits>
#include <cmath>

namespace
{

// Integer results that do not fit 32 bits are refused rather than wrapped.
bool FitInteger(int64_t value, int32_t &r_value)
{
    // The range check comes before the store, so on refusal r_value keeps its old contents.
    // Callers that pass their own target here depend on that: the target survives an overflow
    // unchanged.
    if (value < INT32_MIN || value > INT32_MAX)
        return TQNativeThrow("integer overflow");
    r_value = int32_t(value);
    return true;
}

// Integer quotient, truncated toward zero: -7 over 2 gives -3. Both operands arrive by value, so
// r_value may refer to the same variable as left.
bool Divide(int32_t left, int32_t right, int32_t &r_value)
{
    // An integer division by zero is undefined in C++, so it has to be turned into a script error
    // before the division is reached.
    if (right == 0)
        return TQNativeThrow("division by zero");
    // The 64-bit division matters for one pair of operands: -2147483648 over -1 is 2147483648,
    // which overflows in 32 bits. Here it is computed exactly and then refused by FitInteger.
    return FitInteger(int64_t(left) / right, r_value);
}

// One-based remainder that keeps the sign of x. Shifting down by one before fmod and back up
// afterwards makes whole multiples of y land on y instead of 0: with y = 5, x = 5 gives fmod(4, 5)
// + 1 = 5 and x = 7 gives fmod(6, 5) + 1 = 2.
double Wrap(double x, double y)
{
    if (x > 0)
        return fmod(x - 1, y) + 1;
    // Negative values mirror the positive branch: x = -7 with y = 5 becomes fmod(6, 5) + 1 = 2,
    // then -2.
    if (x < 0)
        return -(fmod(-x - 1, y) + 1);
    return fmod(-1, y) + 1;
}

// Halves go away from zero, symmetrically for both signs: 2.5 gives floor(3.0) = 3 and -2.5 gives
// ceil(-3.0) = -3. A NaN fails the comparison, takes the ceil branch and stays NaN.
double Round(double x)
{
    return x >= 0 ? floor(x + 0.5) : ceil(x - 0.5);
}

// The Number forms compute on reals and give a new real number.
bool RealNumber(double value, TQNumberRef *r_value)
{
    return TQNumberCreateWithReal(value, *r_value);
}

// Shared tail of the in-place Number operators. Callers compute value from the old target first,
// as an argument, so the old number is still there while it is being read.
void ReplaceReal(TQNumberRef *x_target, double value)
{
    TQNumberRef t_new = nullptr;
    // The target is replaced only once the new number exists; if creation fails, the old number
    // stays in place and the error is pending.
    if (TQNumberCreateWithReal(value, t_new))
        TQNativeReplace(x_target, t_new);
}

// Reads a number as a double whichever form it holds. A 32-bit integer converts to double exactly,
// so comparing or adding integer numbers through this loses nothing on the way in.
double R(TQNumberRef number)
{
    return TQNumberFetchAsReal(number);
}

// Throws the domain error when a result is NaN that came from no NaN.
void CheckDomain(double result, double left, double right = 0)
{
    // A NaN operand passes through quietly, since the operation did not cause it. The default of 0
    // for right lets one-operand callers use the same test. Infinities are not errors here: log(0)
    // gives minus infinity and throws nothing, while log(-1) gives NaN and throws.
    if (std::isnan(result) && !std::isnan(left) && !std::isnan(right))
        TQErrorCreateAndThrow(kTQMathDomainErrorTypeInfo, static_cast<const char *>(nullptr));
}

typedef double (*Unary)(double);

// Applies f to a plain double. The result is stored before the check, so after a domain error
// r_value already holds the NaN and the pending error is what signals failure.
void Real1(Unary f, bool check, double operand, double *r_value)
{
    *r_value = f(operand);
    if (check)
        CheckDomain(*r_value, operand);
}

void Number1(Unary f, bool check, TQNumberRef operand, TQNumberRef *r_value)
{
    double t_result = f(R(operand));
    // The domain check runs only if the number was created; otherwise a second error would be
    // thrown on top of the one already pending.
    if (RealNumber(t_result, r_value) && check)
        CheckDomain(t_result, R(operand));
}

// Parses a string as a real: its cached numeric value if any; null when it
// is not a number.
bool ParseNumber(TQStringRef string, TQValueRef &r_value)
{
    double t_real = 0;
    // The conversion from text runs only when the string carries no numeric value. Format attaches
    // such a value, so a formatted real comes back at full precision rather than as its shortened
    // text.
    if (!TQStringGetNumericValue(string, t_real) && !TQTypeConvertStringToReal(string, t_real, false))
    {
        // Text that is not a number counts as success with a null value; false is kept for real
        // failures. The retain gives the caller a reference of its own, just as the newly created
        // number below does.
        r_value = TQValueRetain(kTQNull);
        return true;
    }
    TQNumberRef t_number = nullptr;
    if (!TQNumberCreateWithReal(t_real, t_number))
        return false;
    r_value = t_number;
    return true;
}

// Parses each string in order, giving a list of the same length. Text that is not a number leaves
// a null in its slot, so "1", "x" becomes 1, null, whereas an element that is not a string refuses
// the whole list. An empty list gives an empty list.
bool ParseList(TQProperListRef list, TQProperListRef &r_list)
{
    TQValueHolder<TQProperListObj> t_result;
    if (!TQProperListCreateMutable(t_result.Ref()))
        return false;
    uindex_t t_length = TQProperListGetLength(list);
    for (uindex_t i = 0; i < t_length; i++)
    {
        TQValueRef t_element = TQProperListFetchElementAtIndex(list, i);
        // This check must come before the cast to TQStringRef below, which does no checking of its
        // own.
        if (TQValueGetTypeCode(t_element) != kTQValueTypeCodeString)
            return TQNativeThrow("not a list of string");
        TQValueHolder<TQValueObj> t_number;
        if (!ParseNumber(static_cast<TQStringRef>(t_element), t_number.Ref()) ||
            !TQProperListPushElementOntoBack(t_result.Get(), t_number.Get()))
            return false;
    }
    // The list is built in a private mutable list and handed out only at the end, so a failure
    // halfway never exposes a partial result through r_list.
    return TQProperListCopy(t_result.Get(), r_list);
}

bool Format(TQNumberRef number, TQStringRef &r_string)
{
    // Integers print all their digits, so they need no numeric value attached to the text.
    if (TQNumberIsInteger(number))
        return TQStringFormat(r_string, "%i", TQNumberFetchAsInteger(number));
    double t_real = TQNumberFetchAsReal(number);
    if (!TQStringFormat(r_string, "%g", t_real))
        return false;
    // %g keeps six significant digits: 0.1234567 prints as 0.123457. Attaching the real lets
    // ParseNumber recover 0.1234567 from that same string; without this line a round trip through
    // text would lose digits.
    TQStringSetNumericValue(r_string, t_real);
    return true;
}

// Linear scan for the smallest or largest element. The result is a new real number even when the
// list holds integers.
void ListExtreme(TQProperListRef list, bool smallest, TQNumberRef *r_value)
{
    uindex_t t_length = TQProperListGetLength(list);
    // The scan starts from element 0, so an empty list has to be refused first.
    if (t_length == 0)
    {
        TQNativeThrow("list must be non-empty");
        return;
    }
    // The elements are cast to TQNumberRef unchecked below, so the whole list is verified
    // beforehand.
    if (!TQProperListIsListOfType(list, kTQValueTypeCodeNumber))
    {
        TQNativeThrow("list must be numeric");
        return;
    }
    double t_best = R(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(list, 0)));
    for (uindex_t i = 1; i < t_length; i++)
    {
        double t_value = R(static_cast<TQNumberRef>(TQProperListFetchElementAtIndex(list, i)));
        // The comparison is strict and false for NaN: a NaN later in the list is skipped, but one
        // in first place is never displaced and becomes the result.
        if (smallest ? t_value < t_best : t_value > t_best)
            t_best = t_value;
    }
    RealNumber(t_best, r_value);
}

// Both ends of the range are allowed. Callers supply the message so that it names the base at
// fault, and they cast the base to unsigned only after this has passed.
bool CheckBase(int32_t base, const char *message)
{
    if (base < 2 || base > 32)
        return TQNativeThrow(message);
    return true;
}

// Splits the text into a sign and an unsigned 32-bit magnitude, leaving it to the caller to decide
// whether the pair fits its result. The base must have passed CheckBase already.
bool ParseInBase(TQStringRef text, int32_t base, bool &r_negative, uint32_t &r_magnitude)
{
    bool t_error = false;
    if (TQStringParseUnsignedInBase(text, uint32_t(base), r_negative, r_magnitude, t_error))
        return true;
    // False either way. With t_error set the text itself was bad and the error is thrown here;
    // otherwise the failed call has left its own error and none is added.
    return t_error && TQNativeThrow("integer overflow, or invalid character in source");
}

}  // namespace

// Operators.
void TQArithmeticExecAddIntegerToInteger(int32_t p_value, int32_t *x_target)
{
    // Widening one operand makes the sum exact before the range check: 2147483647 plus 1 is
    // computed as 2147483648 and refused, and the target keeps 2147483647.
    FitInteger(int64_t(*x_target) + p_value, *x_target);
}

// Reals follow floating-point rules with no range check: a sum that is too large becomes infinity
// and throws nothing.
void TQArithmeticExecAddRealToReal(double p_value, double *x_target)
{
    *x_target += p_value;
}

void TQArithmeticExecAddNumberToNumber(TQNumberRef p_value, TQNumberRef *x_target)
{
    ReplaceReal(x_target, R(*x_target) + R(p_value));
}

void TQArithmeticEvalIntegerPlusInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    FitInteger(int64_t(p_left) + p_right, *r_value);
}

void TQArithmeticEvalRealPlusReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left + p_right;
}

void TQArithmeticEvalNumberPlusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(R(p_left) + R(p_right), r_value);
}

void TQArithmeticExecSubtractIntegerFromInteger(int32_t p_value, int32_t *x_target)
{
    FitInteger(int64_t(*x_target) - p_value, *x_target);
}

void TQArithmeticExecSubtractRealFromReal(double p_value, double *x_target)
{
    *x_target -= p_value;
}

void TQArithmeticExecSubtractNumberFromNumber(TQNumberRef p_value, TQNumberRef *x_target)
{
    ReplaceReal(x_target, R(*x_target) - R(p_value));
}

void TQArithmeticEvalIntegerMinusInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    FitInteger(int64_t(p_left) - p_right, *r_value);
}

void TQArithmeticEvalRealMinusReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left - p_right;
}

void TQArithmeticEvalNumberMinusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(R(p_left) - R(p_right), r_value);
}

void TQArithmeticExecMultiplyIntegerByInteger(int32_t *x_target, int32_t p_value)
{
    // The product of two 32-bit integers is at most 2 to the power 62 in size, so the 64-bit
    // multiplication itself cannot overflow.
    FitInteger(int64_t(*x_target) * p_value, *x_target);
}

void TQArithmeticExecMultiplyRealByReal(double *x_target, double p_value)
{
    *x_target *= p_value;
}

void TQArithmeticExecMultiplyNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value)
{
    ReplaceReal(x_target, R(*x_target) * R(p_value));
}

void TQArithmeticEvalIntegerTimesInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    FitInteger(int64_t(p_left) * p_right, *r_value);
}

void TQArithmeticEvalRealTimesReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left * p_right;
}

void TQArithmeticEvalNumberTimesNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(R(p_left) * R(p_right), r_value);
}

void TQArithmeticExecDivideIntegerByInteger(int32_t *x_target, int32_t p_value)
{
    Divide(*x_target, p_value, *x_target);
}

// There is no zero check as in the integer form: 1 over 0 gives infinity and 0 over 0 gives NaN,
// with no error raised.
void TQArithmeticExecDivideRealByReal(double *x_target, double p_value)
{
    *x_target /= p_value;
}

void TQArithmeticExecDivideNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value)
{
    ReplaceReal(x_target, R(*x_target) / R(p_value));
}

void TQArithmeticEvalIntegerOverInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    Divide(p_left, p_right, *r_value);
}

void TQArithmeticEvalRealOverReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left / p_right;
}

void TQArithmeticEvalNumberOverNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(R(p_left) / R(p_right), r_value);
}

// The remainder takes the sign of the left operand: -7 mod 3 is -1. Its size stays below that of
// p_right, so the cast back to 32 bits loses nothing. The 64-bit operation avoids the overflow
// that -2147483648 % -1 would be in 32 bits; here it gives 0.
void TQArithmeticEvalIntegerModInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    if (p_right == 0)
        TQNativeThrow("division by zero");
    else
        *r_value = int32_t(int64_t(p_left) % p_right);
}

// As with integers, the sign follows the left operand: -7.5 mod 2 is -1.5. A zero right operand
// gives NaN rather than an error.
void TQArithmeticEvalRealModReal(double p_left, double p_right, double *r_value)
{
    *r_value = fmod(p_left, p_right);
}

void TQArithmeticEvalNumberModNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(fmod(R(p_left), R(p_right)), r_value);
}

void TQArithmeticEvalIntegerWrapInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    // fmod by zero returns NaN, and converting NaN to int32_t is undefined, so zero is refused
    // before Wrap is called. For other operands, doubles hold every 32-bit integer exactly and the
    // wrapped value fits the cast.
    if (p_right == 0)
        TQNativeThrow("division by zero");
    else
        *r_value = int32_t(Wrap(p_left, p_right));
}

void TQArithmeticEvalRealWrapReal(double p_left, double p_right, double *r_value)
{
    *r_value = Wrap(p_left, p_right);
}

void TQArithmeticEvalNumberWrapNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(Wrap(R(p_left), R(p_right)), r_value);
}

void TQArithmeticEvalPlusInteger(int32_t p_operand, int32_t *r_value)
{
    *r_value = p_operand;
}

void TQArithmeticEvalPlusReal(double p_operand, double *r_value)
{
    *r_value = p_operand;
}

// Gives back the operand itself with an extra reference, so the caller owns its result as it would
// a new number. An integer number stays an integer.
void TQArithmeticEvalPlusNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    *r_value = static_cast<TQNumberRef>(TQValueRetain(p_operand));
}

void TQArithmeticEvalMinusInteger(int32_t p_operand, int32_t *r_value)
{
    // The most negative integer has no negation and stays itself.
    *r_value = p_operand == INT32_MIN ? p_operand : -p_operand;
}

void TQArithmeticEvalMinusReal(double p_operand, double *r_value)
{
    *r_value = -p_operand;
}

// Unlike the binary Number operators, negation keeps an integer number an integer; only reals go
// through RealNumber.
void TQArithmeticEvalMinusNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    if (TQNumberIsInteger(p_operand))
    {
        int32_t t_value = TQNumberFetchAsInteger(p_operand);
        (void)TQNumberCreateWithInteger(t_value == INT32_MIN ? t_value : -t_value, *r_value);
    }
    else
        RealNumber(-R(p_operand), r_value);
}

// Comparisons.
void TQArithmeticEvalIntegerIsGreaterThanInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left > p_right;
}

// An ordered comparison with a NaN operand is false, so for reals "not greater than" does not
// imply "less than or equal to".
void TQArithmeticEvalRealIsGreaterThanReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left > p_right;
}

// Both sides are compared as doubles, so an integer number and a real number can be mixed freely.
void TQArithmeticEvalNumberIsGreaterThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) > R(p_right);
}

void TQArithmeticEvalIntegerIsGreaterThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left >= p_right;
}

void TQArithmeticEvalRealIsGreaterThanOrEqualToReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left >= p_right;
}

void TQArithmeticEvalNumberIsGreaterThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) >= R(p_right);
}

void TQArithmeticEvalIntegerIsLessThanInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left < p_right;
}

void TQArithmeticEvalRealIsLessThanReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left < p_right;
}

void TQArithmeticEvalNumberIsLessThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) < R(p_right);
}

void TQArithmeticEvalIntegerIsLessThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left <= p_right;
}

void TQArithmeticEvalRealIsLessThanOrEqualToReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left <= p_right;
}

void TQArithmeticEvalNumberIsLessThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) <= R(p_right);
}

void TQArithmeticEvalEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left == p_right;
}

// Exact comparison with no tolerance: 0.1 + 0.2 is not equal to 0.3. NaN is not equal to anything,
// itself included.
void TQArithmeticEvalEqualToReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left == p_right;
}

// Equality is by value and not by representation: integer 1 equals real 1.0.
void TQArithmeticEvalEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) == R(p_right);
}

void TQArithmeticEvalNotEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value)
{
    *r_value = p_left != p_right;
}

void TQArithmeticEvalNotEqualToReal(double p_left, double p_right, bool *r_value)
{
    *r_value = p_left != p_right;
}

void TQArithmeticEvalNotEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value)
{
    *r_value = R(p_left) != R(p_right);
}

// Numbers and text.
TQStringRef TQArithmeticExecFormatNumberAsString(TQNumberRef p_target)
{
    TQStringRef t_string = nullptr;
    // A null return means an error is pending.
    return Format(p_target, t_string) ? t_string : nullptr;
}

void TQArithmeticEvalNumberFormattedAsString(TQNumberRef p_target, TQStringRef *r_value)
{
    Format(p_target, *r_value);
}

TQNumberRef TQArithmeticExecParseStringAsNumber(TQStringRef p_target)
{
    TQValueRef t_value = nullptr;
    // The cast changes only the pointer type. For text that is not a number the reference handed
    // back is kTQNull, so a caller must test for it before using the value as a number. A nullptr,
    // by contrast, means failure.
    return ParseNumber(p_target, t_value) ? static_cast<TQNumberRef>(t_value) : nullptr;
}

void TQArithmeticEvalStringParsedAsNumber(TQStringRef p_target, TQNumberRef *r_value)
{
    TQValueRef t_value = nullptr;
    // On failure r_value is left untouched and the error is pending.
    if (ParseNumber(p_target, t_value))
        *r_value = static_cast<TQNumberRef>(t_value);
}

TQProperListRef TQArithmeticExecParseListOfStringAsListOfNumber(TQProperListRef p_target)
{
    TQProperListRef t_list = nullptr;
    return ParseList(p_target, t_list) ? t_list : nullptr;
}

void TQArithmeticEvalListOfStringParsedAsListOfNumber(TQProperListRef p_target, TQProperListRef *r_value)
{
    ParseList(p_target, *r_value);
}

// Math foundation.
void TQMathFoundationExecRoundRealToNearest(double *x_target)
{
    *x_target = Round(*x_target);
}

void TQMathFoundationExecRoundNumberToNearest(TQNumberRef *x_target)
{
    ReplaceReal(x_target, Round(R(*x_target)));
}

void TQMathFoundationEvalRoundedRealToNearest(double p_target, double *r_value)
{
    *r_value = Round(p_target);
}

// Like floor and ceiling below, this gives a real number even when the operand is an integer
// number.
void TQMathFoundationEvalRoundedNumberToNearest(TQNumberRef p_target, TQNumberRef *r_value)
{
    RealNumber(Round(R(p_target)), r_value);
}

void TQMathFoundationEvalFloorReal(double p_operand, double *r_value)
{
    *r_value = floor(p_operand);
}

void TQMathFoundationEvalFloorNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    RealNumber(floor(R(p_operand)), r_value);
}

void TQMathFoundationEvalCeilingReal(double p_operand, double *r_value)
{
    *r_value = ceil(p_operand);
}

void TQMathFoundationEvalCeilingNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    RealNumber(ceil(R(p_operand)), r_value);
}

void TQMathFoundationEvalPi(double *r_value)
{
    *r_value = M_PI;
}

// Math.
void TQMathEvalRealToPowerOfReal(double p_left, double p_right, double *r_value)
{
    *r_value = pow(p_left, p_right);
    // Both operands are passed so that a NaN in either one excuses a NaN result. A negative base
    // with a fractional exponent, such as -8 to the power 0.5, is NaN from ordinary operands and
    // throws.
    CheckDomain(*r_value, p_left, p_right);
}

void TQMathEvalNumberToPowerOfNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    double t_result = pow(R(p_left), R(p_right));
    if (RealNumber(t_result, r_value))
        CheckDomain(t_result, R(p_left), R(p_right));
}

// Defines the Real and Number natives of one function as a pair. CHECK decides whether a NaN made
// from an ordinary operand raises the domain error or is simply returned.
#define TQ_MATH_UNARY(NAME, FUNCTION, CHECK)                                                                           \
    void TQMathEval##NAME##Real(double p_operand, double *r_value)                                                     \
    {                                                                                                                  \
        Real1(FUNCTION, CHECK, p_operand, r_value);                                                                    \
    }                                                                                                                  \
    void TQMathEval##NAME##Number(TQNumberRef p_operand, TQNumberRef *r_value)                                         \
    {                                                                                                                  \
        Number1(FUNCTION, CHECK, p_operand, r_value);                                                                  \
    }

// <cmath> overloads these functions for several floating-point types; the cast selects the double
// version, which is the one Unary can point to.
TQ_MATH_UNARY(Base10Log, static_cast<Unary>(log10), true)
TQ_MATH_UNARY(NaturalLog, static_cast<Unary>(log), true)
TQ_MATH_UNARY(Asin, static_cast<Unary>(asin), true)
TQ_MATH_UNARY(Acos, static_cast<Unary>(acos), true)
TQ_MATH_UNARY(Exp, static_cast<Unary>(exp), false)
TQ_MATH_UNARY(Sin, static_cast<Unary>(sin), false)
TQ_MATH_UNARY(Cos, static_cast<Unary>(cos), false)
TQ_MATH_UNARY(Tan, static_cast<Unary>(tan), false)
TQ_MATH_UNARY(Atan, static_cast<Unary>(atan), false)
TQ_MATH_UNARY(Sqrt, static_cast<Unary>(sqrt), false)

#undef TQ_MATH_UNARY

void TQMathEvalAtan2Real(double p_left, double p_right, double *r_value)
{
    *r_value = atan2(p_left, p_right);
}

// The left operand is the vertical coordinate and the right the horizontal one. Their separate
// signs choose the quadrant: 1 and -1 give three quarters of pi, which atan of the quotient could
// not tell from minus a quarter of pi.
void TQMathEvalAtan2Number(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(atan2(R(p_left), R(p_right)), r_value);
}

void TQMathEvalAbsReal(double p_operand, double *r_value)
{
    *r_value = fabs(p_operand);
}

void TQMathEvalAbsNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    // Integer numbers go through the integer native so that the result stays an integer and the
    // most negative value is treated the same way in both.
    if (TQNumberIsInteger(p_operand))
    {
        int32_t t_value = 0;
        TQMathEvalAbsInteger(TQNumberFetchAsInteger(p_operand), &t_value);
        (void)TQNumberCreateWithInteger(t_value, *r_value);
    }
    else
        RealNumber(fabs(R(p_operand)), r_value);
}

// Drops the fraction toward zero: -2.7 gives -2, where floor would give -3.
void TQMathEvalTruncReal(double p_operand, double *r_value)
{
    *r_value = trunc(p_operand);
}

void TQMathEvalTruncNumber(TQNumberRef p_operand, TQNumberRef *r_value)
{
    // An integer number has no fraction to drop, so the same value is returned with an extra
    // reference instead of a new real.
    if (TQNumberIsInteger(p_operand))
        *r_value = static_cast<TQNumberRef>(TQValueRetain(p_operand));
    else
        RealNumber(trunc(R(p_operand)), r_value);
}

// -2147483648 has no positive counterpart in 32 bits and is returned as it is; negating it would
// be signed overflow.
void TQMathEvalAbsInteger(int32_t p_operand, int32_t *r_value)
{
    *r_value = p_operand < 0 && p_operand != INT32_MIN ? -p_operand : p_operand;
}

void TQMathEvalTruncInteger(int32_t p_operand, int32_t *r_value)
{
    *r_value = p_operand;
}

void TQMathEvalMinInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    *r_value = p_left < p_right ? p_left : p_right;
}

// With a NaN on either side the comparison is false and the right operand is returned: NaN and 1
// give 1, but 1 and NaN give NaN. The maximum behaves the same way, so the order of the operands
// matters.
void TQMathEvalMinReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left < p_right ? p_left : p_right;
}

void TQMathEvalMinNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    // The chosen operand is not handed back itself; its value goes into a new real number, even if
    // both operands were integers.
    RealNumber(R(p_left) < R(p_right) ? R(p_left) : R(p_right), r_value);
}

void TQMathEvalMaxInteger(int32_t p_left, int32_t p_right, int32_t *r_value)
{
    *r_value = p_left > p_right ? p_left : p_right;
}

void TQMathEvalMaxReal(double p_left, double p_right, double *r_value)
{
    *r_value = p_left > p_right ? p_left : p_right;
}

void TQMathEvalMaxNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value)
{
    RealNumber(R(p_left) > R(p_right) ? R(p_left) : R(p_right), r_value);
}

void TQMathEvalMinList(TQProperListRef p_valuelist, TQNumberRef *r_value)
{
    ListExtreme(p_valuelist, true, r_value);
}

void TQMathEvalMaxList(TQProperListRef p_valuelist, TQNumberRef *r_value)
{
    ListExtreme(p_valuelist, false, r_value);
}

void TQMathEvalRandomReal(double *r_value)
{
    *r_value = TQSRandomReal();
}

// Reads text in the source base into a 32-bit integer: "-101" in base 2 parses to a negative flag
// and magnitude 5, giving -5. On any failure r_value is not written.
void TQMathEvalConvertToBase10(TQStringRef p_operand, int32_t p_source, int32_t *r_value)
{
    bool t_negative = false;
    uint32_t t_magnitude = 0;
    if (!CheckBase(p_source, "source base must be between 2 and 32") ||
        !ParseInBase(p_operand, p_source, t_negative, t_magnitude))
        return;
    // The parser accepts magnitudes up to 4294967295, so the limit is applied here before the cast
    // to signed. After it, both the cast and the negation stay in range.
    if (t_magnitude > uint32_t(INT32_MAX))
    {
        TQNativeThrow("integer overflow");
        return;
    }
    *r_value = t_negative ? -int32_t(t_magnitude) : int32_t(t_magnitude);
}

void TQMathEvalConvertFromBase10(int32_t p_operand, int32_t p_target, TQStringRef *r_value)
{
    if (!CheckBase(p_target, "destination base must be between 2 and 32"))
        return;
    // Negating as unsigned is defined for every input: -5 becomes 4294967291, and 0 minus that
    // wraps round to 5. For -2147483648 it gives 2147483648, which a signed negation could not
    // produce.
    uint32_t t_magnitude = p_operand < 0 ? 0u - uint32_t(p_operand) : uint32_t(p_operand);
    (void)TQStringFormatUnsignedInBase(t_magnitude, p_operand < 0, uint32_t(p_target), *r_value);
}

// Goes from text to text through sign and magnitude without passing through int32_t, so values up
// to 4294967295 convert here although TQMathEvalConvertToBase10 refuses those above 2147483647.
void TQMathEvalConvertBase(TQStringRef p_operand, int32_t p_source, int32_t p_target, TQStringRef *r_value)
{
    bool t_negative = false;
    uint32_t t_magnitude = 0;
    // The conditions short-circuit, so at most one error is raised: if both bases are out of
    // range, the source base is the one reported.
    if (!CheckBase(p_source, "source base must be between 2 and 32") ||
        !CheckBase(p_target, "destination base must be between 2 and 32") ||
        !ParseInBase(p_operand, p_source, t_negative, t_magnitude))
        return;
    (void)TQStringFormatUnsignedInBase(t_magnitude, t_negative, uint32_t(p_target), *r_value);
}

// Helpers return this result directly as their own failure value, which relies on the throwing
// call returning false.
bool TQNativeThrow(const char *reason)
{
    return TQErrorThrowGeneric(TQSTR(reason));
}

bool TQNativeChunkResolved(bool resolved)
{
    // Throws only when resolved is false, and passes true through, so a caller can return or test
    // the result directly.
    return resolved || TQNativeThrow("chunk index out of range");
}
