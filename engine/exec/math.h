// The numeric built-in functions of one number and the statistics over a
// list of numbers. A result that is not finite from finite input records
// kTQExecErrorResultNotANumber or kTQExecErrorResultInfinite, or
// kTQExecErrorDivisionByZero where a logarithm meets its pole; rounding functions and abs never fail.
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQExecContext;

void TQEvalAbs(TQExecContext &ctxt, double x, double &r_result);
void TQEvalTrunc(TQExecContext &ctxt, double x, double &r_result);
void TQEvalFloor(TQExecContext &ctxt, double x, double &r_result);
void TQEvalCeil(TQExecContext &ctxt, double x, double &r_result);
void TQEvalSin(TQExecContext &ctxt, double x, double &r_result);
void TQEvalCos(TQExecContext &ctxt, double x, double &r_result);
void TQEvalTan(TQExecContext &ctxt, double x, double &r_result);
void TQEvalAsin(TQExecContext &ctxt, double x, double &r_result);
void TQEvalAcos(TQExecContext &ctxt, double x, double &r_result);
void TQEvalAtan(TQExecContext &ctxt, double x, double &r_result);
void TQEvalExp(TQExecContext &ctxt, double x, double &r_result);
void TQEvalExp1(TQExecContext &ctxt, double x, double &r_result);
void TQEvalExp2(TQExecContext &ctxt, double x, double &r_result);
void TQEvalExp10(TQExecContext &ctxt, double x, double &r_result);
void TQEvalLn(TQExecContext &ctxt, double x, double &r_result);
void TQEvalLn1(TQExecContext &ctxt, double x, double &r_result);
void TQEvalLog2(TQExecContext &ctxt, double x, double &r_result);
void TQEvalLog10(TQExecContext &ctxt, double x, double &r_result);
void TQEvalSqrt(TQExecContext &ctxt, double x, double &r_result);
// A whole number from 1 to n rounded half up, from the engine's generator;
// kTQExecErrorRandomOrRoundBadNumber when that is below 1 or above 2^53.
void TQEvalRandom(TQExecContext &ctxt, double n, double &r_result);

// Every reduction of an empty list is 0. The median reorders the list in place.
void TQEvalSum(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalArithmeticMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalGeometricMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalHarmonicMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalMedian(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalMin(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalMax(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalSampleStandardDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalSampleVariance(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalPopulationStandardDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalPopulationVariance(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);
void TQEvalAverageDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result);

// ---- Two-argument, rounding and base functions ----

// (1 - (1 + rate)^-periods) / rate, periods when the rate is 0.
void TQEvalAnnuity(TQExecContext &ctxt, double rate, double periods, double &r_result);
// (1 + rate)^periods.
void TQEvalCompound(TQExecContext &ctxt, double rate, double periods, double &r_result);
void TQEvalAtan2(TQExecContext &ctxt, double y, double x, double &r_result);
// Halves away from zero.
void TQEvalRound(TQExecContext &ctxt, double x, double &r_result);
void TQEvalRoundToDigits(TQExecContext &ctxt, double x, double digits, double &r_result);
// Halves to the even neighbour.
void TQEvalStatRound(TQExecContext &ctxt, double x, double &r_result);
void TQEvalStatRoundToDigits(TQExecContext &ctxt, double x, double digits, double &r_result);
// A signed integer from one base (2-36) to another, digits 0-9 and A-Z;
// kTQExecErrorBaseConvertBadSourceBase, kTQExecErrorBaseConvertBadDestinationBase,
// or kTQExecErrorBaseConvertNotInBase for a text that is no number.
void TQEvalBaseConvert(TQExecContext &ctxt, TQStringRef text, uint32_t source_base, uint32_t destination_base,
                           TQStringRef &r_result);
