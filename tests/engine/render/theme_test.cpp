/*
 * Checks that the base theme turns down every request, and that the current theme is replaced,
 * kept or dropped in the right order. RecordingTheme writes its loads, unloads and deletions to
 * s_events, and the CurrentTheme fixture installs a platform seam whose factory makes such themes.
 * Tests then compare the log with the exact sequence they expect.
 */
#include "engine/render/theme.h"

#include "engine/render/render-platform.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Defined at global scope, outside the unnamed namespace, so that it is the same type the theme
// methods name in their parameters.
struct TQThemeWidgetInfo
{
    uint32_t type;
};

namespace
{

TEST(ThemeBase, DeclinesEverything)
{
    TQTheme t_theme;
    TQThemeWidgetInfo t_info = {1};
    TQRectangle t_rect = {1, 2, 3, 4};
    // Differs from t_rect in every field, so an untouched result shows: x stays 5, where a copy of
    // t_rect would give 1.
    TQRectangle t_out = {5, 6, 7, 8};
    EXPECT_FALSE(t_theme.load());
    t_theme.unload();
    EXPECT_EQ(t_theme.getThemeId(), 0);
    EXPECT_EQ(t_theme.getThemeFamily(), 0);
    EXPECT_EQ(t_theme.getMetric(3), 0);
    EXPECT_FALSE(t_theme.isWidgetSupported(1));
    EXPECT_EQ(t_theme.getInteger(), 0);
    t_theme.getWidgetRect(t_info, 1, t_rect, t_out);
    EXPECT_EQ(t_out.x, 5);
    EXPECT_EQ(t_out.height, 8);
    EXPECT_FALSE(t_theme.drawWidget(nullptr, t_info, t_rect));
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 1, 1, t_rect), 0);
    EXPECT_FALSE(t_theme.getThemePropBool(0));
    TQStringRef t_colour = t_theme.getThemeColor(t_info, 0);
    EXPECT_TRUE(TQStringIsEmpty(t_colour));
    TQValueRelease(t_colour);
    EXPECT_EQ(t_theme.getDrawDataSize(), 0u);
    t_theme.shapeTooltipWindow(0, t_rect);
    EXPECT_FALSE(t_theme.drawTooltipBackground(nullptr, t_rect));
    EXPECT_FALSE(t_theme.setTooltipTextColor(nullptr));
    EXPECT_EQ(t_theme.getTooltipExtraHeight(), 0);
    EXPECT_FALSE(t_theme.drawMenuBackground(nullptr, t_rect, t_rect, true));
    EXPECT_FALSE(t_theme.drawMenuSeparator(nullptr, t_rect, t_rect, false));
    EXPECT_FALSE(t_theme.drawMenuItem(nullptr, t_rect, nullptr));
    EXPECT_FALSE(t_theme.drawMenuButtonPart(nullptr, t_rect, nullptr));
    EXPECT_FALSE(t_theme.drawFocusBorder(nullptr, t_rect, t_rect));
    EXPECT_FALSE(t_theme.drawBackground(nullptr, nullptr, t_rect, false));
}

// Themes of our own that say what happened to them.
std::vector<std::string> s_events;
bool s_loads = true;
uint16_t s_next_id = 8;

class RecordingTheme : public TQTheme
{
public:
    RecordingTheme() : m_id(s_next_id++) {}
    ~RecordingTheme() override { s_events.push_back("delete " + std::to_string(m_id)); }
    // Logs before answering, so a refused load leaves an event too.
    bool load() override
    {
        s_events.push_back("load " + std::to_string(m_id));
        return s_loads;
    }
    void unload() override { s_events.push_back("unload " + std::to_string(m_id)); }
    uint16_t getThemeId() override { return m_id; }
    uint16_t getThemeFamily() override { return 5; }

private:
    uint16_t m_id;
};

TQTheme *CreateRecordingTheme()
{
    return new RecordingTheme;
}

class CurrentTheme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Static, because the seam is handed over by address and has to outlive SetUp.
        static const TQRenderPlatformSeam kSeam = {[]() -> TQFontTable * { return nullptr; }, CreateRecordingTheme};
        TQRenderSetPlatformSeam(&kSeam);
        s_events.clear();
        s_loads = true;
        s_next_id = 8;
    }
    void TearDown() override
    {
        // The theme goes before the seam that made it, and nothing is left current for the next
        // test.
        TQThemeDropCurrent();
        TQRenderSetPlatformSeam(nullptr);
    }
};

TEST_F(CurrentTheme, ALoadedThemeReplacesThePrevious)
{
    uint16_t t_family = 0;
    ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    EXPECT_EQ(t_family, 5);
    // Id 8 counts as native; the second theme, id 9, does not, though both are of one class.
    EXPECT_TRUE(TQThemeCurrentIsNative());
    ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    EXPECT_EQ(TQThemeGetCurrent()->getThemeId(), 9);
    EXPECT_FALSE(TQThemeCurrentIsNative());
    // The new theme loads before the old one is unloaded, so a failed load can still leave the old
    // one in place.
    EXPECT_EQ(s_events, (std::vector<std::string>{"load 8", "load 9", "unload 8", "delete 8"}));
    TQThemeDropCurrent();
    EXPECT_EQ(TQThemeGetCurrent(), nullptr);
    EXPECT_EQ(s_events.back(), "delete 9");
}

TEST_F(CurrentTheme, AThemeThatDoesNotLoadIsDeletedAndTheCurrentStays)
{
    uint16_t t_family = 0;
    ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    s_loads = false;
    // Cleared so that the 5 below must come from the failing call itself.
    t_family = 0;
    EXPECT_FALSE(TQThemeLoadCurrent(t_family));
    EXPECT_EQ(t_family, 5);
    EXPECT_EQ(TQThemeGetCurrent()->getThemeId(), 8);
    // The refused theme is deleted without an unload, and theme 8 sees no event at all.
    EXPECT_EQ(s_events, (std::vector<std::string>{"load 8", "load 9", "delete 9"}));
}

TEST(NoPlatformTheme, NothingIsCreated)
{
    // Starts nonzero to show that the call resets it even when no theme can be made.
    uint16_t t_family = 7;
    EXPECT_FALSE(TQThemeLoadCurrent(t_family));
    EXPECT_EQ(t_family, 0);
    EXPECT_EQ(TQThemeGetCurrent(), nullptr);
    EXPECT_FALSE(TQThemeCurrentIsNative());
    EXPECT_EQ(TQFontTableCreate(), nullptr);
}

}  // namespace
