/*
 * Checks mask blurring at two levels: TQGBlurMask, which grows the bounds, spreads and then blurs,
 * and TQGBoxBlurPass, the one-dimensional step with its window and transposition. SourceMask
 * supplies input whose rows carry a padding byte, so confusing width with stride shows up as a
 * wrong pixel. Blurred frees the output image when it goes out of scope, and Picture turns such an
 * output into text for exact comparison.
 */
#include "graphics/blur.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A mask of width × height at (left, top), rows padded to width + 1 bytes.
struct SourceMask
{
    // Owns the bytes that mask.image points to. A copied SourceMask would still point into the
    // original's bytes.
    std::vector<uint8_t> pixels;
    TQGMask mask;

    // rows holds width × height bytes without padding. For a 3 × 2 mask the stride is 4, so pixel
    // (1, 1) comes from rows[4] and lands at pixels[5].
    SourceMask(int32_t left, int32_t top, uint32_t width, uint32_t height, std::vector<uint8_t> rows)
        : pixels(size_t(width + 1) * height, 0x5a)
    {
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                pixels[y * (width + 1) + x] = rows[y * width + x];
        // Right and bottom are exclusive: left 4 and width 3 give right 7.
        mask = TQGMask{pixels.data(), left, top, left + int32_t(width), top + int32_t(height), width + 1, kTQGMaskFormatEightBit};
    }
};

// Owns the blurred mask.
struct Blurred
{
    // Zeroed at the start, so the destructor does not see a stray pointer when no image was
    // produced.
    TQGMask mask{};
    ~Blurred() { TQGMaskFreeImage(mask.image); }
    uint32_t Width() const { return uint32_t(mask.right - mask.left); }
    uint32_t Height() const { return uint32_t(mask.bottom - mask.top); }
    uint8_t At(uint32_t x, uint32_t y) const { return mask.image[y * mask.row_bytes + x]; }
};

TEST(BlurTest, ZeroRadiiCopyTheMask)
{
    SourceMask t_source(4, 5, 3, 2, {1, 2, 3, 4, 5, 6});
    Blurred t_out;
    ASSERT_TRUE(TQGBlurMask(t_source.mask, 0, 0, 0.5f, 0.5f, t_out.mask));
    EXPECT_EQ(4, t_out.mask.left);
    EXPECT_EQ(5, t_out.mask.top);
    EXPECT_EQ(7, t_out.mask.right);
    EXPECT_EQ(7, t_out.mask.bottom);
    // The output rows are packed to 3 bytes, so the padding byte of the source must not have been
    // copied.
    ASSERT_EQ(3u, t_out.mask.row_bytes);
    EXPECT_EQ(kTQGMaskFormatEightBit, t_out.mask.format);
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 3; x++)
            EXPECT_EQ(y * 3 + x + 1, t_out.At(x, y));
}

TEST(BlurTest, BoundsGrowBySpreadAndBlur)
{
    struct Case
    {
        // The radius and the spread fraction for each axis: 1 is all spread, 0 is all blur.
        float rx, ry, fx, fy;
        int32_t grow_x, grow_y;
    };
    const Case kCases[] = {
        {10, 0, 0.5f, 0, 10, 0},
        {1000, 2, 1, 1, 1000, 2},  // spread capped at 254, the rest blurred
        {3.2f, 3.2f, 0, 0.5f, 4, 4},
        // A mirrored or rotated context hands in negative radii.
        {-10, -6, 0.5f, 0.5f, 10, 6},
    };
    for (const Case &t_case : kCases)
    {
        // A source without an image asks for the bounds alone: the call succeeds, fills in the
        // mask's edges and allocates nothing.
        TQGMask t_source{nullptr, 10, 20, 15, 22, 5, kTQGMaskFormatEightBit};
        TQGMask t_out{};
        ASSERT_TRUE(TQGBlurMask(t_source, t_case.rx, t_case.ry, t_case.fx, t_case.fy, t_out));
        EXPECT_EQ(nullptr, t_out.image);
        EXPECT_EQ(10 - t_case.grow_x, t_out.left) << t_case.rx;
        EXPECT_EQ(15 + t_case.grow_x, t_out.right) << t_case.rx;
        EXPECT_EQ(20 - t_case.grow_y, t_out.top) << t_case.ry;
        EXPECT_EQ(22 + t_case.grow_y, t_out.bottom) << t_case.ry;
        // The 5 columns grow on both sides; a radius of 3.2 rounds up to 4 and gives 5 + 2 × 4 =
        // 13.
        EXPECT_EQ(uint32_t(5 + 2 * t_case.grow_x), t_out.row_bytes);
    }
}

std::vector<std::string> Picture(const Blurred &blurred)
{
    std::vector<std::string> t_rows;
    for (uint32_t y = 0; y < blurred.Height(); y++)
    {
        std::string t_row;
        // A partly covered pixel becomes '?', so a picture without one also proves that no value
        // lies between 0 and 255.
        for (uint32_t x = 0; x < blurred.Width(); x++)
            t_row += blurred.At(x, y) == 255 ? '#' : blurred.At(x, y) == 0 ? '.' : '?';
        t_rows.push_back(t_row);
    }
    return t_rows;
}

TEST(BlurTest, SpreadMakesADiscOfADot)
{
    const std::vector<std::string> kDisc = {
        ".......",
        ".#####.",
        ".#####.",
        ".#####.",
        ".#####.",
        ".#####.",
        ".......",
    };
    // Negative radii spread the same.
    for (float t_radius : {3.0f, -3.0f})
    {
        // The dot fills x 10 to 11, so radius 3 gives bounds from 7 to 14. Offset (2, 2) is 2.83
        // away and is filled; (3, 0) is exactly 3 away and is not.
        SourceMask t_source(10, 10, 1, 1, {255});
        Blurred t_out;
        ASSERT_TRUE(TQGBlurMask(t_source.mask, t_radius, t_radius, 1, 1, t_out.mask));
        EXPECT_EQ(7, t_out.mask.left);
        EXPECT_EQ(14, t_out.mask.bottom);
        EXPECT_EQ(kDisc, Picture(t_out));
    }
}

// With one spread radius 0 the dilation runs along the other axis instead of
// emptying the mask.
TEST(BlurTest, SpreadAlongOneAxis)
{
    // The one set pixel is 9, yet it shows as 255: the spread takes a pixel that is not zero as
    // full. It moves to x = 1 + 3 = 4 and reaches 2 either way, filling 2 to 6.
    SourceMask t_source(0, 0, 2, 2, {0, 9, 0, 0});
    Blurred t_row;
    ASSERT_TRUE(TQGBlurMask(t_source.mask, 3, 0, 1, 1, t_row.mask));
    EXPECT_EQ((std::vector<std::string>{"..#####.", "........"}), Picture(t_row));

    Blurred t_column;
    ASSERT_TRUE(TQGBlurMask(t_source.mask, 0, 2, 1, 1, t_column.mask));
    EXPECT_EQ((std::vector<std::string>{"..", ".#", ".#", ".#", "..", ".."}), Picture(t_column));
}

TEST(BlurTest, BlurOfADotIsSymmetric)
{
    SourceMask t_source(0, 0, 1, 1, {255});
    Blurred t_out;
    // Fraction 0 leaves the whole radius to the blur. One pixel grows by 4 on each side to 9 × 9,
    // with the dot at (4, 4).
    ASSERT_TRUE(TQGBlurMask(t_source.mask, 4, 4, 0, 0, t_out.mask));
    ASSERT_EQ(9u, t_out.Width());
    ASSERT_EQ(9u, t_out.Height());
    uint8_t t_centre = t_out.At(4, 4);
    EXPECT_GT(t_centre, 0);
    for (uint32_t y = 0; y < 9; y++)
        for (uint32_t x = 0; x < 9; x++)
        {
            EXPECT_EQ(t_out.At(x, y), t_out.At(8 - x, y)) << x << "," << y;
            EXPECT_EQ(t_out.At(x, y), t_out.At(x, 8 - y)) << x << "," << y;
            EXPECT_LE(t_out.At(x, y), t_centre);
        }
    // Falls off towards the corner.
    EXPECT_GT(t_out.At(4, 4), t_out.At(3, 4));
    EXPECT_GT(t_out.At(3, 4), t_out.At(2, 4));
}

TEST(BlurTest, BoxPassWindowsAndTransposes)
{
    struct Case
    {
        uint32_t left, right;
        std::vector<uint8_t> expected;
    };
    const uint8_t kDot[] = {255};
    // The output is padded on both sides by the larger reach, so {1, 0} and {0, 1} both give 1 + 2
    // × 1 = 3 pixels, and the dot's share falls on opposite sides. Two pixels share 255, and 127.5
    // truncates to 127.
    const Case kCases[] = {
        {1, 0, {127, 127, 0}},
        {0, 1, {0, 127, 127}},
        {1, 1, {84, 84, 84}},  // fixed-point scale: 255 / 3 truncates below 85
        {0, 0, {255}},
    };
    for (const Case &t_case : kCases)
    {
        // Filled with a value that no case expects, so a byte the pass fails to write is noticed.
        std::vector<uint8_t> t_out(t_case.expected.size(), 0xee);
        EXPECT_EQ(t_case.expected.size(), TQGBoxBlurPass(kDot, 1, t_out.data(), t_case.left, t_case.right, 1, 1, false));
        EXPECT_EQ(t_case.expected, t_out);
    }

    // The window grows, slides and shrinks over a longer row.
    const uint8_t kRamp[] = {10, 20, 30, 40};
    std::vector<uint8_t> t_slid(6);
    // The window sums are 10, 30, 60, 90, 70 and 40. Divided by 3 in truncating fixed point, an
    // exact 10 comes out as 9.
    EXPECT_EQ(6u, TQGBoxBlurPass(kRamp, 4, t_slid.data(), 1, 1, 4, 1, false));
    EXPECT_EQ((std::vector<uint8_t>{3, 9, 19, 29, 23, 13}), t_slid);

    // A window longer than the row holds still.
    const uint8_t kPair[] = {30, 60};
    std::vector<uint8_t> t_wide(8);
    // The window is 7 wide over 2 pixels. Its sum is 30, then 90 for six positions, then 60, which
    // gives 4, 12 and 8.
    EXPECT_EQ(8u, TQGBoxBlurPass(kPair, 2, t_wide.data(), 3, 3, 2, 1, false));
    EXPECT_EQ((std::vector<uint8_t>{4, 12, 12, 12, 12, 12, 12, 8}), t_wide);

    const uint8_t kSquare[] = {10, 20, 99, 30, 40, 99};
    std::vector<uint8_t> t_transposed(4);
    // Reach 0 leaves the values alone, so only the transposition shows. The stride is 3, and the
    // 99s are padding that must not appear.
    EXPECT_EQ(2u, TQGBoxBlurPass(kSquare, 3, t_transposed.data(), 0, 0, 2, 2, true));
    EXPECT_EQ((std::vector<uint8_t>{10, 30, 20, 40}), t_transposed);
}

TEST(BlurTest, EmptySourceFails)
{
    uint8_t t_byte = 255;
    // Left equals right, so the mask is one row high but has no columns.
    TQGMask t_source{&t_byte, 5, 5, 5, 6, 1, kTQGMaskFormatEightBit};
    TQGMask t_out{};
    EXPECT_FALSE(TQGBlurMask(t_source, 0, 0, 0, 0, t_out));
    EXPECT_EQ(nullptr, t_out.image);
    // The bounds are filled in even though the call fails.
    EXPECT_EQ(5, t_out.left);
}

}  // namespace
