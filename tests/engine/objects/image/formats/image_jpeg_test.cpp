// The JPEG reader: decoding, CMYK and orientation.
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"

#include "tests/engine/objects/image/formats/image-format-test-support.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

namespace
{

// Checks the JPEG reader and writer against ImageMagick's output and against files with hand-built
// markers. Marker() adds code and length to a body, ExifBody() and ProfilePart() supply
// orientation and colour profile data, and Splice() puts the result right behind a real JPEG's
// start of image, ahead of the markers already there. ProfileDriver takes the place of the global
// UI driver to record the profile the reader hands over. ManyScans() drives libjpeg directly to
// get a scan script of its own.
Bytes Marker(uint8_t code, const Bytes &body)
{
    // The length is big-endian and counts its own two bytes but not the marker: a 14-byte body
    // gives 0, 16. A body can be at most 65533 bytes.
    Bytes t_marker = {0xFF, code, uint8_t((body.size() + 2) >> 8), uint8_t(body.size() + 2)};
    t_marker.insert(t_marker.end(), body.begin(), body.end());
    return t_marker;
}

// An EXIF block of one orientation entry at the given directory offset.
Bytes ExifBody(uint16_t orientation, bool little = true, uint32_t offset = 8)
{
    Bytes t_body = {'E', 'x', 'i', 'f', 0, 0};
    auto t_16 = [&](uint16_t v) {
        if (little)
            t_body.insert(t_body.end(), {uint8_t(v), uint8_t(v >> 8)});
        else
            t_body.insert(t_body.end(), {uint8_t(v >> 8), uint8_t(v)});
    };
    // The halves swap along with the bytes: 8 is 8, 0, 0, 0 in little order and 0, 0, 0, 8 in big.
    auto t_32 = [&](uint32_t v) {
        t_16(little ? uint16_t(v) : uint16_t(v >> 16));
        t_16(little ? uint16_t(v >> 16) : uint16_t(v));
    };
    Bytes t_order = little ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
    t_body.insert(t_body.end(), t_order.begin(), t_order.end());
    t_16(42);
    // Offsets count from the byte order mark, and the directory written below is always at 8.
    // Another offset changes only this field and so points away from the real directory, which is
    // how the damaged cases are made.
    t_32(offset);
    t_16(1);
    t_16(274);
    t_16(3);
    t_32(1);
    t_16(orientation);
    // A short fills the first half of the entry's 4-byte value in either byte order; the other
    // half is padding.
    t_16(0);
    return t_body;
}

// Markers placed right after the start of image.
Bytes Splice(const Bytes &jpeg, const Bytes &markers)
{
    Bytes t_out(jpeg.begin(), jpeg.begin() + 2);
    t_out.insert(t_out.end(), markers.begin(), markers.end());
    t_out.insert(t_out.end(), jpeg.begin() + 2, jpeg.end());
    return t_out;
}

Bytes WriteJPEG(const TQImageBitmap *bitmap, const TQImageMetadata *metadata = nullptr)
{
    g_jpegquality = 100;
    Bytes t_jpeg;
    uint32_t t_count = 0;
    EXPECT_TRUE(WriteToBytes(
        [&](TQFileHandle *s, uint32_t &c) { return TQImageBitmapWriteJPEG(bitmap, metadata, s, c); }, t_jpeg,
        &t_count));
    EXPECT_EQ(t_count, t_jpeg.size());
    return t_jpeg;
}

TEST(ImageJPEG, DecodesLikeImageMagick)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_base = t_folder / "base.png";
    ASSERT_TRUE(RunTool("convert -size 37x21 gradient:'#ff2000-#0040ff' -fill '#30c060' -draw 'circle 18,10 25,12' " +
                        t_base));
    struct Case
    {
        const char *name;
        const char *options;
    } t_cases[] = {
        {"baseline", ""},
        {"progressive", "-interlace JPEG"},
        {"grey", "-colorspace Gray"},
        {"subsampled", "-sampling-factor 2x2 -quality 60"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        std::string t_path = t_folder / (std::string(t_case.name) + ".jpg");
        ASSERT_TRUE(RunTool("convert " + t_base + " " + t_case.options + " " + t_path));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path), 1));
    }
}

TEST(ImageJPEG, CMYKFollowsTheFormulaOverInvertedAdobeChannels)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_path = t_folder / "cmyk.jpg";
    ASSERT_TRUE(RunTool("convert -size 9x7 gradient:'#ff8000-#2040a0' -colorspace CMYK " + t_path));
    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
    Bytes t_cmyk = Capture("convert '" + t_path + "' -depth 8 cmyk:-");
    ASSERT_EQ(t_cmyk.size(), 9u * 7 * 4);
    Bytes t_expected;
    // Each pixel from the tool is four bytes of ink, 255 being full, and a channel is what its ink
    // and black both let through: c = 100 and k = 51 give 155 x 204 / 255 = 124.
    for (size_t i = 0; i < t_cmyk.size(); i += 4)
    {
        uint32_t c = t_cmyk[i], m = t_cmyk[i + 1], y = t_cmyk[i + 2], k = t_cmyk[i + 3];
        t_expected.insert(t_expected.end(), {uint8_t((255 - c) * (255 - k) / 255),
                                             uint8_t((255 - m) * (255 - k) / 255),
                                             uint8_t((255 - y) * (255 - k) / 255), 255});
    }
    EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), t_expected));
}

TEST(ImageJPEG, OrientationTurnsLikeAutoOrient)
{
    REQUIRE_TOOL("convert");
    TempFolder t_folder;
    std::string t_base = t_folder / "base.jpg";
    // The gradient runs top to bottom, so without the lime corner a left-right mirrored picture
    // would look the same as the plain one.
    ASSERT_TRUE(RunTool("convert -size 6x4 gradient:red-blue -fill lime -draw 'point 0,0' -quality 100 " + t_base));
    Bytes t_jpeg = ReadFile(t_base);
    for (uint16_t t_orientation = 1; t_orientation <= 8; t_orientation++)
    {
        SCOPED_TRACE(t_orientation);
        std::string t_path = t_folder / "o.jpg";
        // Odd orientations are written big-endian and even ones little-endian, so both byte orders
        // are read.
        WriteFile(t_path, Splice(t_jpeg, Marker(0xE1, ExifBody(t_orientation, t_orientation % 2 == 0))));
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(ReadFile(t_path), t_frames));
        bool t_turned = t_orientation >= 5;
        EXPECT_EQ(t_frames.bitmap()->width, t_turned ? 4u : 6u);
        EXPECT_TRUE(SameRGBA(RGBAOf(t_frames.bitmap()), ConvertToRGBA(t_path, "-auto-orient"), 1));
    }
}

// Only the first case turns the 4 x 2 picture to a width of 2; the others must decode with the
// orientation ignored. In the wrapping case 0xFFFFFFF8 plus 8 is 0 in 32 bits, and offset 40 lies
// beyond the 22 bytes that start at the byte order mark.
TEST(ImageJPEG, OrientationIsOnlyTakenFromASoundFirstExifBlock)
{
    BitmapOwner t_bitmap(MakeBitmap(4, 2, std::vector<uint32_t>(8, 0xFF808080)));
    Bytes t_jpeg = WriteJPEG(t_bitmap.bitmap);
    struct Case
    {
        const char *name;
        Bytes markers;
        uint32_t width;
    } t_cases[] = {
        {"six", Marker(0xE1, ExifBody(6)), 2},
        {"nine", Marker(0xE1, ExifBody(9)), 4},
        {"second block", Marker(0xE1, Bytes{'X', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                             Marker(0xE1, ExifBody(6)), 4},
        // An offset near 2^32 wraps a 32-bit bound.
        {"wrapping offset", Marker(0xE1, ExifBody(6, true, 0xFFFFFFF8u)), 4},
        {"past the end", Marker(0xE1, ExifBody(6, false, 40)), 4},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        DecodedFrames t_frames;
        ASSERT_TRUE(Decode(Splice(t_jpeg, t_case.markers), t_frames));
        EXPECT_EQ(t_frames.bitmap()->width, t_case.width);
    }
}

TEST(ImageJPEG, DensityIsReadAndWritten)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 2, std::vector<uint32_t>(4, 0xFF102030)));
    // The writer cuts 72.9 to 72 rather than rounding. The 0.5 further down is cut to 0, and the
    // unit byte is then 0, for no density.
    TQImageMetadata t_metadata = {kTQImageMetadataHasDensity, 72.9};
    Bytes t_jpeg = WriteJPEG(t_bitmap.bitmap, &t_metadata);
    // JFIF: unit 1, 72 both ways.
    EXPECT_EQ(Bytes(t_jpeg.begin() + 13, t_jpeg.begin() + 18), (Bytes{1, 0, 72, 0, 72}));
    TQImageMetadata t_half = {kTQImageMetadataHasDensity, 0.5};
    Bytes t_none = WriteJPEG(t_bitmap.bitmap, &t_half);
    EXPECT_EQ(t_none[13], 0);

    // Dots per centimetre: 118 x 2.54 + 0.5 truncated is 300.
    Bytes t_cm = t_jpeg;
    // The JFIF unit byte is at 13 and the horizontal density at 14 and 15. The vertical one stays
    // 72, so the 300 read back comes from the horizontal value.
    t_cm[13] = 2;
    t_cm[14] = 0;
    t_cm[15] = 118;
    TQFileHandle *t_stream = nullptr;
    ASSERT_TRUE((t_stream = TQMemoryFileHandleCreateWithData(t_cm.data(), uint32_t(t_cm.size()))) != nullptr);
    TQImageLoader *t_loader = nullptr;
    ASSERT_TRUE(TQImageLoaderCreateForStream(t_stream, t_loader));
    TQImageMetadata t_read;
    ASSERT_TRUE(t_loader->getMetadata(t_read));
    EXPECT_EQ(t_read.density, 300.0);
    delete t_loader;
    t_stream->close();

    DecodedFrames t_frames;
    ASSERT_TRUE(Decode(t_jpeg, t_frames));
    std::vector<uint32_t> t_pixels = PixelsOf(t_frames.bitmap());
    for (uint32_t t_pixel : t_pixels)
        EXPECT_NEAR(int((t_pixel >> 16) & 0xFF), 0x10, 2);
}

Bytes ProfilePart(uint8_t sequence, uint8_t count, const Bytes &bytes)
{
    Bytes t_body = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, sequence, count};
    t_body.insert(t_body.end(), bytes.begin(), bytes.end());
    return Marker(0xE2, t_body);
}

// Notes each request for a colour transform and marks a picture that went through one by filling
// it with 0xFF000001. The driver serves as its own handle, so there is nothing to free.
class ProfileDriver : public TQUIDriver
{
public:
    int asked = 0;
    Bytes profile;
    TQColorTransform *createColorTransform(const TQColorSpaceInfo &info) override
    {
        asked++;
        EXPECT_EQ(info.kind, TQColorSpaceInfo::kICCProfile);
        const uint8_t *t_bytes = static_cast<const uint8_t *>(info.profile);
        profile.assign(t_bytes, t_bytes + info.profile_size);
        return reinterpret_cast<TQColorTransform *>(this);
    }
    void freeColorTransform(TQColorTransform *) override {}
    bool transformImageColors(TQColorTransform *, TQImageBitmap *bitmap) override
    {
        TQImageBitmapFill(bitmap, 0xFF000001);
        return true;
    }
};

TEST(ImageJPEG, SplitProfilesAreJoinedInSequence)
{
    BitmapOwner t_bitmap(MakeBitmap(2, 2, std::vector<uint32_t>(4, 0xFF102030)));
    Bytes t_jpeg = WriteJPEG(t_bitmap.bitmap);
    struct Case
    {
        const char *name;
        Bytes markers;
        // The joined bytes expected, or empty when the parts must be ignored and the picture still
        // decoded. The first case stores its parts in reverse, so sequence numbers decide and not
        // file order.
        Bytes profile;
    } t_cases[] = {
        {"two parts", ProfilePart(2, 2, {4, 5}) + ProfilePart(1, 2, {1, 2, 3}), {1, 2, 3, 4, 5}},
        {"missing part", ProfilePart(1, 2, {1}), {}},
        {"count differs", ProfilePart(1, 2, {1}) + ProfilePart(2, 3, {2}), {}},
        {"twice", ProfilePart(1, 2, {1}) + ProfilePart(1, 2, {2}), {}},
        {"empty", ProfilePart(1, 1, {}), {}},
    };
    TQUIDriver *t_previous = g_ui_driver;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        ProfileDriver t_driver;
        g_ui_driver = &t_driver;
        DecodedFrames t_frames;
        bool t_ok = Decode(Splice(t_jpeg, t_case.markers), t_frames);
        // The old driver goes back before the assertions, since a failed one leaves the function
        // and destroys t_driver.
        g_ui_driver = t_previous;
        ASSERT_TRUE(t_ok);
        EXPECT_EQ(t_driver.asked, t_case.profile.empty() ? 0 : 1);
        EXPECT_EQ(t_driver.profile, t_case.profile);
        EXPECT_EQ(TQImageBitmapGetPixel(t_frames.bitmap(), 0, 0) == 0xFF000001u, !t_case.profile.empty());
    }
}

// A grey progressive file of more scans than the reader follows.
Bytes ManyScans()
{
    jpeg_compress_struct t_cinfo;
    jpeg_error_mgr t_error;
    t_cinfo.err = jpeg_std_error(&t_error);
    jpeg_create_compress(&t_cinfo);
    unsigned char *t_buffer = nullptr;
    unsigned long t_size = 0;
    jpeg_mem_dest(&t_cinfo, &t_buffer, &t_size);
    t_cinfo.image_width = 8;
    t_cinfo.image_height = 8;
    t_cinfo.input_components = 1;
    t_cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&t_cinfo);
    static jpeg_scan_info s_scans[600];
    int t_count = 0;
    auto t_scan = [&](int ss, int se, int ah, int al) {
        s_scans[t_count] = {1, {0, 0, 0, 0}, ss, se, ah, al};
        t_count++;
    };
    // The DC value takes 1 + 10 scans and each of the 63 AC values 1 + 7, which makes 515: within
    // the 600 slots and above the 500 the reader follows.
    t_scan(0, 0, 0, 10);
    // Each refinement scan lowers the bit position by exactly one from the scan before it.
    for (int a = 10; a > 0; a--)
        t_scan(0, 0, a, a - 1);
    for (int k = 1; k < 64; k++)
    {
        t_scan(k, k, 0, 7);
        for (int a = 7; a > 0; a--)
            t_scan(k, k, a, a - 1);
    }
    // This comes after jpeg_set_defaults(), which clears the scan script; the array has to stay
    // alive until the file is finished.
    t_cinfo.scan_info = s_scans;
    t_cinfo.num_scans = t_count;
    jpeg_start_compress(&t_cinfo, TRUE);
    uint8_t t_row[8] = {1, 50, 100, 150, 200, 250, 30, 90};
    JSAMPROW t_rows[1] = {t_row};
    for (int y = 0; y < 8; y++)
        jpeg_write_scanlines(&t_cinfo, t_rows, 1);
    jpeg_finish_compress(&t_cinfo);
    jpeg_destroy_compress(&t_cinfo);
    // Given a null pointer, jpeg_mem_dest() has the library allocate the buffer, and destroying
    // the compressor does not release it. Pointer and size are final only after
    // jpeg_finish_compress().
    Bytes t_out(t_buffer, t_buffer + t_size);
    free(t_buffer);
    return t_out;
}

TEST(ImageJPEG, MendedFaults)
{
    // Past 500 scans the decode stops, though the file is sound.
    Bytes t_many = ManyScans();
    DecodedFrames t_frames;
    EXPECT_FALSE(Decode(t_many, t_frames));
    // The tool is optional here, so the checks below still run without it. 256 bytes show that
    // another decoder reads the file as a full 8 x 8 picture.
    if (ToolExists("convert"))
    {
        TempFolder t_folder;
        WriteFile(t_folder / "many.jpg", t_many);
        EXPECT_EQ(ConvertToRGBA(t_folder / "many.jpg").size(), 8u * 8 * 4);
    }

    BitmapOwner t_bitmap(MakeBitmap(4, 4, std::vector<uint32_t>(16, 0xFF102030)));
    Bytes t_jpeg = WriteJPEG(t_bitmap.bitmap);
    uint64_t t_limit = TQImageGetDecodeLimit();
    // One below the 4 x 4 = 16 pixels of the file.
    TQImageSetDecodeLimit(15);
    DecodedFrames t_refused;
    EXPECT_FALSE(Decode(t_jpeg, t_refused));
    TQImageSetDecodeLimit(t_limit);
    DecodedFrames t_cut;
    EXPECT_FALSE(Decode(Bytes(t_jpeg.begin(), t_jpeg.begin() + long(t_jpeg.size() / 2)), t_cut));
}

}  // namespace
