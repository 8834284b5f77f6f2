// The image object: its record, pixel size, inks and colours.
#include "engine/boot/engine-life.h"
#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/object/object-record.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/error-list.h"
#include "foundation/data.h"
#include "foundation/string.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Copies the bytes out, because Save hands the result on after its local handle has gone.
Bytes Contents(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

// A 3 x 2 bitmap with one transparent pixel.
TQImageBitmap *SmallBitmap()
{
    // The caller owns the bitmap returned and must destroy it. Pixels are laid out row by row,
    // three to a row: index 3, the transparent one, lands at (0, 1), and index 4, 0xFF102030, at
    // (1, 1).
    TQImageBitmap *t_bitmap = nullptr;
    EXPECT_TRUE(TQImageBitmapCreate(3, 2, t_bitmap));
    const uint32_t t_pixels[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x00000000, 0xFF102030, 0xFFFFFFFF};
    for (uint32_t i = 0; i < 6; i++)
        TQImageBitmapSetPixel(t_bitmap, i % 3, i / 3, t_pixels[i]);
    // Has to follow the loop, since the check can judge only pixels that are already written.
    TQImageBitmapCheckTransparency(t_bitmap);
    return t_bitmap;
}

// The small bitmap as the image's picture, stored in the compression given.
void GiveSmallPicture(TQImage &image, int32_t compression)
{
    // The compression is passed through a global, so it is set just before setBitmap and put back
    // to 7 afterwards. A failed ASSERT leaves this helper before the reset, but SetUp and TearDown
    // set 7 as well, so the next test is not affected.
    g_image_paint_compression = compression;
    TQImageBitmap *t_bitmap = SmallBitmap();
    ASSERT_TRUE(image.setBitmap(t_bitmap, true));
    // The image does not take the bitmap over; the caller's copy is destroyed here and the picture
    // is still read later.
    TQImageBitmapDestroy(t_bitmap);
    g_image_paint_compression = 7;
}

// Renders the whole picture for one pixel and frees the rendering again. When nothing can be
// rendered it answers 0xDEADBEEF, which none of the tests expects, so the failure shows up as a
// wrong pixel.
uint32_t PixelOf(TQImage &image, uint32_t x, uint32_t y)
{
    TQImageBitmap *t_bitmap = nullptr;
    if (!image.copyRenderedBitmap(t_bitmap))
        return 0xDEADBEEF;
    uint32_t t_pixel = TQImageBitmapGetPixel(t_bitmap, x, y);
    TQImageBitmapDestroy(t_bitmap);
    return t_pixel;
}

// Brings up the engine parts an image needs and takes them down in the opposite order. Save and
// Load turn an image into record bytes and back, so that a test can compare whole records.
class ImageObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        // These stream settings are global: setting them for each test keeps the saved bytes from
        // depending on what ran before.
        TQSaveOrigin = {0, 0};
        TQStreamByteSwap = true;
        g_image_paint_compression = 7;
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
    }
    void TearDown() override
    {
        // A message armed the real interrupt alarm: it must not go off in a later test.
        m_system.alarm(0.0);
        // m_system dies with the fixture, so the global must stop pointing at it. The alarm above
        // is turned off first, while m_system is still in place.
        g_system_interface = m_saved_system;
        g_image_paint_compression = 7;
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQExecErrors);
        // Cleared by hand after the delete, so that the global does not keep pointing at a deleted
        // list.
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // Gives the complete record, with its tag as the first byte. The check is an EXPECT because an
    // ASSERT can stand only in a function returning void.
    static Bytes Save(TQImage &image, uint32_t version)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(image.saveRecord(&t_handle, nullptr, false, version), 0u);
        return Contents(t_handle);
    }

    // The tag has been read by the caller, as card and group readers do.
    static uint32_t Load(const Bytes &bytes, uint32_t version, std::unique_ptr<TQImage> &r_image,
                         uint64_t *r_left = nullptr)
    {
        // Created before the tag is looked at, so the caller gets an image object even when Load
        // gives up with 2. Zero means success; r_left is not written on that early return.
        r_image = std::make_unique<TQImage>();
        if (bytes.empty() || bytes[0] != kTQRecordTagImage)
            return 2;
        // Starts one byte in, because loadRecord expects the tag to be consumed already.
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        uint32_t t_status = r_image->loadRecord(&t_handle, version);
        if (r_left != nullptr)
            *r_left = t_handle.getSize() - t_handle.tell();
        return t_status;
    }

    // Stands in for the platform while a test runs; the pointer below keeps the one that was there
    // before.
    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
};

// Every picture form at every version form: read back it writes the same
// bytes and shows the same pixels.
TEST_F(ImageObject, RecordsReadBackAndWriteTheSameBytes)
{
    // has_pixels says whether the fixed pixel checks at the end of the loop apply to the form.
    struct Form
    {
        const char *name;
        std::function<void(TQImage &)> make;
        bool has_pixels;
    };
    const Form t_forms[] = {
        {"none", [](TQImage &) {}, false},
        {"png", [](TQImage &image) { GiveSmallPicture(image, 7); }, true},
        {"rle", [](TQImage &image) { GiveSmallPicture(image, 6); }, true},
        {"rle shown larger",
         [](TQImage &image) {
             GiveSmallPicture(image, 6);
             // The picture stays 3 x 2 while the control is 30 x 20. Rendered pixels then no
             // longer match the bitmap's own coordinates, hence has_pixels is false.
             image.setRect(TQRectangleMake(0, 0, 30, 20));
         },
         false},
    };
    // Four forms at five versions make twenty round trips, each with a new image, so no setting
    // carries over from one to the next.
    for (const Form &t_form : t_forms)
        for (uint32_t t_version : {8100u, 7000u, 5500u, 2700u, 2400u})
        {
            SCOPED_TRACE(std::string(t_form.name) + " " + std::to_string(t_version));
            TQImage t_image;
            t_image.setRect(TQRectangleMake(10, 20, 40, 30));
            t_form.make(t_image);
            // Set after the picture, because a hot spot is kept between 1 and the picture's size.
            // For the 3 x 2 bitmap, 2 and 2 are inside that range and come back unchanged.
            t_image.setHotSpot(2, 2);
            t_image.setResizeQuality(2);
            TQRectangle t_center = TQRectangleMake(1, 1, 1, 1);
            t_image.setCenterRect(&t_center);
            t_image.setRepeatCount(3);
            Bytes t_first = Save(t_image, t_version);
            std::unique_ptr<TQImage> t_loaded;
            // Starts at 1, so a count that was never written cannot pass for a record read to its
            // end.
            uint64_t t_left = 1;
            ASSERT_EQ(Load(t_first, t_version, t_loaded, &t_left), 0u);
            // The reader must stop exactly at the record's end: in a longer stream, the next byte
            // would belong to whatever follows.
            EXPECT_EQ(t_left, 0u);
            // Comparing whole records also catches a field lost in loading that has no check of
            // its own below.
            EXPECT_EQ(Save(*t_loaded, t_version), t_first);
            EXPECT_EQ(t_loaded->getHotX(), 2);
            EXPECT_EQ(t_loaded->getHotY(), 2);
            EXPECT_EQ(t_loaded->getCompressionKind(), t_image.getCompressionKind());
            // The 2400 round skips these two checks; its record is still compared byte for byte
            // above.
            if (t_version >= 2700)
            {
                EXPECT_EQ(t_loaded->getResizeQuality(), 2);
                EXPECT_TRUE(t_loaded->hasCenterRect());
            }
            if (t_form.has_pixels)
            {
                EXPECT_EQ(PixelOf(*t_loaded, 0, 0), 0xFFFF0000u);
                // Compares the alpha alone, as the colour bits of a fully transparent pixel are
                // not settled here.
                EXPECT_EQ(PixelOf(*t_loaded, 0, 1) >> 24, 0u);
                EXPECT_EQ(PixelOf(*t_loaded, 1, 1), 0xFF102030u);
            }
        }
}

// A run-length picture displayed at another size keeps its pixel size in the
// record, so its decoder gets the right rows back.
TEST_F(ImageObject, PixelSizeTravelsWhenTheControlDiffers)
{
    TQImage t_image;
    GiveSmallPicture(t_image, 6);
    t_image.setRect(TQRectangleMake(0, 0, 30, 20));
    std::unique_ptr<TQImage> t_loaded;
    ASSERT_EQ(Load(Save(t_image, 8100), 8100, t_loaded), 0u);
    // The flag marks a record that carries the picture's own size, here 3 x 2, beside the
    // control's 30 x 20.
    EXPECT_NE(t_loaded->getFlags() & kTQImageFlagPixelSizeStored, 0u);
    uint32_t t_width = 0, t_height = 0;
    ASSERT_TRUE(t_loaded->getRepGeometry(t_width, t_height));
    EXPECT_EQ(t_width, 3u);
    EXPECT_EQ(t_height, 2u);
}

// Before 2700 a blend is written as a legacy ink; 18 stays ink 18.
TEST_F(ImageObject, LegacyBlendInks)
{
    struct Case
    {
        uint8_t opacity;
        uint8_t loaded_ink;
        uint8_t loaded_opacity;
    };
    // Both cases start from ink 29. Opacity 30 survives the old form as 29 with 30, but opacity 50
    // comes back as ink 18 at full opacity, because its legacy number is also that of a real ink.
    for (const Case &t_case : {Case{30, 29, 30}, Case{50, 18, 100}})
    {
        TQImage t_image;
        t_image.setInk(29);
        t_image.setOpacity(t_case.opacity);
        std::unique_ptr<TQImage> t_loaded;
        ASSERT_EQ(Load(Save(t_image, 2400), 2400, t_loaded), 0u);
        EXPECT_EQ(t_loaded->getInk(), t_case.loaded_ink);
        EXPECT_EQ(t_loaded->getOpacity(), t_case.loaded_opacity);
        // Saving in the old form converts the ink for the record only; the image itself keeps 29.
        EXPECT_EQ(t_image.getInk(), 29);
    }
}

// The object's own colours and patterns ride in the extended block while
// its record's colour fields carry the picture's table.
TEST_F(ImageObject, OwnColoursSurviveTheColourTable)
{
    TQImage t_image;
    GiveSmallPicture(t_image, 6);
    // The three components differ, so one read back from the wrong place would be noticed.
    ASSERT_TRUE(t_image.setColor(1, TQObjectColor{0x1111, 0x2222, 0x3333}, TQSTR("mine")));
    ASSERT_TRUE(t_image.setPatternFromString(3, TQSTR("2001")));
    for (uint32_t t_version : {8100u, 5500u})
    {
        Bytes t_first = Save(t_image, t_version);
        std::unique_ptr<TQImage> t_loaded;
        ASSERT_EQ(Load(t_first, t_version, t_loaded), 0u);
        TQObjectColor t_color{};
        ASSERT_TRUE(t_loaded->getColor(1, t_color));
        EXPECT_EQ(t_color.green, 0x2222);
        uint32_t t_pattern = 0;
        ASSERT_TRUE(t_loaded->getPatternId(3, t_pattern));
        EXPECT_EQ(t_pattern, 2001u);
        EXPECT_EQ(Save(*t_loaded, t_version), t_first);
        // The other half of the check: the picture's own table has to survive beside the object's
        // colours, or this pixel would not come out blue.
        EXPECT_EQ(PixelOf(*t_loaded, 2, 0), 0xFF0000FFu);
    }
    // The swap is undone after the write.
    TQObjectColor t_color{};
    // Saving exchanges the colour fields in the live object, so the source image is checked as
    // well as the loaded one.
    ASSERT_TRUE(t_image.getColor(1, t_color));
    EXPECT_EQ(t_color.red, 0x1111);
}

// The old records' colour check looks at every colour of the object's table.
TEST_F(ImageObject, NoBlackColourLooksAtEveryEntryOfTheTable)
{
    TQImage t_image;
    // With no colours set there is no black to find, so the answer is true.
    EXPECT_TRUE(t_image.hasNoBlackColor());
    // Nearly black does not count: one unit of blue is enough to pass.
    ASSERT_TRUE(t_image.setColor(0, TQObjectColor{0, 0, 1}, nullptr));
    ASSERT_TRUE(t_image.setColor(3, TQObjectColor{0xFFFF, 0xFFFF, 0xFFFF}, nullptr));
    EXPECT_TRUE(t_image.hasNoBlackColor());
    // Entry 0 is still not black, so the answer turns false only if the check gets as far as entry
    // 3.
    ASSERT_TRUE(t_image.setColor(3, TQObjectColor{0, 0, 0}, nullptr));
    EXPECT_FALSE(t_image.hasNoBlackColor());
}

// A file reference stores its name only and rebuilds the picture from it;
// a reference read back animates for ever.
TEST_F(ImageObject, FileReferencesStoreTheirName)
{
    std::string t_folder;
    ASSERT_TRUE(testsupport::MakeTempFolder("runvane-image", t_folder));
    std::string t_path = std::string(t_folder) + "/p.png";
    TQImageBitmap *t_bitmap = SmallBitmap();
    TQDataRef t_png = nullptr;
    ASSERT_TRUE(TQImageBitmapCopyPNGData(t_bitmap, t_png));
    TQImageBitmapDestroy(t_bitmap);
    FILE *t_file = fopen(t_path.c_str(), "wb");
    ASSERT_NE(t_file, nullptr);
    fwrite(TQDataGetBytePtr(t_png), 1, TQDataGetLength(t_png), t_file);
    fclose(t_file);
    TQValueRelease(t_png);

    TQStringRef t_name = nullptr;
    // The name carries a prefix before the path. Loading must give it back exactly, prefix
    // included, which the exact comparison in the loop checks.
    ASSERT_TRUE(TQStringCreateWithCString(("BinFile:" + t_path).c_str(), t_name));
    TQImage t_image;
    EXPECT_TRUE(t_image.setFileName(t_name));
    // Takes the size from the picture in the file, so the width becomes 3 without any setRect.
    t_image.applyNewGeometry();
    EXPECT_EQ(t_image.getRect().width, 3);
    for (uint32_t t_version : {8100u, 5500u})
    {
        std::unique_ptr<TQImage> t_loaded;
        Bytes t_first = Save(t_image, t_version);
        ASSERT_EQ(Load(t_first, t_version, t_loaded), 0u);
        EXPECT_TRUE(TQStringIsEqualTo(t_loaded->getFileName(), t_name, kTQStringCompareExact));
        // No repeat count is set on the source image; the -1 comes from reading the reference
        // back.
        EXPECT_EQ(t_loaded->getRepeatCount(), -1);
        // The pixel comes from the file on disk, so the file has to stay until the loop is done.
        EXPECT_EQ(PixelOf(*t_loaded, 1, 0), 0xFF00FF00u);
        EXPECT_EQ(Save(*t_loaded, t_version), t_first);
    }
    TQValueRelease(t_name);
    TQImage t_missing;
    // A path that cannot be opened gives false and leaves the image without a representation.
    EXPECT_FALSE(t_missing.setFileName(TQSTR("/nonexistent/none.png")));
    EXPECT_EQ(t_missing.getRepresentation(), nullptr);
    // The file goes first, since rmdir removes only an empty folder.
    remove(t_path.c_str());
    rmdir(t_folder.c_str());
}

// Cut records fail at every length without leaking or crashing.
TEST_F(ImageObject, CutRecordsFail)
{
    TQImage t_image;
    GiveSmallPicture(t_image, 6);
    // The colour and the centre rectangle add optional parts to the record, so that cuts fall
    // inside those too.
    ASSERT_TRUE(t_image.setColor(1, TQObjectColor{1, 2, 3}, nullptr));
    TQRectangle t_center = TQRectangleMake(1, 1, 1, 1);
    t_image.setCenterRect(&t_center);
    Bytes t_full = Save(t_image, 8100);
    // Starts at 1, a record of the tag alone, because Load turns an empty one away before
    // loadRecord is reached. The full length is left out, as that one would load.
    for (size_t t_length = 1; t_length < t_full.size(); t_length++)
    {
        std::unique_ptr<TQImage> t_loaded;
        Bytes t_cut(t_full.begin(), t_full.begin() + long(t_length));
        EXPECT_NE(Load(t_cut, 8100, t_loaded), 0u) << t_length;
    }
}

TEST_F(ImageObject, AnglesAndHotSpots)
{
    TQImage t_image;
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageBitmapCreateCleared(40, 20, t_bitmap));
    ASSERT_TRUE(t_image.setBitmap(t_bitmap, true));
    TQImageBitmapDestroy(t_bitmap);
    struct AngleCase
    {
        int32_t set;
        uint16_t stored;
    };
    // Angles are brought into 0 to 359: -90 becomes 270, and 720, two full turns, becomes 0. The
    // flag is expected for a non-zero angle only.
    for (const AngleCase &t_case : {AngleCase{-90, 270}, AngleCase{360, 0}, AngleCase{720, 0}, AngleCase{30, 30}})
    {
        t_image.setAngle(t_case.set);
        EXPECT_EQ(t_image.getAngle(), t_case.stored) << t_case.set;
        EXPECT_EQ((t_image.getFlags() & kTQImageFlagAngleStored) != 0, t_case.stored != 0);
    }
    // 30 degrees from 0 turns 40 x 20 into the bounds of the turned picture.
    t_image.setAngle(0);
    t_image.setRect(TQRectangleMake(0, 0, 40, 20));
    t_image.setAngle(30);
    // The width is 40 cos 30 + 20 sin 30 = 34.6 + 10 = 44.6, and the height 40 sin 30 + 20 cos 30
    // = 20 + 17.3 = 37.3; both are rounded up to whole pixels.
    EXPECT_EQ(t_image.getRect().width, 45);
    EXPECT_EQ(t_image.getRect().height, 38);

    struct HotCase
    {
        int32_t set;
        int16_t stored;
    };
    // The range starts at 1, so 0 and -5 both become 1. The upper end is the picture's width of
    // 40, not the 45 of the turned control.
    for (const HotCase &t_case : {HotCase{0, 1}, HotCase{-5, 1}, HotCase{100, 40}, HotCase{7, 7}})
    {
        t_image.setHotSpot(t_case.set, 1);
        EXPECT_EQ(t_image.getHotX(), t_case.stored) << t_case.set;
    }
}

}  // namespace
