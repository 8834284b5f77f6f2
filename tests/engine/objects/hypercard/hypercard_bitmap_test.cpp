// The BMAP row decoder, the block, icon and cursor records, and their
// conversion to 32-bit bitmaps.
#include "engine/objects/hypercard/hypercard-bitmap.h"

#include "engine/objects/hypercard/hypercard-support.h"
#include "tests/engine/objects/hypercard/hypercard-fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using hctest::Bytes;
using hctest::LogText;

// One decoder input with the rows and log text it must give. The test compares as many bytes as
// rows lists, so spare rows behind the picture are not looked at.
struct DecoderCase
{
    const char *what;
    Bytes data;
    uint32_t width, height;
    Bytes rows;
    const char *log;
};

// Repeats a byte pattern, not necessarily a full row: {0xFF} times 12 gives three black rows of 32
// pixels.
Bytes Repeat(std::initializer_list<uint8_t> p_row, size_t p_times)
{
    Bytes t_bytes;
    for (size_t i = 0; i < p_times; i++)
        t_bytes.insert(t_bytes.end(), p_row);
    return t_bytes;
}

TEST(HyperCardBitmapDecoder, DecodesTheOpcodeTable)
{
    // Pictures are 32 pixels wide, so a row is four bytes. For 12 AB 10 CD, 12 gives two zeros and
    // one literal, 10 no zeros and one literal: 00 00 AB CD. In the 8C case a set bit flips all
    // pixels from there on, so 80 00 01 00 becomes FF FF FE 00. Logged offsets count the bytes
    // already read: opcode 87 at index 1 is reported at offset 2.
    const DecoderCase kCases[] = {
        {"81 writes a white row", {0x81}, 32, 1, {0, 0, 0, 0}, ""},
        {"A3 sets three rows for 82", {0xA3, 0x82}, 32, 3, Repeat({0xFF}, 12), ""},
        {"83 stores a pattern byte, 84 takes the next", {0x83, 0xF0, 0x84}, 32, 2,
         {0xF0, 0xF0, 0xF0, 0xF0, 0x55, 0x55, 0x55, 0x55}, ""},
        {"12 writes two zero bytes and one literal", {0x12, 0xAB, 0x10, 0xCD}, 32, 1, {0x00, 0x00, 0xAB, 0xCD}, ""},
        {"00 is skipped before an opcode", {0x00, 0x82}, 32, 1, Repeat({0xFF}, 4), ""},
        {"8A XORs a completed row with the one above", {0x82, 0x8A, 0x40, 0x0F, 0x0F, 0x0F, 0x0F}, 32, 2,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xF0, 0xF0, 0xF0}, ""},
        {"a row written by 82 is never transformed", {0x8A, 0x82, 0x82}, 32, 2, Repeat({0xFF}, 8), ""},
        {"8B XORs with the row two above", {0x82, 0x81, 0x8B, 0x40, 0, 0, 0, 0}, 32, 3,
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"88 is a 16-pixel running XOR", {0x88, 0x40, 0x01, 0x02, 0x00, 0x00}, 32, 1, {0x01, 0x02, 0x01, 0x02}, ""},
        {"8C is a 1-pixel running XOR across bytes", {0x8C, 0x40, 0x80, 0x00, 0x01, 0x00}, 32, 1,
         {0xFF, 0xFF, 0xFE, 0x00}, ""},
        {"8E is a 2-pixel running XOR", {0x8E, 0x40, 0x80, 0x00, 0x00, 0x00}, 32, 1, Repeat({0xAA}, 4), ""},
        {"8F is an 8-pixel running XOR", {0x8F, 0x40, 0x01, 0x00, 0x00, 0x00}, 32, 1, Repeat({0x01}, 4), ""},
        {"85 copies the row above, white above the first", {0x85, 0x82, 0x85}, 32, 3,
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"C1 copies eight literal bytes, E1 writes sixteen zeros", {0xC1, 1, 2, 3, 4, 5, 6, 7, 8, 0xE1}, 32, 6,
         {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {"data ending early keeps the rows so far", {0x82}, 32, 3, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0},
         "Error: BMAP data ends at offset 1 line 1"},
        {"a literal cut by the end of the data", {0x40, 0x01}, 32, 1, {0, 0, 0, 0},
         "Error: BMAP data ends at offset 2 line 0"},
        {"an unknown opcode stops the decoding", {0x82, 0x87, 0x82}, 32, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         "Unknown BMAP opcode 87 at offset 2, line 1"},
        {"a run past the spare rows is cut at the buffer", {0xFF}, 32, 1, {0, 0, 0, 0},
         "Error: ran off end of image at offset 1 line 65"},
        {"rows past the picture land in the spare rows", {0xA4, 0x82}, 32, 2, Repeat({0xFF}, 8),
         "Error: ran off end of image at offset 2 line 4"},
    };
    for (const DecoderCase &t_case : kCases)
    {
        SCOPED_TRACE(t_case.what);
        // Patterns and log outlive a call, so both are reset for each case. The case with 84
        // relies on it: its second row, 55, comes from the initial pattern table.
        TQHyperCardBitmapResetPatterns();
        TQHyperCardSetLog(nullptr);
        uint8_t *t_rows = nullptr;
        // Decoding succeeds even for the cases that log an error; rows not reached are expected to
        // be zero. The decoder allocates the rows and the caller releases them with free.
        ASSERT_TRUE(TQHyperCardBitmapDecode(t_case.data.data(), t_case.data.data() + t_case.data.size(), t_case.width,
                                            t_case.height, t_rows));
        EXPECT_EQ(Bytes(t_rows, t_rows + t_case.rows.size()), t_case.rows);
        EXPECT_EQ(LogText(), t_case.log);
        free(t_rows);
    }
}

TEST(HyperCardBitmapDecoder, PatternMemoryOutlivesOneBitmap)
{
    TQHyperCardBitmapResetPatterns();
    const uint8_t kStore[] = {0x83, 0x3C};
    const uint8_t kUse[] = {0x84};
    uint8_t *t_rows = nullptr;
    // Opcode 83 stores 3C in the first pattern slot and writes it as a row.
    ASSERT_TRUE(TQHyperCardBitmapDecode(kStore, kStore + 2, 32, 1, t_rows));
    free(t_rows);
    // The index starts at 0 again; the stored byte stays.
    ASSERT_TRUE(TQHyperCardBitmapDecode(kUse, kUse + 1, 32, 1, t_rows));
    EXPECT_EQ(t_rows[0], 0x3C);
    free(t_rows);
    // Restores the initial patterns, so that the stored 3C does not reach a later test.
    TQHyperCardBitmapResetPatterns();
}

TEST(HyperCardBitmapRecord, ReadsABlockAtThirtyTwoPixelBoundaries)
{
    // The reader takes the format from this global, so it must agree with the format given to
    // BitmapBlock below.
    g_hypercard_format = 2;
    TQHyperCardSetLog(nullptr);
    // One literal row of eight bytes; the black row added next is coded as a single 82.
    Bytes t_image_rows = Repeat({0x80, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 1);
    t_image_rows.insert(t_image_rows.end(), 8, 0xFF);
    // The edges 5 and 40 are widened to 0 and 64, which is why the rows are eight bytes long. Top
    // 4 and bottom 6 are kept, giving y 4 and height 2.
    Bytes t_block = hctest::BitmapBlock(2, 77, {0, 0, 0, 0}, {4, 5, 6, 40}, {},
                                        hctest::EncodeRows(t_image_rows, 8));
    TQHyperCardBitmap t_bitmap;
    TQHyperCardBitmapReadBlock(t_bitmap, t_block.data(), t_block.size());
    EXPECT_EQ(t_bitmap.id, 77u);
    EXPECT_EQ(t_bitmap.image_rect.x, 0);
    EXPECT_EQ(t_bitmap.image_rect.y, 4);
    EXPECT_EQ(t_bitmap.image_rect.width, 64);
    EXPECT_EQ(t_bitmap.image_rect.height, 2);
    // The empty mask rectangle comes with no codes, and no mask is allocated for it.
    EXPECT_EQ(t_bitmap.mask_bits, nullptr);
    ASSERT_NE(t_bitmap.image_bits, nullptr);
    EXPECT_EQ(Bytes(t_bitmap.image_bits, t_bitmap.image_bits + 16), t_image_rows);
    EXPECT_EQ(LogText(), "");
}

TEST(HyperCardBitmapRecord, MaskDataPastItsBlockIsLoggedAndSkipped)
{
    g_hypercard_format = 1;
    TQHyperCardSetLog(nullptr);
    Bytes t_block = hctest::BitmapBlock(1, 9, {0, 0, 1, 32}, {0, 0, 1, 32}, {0x82}, {0x82});
    // Overwrites the mask length, at 52 in format 1. The block is just 60 + 1 + 1 = 62 bytes long,
    // so 5,000 runs far past its end.
    hctest::Put32(t_block, 52, 5000);
    TQHyperCardBitmap t_bitmap;
    TQHyperCardBitmapReadBlock(t_bitmap, t_block.data(), t_block.size());
    // The image is dropped along with the mask, since its codes start where the mask's end.
    EXPECT_EQ(t_bitmap.image_bits, nullptr);
    EXPECT_EQ(t_bitmap.mask_bits, nullptr);
    EXPECT_EQ(LogText(), "Error: BMAP id 9 mask data of 5000 bytes runs past its section");
}

TEST(HyperCardBitmapRecord, CursorHotSpotIsVerticalFirst)
{
    Bytes t_cursor(64, 0);
    // Behind 32 bytes of image and 32 of mask come two big-endian words, vertical 3 and then
    // horizontal 5.
    t_cursor.insert(t_cursor.end(), {0x00, 0x03, 0x00, 0x05});
    TQHyperCardBitmapResetLayout();
    TQHyperCardBitmap t_bitmap;
    ASSERT_TRUE(TQHyperCardBitmapReadCursor(t_bitmap, t_cursor.data(), t_cursor.size()));
    EXPECT_EQ(t_bitmap.x_hot, 5);
    EXPECT_EQ(t_bitmap.y_hot, 3);
    EXPECT_EQ(t_bitmap.image_rect.width, 16);
    // One byte short of the full 68, so the hot spot is incomplete and the record is refused.
    EXPECT_FALSE(TQHyperCardBitmapReadCursor(t_bitmap, t_cursor.data(), 67));
}

TEST(HyperCardBitmapRecord, IconsAreLaidOutInRowsOfSixteen)
{
    Bytes t_icon(128, 0);
    // The layout position carries over from one record to the next, so it is set back for the
    // first icon to land at x 0.
    TQHyperCardBitmapResetLayout();
    TQRectangle t_rects[17];
    for (TQRectangle &t_rect : t_rects)
    {
        TQHyperCardBitmap t_bitmap;
        ASSERT_TRUE(TQHyperCardBitmapReadIcon(t_bitmap, t_icon.data(), t_icon.size()));
        t_rect = t_bitmap.image_rect;
    }
    // Icons are 32 pixels apart: number 15 is at 15 * 32 = 480 and ends the row, and number 16
    // starts the next one at x 0, y 32.
    EXPECT_EQ(t_rects[1].x, 32);
    EXPECT_EQ(t_rects[15].x, 480);
    EXPECT_EQ(t_rects[16].x, 0);
    EXPECT_EQ(t_rects[16].y, 32);
    EXPECT_EQ(t_rects[16].width, 32);
}

TEST(HyperCardBitmapImage, AnIconIsOpaqueOnlyWhereBlack)
{
    Bytes t_icon(128, 0);
    // The top bit of the first byte is the pixel at 0, 0.
    t_icon[0] = 0x80;
    TQHyperCardBitmapResetLayout();
    TQHyperCardBitmap t_bitmap;
    ASSERT_TRUE(TQHyperCardBitmapReadIcon(t_bitmap, t_icon.data(), t_icon.size()));
    TQImageBitmap *t_pixels = nullptr;
    TQRectangle t_rect{};
    ASSERT_TRUE(TQHyperCardBitmapToBitmap(t_bitmap, t_pixels, t_rect));
    EXPECT_EQ(t_pixels->width, 32u);
    // Pixels read as alpha, red, green, blue: a set bit is opaque black, and a clear one is fully
    // transparent, not white.
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 0, 0), 0xFF000000u);
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 1, 0), 0x00000000u);
    EXPECT_TRUE(t_pixels->hasTransparency);
    TQImageBitmapDestroy(t_pixels);
}

TEST(HyperCardBitmapImage, MaskAndImageMeetInTheirUnion)
{
    // Mask 0..32 x 0..2 all set; image 32..64 x 1..2 with its first pixel black.
    TQHyperCardBitmap t_bitmap;
    // The fields are x, y, width and height, so the image covers 32 to 64 across and the single
    // row 1.
    t_bitmap.mask_rect = TQRectangle{0, 0, 32, 2};
    t_bitmap.image_rect = TQRectangle{32, 1, 32, 1};
    // Bits are packed in rows of width / 8 bytes: the mask needs 4 * 2 = 8, the image 4 * 1 = 4.
    t_bitmap.mask_bits = static_cast<uint8_t *>(malloc(8));
    memset(t_bitmap.mask_bits, 0xFF, 8);
    t_bitmap.image_bits = static_cast<uint8_t *>(calloc(4, 1));
    t_bitmap.image_bits[0] = 0x80;
    TQImageBitmap *t_pixels = nullptr;
    TQRectangle t_rect{};
    ASSERT_TRUE(TQHyperCardBitmapToBitmap(t_bitmap, t_pixels, t_rect));
    // The result spans both rectangles, 0 to 64 by 0 to 2. The image's first pixel therefore lies
    // at 32, 1 in it, not at 0, 0.
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.width, 64);
    EXPECT_EQ(t_rect.height, 2);
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 0, 0), 0xFFFFFFFFu);   // mask only: white
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 32, 1), 0xFF000000u);  // image: black
    EXPECT_EQ(TQImageBitmapGetPixel(t_pixels, 33, 1), 0x00000000u);  // neither
    TQImageBitmapDestroy(t_pixels);

    TQHyperCardBitmap t_mask_only;
    // A mask without image bits is not enough for a bitmap, so the conversion returns false.
    t_mask_only.mask_rect = TQRectangle{0, 0, 32, 1};
    t_mask_only.mask_bits = static_cast<uint8_t *>(calloc(4, 1));
    EXPECT_FALSE(TQHyperCardBitmapToBitmap(t_mask_only, t_pixels, t_rect));
}

}  // namespace
