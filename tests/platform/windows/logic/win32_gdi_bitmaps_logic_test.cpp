#include <gtest/gtest.h>

#include "platform/windows/logic/win32-gdi-bitmaps-logic.h"

#include <cstring>
#include <vector>

namespace
{

TEST(Win32FlattenOntoWhite, PartialAlphaBecomesOpaqueOverWhite)
{
    struct Case
    {
        uint32_t pixel;
        uint32_t result;
    };
    const Case kCases[] = {
        {0x80400000, 0xFFBF7F7F},
        {0x00000000, 0xFFFFFFFF},
        {0xFF123456, 0xFF123456},
        {0x01010101, 0xFFFFFFFF},
        {0xFE000000, 0xFF010101},
        // A channel above its alpha saturates instead of borrowing.
        {0x10FF0000, 0xFFFFEFEF},
    };
    for (const Case &c : kCases)
    {
        uint32_t t_pixel = c.pixel;
        TQWin32FlattenOntoWhite(&t_pixel, 1);
        EXPECT_EQ(t_pixel, c.result) << std::hex << c.pixel;
    }
}

TEST(Win32AlphaFromBlackAndWhite, CoveredPixelsAreOpaqueUntouchedOnesClear)
{
    const uint32_t kBlack[] = {0xFF336699, 0xFF000000, 0xFF400000};
    const uint32_t kWhite[] = {0xFF336699, 0xFFFFFFFF, 0xFFBF7F7F};
    uint32_t t_result[3];
    bool t_transparent = false, t_partial = false;
    TQWin32AlphaFromBlackAndWhite(kBlack, kWhite, t_result, 3, t_transparent, t_partial);
    EXPECT_EQ(t_result[0], 0xFF336699u);
    EXPECT_EQ(t_result[1], 0x00000000u);
    EXPECT_EQ(t_result[2], 0x80400000u);
    EXPECT_TRUE(t_transparent);
    EXPECT_TRUE(t_partial);

    // Nothing drawn: alpha 0 everywhere, transparent but not partial.
    TQWin32AlphaFromBlackAndWhite(kBlack + 1, kWhite + 1, t_result, 1, t_transparent, t_partial);
    EXPECT_TRUE(t_transparent);
    EXPECT_FALSE(t_partial);
    TQWin32AlphaFromBlackAndWhite(kBlack, kWhite, t_result, 1, t_transparent, t_partial);
    EXPECT_FALSE(t_transparent);
    EXPECT_FALSE(t_partial);
}

TEST(Win32ScanAlpha, FindsTransparencyAndPartialAlphaAcrossRowsWithStride)
{
    // Two rows of two pixels in rows of three (the third is never read).
    struct Case
    {
        uint32_t pixels[6];
        bool transparent;
        bool partial;
    };
    const Case kCases[] = {
        {{0xFF000000, 0xFF000000, 0x7F000000, 0xFF000000, 0xFF000000, 0x00000000}, false, false},
        {{0xFF000000, 0xFF000000, 0, 0xFF000000, 0x00000000, 0}, true, false},
        {{0xFF000000, 0x00000000, 0, 0x80000000, 0xFF000000, 0}, true, true},
    };
    for (const Case &c : kCases)
    {
        bool t_transparent = true, t_partial = true;
        TQWin32ScanAlpha(c.pixels, 2, 2, 12, t_transparent, t_partial);
        EXPECT_EQ(t_transparent, c.transparent);
        EXPECT_EQ(t_partial, c.partial);
    }
}

std::vector<uint8_t> Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch)
{
    std::vector<uint8_t> t_data(40, 0);
    const uint32_t t_key = 0x9AC6CDD7;
    std::memcpy(t_data.data(), &t_key, 4);
    const int16_t t_box[] = {left, top, right, bottom};
    std::memcpy(t_data.data() + 6, t_box, 8);
    std::memcpy(t_data.data() + 14, &inch, 2);
    return t_data;
}

TEST(Win32MetafileInfo, PlaceableExtentsInHundredthsOfAMillimetre)
{
    struct Case
    {
        int16_t left, top, right, bottom;
        uint16_t inch;
        int32_t x, y;
    };
    const Case kCases[] = {
        {0, 0, 144, 144, 72, 3810, 3810},
        {10, 20, 154, 92, 72, 3810, 1905},
        // 1440 units an inch: 2880 of them are 144 points.
        {0, 0, 2880, 1, 1440, 3810, 26},
        {-100, -50, 100, 50, 96, 3968, 1984},
    };
    for (const Case &c : kCases)
    {
        std::vector<uint8_t> t_data = Placeable(c.left, c.top, c.right, c.bottom, c.inch);
        TQWin32MetafileInfo t_info = TQWin32ReadMetafileInfo(t_data.data(), t_data.size());
        ASSERT_EQ(t_info.kind, TQWin32MetafileKind::kPlaceable);
        EXPECT_EQ(t_info.extent_x, c.x) << c.right;
        EXPECT_EQ(t_info.extent_y, c.y) << c.bottom;
        EXPECT_EQ(t_info.bits_offset, 22u);
    }
}

TEST(Win32MetafileInfo, EnhancedByItsSignatureAndNothingElse)
{
    std::vector<uint8_t> t_data(88, 0);
    const uint32_t t_signature = 0x464D4520;
    std::memcpy(t_data.data() + 40, &t_signature, 4);
    EXPECT_EQ(TQWin32ReadMetafileInfo(t_data.data(), t_data.size()).kind, TQWin32MetafileKind::kEnhanced);
    // Too short to hold the signature, no signature, or a placeable header
    // that would divide by zero or has no bits behind it.
    EXPECT_EQ(TQWin32ReadMetafileInfo(t_data.data(), 43).kind, TQWin32MetafileKind::kUnknown);
    t_data[40] = 0;
    EXPECT_EQ(TQWin32ReadMetafileInfo(t_data.data(), t_data.size()).kind, TQWin32MetafileKind::kUnknown);
    std::vector<uint8_t> t_no_inch = Placeable(0, 0, 10, 10, 0);
    EXPECT_EQ(TQWin32ReadMetafileInfo(t_no_inch.data(), t_no_inch.size()).kind, TQWin32MetafileKind::kUnknown);
    std::vector<uint8_t> t_header_only = Placeable(0, 0, 10, 10, 72);
    EXPECT_EQ(TQWin32ReadMetafileInfo(t_header_only.data(), 22).kind, TQWin32MetafileKind::kUnknown);
    EXPECT_EQ(TQWin32ReadMetafileInfo(nullptr, 100).kind, TQWin32MetafileKind::kUnknown);
}

TEST(Win32Arc, RadialPointsOfArcsAndPies)
{
    struct Case
    {
        bool pie;
        int32_t left, top, right, bottom;
        double start, end;
        TQWin32ArcPoints points;
    };
    const Case kCases[] = {
        {true, 0, 0, 100, 100, 0, 90, {true, 0, 0, 101, 101, 151, 50, 50, -51}},
        {false, 0, 0, 100, 100, 0, 90, {true, 0, 0, 100, 100, 150, 50, 50, -50}},
        {false, 0, 0, 100, 50, 180, 270, {true, 0, 0, 100, 50, -50, 25, 50, 75}},
        // A flat box leaves the end radial without length: moved down one.
        {false, 0, 0, 100, 0, 0, 90, {true, 0, 0, 100, 0, 150, 0, 50, 1}},
        {true, 0, 0, 100, 100, 45, 45, {false, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : kCases)
    {
        TQWin32ArcPoints t_points = TQWin32ComputeArc(c.pie, c.left, c.top, c.right, c.bottom, c.start, c.end);
        EXPECT_EQ(t_points.draws, c.points.draws);
        if (!c.points.draws)
            continue;
        EXPECT_EQ(t_points.right, c.points.right);
        EXPECT_EQ(t_points.bottom, c.points.bottom);
        EXPECT_EQ(t_points.start_x, c.points.start_x) << c.start;
        EXPECT_EQ(t_points.start_y, c.points.start_y) << c.start;
        EXPECT_EQ(t_points.end_x, c.points.end_x) << c.end;
        EXPECT_EQ(t_points.end_y, c.points.end_y) << c.end;
    }
}

}  // namespace
