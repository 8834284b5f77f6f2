// A field drawing itself: its frame, the text at the text origin, scrolled
// text, ruled lines, grid lines below the text and the caret, into a
// recording context and into pixels, with DejaVu Sans measured by the font
// layer.
#include "tests/engine/objects/field/field-recorder.h"
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/graphics-context.h"
#include "engine/render/render-platform.h"
#include "engine/render/theme-widget.h"
#include "engine/render/theme.h"
#include "engine/runtime/globals.h"
#include "platform/linux/font-table.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr int16_t kLeft = 20, kTop = 30;

// A theme that draws the field frame part when told to, and logs what it
// is asked to draw.
class FrameTheme : public TQTheme
{
public:
    static inline uint16_t id = 8;
    static inline bool frames = true;
    static inline std::vector<std::string> drawn;

    bool load() override { return true; }
    uint16_t getThemeId() override { return id; }
    uint16_t getThemeFamily() override { return 5; }
    bool isWidgetSupported(uint32_t type) override { return frames && type == 17; }
    bool drawWidget(TQDrawContext *, const TQThemeWidgetInfo &info, const TQRectangle &rect) override
    {
        drawn.push_back("widget" + std::to_string(info.type) + " state" + std::to_string(info.state) + " " +
                        Rect(rect));
        return true;
    }
    bool drawFocusBorder(TQDrawContext *, const TQRectangle &, const TQRectangle &rect) override
    {
        drawn.push_back("focus " + Rect(rect));
        return true;
    }
};

TQTheme *CreateFrameTheme()
{
    return new FrameTheme;
}

class FieldDrawing : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setBorderWidth(2);
        field->setRect(TQRectangleMake(kLeft, kTop, 200, 100));
    }
    void Fill(const char *text) { FillText(text); }
    void Lines(int count)
    {
        std::string t_text;
        for (int i = 0; i < count; i++)
            t_text += (i == 0 ? "" : "\n") + std::to_string(i);
        Fill(t_text.c_str());
    }
    Recorder Draw()
    {
        Recorder t_context;
        field->draw(&t_context, field->getRect(), false, false);
        return t_context;
    }
    // The baseline of the first line: the text origin plus the top
    // paragraph's offset and the fixed ascent, less one.
    int32_t FirstBaseline() const { return kTop + 2 - 6 + field->getTopY() + field->getMaxAscent() - 1; }
};

TEST_F(FieldDrawing, TextSitsAtTheTextOrigin)
{
    Fill("Hallo");
    Recorder t_context = Draw();
    ASSERT_EQ(t_context.texts.size(), 1u);
    // x: left + border + left margin - 2.
    EXPECT_FLOAT_EQ(t_context.texts[0].x, float(kLeft + 2 + 8 - 2));
    EXPECT_EQ(t_context.texts[0].y, kTop + 2 - 6 + 8 + field->getMaxAscent() - 1);
    // The layer opened and closed around it all.
    EXPECT_EQ(t_context.log.front(), "beginLayer");
    EXPECT_EQ(t_context.log.back(), "endLayer");
}

TEST_F(FieldDrawing, ScrollingClampsToTheText)
{
    Lines(20);
    int32_t t_line = field->getFixedHeight();
    ASSERT_GT(t_line, 0);
    TQRectangle t_text = field->getTextRect();
    // Text height + margins - 12 less the visible height (border 2 shown).
    int32_t t_most = 20 * t_line + 16 - 12 - t_text.height;
    ASSERT_GT(t_most, 0);
    struct Case
    {
        int32_t delta;
        int32_t scroll;
        bool unmoved;
    };
    const Case kCases[] = {
        {10, 10, false}, {0, 10, true}, {100000, t_most, false}, {5, t_most, true}, {-100000, 0, false}, {-1, 0, true},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.delta);
        int32_t t_before = field->getVScroll(), t_top = field->getTopY(), t_focused = field->getFocusedY();
        EXPECT_EQ(field->vScrollBy(t_case.delta, false), t_case.unmoved);
        EXPECT_EQ(field->getVScroll(), t_case.scroll);
        // Text coordinates move against the scroll.
        EXPECT_EQ(field->getTopY(), t_top - (t_case.scroll - t_before));
        EXPECT_EQ(field->getFocusedY(), t_focused - (t_case.scroll - t_before));
    }

    // Text that fits never scrolls.
    Lines(2);
    field->vScrollBy(-100000, false);
    EXPECT_TRUE(field->vScrollBy(50, false));
    EXPECT_EQ(field->getVScroll(), 0);
    EXPECT_TRUE(field->hScrollBy(50, false));
    EXPECT_EQ(field->getHScroll(), 0);
}

TEST_F(FieldDrawing, ScrolledTextMovesUpAndOnlyVisibleParagraphsDraw)
{
    Lines(40);
    std::vector<int16_t> t_unscrolled = Draw().baselines();
    ASSERT_FALSE(t_unscrolled.empty());
    EXPECT_EQ(t_unscrolled[0], FirstBaseline());
    // Paragraphs past the bottom are not drawn.
    EXPECT_LT(t_unscrolled.size(), 40u);
    EXPECT_LE(t_unscrolled.back(), kTop + 100 + int32_t(field->getFixedHeight()) * 2);

    ASSERT_FALSE(field->vScrollBy(25, false));
    EXPECT_EQ(field->getTopY(), 8 - 25);
    std::vector<int16_t> t_scrolled = Draw().baselines();
    ASSERT_FALSE(t_scrolled.empty());
    // Paragraph k's top is the origin + topY + k lines; the first drawn is
    // the first whose band reaches the field.
    int32_t t_line = field->getFixedHeight();
    int32_t k = 0;
    while (kTop + 2 - 6 + field->getTopY() + (k + 1) * t_line < kTop)
        k++;
    for (size_t i = 0; i < t_scrolled.size(); i++)
        EXPECT_EQ(t_scrolled[i], FirstBaseline() + (k + int32_t(i)) * t_line) << i;
    EXPECT_GT(k, 0);
}

TEST_F(FieldDrawing, TheTextRectLosesBorderShadowAndScrollbars)
{
    struct Case
    {
        uint8_t border;
        int16_t shadow;
        bool hbar;
        bool vbar;
        std::string rect;
    };
    // The field's own scrollbars are 20 wide until they exist.
    const Case kCases[] = {
        {2, 0, false, false, "22,32,196,96"},
        {0, 0, false, false, "20,30,200,100"},
        {2, 4, false, false, "22,32,192,92"},
        {2, 0, true, false, "22,32,196,77"},
        {2, 0, false, true, "22,32,177,96"},
        {1, 0, true, true, "21,31,179,79"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.rect);
        field->setBorderWidth(t_case.border);
        field->setFlag(t_case.shadow != 0, kTQObjectFlagShadow);
        field->setShadowOffset(int8_t(t_case.shadow));
        field->setFlag(t_case.hbar, kTQFieldFlagHScrollbar);
        field->setFlag(t_case.vbar, kTQFieldFlagVScrollbar);
        EXPECT_EQ(Rect(field->getTextRect()), t_case.rect);
    }
}

TEST_F(FieldDrawing, RuledLinesAtTheBaselinesWithShowLines)
{
    Fill("a\nb");
    field->setFlag(true, kTQFieldFlagShowLines);
    Recorder t_context = Draw();
    int32_t t_line = field->getFixedHeight();
    int32_t t_first = kTop + 2 - 6 + 8 + field->getMaxAscent();
    std::string t_right = std::to_string(kLeft + 8 + std::max(field->getTextAreaWidth() + 4,
                                                               int32_t(field->getTextWidth())));
    std::vector<std::string> t_expected;
    for (int32_t y = t_first; y < kTop + 2 + 96; y += t_line)
        t_expected.push_back(std::to_string(kLeft + 8) + "," + std::to_string(y) + " " + t_right + "," +
                             std::to_string(y));
    ASSERT_GE(t_expected.size(), 4u);
    EXPECT_EQ(t_context.lines, t_expected);
    EXPECT_NE(t_context.indexOf("dashes2"), t_context.log.size()) << t_context.joined();

    field->setFlag(false, kTQFieldFlagShowLines);
    EXPECT_TRUE(Draw().lines.empty());
}

TEST_F(FieldDrawing, GridLinesGoOnBelowTheText)
{
    Fill("a");
    int32_t t_line = field->getFixedHeight();
    int32_t t_end = kTop + 2 - 6 + 8 + t_line;
    int32_t t_origin = kLeft + 8;
    struct Case
    {
        uint32_t flags;
        std::vector<uint16_t> stops;
        std::vector<std::string> lines;
    };
    std::vector<std::string> t_rows;
    for (int32_t y = t_end + t_line; y < kTop + 100; y += t_line)
        t_rows.push_back(std::to_string(kLeft) + "," + std::to_string(y) + " " + std::to_string(kLeft + 199) + "," +
                         std::to_string(y));
    auto Column = [&](int32_t x) {
        return std::to_string(x) + "," + std::to_string(kTop) + " " + std::to_string(x) + "," +
               std::to_string(kTop + 99);
    };
    const Case kCases[] = {
        {kTQFieldFlagHGrid, {}, t_rows},
        // Equal last stops draw no repeat; a stop of 0 or falling stops end
        // the repeat instead of looping.
        {kTQFieldFlagVGrid, {100, 100}, {Column(t_origin - 1 + 100), Column(t_origin - 1 + 100)}},
        {kTQFieldFlagVGrid, {0}, {Column(t_origin - 1)}},
        {kTQFieldFlagVGrid, {60, 30}, {Column(t_origin - 1 + 60), Column(t_origin - 1 + 30)}},
        {kTQFieldFlagVGrid, {50, 120}, {Column(t_origin + 49), Column(t_origin + 119), Column(t_origin + 189)}},
        {kTQFieldFlagVGrid, {40}, {Column(t_origin + 39), Column(t_origin + 79), Column(t_origin + 119),
                                   Column(t_origin + 159)}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.lines.empty() ? "" : t_case.lines[0]);
        field->setFlag(true, t_case.flags);
        field->setTabStops(t_case.stops.data(), uint16_t(t_case.stops.size()));
        field->layoutAll(true);
        Recorder t_context = Draw();
        // The paragraph draws its own grid; the lines below the text follow.
        std::vector<std::string> t_below;
        for (const std::string &t_entry : t_context.lines)
            if (t_entry.find("," + std::to_string(kTop) + " ") != std::string::npos ||
                t_entry.compare(0, std::to_string(kLeft).size() + 1, std::to_string(kLeft) + ",") == 0)
                t_below.push_back(t_entry);
        EXPECT_EQ(t_below, t_case.lines);
        field->setFlag(false, t_case.flags);
    }
}

TEST_F(FieldDrawing, CaretOfAFocusedFieldInExclusionInk)
{
    Fill("Hallo");
    field->getParagraphs()->setFocusedIndex(0);
    EXPECT_TRUE(Draw().inks.size() <= 1);

    field->setState(true, kTQObjectStateFocused);
    field->setSelection(0, 0, false);
    field->showCaret(false, true);
    Recorder t_context = Draw();
    int32_t t_top = kTop + 2 - 6 + 8;
    std::string t_caret = "drawLine " + std::to_string(kLeft + 8) + "," + std::to_string(t_top + 1) + " " +
                          std::to_string(kLeft + 8) + "," + std::to_string(t_top + field->getFixedHeight() - 2);
    size_t t_at = t_context.indexOf(t_caret);
    ASSERT_NE(t_at, t_context.log.size()) << t_context.joined();
    EXPECT_EQ(t_context.log[t_at - 2], "beginLayer");
    EXPECT_NE(std::find(t_context.inks.begin(), t_context.inks.end(), 49), t_context.inks.end());

    // After the text: the caret moves right; locked text has none.
    field->setSelection(5, 5, false);
    field->showCaret(false, true);
    Recorder t_after = Draw();
    EXPECT_EQ(t_after.indexOf(t_caret), t_after.log.size());
    field->setFlag(true, kTQFieldFlagLockText);
    field->showCaret(false, true);
    Recorder t_locked = Draw();
    EXPECT_EQ(t_locked.lines.size(), 0u);
    field->setState(false, kTQObjectStateFocused);
}

// The frame under a theme: a themed frame part takes the field's state
// (32 while focused with its focus border, 64 with locked text); a GTK
// theme draws no focus border of its own, others do; without the part, or
// with a border other than 2, the three-dimensional border is drawn.
TEST_F(FieldDrawing, ThemedFrameAndFocusBorder)
{
    uint16_t t_look = g_lookandfeel;
    struct Case
    {
        uint16_t id;
        bool frames;
        uint8_t border;
        bool focused;
        bool locked;
        std::vector<std::string> drawn;
    };
    const std::string kFrame = "20,30,200,100";
    const Case kCases[] = {
        {8, true, 2, false, false, {"widget17 state0 " + kFrame}},
        {8, true, 2, true, false, {"widget17 state32 " + kFrame}},
        {8, true, 2, false, true, {"widget17 state64 " + kFrame}},
        {6, true, 2, true, false, {"widget17 state32 " + kFrame, "focus 18,28,204,104"}},
        {8, false, 2, false, false, {}},
        {8, true, 3, false, false, {}},
    };
    static const TQRenderPlatformSeam kSeam = {TQLinuxFontTableCreate, CreateFrameTheme};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::to_string(t_case.id) + " " + std::to_string(t_case.border) + " " +
                     std::to_string(t_case.focused));
        FrameTheme::id = t_case.id;
        FrameTheme::frames = t_case.frames;
        FrameTheme::drawn.clear();
        TQRenderSetPlatformSeam(&kSeam);
        uint16_t t_family;
        ASSERT_TRUE(TQThemeLoadCurrent(t_family));
        g_lookandfeel = 2;
        field->setBorderWidth(t_case.border);
        field->setState(t_case.focused, kTQObjectStateFocused);
        field->setFlag(t_case.locked, kTQFieldFlagLockText);
        (void)Draw();
        EXPECT_EQ(FrameTheme::drawn, t_case.drawn);
        TQThemeDropCurrent();
        TQRenderSetPlatformSeam(nullptr);
    }
    field->setState(false, kTQObjectStateFocused);
    g_lookandfeel = t_look;
}

// Into pixels: the border in its colour around the back colour, the text
// dark inside the text area and nothing outside the field.
TEST_F(FieldDrawing, PixelsOfTextInsideItsFrame)
{
    Fill("Hallo");
    field->setFlag(false, kTQObjectFlagThreeD);
    ASSERT_TRUE(field->setColor(0, TQObjectColor{0, 0, 0}, nullptr));
    ASSERT_TRUE(field->setColor(1, TQObjectColor{0, 0xFFFF, 0}, nullptr));
    ASSERT_TRUE(field->setColor(3, TQObjectColor{0, 0, 0xFFFF}, nullptr));
    constexpr int kWidth = 260, kHeight = 160;
    std::vector<uint32_t> t_pixels(size_t(kWidth) * kHeight, 0xFFFFFFFF);
    auto *t_context = new TQGraphicsContext(kWidth, kHeight, kWidth * 4, t_pixels.data(), true);
    t_context->setClip({0, 0, kWidth, kHeight});
    field->draw(t_context, field->getRect(), false, false);
    delete t_context;
    auto At = [&](int x, int y) { return t_pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF; };
    EXPECT_EQ(At(kLeft, kTop + 50), 0x0000FFu);
    EXPECT_EQ(At(kLeft + 100, kTop + 1), 0x0000FFu);
    EXPECT_EQ(At(kLeft + 100, kTop + 80), 0x00FF00u);
    EXPECT_EQ(At(kLeft + 150, kTop + 12), 0x00FF00u);
    EXPECT_EQ(At(kLeft - 2, kTop + 50), 0xFFFFFFu);
    int t_dark = 0;
    for (int y = kTop + 2; y < kTop + 2 + field->getFixedHeight() + 4; y++)
        for (int x = kLeft + 2; x < kLeft + 60; x++)
            if (((At(x, y) >> 8) & 0xFF) < 0x60)
                t_dark++;
    EXPECT_GT(t_dark, 20);
}

}  // namespace
