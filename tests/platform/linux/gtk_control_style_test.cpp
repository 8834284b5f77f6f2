/*
 * Asks the platform layer for the fonts, colours and metrics of controls by kind, state and role,
 * first with a plain UI driver and then on the private X server with the test's own GTK theme. The
 * global g_ui_driver decides which of the two worlds a query sees; the first test swaps it by
 * hand, the others leave that to the fixture. Each fixture test calls TQDesktopBindRequired before
 * its first query. The last test goes through the Linux font table instead and reads the resulting
 * Pango descriptions.
 */
#include "engine/render/font-table.h"
#include "engine/render/font.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/linux/font-table.h"
#include "platform/linux/gtk-control-style.h"
#include "tests/platform/linux/gtk-desktop-fixture.h"
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A name without native characters yields a marker text, because building a std::string from a
// null pointer is undefined; the comparison then fails with a readable message.
std::string FontName(TQFontRef font)
{
    const char_t *t_chars = TQStringGetNativeCharPtr(TQNameGetString(TQFontGetName(font)));
    return t_chars != nullptr ? reinterpret_cast<const char *>(t_chars) : "<not native>";
}

// Compares the 16-bit channels exactly, without tolerance, so a colour that was rounded through 8
// bits in another way would be noticed.
bool SameColor(const TQColor &a, uint16_t red, uint16_t green, uint16_t blue)
{
    return a.red == red && a.green == green && a.blue == blue;
}

// The queries differ in how they cope without a theme: the font query still succeeds with a
// fallback, while colour, font name and metric return false, leaving the caller to choose.
TEST(ControlStyleWithoutDesktop, HelveticaTwelveAndNoColours)
{
    TQUIDriver t_headless;
    TQUIDriver *t_saved = g_ui_driver;
    g_ui_driver = &t_headless;
    for (int32_t t_kind : {0, 1, 7, 9, 16, 31})
    {
        TQFontRef t_font = nullptr;
        ASSERT_TRUE(TQPlatformGetControlThemeFont(t_kind, 0, 0, 0, t_font));
        EXPECT_EQ(FontName(t_font), "Helvetica");
        EXPECT_EQ(TQFontGetSize(t_font), 12u);
        TQFontRelease(t_font);
        TQColor t_color;
        EXPECT_FALSE(TQPlatformGetControlThemeColor(t_kind, 0, 0, kTQControlColorBackground, t_color));
        TQStringRef t_name = nullptr;
        EXPECT_FALSE(TQPlatformGetControlThemeFontName(t_kind, 0, 0, 0, t_name));
        int32_t t_size = 0;
        EXPECT_FALSE(TQPlatformGetControlThemeMetric(t_kind, 0, 0, 2, t_size));
    }
    g_ui_driver = t_saved;
}

using ControlStyle = gtktest::GtkDesktopTest;

// Kinds 1 and 9 have different families and sizes in the theme, so an answer taken from one shared
// default font would fail for one of them.
TEST_F(ControlStyle, FontsComeFromTheWidgetsStyle)
{
    TQDesktopBindRequired();
    TQFontRef t_font = nullptr;
    ASSERT_TRUE(TQPlatformGetControlThemeFont(1, 0, 0, 0, t_font));
    EXPECT_EQ(FontName(t_font), "DejaVu Sans");
    EXPECT_EQ(TQFontGetSize(t_font), 13u);  // 10 points at 96 dots per inch
    // t_font is reused for the following queries, so each reference is released before the next
    // call overwrites it.
    TQFontRelease(t_font);
    ASSERT_TRUE(TQPlatformGetControlThemeFont(9, 0, 0, 0, t_font));
    EXPECT_EQ(FontName(t_font), "DejaVu Serif");
    EXPECT_EQ(TQFontGetSize(t_font), 21u);
    TQFontRelease(t_font);
    // A negative state asks for the fallback; a flag is refused.
    ASSERT_TRUE(TQPlatformGetControlThemeFont(1, 0, -1, 0, t_font));
    EXPECT_EQ(FontName(t_font), "Helvetica");
    TQFontRelease(t_font);
    EXPECT_FALSE(TQPlatformGetControlThemeFont(1, 0, 0, 1, t_font));
    // A kind without a widget falls back too.
    ASSERT_TRUE(TQPlatformGetControlThemeFont(16, 0, 0, 0, t_font));
    EXPECT_EQ(FontName(t_font), "Helvetica");
    TQFontRelease(t_font);

    int32_t t_size = 0;
    // Metric 2 is the font's size, the same 13 as the font query gave for this kind; metric 1 has
    // no answer.
    ASSERT_TRUE(TQPlatformGetControlThemeMetric(1, 0, 0, 2, t_size));
    EXPECT_EQ(t_size, 13);
    EXPECT_FALSE(TQPlatformGetControlThemeMetric(1, 0, 0, 1, t_size));
    TQStringRef t_name = nullptr;
    ASSERT_TRUE(TQPlatformGetControlThemeFontName(9, 0, 0, 0, t_name));
    EXPECT_TRUE(TQStringIsEqualToCString(t_name, "DejaVu Serif", kTQStringCompareExact));
    // The name comes back as a reference the caller has to release.
    TQValueRelease(t_name);
}

// The theme gives each widget and state its own colour, so a wrong value tells which style entry
// was read by mistake. The hilite state 0x100 picks the selected background for a button but the
// selected base for an entry, and the disabled state 0x01 changes a button's background but not a
// menu item's.
TEST_F(ControlStyle, ColoursByRoleAndState)
{
    TQDesktopBindRequired();
    struct Case
    {
        const char *what;
        int32_t kind, state, role;
        bool answers;
        uint16_t red, green, blue;
    };
    const Case kCases[] = {
        {"button background", 1, 0, 3, true, 0x1010, 0x2020, 0x3030},
        {"disabled button: its insensitive background", 1, 0x01, 3, true, 0x7070, 0x8080, 0x9090},
        {"hilite: the selected background", 1, 0x100, 3, true, 0x4040, 0x5050, 0x6060},
        {"disabled menu item: its normal background", 9, 0x01, 3, true, 0x1111, 0x1111, 0x1111},
        {"entry hilite: the selected base", 7, 0x100, 3, true, 0xA0A0, 0xB0B0, 0xC0C0},
        {"label text", 6, 0, 1, true, 0x0101, 0x0202, 0x0303},
        {"focus has no colour", 1, 0, 7, false, 0, 0, 0},
        {"a kind without a widget", 16, 0, 3, false, 0, 0, 0},
    };
    for (const Case &c : kCases)
    {
        // The starting value matches none of the expected colours, so a call that returns true
        // without writing a colour is caught.
        TQColor t_color = {1, 2, 3};
        EXPECT_EQ(TQPlatformGetControlThemeColor(c.kind, 0, c.state, c.role, t_color), c.answers) << c.what;
        if (c.answers)
        {
            EXPECT_TRUE(SameColor(t_color, c.red, c.green, c.blue))
                << c.what << ": " << t_color.red << "," << t_color.green << "," << t_color.blue;
        }
    }
    // Shadows and borders share the dark colour, tops the light one.
    TQColor t_shadow, t_border, t_top;
    // These three are compared with each other and not with fixed numbers: shadow and border must
    // be equal, and top must differ from them.
    ASSERT_TRUE(TQPlatformGetControlThemeColor(1, 0, 0, kTQControlColorShadow, t_shadow));
    ASSERT_TRUE(TQPlatformGetControlThemeColor(1, 0, 0, kTQControlColorBorder, t_border));
    ASSERT_TRUE(TQPlatformGetControlThemeColor(1, 0, 0, kTQControlColorTop, t_top));
    EXPECT_TRUE(SameColor(t_shadow, t_border.red, t_border.green, t_border.blue));
    EXPECT_FALSE(SameColor(t_shadow, t_top.red, t_top.green, t_top.blue));
}

// The bracketed names stand for a control's font and are matched whatever their case: "(Menu)"
// gives the family that kind 9 has, "(message)" the one of kind 1.
TEST_F(ControlStyle, SpecialFontNamesUseTheControlsFamily)
{
    TQDesktopBindRequired();
    TQFontTable *t_table = TQLinuxFontTableCreate();
    uint16_t t_size = 12;
    TQPlatformFont *t_menu = t_table->createFont(TQNAME("(Menu)"), t_size, 0x55, false);
    TQPlatformFont *t_message = t_table->createFont(TQNAME("(message)"), t_size, 0x55, false);
    ASSERT_NE(t_menu, nullptr);
    ASSERT_NE(t_message, nullptr);
    // The family is read from the Pango description itself, which shows what was really asked of
    // Pango and not just the name the table was given. Both reads come before the table is
    // released.
    EXPECT_STREQ(g_gtk_theme.pango_font_description_get_family(static_cast<PangoFontDescription *>(t_menu->description)),
                 "DejaVu Serif");
    EXPECT_STREQ(
        g_gtk_theme.pango_font_description_get_family(static_cast<PangoFontDescription *>(t_message->description)),
        "DejaVu Sans");
    TQFontTable::release(t_table);
}

}  // namespace
