// The BMP reader: decoding, header fields and refused files.
#include "engine/objects/image/formats/image-bmp.h"
#include "engine/objects/image/formats/image-formats.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// Appends the low 16 bits, low byte first as BMP wants them: 0x1234 goes out as 34 12. Higher bits
// are dropped without notice.
void Put16(Bytes &x_bytes, uint32_t value)
{
    x_bytes.insert(x_bytes.end(), {uint8_t(value), uint8_t(value >> 8)});
}

// The low half goes first, so the four bytes come out little-endian. A negative side cast to
// uint32_t keeps its two's complement form: -2 becomes FE FF FF FF.
void Put32(Bytes &x_bytes, uint32_t value)
{
    Put16(x_bytes, value & 0xFFFF);
    Put16(x_bytes, value >> 16);
}

// Describes one bitmap and turns it into bytes. The defaults give a 1 by 1, 24-bit, uncompressed
// header. Nothing is validated here, so a test can set a field to a value the reader has to
// refuse.
struct DIB
{
    // 12 selects the short header with 16-bit sides and three-byte table entries. Other values use
    // the 40-byte field layout, zero-filled up to this size when it is larger.
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint32_t bits = 24;
    uint32_t compression = 0;
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> masks;
    std::vector<uint32_t> table;  // 0x00RRGGBB
    // Copied out untouched, so a test supplies the row padding itself: one 24-bit pixel takes
    // three bytes plus one to reach a multiple of four.
    Bytes pixels;
    uint16_t planes = 1;

    Bytes info() const
    {
        Bytes t_out;
        Put32(t_out, headerSize);
        if (headerSize == 12)
        {
            Put16(t_out, uint32_t(width));
            Put16(t_out, uint32_t(height));
            Put16(t_out, planes);
            Put16(t_out, bits);
        }
        else
        {
            Put32(t_out, uint32_t(width));
            Put32(t_out, uint32_t(height));
            Put16(t_out, planes);
            Put16(t_out, bits);
            Put32(t_out, compression);
            // This zero and the next two are the image size and the two resolutions. The reader
            // has to work out the pixel size from the other fields.
            Put32(t_out, 0);
            Put32(t_out, 0);
            Put32(t_out, 0);
            Put32(t_out, colorsUsed);
            Put32(t_out, 0);
            // Does nothing for a size below 40: the header that claims 20 bytes still carries all
            // 40.
            while (t_out.size() < headerSize)
                t_out.push_back(0);
            // Larger headers hold the masks inside themselves from offset 40. With a size of 56
            // there is room for four, at 40, 44, 48 and 52.
            for (size_t i = 0; i < masks.size() && 40 + 4 * i < headerSize; i++)
                for (int b = 0; b < 4; b++)
                    t_out[40 + 4 * i + b] = uint8_t(masks[i] >> (8 * b));
            // A header of exactly 40 bytes has no room for masks, so they follow it and come
            // before the colour table.
            if (headerSize == 40)
                for (uint32_t t_mask : masks)
                    Put32(t_out, t_mask);
        }
        for (uint32_t t_colour : table)
        {
            // Table entries are stored blue, green, red: 0xFF0000 becomes 00 00 FF. All but the
            // 12-byte header add a fourth, unused byte.
            t_out.insert(t_out.end(), {uint8_t(t_colour), uint8_t(t_colour >> 8), uint8_t(t_colour >> 16)});
            if (headerSize != 12)
                t_out.push_back(0);
        }
        t_out.insert(t_out.end(), pixels.begin(), pixels.end());
        return t_out;
    }

    // Puts the 14-byte file header before info(). The two words after the file size are normally
    // reserved, but cursors keep their hot spot there.
    Bytes file(uint16_t hot_x = 0, uint16_t hot_y = 0) const
    {
        Bytes t_info = info();
        Bytes t_out = {'B', 'M'};
        Put32(t_out, uint32_t(14 + t_info.size()));
        Put16(t_out, hot_x);
        Put16(t_out, hot_y);
        // The pixel offset stays 0, so the decoding tests also require the reader to find the
        // pixels straight after the headers, masks and table.
        Put32(t_out, 0);
        return t_out + t_info;
    }
};

// Decoded pixels are compared with ConvertToRGBA's reading of the same BMP, not with the source
// PNG. Colours lost while writing the BMP, as with 565, therefore do not count as differences.
TEST(ImageBMP, DecodesLikeImageMagick)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_base = t_folder / "base.png";
    // A width of 13 makes row padding matter: 39 bytes pad to 40 at 24 bits, 7 to 8 at 4 bits and
    // 2 to 4 at 1 bit. The gradient runs down the picture, so flipped rows would show, and the
    // single point interrupts an otherwise uniform row.
    ASSERT_TRUE(RunTool("convert -size 13x9 gradient:'#ff2000-#0040ff' -fill '#30c060' -draw 'point 3,3' " + t_base));
    std::string t_alpha = t_folder / "alpha.png";
    ASSERT_TRUE(RunTool("convert -size 13x9 gradient:'#ff000000-#00ff00ff' " + t_alpha));
    struct Case
    {
        const char *name;
        const char *source;
        // The quoted path is appended directly, so each string has to end in the output format
        // prefix with no space after it.
        const char *options;
    } t_cases[] = {
        {"24-bit", "base", "BMP3:"},
        {"core header", "base", "BMP2:"},
        {"8-bit", "base", "-colors 200 -type Palette BMP3:"},
        {"4-bit", "base", "-colors 10 BMP3:"},
        {"1-bit", "base", "-monochrome BMP3:"},
        {"rle8", "base", "-colors 200 -type Palette -compress RLE BMP3:"},
        {"rle4", "base", "-colors 10 -compress RLE BMP3:"},
        {"565", "base", "-define bmp:subtype=RGB565 BMP:"},
        {"alpha bit fields", "alpha", "-define bmp:format=bmp4 BMP:"},
        {"v5 header", "base", "BMP:"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        std::string t_path = t_folder / (std::string(t_case.name) + ".bmp");
        std::string t_source = t_folder / (std::string(t_case.source) + ".png");
        ASSERT_TRUE(RunTool("convert " + t_source + " " + t_case.options + "'" + t_path + "'"));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path)));
    }
}

// Small hand-made bitmaps, each aimed at one rule. Expected pixels are listed from the top row
// down as 0xAARRGGBB.
TEST(ImageBMP, FieldsFollowTheirRules)
{
    DIB t_rle;
    t_rle.width = 4;
    t_rle.height = 2;
    t_rle.bits = 8;
    t_rle.compression = 1;
    t_rle.colorsUsed = 8;
    t_rle.table = {0, 0, 0, 0, 0, 0xFF0000, 0, 0x0000FF};
    // Two pixels of index 5, end of line, three pixels of index 7, end of bitmap. Pixels that no
    // run reaches stay 0, which is transparent.
    t_rle.pixels = {2, 5, 0, 0, 3, 7, 0, 1};

    DIB t_top_down;
    // A negative height means the first stored row is the top one, so red comes before green.
    t_top_down.height = -2;
    t_top_down.pixels = {0, 0, 255, 0, 0, 255, 0, 0};

    DIB t_555;
    t_555.width = 2;
    t_555.bits = 16;
    // The words are 0x7C00 and 0x03E0. Without masks, 16 bits are read as 5-5-5, so a full channel
    // of 31 has to become 255.
    t_555.pixels = {0x00, 0x7C, 0xE0, 0x03};

    DIB t_ten_bits;
    t_ten_bits.bits = 32;
    t_ten_bits.compression = 3;
    // Red fills its ten bits, and 1023 has to scale to 255. The blue mask of 0 gives 0, and with
    // no alpha mask the pixel is opaque.
    t_ten_bits.masks = {0x3FF, 0xFFC00, 0};
    t_ten_bits.pixels = {0xFF, 0x03, 0, 0};

    // A 32-bit channel scaled in 64 bits.
    DIB t_full_mask;
    t_full_mask.bits = 32;
    t_full_mask.compression = 3;
    // Scaling 0xFFFFFFFF by 255 needs 40 bits, so a 32-bit product would wrap.
    t_full_mask.masks = {0xFFFFFFFF, 0, 0};
    t_full_mask.pixels = {0xFF, 0xFF, 0xFF, 0xFF};

    DIB t_alpha;
    t_alpha.headerSize = 56;
    t_alpha.bits = 32;
    t_alpha.compression = 3;
    t_alpha.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Reads as the word 0x80030201. The colours are expected back unchanged beside alpha 0x80, so
    // they are not multiplied by it.
    t_alpha.pixels = {1, 2, 3, 0x80};

    DIB t_fourth_byte;
    t_fourth_byte.bits = 32;
    // The same bytes without masks: the fourth is no alpha, and the pixel is opaque.
    t_fourth_byte.pixels = {1, 2, 3, 0x80};

    DIB t_few_colours;
    t_few_colours.bits = 8;
    t_few_colours.colorsUsed = 2;
    t_few_colours.table = {0xFFFFFF, 0xFFFFFF};
    // Index 200 lies past the two entries and has to give 0. Both entries are white, so clamping
    // to the last one would be noticed.
    t_few_colours.pixels = {200, 0, 0, 0};

    struct Case
    {
        const char *name;
        DIB dib;
        std::vector<uint32_t> pixels;
    } t_cases[] = {
        {"rle8", t_rle, {0, 0, 0, 0, 0xFFFF0000, 0xFFFF0000, 0, 0}},
        {"top-down", t_top_down, {0xFFFF0000, 0xFF00FF00}},
        {"5-5-5", t_555, {0xFFFF0000, 0xFF00FF00}},
        {"10-bit mask", t_ten_bits, {0xFFFF0000}},
        {"32-bit mask", t_full_mask, {0xFFFF0000}},
        {"alpha mask", t_alpha, {0x80030201}},
        {"fourth byte ignored", t_fourth_byte, {0xFF030201}},
        {"index beyond the colours", t_few_colours, {0}},
    };
    // The RLE rows: the first stored row is the bottom one.
    t_cases[0].pixels = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0, 0xFFFF0000, 0xFFFF0000, 0, 0};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(t_case.dib.file(), t_frames));
        EXPECT_EQ(PixelsOf(t_frames.bitmap()), t_case.pixels);
    }
}

TEST(ImageBMP, RefusedHeaders)
{
    DIB t_base;
    t_base.pixels = {0, 0, 0, 0};
    // Works on a copy of the base, so changes do not add up from case to case.
    auto t_with = [&](auto change) {
        DIB t_dib = t_base;
        change(t_dib);
        return t_dib.file();
    };
    struct Case
    {
        const char *name;
        Bytes file;
    } t_cases[] = {
        {"header size 20", t_with([](DIB &d) { d.headerSize = 20; })},
        {"two planes", t_with([](DIB &d) { d.planes = 2; })},
        {"compression 4", t_with([](DIB &d) { d.compression = 4; })},
        {"0 bits", t_with([](DIB &d) { d.bits = 0; })},
        {"33 bits", t_with([](DIB &d) { d.bits = 33; })},
        {"6-bit indices", t_with([](DIB &d) { d.bits = 6; })},
        {"12 bits uncompressed", t_with([](DIB &d) { d.bits = 12; })},
        {"colours above 2^bits", t_with([](DIB &d) {
             // One bit can index two colours, so three are too many.
             d.bits = 1;
             d.colorsUsed = 3;
         })},
        {"width 0", t_with([](DIB &d) { d.width = 0; })},
        {"negative width", t_with([](DIB &d) { d.width = -4; })},
        {"huge", t_with([](DIB &d) { d.width = d.height = 30000; })},
        {"rle without end", t_with([](DIB &d) {
             d.bits = 8;
             d.compression = 1;
             // One pixel of index 0 and an end of line, but no end-of-bitmap code.
             d.pixels = {1, 0, 0, 0};
         })},
        {"short pixels", t_with([](DIB &d) { d.pixels = {0, 0}; })},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        DecodedFrames t_frames;
        EXPECT_FALSE(Decode(t_case.file, t_frames));
    }
}

TEST(ImageBMP, HotSpotAndBareDIB)
{
    DIB t_dib;
    t_dib.pixels = {3, 2, 1, 0};
    TQFileHandle *t_stream = nullptr;
    Bytes t_file = t_dib.file(3, 4);
    ASSERT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(t_file.data(), uint32_t(t_file.size()))) != nullptr);
    TQImageLoader *t_loader = nullptr;
    ASSERT_TRUE(TQImageLoaderCreateForStream(t_stream, t_loader));
    int32_t t_x = 0, t_y = 0;
    ASSERT_TRUE(t_loader->getHotSpot(t_x, t_y));
    EXPECT_EQ(t_x, 3);
    EXPECT_EQ(t_y, 4);
    // The loader goes before the stream it was created on is closed.
    delete t_loader;
    t_stream->close();

    // A bare DIB starts at the info header, without the 14 bytes file() adds.
    Bytes t_info = t_dib.info();
    ASSERT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(t_info.data(), uint32_t(t_info.size()))) != nullptr);
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageDecodeDIB(t_stream, t_bitmap));
    BitmapOwner t_owner(t_bitmap);
    EXPECT_EQ(PixelsOf(t_bitmap), std::vector<uint32_t>{0xFF010203});
    t_stream->close();
}

// Exports through a memory stream and checks that the reported count matches the bytes written. A
// failure is recorded, but the caller still receives the bytes.
Bytes WriteBMP(const TQImageBitmap *bitmap)
{
    Bytes t_bmp;
    uint32_t t_count = 0;
    EXPECT_TRUE(WriteToBytes([&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportBMP(bitmap, s, c); },
                             t_bmp, &t_count));
    EXPECT_EQ(t_count, t_bmp.size());
    return t_bmp;
}

TEST(ImageBMP, WriterIsExact)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0xFF000000, 0xFFFFFFFF}));
    Bytes t_bmp = WriteBMP(t_bitmap.bitmap);
    // Two colours need one bit per pixel. The pixels start at 62 = 14 + 40 + 8 and the file ends
    // at 66. The last row, 0x40, is binary 01 from the top bit: index 0 for black, then index 1
    // for white, padded to four bytes.
    const Bytes t_expected = {'B', 'M', 66, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,  // file header
                              40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                              0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  // info header
                              0, 0, 0, 0, 255, 255, 255, 0,                    // table
                              0x40, 0, 0, 0};
    EXPECT_EQ(t_bmp, t_expected);

    // 300 colours take 24 bits; both forms read back unchanged.
    std::vector<uint32_t> t_many;
    // The largest product, 299 * 997 = 298103, stays below the alpha byte, so the 300 colours are
    // distinct and opaque.
    for (uint32_t i = 0; i < 300; i++)
        t_many.push_back(0xFF000000 | i * 997);
    BitmapOwner t_wide(MakeBitmap(30, 10, t_many));
    Bytes t_24 = WriteBMP(t_wide.bitmap);
    // Offset 28 is the bit count: 14 bytes of file header plus 14 into the info header.
    EXPECT_EQ(t_24[28], 24);
    for (const TQImageBitmap *t_source : {t_bitmap.bitmap, t_wide.bitmap})
    {
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(WriteBMP(t_source), t_frames));
        EXPECT_EQ(PixelsOf(t_frames.bitmap()), PixelsOf(t_source));
    }
}

}  // namespace
