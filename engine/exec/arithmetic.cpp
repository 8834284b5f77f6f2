/*
 * Computes script arithmetic on doubles and applies it to whole arrays. Each floating-point
 * operator works out its result first and hands it to Checked, which stores it or records an error
 * on the context. The array forms pass one of those operators as a function pointer to
 * ArrayWithNumber or ArrayWithArray, so an element obeys the same error rules as a plain number.
 * Both helpers fill a private mutable array and give it to the caller only after the last element
 * has succeeded.
 */
#include "engine/exec/arithmetic.h"

#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/number.h"

#include <cmath>

namespace
{

// A result that is not finite from finite operands is an error:
// kTQExecErrorDivisionByZero when the operation's zero condition holds, else
// kTQExecErrorResultNotANumber for a NaN and kTQExecErrorResultInfinite for an
// infinity.
// Operands that already were not finite pass their result through.
bool Checked(TQExecContext &ctxt, double left, double right, double result, bool by_zero, double &r_result)
{
    // Testing the operands as well lets infinity and NaN travel through a chain of operations:
    // infinity plus 1 is stored as infinity with no error, while 1e308 times 10 overflows from
    // finite operands and fails.
    if (!std::isfinite(result) && std::isfinite(left) && std::isfinite(right))
    {
        // The zero condition is tested first, so 0 / 0, whose result is NaN, is reported as a
        // division by zero.
        ctxt.throwError(by_zero              ? kTQExecErrorDivisionByZero
                        : std::isnan(result) ? kTQExecErrorResultNotANumber
                                             : kTQExecErrorResultInfinite);
        return false;
    }
    r_result = result;
    return true;
}

using NumberOperation = bool (*)(TQExecContext &, double, double, double &);

// Builds a new array and leaves the source untouched. The first element that fails ends the walk
// and drops the partial result. A failure inside operation has already been recorded on the
// context, so only the other failures set the status here.
bool ArrayWithNumber(TQExecContext &ctxt, TQArrayRef array, double number, NumberOperation operation,
                     TQArrayRef &r_array)
{
    // An empty array gives the shared empty array without running operation, so dividing it by
    // zero is no error.
    if (TQArrayIsEmpty(array))
    {
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    TQArrayRef t_result;
    if (!TQArrayCreateMutable(t_result))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    bool t_case_sensitive = ctxt.getCaseSensitive();
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_element;
    while (TQArrayIterate(array, t_cursor, t_key, t_element))
    {
        double t_value, t_out;
        if (!ctxt.convertToReal(t_element, t_value))
        {
            ctxt.status = kTQExecStatusError;
            TQValueRelease(t_result);
            return false;
        }
        if (!operation(ctxt, t_value, number, t_out))
        {
            TQValueRelease(t_result);
            return false;
        }
        TQNumberRef t_number;
        if (!TQNumberCreateWithReal(t_out, t_number))
        {
            ctxt.status = kTQExecStatusError;
            TQValueRelease(t_result);
            return false;
        }
        bool t_stored = TQArrayStoreValue(t_result, t_case_sensitive, t_key, t_number);
        TQValueRelease(t_number);
        if (!t_stored)
        {
            ctxt.status = kTQExecStatusError;
            TQValueRelease(t_result);
            return false;
        }
    }
    if (!TQArrayCopyAndRelease(t_result, r_array))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

// Starts from a copy of left and walks right, so keys found only in left keep their original
// value: a=1, b=2 plus a=10 gives a=11, b=2. A failed operation keeps its own error code; the
// other failures are reported as mismatch, running out of memory included.
bool ArrayWithArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, NumberOperation operation,
                    uint16_t mismatch, TQArrayRef &r_array)
{
    // This test comes before right is looked at, so an empty left gives an empty array whatever
    // keys right holds.
    if (TQArrayIsEmpty(left))
    {
        r_array = TQValueRetain(kTQEmptyArray);
        return true;
    }
    TQArrayRef t_result;
    if (!TQArrayMutableCopy(left, t_result))
    {
        ctxt.throwError(mismatch);
        return false;
    }
    bool t_case_sensitive = ctxt.getCaseSensitive();
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_right;
    while (TQArrayIterate(right, t_cursor, t_key, t_right))
    {
        TQValueRef t_left;
        double t_left_real, t_right_real, t_out;
        if (!TQArrayFetchValue(t_result, t_case_sensitive, t_key, t_left) ||
            !ctxt.convertToReal(t_left, t_left_real) || !ctxt.convertToReal(t_right, t_right_real))
        {
            TQValueRelease(t_result);
            ctxt.throwError(mismatch);
            return false;
        }
        if (!operation(ctxt, t_left_real, t_right_real, t_out))
        {
            TQValueRelease(t_result);
            return false;
        }
        TQNumberRef t_number;
        bool t_stored = TQNumberCreateWithReal(t_out, t_number);
        if (t_stored)
        {
            t_stored = TQArrayStoreValue(t_result, t_case_sensitive, t_key, t_number);
            TQValueRelease(t_number);
        }
        if (!t_stored)
        {
            TQValueRelease(t_result);
            ctxt.throwError(mismatch);
            return false;
        }
    }
    if (!TQArrayCopyAndRelease(t_result, r_array))
    {
        ctxt.throwError(mismatch);
        return false;
    }
    return true;
}

}  // namespace

bool TQEvalPlus(TQExecContext &ctxt, double left, double right, double &r_result)
{
    return Checked(ctxt, left, right, left + right, false, r_result);
}

bool TQEvalMinus(TQExecContext &ctxt, double left, double right, double &r_result)
{
    return Checked(ctxt, left, right, left - right, false, r_result);
}

bool TQEvalTimes(TQExecContext &ctxt, double left, double right, double &r_result)
{
    return Checked(ctxt, left, right, left * right, false, r_result);
}

bool TQEvalOver(TQExecContext &ctxt, double left, double right, double &r_result)
{
    return Checked(ctxt, left, right, left / right, right == 0.0, r_result);
}

bool TQEvalDiv(TQExecContext &ctxt, double left, double right, double &r_result)
{
    // A negative quotient goes up with ceil, the others down with floor: -7 div 2 gives -3.5 and
    // then -3. With a zero divisor the infinity or NaN passes through the rounding unchanged and
    // Checked turns it into the error.
    double t_quotient = left / right;
    double t_truncated = t_quotient < 0.0 ? std::ceil(t_quotient) : std::floor(t_quotient);
    return Checked(ctxt, left, right, t_truncated, right == 0.0, r_result);
}

bool TQEvalMod(TQExecContext &ctxt, double left, double right, double &r_result)
{
    // The result is -1 for -7 mod 3 and 1 for 7 mod -3. A zero divisor makes fmod return NaN,
    // which by itself would be reported as not a number; the last condition makes it a division by
    // zero.
    return Checked(ctxt, left, right, std::fmod(left, right), right == 0.0, r_result);
}

double TQMathWrap(double value, double modulus)
{
    double t_modulus = std::fabs(modulus);
    // Shifting down by 1 before fmod and back up after it makes multiples of the modulus give the
    // modulus and not 0: with 3, value 6 gives fmod(5, 3) + 1 = 3 and 7 gives 1. Value 0 takes
    // this branch too and gives fmod(-1, 3) + 1 = 0.
    if (value >= 0.0)
        return std::fmod(value - 1.0, t_modulus) + 1.0;
    // The same steps on the negated value: -7 with 3 gives -(fmod(6, 3) + 1) = -1.
    return -(std::fmod(-value - 1.0, t_modulus) + 1.0);
}

bool TQEvalWrap(TQExecContext &ctxt, double left, double right, double &r_result)
{
    return Checked(ctxt, left, right, TQMathWrap(left, right), right == 0.0, r_result);
}

bool TQEvalPower(TQExecContext &ctxt, double left, double right, double &r_result)
{
    // Only zero raised to a negative power counts as division by zero; a negative base with a
    // fractional exponent, such as -8 to the power 0.5, yields NaN and is reported as not a
    // number.
    return Checked(ctxt, left, right, std::pow(left, right), left == 0.0 && right < 0.0, r_result);
}

uint32_t TQEvalBitAnd(uint32_t left, uint32_t right)
{
    return left & right;
}

uint32_t TQEvalBitOr(uint32_t left, uint32_t right)
{
    return left | right;
}

uint32_t TQEvalBitXor(uint32_t left, uint32_t right)
{
    return left ^ right;
}

uint32_t TQEvalBitNot(uint32_t right)
{
    return ~right;
}

bool TQEvalArrayPlusNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalPlus, r_array);
}

bool TQEvalArrayMinusNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalMinus, r_array);
}

bool TQEvalArrayTimesNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalTimes, r_array);
}

bool TQEvalArrayOverNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalOver, r_array);
}

bool TQEvalArrayDivNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalDiv, r_array);
}

bool TQEvalArrayModNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalMod, r_array);
}

bool TQEvalArrayWrapNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array)
{
    return ArrayWithNumber(ctxt, array, number, TQEvalWrap, r_array);
}

bool TQEvalArrayPlusArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalPlus, kTQExecErrorPlusArrayMismatch, r_array);
}

bool TQEvalArrayMinusArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalMinus, kTQExecErrorMinusArrayMismatch, r_array);
}

bool TQEvalArrayTimesArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalTimes, kTQExecErrorTimesArrayMismatch, r_array);
}

bool TQEvalArrayOverArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalOver, kTQExecErrorOverArrayMismatch, r_array);
}

bool TQEvalArrayDivArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalDiv, kTQExecErrorDivArrayMismatch, r_array);
}

bool TQEvalArrayModArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalMod, kTQExecErrorModArrayMismatch, r_array);
}

bool TQEvalArrayWrapArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array)
{
    return ArrayWithArray(ctxt, left, right, TQEvalWrap, kTQExecErrorWrapArrayMismatch, r_array);
}
