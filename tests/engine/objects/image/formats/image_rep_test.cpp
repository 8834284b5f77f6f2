// Image reps: byte orders, pixel data and shared frames.
#include "engine/objects/image/formats/image-rep.h"

#include "engine/objects/image/formats/image-loader.h"
#include "engine/runtime/file-handles.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "graphics/paint.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each test starts from an empty list at the default budget.
class ImageRepTest : public ::testing::Test
{
protected:
    // The list with its limit and byte count is shared by all representations, so frames left by
    // one test would change the counts and the eviction order that the next one expects.
    void SetUp() override { TQImageRepListReset(); }
    // The owners in a test body have gone out of scope by the time this runs, so their
    // representations are already released.
    void TearDown() override { TQImageRepListReset(); }
};

// Holds one reference and drops it at the end of the scope. A test that puts a representation in
// here must not release it as well.
struct RepOwner
{
    TQImageRep *rep = nullptr;
    ~RepOwner() { TQImageRepRelease(rep); }
    TQImageRep *operator->() const { return rep; }
};

// The caller owns the returned data and releases it, which the tests do as soon as a
// representation has been made from it.
TQDataRef DataOf(const std::vector<uint8_t> &bytes)
{
    TQDataRef t_data = nullptr;
    EXPECT_TRUE(TQDataCreateWithBytes(bytes.data(), uindex_t(bytes.size()), t_data));
    return t_data;
}

// A pixel-data representation of width x height words 0xFF000000 | i.
TQImageRep *Pixels(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> t_bytes;
    // Pixel order 0 is blue, green, red, alpha, so the low byte of i goes first. Pixel 99 reads
    // back as 0xFF000063.
    for (uint32_t i = 0; i < width * height; i++)
        t_bytes.insert(t_bytes.end(), {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), 0xFF});
    TQDataRef t_data = DataOf(t_bytes);
    TQImageRep *t_rep = nullptr;
    EXPECT_TRUE(TQImageRepCreateWithPixels(t_data, width, height, 0, false, t_rep));
    // Drops this function's own reference; the representation has to keep the pixels available by
    // itself, since tests decode it long after this.
    TQValueRelease(t_data);
    return t_rep;
}

std::vector<uint32_t> FramePixels(TQImageRep *rep)
{
    TQImageBitmap *t_bitmap = nullptr;
    // The check is EXPECT because ASSERT returns without a value and so cannot be used in a
    // function that returns one. The null test below then stops a failed lock from being read, and
    // the empty result fails the caller's comparison.
    EXPECT_TRUE(rep->lockBitmapFrame(0, 1.0f, t_bitmap));
    if (t_bitmap == nullptr)
        return {};
    // The pixels are copied while the bitmap is on loan. After the unlock it belongs to the
    // representation again and the pointer must not be used.
    std::vector<uint32_t> t_pixels = PixelsOf(t_bitmap);
    rep->unlockBitmapFrame(0, t_bitmap);
    return t_pixels;
}

// The cast is unchecked, so pass only representations that derive from TQImageRepLoadable.
TQImageRepLoadable *Loadable(TQImageRep *rep)
{
    return static_cast<TQImageRepLoadable *>(rep);
}

TEST_F(ImageRepTest, ByteOrdersAtEveryEdge)
{
    // Alpha 0xFF, red 0x11, green 0x22, blue 0x33 as each edge writes it.
    const uint32_t kWord = 0xFF112233u;
    // The position in this table is the order number handed to the create function: 0 is blue
    // first, 1 red first, 2 alpha then blue, 3 alpha then red. The four bytes differ, so no wrong
    // order can give the same word.
    const std::vector<uint8_t> t_orders[4] = {
        {0x33, 0x22, 0x11, 0xFF}, {0x11, 0x22, 0x33, 0xFF}, {0xFF, 0x33, 0x22, 0x11}, {0xFF, 0x11, 0x22, 0x33}};
    for (uint32_t t_order = 0; t_order < 4; t_order++)
    {
        TQDataRef t_data = DataOf(t_orders[t_order]);
        RepOwner t_rep;
        ASSERT_TRUE(TQImageRepCreateWithPixels(t_data, 1, 1, t_order, false, t_rep.rep));
        TQValueRelease(t_data);
        EXPECT_EQ(FramePixels(t_rep.rep), std::vector<uint32_t>{kWord}) << t_order;
    }

    // The stored word stream: alpha, red, green, blue.
    uint32_t t_words[1] = {kWord};
    uint8_t *t_stream = nullptr;
    uint32_t t_length = 0;
    // The length passed in is in bytes, 4 for one word. The stream is a leading 0x01 followed by
    // the word with its high byte first, whatever the byte order in memory.
    ASSERT_TRUE(TQRLEEncodeWords(t_words, 4, t_stream, t_length));
    EXPECT_EQ(BytesOf(t_stream, t_length), (std::vector<uint8_t>{0x01, 0xFF, 0x11, 0x22, 0x33}));
    TQMemoryDeallocate(t_stream);

    // The graphics library reads the same word.
    BitmapOwner t_bitmap(MakeBitmap(1, 1, {kWord}));
    t_bitmap->hasTransparency = true;
    TQGImageRef t_image = nullptr;
    // With alpha 0xFF premultiplying changes nothing, so the word must come through the image
    // unaltered.
    ASSERT_TRUE(TQImageBitmapCopyAsImage(t_bitmap.bitmap, true, t_image));
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_image, 0, 0, t_pixel));
    EXPECT_EQ(t_pixel, kWord);
    TQGImageRelease(t_image);
}

TEST_F(ImageRepTest, ShortPixelDataAndLongData)
{
    // Five bytes for three pixels: the first four make 0xFF010203, the lone 9 is not enough for a
    // pixel and is dropped, and the pixels without data read as 0x01000000. Short data is
    // accepted, not refused.
    TQDataRef t_short = DataOf({1, 2, 3, 0xFF, 9});
    RepOwner t_rep;
    ASSERT_TRUE(TQImageRepCreateWithPixels(t_short, 3, 1, 1, false, t_rep.rep));
    TQValueRelease(t_short);
    EXPECT_EQ(FramePixels(t_rep.rep), (std::vector<uint32_t>{0xFF010203u, 0x01000000u, 0x01000000u}));

    // Here there is one pixel too many; the bytes past width * height * 4 are ignored.
    TQDataRef t_long = DataOf({1, 2, 3, 0xFF, 4, 5, 6, 0xFF});
    RepOwner t_cut;
    ASSERT_TRUE(TQImageRepCreateWithPixels(t_long, 1, 1, 1, false, t_cut.rep));
    TQValueRelease(t_long);
    EXPECT_EQ(FramePixels(t_cut.rep), std::vector<uint32_t>{0xFF010203u});
    EXPECT_EQ(t_cut->getType(), kTQImageRepPixelData);
    // Starts at 9 so that the 0 below proves the call wrote it. Frame 1 is past the single frame
    // and is refused.
    uint32_t t_duration = 9;
    EXPECT_TRUE(TQImageRepGetFrameDuration(t_cut.rep, 0, t_duration));
    EXPECT_EQ(t_duration, 0u);
    EXPECT_FALSE(TQImageRepGetFrameDuration(t_cut.rep, 1, t_duration));
}

TEST_F(ImageRepTest, DataMagicChoosesTheRepresentation)
{
    // Two bytes are too few for the "KXD" magic, so this counts as encoded data. Creation still
    // succeeds; that nothing can decode it shows later, as no frames and no geometry.
    const uint8_t t_kx[] = {'K', 'X'};
    RepOwner t_encoded;
    ASSERT_TRUE(TQImageRepCreateWithData(t_kx, 2, t_encoded.rep));
    EXPECT_EQ(t_encoded->getType(), kTQImageRepEncodedData);
    EXPECT_EQ(t_encoded->getFrameCount(), 0u);
    uint32_t t_width = 0, t_height = 0;
    EXPECT_FALSE(t_encoded->getGeometry(t_width, t_height));

    std::vector<uint8_t> t_kxd = {'K', 'X', 'D', 0};
    // The magic with its zero byte is followed by width and height as two floats in memory order.
    // Sizes round up to whole pixels: 10.2 gives 11, while 4.0 stays 4.
    float t_sizes[2] = {10.2f, 4.0f};
    t_kxd.insert(t_kxd.end(), reinterpret_cast<uint8_t *>(t_sizes), reinterpret_cast<uint8_t *>(t_sizes) + 8);
    RepOwner t_vector;
    ASSERT_TRUE(TQImageRepCreateWithData(t_kxd.data(), uint32_t(t_kxd.size()), t_vector.rep));
    EXPECT_EQ(t_vector->getType(), kTQImageRepVector);
    EXPECT_EQ(t_vector->getCompressionKind(), kTQImageCompressionVector);
    EXPECT_EQ(t_vector->getFrameCount(), 1u);
    ASSERT_TRUE(t_vector->getGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 11u);
    EXPECT_EQ(t_height, 4u);
    TQImageFrame t_frame{};
    // A vector representation reports one frame, yet has no image to lend. Callers cannot take a
    // frame count above zero as a promise that a lock will work.
    EXPECT_FALSE(t_vector->lockImageFrame(0, 1.0f, t_frame));

    double t_density = 0;
    // Without stored metadata the density falls back to 72. The array stays empty, so the fallback
    // is not passed off as metadata of the picture.
    ASSERT_TRUE(TQImageRepGetDensity(t_vector.rep, t_density));
    EXPECT_EQ(t_density, 72.0);
    TQArrayRef t_array = nullptr;
    ASSERT_TRUE(TQImageMetadataCopyAsArray(t_vector.rep, t_array));
    EXPECT_TRUE(TQArrayIsEmpty(t_array));
    TQValueRelease(t_array);
}

TEST_F(ImageRepTest, ImageFramesAreSharedAndGivingBackABitmapMakesImages)
{
    RepOwner t_rep;
    t_rep.rep = Pixels(4, 3);
    TQImageFrame t_first{}, t_second{};
    ASSERT_TRUE(t_rep->lockImageFrame(0, 1.0f, t_first));
    // The second lock is taken while the first is still out, and both must see one and the same
    // image.
    ASSERT_TRUE(t_rep->lockImageFrame(0, 1.0f, t_second));
    EXPECT_EQ(t_first.image, t_second.image);
    // A frame counts its pixel bytes plus 32: 4 pixels * 4 bytes * 3 rows + 32 = 80. Locking it
    // twice does not count it twice.
    EXPECT_EQ(TQImageRepListGetByteCount(), uint64_t(16 * 3 + 32));
    t_rep->unlockImageFrame(0, t_first);
    t_rep->unlockImageFrame(0, t_second);

    RepOwner t_other;
    t_other.rep = Pixels(2, 2);
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(t_other->lockBitmapFrame(0, 1.0f, t_bitmap));
    // A bitmap on loan holds a reference, so the representation cannot go away before the bitmap
    // is given back.
    EXPECT_EQ(t_other->m_reference_count, 2);
    EXPECT_FALSE(Loadable(t_other.rep)->hasImageFrames());
    // Giving the last bitmap back turns the bitmap frames into image frames, which replace them,
    // and drops the extra reference.
    t_other->unlockBitmapFrame(0, t_bitmap);
    EXPECT_EQ(t_other->m_reference_count, 1);
    EXPECT_TRUE(Loadable(t_other.rep)->hasImageFrames());
    EXPECT_FALSE(Loadable(t_other.rep)->hasBitmapFrames());
    // Lending a bitmap counts as use too: this representation moves ahead of the one drawn before
    // it, without ever having been asked for an image.
    EXPECT_EQ(TQImageRepListGetMostRecent(), t_other.rep);
}

TEST_F(ImageRepTest, LeastRecentlyDrawnGivesBackItsFramesFirst)
{
    // Each 10 x 10 frame counts 432 bytes; two fit.
    TQImageRepListSetLimit(1000);
    RepOwner a, b, c;
    a.rep = Pixels(10, 10);
    b.rep = Pixels(10, 10);
    c.rep = Pixels(10, 10);
    // An ASSERT inside the lambda leaves only the lambda, not the test. The frame is unlocked at
    // once, so nothing here is in use when the limit is enforced.
    auto draw = [](TQImageRep *rep) {
        TQImageFrame t_frame{};
        ASSERT_TRUE(rep->lockImageFrame(0, 1.0f, t_frame));
        rep->unlockImageFrame(0, t_frame);
    };
    draw(a.rep);
    draw(b.rep);
    draw(c.rep);
    // Drawing the third goes over 1000, and the one drawn longest ago pays for it. Dropping it is
    // enough, so the other two stay.
    EXPECT_FALSE(Loadable(a.rep)->hasImageFrames());
    EXPECT_TRUE(Loadable(b.rep)->hasImageFrames());
    EXPECT_TRUE(Loadable(c.rep)->hasImageFrames());
    EXPECT_EQ(TQImageRepListGetByteCount(), 864u);

    // Drawing a again decodes it and makes b the least recent.
    draw(a.rep);
    EXPECT_TRUE(Loadable(a.rep)->hasImageFrames());
    EXPECT_FALSE(Loadable(b.rep)->hasImageFrames());
    EXPECT_EQ(TQImageRepListGetMostRecent(), a.rep);
    // An evicted representation is not broken: it decodes again from its own data, and the last of
    // its 100 pixels is still 99 = 0x63.
    EXPECT_EQ(FramePixels(b.rep)[99], 0xFF000063u);

    // The frames in use are all back by now, so a full flush brings the count to 0.
    TQImageRepListFlushAll();
    EXPECT_EQ(TQImageRepListGetByteCount(), 0u);
}

TEST_F(ImageRepTest, ALentBitmapSurvivesAnotherRepresentationsFlush)
{
    // One frame of 432 bytes fits under 500 and two do not, so decoding the second representation
    // forces the first to flush.
    TQImageRepListSetLimit(500);
    RepOwner a, b;
    a.rep = Pixels(10, 10);
    b.rep = Pixels(10, 10);
    TQImageFrame t_frame{};
    ASSERT_TRUE(a->lockImageFrame(0, 1.0f, t_frame));
    a->unlockImageFrame(0, t_frame);
    TQImageBitmap *t_lent = nullptr;
    // The order matters: the image frames exist first and the bitmap is lent out afterwards, so
    // the flush below finds both an image to drop and a bitmap it must leave alone.
    ASSERT_TRUE(a->lockBitmapFrame(0, 1.0f, t_lent));
    // b's frames push the count over the limit; a is the least recent.
    ASSERT_TRUE(b->lockImageFrame(0, 1.0f, t_frame));
    b->unlockImageFrame(0, t_frame);
    EXPECT_EQ(Loadable(a.rep)->getLentBitmapCount(), 1u);
    // Writes the whole lent bitmap after the flush and reads its last pixel, which would touch
    // freed memory if the flush had taken the bitmap with it.
    TQImageBitmapFill(t_lent, 0xFF0000FFu);
    EXPECT_EQ(TQImageBitmapGetPixel(t_lent, 9, 9), 0xFF0000FFu);
    a->unlockBitmapFrame(0, t_lent);
    EXPECT_EQ(Loadable(a.rep)->getLentBitmapCount(), 0u);
    // Something else given back is ignored.
    BitmapOwner t_stranger(MakeBitmap(1, 1, {0}));
    a->unlockBitmapFrame(0, t_stranger.bitmap);
    // Each loan adds one reference and its return removes one. A foreign bitmap must not remove
    // another, or the owner would release a representation that is already gone.
    EXPECT_EQ(a->m_reference_count, 1);

    // An image frame asked for while a bitmap is out copies it.
    TQImageBitmap *t_out = nullptr;
    // Flushing first makes sure the bitmap is freshly decoded and no image exists yet when the
    // image frame is asked for.
    TQImageRepListFlushAll();
    ASSERT_TRUE(b->lockBitmapFrame(0, 1.0f, t_out));
    ASSERT_TRUE(b->lockImageFrame(0, 1.0f, t_frame));
    // Writes to the lent bitmap while the image made from it is locked. The image needs pixels of
    // its own, or this write would change a picture that may be being drawn.
    TQImageBitmapSetPixel(t_out, 0, 0, 0xFF123456u);
    b->unlockImageFrame(0, t_frame);
    b->unlockBitmapFrame(0, t_out);
}

TEST_F(ImageRepTest, CompressedAndResampledRepresentations)
{
    const uint32_t A = 0xFF102030u, B = 0xFF405060u;
    BitmapOwner t_bitmap(MakeBitmap(2, 1, {A, B}));
    RecordOwner t_record;
    ASSERT_TRUE(TQImageCompressRLE(t_bitmap.bitmap, t_record.record));
    RepOwner t_compressed;
    ASSERT_TRUE(TQImageRepCreateWithCompressed(t_record.record, t_compressed.rep));
    EXPECT_EQ(t_compressed->getType(), kTQImageRepCompressed);
    EXPECT_EQ(FramePixels(t_compressed.rep), (std::vector<uint32_t>{A, B}));

    RepOwner t_resampled;
    // Enlarges 2 x 1 to 4 x 2 and mirrors it left to right; the first flag is the horizontal flip.
    ASSERT_TRUE(TQImageRepCreateResampled(4, 2, true, false, t_compressed.rep, t_resampled.rep));
    EXPECT_TRUE(TQImageRepResampledMatches(t_resampled.rep, 4, 2, true, false, t_compressed.rep));
    // The match covers the flips as well as the size, so a mirrored result is not reused for an
    // unmirrored request.
    EXPECT_FALSE(TQImageRepResampledMatches(t_resampled.rep, 4, 2, false, false, t_compressed.rep));
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_resampled->getGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 4u);
    std::vector<uint32_t> t_pixels = FramePixels(t_resampled.rep);
    ASSERT_EQ(t_pixels.size(), 8u);
    // Mirrored: the right end is A.
    EXPECT_EQ(t_pixels[0], B);
    EXPECT_EQ(t_pixels[3], A);
    EXPECT_EQ(t_pixels[7], A);
}

TEST_F(ImageRepTest, RendersAFrameIntoAContext)
{
    ASSERT_TRUE(TQGraphicsInitialize());
    RepOwner t_rep;
    // Order 0 starts with blue, so these bytes are opaque red, 0xFFFF0000.
    TQDataRef t_data = DataOf({0, 0, 0xFF, 0xFF});
    ASSERT_TRUE(TQImageRepCreateWithPixels(t_data, 1, 1, 0, false, t_rep.rep));
    TQValueRelease(t_data);
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreate(2, 2, true, t_context));
    // Stretches the single source pixel over the whole 2 x 2 context.
    TQImageRepRender(t_rep.rep, t_context, 0, TQGRectangle{0, 0, 1, 1}, TQGRectangle{0, 0, 2, 2}, 0);
    const uint32_t *t_pixels = static_cast<const uint32_t *>(TQGContextGetPixels(t_context));
    ASSERT_NE(t_pixels, nullptr);
    EXPECT_EQ(t_pixels[0], 0xFFFF0000u);
    TQGContextRelease(t_context);
}

// A loader over a fixed two-frame picture.
class TwoFrameLoader : public TQImageLoader
{
public:
    // The stream can be null because both load hooks are overridden here and neither reads it.
    explicit TwoFrameLoader(bool header_fails) : TQImageLoader(nullptr), m_header_fails(header_fails) {}
    uint32_t getFormat() override { return kTQImageFormatGIF; }
    int headers = 0;

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_x, int32_t &r_y, TQStringRef &r_name,
                    uint32_t &r_count, TQImageMetadata &) override
    {
        // Counted before the failure check, so a failed attempt shows up in the count as well.
        headers++;
        if (m_header_fails)
            return false;
        r_width = r_height = 1;
        r_x = 3;
        r_y = 4;
        r_count = 2;
        // The name is replaced, not just filled in: whatever the caller put there is released
        // first, then a retained one takes its place.
        TQValueRelease(r_name);
        r_name = TQValueRetain(TQSTR("two"));
        return true;
    }
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count) override
    {
        // The array is zeroed because only the bitmaps are set below, and the other fields of each
        // frame must not hold leftovers.
        if (!TQMemoryAllocateZeroedArray(2, r_frames))
            return false;
        r_frames[0].bitmap = MakeBitmap(1, 1, {1});
        r_frames[1].bitmap = MakeBitmap(1, 1, {2});
        r_count = 2;
        return true;
    }

private:
    bool m_header_fails;
};

TEST(ImageLoader, HeaderOnceFramesHandedOverOnce)
{
    TwoFrameLoader t_loader(false);
    int32_t t_x = 0, t_y = 0;
    // Any query may be the first one. This one runs the header, and the frame count and the name
    // are then answered from what it stored, which is why the counter stays at 1.
    ASSERT_TRUE(t_loader.getHotSpot(t_x, t_y));
    uint32_t t_count = 0;
    ASSERT_TRUE(t_loader.getFrameCount(t_count));
    EXPECT_EQ(t_count, 2u);
    EXPECT_EQ(t_loader.headers, 1);
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(t_loader.getName(t_name));
    EXPECT_TRUE(TQStringIsEqualTo(t_name, TQSTR("two"), kTQStringCompareExact));
    // The name comes with a reference for the caller to release.
    TQValueRelease(t_name);

    TQImageBitmapFrame *t_frames = nullptr;
    // Taking the frames hands them over, so the test has to free them. The loader then reports 0
    // frames instead of the 2 from its header, and a second take still succeeds, with a null array
    // and a count of 0.
    ASSERT_TRUE(t_loader.takeFrames(t_frames, t_count));
    EXPECT_EQ(t_count, 2u);
    TQImageBitmapFramesFree(t_frames, t_count);
    ASSERT_TRUE(t_loader.getFrameCount(t_count));
    EXPECT_EQ(t_count, 0u);
    ASSERT_TRUE(t_loader.takeFrames(t_frames, t_count));
    EXPECT_EQ(t_frames, nullptr);
    EXPECT_EQ(t_count, 0u);

    // A failed header is final.
    TwoFrameLoader t_broken(true);
    // The failure is remembered: the second query fails without running the header again.
    // Representations behave differently and retry.
    EXPECT_FALSE(t_broken.getFrameCount(t_count));
    EXPECT_FALSE(t_broken.getHotSpot(t_x, t_y));
    EXPECT_EQ(t_broken.headers, 1);
}

TEST(ImageLoader, SniffingTable)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t format;
    };
    // The two groups 0, 0, 0x20, 0x41 are the float 10.0 with its low byte first.
    std::vector<uint8_t> t_vector = {'K', 'X', 'D', 0, 0, 0, 0x20, 0x41, 0, 0, 0x20, 0x41};
    // Data that nothing recognises is a success with the unknown format, as for "GIF90a" and "P7".
    // Failure is kept for streams shorter than eight bytes, as in the last case, which is
    // otherwise a good GIF start. The JPEG case goes on with "BM" to show that two bytes at the
    // start decide.
    const Case t_cases[] = {
        {{'G', 'I', 'F', '8', '7', 'a', 0, 0}, true, kTQImageFormatGIF},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0}, true, kTQImageFormatGIF},
        {{'G', 'I', 'F', '9', '0', 'a', 0, 0}, true, kTQImageFormatUnknown},
        {{0x89, 'P', 'N', 'G', 1, 2, 3, 4}, true, kTQImageFormatPNG},
        {{0xFF, 0xD8, 'B', 'M', 0, 0, 0, 0}, true, kTQImageFormatJPEG},
        {t_vector, true, kTQImageFormatVector},
        {{'B', 'M', 0, 0, 0, 0, 0, 0}, true, kTQImageFormatBMP},
        {{'#', 'd', 'e', 'f', 'i', 'n', 'e', ' '}, true, kTQImageFormatXBM},
        {{'/', '*', ' ', 'X', 'P', 'M', ' ', '*'}, true, kTQImageFormatXPM},
        {{'P', '1', 0, 0, 0, 0, 0, 0}, true, kTQImageFormatNetPBM},
        {{'P', '6', 0, 0, 0, 0, 0, 0}, true, kTQImageFormatNetPBM},
        {{'P', '7', 0, 0, 0, 0, 0, 0}, true, kTQImageFormatUnknown},
        {{'G', 'I', 'F', '8', '9', 'a', 0}, false, 0},
    };
    for (const Case &t_case : t_cases)
    {
        TQFileHandle *t_stream = TQMemoryFileHandleCreateWithData(t_case.bytes.data(), uint32_t(t_case.bytes.size()));
        ASSERT_NE(t_stream, nullptr);
        uint32_t t_format = 99;
        EXPECT_EQ(TQImageSniffFormat(t_stream, t_format), t_case.ok);
        if (t_case.ok)
        {
            EXPECT_EQ(t_format, t_case.format) << t_case.bytes[0] << t_case.bytes[1];
            // Sniffing has to put the stream back at the start, because the loader made from the
            // same stream next reads it from there.
            EXPECT_EQ(t_stream->tell(), 0u);
            TQImageLoader *t_loader = nullptr;
            bool t_made = TQImageLoaderCreateForStream(t_stream, t_loader);
            // Vector data is drawn, not decoded; what nothing claims goes to XWD.
            EXPECT_EQ(t_made, t_case.format != kTQImageFormatVector);
            if (t_made)
            {
                // XWD is the last resort and not a positive match, so a loader of that kind does
                // not mean the data was recognised.
                EXPECT_EQ(t_loader->getFormat(), t_case.format == kTQImageFormatUnknown ? kTQImageFormatXWD
                                                                                      : t_case.format);
            }
            // Deleted before the stream it was created for is closed. For vector data the pointer
            // is still null, and deleting null does nothing.
            delete t_loader;
        }
        t_stream->close();
    }
    const uint8_t t_gif[] = {'G', 'I', 'F', '8', '7', 'a'};
    EXPECT_TRUE(TQImageDataIsGIF(t_gif, 6));
    // The GIF test needs the full six bytes, while two are enough for BMP.
    EXPECT_FALSE(TQImageDataIsGIF(t_gif, 5));
    EXPECT_TRUE(TQImageDataIsBMP(reinterpret_cast<const uint8_t *>("BM"), 2));
}

}  // namespace

namespace
{

// Counts its hooks; two frames of 1 x 1 with durations 10 and 20.
class CountingRep : public TQImageRepLoadable
{
public:
    CountingRep(bool premultiplied, int failing_headers)
        : m_premultiplied(premultiplied), m_failing_headers(failing_headers)
    {
    }
    uint32_t getType() override { return kTQImageRepEncodedData; }
    uint32_t getCompressionKind() override { return 0; }
    int headers = 0, loads = 0;

protected:
    bool loadHeader(uint32_t &r_width, uint32_t &r_height, uint32_t &r_count) override
    {
        // The counter goes up after the comparison, so the first m_failing_headers calls fail:
        // with 1, the first compares 0 < 1 and fails, the second compares 1 < 1 and succeeds. With
        // 0 none fails.
        if (headers++ < m_failing_headers)
            return false;
        r_width = r_height = 1;
        r_count = 2;
        return true;
    }
    bool loadFrames(TQImageBitmapFrame *&r_frames, uint32_t &r_count, bool &r_premultiplied) override
    {
        loads++;
        if (!TQMemoryAllocateZeroedArray(2, r_frames))
            return false;
        // No channel exceeds the alpha of 0x80, so this word is valid both as plain and as
        // premultiplied colour. The two frames differ in duration and scale so that a mix-up is
        // noticed.
        r_frames[0] = TQImageBitmapFrame{MakeBitmap(1, 1, {0x80402010u}), 10, 1.0f, 1.0f};
        r_frames[1] = TQImageBitmapFrame{MakeBitmap(1, 1, {0xFF000000u}), 20, 2.0f, 2.0f};
        r_count = 2;
        r_premultiplied = m_premultiplied;
        return true;
    }

private:
    bool m_premultiplied;
    int m_failing_headers;
};

TEST_F(ImageRepTest, HeaderOnDemandRetriedAfterFailure)
{
    CountingRep *t_counting = new CountingRep(false, 1);
    TQImageRepListAdd(t_counting);
    RepOwner t_rep;
    t_rep.rep = TQImageRepRetain(t_counting);
    EXPECT_EQ(t_counting->headers, 0);
    // The first query tries the header, fails and reports 0 frames; the second tries again and
    // gets 2. The geometry then comes from the stored header, leaving the count at 2 attempts.
    EXPECT_EQ(t_rep->getFrameCount(), 0u);
    EXPECT_EQ(t_rep->getFrameCount(), 2u);
    uint32_t t_width = 0, t_height = 0;
    EXPECT_TRUE(t_rep->getGeometry(t_width, t_height));
    EXPECT_EQ(t_counting->headers, 2);
    EXPECT_EQ(t_counting->loads, 0);

    // Durations of a multi-frame picture need its frames.
    uint32_t t_duration = 0;
    // The header gives a frame count but no durations, so this is the first call that has to load
    // frames.
    ASSERT_TRUE(t_rep->getFrameDuration(1, t_duration));
    EXPECT_EQ(t_duration, 20u);
    EXPECT_EQ(t_counting->loads, 1);
    TQImageFrame t_frame{};
    ASSERT_TRUE(t_rep->lockImageFrame(1, 1.0f, t_frame));
    EXPECT_EQ(t_frame.xScale, 2.0f);
    t_rep->unlockImageFrame(1, t_frame);
    // Locking one frame turned both into images, so both are counted, each as 4 bytes of pixels
    // plus 32.
    EXPECT_EQ(TQImageRepListGetByteCount(), 2u * (4 + 32));
    ASSERT_TRUE(t_rep->getFrameDuration(0, t_duration));
    EXPECT_EQ(t_duration, 10u);
    // Durations stay available after the bitmaps have become images, so asking again must not load
    // a second time.
    EXPECT_EQ(t_counting->loads, 1);
}

TEST_F(ImageRepTest, PremultipliedFramesBecomeImagesAtOnce)
{
    CountingRep *t_counting = new CountingRep(true, 0);
    TQImageRepListAdd(t_counting);
    RepOwner t_rep;
    t_rep.rep = TQImageRepRetain(t_counting);
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(t_rep->lockBitmapFrame(0, 1.0f, t_bitmap));
    // The bitmap is a copy of the image's premultiplied pixels.
    EXPECT_TRUE(t_counting->hasImageFrames());
    // The premultiplied word is handed out as it is. Undoing the multiplication would have given
    // about 0x807F3F1F, so a caller cannot assume plain colour here.
    EXPECT_EQ(TQImageBitmapGetPixel(t_bitmap, 0, 0), 0x80402010u);
    EXPECT_EQ(t_counting->loads, 1);
    t_rep->unlockBitmapFrame(0, t_bitmap);
    // The returned copy is dropped, because the image frames it was made from are still there.
    EXPECT_FALSE(t_counting->hasBitmapFrames());
}

}  // namespace
