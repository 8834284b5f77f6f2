// The GTK theme's answers and the records it hands to the drawing context.
// Without a display only the records' structure is looked at; under a
// private X server with the committed gtkrc the GTK calls of the painters
// are recorded and whole records are rendered.

#include "engine/render/graphics-context.h"
#include "engine/render/theme-widget.h"
#include "graphics/context.h"
#include "platform/linux/gtk-image-cache.h"
#include "platform/linux/gtk-painters.h"
#include "platform/linux/gtk-theme.h"
#include "tests/platform/linux/gtk-desktop-fixture.h"
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The theme's records reach the tests through one shared list. The fixture installs RecordRecord
// as the drawing context's theme painter, Draw asks the theme for a widget, and each record the
// context passes on is copied into s_handed. Tests that draw several times clear that list between
// draws, because it outlives a single call. The remaining two tests need no painter: one puts
// questions to a theme under a bare driver, the other computes arrow rectangles.
struct Handed
{
    TQThemeDrawRecord record;
};

std::vector<Handed> s_handed;

void RecordRecord(TQGContext *, int32_t theme_kind, TQThemeDrawInfo *record)
{
    EXPECT_EQ(theme_kind, 11);
    // The record arrives by pointer, so it is copied whole; the tests read it after drawWidget has
    // returned.
    s_handed.push_back({*record});
}

class ThemeRecords : public ::testing::Test
{
protected:
    // The list and the painter are shared by the whole process, so each test starts with an empty
    // list and TearDown takes the painter out again.
    void SetUp() override
    {
        s_handed.clear();
        TQGraphicsContextSetThemePainter(RecordRecord);
    }
    void TearDown() override { TQGraphicsContextSetThemePainter(nullptr); }

    // The result is drawWidget's own answer, not whether a record was handed over: a text field
    // hands over four and still answers false. Tests therefore check the answer and s_handed
    // separately.
    bool Draw(uint32_t type, uint32_t state, uint32_t attributes, uint32_t part, TQRectangle rect,
              int32_t data_kind = 0, void *data = nullptr)
    {
        TQThemeWidgetInfo t_info = {type, state, attributes, part, data_kind, data, 0};
        return theme.drawWidget(&context, t_info, rect);
    }

    TQGtkTheme theme;
    TQGraphicsContext context{100, 100, true};
};

TEST_F(ThemeRecords, TypesMapToKindsFlagsAndStates)
{
    struct Case
    {
        const char *what;
        uint32_t type, state, part;
        uint32_t kind, flags;
        TQGtkWidgetState expected;
    };
    // State bits combine: 0x0A is 0x02 (pressed) with 0x08 (default), and 0x31 is 0x01, 0x10 and
    // 0x20, which set the second to fourth members. A checked box or radio button (0x04) leaves
    // the state at zero and shows in the flags instead. A type the table lacks still gives a
    // record, of kind 20.
    const Case kCases[] = {
        {"default push button, pressed", 3, 0x0A, 1, 0, 0, {1, 0, 0, 0, 1, 1, 0, 0}},
        {"checked check box", 2, 0x04, 1, 1, 4, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"checked radio button", 5, 0x04, 1, 2, 1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"disabled, focused, hovered option menu", 6, 0x31, 1, 22, 0, {0, 1, 1, 1, 0, 0, 0, 0}},
        {"upper spin arrow", 19, 0, 2, 24, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"lower spin arrow", 19, 0, 3, 24, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"left arrow", 29, 0, 1, 3, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"vertical thumb", 31, 0, 1, 7, 3, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"vertical progress fill", 48, 0, 1, 18, 2, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"horizontal slider track", 51, 0, 1, 27, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"group box", 57, 0, 1, 16, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"a type outside the table", 99, 0, 1, 20, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        s_handed.clear();
        ASSERT_TRUE(Draw(c.type, c.state, 0, c.part, {5, 6, 40, 22}));
        ASSERT_EQ(s_handed.size(), 1u);
        const TQThemeDrawRecord &r = s_handed[0].record;
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.flags, c.flags);
        // Only the first six bytes of the state are compared; what follows them is not looked at
        // here.
        EXPECT_EQ(memcmp(&r.state, &c.expected, 6), 0);
        // The paint rectangle starts at its own origin, while the record's x and y hold the place
        // on the context: {5, 6, 40, 22} is painted from 0 and placed at 5, 6.
        EXPECT_EQ(r.paint.x, 0);
        EXPECT_EQ(r.paint.width, 40);
        EXPECT_EQ(r.paint.height, 22);
        EXPECT_EQ(r.clip.height, 22);
        EXPECT_EQ(r.x, 5);
        EXPECT_EQ(r.y, 6);
        EXPECT_EQ(r.width, 40);
        EXPECT_EQ(r.height, 22);
    }
}

TEST_F(ThemeRecords, TabsArePaintedFullHeightAndPlacedOneShorter)
{
    ASSERT_TRUE(Draw(15, 0x06, 0x8000 | (1u << 18), 1, {0, 0, 60, 20}));
    ASSERT_EQ(s_handed.size(), 1u);
    const TQThemeDrawRecord &r = s_handed[0].record;
    EXPECT_EQ(r.kind, 19u);
    // The tab is painted at the full 20 rows, but the clip and the placed height are 19, so the
    // last painted row is not shown.
    EXPECT_EQ(r.paint.height, 20);
    EXPECT_EQ(r.clip.height, 19);
    EXPECT_EQ(r.height, 19);
    // First tab, selected (which clears pressed), tabs at the bottom.
    EXPECT_EQ(r.flags, 1u | 4u | 16u);
    EXPECT_EQ(r.state.active, 0);

    struct Case
    {
        uint32_t attributes;
        uint32_t flags;
    };
    // One side flag is set at a time: 8 when no side attribute is given, 32 for bit 19 and 64 for
    // bit 20, as 16 stood for bit 18 above. Attribute 0x4000 adds 2 and leaves the side flag
    // alone.
    for (Case c : {Case{0, 8}, Case{1u << 19, 32}, Case{1u << 20, 64}, Case{0x4000, 2 | 8}})
    {
        s_handed.clear();
        ASSERT_TRUE(Draw(15, 0, c.attributes, 1, {0, 0, 60, 20}));
        EXPECT_EQ(s_handed.at(0).record.flags, c.flags) << c.attributes;
    }
}

TEST_F(ThemeRecords, TabPanesCarryTheirGap)
{
    struct Case
    {
        uint32_t attributes;
        bool with_data;
        int32_t start, width;
    };
    // Without data the gap covers the whole side: the width of 80, or the height of 50 when bit 19
    // is set alone; bit 17 beside it brings back 80. With data the gap is widened by one at both
    // ends, so 10 and 30 become a start of 10 - 1 = 9 and a width of 30 + 2 = 32.
    const Case kCases[] = {
        {0, false, 0, 80},
        {1u << 17, false, 0, 80},
        {1u << 19, false, 0, 50},
        {(1u << 19) | (1u << 17), false, 0, 80},
        {0, true, 9, 32},
    };
    for (const Case &c : kCases)
    {
        s_handed.clear();
        TQThemeTabPaneData t_gap = {10, 30};
        ASSERT_TRUE(Draw(14, 0, c.attributes, 1, {0, 0, 80, 50}, c.with_data ? 2 : 0, c.with_data ? &t_gap : nullptr));
        EXPECT_EQ(s_handed.at(0).record.state.curPos, c.start) << c.attributes;
        EXPECT_EQ(s_handed.at(0).record.state.maxPos, c.width) << c.attributes;
    }
}

TEST_F(ThemeRecords, TextFieldFramesAreFourStripsAndAnswerFalse)
{
    EXPECT_FALSE(Draw(17, 0x20, 0, 1, {10, 20, 50, 30}));
    ASSERT_EQ(s_handed.size(), 4u);
    struct Strip
    {
        int16_t x, y;
        int32_t w, h;
    };
    // Each strip is 8 thick. The bottom one starts at 20 + 30 - 8 = 42 and the right one at 10 +
    // 50 - 8 = 52. The side strips run the full height, so they overlap the other two in the
    // corners.
    const Strip kStrips[] = {{10, 20, 50, 8}, {10, 42, 50, 8}, {10, 20, 8, 30}, {52, 20, 8, 30}};
    for (size_t i = 0; i < 4; i++)
    {
        const TQThemeDrawRecord &r = s_handed[i].record;
        EXPECT_EQ(r.kind, 10u);
        EXPECT_EQ(r.state.focused, 1);
        EXPECT_EQ(r.x, kStrips[i].x) << i;
        EXPECT_EQ(r.y, kStrips[i].y) << i;
        EXPECT_EQ(r.paint.width, kStrips[i].w) << i;
        EXPECT_EQ(r.paint.height, kStrips[i].h) << i;
        EXPECT_EQ(r.clip.width, kStrips[i].w) << i;
    }
}

TEST_F(ThemeRecords, NothingIsDrawnWithoutSizeOrRangeData)
{
    EXPECT_FALSE(Draw(3, 0, 0, 1, {0, 0, 0, 20}));
    EXPECT_FALSE(Draw(3, 0, 0, 1, {0, 0, 20, 0}));
    // Types 24, 44 and 49 have a proper size here, but Draw's defaults pass data kind 0 and a null
    // pointer, and that alone stops them.
    EXPECT_FALSE(Draw(24, 0, 0, 1, {0, 0, 200, 16}));
    EXPECT_FALSE(Draw(44, 0, 0, 1, {0, 0, 200, 16}));
    EXPECT_FALSE(Draw(49, 0, 0, 1, {0, 0, 200, 16}));
    EXPECT_TRUE(s_handed.empty());
}

TEST(GtkTheme, AnswersWithoutADisplay)
{
    TQUIDriver t_headless;
    TQUIDriver *t_saved = g_ui_driver;
    // The driver is a local object, so the global must point back at the saved one before the test
    // returns. The checks are EXPECTs and not ASSERTs so that a failure still reaches that last
    // line.
    g_ui_driver = &t_headless;
    TQGtkTheme t_theme;
    EXPECT_FALSE(t_theme.load());
    EXPECT_EQ(t_theme.getThemeId(), 8);
    EXPECT_EQ(t_theme.getThemeFamily(), 5);
    // A metric the theme does not answer comes back as 65535, the unsigned form of -1.
    EXPECT_EQ(t_theme.getMetric(0), uint16_t(-1));
    EXPECT_EQ(t_theme.getMetric(1), 12);
    EXPECT_EQ(t_theme.getMetric(3), 1);
    EXPECT_EQ(t_theme.getMetric(5), 0);
    EXPECT_TRUE(t_theme.getThemePropBool(0));
    EXPECT_TRUE(t_theme.getThemePropBool(1));
    EXPECT_FALSE(t_theme.getThemePropBool(2));
    EXPECT_EQ(t_theme.getDrawDataSize(), sizeof(TQThemeDrawRecord));
    for (uint32_t t_type : {0u, 2u, 3u, 9u, 17u, 19u, 24u, 34u, 37u, 44u, 50u, 54u, 55u})
        EXPECT_TRUE(t_theme.isWidgetSupported(t_type)) << t_type;
    for (uint32_t t_type : {1u, 4u, 8u, 18u, 20u, 23u, 35u, 36u, 39u, 43u, 51u, 53u, 56u, 57u, 99u})
        EXPECT_FALSE(t_theme.isWidgetSupported(t_type)) << t_type;

    // Dropdowns never answer their button on this theme; spin arrows split
    // at half the height.
    TQThemeWidgetInfo t_info = {10, 0, 0, 0, 0, nullptr, 0};
    TQRectangle t_rect = {10, 10, 60, 21};
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 68, 15, t_rect), 8);
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 9, 15, t_rect), 0);
    t_info.type = 19;
    // Half of 21 rounds down to 10, so the lower arrow begins at row 10 + 10 = 20: row 19 is part
    // 2 and row 20 is part 3. Row 31 is 10 + 21, just outside.
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 12, 19, t_rect), 2);
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 12, 20, t_rect), 3);
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 12, 31, t_rect), 0);
    t_info.type = 3;
    // The right edge is exclusive: with x 10 and width 60, column 69 is the last inside and 70
    // answers 0.
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 69, 30, t_rect), 1);
    EXPECT_EQ(t_theme.getWidgetPartAt(t_info, 70, 30, t_rect), 0);
    g_ui_driver = t_saved;
}

TEST(GtkSpinArrows, TwentyWideGivesArrowsNineByFive)
{
    TQGtkRect t_box, t_arrow;
    TQGtkGetSpinArrowRects(0, {0, 0, 20, 30}, t_box, t_arrow);
    EXPECT_EQ(t_box.height, 15);
    EXPECT_EQ(t_arrow.width, 9);
    EXPECT_EQ(t_arrow.height, 5);
    EXPECT_EQ(t_arrow.x, 5);
    // The upper arrow is centred in 13 rows, two fewer than its box, starting at row 2: 2 + 4 = 6.
    EXPECT_EQ(t_arrow.y, 2 + (13 - 5) / 2);
    // An odd height gives its spare row to the lower box: 31 splits into 15 and 16. That arrow is
    // centred in 14 rows counted from the box's own top, and 9 / 2 rounds down, so it lands at 15
    // + 4 = 19.
    TQGtkGetSpinArrowRects(1, {0, 0, 20, 31}, t_box, t_arrow);
    EXPECT_EQ(t_box.y, 15);
    EXPECT_EQ(t_box.height, 16);
    EXPECT_EQ(t_arrow.y, 15 + (14 - 5) / 2);
}

}  // namespace
