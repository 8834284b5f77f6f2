// The netpbm reader and writers: binary and text forms and refused files.
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-netpbm.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// Decode and ConvertToRGBA read the same bytes, so a mismatch points to the decoder and not to how
// the picture was made.
TEST(ImageNetPBM, DecodesLikeTheTools)
{
    REQUIRE_TOOL("convert");
    REQUIRE_TOOL("pamdepth");
    REQUIRE_TOOL("pnmtoplainpnm");
    TempFolder t_folder;
    std::string t_base = t_folder / "base.png";
    ASSERT_TRUE(RunTool("convert -size 11x7 gradient:'#ff2000-#0040ff' -fill '#30c060' -draw 'point 3,3' " + t_base));
    struct Case
    {
        const char *name;
        std::string command;
        // Largest difference allowed per channel. It is 1 for 16-bit samples, where scaling to 8
        // bits may round either way.
        int tolerance;
    } t_cases[] = {
        {"P6", "convert " + t_base + " PPM:", 0},
        {"P5", "convert " + t_base + " -colorspace Gray PGM:", 0},
        {"P4", "convert " + t_base + " -monochrome PBM:", 0},
        {"P6 16-bit", "convert " + t_base + " -depth 16 PPM:", 1},
        {"P3", "convert " + t_base + " -compress none PPM:", 0},
        {"P2", "convert " + t_base + " -colorspace Gray -compress none PGM:", 0},
        {"P1", "convert " + t_base + " -monochrome -compress none PBM:", 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        std::string t_path = t_folder / "x.pnm";
        ASSERT_TRUE(RunTool(t_case.command + t_path));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), t_case.tolerance));
    }
    // Maximum values other than 255, raw and plain, made by the netpbm tools.
    std::string t_ppm = t_folder / "base.ppm";
    ASSERT_TRUE(RunTool("convert " + t_base + " PPM:" + t_ppm));
    // 1000 takes two bytes for each raw sample, 100 and 7 take one. A level such as 3 of 7 is
    // 109.3 on the 0 to 255 scale, hence the tolerance of 1 below.
    for (const char *t_maximum : {"1000", "100", "7"})
    {
        SCOPED_TRACE(t_maximum);
        std::string t_raw = t_folder / "raw.ppm", t_plain = t_folder / "plain.ppm";
        ASSERT_TRUE(RunTool(std::string("pamdepth ") + t_maximum + " " + t_ppm + " > " + t_raw));
        ASSERT_TRUE(RunTool("pnmtoplainpnm " + t_raw + " > " + t_plain));
        for (const std::string &t_path : {t_raw, t_plain})
        {
            DecodedFrames t_frames;
            ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
            EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), 1));
        }
    }
}

TEST(ImageNetPBM, TextForms)
{
    const uint32_t B = 0xFF000000, W = 0xFFFFFFFF;
    struct Case
    {
        const char *text;
        std::vector<uint32_t> pixels;
    } t_cases[] = {
        {"P1 2 2 1 0 0 1", {B, W, W, B}},
        {"P2\n# grey\n2 1 15 0 15", {B, W}},
        {"P2 2 1 1 0 1", {B, W}},
        {"P3 1 1 255 255 0 128", {0xFFFF0080}},
        {"P2 1 1 2#comment\n55 255", {W}},
        {"P2 2 1 0x0F 15 0", {W, B}},
        {"P5 2 1 1000\n\x03\xE8\x00\x00", {W, B}},
        {"P5 1 1 255  ", {0xFF202020}},
        {"P4\n9 1\n\x80\x80", {B, W, W, W, W, W, W, W, B}},
    };
    // In P1 and P4 a set bit is black; in the grey forms 0 is. A comment may even split a number:
    // 2, a comment and 55 read as 255. After the maximum of a raw file one white-space byte is
    // skipped, so the second space of the P5 case is the sample 0x20.
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.text);
        std::string t_text = t_case.text;
        // A C string ends at its first zero byte, which would drop the last sample. The 16 bytes
        // are 12 of header and two samples: 0x03E8 is 1000, the maximum, so white, then 0 for
        // black.
        if (t_text.rfind("P5 2 1 1000", 0) == 0)
            t_text = std::string("P5 2 1 1000\n\x03\xE8\x00\x00", 16);
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(BytesOfText(t_text), t_frames));
        EXPECT_EQ(PixelsOf(t_frames.bitmap()), t_case.pixels);
    }
}

TEST(ImageNetPBM, RefusedFiles)
{
    for (const char *t_text : {"P7 1 1 255 0", "P 1 1 1 1", "P2 0 1 255 0", "P2 1 1 65536 0", "P2 1 1 0 0",
                               "P2 1 1 15 16", "P2 1 1 15 -1", "P6 2 2 255\nabc", "P3 1 1 255 1 2", "P2 1 1 15 x",
                               "P2 -1 1 15 0", "P5 40000 1 255"})
    {
        SCOPED_TRACE(t_text);
        DecodedFrames t_frames;
        // The spaces end the last number of a text form. They do not complete the P6 case: 2 x 2
        // pixels need 12 bytes, while abc and 8 spaces make 11.
        EXPECT_FALSE(Decode(BytesOfText(std::string(t_text) + "        "), t_frames));
    }
}

TEST(ImageNetPBM, WritersAreExact)
{
    BitmapOwner t_bitmap(MakeBitmap(9, 1, {0xFF102030, 0, 0x80FFFFFF, 0, 0, 0, 0, 0, 0x01000000}));
    Bytes t_ppm;
    uint32_t t_count = 0;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPPM(t_bitmap.bitmap, s, c); }, t_ppm,
        &t_count));
    Bytes t_expected = BytesOfText("P6\n9 1\n255\n") + Bytes{0x10, 0x20, 0x30, 0, 0, 0, 255, 255, 255};
    t_expected.resize(t_expected.size() + 18, 0);
    EXPECT_EQ(t_ppm, t_expected);
    EXPECT_EQ(t_count, t_ppm.size());

    Bytes t_pbm;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPBMMask(t_bitmap.bitmap, s, c); }, t_pbm));
    // Any alpha above 0 sets a bit, with the leftmost pixel in the highest one. Columns 0 and 2
    // give 10100000, or 0xA0; column 8, with alpha 1, starts the second byte.
    EXPECT_EQ(t_pbm, BytesOfText("P4\n9 1\n") + Bytes({0xA0, 0x80}));

    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_ppm, t_frames));
    EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(), 0, 0), 0xFF102030u);
}

TEST(ImageNetPBM, PackedExpansion)
{
    uint8_t t_row[8] = {0xB4, 0x1E};
    // Source and target are one buffer, so packed bytes must be read before they are overwritten:
    // pixel 1 lands on the byte that holds pixels 4 to 7. With the high bits first, 0xB4 is 10 11
    // 01 00, giving 2, 3, 1, 0.
    TQExpandPackedPixels(t_row, t_row, 8, 2, true);
    EXPECT_EQ(Bytes(t_row, t_row + 8), (Bytes{2, 3, 1, 0, 0, 1, 3, 2}));
    uint8_t t_low[4] = {0x21, 0x43};
    TQExpandPackedPixels(t_low, t_low, 4, 4, false);
    EXPECT_EQ(Bytes(t_low, t_low + 4), (Bytes{1, 2, 3, 4}));
}

}  // namespace
