// How scripts compare values and combine truth values: equality with a
// numeric tolerance and recursive array equality, ordering, logic and the
// type tests of "is a" and "is strictly a".
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

// Ten times the double epsilon; exact in single precision too.
constexpr double kTQCompareTolerance = 2.220446049250313e-15;

// Equal, or within the tolerance relative to the smaller magnitude (absolute
// near zero).
bool TQRealsApproximatelyEqual(double left, double right);

// Each writes its answer and answers true; a value with no text form fails
// the context (status 0, no code) and answers false.
[[nodiscard]] bool TQEvalIsEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result);
[[nodiscard]] bool TQEvalIsNotEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result);
[[nodiscard]] bool TQEvalIsLessThan(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result);
[[nodiscard]] bool TQEvalIsLessThanOrEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result);
[[nodiscard]] bool TQEvalIsGreaterThan(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_result);
[[nodiscard]] bool TQEvalIsGreaterThanOrEqualTo(TQExecContext &ctxt, TQValueRef left, TQValueRef right,
                                                bool &r_result);
// The equality of array elements: as TQEvalIsEqualTo, but a failure is only
// answered, the context is left as it was.
[[nodiscard]] bool TQValuesEqual(TQExecContext &ctxt, TQValueRef left, TQValueRef right, bool &r_equal);

bool TQEvalAnd(bool left, bool right);
bool TQEvalOr(bool left, bool right);
bool TQEvalNot(bool right);

void TQEvalIsABoolean(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEvalIsNotABoolean(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEvalIsANumber(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEvalIsNotANumber(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEvalIsAnInteger(TQExecContext &ctxt, TQValueRef value, bool &r_result);
void TQEvalIsNotAnInteger(TQExecContext &ctxt, TQValueRef value, bool &r_result);

// The kinds of "is strictly a".
enum TQStrictKind : uint32_t
{
    kTQStrictNothing = 0,
    kTQStrictInteger = 4,
    kTQStrictBoolean = 5,
    kTQStrictArray = 9,
    kTQStrictString = 11,
    kTQStrictBinaryString = 12,
    kTQStrictReal = 13,
};

// The value's own kind, without conversion.
bool TQEvalIsStrictly(TQValueRef value, TQStrictKind kind);
