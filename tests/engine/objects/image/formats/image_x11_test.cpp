// The XBM and XPM readers.
#include "engine/objects/image/formats/image-x11.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

namespace
{

// Feeds small X11 picture files, most of them built in memory by the helpers here, to the image
// decoder and compares the result with expected pixels. Headers go through a loader directly,
// whole pictures through Decode, and faulty files must make Decode return false. Where the convert
// tool is required, files it writes are decoded both here and by it, and the two results compared.
// Pixels are 32-bit words with alpha in the top byte, then red, green and blue, so the two
// constants below are opaque black and opaque white.
const uint32_t B = 0xFF000000, W = 0xFFFFFFFF;

struct Header
{
    uint32_t width = 0, height = 0;
    int32_t hotX = 0, hotY = 0;
    std::string name;
};

// Reads only the header fields, without decoding a frame. The result is false when any of the
// three queries fails, and r_header may then be partly filled.
bool ReadHeader(const Bytes &bytes, Header &r_header)
{
    TQFileHandle *t_stream = nullptr;
    EXPECT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(bytes.data(), uint32_t(bytes.size()))) != nullptr);
    TQImageLoader *t_loader = nullptr;
    EXPECT_TRUE(TQImageLoaderCreateForStream(t_stream, t_loader));
    TQStringRef t_name = nullptr;
    // The && order matters: the name is asked for last, so t_name is set only when all three calls
    // succeeded, and it is released only in that case.
    bool t_ok = t_loader->getGeometry(r_header.width, r_header.height) &&
                t_loader->getHotSpot(r_header.hotX, r_header.hotY) && t_loader->getName(t_name);
    if (t_ok)
    {
        for (uindex_t i = 0; i < TQStringGetLength(t_name); i++)
            r_header.name.push_back(char(TQStringGetCharAtIndex(t_name, i)));
        TQValueRelease(t_name);
    }
    // The loader goes first because it was created on the stream, which is closed after it.
    delete t_loader;
    t_stream->close();
    return t_ok;
}

TEST(ImageXBM, DecodesAsImageMagickWithSetBitsWhite)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_path = t_folder / "cur.xbm";
    // A width of 13 is no multiple of 8, so each row ends in a partly used byte and the padding
    // bits are tested too.
    ASSERT_TRUE(RunTool("convert -size 13x5 gradient:white-black -monochrome " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    Bytes t_theirs = ConvertToRGBA(t_path);
    // The tool paints set bits black and the reader paints them white, so its colours are inverted
    // before comparing. Every fourth byte is alpha and stays: 0,0,0,255 becomes 255,255,255,255.
    for (size_t i = 0; i < t_theirs.size(); i++)
        if (i % 4 != 3)
            t_theirs[i] = uint8_t(255 - t_theirs[i]);
    EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), t_theirs));
}

TEST(ImageXBM, DefinesAndBits)
{
    Header t_header;
    // The name is the prefix shared by the defines. No hot spot is given, so the centre is
    // expected: 16 / 2 = 8 and 8 / 2 = 4. The extra format define must not upset the reader.
    ASSERT_TRUE(ReadHeader(BytesOfText("#define cur_width 16\n#define cur_height 8\n#define cur_format 1\n"
                                       "static char cur_bits[] = {\n0x01,0,0,0,0,0,0,0,\n0,0,0,0,0,0,0,0};\n"),
                           t_header));
    EXPECT_EQ(t_header.width, 16u);
    EXPECT_EQ(t_header.hotX, 8);
    EXPECT_EQ(t_header.hotY, 4);
    EXPECT_EQ(t_header.name, "cur");

    DecodedFrames t_frames;
    // Bits run from the lowest up, and a row of 9 pixels takes two bytes. 0x01 makes pixel 0
    // white; of 0xff only the lowest bit counts, making pixel 8 white, and the other seven are
    // padding.
    ASSERT_TRUE(Decode(BytesOfText("#define a_width 9\n#define a_height 1\n#define a_x_hot 2\n"
                                   "static unsigned char a_bits[] = {\n  0x01, 0xff };\n"),
                       t_frames));
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{W, B, B, B, B, B, B, B, W}));

    // In order: width and height under different prefixes, no defines, bits under another prefix,
    // one byte where two rows need two, and a width of 0.
    for (const char *t_text : {"#define a_width 8\n#define b_height 8\nstatic char a_bits[] = {\n0};\n",
                               "#include <x>\n", "#define a_width 8\n#define a_height 1\nstatic char b_bits[] = {\n0};\n",
                               "#define a_width 8\n#define a_height 2\nstatic char a_bits[] = {\n0x00,\n",
                               "#define a_width 0\n#define a_height 1\nstatic char a_bits[] = {\n0};\n"})
    {
        SCOPED_TRACE(t_text);
        DecodedFrames t_none;
        EXPECT_FALSE(Decode(BytesOfText(t_text), t_none));
    }
}

// The header holds width, height, number of colours and characters a pixel. The lines carry the
// colour entries first and the pixel rows after them; they are quoted without escaping, so they
// must not contain quotes or backslashes.
Bytes XPM(const std::string &header, const std::vector<std::string> &lines)
{
    std::string t_text = "/* XPM */\nstatic char *x[] = {\n/* a comment */\n\"" + header + "\",\n";
    for (const std::string &t_line : lines)
        t_text += "\"" + t_line + "\",\n";
    return BytesOfText(t_text + "};\n");
}

TEST(ImageXPM, DecodesLikeImageMagick)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_path = t_folder / "p.xpm";
    ASSERT_TRUE(RunTool("convert -size 13x7 gradient:'#ff2000-#0040ff' -colors 20 " + t_path));
    // The reader takes "static char" only; ImageMagick's 16-bit channels
    // are rounded where their high bytes are taken here.
    ASSERT_TRUE(RunTool("sed -i 's/^static const char/static char/' " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), 1));
}

TEST(ImageXPM, ColourKeysRankAndValuesParse)
{
    // Each line is the single colour entry for the character "a", and pixel is what "a" must
    // decode to. The rows check that c outranks m, m outranks s and g outranks g4 whatever their
    // order, and that a colour name may hold a space.
    struct Case
    {
        const char *line;
        bool ok;
        uint32_t pixel;
    } t_cases[] = {
        {"a c #FF0000 m white", true, 0xFFFF0000},
        {"a m white s black", true, W},
        {"a g4 #000010 g #000020", true, 0xFF000020},
        {"a c light blue", true, 0xFFADD8E6},
        {"a c None", false, 0},
        {"a c none", true, 0},
        {"a s notacolour", false, 0},
        {"a c #FF000", false, 0},
        {"a c", false, 0},
        {"a x #000000", false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.line);
        DecodedFrames t_frames;
        // The row "ab" uses one known and one unknown character. "b" has no colour entry and must
        // come out opaque black rather than fail the file.
        bool t_ok = Decode(XPM("2 1 1 1", {t_case.line, "ab"}), t_frames);
        EXPECT_EQ(t_ok, t_case.ok);
        // A wrong outcome is already reported above; the bitmap is read only after a decode that
        // was meant to succeed.
        if (t_ok && t_case.ok)
        {
            EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{t_case.pixel, B}));
            // Fully transparent is 0 in this table, and the other pixel is opaque, so "a" alone
            // decides the flag.
            EXPECT_EQ(t_frames.bitmap()->hasTransparency, t_case.pixel == 0);
        }
    }
    // Two characters a pixel; the first matching key wins.
    DecodedFrames t_frames;
    // "cd" gives green, "ab" gives blue from its first entry and not red from its second, and the
    // unknown "zz" gives black.
    ASSERT_TRUE(Decode(XPM("3 1 3 2", {"ab c #0000FF", "cd c #00FF00", "ab c #FF0000", "cdabzz"}), t_frames));
    EXPECT_EQ(PixelsOf(t_frames.bitmap()), (std::vector<uint32_t>{0xFF00FF00, 0xFF0000FF, B}));
}

TEST(ImageXPM, MendedFaults)
{
    // More colours than the bytes left hold.
    DecodedFrames t_many;
    EXPECT_FALSE(Decode(XPM("1 1 100000 1", {"a c #000000", "a"}), t_many));
    // Characters a pixel times the width wraps 32 bits to 2.
    DecodedFrames t_wrap;
    // 3 * 1431655766 is 2^32 + 2. The row "ab" is exactly 2 characters long, so a length check on
    // the wrapped product would accept it.
    EXPECT_FALSE(Decode(XPM("3 1 0 1431655766", {"ab"}), t_wrap));
    // A width of 0, a negative colour count, 0 characters a pixel and a height that is no number.
    for (const char *t_header : {"0 1 1 1", "1 1 -1 1", "1 1 1 0", "1 x 1 1"})
    {
        SCOPED_TRACE(t_header);
        DecodedFrames t_none;
        EXPECT_FALSE(Decode(XPM(t_header, {"a c #000000", "a"}), t_none));
    }
    DecodedFrames t_short;
    // The header promises two rows and only one follows.
    EXPECT_FALSE(Decode(XPM("2 2 1 1", {"a c #000000", "aa"}), t_short));
}

// An XWD file of the given fields, name, colours and data.
Bytes XWD(uint32_t width, uint32_t height, uint32_t depth, uint32_t bits, uint32_t line,
          const std::vector<uint32_t> &colours, const Bytes &data, uint32_t version = 7,
          const std::vector<uint32_t> &masks = {0xFF0000, 0xFF00, 0xFF})
{
    Bytes t_out;
    // Appends a word with its highest byte first, whatever the byte order of the machine.
    auto t_32 = [&](uint32_t v) {
        t_out.insert(t_out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    };
    const std::string t_name = "win";
    // The first word is the size of header and name together: 25 words are 100 bytes, and "win"
    // with its closing zero adds 4, giving 104. The colour count and the picture size are each
    // written twice.
    uint32_t t_words[25] = {uint32_t(100 + t_name.size() + 1), version, 2, depth, width, height, 0, 1, 32, 1, 32,
                            bits, line, 4, masks[0], masks[1], masks[2], 8, uint32_t(colours.size()),
                            uint32_t(colours.size()), width, height, 0, 0, 0};
    for (uint32_t t_word : t_words)
        t_32(t_word);
    t_out.insert(t_out.end(), t_name.begin(), t_name.end());
    t_out.push_back(0);
    for (uint32_t t_colour : colours)
    {
        // Each colour takes 12 bytes: a number, three 16-bit channels with the value in the high
        // byte, and two more bytes. The number is 0 in every entry, so colours can only be told
        // apart by their position.
        t_32(0);
        t_out.insert(t_out.end(), {uint8_t(t_colour >> 16), 0, uint8_t(t_colour >> 8), 0, uint8_t(t_colour), 0, 7, 0});
    }
    return t_out + data;
}

TEST(ImageXWD, PixelLayouts)
{
    Header t_header;
    ASSERT_TRUE(ReadHeader(XWD(1, 1, 24, 32, 4, {}, {0x10, 0x20, 0x30, 0x40}), t_header));
    EXPECT_EQ(t_header.name, "win");
    uint16_t t_565 = 0xF81F;
    Bytes t_16(2);
    // Copied in the machine's own byte order, unlike the header words, so the 16-bit case expects
    // pixels to be read in that order.
    memcpy(t_16.data(), &t_565, 2);
    // One-bit pixels start at the highest bit, so 0x80, 0x80 sets pixels 0 and 8. Four-bit pixels
    // start with the low half: 0x01 is colour 1, then colour 0. Numbers past the table, such as 2
    // of two colours or 9 of one, become 0. In 0xF81F red and blue are 31, which gives 31 * 8 =
    // 0xF8, not 0xFF.
    struct Case
    {
        const char *name;
        Bytes file;
        std::vector<uint32_t> pixels;
    } t_cases[] = {
        {"32 bits", XWD(1, 1, 24, 32, 4, {}, {0x10, 0x20, 0x30, 0x40}), {0xFF102030}},
        {"1 bit", XWD(9, 1, 1, 1, 2, {}, {0x80, 0x80}), {W, B, B, B, B, B, B, B, W}},
        {"4 bits", XWD(3, 1, 4, 4, 2, {0xFF0000, 0x00FF00}, {0x01, 0x02}), {0xFF00FF00, 0xFFFF0000, 0}},
        {"8 bits", XWD(2, 1, 8, 8, 2, {0x0000FF}, {0, 9}), {0xFF0000FF, 0}},
        {"16 bits", XWD(1, 1, 16, 16, 2, {}, t_16, 7, {0xF800, 0x07E0, 0x001F}), {0xFFF800F8}},
        {"24 bits", XWD(1, 1, 24, 24, 4, {}, {1, 2, 3, 4}), {0xFF040302}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(t_case.file, t_frames));
        EXPECT_EQ(PixelsOf(t_frames.bitmap()), t_case.pixels);
    }
}

TEST(ImageXWD, RefusedFiles)
{
    // More colours than the 256 an 8-bit pixel can number.
    std::vector<uint32_t> t_300(300, 0);
    // Each file departs from a readable one in a single respect where possible: the first differs
    // from the accepted 32-bit file in its version. Two 32-bit pixels need 8 bytes where the line
    // claims 4, and the cut file has 4 of its 8 bytes.
    struct Case
    {
        const char *name;
        Bytes file;
    } t_cases[] = {
        {"version 6", XWD(1, 1, 24, 32, 4, {}, {1, 2, 3, 4}, 6)},
        {"300 colours", XWD(1, 1, 8, 8, 4, t_300, {1, 2, 3, 4})},
        {"line shorter than the pixels", XWD(2, 1, 24, 32, 4, {}, {1, 2, 3, 4, 5, 6, 7, 8})},
        {"24 bits in three bytes", XWD(2, 1, 24, 24, 6, {}, {1, 2, 3, 4, 5, 6})},
        // 32,767 rows of 2^32 - 4 bytes wrap 32 bits to a small size.
        {"data beyond the bytes left", XWD(1, 32767, 24, 32, 0xFFFFFFFC, {}, {1, 2, 3, 4})},
        {"cut data", XWD(1, 2, 24, 32, 4, {}, {1, 2, 3, 4})},
        {"width 0", XWD(0, 1, 24, 32, 4, {}, {1, 2, 3, 4})},
        {"not XWD at all", BytesOfText("plain text, nothing else here at all, and more of it too, longer than 100 bytes "
                                       "so that the header can be read")},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        DecodedFrames t_frames;
        EXPECT_FALSE(Decode(t_case.file, t_frames));
    }
}

TEST(ImageXWD, DecodesImageMagickPalettes)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_path = t_folder / "p.xwd";
    // The palette type makes the pixels go through the colour table, with entries written by
    // another program than the helper above.
    ASSERT_TRUE(RunTool("convert -size 13x7 gradient:'#ff2000-#0040ff' -colors 20 -type Palette " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    // High bytes of 16-bit channels against ImageMagick's rounding.
    EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), 1));
}

}  // namespace
