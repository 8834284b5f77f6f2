// Cursors made from images within the display's limits (scaled down,
// dithered, two colours), and the tool shapes images give the paint tools.
#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/image/formats/image-test-support.h"

#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-object.h"
#include "engine/script/property-ids.h"

#include <set>
#include <vector>

namespace
{

// Checks how pictures are turned into cursors, first by calling the preparation with chosen
// display limits, then through image objects set as tool cursors. In the second part a recording
// driver is installed as the global UI driver, so its limits shape the cursors and its lists show
// what was created and freed. Cursors and tool shapes live in slots outside the test objects. The
// fixture therefore empties the slots before it takes the driver away.
TEST(ImageCursors, BitmapsFitTheDisplaysLimits)
{
    // One colour throughout, so the pixel check below holds at any scale.
    std::vector<uint32_t> t_pixels(100 * 50, 0xFF336699);
    BitmapOwner t_large{MakeBitmap(100, 50, t_pixels)};
    // The longer side is brought down to the limit and the hot spot moves with it: with 32, 100 x
    // 50 becomes 32 x 16, and 50,25 becomes 50 * 32 / 100 = 16 and 25 * 32 / 100 = 8. A limit of
    // 128 leaves the picture at its size; it is not enlarged.
    const struct
    {
        uint32_t largest;
        int32_t hot_x, hot_y;
        uint32_t width, height;
        int32_t cursor_hot_x, cursor_hot_y;
    } kCases[] = {
        {32, 50, 25, 32, 16, 16, 8},
        {64, 50, 25, 64, 32, 32, 16},
        {128, 50, 25, 100, 50, 50, 25},
        // Hot spots outside the picture land on its edge.
        {128, 100, 60, 100, 50, 99, 49},
        {128, -3, 0, 100, 50, 0, 0},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.largest);
        TQCursorLimits t_limits;
        t_limits.colour = true;
        t_limits.alpha = true;
        t_limits.largest = t_case.largest;
        TQImageBitmap *t_cursor = nullptr;
        int32_t t_hot_x = 0, t_hot_y = 0;
        ASSERT_TRUE(TQImageCursorPrepareBitmap(t_large.bitmap, t_case.hot_x, t_case.hot_y, t_limits, t_cursor,
                                               t_hot_x, t_hot_y));
        BitmapOwner t_owner{t_cursor};
        EXPECT_EQ(t_cursor->width, t_case.width);
        EXPECT_EQ(t_cursor->height, t_case.height);
        EXPECT_EQ(t_hot_x, t_case.cursor_hot_x);
        EXPECT_EQ(t_hot_y, t_case.cursor_hot_y);
        // The point 3,3 lies inside even the smallest result, 32 x 16.
        EXPECT_EQ(TQImageBitmapGetPixel(t_cursor, 3, 3), 0xFF336699u);
    }
}

// Partial alpha stays where cursors may have it and is dithered to opaque
// and transparent where not; without colour only black and white remain.
TEST(ImageCursors, AlphaAndColourFollowTheDisplay)
{
    std::vector<uint32_t> t_pixels;
    // Every third pixel is half transparent and light and dark grey alternate, so both greys occur
    // with both alphas within six pixels: 0 is light and half transparent, 1 dark and opaque, 2
    // light and opaque, 3 dark and half transparent.
    for (uint32_t i = 0; i < 16 * 16; i++)
        t_pixels.push_back((i % 3 == 0 ? 0x80000000u : 0xFF000000u) | (i % 2 == 0 ? 0xE0E0E0u : 0x202020u));
    BitmapOwner t_source{MakeBitmap(16, 16, t_pixels)};
    const struct
    {
        bool colour, alpha;
        bool partial_alpha;
        bool black_and_white;
    } kCases[] = {
        {true, true, true, false},
        {true, false, false, false},
        {false, false, false, true},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(std::to_string(t_case.colour) + std::to_string(t_case.alpha));
        TQCursorLimits t_limits;
        t_limits.colour = t_case.colour;
        t_limits.alpha = t_case.alpha;
        TQImageBitmap *t_cursor = nullptr;
        int32_t t_hot_x = 0, t_hot_y = 0;
        ASSERT_TRUE(TQImageCursorPrepareBitmap(t_source.bitmap, 1, 1, t_limits, t_cursor, t_hot_x, t_hot_y));
        BitmapOwner t_owner{t_cursor};
        EXPECT_EQ(t_cursor->hasPartialAlpha, t_case.partial_alpha);
        std::set<uint32_t> t_colours;
        // Collects the colours still visible. Fully transparent pixels are left out because
        // dithering may produce them, and alpha is masked off so that one grey with two alphas
        // counts once.
        for (uint32_t y = 0; y < 16; y++)
            for (uint32_t x = 0; x < 16; x++)
            {
                uint32_t t_pixel = TQImageBitmapGetPixel(t_cursor, x, y);
                if ((t_pixel >> 24) != 0)
                    t_colours.insert(t_pixel & 0xFFFFFF);
            }
        // Without colour, dithering may leave black, white or both, so only the values are
        // checked. With colour exactly the two source greys must remain, whether or not alpha was
        // dithered.
        if (t_case.black_and_white)
        {
            for (uint32_t t_colour : t_colours)
                EXPECT_TRUE(t_colour == 0 || t_colour == 0xFFFFFF) << std::hex << t_colour;
        }
        else
            EXPECT_EQ(t_colours.size(), 2u);
    }
}

// A driver that makes cursors and records what it was given.
class CursorDriver : public TQUIDriver
{
public:
    // The size and hot spot as they reach the driver, after any scaling.
    struct Made
    {
        uint32_t width, height;
        int16_t hot_x, hot_y;
    };
    std::vector<Made> made;
    int freed = 0;

    TQCursor *createCursor(TQImageBitmap *image, int16_t hot_x, int16_t hot_y) override
    {
        made.push_back(Made{image->width, image->height, hot_x, hot_y});
        return reinterpret_cast<TQCursor *>(uintptr_t(made.size()));
    }
    void freeCursor(TQCursor *cursor) override { freed += cursor != nullptr ? 1 : 0; }
    // The limit of 32 is below the 100 x 50 brush used later, so that cursor has to be scaled.
    void getCursorLimits(TQCursorLimits &r_limits) override
    {
        r_limits = TQCursorLimits();
        r_limits.colour = r_limits.alpha = true;
        r_limits.largest = 32;
    }
};

class ImageToolCursors : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        // Released while the driver is still installed, because freeing the cursors goes through
        // it. The global is cleared next, since the driver is a member and ends with the fixture.
        TQImageReleaseToolShapes();
        g_ui_driver = nullptr;
        CardFixture::TearDown();
    }
    // Places an opaque black picture whose control has the picture's own size. The sizes must fit
    // in 16 signed bits for the rectangle.
    TQImage *Picture(TQCard *card, const char *name, uint32_t width, uint32_t height)
    {
        TQImage *t_image = Place(new TQImage, card, name);
        BitmapOwner t_bitmap{MakeBitmap(width, height, std::vector<uint32_t>(width * height, 0xFF000000))};
        EXPECT_TRUE(t_image->setBitmap(t_bitmap.bitmap, true));
        t_image->setRect(TQRectangleMake(0, 0, int16_t(width), int16_t(height)));
        return t_image;
    }
    CursorDriver driver;
};

TEST_F(ImageToolCursors, ToolImagesBecomeShapesAndCursors)
{
    TQCard *t_card = NewCard(stack, "card");
    TQImage *t_brush = Picture(t_card, "brush", 100, 50);
    // The hot spot has to be set before the image becomes the tool cursor, as the cursor is
    // created during that call.
    t_brush->setHotSpot(50, 25);
    t_brush->setAsToolCursor(kTQPropertyBrush);
    ASSERT_EQ(driver.made.size(), 1u);
    EXPECT_EQ(driver.made[0].width, 32u);
    EXPECT_EQ(driver.made[0].height, 16u);
    EXPECT_EQ(driver.made[0].hot_x, 16);
    EXPECT_EQ(driver.made[0].hot_y, 8);
    EXPECT_NE(TQImageCursorGet(kTQImageCursorBrush), nullptr);
    int32_t t_hot_x = 0, t_hot_y = 0;
    // The shape for painting keeps the full 100 pixels and the hot spot at 50, while the cursor
    // from the same image was cut to 32 and 16.
    TQGImageRef t_shape = TQImageToolShapeGet(kTQImageCursorBrush, t_hot_x, t_hot_y);
    ASSERT_NE(t_shape, nullptr);
    EXPECT_EQ(TQGImageGetWidth(t_shape), 100u);
    EXPECT_EQ(t_hot_x, 50);

    // An image without a picture keeps the brush as it was.
    TQImage *t_empty = Place(new TQImage, t_card, "empty");
    t_empty->setAsToolCursor(kTQPropertyBrush);
    // Neither a new cursor nor a new shape: the count stays at 1 and the slot still returns the
    // same shape.
    EXPECT_EQ(driver.made.size(), 1u);
    EXPECT_EQ(TQImageToolShapeGet(kTQImageCursorBrush, t_hot_x, t_hot_y), t_shape);

    TQImageCursorSlot t_slot;
    // Only some numbers have a slot: 25 leads to the spray slot, while 15 has none and gives
    // false.
    EXPECT_TRUE(TQImageToolShapeSlot(25, t_slot));
    EXPECT_EQ(t_slot, kTQImageCursorSpray);
    EXPECT_FALSE(TQImageToolShapeSlot(15, t_slot));
}

// Start-up finds 108, 102 and 134 in the default stack; without them the
// tools keep the standard cursors.
TEST_F(ImageToolCursors, StartUpTakesTheToolImagesThatExist)
{
    // No tool image exists yet, so the driver is not asked for a cursor and the slot stays empty.
    TQImageInitToolCursors();
    EXPECT_EQ(driver.made.size(), 0u);
    EXPECT_EQ(TQImageCursorGet(kTQImageCursorEraser), nullptr);

    TQCard *t_card = NewCard(stack, "card");
    TQImage *t_eraser = Picture(t_card, "eraser", 8, 8);
    // Start-up looks images up by id, so the id must be in place before the second call. That call
    // fills the eraser slot and leaves the brush slot empty.
    t_eraser->setId(102);
    TQImageInitToolCursors();
    EXPECT_EQ(driver.made.size(), 1u);
    EXPECT_NE(TQImageCursorGet(kTQImageCursorEraser), nullptr);
    EXPECT_EQ(TQImageCursorGet(kTQImageCursorBrush), nullptr);
    // One cursor was made, so one is freed and its slot emptied. TearDown releases once more, so a
    // release must also cope with empty slots.
    TQImageReleaseToolShapes();
    EXPECT_EQ(driver.freed, 1);
    EXPECT_EQ(TQImageCursorGet(kTQImageCursorEraser), nullptr);
}

}  // namespace
