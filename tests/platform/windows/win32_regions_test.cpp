// GDI regions to and from the engine's, and window regions made of a
// bitmap's alpha.
#include <gtest/gtest.h>

#include "engine/objects/image/formats/image-bitmap.h"
#include "platform/windows/win32-regions.h"
#include "platform/windows/win32-ui-driver.h"

#include <vector>

namespace
{

// Owns a region for the length of a test.
struct Region
{
    HRGN handle = nullptr;
    ~Region() { TQWin32RegionDestroy(handle); }
};

RECT BoxOf(HRGN region)
{
    RECT t_box{};
    GetRgnBox(region, &t_box);
    return t_box;
}

TQImageBitmap BitmapOf(std::vector<uint32_t> &pixels, uint32_t width, uint32_t height)
{
    return TQImageBitmap{width, height, width * 4, pixels.data(), true, false};
}

HRGN RegionOfMask(std::vector<uint32_t> &pixels, uint32_t width, uint32_t height)
{
    TQImageBitmap t_bitmap = BitmapOf(pixels, width, height);
    TQWin32UIDriver t_driver;
    return t_driver.createRegionFromMask(&t_bitmap);
}

TEST(Win32MaskRegion, OpaqueRowsMergeIntoOneRectangleAndClearPixelsGiveNone)
{
    std::vector<uint32_t> t_opaque(30 * 20, 0xFF102030);
    Region t_full{RegionOfMask(t_opaque, 30, 20)};
    ASSERT_NE(t_full.handle, nullptr);
    Region t_rect{CreateRectRgn(0, 0, 30, 20)};
    EXPECT_TRUE(EqualRgn(t_full.handle, t_rect.handle));

    std::vector<uint32_t> t_clear(30 * 20, 0x00FFFFFF);
    Region t_none{RegionOfMask(t_clear, 30, 20)};
    ASSERT_NE(t_none.handle, nullptr);
    RECT t_box{};
    EXPECT_EQ(GetRgnBox(t_none.handle, &t_box), NULLREGION);

    TQWin32UIDriver t_driver;
    EXPECT_EQ(t_driver.createRegionFromMask(nullptr), nullptr);
}

// A checkerboard of 100 x 100 has 5,000 runs, more than one batch: the
// region is still exactly its opaque squares.
TEST(Win32MaskRegion, RunsBeyondOneBatchGiveTheSameRegion)
{
    const uint32_t kSide = 100;
    std::vector<uint32_t> t_pixels(kSide * kSide, 0);
    Region t_expected{CreateRectRgn(0, 0, 0, 0)};
    for (uint32_t y = 0; y < kSide; y++)
        for (uint32_t x = (y & 1); x < kSide; x += 2)
        {
            t_pixels[y * kSide + x] = 0x01000000;
            Region t_pixel{CreateRectRgn(int(x), int(y), int(x) + 1, int(y) + 1)};
            CombineRgn(t_expected.handle, t_expected.handle, t_pixel.handle, RGN_OR);
        }
    Region t_region{RegionOfMask(t_pixels, kSide, kSide)};
    ASSERT_NE(t_region.handle, nullptr);
    EXPECT_TRUE(EqualRgn(t_region.handle, t_expected.handle));
}

TEST(Win32Regions, GraphicsRegionsRoundTripThroughGdi)
{
    TQRegionRef t_region = nullptr;
    ASSERT_TRUE(TQRegionCreate(t_region));
    TQRegionAddRect(t_region, TQRectangle{10, 10, 20, 5});
    TQRegionAddRect(t_region, TQRectangle{-5, 40, 8, 8});
    Region t_gdi;
    ASSERT_TRUE(TQWin32RegionFromGraphicsRegion(t_region, t_gdi.handle));
    RECT t_box = BoxOf(t_gdi.handle);
    EXPECT_EQ(t_box.left, -5);
    EXPECT_EQ(t_box.top, 10);
    EXPECT_EQ(t_box.right, 30);
    EXPECT_EQ(t_box.bottom, 48);
    EXPECT_TRUE(PtInRegion(t_gdi.handle, 29, 14));
    EXPECT_FALSE(PtInRegion(t_gdi.handle, 29, 15));

    ASSERT_TRUE(TQWin32RegionOffset(t_gdi.handle, 5, 0));
    TQRegionRef t_back = nullptr;
    ASSERT_TRUE(TQWin32RegionToGraphicsRegion(t_gdi.handle, t_back));
    TQRectangle t_bounds = TQRegionGetBounds(t_back);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.y, 10);
    EXPECT_EQ(t_bounds.width, 35);
    EXPECT_EQ(t_bounds.height, 38);
    TQRegionDestroy(t_back);
    TQRegionDestroy(t_region);
}

TEST(Win32Regions, FarRectanglesAreClampedAndCallbacksCanStopTheWalk)
{
    TQGRegionRef t_far = nullptr;
    ASSERT_TRUE(TQGRegionCreate(t_far));
    ASSERT_TRUE(TQGRegionAddRect(t_far, TQGIntegerRectangle{-40000, 0, 10, 10}));
    Region t_gdi;
    ASSERT_TRUE(TQWin32RegionFromGraphicsRegion(t_far, t_gdi.handle));
    EXPECT_EQ(BoxOf(t_gdi.handle).left, -32768);
    TQGRegionDestroy(t_far);

    Region t_two;
    ASSERT_TRUE(TQWin32RegionCreate(t_two.handle));
    ASSERT_TRUE(TQWin32RegionAddRect(t_two.handle, TQRectangle{0, 0, 10, 10}));
    ASSERT_TRUE(TQWin32RegionAddRect(t_two.handle, TQRectangle{0, 20, 10, 10}));
    int t_seen = 0;
    EXPECT_FALSE(TQWin32RegionForEachRect(
        t_two.handle,
        [](void *context, const TQRectangle &) {
            ++*static_cast<int *>(context);
            return false;
        },
        &t_seen));
    EXPECT_EQ(t_seen, 1);
}

// The clip is in device units: with the origin moved, the logical region
// lands where the context draws it.
TEST(Win32Regions, ClipRegionFollowsTheContextsMapping)
{
    HDC t_dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(t_dc, nullptr);
    SetViewportOrgEx(t_dc, 7, 3, nullptr);
    TQRegionRef t_region = nullptr;
    ASSERT_TRUE(TQRegionCreate(t_region));
    TQRegionAddRect(t_region, TQRectangle{10, 10, 5, 5});
    ASSERT_TRUE(TQWin32SelectClipRegion(t_region, t_dc));
    Region t_clip;
    ASSERT_TRUE(TQWin32RegionCreate(t_clip.handle));
    ASSERT_EQ(GetClipRgn(t_dc, t_clip.handle), 1);
    RECT t_box = BoxOf(t_clip.handle);
    EXPECT_EQ(t_box.left, 17);
    EXPECT_EQ(t_box.top, 13);
    EXPECT_EQ(t_box.right, 22);
    EXPECT_EQ(t_box.bottom, 18);
    TQRegionDestroy(t_region);
    DeleteDC(t_dc);
}

}  // namespace
