#include "engine/render/inks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace
{

uint32_t CombineOne(TQPixelCombiner combiner, uint32_t src, uint32_t dst, uint8_t opacity = 255)
{
    combiner(&dst, 4, &src, 4, 1, 1, opacity);
    return dst;
}

struct InkCase
{
    uint8_t ink;
    uint32_t src;
    uint32_t dst;
    uint8_t opacity;
    uint32_t expected;
};

// Worked through the formulas by hand.
const InkCase kOpaqueCases[] = {
    // Unpremultiplied to 0x7f, 0x3f, 0x1f, ORed with 0, mixed by 128.
    {7, 0x80402010, 0xff000000, 255, 0xff402010},
    // 255 * 127 / 255 on every channel.
    {26, 0x12345678, 0xffffffff, 128, 0x7f7f7f7f},
    {33, 0x12345678, 0xffffffff, 128, 0x7f7f7f7f},
    {26, 0x12345678, 0xffffffff, 255, 0x00000000},
    // subPin: S - D held at 0.
    {21, 0xff100000, 0xff000000, 255, 0xff100000},
    {21, 0xff000000, 0xff100000, 255, 0xff000000},
    // transparent: opaque black paints black; half-transparent black keeps the
    // colour and raises the alpha to the source-over alpha.
    {22, 0xff000000, 0x80406080, 255, 0xff000000},
    {22, 0x80000000, 0x80406080, 255, 0xc0406080},
    // An old ink with a fully transparent source leaves everything.
    {7, 0x00ffffff, 0x40102030, 255, 0x40102030},
    {3, 0x00000000, 0x40102030, 255, 0x40102030},
    {3, 0x80400000, 0xff0000ff, 255, 0xff40007f},
    {3, 0xff808080, 0xff000000, 128, 0xff404040},
    // multiply: mul(d, 0) + mul(s, d) and the same on the alpha lane.
    {39, 0xff808080, 0xff808080, 255, 0xff404040},
    // screen on all four channels.
    {40, 0xff808080, 0xff808080, 255, 0xffc0c0c0},
    // exclusion with white turns the destination over; alpha byte 0.
    {49, 0xffffffff, 0xff204060, 255, 0x00dfbf9f},
    {48, 0xff204060, 0xff204060, 255, 0x00000000},
    {42, 0xff204060, 0xff402010, 255, 0x00202010},
    {43, 0xff204060, 0xff402010, 255, 0x00404060},
    // A source at half its alpha leaves soft light's colours as they were.
    {47, 0xfe7f7f7f, 0xff204060, 255, 0x00204060},
    {38, 0xff808080, 0xffa01010, 255, 0xffff9090},
    {32, 0x80000000, 0xffffffff, 255, 0x80808080},
    {34, 0x80000000, 0xffffffff, 255, 0x7f7f7f7f},
    {18, 0xff000000, 0xff80ff40, 255, 0xff407f20},
    {12, 0xff0f00ff, 0xff000000, 255, 0xfff0ff00},
};

TEST(Inks, OpaqueCombinersFollowTheirFormulas)
{
    for (const InkCase &c : kOpaqueCases)
        EXPECT_EQ(CombineOne(kTQInkCombiners[c.ink], c.src, c.dst, c.opacity), c.expected)
            << "ink " << int(c.ink) << " src " << std::hex << c.src << " dst " << c.dst;
}

const uint32_t kPixels[] = {0xff000000, 0xffffffff, 0x80402010, 0x00000000, 0x7f7f7f7f,
                            0xff123456, 0x40102030, 0xc0806040, 0x01010101, 0xfe7e0000};

TEST(Inks, OpacityZeroWritesNothing)
{
    for (uint32_t ink = 0; ink < kTQInkTableSize; ink++)
        for (uint32_t s : kPixels)
            for (uint32_t d : kPixels)
            {
                EXPECT_EQ(CombineOne(kTQInkCombiners[ink], s, d, 0), d) << ink;
                EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[ink], s, d, 0), d) << ink;
            }
}

TEST(Inks, SharedAndDestinationOnlyEntries)
{
    for (uint32_t s : kPixels)
        for (uint32_t d : kPixels)
            for (uint8_t k : {uint8_t(255), uint8_t(100)})
            {
                EXPECT_EQ(CombineOne(kTQInkCombiners[16], s, d, k), CombineOne(kTQInkCombiners[2], s, d, k));
                EXPECT_EQ(CombineOne(kTQInkCombiners[17], s, d, k), CombineOne(kTQInkCombiners[1], s, d, k));
                EXPECT_EQ(CombineOne(kTQInkCombiners[29], s, d, k), CombineOne(kTQInkCombiners[3], s, d, k));
                EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[3], s, d, k), CombineOne(kTQInkCombiners[3], s, d, k));
                EXPECT_EQ(CombineOne(kTQInkCombiners[28], s, d, k), d);
                EXPECT_EQ(CombineOne(kTQInkCombiners[30], s, d, k), d);
            }
    // The destination-only inks never read the source.
    uint32_t t_dst[2] = {0xffffffff, 0x80808080};
    kTQInkCombiners[26](t_dst, 4, nullptr, 0, 1, 2, 255);
    EXPECT_EQ(t_dst[0], 0u);
    EXPECT_EQ(t_dst[1], 0u);
}

TEST(Inks, PerChannelBlendModesLeaveAlphaZero)
{
    for (uint32_t ink = 41; ink <= 49; ink++)
        EXPECT_EQ(CombineOne(kTQInkCombiners[ink], 0xff336699, 0xff996633) >> 24, 0u) << ink;
}

TEST(Inks, RowsFollowTheirStrides)
{
    // A 2 x 2 block inside 3-wide rows: the third column stays untouched.
    std::vector<uint32_t> t_dst(6, 0xff000000);
    std::vector<uint32_t> t_src = {0xff0000ff, 0xff00ff00, 0x11111111, 0xffff0000, 0xffffffff, 0x22222222};
    kTQInkCombiners[3](t_dst.data(), 12, t_src.data(), 12, 2, 2, 255);
    EXPECT_EQ(t_dst, (std::vector<uint32_t>{0xff0000ff, 0xff00ff00, 0xff000000, 0xffff0000, 0xffffffff, 0xff000000}));
}

TEST(Inks, WithAlphaForms)
{
    // Over a transparent destination an old ink gives the source.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[7], 0x80402010, 0x00000000), 0x80402010u);
    // Over an opaque one it agrees with the opaque set.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[7], 0x80402010, 0xff000000), 0xff402010u);
    // Destination over keeps an opaque destination.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[30], 0xff123456, 0xff654321), 0xff654321u);
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[30], 0xff123456, 0x00000000), 0xff123456u);
    // Source in over half alpha.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[31], 0xffffffff, 0x80000000), 0x80808080u);
    // Blend modes build the union alpha.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[42], 0x80000000, 0x80000000) >> 24, 0xc0u);
    // Exclusion with white over a half-alpha black destination.
    EXPECT_EQ(CombineOne(kTQInkCombinersWithAlpha[49], 0xffffffff, 0x80000000), 0xffffffffu);
}

TEST(Inks, StraightSourceOver)
{
    EXPECT_EQ(CombineOne(TQCombineStraightSourceOver, 0x80ff0000, 0xff000000), 0xff800000u);
    EXPECT_EQ(CombineOne(TQCombineStraightSourceOver, 0x00ff0000, 0x12345678), 0x12345678u);
    EXPECT_EQ(CombineOne(TQCombineStraightSourceOver, 0xffff0000, 0xff000000, 128), 0xff800000u);
}

TEST(Inks, BlendModes)
{
    EXPECT_EQ(TQInkGetBlendMode(7), 35);
    EXPECT_EQ(TQInkGetBlendMode(46), 21);
    EXPECT_EQ(TQInkGetBlendMode(47), 20);
    EXPECT_EQ(TQInkGetBlendMode(50), 2);
    EXPECT_EQ(TQInkGetBlendMode(255), 2);
    for (uint32_t ink : {3u, 16u, 17u, 29u})
        EXPECT_EQ(TQInkGetBlendMode(ink), 2) << ink;
}

} // namespace
