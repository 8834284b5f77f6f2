// Raw image export: byte orders, packed indices and PNG data.
#include "engine/objects/image/formats/image-formats.h"
#include "foundation/data.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

TEST(ImageRawExport, FourByteOrders)
{
    // The second pixel has four different bytes, so any swapped pair of channels shows up in the
    // output. The packed code gives the same bytes as RGBA.
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0xFFFF0000, 0x80102030}));
    struct Case
    {
        uint32_t code;
        Bytes bytes;
    } t_cases[] = {
        {kTQImageExportARGB, {0xFF, 0xFF, 0, 0, 0x80, 0x10, 0x20, 0x30}},
        {kTQImageExportABGR, {0xFF, 0, 0, 0xFF, 0x80, 0x30, 0x20, 0x10}},
        {kTQImageExportRGBA, {0xFF, 0, 0, 0xFF, 0x10, 0x20, 0x30, 0x80}},
        {kTQImageExportBGRA, {0, 0, 0xFF, 0xFF, 0x30, 0x20, 0x10, 0x80}},
        {kTQImageExportPacked, {0xFF, 0, 0, 0xFF, 0x10, 0x20, 0x30, 0x80}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.code);
        Bytes t_out;
        uint32_t t_count = 0;
        ASSERT_TRUE(WriteToBytes([&](TQFileHandle *s, uint32_t &c) {
            return TQImageBitmapExportRaw(t_bitmap.bitmap, t_case.code, s, c);
        }, t_out, &t_count));
        EXPECT_EQ(t_out, t_case.bytes);
        // The count is in bytes, not pixels: 2 pixels of 4 bytes.
        EXPECT_EQ(t_count, 8u);
    }
}

TEST(ImageRawExport, PackedIndices)
{
    // The number of colours sets the bits per index: 1 for one colour, 2 for 3, 4 for 16 and 8 for
    // 17. The first index fills the highest bits and the last byte is padded with zeros. Three
    // colours with 0, 1, 2, 1, 2 give 00 01 10 01 = 0x19, then 10 and six zero bits = 0x80.
    struct Case
    {
        uint32_t colours;
        uint32_t width;
        std::vector<uint8_t> indices;
        Bytes bytes;
    } t_cases[] = {
        {1, 3, {0, 0, 0}, {0}},
        {3, 5, {0, 1, 2, 1, 2}, {0x19, 0x80}},
        {16, 3, {15, 1, 7}, {0xF1, 0x70}},
        {17, 2, {16, 3}, {16, 3}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.colours);
        RasterOwner t_raster;
        ASSERT_TRUE(TQImageIndexedCreate(t_case.width, 1, t_raster.raster));
        t_raster->colorCount = t_case.colours;
        // One row is enough to fill by a plain copy, since with height 1 the distance between rows
        // does not matter. The palette is left unset because the expected output holds indices
        // alone.
        memcpy(t_raster->pixels, t_case.indices.data(), t_case.width);
        Bytes t_out;
        ASSERT_TRUE(WriteToBytes([&](TQFileHandle *s, uint32_t &c) {
            return TQImageIndexedExportPacked(t_raster.raster, s, c);
        }, t_out));
        EXPECT_EQ(t_out, t_case.bytes);
    }
    // Partial alpha has no indices.
    BitmapOwner t_partial(MakeBitmap(1, 1, {0x80FFFFFF}));
    Bytes t_none;
    EXPECT_FALSE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPacked(t_partial.bitmap, s, c); }, t_none));
    BitmapOwner t_two(MakeBitmap(3, 1, {0xFFFF0000, 0xFF00FF00, 0xFFFF0000}));
    Bytes t_packed;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportPacked(t_two.bitmap, s, c); }, t_packed));
    // Red, green, red become indices 0, 1, 0 at one bit each: 010 and five zero bits = 0x40.
    EXPECT_EQ(t_packed, Bytes{0x40});
}

TEST(ImageRawExport, PNGData)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0x80FF0000, 0xFF00FF00}));
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQImageBitmapCopyPNGData(t_bitmap.bitmap, t_data));
    // The bytes are copied out before the data is released, as the pointer is good only while the
    // data lives.
    Bytes t_png(TQDataGetBytePtr(t_data), TQDataGetBytePtr(t_data) + TQDataGetLength(t_data));
    TQValueRelease(t_data);
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_png, t_frames));
    // The half-transparent red has to return as 0x80FF0000. Had the export written premultiplied
    // colour, its red would come back near 0x80.
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), PixelsOf(t_bitmap.bitmap));
}

}  // namespace
