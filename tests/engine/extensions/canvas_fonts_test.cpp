// Font values of the canvas module: made from a name, style and size,
// compared by identity, changed through their setters, and the text
// measures in them, with the desktop's fonts and with a platform font of
// fixed metrics.
#include "engine/extensions/canvas/canvas-effects.h"
#include "engine/extensions/canvas/canvas-fonts.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "tests/engine/objects/field/real-fonts.h"
#include "tests/engine/objects/stack_fixture.h"

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using stacktest::Describe;
using stacktest::Text;

using stacktest::TakeError;

class CanvasFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_fonts.install();
        ASSERT_TRUE(TQCanvasEffectTypesEnsure());
    }
    void TearDown() override
    {
        for (TQValueRef t_value : m_values)
            TQValueRelease(t_value);
        // The default font holds a platform font of this test's table.
        TQCanvasEffectTypesFinalize();
        EXPECT_FALSE(TQErrorIsPending()) << TakeError();
    }
    TQValueRef Keep(TQValueRef value)
    {
        m_values.push_back(value);
        return value;
    }
    TQValueRef Font(const char *name, bool bold, bool italic, int32_t size)
    {
        TQValueRef t_font = nullptr;
        TQCanvasFontMakeWithSize(TQSTR(name), bold, italic, size, &t_font);
        EXPECT_NE(t_font, nullptr) << TakeError();
        return Keep(t_font);
    }
    // Name, bold, italic and size as one text.
    std::string Summary(TQValueRef font)
    {
        TQStringRef t_name = nullptr;
        TQCanvasFontGetName(font, &t_name);
        bool t_bold = false, t_italic = false;
        TQCanvasFontGetBold(font, &t_bold);
        TQCanvasFontGetItalic(font, &t_italic);
        int32_t t_size = 0;
        TQCanvasFontGetSize(font, &t_size);
        return Text(Keep(t_name)) + (t_bold ? " bold" : "") + (t_italic ? " italic" : "") + " " +
               std::to_string(t_size);
    }
    std::string Rectangle(TQValueRef rectangle)
    {
        return rectangle != nullptr ? Describe(Keep(rectangle)) : "<none>";
    }

    RealFontsInstalled m_fonts;
    std::vector<TQValueRef> m_values;
};

TEST_F(CanvasFonts, MakersGiveTheirStyleAndSize)
{
    TQValueRef t_font = nullptr;
    TQCanvasFontMake(TQSTR("DejaVu Sans"), &t_font);
    EXPECT_EQ(Summary(Keep(t_font)), "DejaVu Sans 12");
    TQCanvasFontMakeWithStyle(TQSTR("DejaVu Sans"), true, false, &t_font);
    EXPECT_EQ(Summary(Keep(t_font)), "DejaVu Sans bold 12");
    TQCanvasFontMakeWithStyle(TQSTR("DejaVu Serif"), false, true, &t_font);
    EXPECT_EQ(Summary(Keep(t_font)), "DejaVu Serif italic 12");
    EXPECT_EQ(Summary(Font("DejaVu Sans Mono", true, true, 30)), "DejaVu Sans Mono bold italic 30");
    EXPECT_EQ(TQFontGetFlags(TQCanvasFontGetFont(Font("DejaVu Sans", true, true, 30))), 3u);
    EXPECT_EQ(TQValueGetTypeInfo(t_font), TQCanvasFontTypeInfo());
    EXPECT_EQ(Describe(t_font), "<no description>");
    EXPECT_FALSE(TQErrorIsPending());
}

TEST_F(CanvasFonts, FontsMadeApartDifferButShareTheEngineFont)
{
    TQValueRef t_first = nullptr, t_second = nullptr;
    TQCanvasFontMake(TQSTR("Helvetica"), &t_first);
    TQCanvasFontMake(TQSTR("Helvetica"), &t_second);
    ASSERT_NE(Keep(t_first), nullptr);
    ASSERT_NE(Keep(t_second), nullptr);
    EXPECT_NE(t_first, t_second);
    EXPECT_FALSE(TQValueIsEqualTo(t_first, t_second));
    EXPECT_EQ(TQCanvasFontGetFont(t_first), TQCanvasFontGetFont(t_second));

    TQValueRef t_default = nullptr, t_again = nullptr;
    ASSERT_TRUE(TQCanvasDefaultFont(t_default));
    ASSERT_TRUE(TQCanvasDefaultFont(t_again));
    EXPECT_EQ(t_default, t_again);
    EXPECT_EQ(Summary(t_default), "Helvetica 12");
}

TEST_F(CanvasFonts, SettersKeepWhatTheyDoNotChange)
{
    struct Case
    {
        void (*set)(TQValueRef *);
        const char *after;
    };
    const Case kCases[] = {
        {[](TQValueRef *x) { TQCanvasFontSetSize(20, x); }, "DejaVu Sans bold italic 20"},
        {[](TQValueRef *x) { TQCanvasFontSetBold(false, x); }, "DejaVu Sans italic 14"},
        {[](TQValueRef *x) { TQCanvasFontSetItalic(false, x); }, "DejaVu Sans bold 14"},
        {[](TQValueRef *x) { TQCanvasFontSetBold(true, x); }, "DejaVu Sans bold italic 14"},
        {[](TQValueRef *x) { TQCanvasFontSetName(TQSTR("DejaVu Serif"), x); }, "DejaVu Serif bold italic 14"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.after);
        TQValueRef t_slot = TQValueRetain(Font("DejaVu Sans", true, true, 14));
        t_case.set(&t_slot);
        EXPECT_EQ(Summary(Keep(t_slot)), t_case.after);
    }
}

TEST_F(CanvasFonts, SizesTheFontCannotHoldAreRefused)
{
    TQValueRef t_font = nullptr;
    TQCanvasFontMakeWithSize(TQSTR("DejaVu Sans"), false, false, -3, &t_font);
    EXPECT_EQ(t_font, nullptr);
    EXPECT_EQ(TakeError(), "font size out of range");
    TQValueRef t_before = Font("DejaVu Sans", false, false, 10);
    TQValueRef t_slot = TQValueRetain(t_before);
    TQCanvasFontSetSize(70000, &t_slot);
    EXPECT_EQ(TakeError(), "font size out of range");
    EXPECT_EQ(Keep(t_slot), t_before);
}

TEST_F(CanvasFonts, TypographicBoundsStandOnTheBaseline)
{
    TQValueRef t_font = Font("DejaVu Sans", false, false, 16);
    TQFontRef t_engine = TQCanvasFontGetFont(t_font);
    ASSERT_NE(TQFontGetPlatformFont(t_engine), nullptr);
    TQValueRef t_bounds = nullptr;
    TQCanvasFontMeasureTextTypographicBounds(TQSTR("Hello"), t_font, &t_bounds);
    ASSERT_NE(Keep(t_bounds), nullptr);
    TQGRectangle t_rect = TQCanvasRectangleGetRect(t_bounds);
    EXPECT_EQ(t_rect.x, 0);
    EXPECT_EQ(t_rect.y, -TQFontGetAscent(t_engine));
    EXPECT_EQ(t_rect.height, TQFontGetAscent(t_engine) + TQFontGetDescent(t_engine));
    EXPECT_EQ(t_rect.width, TQFontMeasureTextFloat(t_engine, TQSTR("Hello"), TQGAffineTransformMakeIdentity()));
    EXPECT_GT(t_rect.width, 20);

    // Ink lies inside the layout box, above and below the baseline for "Hg".
    TQValueRef t_ink = nullptr;
    TQCanvasFontMeasureTextImageBounds(TQSTR("Hg"), t_font, &t_ink);
    ASSERT_NE(Keep(t_ink), nullptr);
    TQGRectangle t_ink_rect = TQCanvasRectangleGetRect(t_ink);
    EXPECT_LT(t_ink_rect.y, 0);
    EXPECT_GT(t_ink_rect.y + t_ink_rect.height, 0);
    EXPECT_GE(t_ink_rect.y, t_rect.y - 1);
    EXPECT_GT(t_ink_rect.width, 0);

    TQValueRef t_empty = nullptr;
    TQCanvasFontMeasureTextImageBounds(kTQEmptyString, t_font, &t_empty);
    EXPECT_EQ(t_empty, nullptr);
}

TEST_F(CanvasFonts, AFontOfFixedMetricsMeasuresEmptyTextByThemAlone)
{
    TQPlatformFont t_platform = {0, 13, 10, 3, 0, 5, nullptr};
    TQFontRef t_engine = nullptr;
    ASSERT_TRUE(TQFontCreateWithPlatformFont(TQNAME("Fixed metrics"), 0, 13, &t_platform, t_engine));
    TQValueRef t_font = nullptr;
    ASSERT_TRUE(TQCanvasFontCreateWithFont(t_engine, t_font));
    TQFontRelease(t_engine);
    Keep(t_font);
    TQValueRef t_bounds = nullptr;
    TQCanvasFontMeasureTextTypographicBounds(kTQEmptyString, t_font, &t_bounds);
    EXPECT_EQ(Rectangle(t_bounds), "<rectangle (0, -10) - (0, 3)>");
    TQValueRef t_ink = nullptr;
    TQCanvasFontMeasureTextImageBounds(kTQEmptyString, t_font, &t_ink);
    EXPECT_EQ(Rectangle(t_ink), "<none>");
}

TEST_F(CanvasFonts, AFontThePlatformLacksHasNoHandleAndNoInk)
{
    TQFontRef t_engine = nullptr;
    ASSERT_TRUE(TQFontCreateWithPlatformFont(TQNAME("Nowhere"), 0, 12, nullptr, t_engine));
    TQValueRef t_font = nullptr;
    ASSERT_TRUE(TQCanvasFontCreateWithFont(t_engine, t_font));
    TQFontRelease(t_engine);
    Keep(t_font);
    uint32_t t_handle = 99;
    TQCanvasFontGetHandle(t_font, &t_handle);
    EXPECT_EQ(t_handle, 0u);
    TQValueRef t_ink = nullptr;
    TQCanvasFontMeasureTextImageBounds(TQSTR("text"), t_font, &t_ink);
    EXPECT_EQ(t_ink, nullptr);
    TQValueRef t_bounds = nullptr;
    TQCanvasFontMeasureTextTypographicBounds(TQSTR("text"), t_font, &t_bounds);
    EXPECT_EQ(t_bounds, nullptr);
}

}  // namespace
