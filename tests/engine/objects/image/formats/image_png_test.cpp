// The PNG reader and writer: decoding, transparency, density and gamma.
#include "engine/objects/image/formats/image-formats.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"
#include "tests/support/read_size_handle.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

namespace
{

// Appends the highest byte first, the order PNG uses for its numbers: 2835 is 0x0B13 and goes out
// as 00 00 0B 13.
void PutBE32(Bytes &x_bytes, uint32_t value)
{
    for (int i = 3; i >= 0; i--)
        x_bytes.push_back(uint8_t(value >> (8 * i)));
}

// Appends a whole chunk: length, type, data and checksum. The length counts the data alone, while
// the checksum covers type and data, so the two are joined in t_body first. Changing the length
// afterwards therefore leaves the checksum as it was.
void AddChunk(Bytes &x_png, const char *type, const Bytes &data)
{
    PutBE32(x_png, uint32_t(data.size()));
    Bytes t_body(type, type + 4);
    t_body.insert(t_body.end(), data.begin(), data.end());
    x_png.insert(x_png.end(), t_body.begin(), t_body.end());
    PutBE32(x_png, uint32_t(crc32(0, t_body.data(), uInt(t_body.size()))));
}

Bytes BE32(uint32_t value)
{
    Bytes t_bytes;
    PutBE32(t_bytes, value);
    return t_bytes;
}

// An 8-bit RGB PNG of one colour with the given chunks before its data.
Bytes MakeRGBPNG(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b,
                 const std::vector<std::pair<const char *, Bytes>> &chunks)
{
    Bytes t_png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes t_ihdr = BE32(width);
    Bytes t_h = BE32(height);
    t_ihdr.insert(t_ihdr.end(), t_h.begin(), t_h.end());
    // Bit depth 8 and colour type 2, which is RGB; the zeros are the standard compression and
    // filter methods and no interlacing.
    t_ihdr.insert(t_ihdr.end(), {8, 2, 0, 0, 0});
    AddChunk(t_png, "IHDR", t_ihdr);
    // The extra chunks go in unchecked and in the order given, between IHDR and IDAT, where PNG
    // wants colour and density information.
    for (const auto &t_chunk : chunks)
        AddChunk(t_png, t_chunk.first, t_chunk.second);
    Bytes t_raw;
    for (uint32_t y = 0; y < height; y++)
    {
        // Every row starts with its filter type; 0 means that the bytes are stored as they are.
        t_raw.push_back(0);
        for (uint32_t x = 0; x < width; x++)
            t_raw.insert(t_raw.end(), {r, g, b});
    }
    // compressBound gives the worst case. compress then writes the real length back into t_length,
    // and the buffer is cut to it so that no spare bytes reach the chunk.
    uLongf t_length = compressBound(uLong(t_raw.size()));
    Bytes t_compressed(t_length);
    EXPECT_EQ(compress(t_compressed.data(), &t_length, t_raw.data(), uLong(t_raw.size())), Z_OK);
    t_compressed.resize(t_length);
    AddChunk(t_png, "IDAT", t_compressed);
    AddChunk(t_png, "IEND", {});
    return t_png;
}

// An RGB display profile that libpng accepts: a sound header over bytes that
// do not compress to almost nothing.
Bytes Profile()
{
    Bytes t_profile(600);
    // A fixed seed makes the same bytes on every run.
    uint32_t t_seed = 1;
    for (uint8_t &t_byte : t_profile)
    {
        t_seed = t_seed * 1103515245u + 12345u;
        t_byte = uint8_t(t_seed >> 16);
    }
    // Clears the 128-byte header and the 4-byte tag count after it, so the profile declares no
    // tags. The fields needed are then filled in over the zeros.
    std::fill(t_profile.begin(), t_profile.begin() + 132, 0);
    auto t_put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; i++)
            t_profile[at + i] = uint8_t(value >> (8 * (3 - i)));
    };
    // The size field has to agree with the length of the vector; change both together, as well as
    // the size expected in ColourSpacesAreOfferedInOrder.
    t_put(0, 600);
    t_put(8, 0x02100000);
    memcpy(&t_profile[12], "mntr", 4);
    memcpy(&t_profile[16], "RGB ", 4);
    memcpy(&t_profile[20], "XYZ ", 4);
    memcpy(&t_profile[36], "acsp", 4);
    // The D50 white point as X, Y and Z in 16.16 fixed point: about 0.9642, 1.0 and 0.8249.
    t_put(68, 0x0000F6D6);
    t_put(72, 0x00010000);
    t_put(76, 0x0000D32D);
    return t_profile;
}

Bytes ICCPChunk(const Bytes &profile)
{
    // The profile name p, the zero that ends it, and compression method 0. The zlib stream follows
    // directly.
    Bytes t_data = {'p', 0, 0};
    uLongf t_length = compressBound(uLong(profile.size()));
    Bytes t_compressed(t_length);
    EXPECT_EQ(compress(t_compressed.data(), &t_length, profile.data(), uLong(profile.size())), Z_OK);
    t_data.insert(t_data.end(), t_compressed.begin(), t_compressed.begin() + long(t_length));
    return t_data;
}

Bytes CHRMChunk()
{
    Bytes t_data;
    // White point, red, green and blue as x, y pairs, each times 100,000: 31270 stands for 0.3127.
    // These are the sRGB primaries.
    for (uint32_t v : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u})
        PutBE32(t_data, v);
    return t_data;
}

// Records what the image code asks of colour management.
class ColourDriver : public TQUIDriver
{
public:
    std::vector<uint32_t> kinds;
    // The one kind that gets a transform. 0 turns down every kind offered in these tests.
    uint32_t accept = 0;
    // 99 is no valid rendering intent, so it shows that no sRGB request has set the field.
    uint32_t intent = 99;
    size_t profileSize = 0;
    int applied = 0;
    int freed = 0;
    TQColorTransform *createColorTransform(const TQColorSpaceInfo &info) override
    {
        kinds.push_back(info.kind);
        if (info.kind == TQColorSpaceInfo::kSRGB)
            intent = info.intent;
        if (info.kind == TQColorSpaceInfo::kICCProfile)
            profileSize = info.profile_size;
        // The address of m_token serves as a handle that is not null. It is never used as a real
        // transform: the driver's other methods only compare it with null or ignore it.
        return info.kind == accept ? reinterpret_cast<TQColorTransform *>(&m_token) : nullptr;
    }
    void freeColorTransform(TQColorTransform *transform) override
    {
        if (transform != nullptr)
            freed++;
    }
    bool transformImageColors(TQColorTransform *, TQImageBitmap *bitmap) override
    {
        applied++;
        // Paints the bitmap in one known colour, so a test can see from any pixel that the
        // transform was applied.
        TQImageBitmapFill(bitmap, 0xFF010203);
        return true;
    }

private:
    int m_token = 0;
};

// Installs a driver for the life of the scope. The initialiser of previous runs before the
// constructor body, so it saves the old driver before g_ui_driver is replaced. The driver is not
// owned and must outlive the scope.
struct DriverScope
{
    TQUIDriver *previous = g_ui_driver;
    explicit DriverScope(TQUIDriver *driver) { g_ui_driver = driver; }
    ~DriverScope() { g_ui_driver = previous; }
};

TEST(ImagePNG, DecodesLikeImageMagick)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_base = t_folder / "base.png";
    ASSERT_TRUE(RunTool("convert -size 23x13 gradient:'#ff2000-#0040ff' -fill '#30c060' -draw 'circle 11,6 15,8' " +
                    t_base));
    std::string t_alpha = t_folder / "alpha.png";
    ASSERT_TRUE(RunTool("convert -size 23x13 gradient:'#ff000000-#00ff00ff' " + t_alpha));
    struct Case
    {
        const char *name;
        const char *source;
        const char *options;
        // 16-bit samples may round either way when reduced to 8 bits, so those two cases allow a
        // difference of 1 per channel.
        int tolerance;
    } t_cases[] = {
        {"rgb", "base", "PNG24:", 0},
        {"interlaced", "base", "-interlace PNG PNG24:", 0},
        {"palette", "base", "-colors 12 PNG8:", 0},
        {"grey16", "base", "-colorspace Gray -depth 16 PNG:", 1},
        {"grey2", "base", "-colorspace Gray -depth 2 PNG:", 0},
        {"rgba", "alpha", "PNG32:", 0},
        {"rgba16", "alpha", "-depth 16 PNG64:", 1},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        std::string t_path = t_folder / (std::string(t_case.name) + ".png");
        std::string t_source = t_folder / (std::string(t_case.source) + ".png");
        ASSERT_TRUE(RunTool("convert " + t_source + " " + t_case.options + t_path));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
        ASSERT_EQ(t_frames.count, 1u);
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), t_case.tolerance));
    }
}

TEST(ImagePNG, PaletteTransparencyIsNotPartialAlpha)
{
    // Palette with tRNS holding a partial value.
    Bytes t_png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes t_ihdr = BE32(2);
    Bytes t_h = BE32(1);
    t_ihdr.insert(t_ihdr.end(), t_h.begin(), t_h.end());
    // Colour type 3 is a palette image. Its two colours are red and blue, and tRNS gives them the
    // alphas 128 and 255.
    t_ihdr.insert(t_ihdr.end(), {8, 3, 0, 0, 0});
    AddChunk(t_png, "IHDR", t_ihdr);
    AddChunk(t_png, "PLTE", {255, 0, 0, 0, 0, 255});
    AddChunk(t_png, "tRNS", {128, 255});
    // A filter byte, then the palette indices 0 and 1.
    Bytes t_raw = {0, 0, 1};
    uLongf t_length = compressBound(3);
    Bytes t_z(t_length);
    ASSERT_EQ(compress(t_z.data(), &t_length, t_raw.data(), 3), Z_OK);
    t_z.resize(t_length);
    AddChunk(t_png, "IDAT", t_z);
    AddChunk(t_png, "IEND", {});
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_png, t_frames));
    EXPECT_TRUE(t_frames.bitmap()->hasTransparency);
    // The flag stays clear although the pixel itself keeps alpha 128, as the next check shows.
    // Code that relies on hasPartialAlpha will not learn of such pixels in a palette image.
    EXPECT_FALSE(t_frames.bitmap()->hasPartialAlpha);
    EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(), 0, 0) >> 24, 128u);
    EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(), 1, 0), 0xFF0000FFu);
}

TEST(ImagePNG, DensityComesFromPHYs)
{
    // 2835 pixels per metre x 0.0254 is 72.009 per inch. The test expects exactly 72.0, so the
    // reader must round to a whole number. The 1 added at the end sets the unit to metres.
    Bytes t_phys = BE32(2835);
    Bytes t_y = BE32(2835);
    t_phys.insert(t_phys.end(), t_y.begin(), t_y.end());
    t_phys.push_back(1);
    Bytes t_png = MakeRGBPNG(2, 2, 1, 2, 3, {{"pHYs", t_phys}});
    TQFileHandle *t_stream = nullptr;
    ASSERT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(t_png.data(), uint32_t(t_png.size()))) != nullptr);
    TQImageLoader *t_loader = nullptr;
    ASSERT_TRUE(TQImageLoaderCreateForStream(t_stream, t_loader));
    TQImageMetadata t_metadata;
    ASSERT_TRUE(t_loader->getMetadata(t_metadata));
    EXPECT_EQ(t_metadata.flags, kTQImageMetadataHasDensity);
    EXPECT_EQ(t_metadata.density, 72.0);
    // The loader was created on the stream, so it is deleted before the stream is closed.
    delete t_loader;
    t_stream->close();
}

TEST(ImagePNG, WritesPHYsAndGammaAndReadsThemBack)
{
    // A half-transparent pixel keeps RGBA; density 144 is 5,669 per metre.
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {0x80FF0000, 0xFF00FF00}));
    TQImageMetadata t_metadata = {kTQImageMetadataHasDensity, 144.0};
    Bytes t_png;
    uint32_t t_count = 0;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(t_bitmap.bitmap, &t_metadata, s, c); }, t_png,
        &t_count));
    EXPECT_EQ(t_count, t_png.size());
    // The colour type sits at offset 25: 8 bytes of signature, 8 of chunk length and type, 8 of
    // width and height, and 1 of bit depth come before it.
    EXPECT_EQ(t_png[25], 6) << "colour type RGBA";
    // 144 / 0.0254 is 5669.3, written as 5669, or 0x1625, for both axes. The chunk is compared
    // with its length and its unit byte, which is 1 for metres.
    const Bytes t_phys = {0, 0, 0, 9, 'p', 'H', 'Y', 's', 0, 0, 0x16, 0x25, 0, 0, 0x16, 0x25, 1};
    EXPECT_NE(std::search(t_png.begin(), t_png.end(), t_phys.begin(), t_phys.end()), t_png.end());
    // 0xB18F is 45455, which is 1 / 2.2 times 100,000.
    const Bytes t_gama = {0, 0, 0, 4, 'g', 'A', 'M', 'A', 0, 0, 0xB1, 0x8F};
    EXPECT_NE(std::search(t_png.begin(), t_png.end(), t_gama.begin(), t_gama.end()), t_png.end());

    TQFileHandle *t_stream = nullptr;
    ASSERT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(t_png.data(), uint32_t(t_png.size()))) != nullptr);
    TQImageLoader *t_loader = nullptr;
    ASSERT_TRUE(TQImageLoaderCreateForStream(t_stream, t_loader));
    TQImageMetadata t_read;
    ASSERT_TRUE(t_loader->getMetadata(t_read));
    // 5669 x 0.0254 is 143.99, so the exact 144.0 again depends on rounding.
    EXPECT_EQ(t_read.density, 144.0);
    TQImageBitmapFrame *t_frames = nullptr;
    uint32_t t_frame_count = 0;
    // Hands the frames over to the caller. That is why they are freed here, separately from the
    // loader.
    ASSERT_TRUE(t_loader->takeFrames(t_frames, t_frame_count));
    EXPECT_EQ(PixelsOf(t_frames[0].bitmap), PixelsOf(t_bitmap.bitmap));
    EXPECT_TRUE(t_frames[0].bitmap->hasPartialAlpha);
    TQImageBitmapFramesFree(t_frames, t_frame_count);
    delete t_loader;
    t_stream->close();
}

TEST(ImagePNG, FewColoursWritePaletteWithTransparency)
{
    BitmapOwner t_bitmap(MakeBitmap(3, 1, {0xFFFF0000, 0x00000000, 0xFF0000FF}));
    Bytes t_png;
    ASSERT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImagePNGWrite(t_bitmap.bitmap, nullptr, s, c); }, t_png));
    EXPECT_EQ(t_png[25], 3) << "colour type palette";
    // One alpha per palette entry. The transparent entry is second, as its pixel is in the row.
    const Bytes t_trns = {'t', 'R', 'N', 'S', 255, 0, 255};
    EXPECT_NE(std::search(t_png.begin(), t_png.end(), t_trns.begin(), t_trns.end()), t_png.end());
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_png, t_frames));
    std::vector<uint32_t> t_pixels = PixelsOf(t_frames.bitmap());
    EXPECT_EQ(t_pixels[0], 0xFFFF0000u);
    // Just the alpha is checked, so the colour behind a fully transparent pixel is left open.
    EXPECT_EQ(t_pixels[1] >> 24, 0u);
    EXPECT_EQ(t_pixels[2], 0xFF0000FFu);

    int16_t t_width = 0, t_height = 0;
    ASSERT_TRUE(TQImagePNGGetSize(t_png.data(), uint32_t(t_png.size()), t_width, t_height));
    EXPECT_EQ(t_width, 3);
    EXPECT_EQ(t_height, 1);
    // The height occupies bytes 20 to 23, so a 20-byte buffer ends right after the width and the
    // size cannot be read.
    EXPECT_FALSE(TQImagePNGGetSize(t_png.data(), 20, t_width, t_height));
}

TEST(ImagePNG, ColourSpacesAreOfferedInOrder)
{
    Bytes t_srgb = {2};
    // The file carries all the colour descriptions at once, so the order of the requests shows
    // which one the reader prefers.
    Bytes t_png = MakeRGBPNG(2, 2, 10, 20, 30,
                             {{"iCCP", ICCPChunk(Profile())}, {"sRGB", t_srgb}, {"cHRM", CHRMChunk()},
                              {"gAMA", BE32(45455)}});
    struct Case
    {
        uint32_t accept;
        // Kinds expected, in order: 3 is the ICC profile, 2 is sRGB, and 1 comes last, with cHRM
        // and gAMA left to describe it. The reader stops at the first kind accepted, and with none
        // accepted it has tried all three.
        std::vector<uint32_t> kinds;
    } t_cases[] = {
        {3, {3}},
        {2, {3, 2}},
        {1, {3, 2, 1}},
        {0, {3, 2, 1}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.accept);
        ColourDriver t_driver;
        t_driver.accept = t_case.accept;
        // Declared after the driver and before the frames, so the frames go first, then the old
        // driver is put back, and t_driver is destroyed last.
        DriverScope t_scope(&t_driver);
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(t_png, t_frames));
        EXPECT_EQ(t_driver.kinds, t_case.kinds);
        EXPECT_EQ(t_driver.profileSize, 600u);
        // When the profile is accepted, sRGB is never offered and intent keeps its 99.
        if (t_case.accept != 3)
        {
            EXPECT_EQ(t_driver.intent, 2u);
        }
        bool t_made = t_case.accept != 0;
        EXPECT_EQ(t_driver.applied, t_made ? 1 : 0);
        // Each transform made is applied once and freed once. When every kind is refused, decoding
        // still succeeds and the pixel keeps the file's 10, 20, 30, which is 0A141E.
        EXPECT_EQ(t_driver.freed, t_made ? 1 : 0);
        EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(), 1, 1), t_made ? 0xFF010203u : 0xFF0A141Eu);
    }
}

TEST(ImagePNG, FileGammaFarFromDisplayIsCorrected)
{
    // A linear file (gamma 1.0) on a 2.2 display: 128 becomes 255 x (128/255)^(1/2.2).
    Bytes t_png = MakeRGBPNG(1, 1, 128, 0, 255, {{"gAMA", BE32(100000)}});
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_png, t_frames));
    uint32_t t_pixel = TQImageBitmapGetPixel(t_frames.bitmap(), 0, 0);
    // 128 / 255 is 0.502, and raised to 1 / 2.2 it is 0.731, so about 186 is expected. The ends of
    // the scale do not move, so blue stays at exactly 255.
    int t_expected = int(lround(255 * pow(128 / 255.0, 1 / 2.2)));
    EXPECT_NEAR(int((t_pixel >> 16) & 0xFF), t_expected, 1);
    EXPECT_EQ(t_pixel & 0xFF, 255u);
}

TEST(ImagePNG, RefusesSizesBeyondTheRule)
{
    uint64_t t_limit = TQImageGetDecodeLimit();
    // 4 x 4 is 16 pixels, one over the limit. The limit is shared by the whole program, so it is
    // saved first and put back. EXPECT_FALSE lets the test go on after a failure, so the old value
    // is restored in that case too.
    TQImageSetDecodeLimit(15);
    Bytes t_png = MakeRGBPNG(4, 4, 1, 2, 3, {});
    DecodedFrames t_frames;
    EXPECT_FALSE(Decode(t_png, t_frames));
    TQImageSetDecodeLimit(t_limit);
    EXPECT_TRUE(Decode(t_png, t_frames));
    // Width 0 is refused by the reader.
    Bytes t_zero = MakeRGBPNG(0, 4, 1, 2, 3, {});
    DecodedFrames t_none;
    EXPECT_FALSE(Decode(t_zero, t_none));
    // Cut short.
    Bytes t_cut(t_png.begin(), t_png.begin() + long(t_png.size() - 20));
    EXPECT_FALSE(Decode(t_cut, t_none));
}

TEST(ImagePNG, ChunksNotReadAreSkippedWhateverLengthTheyClaim)
{
    // Each claims 2 GB in a file of a few hundred bytes: the reader must pass
    // over it in small pieces, never read (nor make room for) it whole.
    for (const char *t_type : {"tEXt", "zTXt", "iTXt", "sPLT", "eXIf", "pCAL", "sCAL"})
    {
        SCOPED_TRACE(t_type);
        Bytes t_png = MakeRGBPNG(2, 2, 1, 2, 3, {});
        // The chunk goes after IHDR, its length patched to 2 GB.
        Bytes t_chunk;
        AddChunk(t_chunk, t_type, BytesOfText("key\0value"));
        // Sets the top byte of the length, which then claims over 2,130,000,000 bytes. That is
        // still below the PNG maximum of 2,147,483,647, so the length field alone does not make
        // the chunk invalid.
        t_chunk[0] = 0x7F;
        // 33 is the 8-byte signature plus the 25 bytes of IHDR: 4 of length, 4 of type, 13 of data
        // and 4 of checksum.
        t_png.insert(t_png.begin() + 33, t_chunk.begin(), t_chunk.end());
        testsupport::ReadSizeHandle t_handle(t_png);
        TQImageLoader *t_loader = nullptr;
        // The reader may refuse the file at creation or when asked for its size; both are
        // accepted, since the claimed chunk runs past the end of the data.
        if (TQImageLoaderCreatePNG(&t_handle, t_loader))
        {
            uint32_t t_width = 0, t_height = 0;
            EXPECT_FALSE(t_loader->getGeometry(t_width, t_height));
            delete t_loader;
        }
        // Checked whichever way the file was refused: the largest single read must stay below 1
        // MiB, far under the claimed length.
        EXPECT_LT(t_handle.largest, 1u << 20);
    }
}

}  // namespace
