#include "engine/exec/geometry-tests.h"
#include "engine/script/exec-context.h"

#include <gtest/gtest.h>

namespace
{

// Left and top edges inside, right and bottom outside; the sums do not wrap
// at 16 bits.
TEST(IsWithin, EdgesAndEmptyRectangles)
{
    const struct
    {
        TQPoint point;
        TQRectangle rectangle;
        bool within;
    } kCases[] = {
        {{0, 0}, {0, 0, 2, 2}, true},
        {{1, 1}, {0, 0, 2, 2}, true},
        {{2, 1}, {0, 0, 2, 2}, false},
        {{1, 2}, {0, 0, 2, 2}, false},
        {{-1, 0}, {0, 0, 2, 2}, false},
        {{0, 0}, {0, 0, 0, 2}, false},
        {{0, 0}, {0, 0, 2, 0}, false},
        {{32767, 32767}, {32000, 32000, 60000, 60000}, true},
        {{-32768, 0}, {-32768, 0, 1, 1}, true},
    };
    for (const auto &t_case : kCases)
    {
        TQExecContext t_ctxt;
        bool t_within = !t_case.within;
        TQEngineEvalIsWithin(t_ctxt, t_case.point, t_case.rectangle, t_within);
        EXPECT_EQ(t_within, t_case.within) << t_case.point.x << "," << t_case.point.y;
        bool t_not_within = t_case.within;
        TQEngineEvalIsNotWithin(t_ctxt, t_case.point, t_case.rectangle, t_not_within);
        EXPECT_EQ(t_not_within, !t_case.within);
    }
}

}  // namespace
