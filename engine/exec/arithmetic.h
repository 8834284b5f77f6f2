// The numeric core of script arithmetic: the two-operand operators, the bit
// operations, and their element-by-element forms over arrays. Everything
// computes in doubles (bit operations in 32-bit unsigned), so no integer
// division or remainder can trap.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Each writes its result and answers true, or records
// kTQExecErrorResultNotANumber, kTQExecErrorResultInfinite or
// kTQExecErrorDivisionByZero through the context (which fails it) and leaves
// the result alone.
[[nodiscard]] bool TQEvalPlus(TQExecContext &ctxt, double left, double right, double &r_result);
[[nodiscard]] bool TQEvalMinus(TQExecContext &ctxt, double left, double right, double &r_result);
[[nodiscard]] bool TQEvalTimes(TQExecContext &ctxt, double left, double right, double &r_result);
[[nodiscard]] bool TQEvalOver(TQExecContext &ctxt, double left, double right, double &r_result);
// Truncated toward zero.
[[nodiscard]] bool TQEvalDiv(TQExecContext &ctxt, double left, double right, double &r_result);
// With the sign of the dividend.
[[nodiscard]] bool TQEvalMod(TQExecContext &ctxt, double left, double right, double &r_result);
[[nodiscard]] bool TQEvalWrap(TQExecContext &ctxt, double left, double right, double &r_result);
[[nodiscard]] bool TQEvalPower(TQExecContext &ctxt, double left, double right, double &r_result);

// Positive values wrap into 1..|modulus|; negative ones mirror that.
double TQMathWrap(double value, double modulus);

uint32_t TQEvalBitAnd(uint32_t left, uint32_t right);
uint32_t TQEvalBitOr(uint32_t left, uint32_t right);
uint32_t TQEvalBitXor(uint32_t left, uint32_t right);
uint32_t TQEvalBitNot(uint32_t right);

// Array with number: the operation on every element (keys kept). An element
// that is no number fails the context without a code.
[[nodiscard]] bool TQEvalArrayPlusNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayMinusNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayTimesNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayOverNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayDivNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayModNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayWrapNumber(TQExecContext &ctxt, TQArrayRef array, double number, TQArrayRef &r_array);

// Array with array: the left copied, each key of the right combined with the
// left element of that key. A missing key or a non-numeric element records
// the operation's mismatch code (kTQExecErrorPlusArrayMismatch and so on).
[[nodiscard]] bool TQEvalArrayPlusArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayMinusArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayTimesArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayOverArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayDivArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayModArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
[[nodiscard]] bool TQEvalArrayWrapArray(TQExecContext &ctxt, TQArrayRef left, TQArrayRef right, TQArrayRef &r_array);
