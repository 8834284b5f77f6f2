// The desktop driver's copies of the screen on a private X server: a
// rectangle partly off the screen is clipped to it, a window's area is its
// own, and the bitmap is opaque.

#include <gtest/gtest.h>

#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/globals.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/posix-system.h"
#include "tests/platform/linux/system-test-support.h"
#include "tests/support/xvfb.h"
// Last: Xlib's macros.
#include "platform/linux/gdk-driver.h"

#include <cstdint>

namespace
{

bool IsOpaque(const TQImageBitmap *bitmap)
{
    for (uint32_t y = 0; y < bitmap->height; y++)
        for (uint32_t x = 0; x < bitmap->width; x++)
            if ((bitmap->pixels[y * (bitmap->stride / 4) + x] >> 24) != 0xFF)
                return false;
    return true;
}

class GdkSnapshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        TQGLibLoad();
        if (g_system_interface == nullptr)
            g_system_interface = new TQPosixSystemInterface;
        ASSERT_TRUE(m_driver.open());
    }
    void TearDown() override { (void)m_driver.close(true); }

    testsupport::XvfbServer m_server{24, 640, 480};
    TQGdkUIDriver m_driver;
};

TEST_F(GdkSnapshot, RectanglesAreClippedToTheScreen)
{
    struct Case
    {
        TQRectangle rect;
        uint32_t width, height;  // 0: no bitmap
    };
    const Case t_cases[] = {
        {{-10, -10, 50, 50}, 40, 40},
        {{620, 470, 50, 50}, 20, 10},
        {{100, 100, 3, 2}, 3, 2},
        {{700, 10, 20, 20}, 0, 0},
        {{-60, -60, 50, 50}, 0, 0},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.rect.x) + "," + std::to_string(t_case.rect.y));
        TQImageBitmap *t_bitmap = m_driver.snapshot(t_case.rect, 0);
        if (t_case.width == 0)
        {
            EXPECT_EQ(t_bitmap, nullptr);
            continue;
        }
        ASSERT_NE(t_bitmap, nullptr);
        EXPECT_EQ(t_bitmap->width, t_case.width);
        EXPECT_EQ(t_bitmap->height, t_case.height);
        EXPECT_TRUE(IsOpaque(t_bitmap));
        TQImageBitmapDestroy(t_bitmap);
    }
}

TEST_F(GdkSnapshot, AWindowGivesItsOwnAreaOrARectangleWithinIt)
{
    GdkWindowAttr t_attributes = {};
    t_attributes.x = 30;
    t_attributes.y = 40;
    t_attributes.width = 60;
    t_attributes.height = 50;
    t_attributes.wclass = GDK_INPUT_OUTPUT;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    // No window manager: the window stays where it is put.
    t_attributes.override_redirect = TRUE;
    GdkWindow *t_window = g_gdk.gdk_window_new(nullptr, &t_attributes, GDK_WA_X | GDK_WA_Y | GDK_WA_NOREDIR);
    ASSERT_NE(t_window, nullptr);
    g_gdk.gdk_window_show(t_window);
    g_gdk.gdk_display_sync(m_driver.getDisplay());
    TQWindowId t_id = reinterpret_cast<TQWindowId>(t_window);

    TQImageBitmap *t_whole = m_driver.snapshot(TQRectangle{-32768, 0, 0, 0}, t_id);
    ASSERT_NE(t_whole, nullptr);
    EXPECT_EQ(t_whole->width, 60u);
    EXPECT_EQ(t_whole->height, 50u);
    TQImageBitmapDestroy(t_whole);
    // Relative to the window; what passes the screen's edge is cut.
    TQImageBitmap *t_part = m_driver.snapshot(TQRectangle{-40, 10, 20, 30}, t_id);
    ASSERT_NE(t_part, nullptr);
    EXPECT_EQ(t_part->width, 10u);
    EXPECT_EQ(t_part->height, 30u);
    TQImageBitmapDestroy(t_part);

    // A point without a size takes the window under it, else the screen.
    TQImageBitmap *t_under = m_driver.snapshot(TQRectangle{50, 60, 0, 0}, 0);
    ASSERT_NE(t_under, nullptr);
    EXPECT_EQ(t_under->width, 60u);
    EXPECT_EQ(t_under->height, 50u);
    TQImageBitmapDestroy(t_under);
    TQImageBitmap *t_screen = m_driver.snapshot(TQRectangle{300, 300, 0, 0}, 0);
    ASSERT_NE(t_screen, nullptr);
    EXPECT_EQ(t_screen->width, 640u);
    EXPECT_EQ(t_screen->height, 480u);
    TQImageBitmapDestroy(t_screen);
    g_gdk.gdk_window_destroy(t_window);
}

}  // namespace
