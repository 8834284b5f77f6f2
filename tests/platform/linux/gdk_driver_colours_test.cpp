// The colours a grey-scale or direct-colour visual's colormap starts with.

#include "engine/runtime/ui-driver.h"
#include "platform/linux/gdk-driver-colours.h"

#include <gtest/gtest.h>

namespace
{

TEST(GdkColours, GreyRampDividesTheFullRangeByTheCount)
{
    TQColor t_ramp[4];
    TQGreyRampFill(t_ramp, 4);
    const uint16_t t_expected[4] = {0, 16383, 32767, 49151};
    for (int i = 0; i < 4; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(t_ramp[i].red, t_expected[i]);
        EXPECT_EQ(t_ramp[i].green, t_expected[i]);
        EXPECT_EQ(t_ramp[i].blue, t_expected[i]);
    }
    // The largest table: the last entry stays below white.
    static TQColor t_large[kTQColorTableLimit];
    TQGreyRampFill(t_large, kTQColorTableLimit);
    EXPECT_EQ(t_large[kTQColorTableLimit - 1].red, 65519);
}

TEST(GdkColours, DirectRampPutsTheIndexInEveryChannel)
{
    // An 8-bit direct-colour visual: red 3 bits, green 3, blue 2.
    const TQDirectChannel t_channels[3] = {{0x07, 0, 3}, {0x38, 3, 3}, {0xC0, 6, 2}};
    struct Case
    {
        uint32_t index;
        uint32_t pixel;
        uint16_t red, green, blue;
    } const t_cases[] = {
        {0, 0x00, 0, 0, 0},
        {1, 0x49, 9362, 9362, 21845},
        {5, 0x6D, 46810, 46810, 21845},
        {7, 0xFF, 65535, 65535, 65535},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.index);
        uint32_t t_pixel = 0;
        TQColor t_colour = {};
        TQDirectRampEntry(t_case.index, t_channels, t_pixel, t_colour);
        EXPECT_EQ(t_pixel, t_case.pixel);
        EXPECT_EQ(t_colour.red, t_case.red);
        EXPECT_EQ(t_colour.green, t_case.green);
        EXPECT_EQ(t_colour.blue, t_case.blue);
    }
}

TEST(GdkColours, DirectRampChannelWithoutBitsIsBlack)
{
    // A visual that reports no bits for a channel would divide by zero.
    const TQDirectChannel t_channels[3] = {{0xFF, 0, 8}, {0, 0, 0}, {0, 40, 0}};
    uint32_t t_pixel = 0;
    TQColor t_colour = {};
    TQDirectRampEntry(200, t_channels, t_pixel, t_colour);
    EXPECT_EQ(t_pixel, 200u);
    EXPECT_EQ(t_colour.red, 200 * 257);
    EXPECT_EQ(t_colour.green, 0);
    EXPECT_EQ(t_colour.blue, 0);
}

}  // namespace
