/*
 * Checks two pure calculations for top-level windows: the pair of style words for a window's mode
 * and decorations, and the size limits given to a window while it is sized or maximised. Plain,
 * Custom and Display build a neutral input, and each test changes just the fields it is about
 * before comparing the result with literal values. Nothing is shared between tests, so they may
 * run in any order.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-stack-window-logic.h"

namespace
{

// The neutral input has no custom decorations, an opaque window and a blend level of 100, so that
// whatever a case changes is the sole cause of its different style. The initialiser is positional
// and must follow the field order of the structure.
TQWin32WindowStyleInput Plain(int32_t mode)
{
    return TQWin32WindowStyleInput{mode, false, 0, false, true, false, 100, false};
}

TQWin32WindowStyleInput Custom(int32_t mode, uint16_t decorations, bool resizable = false)
{
    TQWin32WindowStyleInput t_input = Plain(mode);
    // The flag matters apart from the mask: with it set, a mask of 0 means no decorations
    // (0x80000000 for mode 1), while without it mode 1 keeps its default 0x00CA0000.
    t_input.custom_decorations = true;
    t_input.decorations = decorations;
    t_input.resizable = resizable;
    return t_input;
}

TEST(Win32WindowStyle, StylePairOfEveryModeAndDecoration)
{
    TQWin32WindowStyleInput t_resizable = Plain(1);
    t_resizable.resizable = true;
    TQWin32WindowStyleInput t_palette = Plain(4);
    t_palette.resizable = true;
    TQWin32WindowStyleInput t_blended = Plain(1);
    t_blended.blend_level = 50;
    TQWin32WindowStyleInput t_widget = Plain(1);
    t_widget.opaque_window = false;
    TQWin32WindowStyleInput t_masked = Plain(5);
    t_masked.alpha_mask_shape = true;
    TQWin32WindowStyleInput t_through = Plain(1);
    t_through.pass_through = true;
    struct Case
    {
        const char *what;
        TQWin32WindowStyleInput input;
        uint32_t style;
        uint32_t ex_style;
    };
    // Compare rows to see one input's effect. Resizable adds 0x00050000 to a toplevel but just
    // 0x00040000 to a palette. Blending adds 0x80000 to the extended style, and pass-through adds
    // the same bit plus 0x20. A mode outside the known ones gets the same pair as a popup or
    // tooltip.
    const Case kCases[] = {
        {"toplevel", Plain(1), 0x00CA0000, 0},
        {"toplevel resizable", t_resizable, 0x00CF0000, 0},
        {"locked toplevel", Plain(2), 0x00CA0000, 0},
        {"title only", Custom(1, 0x01), 0x00C00000, 0},
        {"no decorations", Custom(1, 0), 0x80000000, 0x80},
        {"no decorations, modal", Custom(5, 0), 0x80000000, 0x80},
        {"modeless", Plain(3), 0x80CA0800, 0x80},
        {"palette resizable", t_palette, 0x00CE0000, 0x80},
        {"palette, minimize only", Custom(4, 0x04), 0x000A0000, 0},
        {"drawer", Plain(13), 0x00CA0000, 0x80},
        {"modal", Plain(5), 0x80C00880, 0x81},
        {"sheet, menu only", Custom(6, 0x02), 0x00000880, 0x01},
        {"popup", Plain(8), 0x80000000, 0x88},
        {"tooltip", Plain(14), 0x80000000, 0x88},
        {"outside the modes", Plain(0), 0x80000000, 0x88},
        {"system, resizable", Custom(1, 0x101, true), 0x00C40000, 0x08},
        {"force task bar", Custom(1, 0x401), 0x00C00000, 0x40000},
        {"blended", t_blended, 0x00CA0000, 0x80000},
        {"popup widget", t_widget, 0x80000000, 0x80000},
        {"alpha-mask modal", t_masked, 0x80000880, 0x80080},
        {"mouse passes through", t_through, 0x00CA0000, 0x80020},
    };
    for (const Case &c : kCases)
    {
        TQWin32WindowStylePair t_pair = TQWin32ComputeWindowStyle(c.input);
        EXPECT_EQ(t_pair.style, c.style) << c.what << std::hex << " 0x" << t_pair.style;
        EXPECT_EQ(t_pair.ex_style, c.ex_style) << c.what << std::hex << " 0x" << t_pair.ex_style;
    }
}

TEST(Win32WindowStyle, CloseCommandStaysUnlessCustomDecorationsLackIt)
{
    // Without custom decorations the mask is ignored, so 0 still leaves the command in place. With
    // them, either 0x10 or 0x20 is enough to keep it.
    EXPECT_TRUE(TQWin32WindowHasCloseCommand(false, 0));
    EXPECT_FALSE(TQWin32WindowHasCloseCommand(true, 0x01));
    EXPECT_TRUE(TQWin32WindowHasCloseCommand(true, 0x11));
    EXPECT_TRUE(TQWin32WindowHasCloseCommand(true, 0x20));
}

TQWin32MinMaxInput Display(int32_t mode)
{
    // Value initialisation leaves the minimum sizes at 0. Rectangles are given as left, top, right
    // and bottom, and the bounding rectangle starts out equal to the working area, so it sets no
    // limit of its own.
    TQWin32MinMaxInput t_input{};
    t_input.mode = mode;
    t_input.frame_width = 16;
    t_input.frame_height = 39;
    t_input.working_area = {0, 0, 1920, 1040};
    t_input.viewport = {0, 0, 1920, 1080};
    t_input.display_scale = 1.0f;
    t_input.bounding_rect = {0, 0, 1920, 1040};
    t_input.logical_scale = 1.0f;
    t_input.max_width = 65535;
    t_input.max_height = 65535;
    return t_input;
}

TEST(Win32MinMaxInfo, TrackSizesCarryTheFrameAndMaximisingFillsTheWorkingArea)
{
    TQWin32MinMaxOutput t_out = TQWin32ComputeMinMaxInfo(Display(1));
    ASSERT_TRUE(t_out.has_max_size);
    EXPECT_EQ(t_out.max_size_x, 1920);
    EXPECT_EQ(t_out.max_size_y, 1040);
    EXPECT_EQ(t_out.max_position_x, 0);
    EXPECT_EQ(t_out.max_position_y, 0);
    // A minimum of 0 is the frame alone.
    EXPECT_EQ(t_out.min_track_x, 16);
    EXPECT_EQ(t_out.min_track_y, 39);
    // The frame is added even to the largest client size: 65535 + 16 = 65551 and 65535 + 39 =
    // 65574, so the result needs more than 16 bits.
    EXPECT_EQ(t_out.max_track_x, 65551);
    EXPECT_EQ(t_out.max_track_y, 65574);
}

TEST(Win32MinMaxInfo, ABoundingRectangleInsideTheWorkingAreaLimitsTheMaximisedWindow)
{
    TQWin32MinMaxInput t_input = Display(4);
    t_input.bounding_rect = {100, 50, 900, 650};
    // This caps the width at 500 + 16 = 516, although the grown rectangle is 908 - 92 = 816 wide.
    // The height has no such cap and stays 658 - 42 = 616.
    t_input.max_width = 500;
    TQWin32MinMaxOutput t_out = TQWin32ComputeMinMaxInfo(t_input);
    ASSERT_TRUE(t_out.has_max_size);
    // Grown by half the frame width on every side: 92, 42 to 908, 658.
    EXPECT_EQ(t_out.max_size_x, 516);
    EXPECT_EQ(t_out.max_size_y, 616);
    EXPECT_EQ(t_out.max_position_x, 92);
    EXPECT_EQ(t_out.max_position_y, 42);

    // Its origin outside the working area: the working area itself.
    t_input.bounding_rect = {-500, 50, 900, 650};
    // The maximum width still applies after the fallback, so the width stays 516 while the height
    // becomes the full 1040.
    t_out = TQWin32ComputeMinMaxInfo(t_input);
    EXPECT_EQ(t_out.max_size_x, 516);
    EXPECT_EQ(t_out.max_size_y, 1040);
    EXPECT_EQ(t_out.max_position_x, 0);
}

TEST(Win32MinMaxInfo, DialogsGetScaledTrackSizesOnly)
{
    TQWin32MinMaxInput t_input = Display(5);
    t_input.display_scale = 1.5f;
    t_input.min_width = 100;
    t_input.min_height = 51;
    t_input.max_width = 200;
    t_input.max_height = 101;
    // Client sizes are scaled and then the unscaled frame is added, with fractions dropped: 51 *
    // 1.5 = 76.5 and 39 more gives 115, and 101 * 1.5 = 151.5 gives 190.
    TQWin32MinMaxOutput t_out = TQWin32ComputeMinMaxInfo(t_input);
    EXPECT_FALSE(t_out.has_max_size);
    EXPECT_EQ(t_out.min_track_x, 166);
    EXPECT_EQ(t_out.min_track_y, 115);
    EXPECT_EQ(t_out.max_track_x, 316);
    EXPECT_EQ(t_out.max_track_y, 190);
}

}  // namespace
