// The GIF reader and writer: colour maps, transparency and frames.
#include "engine/objects/image/formats/image-formats.h"

#include "engine/runtime/colour.h"
#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// Checks the GIF reader and writer against exact bytes, known pixels and ImageMagick's output.
// MakeRaster() and WriteGIF() turn typed colours and indices into a file, which the tests decode,
// in places after patching header or frame bytes at fixed offsets. TwoFrames() joins two such
// files into one animation, cutting each from its control extension to just before the trailer.
// The last test lowers the decode limit, a setting that outlives it, and puts the old value back.
RasterOwner MakeRaster(uint32_t width, uint32_t height, std::vector<TQColor> colours, uint32_t transparent,
                       std::vector<uint8_t> indices)
{
    RasterOwner t_raster;
    EXPECT_TRUE(TQImageIndexedCreate(width, height, t_raster.raster));
    for (size_t i = 0; i < colours.size(); i++)
        t_raster->colors[i] = colours[i];
    t_raster->colorCount = uint32_t(colours.size());
    t_raster->transparentIndex = transparent;
    // One block copy fills the raster, so indices holds rows of width bytes with no padding and
    // must not be longer than width x height.
    memcpy(t_raster->pixels, indices.data(), indices.size());
    return t_raster;
}

TQColor Colour(uint8_t r, uint8_t g, uint8_t b)
{
    TQColor t_colour = {};
    // Times 257 puts the byte in both halves of the 16-bit channel: 10 becomes 0x0A0A and 255
    // becomes 0xFFFF, the full range.
    t_colour.red = uint16_t(r * 257);
    t_colour.green = uint16_t(g * 257);
    t_colour.blue = uint16_t(b * 257);
    return t_colour;
}

Bytes WriteGIF(const TQImageIndexed *raster)
{
    Bytes t_gif;
    uint32_t t_count = 0;
    EXPECT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageIndexedWriteGIF(raster, s, c); }, t_gif, &t_count));
    EXPECT_EQ(t_count, t_gif.size());
    return t_gif;
}

TEST(ImageGIF, WritesMapOfPowerOfTwoAndNoExtensionWithoutTransparency)
{
    RasterOwner t_raster = MakeRaster(2, 2, {Colour(255, 0, 0), Colour(0, 255, 0), Colour(0, 0, 255)},
                                      kTQImageNoTransparentIndex, {0, 1, 2, 1});
    Bytes t_gif = WriteGIF(t_raster.raster);
    // 0x91 has the map bit set and 1 in its low three bits, for 2^(1+1) = 4 entries. The three
    // colours are therefore padded with a black fourth, and the image separator follows at once,
    // with no 0x21 block between.
    const Bytes t_head = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 2, 0, 0x91, 0, 0,
                          255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, ','};
    ASSERT_GE(t_gif.size(), t_head.size());
    EXPECT_EQ(Bytes(t_gif.begin(), t_gif.begin() + long(t_head.size())), t_head);
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_gif, t_frames));
    ASSERT_EQ(t_frames.count, 1u);
    EXPECT_EQ(PixelsOf(t_frames.bitmap()),
              (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00}));
    EXPECT_EQ(t_frames.frames[0].duration, 0u);
}

TEST(ImageGIF, TransparentIndexWritesWhiteEntryAndControlExtension)
{
    RasterOwner t_raster = MakeRaster(2, 1, {Colour(10, 20, 30), Colour(1, 2, 3)}, 1, {0, 1});
    Bytes t_gif = WriteGIF(t_raster.raster);
    // The entry at the transparent index is written as 255, 255, 255 instead of the raster's 1, 2,
    // 3. The control extension needs version 89a; its flags byte of 1 says that the index after
    // the delay is transparent.
    const Bytes t_head = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 10, 20, 30, 255, 255, 255,
                          0x21, 0xF9, 4, 1, 0, 0, 1, 0, ','};
    ASSERT_GE(t_gif.size(), t_head.size());
    EXPECT_EQ(Bytes(t_gif.begin(), t_gif.begin() + long(t_head.size())), t_head);
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_gif, t_frames));
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{0xFF0A141E, 0}));
    EXPECT_TRUE(t_frames.bitmap()->hasTransparency);
}

TEST(ImageGIF, BitmapWriterReducesToIndices)
{
    BitmapOwner t_bitmap(MakeBitmap(3, 1, {0xFFFF0000, 0, 0xFF0000FF}));
    Bytes t_gif;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteGIF(t_bitmap.bitmap, false, s, c); }, t_gif));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_gif, t_frames));
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{0xFFFF0000, 0, 0xFF0000FF}));
}

TEST(ImageGIF, FramesComposeLikeImageMagickForDisposalsOneToThree)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    ASSERT_TRUE(RunTool("convert -size 12x10 xc:'#ff0000' " + t_folder / "a.gif"));
    ASSERT_TRUE(RunTool("convert -size 5x4 xc:'#00ff00' -fill none -draw 'color 1,1 reset' -transparent none "
                        "-fill '#00ff00' -draw 'point 0,0' " + t_folder / "b.gif"));
    ASSERT_TRUE(RunTool("convert -size 6x3 pattern:checkerboard -colors 2 -transparent white " +
                        t_folder / "c.gif"));
    ASSERT_TRUE(RunTool("convert -size 4x4 xc:'#0000ff' " + t_folder / "d.gif"));
    // Delay and disposal are settings that hold for later images until changed, so the last image
    // also has disposal None, and all five last 10 hundredths of a second, the 100 ms expected
    // below.
    std::string t_path = t_folder / "anim.gif";
    // Frames 2-4 with transparent pixels over the canvas.
    ASSERT_TRUE(RunTool("convert -delay 10 -dispose None " + t_folder / "a.gif" + " -dispose Background -page +2+1 " +
                        t_folder / "b.gif" + " -dispose Previous -page +4+3 " + t_folder / "c.gif" +
                        " -dispose None -page +5+5 " + t_folder / "c.gif" + " -page +1+2 " + t_folder / "d.gif" +
                        " " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    ASSERT_EQ(t_frames.count, 5u);
    Bytes t_theirs = ConvertToRGBA(t_path, "-coalesce");
    size_t t_frame_bytes = 12 * 10 * 4;
    // The raw output is five full canvases end to end, 480 bytes each; the size is asserted first
    // because the slices below take iterators into it.
    ASSERT_EQ(t_theirs.size(), 5 * t_frame_bytes);
    for (uint32_t i = 0; i < t_frames.count; i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(t_frames.frames[i].duration, 100u);
        Bytes t_frame(t_theirs.begin() + long(i * t_frame_bytes), t_theirs.begin() + long((i + 1) * t_frame_bytes));
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap(i)), t_frame));
    }
}

TEST(ImageGIF, InterlacedRowsArePlaced)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_path = t_folder / "i.gif";
    // 19 rows split unevenly over the four passes (3, 2, 5 and 9 rows), so a wrong start or step
    // would misplace rows.
    ASSERT_TRUE(RunTool("convert -size 9x19 gradient:red-blue -colors 32 -interlace GIF " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path)));
}

// Two frames of one pixel's screen: red, then a transparent pixel.
Bytes TwoFrames(uint8_t disposal)
{
    RasterOwner t_raster = MakeRaster(1, 1, {Colour(255, 0, 0), Colour(0, 0, 0)}, 1, {0});
    Bytes t_gif = WriteGIF(t_raster.raster);
    // The file's one frame, from its control extension to its data's end.
    auto t_start = std::find(t_gif.begin(), t_gif.end(), 0x21);
    Bytes t_frame(t_start, t_gif.end() - 1);
    Bytes t_second = t_frame;
    // Disposal sits just above the transparency bit: 2 gives 2 << 2 | 1 = 9.
    t_frame[3] = uint8_t(disposal << 2 | 1);
    // The second frame is index 1: transparent.
    RasterOwner t_clear = MakeRaster(1, 1, {Colour(255, 0, 0), Colour(0, 0, 0)}, 1, {1});
    Bytes t_clear_gif = WriteGIF(t_clear.raster);
    auto t_clear_start = std::find(t_clear_gif.begin(), t_clear_gif.end(), 0x21);
    // Only the frame is taken from the second file. Its indices keep their meaning because both
    // rasters have the same two entries and so the same global map.
    t_second.assign(t_clear_start, t_clear_gif.end() - 1);
    Bytes t_out(t_gif.begin(), t_start);
    t_out.insert(t_out.end(), t_frame.begin(), t_frame.end());
    t_out.insert(t_out.end(), t_second.begin(), t_second.end());
    t_out.push_back(';');
    return t_out;
}

TEST(ImageGIF, DisposalDecidesWhatTransparentPixelsShow)
{
    struct Case
    {
        uint8_t disposal;
        uint32_t second;
    } t_cases[] = {
        {0, 0},           // compose off: transparent writes 0 even over colour
        {1, 0xFFFF0000},  // do not dispose: the canvas shows
        {2, 0},           // restored to background
        {3, 0},           // restored to the canvas before the first frame
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.disposal));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(TwoFrames(t_case.disposal), t_frames));
        ASSERT_EQ(t_frames.count, 2u);
        // Disposal acts after a frame has been shown, so the first frame is red in each case.
        EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(0), 0, 0), 0xFFFF0000u);
        EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(1), 0, 0), t_case.second);
    }
}

TEST(ImageGIF, MendedFaults)
{
    RasterOwner t_raster = MakeRaster(2, 2, {Colour(255, 0, 0), Colour(0, 255, 0)}, kTQImageNoTransparentIndex,
                                      {0, 1, 1, 0});
    Bytes t_gif = WriteGIF(t_raster.raster);
    // Without any colour map every index writes 0.
    Bytes t_no_map = t_gif;
    // The flag and the map's two 3-byte entries go together; with only the flag cleared, the map
    // would be read as blocks.
    t_no_map[10] &= 0x7F;
    t_no_map.erase(t_no_map.begin() + 13, t_no_map.begin() + 19);
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_no_map, t_frames));
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{0, 0, 0, 0}));

    // A frame outside the screen is read but not drawn.
    Bytes t_outside = t_gif;
    auto t_descriptor = std::find(t_outside.begin() + 19, t_outside.end(), ',');
    ASSERT_NE(t_descriptor, t_outside.end());
    // Left 1 plus width 2 passes the 2-pixel screen, and the whole frame is dropped, not just the
    // column outside.
    t_descriptor[1] = 1;
    DecodedFrames t_outside_frames;
    ASSERT_TRUE(Decode(t_outside, t_outside_frames));
    EXPECT_EQ(PixelsOf(t_outside_frames.bitmap()), (std::vector<uint32_t>{0, 0, 0, 0}));

    // A screen beyond the decode limit is refused before any allocation.
    uint64_t t_limit = TQImageGetDecodeLimit();
    // The 2 x 2 screen is 4 pixels, one over the limit. Up to the restore there are only EXPECT
    // checks; a failed ASSERT would return early and leave the low limit to later tests.
    TQImageSetDecodeLimit(3);
    DecodedFrames t_refused;
    EXPECT_FALSE(Decode(t_gif, t_refused));
    // The frames of a file share the limit: two 1-pixel frames against 1.
    TQImageSetDecodeLimit(1);
    DecodedFrames t_two;
    EXPECT_FALSE(Decode(TwoFrames(1), t_two));
    TQImageSetDecodeLimit(t_limit);

    // Cut short: no frames.
    DecodedFrames t_cut;
    EXPECT_FALSE(Decode(Bytes(t_gif.begin(), t_gif.end() - 4), t_cut));
}

}  // namespace
