/*
 * Evaluates the script language's math functions on one number, two numbers or a list, and
 * converts whole numbers between bases as text. Most functions compute a raw result and hand it to
 * Checked, CheckedPair or CheckedList, which either store it or throw on the context. After a
 * throw r_result is left untouched, so callers must look at the context before using it. Absolute
 * value, truncation and rounding store their result directly, with no such check. Every list
 * function answers 0 for an empty list.
 */
#include "engine/exec/math.h"

#include "engine/exec/arithmetic.h"
#include "engine/runtime/random.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// A non-finite result from a finite argument fails: kTQExecErrorDivisionByZero
// at a pole, else kTQExecErrorResultNotANumber or kTQExecErrorResultInfinite.
// Non-finite arguments pass their result through.
void Checked(TQExecContext &ctxt, double x, double result, bool pole, double &r_result)
{
    if (!std::isfinite(result) && std::isfinite(x))
    {
        // The pole is tested first because its result is usually infinite too, and would otherwise
        // be reported as a plain overflow.
        ctxt.throwError(pole                 ? kTQExecErrorDivisionByZero
                        : std::isnan(result) ? kTQExecErrorResultNotANumber
                                             : kTQExecErrorResultInfinite);
        return;
    }
    r_result = result;
}

// The same check over a list: only when every item is finite.
void CheckedList(TQExecContext &ctxt, const double *values, uindex_t count, double result, double &r_result)
{
    // The list is scanned only once the result is known to be non-finite, so the usual case costs
    // one test.
    if (!std::isfinite(result) && std::all_of(values, values + count, [](double v) { return std::isfinite(v); }))
    {
        ctxt.throwError(std::isnan(result) ? kTQExecErrorResultNotANumber : kTQExecErrorResultInfinite);
        return;
    }
    r_result = result;
}

// The count must not be 0, which would divide 0 by 0; callers deal with the empty list first.
double Mean(const double *values, uindex_t count)
{
    double t_sum = 0;
    for (uindex_t i = 0; i < count; i++)
        t_sum += values[i];
    return t_sum / count;
}

// Takes two passes, the first for the mean. For 1, 2, 3, 4 the mean is 2.5 and the result 2.25 +
// 0.25 + 0.25 + 2.25 = 5. The variance and standard deviation functions differ only in what they
// divide this by and whether they take the root.
double SquaredDeviations(const double *values, uindex_t count)
{
    double t_mean = Mean(values, count);
    double t_sum = 0;
    for (uindex_t i = 0; i < count; i++)
        t_sum += (values[i] - t_mean) * (values[i] - t_mean);
    return t_sum;
}

}  // namespace

void TQEvalAbs(TQExecContext &, double x, double &r_result)
{
    r_result = std::fabs(x);
}

void TQEvalTrunc(TQExecContext &, double x, double &r_result)
{
    // Rounds toward zero: 2.7 gives 2 and -2.7 gives -2, where floor would give -3.
    r_result = x < 0 ? std::ceil(x) : std::floor(x);
}

void TQEvalFloor(TQExecContext &, double x, double &r_result)
{
    r_result = std::floor(x);
}

void TQEvalCeil(TQExecContext &, double x, double &r_result)
{
    r_result = std::ceil(x);
}

void TQEvalSin(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::sin(x), false, r_result);
}

void TQEvalCos(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::cos(x), false, r_result);
}

void TQEvalTan(TQExecContext &ctxt, double x, double &r_result)
{
    // No pole is named: no double equals an odd multiple of half pi exactly, so the tangent comes
    // out large but finite.
    Checked(ctxt, x, std::tan(x), false, r_result);
}

void TQEvalAsin(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::asin(x), false, r_result);
}

void TQEvalAcos(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::acos(x), false, r_result);
}

void TQEvalAtan(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::atan(x), false, r_result);
}

void TQEvalExp(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::exp(x), false, r_result);
}

void TQEvalExp1(TQExecContext &ctxt, double x, double &r_result)
{
    // expm1 keeps the digits that exp(x) - 1 would lose to cancellation when x is near 0; log1p in
    // TQEvalLn1 does the same for the inverse.
    Checked(ctxt, x, std::expm1(x), false, r_result);
}

void TQEvalExp2(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::exp2(x), false, r_result);
}

void TQEvalExp10(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::pow(10.0, x), false, r_result);
}

void TQEvalLn(TQExecContext &ctxt, double x, double &r_result)
{
    // Zero is the pole and reports a division by zero; a negative x gives not-a-number and reports
    // that instead.
    Checked(ctxt, x, std::log(x), x == 0, r_result);
}

void TQEvalLn1(TQExecContext &ctxt, double x, double &r_result)
{
    // The pole sits at -1 here, since the logarithm is taken of 1 + x.
    Checked(ctxt, x, std::log1p(x), x == -1, r_result);
}

void TQEvalLog2(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::log2(x), x == 0, r_result);
}

void TQEvalLog10(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::log10(x), x == 0, r_result);
}

void TQEvalSqrt(TQExecContext &ctxt, double x, double &r_result)
{
    Checked(ctxt, x, std::sqrt(x), false, r_result);
}

void TQEvalRandom(TQExecContext &ctxt, double n, double &r_result)
{
    // Rounds n to a whole range first: 2.5 becomes 3, while 0.4 becomes 0 and is refused. The
    // upper limit is 2 to the 53rd, up to which a double holds every whole number.
    double t_range = std::floor(n + 0.5);
    // Written so that a NaN fails too.
    if (!(t_range >= 1 && t_range <= 9007199254740992.0))
    {
        ctxt.throwError(kTQExecErrorRandomOrRoundBadNumber);
        return;
    }
    // Shifts the draw to start at 1: with n = 6, a draw of 0.5 gives floor(3) + 1 = 4.
    r_result = std::floor(TQRandomReal() * t_range) + 1;
}

void TQEvalSum(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    double t_sum = 0;
    for (uindex_t i = 0; i < count; i++)
        t_sum += values[i];
    // Finite items can still add up past the largest double, which is reported as an infinite
    // result.
    CheckedList(ctxt, values, count, t_sum, r_result);
}

void TQEvalArithmeticMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    CheckedList(ctxt, values, count, count == 0 ? 0 : Mean(values, count), r_result);
}

void TQEvalGeometricMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    double t_product = count == 0 ? 0 : 1;
    // Multiplies the roots of the items instead of taking the root of their product, so the
    // product of large items cannot overflow on the way. For 2 and 8 this is 1.414 * 2.828, about
    // 4. A negative item among several has no real root here and ends as not-a-number.
    for (uindex_t i = 0; i < count; i++)
        t_product *= std::pow(values[i], 1.0 / count);
    CheckedList(ctxt, values, count, t_product, r_result);
}

void TQEvalHarmonicMean(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    double t_reciprocals = 0;
    for (uindex_t i = 0; i < count; i++)
        t_reciprocals += 1 / values[i];
    // For 2 and 6 the reciprocals add up to 2/3, and 2 / (2/3) is 3. A zero item makes the sum
    // infinite and the mean 0; reciprocals that cancel, as for 1 and -1, make the mean infinite,
    // which is an error.
    CheckedList(ctxt, values, count, count == 0 ? 0 : count / t_reciprocals, r_result);
}

void TQEvalMedian(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    if (count == 0)
    {
        r_result = 0;
        return;
    }
    // Not-a-number items go last, so the order stays a strict one. Only the
    // middle places are needed: the list is the caller's scratch copy, so
    // the rest may stay unsorted.
    auto t_before = [](double a, double b) { return a < b || (std::isnan(b) && !std::isnan(a)); };
    // Puts the upper middle item in its sorted place with nothing greater before it. This reorders
    // the caller's list.
    std::nth_element(values, values + count / 2, values + count, t_before);
    double t_median = values[count / 2];
    // With an even count the lower middle item is the greatest of the front half. For 4, 1, 3, 2
    // the upper middle is 3 and the front half holds 1 and 2, giving (2 + 3) / 2 = 2.5.
    if (count % 2 == 0)
        t_median = (*std::max_element(values, values + count / 2, t_before) + t_median) / 2;
    CheckedList(ctxt, values, count, t_median, r_result);
}

void TQEvalMin(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    // Starts from the first item, not from 0, so that a list of positive numbers yields its own
    // smallest.
    double t_min = count == 0 ? 0 : values[0];
    for (uindex_t i = 1; i < count; i++)
        if (values[i] < t_min)
            t_min = values[i];
    CheckedList(ctxt, values, count, t_min, r_result);
}

void TQEvalMax(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    // Starts from the first item so that a list of negative numbers does not answer 0.
    double t_max = count == 0 ? 0 : values[0];
    for (uindex_t i = 1; i < count; i++)
        if (values[i] > t_max)
            t_max = values[i];
    CheckedList(ctxt, values, count, t_max, r_result);
}

void TQEvalSampleStandardDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    // Dividing by count - 1 needs two items at least; a single item counts as having no spread.
    CheckedList(ctxt, values, count, count < 2 ? 0 : std::sqrt(SquaredDeviations(values, count) / (count - 1)),
                r_result);
}

void TQEvalSampleVariance(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    CheckedList(ctxt, values, count, count < 2 ? 0 : SquaredDeviations(values, count) / (count - 1), r_result);
}

void TQEvalPopulationStandardDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    // Divides by the full count, so one item is enough: its deviation from itself is 0.
    CheckedList(ctxt, values, count, count == 0 ? 0 : std::sqrt(SquaredDeviations(values, count) / count),
                r_result);
}

void TQEvalPopulationVariance(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    CheckedList(ctxt, values, count, count == 0 ? 0 : SquaredDeviations(values, count) / count, r_result);
}

void TQEvalAverageDeviation(TQExecContext &ctxt, double *values, uindex_t count, double &r_result)
{
    if (count == 0)
    {
        r_result = 0;
        return;
    }
    // For 1, 2, 3, 4 the distances from the mean 2.5 are 1.5, 0.5, 0.5 and 1.5, which average to
    // 1.
    double t_mean = Mean(values, count);
    double t_sum = 0;
    for (uindex_t i = 0; i < count; i++)
        t_sum += std::fabs(values[i] - t_mean);
    CheckedList(ctxt, values, count, t_sum / count, r_result);
}

// ---- Two-argument, rounding and base functions ----

namespace
{

// As Checked, over two finite arguments; the pole is the caller's to name.
void CheckedPair(TQExecContext &ctxt, double a, double b, double result, bool pole, double &r_result)
{
    if (!std::isfinite(result) && std::isfinite(a) && std::isfinite(b))
    {
        ctxt.throwError(pole                 ? kTQExecErrorDivisionByZero
                        : std::isnan(result) ? kTQExecErrorResultNotANumber
                                             : kTQExecErrorResultInfinite);
        return;
    }
    r_result = result;
}

// One unit in the last place above 10, so that decimal halves such as
// 1.005 land where their written form puts them.
double PrecisionScale(double digits)
{
    // Whole digit counts come from a table of the same pow results, made
    // once: pow is most of the cost of rounding to digits.
    constexpr int kTableReach = 32;
    // Filled on the first call and kept for the rest of the run. Entry 0 holds the scale for -32
    // digits, entry 32 the one for 0 and entry 34 the one for 2.
    static const auto s_table = [] {
        std::array<double, 2 * kTableReach + 1> t_table{};
        for (int i = -kTableReach; i <= kTableReach; i++)
            t_table[size_t(i + kTableReach)] = std::pow(10.000000000000002, double(i));
        return t_table;
    }();
    // The range is tested before the cast, so only small whole numbers become an index.
    // Fractional, distant or not-a-number digit counts fall through to pow.
    if (digits >= -kTableReach && digits <= kTableReach && digits == std::floor(digits))
        return s_table[size_t(int(digits) + kTableReach)];
    return std::pow(10.000000000000002, digits);
}

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double x)
{
    return x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5);
}

double RoundHalfEven(double x)
{
    // Only a whole u can be odd, so the remainder is taken for those alone.
    if (x >= 0)
    {
        double u = x + 0.5;
        double t_floor = std::floor(u);
        // A whole u means x was exactly on a half. For 2.5, u is 3, which is odd, so the answer
        // steps back to 2; for 3.5, u is 4 and stays. For 2.4, u is 2.9 and the floor 2 is used.
        return t_floor == u && std::fmod(u, 2.0) == 1.0 ? u - 1 : t_floor;
    }
    double u = x - 0.5;
    double t_ceil = std::ceil(u);
    // Mirrors the positive side; fmod takes the sign of u, so an odd u leaves -1. For -2.5, u is
    // -3 and the answer is -2.
    return t_ceil == u && std::fmod(u, 2.0) == -1.0 ? u + 1 : t_ceil;
}

}  // namespace

void TQEvalAnnuity(TQExecContext &ctxt, double rate, double periods, double &r_result)
{
    // At a rate of 0 the formula would be 0 / 0; its limit there is the number of periods. At 0.1
    // over 2 periods it gives (1 - 0.8264) / 0.1, about 1.736.
    double t_result = rate == 0 ? periods : (1 - std::pow(1 + rate, -periods)) / rate;
    CheckedPair(ctxt, rate, periods, t_result, rate == -1 && periods > 0, r_result);
}

void TQEvalCompound(TQExecContext &ctxt, double rate, double periods, double &r_result)
{
    // A rate of -1 makes the base 0, which has no negative power, hence the pole. At 0.1 over 2
    // periods the result is 1.21.
    CheckedPair(ctxt, rate, periods, std::pow(1 + rate, periods), rate == -1 && periods < 0, r_result);
}

void TQEvalAtan2(TQExecContext &ctxt, double y, double x, double &r_result)
{
    // Takes y before x and uses both signs to find the quadrant: y = 1 and x = -1 gives three
    // quarters of pi, where atan(y / x) would give minus a quarter.
    CheckedPair(ctxt, y, x, std::atan2(y, x), false, r_result);
}

void TQEvalRound(TQExecContext &, double x, double &r_result)
{
    r_result = RoundHalfAway(x);
}

void TQEvalRoundToDigits(TQExecContext &, double x, double digits, double &r_result)
{
    // Negative digit counts round left of the point: 1234 at -2 is scaled to about 12.34, rounded
    // to 12 and scaled back to about 1200.
    double t_scale = PrecisionScale(digits);
    r_result = RoundHalfAway(x * t_scale) / t_scale;
}

void TQEvalStatRound(TQExecContext &, double x, double &r_result)
{
    r_result = RoundHalfEven(x);
}

void TQEvalStatRoundToDigits(TQExecContext &, double x, double digits, double &r_result)
{
    // At 0 digits the scale is exactly 1, so this agrees with TQEvalStatRound.
    double t_scale = PrecisionScale(digits);
    r_result = RoundHalfEven(x * t_scale) / t_scale;
}

// Reads the text into an unsigned magnitude and writes that out again in the other base, carrying
// the sign separately. "ff" from 16 to 2 becomes 15 * 16 + 15 = 255 and then "11111111".
void TQEvalBaseConvert(TQExecContext &ctxt, TQStringRef text, uint32_t source_base, uint32_t destination_base,
                           TQStringRef &r_result)
{
    if (source_base < 2 || source_base > 36)
    {
        ctxt.throwError(kTQExecErrorBaseConvertBadSourceBase);
        return;
    }
    if (destination_base < 2 || destination_base > 36)
    {
        ctxt.throwError(kTQExecErrorBaseConvertBadDestinationBase);
        return;
    }
    uindex_t t_length = TQStringGetLength(text);
    uindex_t i = 0;
    bool t_negative = false;
    bool t_signed = false;
    if (i < t_length && (TQStringGetCharAtIndex(text, i) == '-' || TQStringGetCharAtIndex(text, i) == '+'))
    {
        t_negative = TQStringGetCharAtIndex(text, i++) == '-';
        t_signed = true;
    }
    // The magnitude wraps as an unsigned 32-bit number: 4294967296 is 0.
    uint32_t t_value = 0;
    // Empty text is refused here, while a sign with no digits after it passes as zero.
    bool t_ok = t_signed || i < t_length;
    for (; t_ok && i < t_length; i++)
    {
        unichar_t c = TQStringGetCharAtIndex(text, i);
        uint32_t t_digit = c >= '0' && c <= '9'   ? uint32_t(c - '0')
                           : c >= 'a' && c <= 'z' ? uint32_t(c - 'a' + 10)
                           : c >= 'A' && c <= 'Z' ? uint32_t(c - 'A' + 10)
                                                  : 99;
        // Characters that are no digit were given 99, above the largest base, so this one test
        // refuses them along with digits too big for the base.
        if (t_digit >= source_base)
            t_ok = false;
        else
            t_value = t_value * source_base + t_digit;
    }
    if (!t_ok)
    {
        ctxt.throwError(kTQExecErrorBaseConvertNotInBase, text);
        return;
    }
    // Filled from the end because division yields the lowest digit first. The longest output is 32
    // binary digits and a sign, well within the buffer.
    char_t t_digits[72];
    size_t t_at = sizeof t_digits;
    // Runs at least once, so that zero is written as "0" and not as empty text.
    do
    {
        uint32_t t_digit = uint32_t(t_value % destination_base);
        t_digits[--t_at] = char_t(t_digit < 10 ? '0' + t_digit : 'A' + t_digit - 10);
        t_value /= destination_base;
    } while (t_value != 0);
    if (t_negative)
        t_digits[--t_at] = '-';
    // A failed creation is passed on through the status alone, with no error code added here.
    if (!TQStringCreateWithNativeChars(t_digits + t_at, uindex_t(sizeof t_digits - t_at), r_result))
        ctxt.status = kTQExecStatusError;
}
