// What a stack window tells the window manager, worked out without a
// display: decorations and functions, type hints, override-redirect and
// opacity; and the window shape's effect on a surface's pixels.

#include <gtest/gtest.h>

#include <vector>

// Xlib's macros would break the test framework's names: the desktop last.
#include "engine/objects/stack/stack.h"
#include "platform/linux/stack-surface.h"
#include "platform/linux/stack-window.h"

namespace
{

TEST(StackWindowHints, DecorationsAndFunctionsByMode)
{
    struct Case
    {
        int32_t mode;
        uint16_t width;
        bool resizable;
        uint32_t decorations;
        uint32_t functions;
    } const t_cases[] = {
        // A document window: minimize without maximize unless resizable.
        {1, 200, false, 0x3A, 0x2C},
        {1, 200, true, 0x7C, 0x3E},
        // 96 pixels or less: no minimize decoration.
        {1, 96, false, 0x1A, 0x2C},
        {2, 50, true, 0x5C, 0x36},
        {13, 97, false, 0x3A, 0x2C},
        // Palettes as the narrow row, whatever their width.
        {4, 400, false, 0x1A, 0x2C},
        // Mode 15: no functions at all.
        {15, 200, false, 0x0A, 0x00},
        {15, 200, true, 0x4C, 0x00},
        // Every other mode.
        {5, 300, false, 0x0A, 0x2C},
        {8, 300, true, 0x4C, 0x36},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << t_case.mode << " width " << t_case.width << " resizable "
                                        << t_case.resizable);
        TQWindowManagerHints t_hints =
            TQStackWindowManagerHints(TQWindowStyleFor(t_case.mode, t_case.width, t_case.resizable, false, 0));
        EXPECT_EQ(t_hints.decorations, t_case.decorations);
        EXPECT_EQ(t_hints.functions, t_case.functions);
    }
}

TEST(StackWindowHints, ExplicitDecorationsFollowTheWord)
{
    struct Case
    {
        uint16_t word;
        bool resizable;
        uint32_t decorations;
        uint32_t functions;
    } const t_cases[] = {
        // Title only: border and title, move, no close.
        {0x01, false, 0x0A, 0x04},
        {0x01, true, 0x0E, 0x06},
        // Menu without title: no border, no title.
        {0x02, false, 0x10, 0x04},
        // Title, menu, minimize, maximize, close.
        {0x1F, false, 0x7A, 0x3C},
        // No frame at all wins over the rest.
        {0x21, false, 0x00, 0x04},
        // Nothing of bits 0-4: move only when the word has any bit.
        {0x100, false, 0x00, 0x04},
        {0x000, false, 0x00, 0x00},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(testing::Message() << "word " << t_case.word);
        TQWindowManagerHints t_hints =
            TQStackWindowManagerHints(TQWindowStyleFor(1, 300, t_case.resizable, true, t_case.word));
        EXPECT_EQ(t_hints.decorations, t_case.decorations);
        EXPECT_EQ(t_hints.functions, t_case.functions);
    }
}

TEST(StackWindowHints, TypeHintAndOverrideRedirectByMode)
{
    const int32_t kHints[17] = {0, 0, 0, 0, 5, 1, 1, 8, 9, 9, 9, 12, 0, 1, 10, 0, 0};
    for (int32_t t_mode = 0; t_mode <= 16; t_mode++)
    {
        SCOPED_TRACE(t_mode);
        TQWindowStyle t_style = TQWindowStyleFor(t_mode, 300, false, false, 0);
        EXPECT_EQ(TQStackWindowTypeHint(t_style.kind), kHints[t_mode]);
        EXPECT_EQ(!t_style.managed, t_mode >= 7 && t_mode <= 15);
    }
}

TEST(StackWindowHints, OpacityComesFromTheStoredLevel)
{
    // Stored 100 (blendLevel 0) is opaque; stored 50 is half.
    EXPECT_EQ(TQStackGetWindowOpacityByte(100), 255);
    EXPECT_EQ(TQStackGetWindowOpacityByte(50), 127);
    EXPECT_EQ(TQStackGetWindowOpacityByte(0), 0);
    EXPECT_EQ(TQStackWindowOpacity(255), 1.0);
    EXPECT_DOUBLE_EQ(TQStackWindowOpacity(127), 127.0 / 255.0);
}

TEST(StackSurfaceShape, MaskCombinesWithThePixels)
{
    // A 3 by 2 mask under a 4 by 3 surface at (0, 0) of the window.
    uint8_t t_mask_bytes[8] = {0, 255, 128, 0, 255, 64, 0, 0};
    TQWindowShapeMask t_mask{3, 2, 0, 4, t_mask_bytes};
    std::vector<uint32_t> t_pixels(12, 0x80FF4020u);
    TQGRaster t_raster{1, 4, 3, 16, t_pixels.data()};
    TQStackSurfaceApplyShapeMask(t_raster, 0, 0, t_mask);
    // 128: each channel c becomes round(c * 128 / 255).
    const uint32_t kHalf = (128u << 24) | (128u << 16) | (32u << 8) | 16u;
    const uint32_t kQuarter = (64u << 24) | (64u << 16) | (16u << 8) | 8u;
    const uint32_t kExpected[12] = {0, 0xFFFF4020u, kHalf,    0,  // column 3 lies beyond the mask
                                    0xFFFF4020u, kQuarter, 0, 0,  //
                                    0, 0, 0, 0};                  // row 2 lies beyond the mask
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(t_pixels[size_t(i)], kExpected[i]) << "pixel " << i;
}

TEST(StackSurfaceShape, SurfaceOffsetReadsTheMaskFromItsOrigin)
{
    uint8_t t_mask_bytes[8] = {255, 255, 255, 255, 255, 0, 255, 255};
    TQWindowShapeMask t_mask{4, 2, 0, 4, t_mask_bytes};
    std::vector<uint32_t> t_pixels(4, 0x00102030u);
    // Two by two at (1, 0): mask columns 1 and 2 of both rows.
    TQGRaster t_raster{1, 2, 2, 8, t_pixels.data()};
    TQStackSurfaceApplyShapeMask(t_raster, 1, 0, t_mask);
    EXPECT_EQ(t_pixels[0], 0xFF102030u);
    EXPECT_EQ(t_pixels[1], 0xFF102030u);
    EXPECT_EQ(t_pixels[2], 0u);
    EXPECT_EQ(t_pixels[3], 0xFF102030u);
    // A surface entirely past the mask is cleared.
    std::vector<uint32_t> t_beyond(4, 0xFFFFFFFFu);
    TQGRaster t_far{1, 2, 2, 8, t_beyond.data()};
    TQStackSurfaceApplyShapeMask(t_far, 10, 10, t_mask);
    for (uint32_t t_pixel : t_beyond)
        EXPECT_EQ(t_pixel, 0u);
}

}  // namespace

namespace
{

TEST(StackWindowShape, BitsAreSetWhereTheAlphaIsNotZero)
{
    // Two rows of ten pixels with a stride of 12: bits run from the lowest.
    const uint8_t kAlpha[24] = {0, 255, 1, 0, 0, 0, 0, 0, 128, 0, 7, 7,  //
                                255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 7, 7};
    uint8_t t_bits[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    TQStackWindowShapeBits(kAlpha, 10, 2, 12, t_bits);
    EXPECT_EQ(t_bits[0], 0x06);
    EXPECT_EQ(t_bits[1], 0x01);
    EXPECT_EQ(t_bits[2], 0xFF);
    EXPECT_EQ(t_bits[3], 0x02);
}

}  // namespace
