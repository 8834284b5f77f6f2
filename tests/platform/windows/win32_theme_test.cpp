// The Windows theme over the visual styles of the running system (wine's
// own theme under wine): what loads and what is themed, measuring, the
// menu colours, and parts drawn through a graphics context with what they
// leave unpainted.
#include <gtest/gtest.h>

#include "engine/render/graphics-context.h"
#include "engine/render/theme-widget.h"
#include "platform/windows/win32-theme.h"

namespace
{

class Win32ThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TQGraphicsContextSetThemePainter(TQWin32DrawThemePart);
        if (!m_theme.load())
            GTEST_SKIP() << "no visual styles";
    }
    void TearDown() override
    {
        m_theme.unload();
        TQGraphicsContextSetThemePainter(nullptr);
    }

    // The widget drawn into a clear 60 by 40 buffer, by default at (5, 5)
    // 50 by 30.
    bool Draw(const TQThemeWidgetInfo &info, TQRectangle rect = TQRectangle{5, 5, 50, 30})
    {
        for (uint32_t &t_pixel : m_pixels)
            t_pixel = 0;
        TQGraphicsContext t_context(60, 40, 60 * 4, m_pixels, true);
        return m_theme.drawWidget(&t_context, info, rect);
    }
    uint32_t At(int x, int y) const { return m_pixels[y * 60 + x]; }
    uint32_t Alpha(int x, int y) const { return m_pixels[y * 60 + x] >> 24; }
    // Pixels with some alpha in the rectangle.
    uint32_t Painted(int left, int top, int right, int bottom) const
    {
        uint32_t t_count = 0;
        for (int y = top; y < bottom; y++)
            for (int x = left; x < right; x++)
                t_count += Alpha(x, y) != 0 ? 1 : 0;
        return t_count;
    }

    TQWin32Theme m_theme;
    uint32_t m_pixels[60 * 40] = {};
};

TEST_F(Win32ThemeTest, LoadsAsTheNativeThemeAndThemesTheTypesWithAClass)
{
    EXPECT_EQ(m_theme.getThemeId(), 6);
    EXPECT_EQ(m_theme.getThemeFamily(), 5);
    EXPECT_EQ(m_theme.getDrawDataSize(), 48u);
    // Loading again keeps what is loaded.
    EXPECT_TRUE(m_theme.load());
    for (uint32_t t_type : {2u, 3u, 11u, 24u, 44u, 49u, 54u, 61u})
        EXPECT_TRUE(m_theme.isWidgetSupported(t_type)) << t_type;
    for (uint32_t t_type : {0u, 1u, 13u, 60u})
        EXPECT_FALSE(m_theme.isWidgetSupported(t_type)) << t_type;
    EXPECT_TRUE(m_theme.getThemePropBool(0));
    EXPECT_FALSE(m_theme.getThemePropBool(1));
    // A theme that replaces this one loads before this one unloads.
    {
        TQWin32Theme t_next;
        ASSERT_TRUE(t_next.load());
        m_theme.unload();
        TQGraphicsContext t_context(60, 40, 60 * 4, m_pixels, true);
        EXPECT_TRUE(t_next.drawWidget(&t_context, TQThemeWidgetInfo{3, 0, 0, 0, 0, nullptr, 0},
                                      TQRectangle{5, 5, 50, 30}));
        EXPECT_EQ(Alpha(30, 20), 255u);
    }
    EXPECT_FALSE(m_theme.isWidgetSupported(3));
    EXPECT_FALSE(Draw(TQThemeWidgetInfo{3, 0, 0, 0, 0, nullptr, 0}));
}

TEST_F(Win32ThemeTest, MeasuresPartsAndKeepsTheCallersRectangleOtherwise)
{
    TQRectangle t_rect = {10, 20, 99, 99};
    m_theme.getWidgetRect(TQThemeWidgetInfo{2, 0, 0, 0, 0, nullptr, 0}, 7, TQRectangle{10, 20, 40, 40}, t_rect);
    EXPECT_EQ(t_rect.x, 10);
    EXPECT_EQ(t_rect.y, 20);
    EXPECT_GT(t_rect.width, 0);
    EXPECT_LT(t_rect.width, 40);
    // A type without a theme class leaves the default.
    TQRectangle t_default = {1, 2, 3, 4};
    m_theme.getWidgetRect(TQThemeWidgetInfo{13, 0, 0, 0, 0, nullptr, 0}, 7, TQRectangle{0, 0, 40, 40}, t_default);
    EXPECT_EQ(t_default.width, 3);
    // A scrollbar's end arrow from its layout.
    TQThemeScrollbarData t_data = {0, 0, 100, 10};
    TQRectangle t_arrow = {0, 0, 0, 0};
    m_theme.getWidgetRect(TQThemeWidgetInfo{24, 0, kTQThemeAttributeVertical, 3, kTQThemeDataScrollbar, &t_data, 0},
                          10, TQRectangle{0, 0, 16, 200}, t_arrow);
    EXPECT_EQ(t_arrow.y, 184);
    EXPECT_EQ(t_arrow.height, 16);
}

TEST_F(Win32ThemeTest, MenuColoursAreRegistryTextOrTheDefaults)
{
    TQThemeWidgetInfo t_menu = {60, 0, 0, 0, 0, nullptr, 0};
    for (uint32_t i = 0; i < 4; i++)
    {
        TQStringRef t_colour = m_theme.getThemeColor(t_menu, i);
        ASSERT_NE(t_colour, nullptr);
        // Three numbers between two commas.
        uindex_t t_first = 0, t_second = 0;
        EXPECT_TRUE(TQStringFirstIndexOfChar(t_colour, ',', 0, kTQStringCompareExact, t_first)) << i;
        EXPECT_TRUE(TQStringFirstIndexOfChar(t_colour, ',', t_first + 1, kTQStringCompareExact, t_second)) << i;
        TQValueRelease(t_colour);
    }
    TQStringRef t_other = m_theme.getThemeColor(TQThemeWidgetInfo{3, 0, 0, 0, 0, nullptr, 0}, 0);
    EXPECT_TRUE(TQStringIsEmpty(t_other));
    TQValueRelease(t_other);
}

TEST_F(Win32ThemeTest, PartsAreDrawnWithTheirAlphaAndFramesLeaveTheirInsideAlone)
{
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{3, 0, 0, 0, 0, nullptr, 0}));
    EXPECT_EQ(Alpha(30, 20), 255u);
    EXPECT_EQ(Alpha(2, 2), 0u);
    EXPECT_EQ(Alpha(57, 37), 0u);

    // A text field paints its frame only.
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{11, 0, 0, 0, 0, nullptr, 0}));
    EXPECT_EQ(Alpha(30, 20), 0u);
    EXPECT_GT(Painted(5, 5, 55, 6), 0u);

    // A group box leaves its label unpainted.
    TQRectangle t_label = {10, 0, 30, 15};
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{56, 0, 0, 0, 4, &t_label, 0}));
    EXPECT_EQ(Painted(10, 5, 40, 15), 0u);
    EXPECT_GT(Painted(0, 0, 60, 40), 0u);
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{56, 0, 0, 0, 0, nullptr, 0}));
    EXPECT_GT(Painted(10, 5, 40, 15), 0u);
}

TEST_F(Win32ThemeTest, RangesAreDrawnFromTheirPieces)
{
    // A progress bar half full: the chunk's colour on the left, the bar's
    // on the right.
    TQThemeScrollbarData t_half = {0, 50, 100, 0};
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{44, 0, 0, 0, kTQThemeDataScrollbar, &t_half, 0}));
    EXPECT_EQ(Alpha(15, 20), 255u);
    EXPECT_EQ(Alpha(45, 20), 255u);
    EXPECT_NE(At(15, 20), At(45, 20));
    TQThemeScrollbarData t_empty = {0, 0, 100, 0};
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{44, 0, 0, 0, kTQThemeDataScrollbar, &t_empty, 0}));
    EXPECT_EQ(At(15, 20), At(45, 20));

    // A scrollbar no longer than twice its thickness is two spin halves;
    // a longer one has arrows at its ends and a track between.
    TQThemeScrollbarData t_range = {0, 0, 100, 10};
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{24, 0, 0, 0, kTQThemeDataScrollbar, &t_range, 0}, TQRectangle{0, 0, 40, 20}));
    EXPECT_GT(Painted(0, 0, 20, 20), 0u);
    EXPECT_GT(Painted(20, 0, 40, 20), 0u);
    EXPECT_EQ(Painted(40, 0, 60, 40), 0u);
    ASSERT_TRUE(Draw(TQThemeWidgetInfo{24, 0, 0, 0, kTQThemeDataScrollbar, &t_range, 0}, TQRectangle{0, 0, 60, 16}));
    EXPECT_EQ(Alpha(8, 8), 255u);
    EXPECT_EQ(Alpha(30, 8), 255u);
    EXPECT_EQ(Alpha(52, 8), 255u);
}

TEST(Win32ControlDefaults, ColoursFromTheSystemAndFontsFromTheVersion)
{
    TQColor t_colour = {};
    ASSERT_TRUE(TQPlatformGetControlThemeColor(1, 0, 0, 1, t_colour));
    COLORREF t_text = GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(t_colour.red, GetRValue(t_text) * 257);
    EXPECT_EQ(t_colour.blue, GetBValue(t_text) * 257);
    ASSERT_TRUE(TQPlatformGetControlThemeColor(7, 0, 0, 3, t_colour));
    EXPECT_EQ(t_colour.green, 65535);
    EXPECT_FALSE(TQPlatformGetControlThemeColor(1, 0, 0, 2, t_colour));
    TQFontRef t_font = nullptr;
    EXPECT_FALSE(TQPlatformGetControlThemeFont(1, 0, 0, 1, t_font));
}

}  // namespace
