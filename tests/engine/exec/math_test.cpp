/*
 * Runs the script math functions on tables of inputs and checks both the number and the error
 * code. Run is the common path: it gives an operation a fresh context and a result holding a
 * marker value, then collects the code through Code, which also empties the error list. The
 * fixture swaps in its own global error list for the length of a test. Later tests check random
 * draws against the seed and the median against a full sort.
 */
#include "engine/exec/global-property-accessors.h"
#include "engine/exec/math.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

// What an operation gave: the number, or "error <code>".
struct Outcome
{
    // Still holds the -12345 that Run put there when the operation wrote nothing.
    double value;
    int code;
};

class MathOperations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The global error list is set aside and given back in TearDown, so errors recorded here
        // do not reach other tests.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }

    // The code of the one error line, 0 when none.
    int Code()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_line;
        for (uindex_t i = 0; i < TQStringGetLength(t_text); i++)
            t_line += char(TQStringGetCharAtIndex(t_text, i));
        TQValueRelease(t_text);
        // Clearing here lets the next Run start with no errors, so a code is never counted twice.
        TQExecErrors->clear();
        // The conversion stops at the first character that is not a digit, so only the leading
        // code of the text is used.
        return t_line.empty() ? 0 : std::stoi(t_line);
    }

    template <typename Call>
    Outcome Run(Call call)
    {
        TQExecContext t_ctxt;
        // An unlikely start value shows whether the operation wrote its result.
        double t_result = -12345;
        call(t_ctxt, t_result);
        int t_code = Code();
        // A failed context and a recorded error must go together, and every operation sent through
        // here is checked for that.
        EXPECT_EQ(t_ctxt.isFailed(), t_code != 0);
        return Outcome{t_result, t_code};
    }

    TQErrorList *m_saved = nullptr;
};

using Unary = void (*)(TQExecContext &, double, double &);
using Reduction = void (*)(TQExecContext &, double *, uindex_t, double &);

TEST_F(MathOperations, OneNumber)
{
    const double t_inf = std::numeric_limits<double>::infinity();
    // The value column counts only when the code is 0. Code 7 marks arguments outside the domain,
    // such as the root of -1, while 152 is overflow and 153 a logarithm of zero. The function ln1
    // takes the logarithm of 1 + x, so -1 lands on zero and gives 153, whereas ln of -1 gives 7.
    // For random, a limit of 0.4 or 1e17 is refused with 469.
    const struct
    {
        const char *name;
        Unary operation;
        double x;
        double value;
        int code;
    } t_cases[] = {
        {"abs", TQEvalAbs, -3, 3, 0},
        {"trunc", TQEvalTrunc, -3.7, -3, 0},
        {"floor", TQEvalFloor, -3.5, -4, 0},
        {"ceil", TQEvalCeil, -3.5, -3, 0},
        {"sqrt", TQEvalSqrt, -1, 0, 7},
        {"acos", TQEvalAcos, 2, 0, 7},
        {"asin", TQEvalAsin, -2, 0, 7},
        {"exp", TQEvalExp, 1000, 0, 152},
        {"exp1", TQEvalExp1, 0, 0, 0},
        {"exp2", TQEvalExp2, 10, 1024, 0},
        {"exp10", TQEvalExp10, 3, 1000, 0},
        {"ln", TQEvalLn, 0, 0, 153},
        {"ln", TQEvalLn, -1, 0, 7},
        {"ln1", TQEvalLn1, -1, 0, 153},
        {"log2", TQEvalLog2, 0, 0, 153},
        {"log10", TQEvalLog10, 1000, 3, 0},
        // A parameter that is not finite passes its result through.
        {"exp", TQEvalExp, t_inf, t_inf, 0},
        {"abs", TQEvalAbs, -t_inf, t_inf, 0},
        {"random", TQEvalRandom, 1, 1, 0},
        {"random", TQEvalRandom, 0.4, 0, 469},
        {"random", TQEvalRandom, 1e17, 0, 469},
    };
    for (const auto &t_case : t_cases)
    {
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &r) { t_case.operation(ctxt, t_case.x, r); });
        EXPECT_EQ(t_outcome.code, t_case.code) << t_case.name << "(" << t_case.x << ")";
        if (t_case.code == 0)
        {
            EXPECT_DOUBLE_EQ(t_outcome.value, t_case.value) << t_case.name << "(" << t_case.x << ")";
        }
        else
        {
            EXPECT_EQ(t_outcome.value, -12345) << t_case.name << ": a failure writes nothing";
        }
    }
}

// Draws are whole numbers from 1 to the limit, both ends included.
TEST_F(MathOperations, RandomStaysInRange)
{
    for (int i = 0; i < 200; i++)
    {
        Outcome t_outcome = Run([](TQExecContext &ctxt, double &r) { TQEvalRandom(ctxt, 10, r); });
        EXPECT_EQ(t_outcome.value, std::floor(t_outcome.value));
        EXPECT_GE(t_outcome.value, 1);
        EXPECT_LE(t_outcome.value, 10);
    }
}

TEST_F(MathOperations, Reductions)
{
    // Worked values: the harmonic mean of 1, 2, 4 is 3 / (1 + 0.5 + 0.25) = 12 / 7. For 1 to 4 the
    // mean is 2.5 and the squared differences add up to 5, so the sample variance is 5 / 3 and the
    // population variance 5 / 4. A single item gives 0 for the sample forms, where a divisor of n
    // - 1 would be zero. A zero item makes the harmonic mean 0 without an error.
    const struct
    {
        const char *name;
        Reduction operation;
        std::vector<double> values;
        double value;
        int code;
    } t_cases[] = {
        {"sum", TQEvalSum, {1, 2, 3}, 6, 0},
        {"sum", TQEvalSum, {1e308, 1e308}, 0, 152},
        {"average", TQEvalArithmeticMean, {1, 2, 3, 4}, 2.5, 0},
        {"median", TQEvalMedian, {3, 1, 2}, 2, 0},
        {"median", TQEvalMedian, {4, 1, 3, 2}, 2.5, 0},
        {"min", TQEvalMin, {3, -1, 2}, -1, 0},
        {"max", TQEvalMax, {3, -1, 2}, 3, 0},
        {"geometricmean", TQEvalGeometricMean, {2, 8}, 4, 0},
        {"geometricmean", TQEvalGeometricMean, {-2, 8}, 0, 7},
        {"harmonicmean", TQEvalHarmonicMean, {1, 2, 4}, 12.0 / 7, 0},
        {"harmonicmean", TQEvalHarmonicMean, {0, 1}, 0, 0},
        {"stddev", TQEvalSampleStandardDeviation, {5}, 0, 0},
        {"variance", TQEvalSampleVariance, {5}, 0, 0},
        {"popstddev", TQEvalPopulationStandardDeviation, {5}, 0, 0},
        {"variance", TQEvalSampleVariance, {1, 2, 3, 4}, 1.6666666666666667, 0},
        {"popvariance", TQEvalPopulationVariance, {1, 2, 3, 4}, 1.25, 0},
        {"avgdev", TQEvalAverageDeviation, {1, 2, 3, 4}, 1, 0},
    };
    for (const auto &t_case : t_cases)
    {
        // The operations take a writable array and may reorder it, so each works on a copy of the
        // constant table row.
        std::vector<double> t_values = t_case.values;
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &r) {
            t_case.operation(ctxt, t_values.data(), uindex_t(t_values.size()), r);
        });
        EXPECT_EQ(t_outcome.code, t_case.code) << t_case.name;
        if (t_case.code == 0)
        {
            EXPECT_DOUBLE_EQ(t_outcome.value, t_case.value) << t_case.name;
        }
    }
    // Every reduction of nothing is 0.
    for (Reduction t_operation :
         {TQEvalSum, TQEvalArithmeticMean, TQEvalGeometricMean, TQEvalHarmonicMean, TQEvalMedian, TQEvalMin, TQEvalMax,
          TQEvalSampleStandardDeviation, TQEvalSampleVariance, TQEvalPopulationStandardDeviation,
          TQEvalPopulationVariance, TQEvalAverageDeviation})
    {
        // The operation must write the 0 itself, because Run starts the result at -12345. The
        // array may be null when the count is 0.
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &r) { t_operation(ctxt, nullptr, 0, r); });
        EXPECT_EQ(t_outcome.code, 0);
        EXPECT_EQ(t_outcome.value, 0);
    }
    // Items that are themselves not finite pass a non-finite result through.
    std::vector<double> t_infinite = {std::numeric_limits<double>::infinity(), 1};
    // An infinite sum is an overflow error only when the items were finite, as with 1e308 twice
    // above; here the input was infinite already.
    Outcome t_outcome =
        Run([&](TQExecContext &ctxt, double &r) { TQEvalSum(ctxt, t_infinite.data(), 2, r); });
    EXPECT_EQ(t_outcome.code, 0);
    EXPECT_TRUE(std::isinf(t_outcome.value));
}

TEST_F(MathOperations, RoundingHalves)
{
    using Binary = void (*)(TQExecContext &, double, double, double &);
    // Each row fills either one or two, and the call below picks whichever is set. Plain rounding
    // sends halves away from zero, -2.5 to -3, while statRound goes to the even neighbour, -2.5 to
    // -2 and 3.5 to 4. With digits, an exact 0.125 * 100 = 12.5 would go to the even 12, but the
    // slightly larger scale lifts it past the half and gives 0.13.
    const struct
    {
        const char *name;
        Unary one;
        Binary two;
        double x;
        double digits;
        double value;
    } t_cases[] = {
        {"round", TQEvalRound, nullptr, -2.5, 0, -3},
        {"round", TQEvalRound, nullptr, 2.5, 0, 3},
        {"statRound", TQEvalStatRound, nullptr, -2.5, 0, -2},
        {"statRound", TQEvalStatRound, nullptr, 3.5, 0, 4},
        // The scale lies just above the power of ten, so these decimal
        // halves round up although their doubles lie a little below.
        {"statRound", nullptr, TQEvalStatRoundToDigits, 0.125, 2, 0.13},
        {"round", nullptr, TQEvalRoundToDigits, 1.005, 2, 1.01},
        {"round", nullptr, TQEvalRoundToDigits, 2.675, 2, 2.68},
    };
    for (const auto &t_case : t_cases)
    {
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &r) {
            if (t_case.one != nullptr)
                t_case.one(ctxt, t_case.x, r);
            else
                t_case.two(ctxt, t_case.x, t_case.digits, r);
        });
        EXPECT_EQ(t_outcome.code, 0);
        // Results such as 1.01 have no exact double, so a small tolerance is allowed.
        EXPECT_NEAR(t_outcome.value, t_case.value, 1e-12) << t_case.name << "(" << t_case.x << ")";
    }
}

TEST_F(MathOperations, BaseConversionWrapsAt32Bits)
{
    // The magnitude is kept modulo 2 to the 32nd, so 4294967297 becomes 1. The sign is carried
    // separately: -1010 in base 2 is -10, written -A. A lone minus sign passes as -0, while empty
    // text is refused like a bad digit, with 42. A bad source base gives 41 and a bad target base
    // 39. Input digits may be in either case; output uses capitals.
    const struct
    {
        const char *text;
        uint32_t from;
        uint32_t to;
        const char *result;
        int code;
    } t_cases[] = {
        {"4294967296", 10, 10, "0", 0},
        {"4294967297", 10, 16, "1", 0},
        {"FF", 16, 10, "255", 0},
        {"-1010", 2, 16, "-A", 0},
        {"ff", 16, 2, "11111111", 0},
        {"-", 10, 10, "-0", 0},
        {"G", 16, 10, nullptr, 42},
        {"", 10, 10, nullptr, 42},
        {"1", 1, 10, nullptr, 41},
        {"1", 10, 37, nullptr, 39},
    };
    for (const auto &t_case : t_cases)
    {
        TQStringRef t_text;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        TQStringRef t_result = nullptr;
        // The number Run offers is ignored; the text comes out through the captured t_result, and
        // only the error code of the outcome is used.
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &) {
            TQEvalBaseConvert(ctxt, t_text, t_case.from, t_case.to, t_result);
        });
        TQValueRelease(t_text);
        EXPECT_EQ(t_outcome.code, t_case.code) << t_case.text;
        if (t_case.result != nullptr && t_result != nullptr)
        {
            std::string t_got;
            for (uindex_t i = 0; i < TQStringGetLength(t_result); i++)
                t_got += char(TQStringGetCharAtIndex(t_result, i));
            EXPECT_EQ(t_got, t_case.result) << t_case.text;
        }
        // The text was compared only if both sides had one, so this line catches a result that is
        // missing or should not exist.
        EXPECT_EQ(t_result != nullptr, t_case.result != nullptr) << t_case.text;
        if (t_result != nullptr)
            TQValueRelease(t_result);
    }
}

TEST_F(MathOperations, SettingTheSeedRepeatsTheSequence)
{
    // Five draws from a range of a million make it very unlikely that two different sequences
    // agree by chance.
    auto Draw = [&]() {
        std::vector<double> t_values;
        for (int i = 0; i < 5; i++)
            t_values.push_back(Run([](TQExecContext &ctxt, double &r) { TQEvalRandom(ctxt, 1000000, r); }).value);
        return t_values;
    };
    TQExecContext t_ctxt;
    TQSetRandomSeed(t_ctxt, 4242);
    std::vector<double> t_first = Draw();
    int32_t t_seed = 0;
    // The seed is read after five draws: it must still be the value that was set, not the
    // advancing state of the generator.
    TQGetRandomSeed(t_ctxt, t_seed);
    EXPECT_EQ(t_seed, 4242);
    TQSetRandomSeed(t_ctxt, 4242);
    EXPECT_EQ(Draw(), t_first);
    TQSetRandomSeed(t_ctxt, 4243);
    EXPECT_NE(Draw(), t_first);
}

// The median picks the middle places without sorting the whole list: it must
// agree with a full sort, for odd and even counts and with repeated items.
TEST_F(MathOperations, MedianAgreesWithASortedList)
{
    // Covers odd and even counts, with 2 as the smallest list that has two middle items.
    for (size_t t_count : {1001u, 1000u, 2u})
    {
        std::vector<double> t_values;
        uint32_t t_state = 12345;
        for (size_t i = 0; i < t_count; i++)
        {
            // A small fixed generator makes the same list on every run; its unsigned arithmetic
            // wraps by design. With at most 97 different values, from -40.5 to 55.5, the long
            // lists are bound to contain repeats.
            t_state = t_state * 1103515245u + 12345u;
            t_values.push_back(double((t_state >> 16) % 97) - 40.5);
        }
        // The reference is sorted from a copy made before the call, since the median may reorder
        // t_values.
        std::vector<double> t_sorted = t_values;
        std::sort(t_sorted.begin(), t_sorted.end());
        // For 1001 items the middle is index 500; for 1000 it is the average of indexes 499 and
        // 500.
        double t_expected = t_count % 2 != 0 ? t_sorted[t_count / 2]
                                             : (t_sorted[t_count / 2 - 1] + t_sorted[t_count / 2]) / 2;
        Outcome t_outcome = Run([&](TQExecContext &ctxt, double &r) {
            TQEvalMedian(ctxt, t_values.data(), uindex_t(t_values.size()), r);
        });
        EXPECT_EQ(t_outcome.code, 0);
        // Exact comparison is fine here: the items are small multiples of 0.5, so their average
        // has an exact double.
        EXPECT_EQ(t_outcome.value, t_expected) << t_count;
    }
}

}  // namespace
