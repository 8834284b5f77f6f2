// Where tab columns start: the stop search, grid columns, the default stop
// of a field without stops, and stops measured against real text.
#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/field/real-fonts.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/tab-stops.h"
#include "engine/render/font.h"

#include <cmath>
#include <vector>

namespace
{

struct StopCase
{
    std::vector<uint16_t> stops;
    bool grid;
    uint32_t column;
    int32_t x;
    int32_t expected;
};

TEST(TabStops, NextStopTable)
{
    const StopCase kCases[] = {
        // The first stop past the content's end.
        {{50, 100}, false, 1, 7, 50},
        {{50, 100}, false, 2, 58, 100},
        {{50, 100}, false, 1, 50, 100},
        // Past the list the last step repeats.
        {{50}, false, 2, 58, 100},
        {{50}, false, 3, 100, 150},
        {{50, 100}, false, 3, 230, 250},
        // A step of 0 (and a descending list) gives the end itself, one on.
        {{50, 50}, false, 2, 60, 61},
        {{100, 50}, false, 2, 120, 121},
        // No stops, or content left of the start: 0.
        {{}, false, 1, 30, 0},
        {{50}, false, 1, -5, 0},
        {{}, false, 1, 0, 1},
        // Grid columns are the stops, whatever the content.
        {{80, 120}, true, 1, 200, 80},
        {{80, 120}, true, 2, 0, 120},
        {{80, 120}, true, 4, 0, 200},
        {{30}, true, 3, 0, 90},
        {{80, 80}, true, 3, 10, 80},
        {{80, 80}, true, 3, 80, 81},
        {{0, 40}, true, 1, 0, 1},
        {{}, true, 2, 5, 0},
    };
    for (const StopCase &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "stops " << t_case.stops.size() << " grid " << t_case.grid
                                          << " column " << t_case.column << " x " << t_case.x);
        const uint16_t *t_stops = t_case.stops.empty() ? nullptr : t_case.stops.data();
        EXPECT_EQ(TQNextTabStop(t_stops, uint16_t(t_case.stops.size()), t_case.grid, t_case.column, t_case.x),
                  t_case.expected);
    }
}

TEST(TabStops, FarColumnsDoNotWrapAt16Bits)
{
    const uint16_t kStops[] = {60000, 65535};
    EXPECT_EQ(TQNextTabStop(kStops, 2, true, 4, 0), 65535 + 2 * 5535);
    EXPECT_EQ(TQNextTabStop(kStops, 2, false, 3, 70000), 65535 + 5535);
}

TEST(TabStops, ParagraphStopsWinOverTheFieldsAndGridNeedsNoList)
{
    TQField t_field;
    const uint16_t kFieldStops[] = {30};
    t_field.setTabStops(kFieldStops, 1);
    TQParagraph t_paragraph;
    t_paragraph.setParent(&t_field);
    EXPECT_EQ(t_paragraph.nextTabStop(1, 40), 60);

    const uint16_t kOwn[] = {50, 100};
    t_paragraph.setTabStops(kOwn, 2);
    EXPECT_EQ(t_paragraph.nextTabStop(1, 40), 50);

    // Grid mode from the field's flag, unless the paragraph says otherwise.
    EXPECT_FALSE(t_paragraph.getVGrid());
    t_field.setFlag(true, kTQFieldFlagVGrid);
    EXPECT_TRUE(t_paragraph.getVGrid());
    EXPECT_EQ(t_paragraph.nextTabStop(2, 0), 100);
    t_paragraph.setVGrid(false);
    EXPECT_FALSE(t_paragraph.getVGrid());
    t_paragraph.setVGrid(true);
    t_paragraph.setListStyle(kTQListStyleDecimal);
    EXPECT_FALSE(t_paragraph.getVGrid());
    t_paragraph.setParent(nullptr);
}

TEST(TabStops, EqualLastGridStopsGiveALineOneShort)
{
    TQParagraph t_paragraph;
    t_paragraph.setVGrid(true);
    const uint16_t kEqual[] = {80, 80};
    t_paragraph.setTabStops(kEqual, 2);
    EXPECT_EQ(t_paragraph.getGridWidth(), 79);
    const uint16_t kApart[] = {80, 120};
    t_paragraph.setTabStops(kApart, 2);
    EXPECT_EQ(t_paragraph.getGridWidth(), 0);
    // Outside grid mode equal stops say nothing about the width.
    t_paragraph.setTabStops(kEqual, 2);
    t_paragraph.setVGrid(false);
    EXPECT_EQ(t_paragraph.getGridWidth(), 0);
}

class FieldTabStops : public CardFixture
{
protected:
    void SetUp() override
    {
        // Text measures through the font layer's own drawer.
        TQFontInitialize();
        CardFixture::SetUp();
        fonts.install();
    }

    RealFontsInstalled fonts;
    float Measure(TQFontRef font, const char *text)
    {
        TQStringRef t_text = MakeString(text);
        float t_width = TQFontMeasureTextFloat(font, t_text, stack->getDeviceTransform());
        TQValueRelease(t_text);
        return t_width;
    }
};

TEST_F(FieldTabStops, DefaultStopIsEightSpacesOpenAnd64Closed)
{
    TQCard *t_card = NewCard(stack, "one");
    TQField *t_field = Place(new TQField, t_card, "field");
    TQParagraph t_paragraph;
    t_paragraph.setParent(t_field);
    // Closed: the fixed default.
    EXPECT_EQ(t_paragraph.nextTabStop(1, 10), 64);
    EXPECT_EQ(t_paragraph.nextTabStop(2, 70), 128);

    t_field->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0);
    t_field->open();
    ASSERT_NE(t_field->getFont(), nullptr);
    TQStringRef t_space = MakeString(" ");
    int32_t t_space_width = TQFontMeasureText(t_field->getFont(), t_space, stack->getDeviceTransform());
    TQValueRelease(t_space);
    ASSERT_GT(t_space_width, 0);
    EXPECT_EQ(t_paragraph.nextTabStop(1, 1), 8 * t_space_width);
    t_field->close();
    EXPECT_EQ(t_paragraph.nextTabStop(1, 1), 64);
    t_paragraph.setParent(nullptr);
}

TEST_F(FieldTabStops, ColumnsAfterMeasuredText)
{
    TQCard *t_card = NewCard(stack, "one");
    TQField *t_field = Place(new TQField, t_card, "field");
    t_field->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0);
    t_field->open();
    ASSERT_NE(t_field->getFont(), nullptr);
    int32_t t_a = int32_t(std::ceil(Measure(t_field->getFont(), "a")));
    int32_t t_b = int32_t(std::ceil(Measure(t_field->getFont(), "b")));
    ASSERT_GT(t_a, 0);
    ASSERT_LT(t_a, 50);
    ASSERT_LT(t_b, 50);

    TQParagraph t_paragraph;
    t_paragraph.setParent(t_field);
    const uint16_t kStops[] = {50, 100};
    t_paragraph.setTabStops(kStops, 2);
    // "a" TAB "b": b's column starts at 50.
    EXPECT_EQ(t_paragraph.nextTabStop(1, t_a), 50);
    // With the single stop 50, a column after "b" TAB starts at 100.
    t_paragraph.setTabStops(kStops, 1);
    EXPECT_EQ(t_paragraph.nextTabStop(2, 50 + t_b), 100);
    t_paragraph.setParent(nullptr);
    t_field->close();
}

}  // namespace
