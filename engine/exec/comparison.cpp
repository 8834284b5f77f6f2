#include "engine/exec/comparison.h"

#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/text-utilities.h"

#include <cmath>

namespace
{

TQValueTypeCode KindOf(TQValueRef value)
{
    return value == nullptr ? kTQValueTypeCodeNull : TQValueGetTypeCode(value);
}

bool IsNonEmptyArray(TQValueRef value)
{
    return KindOf(value) == kTQValueTypeCodeArray && !TQArrayIsEmpty(static_cast<TQArrayRef>(value));
}

TQStringCompareOption CompareOption(const TQExecContext &ctxt)
{
    return TQStringCompareOption(ctxt.options & kTQStringCompareCaselessNormalized);
}

// Both as text under the context's options; false when either has no text.
bool CompareAsStrings(TQExecContext &ctxt, TQValueRef left, TQValueRef right, int32_t &r_order, bool equality)
{
    TQStringRef t_left, t_right;
    if (!ctxt.convertToString(left, t_left))
        return false;
    if (!ctxt.convertToString(right, t_right))
    {
        TQValueRelease(t_left);
        return false;
    }
    if (equality)
        r_order = TQStringIsEqualTo(t_left, t_right, CompareOption(ctxt)) ? 0 : 1;
    else
        r_order = TQStringCompareTo(t_left, t_right, CompareOption(ctxt));
    TQValueRelease(t_left);
    TQValueRelease(t_right);
    return true;
}

bool ArraysEqual(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, bool &r_equal)
{
    r_equal = false;
    if (TQArrayGetCount(left) != TQArrayGetCount(right))
        return true;
    bool t_case_sensitive = ctxt.getCaseSensitive();
    uindex_t t_cursor = 0;
    TQNameRef t_key;
    TQValueRef t_left;
    while (TQArrayIterate(left, t_cursor, t_key, t_left))
    {
        TQValueRef t_right;
        if (!TQArrayFetchValue(right, t_case_sensitive, t_key, t_right))
            return true;
        bool t_equal;
        if (!TQValuesEqual(ctxt, t_left, t_right, t_equal))
            return false;
        if (!t_equal)
            return true;
    }
    r_equal = true;
    return true;
}

// An empty value other than null is no number here; null reads as 0.
bool ReadForEquality(TQExecContext &ctxt, TQValueRef value, double &r_real)
{
    if (KindOf(value) != kTQValueTypeCodeNull && TQValueIsEmpty(value))
        return false;
    return ctxt.convertToReal(value, r_real);
}

enum Ordering
{
    kLess,
    kLessOrEqual,
    kGreater,
    kGreaterOrEqual,
};

bool Order(TQExecContext &ctxt, TQValueRef left, TQValueRef right, Ordering ordering, bool &r_result)
{
    double t_left, t_right;
    int32_t t_order;
    if (ctxt.convertToReal(left, t_left) && ctxt.convertToReal(right, t_right))
        t_order = TQRealsApproximatelyEqual(t_left, t_right) ? 0 : t_left < t_right ? -1 : 1;
    else if (!CompareAsStrings(ctxt, left, right, t_order, false))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    switch (ordering)
    {
    case kLess:
        r_result = t_order < 0;
        break;
    case kLessOrEqual:
        r_result = t_order <= 0;
        break;
    case kGreater:
        r_result = t_order > 0;
        break;
    case kGreaterOrEqual:
        r_result = t_order >= 0;
        break;
    }
    return true;
}

bool IsIntegral(TQExecContext &ctxt, TQValueRef value)
{
    if (TQValueIsEmpty(value))
        return false;
    if (KindOf(value) == kTQValueTypeCodeNumber && TQNumberIsInteger(static_cast<TQNumberRef>(value)))
        return true;
    double t_real;
    return ctxt.convertToReal(value, t_real) && std::isfinite(t_real) && t_real == std::floor(t_real);
}

}  // namespace

bool TQRealsApproximatelyEqual(double left, double right)
{
    if (left == right)
        return true;
    double t_difference = std::fabs(left - right);
    // A NaN makes every comparison below false, whichever side it is on.
    double t_abs_left = std::fabs(left), t_abs_right = std::fabs(right);
    double t_smaller = t_abs_left < t_abs_right ? t_abs_left : t_abs_right;
    if (t_smaller < kTQCompareTolerance)
        return t_difference < kTQCompareTolerance;
    return t_difference / t_smaller < kTQCompareTolerance;
}

bool TQValuesEqual(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_equal)
{
    if (left == right)
    {
        r_equal = true;
        return true;
    }
    if (IsNonEmptyArray(left))
    {
        if (!IsNonEmptyArray(right))
        {
            r_equal = false;
            return true;
        }
        return ArraysEqual(ctxt, static_cast<TQArrayRef>(left), static_cast<TQArrayRef>(right), r_equal);
    }
    if (IsNonEmptyArray(right))
    {
        r_equal = false;
        return true;
    }
    // Empty text is no number and equals only what is empty: the other side
    // need not be read as a number first.
    bool t_left_empty = KindOf(left) != kTQValueTypeCodeNull && TQValueIsEmpty(left);
    if (t_left_empty || (KindOf(right) != kTQValueTypeCodeNull && TQValueIsEmpty(right)))
    {
        if (!(t_left_empty ? TQValueIsEmpty(right) : TQValueIsEmpty(left)))
        {
            r_equal = false;
            return true;
        }
    }
    double t_left, t_right;
    bool t_left_number = ReadForEquality(ctxt, left, t_left);
    bool t_right_number = ReadForEquality(ctxt, right, t_right);
    if (t_left_number && t_right_number)
    {
        r_equal = TQRealsApproximatelyEqual(t_left, t_right);
        return true;
    }
    if (TQValueIsEmpty(left) != TQValueIsEmpty(right))
    {
        r_equal = false;
        return true;
    }
    if (KindOf(left) == kTQValueTypeCodeData && KindOf(right) == kTQValueTypeCodeData)
    {
        r_equal = TQDataIsEqualTo(static_cast<TQDataRef>(left), static_cast<TQDataRef>(right));
        return true;
    }
    int32_t t_order;
    if (!CompareAsStrings(ctxt, left, right, t_order, true))
        return false;
    r_equal = t_order == 0;
    return true;
}

bool TQEvalIsEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    if (TQValuesEqual(ctxt, left, right, r_result))
        return true;
    ctxt.status = kTQExecStatusError;
    return false;
}

bool TQEvalIsNotEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    bool t_equal;
    if (!TQEvalIsEqualTo(ctxt, left, right, t_equal))
        return false;
    r_result = !t_equal;
    return true;
}

bool TQEvalIsLessThan(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    return Order(ctxt, left, right, kLess, r_result);
}

bool TQEvalIsLessThanOrEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    return Order(ctxt, left, right, kLessOrEqual, r_result);
}

bool TQEvalIsGreaterThan(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    return Order(ctxt, left, right, kGreater, r_result);
}

bool TQEvalIsGreaterThanOrEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result)
{
    return Order(ctxt, left, right, kGreaterOrEqual, r_result);
}

bool TQEvalAnd(bool left, bool right)
{
    return left && right;
}

bool TQEvalOr(bool left, bool right)
{
    return left || right;
}

bool TQEvalNot(bool right)
{
    return !right;
}

void TQEvalIsABoolean(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQBooleanRef t_boolean;
    r_result = ctxt.convertToBoolean(value, t_boolean);
    if (r_result)
        TQValueRelease(t_boolean);
}

void TQEvalIsNotABoolean(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQEvalIsABoolean(ctxt, value, r_result);
    r_result = !r_result;
}

void TQEvalIsANumber(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    double t_real;
    r_result = !TQValueIsEmpty(value) && ctxt.convertToReal(value, t_real);
}

void TQEvalIsNotANumber(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    TQEvalIsANumber(ctxt, value, r_result);
    r_result = !r_result;
}

void TQEvalIsAnInteger(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    r_result = IsIntegral(ctxt, value);
}

void TQEvalIsNotAnInteger(TQExecContext &ctxt, TQValueRef value, bool &r_result)
{
    r_result = !IsIntegral(ctxt, value);
}


bool TQEvalIsStrictly(TQValueRef value, TQStrictKind kind)
{
    TQValueTypeCode t_code = KindOf(value);
    switch (kind)
    {
    case kTQStrictNothing:
        return t_code == kTQValueTypeCodeNull;
    case kTQStrictBoolean:
        return t_code == kTQValueTypeCodeBoolean;
    case kTQStrictInteger:
    case kTQStrictReal: {
        if (t_code != kTQValueTypeCodeNumber)
            return false;
        TQNumberRef t_number = static_cast<TQNumberRef>(value);
        double t_real = TQNumberFetchAsReal(t_number);
        bool t_integral = TQNumberIsInteger(t_number) || (std::isfinite(t_real) && t_real == std::floor(t_real));
        return kind == kTQStrictInteger ? t_integral : !t_integral;
    }
    case kTQStrictString:
        return t_code == kTQValueTypeCodeString || t_code == kTQValueTypeCodeName;
    case kTQStrictBinaryString:
        return t_code == kTQValueTypeCodeData;
    case kTQStrictArray:
        return t_code == kTQValueTypeCodeArray;
    }
    return false;
}
