// The seeds of the image format fuzz targets are made here, with the
// writers and small hand-made files. With RUNVANE_WRITE_SEEDS set the test
// writes them into fuzz/corpus/<target>/; otherwise it checks that every
// committed seed decodes as the one made here does (the libraries' bytes may
// differ between builds, the pictures may not).
#include "engine/objects/image/formats/image-bmp.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// Makes small inputs for the image decoders' fuzz targets and holds the committed files to the
// same decoded result. Seeds() builds the list, partly by running the writers on chosen bitmaps
// and partly from typed bytes. Outcome() turns one seed into a decode flag and pixels, and the
// test compares that pair for the made and the committed bytes. Seeds for bmp_fuzz carry a leading
// selector byte which Outcome() takes off, so the two functions must agree on it.
struct Seed
{
    std::string target;
    std::string name;
    Bytes bytes;
};

template <typename Writer>
Bytes Written(Writer writer)
{
    Bytes t_bytes;
    EXPECT_TRUE(WriteToBytes(writer, t_bytes));
    return t_bytes;
}

std::vector<Seed> Seeds()
{
    std::vector<Seed> t_seeds;
    BitmapOwner t_rgba(MakeBitmap(3, 2, {0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0x40102030, 0, 0xFFFFFFFF}));
    BitmapOwner t_few(MakeBitmap(5, 2, {0xFFFF0000, 0, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0, 0, 0xFF00FF00,
                                        0xFF00FF00, 0xFFFF0000}));
    std::vector<uint32_t> t_gradient;
    // Red grows with i, so the 64 colours all differ, and all are opaque: i = 0 gives 0xFF00FF00
    // and i = 63 gives 0xFFFC031B.
    for (uint32_t i = 0; i < 64; i++)
        t_gradient.push_back(0xFF000000 | (i * 4) << 16 | (255 - i * 4) << 8 | (i * 37 % 256));
    BitmapOwner t_opaque(MakeBitmap(8, 8, t_gradient));

    auto t_png = [](const TQImageBitmap *b) {
        return Written([&](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(b, nullptr, s, c); });
    };
    t_seeds.push_back({"png_fuzz", "rgba", t_png(t_rgba.bitmap)});
    t_seeds.push_back({"png_fuzz", "palette", t_png(t_few.bitmap)});
    TQImageMetadata t_density = {kTQImageMetadataHasDensity, 144};
    t_seeds.push_back({"png_fuzz", "rgb-density", Written([&](TQFileHandle *s, uint32_t &c) {
                           return TQImagePNGWrite(t_opaque.bitmap, &t_density, s, c);
                       })});
    // Past the 4 KiB a fuzzer starts from: noise compresses badly.
    std::vector<uint32_t> t_noise;
    // The assignment inside the call keeps the generator's full 32-bit state; only the pushed
    // value gets the opaque alpha. At three bytes a pixel, 48 x 48 pixels are 6912 bytes before
    // compression.
    for (uint32_t i = 0, t_seed = 7; i < 48 * 48; i++)
        t_noise.push_back((t_seed = t_seed * 1103515245u + 12345u) | 0xFF000000);
    BitmapOwner t_large(MakeBitmap(48, 48, t_noise));
    t_seeds.push_back({"png_fuzz", "noise-large", t_png(t_large.bitmap)});

    auto t_gif = [](const TQImageBitmap *b) {
        return Written([&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteGIF(b, false, s, c); });
    };
    Bytes t_transparent = t_gif(t_few.bitmap);
    t_seeds.push_back({"gif_fuzz", "transparent", t_transparent});
    // Two frames: the file's frame again, moved and kept.
    auto t_frame = std::find(t_transparent.begin(), t_transparent.end(), 0x21);
    Bytes t_two(t_transparent.begin(), t_transparent.end() - 1);
    // The first 0x21 opens the control extension, since the header and a map of red, green, blue
    // and white hold no such byte. Offsets from there are fixed: flags at 3, delay at 4 in
    // hundredths of a second, left edge at 9. The trailing ';' is left out of both copies and
    // added once at the end.
    Bytes t_second(t_frame, t_transparent.end() - 1);
    t_second[3] = 0x05;  // disposal 1, transparent
    t_second[4] = 10;    // 100 ms
    t_second[9] = 1;     // left 1
    t_two.insert(t_two.end(), t_second.begin(), t_second.end());
    t_two.push_back(';');
    t_seeds.push_back({"gif_fuzz", "two-frames", t_two});

    g_jpegquality = 75;
    Bytes t_jpeg = Written([&](TQFileHandle *s, uint32_t &c) {
        return TQImageBitmapWriteJPEG(t_opaque.bitmap, &t_density, s, c);
    });
    t_seeds.push_back({"jpeg_fuzz", "baseline", t_jpeg});
    // The length 36 counts itself but not the two marker bytes. The block holds one little-endian
    // entry: tag 0x0112, type 3, count 1, value 6, an orientation that swaps width and height.
    Bytes t_exif = {0xFF, 0xE1, 0, 36, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                    0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes t_profile = {0xFF, 0xE2, 0, 20, 'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1, 1, 2, 3, 4};
    Bytes t_marked(t_jpeg.begin(), t_jpeg.begin() + 2);
    t_marked = t_marked + t_exif + t_profile + Bytes(t_jpeg.begin() + 2, t_jpeg.end());
    t_seeds.push_back({"jpeg_fuzz", "orientation-and-profile", t_marked});

    auto t_bmp = [](const TQImageBitmap *b) {
        return Written([&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapExportBMP(b, s, c); });
    };
    // The leading 0 selects a whole BMP file; Outcome() takes an odd first byte as a bare DIB
    // instead.
    t_seeds.push_back({"bmp_fuzz", "file-4-bit", Bytes{0} + t_bmp(t_few.bitmap)});
    t_seeds.push_back({"bmp_fuzz", "file-24-bit", Bytes{0} + t_bmp(t_opaque.bitmap)});
    // A bare DIB: 40-byte header, 4 x 2, 8-bit run-length, 8 colours.
    Bytes t_dib = {1, 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0,
                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < 8; i++)
        t_dib.insert(t_dib.end(), {uint8_t(i * 30), uint8_t(255 - i * 30), uint8_t(i * 9), 0});
    // Two pixels of index 5, end of line, three of index 7, end of bitmap. Both rows stop short of
    // the width of 4, so some pixels are set by no run.
    t_dib.insert(t_dib.end(), {2, 5, 0, 0, 3, 7, 0, 1});
    t_seeds.push_back({"bmp_fuzz", "dib-rle8", t_dib});
    // The header size 56 is the usual 40 bytes plus four masks for red, green, blue and alpha.
    // Pixels are blue first: 1, 2, 3, 0x80 is red 3, green 2, blue 1, alpha 0x80.
    Bytes t_fields = {1, 56, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF};
    t_fields = t_fields + Bytes{1, 2, 3, 0x80, 4, 5, 6, 0xFF};
    t_seeds.push_back({"bmp_fuzz", "dib-bit-fields", t_fields});

    t_seeds.push_back({"netpbm_fuzz", "p1", BytesOfText("P1\n# bits\n2 2\n1 0 0 1\n")});
    t_seeds.push_back({"netpbm_fuzz", "p3", BytesOfText("P3 2 1 1000 1000 0 500 0 1 999\n")});
    // Above a maximum of 255 a raw sample takes two bytes, high byte first: 0x03E8 is 1000, the
    // full value, and 0x0100 is 256.
    t_seeds.push_back({"netpbm_fuzz", "p5-wide", BytesOfText("P5 2 1 1000\n") + Bytes{0x03, 0xE8, 0x01, 0x00}});
    t_seeds.push_back({"netpbm_fuzz", "p6", Written([&](TQFileHandle *s, uint32_t &c) {
                           return TQImageBitmapExportPPM(t_few.bitmap, s, c);
                       })});
    t_seeds.push_back({"netpbm_fuzz", "p4", Written([&](TQFileHandle *s, uint32_t &c) {
                           return TQImageBitmapExportPBMMask(t_few.bitmap, s, c);
                       })});

    t_seeds.push_back({"xbm_fuzz", "cursor", BytesOfText("#define cur_width 9\n#define cur_height 2\n#define cur_x_hot 1\n"
                                                      "static char cur_bits[] = {\n 0x01, 0xff,\n 0x80, 0x00 };\n")});
    // Two characters a pixel make six-character rows. The table has a colour followed by another
    // key, a symbolic name with none, and a colour name of two words; the last pixel, zz, has no
    // entry.
    t_seeds.push_back({"xpm_fuzz", "two-keys", BytesOfText("/* XPM */\nstatic char *x[] = {\n/* size */\n\"3 2 3 2\",\n"
                                                       "\"ab c #FF0000 m white\",\n\"cd s black c none\",\n"
                                                       "\"ef g4 gray50 c light blue\",\n\"abcdef\",\n/* row */\n"
                                                       "\"efcdzz\",\n};\n")});
    Bytes t_xwd;
    auto t_32 = [&](uint32_t v) {
        t_xwd.insert(t_xwd.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
    };
    // These 25 big-endian words are the 100 fixed header bytes; the window name and its zero add
    // 4, which gives the 104 in the first word.
    for (uint32_t t_word : {104u, 7u, 2u, 8u, 3u, 2u, 0u, 1u, 8u, 1u, 8u, 8u, 4u, 3u, 0u, 0u, 0u, 8u, 2u, 2u, 3u,
                            2u, 0u, 0u, 0u})
        t_32(t_word);
    t_xwd = t_xwd + BytesOfText("win") + Bytes{0};
    for (uint32_t i = 0; i < 2; i++)
        t_xwd = t_xwd + Bytes{0, 0, 0, uint8_t(i), 0xFF, 0xFF, uint8_t(i * 0x80), 0, 0, 0, 7, 0};
    // Rows are three pixels and a pad byte, matching the header's 4 bytes per line; index 2 lies
    // outside the two-entry map.
    t_seeds.push_back({"xwd_fuzz", "palette", t_xwd + Bytes{0, 1, 2, 0, 1, 0, 0, 0}});
    Bytes t_true = t_xwd;
    t_true[15] = 24;  // depth
    t_true[47] = 32;  // bits per pixel
    t_true[51] = 12;  // bytes per line
    t_true[59] = 0, t_true[57] = 0xFF;
    t_seeds.push_back({"xwd_fuzz", "true-colour", t_true + Bytes(24, 0x5A)});

    // The loop runs over a copy because push_back on t_seeds may reallocate and invalidate its
    // iterators. BMP seeds are passed over, as their selector byte is not part of the picture; one
    // without it is added afterwards. png_fuzz with rgba becomes png-rgba.
    for (const Seed &t_seed : std::vector<Seed>(t_seeds))
        if (t_seed.target != "bmp_fuzz")
            t_seeds.push_back({"image_load_fuzz", t_seed.target.substr(0, t_seed.target.find('_')) + "-" + t_seed.name,
                               t_seed.bytes});
    t_seeds.push_back({"image_load_fuzz", "bmp", t_bmp(t_few.bitmap)});
    t_seeds.push_back({"image_load_fuzz", "unknown", BytesOfText("not a picture at all")});
    return t_seeds;
}

// Whether the seed decodes, and its first frame's pixels.
std::pair<bool, std::vector<uint32_t>> Outcome(const Seed &seed)
{
    DecodedFrames t_frames;
    bool t_ok;
    if (seed.target == "bmp_fuzz" && !seed.bytes.empty() && (seed.bytes[0] & 1) != 0)
    {
        TQFileHandle *t_stream = nullptr;
        EXPECT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(seed.bytes.data() + 1, uint32_t(seed.bytes.size() - 1))) != nullptr);
        TQImageBitmap *t_bitmap = nullptr;
        t_ok = TQImageDecodeDIB(t_stream, t_bitmap);
        t_stream->close();
        BitmapOwner t_owner(t_bitmap);
        return {t_ok, t_ok ? PixelsOf(t_bitmap) : std::vector<uint32_t>()};
    }
    Bytes t_bytes = seed.target == "bmp_fuzz" ? Bytes(seed.bytes.begin() + 1, seed.bytes.end()) : seed.bytes;
    t_ok = Decode(t_bytes, t_frames);
    return {t_ok, t_ok ? PixelsOf(t_frames.bitmap()) : std::vector<uint32_t>()};
}

TEST(ImageFormatFuzzSeeds, CommittedSeedsDecodeAsTheOnesMadeHere)
{
    // Only the variable's presence counts, so an empty value also turns writing on, and then
    // nothing is compared.
    bool t_write = std::getenv("RUNVANE_WRITE_SEEDS") != nullptr;
    for (const Seed &t_seed : Seeds())
    {
        SCOPED_TRACE(t_seed.target + "/" + t_seed.name);
        std::string t_path = std::string(RUNVANE_SOURCE_DIR) + "/fuzz/corpus/" + t_seed.target + "/" + t_seed.name;
        if (t_write)
        {
            RunTool("mkdir -p " + std::string(RUNVANE_SOURCE_DIR) + "/fuzz/corpus/" + t_seed.target);
            WriteFile(t_path, t_seed.bytes);
            continue;
        }
        Bytes t_committed = ReadFile(t_path);
        // This has to come before Outcome(), which steps over the first byte of a bmp_fuzz seed.
        ASSERT_FALSE(t_committed.empty());
        std::pair<bool, std::vector<uint32_t>> t_made = Outcome(t_seed);
        if (t_seed.name != "unknown")
        {
            EXPECT_TRUE(t_made.first);
        }
        EXPECT_EQ(Outcome({t_seed.target, t_seed.name, t_committed}), t_made);
    }
}

}  // namespace
