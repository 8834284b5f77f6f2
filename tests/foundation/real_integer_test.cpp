/*
 * Checks that TQRealIsWhole tells whole doubles from fractions and hands back the whole number as
 * an int64_t. A table covers signed zero, tiny values, the 2^52 and 2^63 edges, infinities and
 * NaN; a second loop compares the answer with std::trunc around four bases.
 */
#include "foundation/real-integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Whole numbers read from the bits agree with truncation wherever a whole
// number fits in 63 bits, and nothing else passes.
TEST(RealIsWhole, AgreesWithTruncation)
{
    const double kInfinity = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        bool whole;
        int64_t expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the literal is already
    // 9007199254740992 before the call. The range is open at the bottom: -2^63 is refused although
    // an int64_t could hold it.
    const Case kCases[] = {
        {0.0, true, 0},
        {-0.0, true, 0},
        {1.0, true, 1},
        {-1.0, true, -1},
        {0.5, false, 0},
        {-0.5, false, 0},
        {1e-300, false, 0},
        {5e-324, false, 0},
        {1.5, false, 0},
        {2147483647.0, true, 2147483647},
        {-2147483648.0, true, -2147483648LL},
        {4503599627370495.5, false, 0},
        {4503599627370496.0, true, 4503599627370496LL},
        {9007199254740993.0, true, 9007199254740992LL},
        {1e15, true, 1000000000000000LL},
        {-9223372036854775808.0, false, 0},
        {-9223372036854774784.0, true, -9223372036854774784LL},
        {9223372036854775808.0, false, 0},
        {1e300, false, 0},
        {kInfinity, false, 0},
        {-kInfinity, false, 0},
        {std::nan(""), false, 0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.value);
        int64_t t_whole = 7;
        EXPECT_EQ(TQRealIsWhole(t_case.value, t_whole), t_case.whole);
        if (t_case.whole)
        {
            EXPECT_EQ(t_whole, t_case.expected);
        }
    }
    // Every small step around zero and around the limits of an int32.
    for (double t_base : {0.0, 2147483647.0, -2147483648.0, 1e9})
        for (int i = -8; i <= 8; i++)
        {
            // Quarters are exact in a double at these sizes, so each base gives 17 exact values,
            // five of them whole (i = -8, -4, 0, 4 and 8).
            double t_value = t_base + i * 0.25;
            int64_t t_whole = 0;
            bool t_is_whole = TQRealIsWhole(t_value, t_whole);
            EXPECT_EQ(t_is_whole, std::trunc(t_value) == t_value) << t_value;
            if (t_is_whole)
            {
                EXPECT_EQ(double(t_whole), t_value);
            }
        }
}

}  // namespace
