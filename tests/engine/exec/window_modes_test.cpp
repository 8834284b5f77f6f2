// The drawer command's side and alignment from its words.

#include "engine/exec/window-modes.h"

#include "foundation/value.h"
#include "tests/engine/exec/exec_test_support.h"

#include <gtest/gtest.h>

namespace
{

using exectest::Str;

TEST(DrawerWords, SideAndAlignmentFromTheLocationAndAlignmentTexts)
{
    struct Case
    {
        const char *location;
        const char *alignment;
        int32_t position;
        int32_t aligned;
    } const t_cases[] = {
        // One text split at its first comma.
        {"left,top", nullptr, 6, 6},
        {"RIGHT,bottom", nullptr, 5, 10},
        // No comma: only the side; centred.
        {"bottom", nullptr, 8, 3},
        {"top", "left", 7, 1},
        // With an alignment text the location is the side alone.
        {"left,top", "right", 0, 5},
        {"middle", "nowhere", 0, 3},
        {nullptr, "top", 0, 3},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << (t_case.location ? t_case.location : "(none)") << " / "
                                        << (t_case.alignment ? t_case.alignment : "(none)"));
        TQStringRef t_location = t_case.location != nullptr ? Str(t_case.location) : nullptr;
        TQStringRef t_alignment = t_case.alignment != nullptr ? Str(t_case.alignment) : nullptr;
        int32_t t_position = -1, t_aligned = -1;
        TQDrawerPlacementFromWords(t_location, t_alignment, t_position, t_aligned);
        EXPECT_EQ(t_position, t_case.position);
        EXPECT_EQ(t_aligned, t_case.aligned);
        if (t_location != nullptr)
            TQValueRelease(t_location);
        if (t_alignment != nullptr)
            TQValueRelease(t_alignment);
    }
}

}  // namespace
