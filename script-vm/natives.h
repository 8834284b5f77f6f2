// The natives of the built-in modules' standard families: plain C functions
// that the native table's shims call. in parameters come by value, out
// parameters as slots to fill, inout parameters as slots whose reference is
// replaced only on success; failures leave an error pending.
#pragma once

#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/stream.h"
#include "foundation/string.h"

#include <cstdint>

// Throws the generic error with the reason; false.
bool TQNativeThrow(const char *reason);

// Stores a new reference into an inout slot, releasing the old one.
template <typename T> void TQNativeReplace(T *x_slot, T value)
{
    TQValueRelease(*x_slot);
    *x_slot = value;
}

// com.kestrix.arithmetic
void TQArithmeticExecAddIntegerToInteger(int32_t p_value, int32_t *x_target);
void TQArithmeticExecAddRealToReal(double p_value, double *x_target);
void TQArithmeticExecAddNumberToNumber(TQNumberRef p_value, TQNumberRef *x_target);
void TQArithmeticEvalIntegerPlusInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealPlusReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberPlusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticExecSubtractIntegerFromInteger(int32_t p_value, int32_t *x_target);
void TQArithmeticExecSubtractRealFromReal(double p_value, double *x_target);
void TQArithmeticExecSubtractNumberFromNumber(TQNumberRef p_value, TQNumberRef *x_target);
void TQArithmeticEvalIntegerMinusInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealMinusReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberMinusNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticExecMultiplyIntegerByInteger(int32_t *x_target, int32_t p_value);
void TQArithmeticExecMultiplyRealByReal(double *x_target, double p_value);
void TQArithmeticExecMultiplyNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value);
void TQArithmeticEvalIntegerTimesInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealTimesReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberTimesNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticExecDivideIntegerByInteger(int32_t *x_target, int32_t p_value);
void TQArithmeticExecDivideRealByReal(double *x_target, double p_value);
void TQArithmeticExecDivideNumberByNumber(TQNumberRef *x_target, TQNumberRef p_value);
void TQArithmeticEvalIntegerOverInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealOverReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberOverNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticEvalIntegerModInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealModReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberModNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticEvalIntegerWrapInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQArithmeticEvalRealWrapReal(double p_left, double p_right, double *r_value);
void TQArithmeticEvalNumberWrapNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQArithmeticEvalPlusInteger(int32_t p_operand, int32_t *r_value);
void TQArithmeticEvalPlusReal(double p_operand, double *r_value);
void TQArithmeticEvalPlusNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQArithmeticEvalMinusInteger(int32_t p_operand, int32_t *r_value);
void TQArithmeticEvalMinusReal(double p_operand, double *r_value);
void TQArithmeticEvalMinusNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQArithmeticEvalIntegerIsGreaterThanInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsGreaterThanReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsGreaterThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalIntegerIsGreaterThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsGreaterThanOrEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsGreaterThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalIntegerIsLessThanInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsLessThanReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsLessThanNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalIntegerIsLessThanOrEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalRealIsLessThanOrEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNumberIsLessThanOrEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
void TQArithmeticEvalNotEqualToInteger(int32_t p_left, int32_t p_right, bool *r_value);
void TQArithmeticEvalNotEqualToReal(double p_left, double p_right, bool *r_value);
void TQArithmeticEvalNotEqualToNumber(TQNumberRef p_left, TQNumberRef p_right, bool *r_value);
TQStringRef TQArithmeticExecFormatNumberAsString(TQNumberRef p_target);
void TQArithmeticEvalNumberFormattedAsString(TQNumberRef p_target, TQStringRef *r_value);
TQNumberRef TQArithmeticExecParseStringAsNumber(TQStringRef p_target);
void TQArithmeticEvalStringParsedAsNumber(TQStringRef p_target, TQNumberRef *r_value);
TQProperListRef TQArithmeticExecParseListOfStringAsListOfNumber(TQProperListRef p_target);
void TQArithmeticEvalListOfStringParsedAsListOfNumber(TQProperListRef p_target, TQProperListRef *r_value);

// com.kestrix.mathfoundation
void TQMathFoundationExecRoundRealToNearest(double *x_target);
void TQMathFoundationExecRoundNumberToNearest(TQNumberRef *x_target);
void TQMathFoundationEvalRoundedRealToNearest(double p_target, double *r_value);
void TQMathFoundationEvalRoundedNumberToNearest(TQNumberRef p_target, TQNumberRef *r_value);
void TQMathFoundationEvalFloorReal(double p_operand, double *r_value);
void TQMathFoundationEvalFloorNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathFoundationEvalCeilingReal(double p_operand, double *r_value);
void TQMathFoundationEvalCeilingNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathFoundationEvalPi(double *r_value);

// com.kestrix.math
void TQMathEvalRealToPowerOfReal(double p_left, double p_right, double *r_value);
void TQMathEvalNumberToPowerOfNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalBase10LogReal(double p_operand, double *r_value);
void TQMathEvalBase10LogNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalNaturalLogReal(double p_operand, double *r_value);
void TQMathEvalNaturalLogNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAsinReal(double p_operand, double *r_value);
void TQMathEvalAsinNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAcosReal(double p_operand, double *r_value);
void TQMathEvalAcosNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalExpReal(double p_operand, double *r_value);
void TQMathEvalExpNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalSinReal(double p_operand, double *r_value);
void TQMathEvalSinNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalCosReal(double p_operand, double *r_value);
void TQMathEvalCosNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalTanReal(double p_operand, double *r_value);
void TQMathEvalTanNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAtanReal(double p_operand, double *r_value);
void TQMathEvalAtanNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAtan2Real(double p_left, double p_right, double *r_value);
void TQMathEvalAtan2Number(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalSqrtReal(double p_operand, double *r_value);
void TQMathEvalSqrtNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalAbsInteger(int32_t p_operand, int32_t *r_value);
void TQMathEvalAbsReal(double p_operand, double *r_value);
void TQMathEvalAbsNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalTruncInteger(int32_t p_operand, int32_t *r_value);
void TQMathEvalTruncReal(double p_operand, double *r_value);
void TQMathEvalTruncNumber(TQNumberRef p_operand, TQNumberRef *r_value);
void TQMathEvalMinInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQMathEvalMinReal(double p_left, double p_right, double *r_value);
void TQMathEvalMinNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalMaxInteger(int32_t p_left, int32_t p_right, int32_t *r_value);
void TQMathEvalMaxReal(double p_left, double p_right, double *r_value);
void TQMathEvalMaxNumber(TQNumberRef p_left, TQNumberRef p_right, TQNumberRef *r_value);
void TQMathEvalMinList(TQProperListRef p_valuelist, TQNumberRef *r_value);
void TQMathEvalMaxList(TQProperListRef p_valuelist, TQNumberRef *r_value);
void TQMathEvalRandomReal(double *r_value);
void TQMathEvalConvertToBase10(TQStringRef p_operand, int32_t p_source, int32_t *r_value);
void TQMathEvalConvertFromBase10(int32_t p_operand, int32_t p_target, TQStringRef *r_value);
void TQMathEvalConvertBase(TQStringRef p_operand, int32_t p_source, int32_t p_target, TQStringRef *r_value);
