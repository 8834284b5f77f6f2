// Buttons drawn without a display: the operations they hand a recording
// context, per style, state and look and feel, with and without a theme.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/interface-values.h"
#include "engine/render/font.h"
#include "engine/render/render-platform.h"
#include "engine/render/theme-widget.h"
#include "engine/render/theme.h"
#include "engine/runtime/event-queue.h"
#include "platform/linux/font-table.h"
#include "tests/engine/objects/field/real-fonts.h"
#include "tests/engine/objects/image/formats/image-test-support.h"
#include "tests/engine/objects/recording-context.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{

std::string Rect(const TQRectangle &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

std::string Points(const TQPoint *points, uint16_t count)
{
    std::string t_text;
    for (uint16_t i = 0; i < count; i++)
        t_text += (i == 0 ? "" : " ") + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    return t_text;
}

// The recording context with the geometry of each shape, the position of
// each text and the colour it was drawn in.
class GeometryRecorder : public RecordingContext
{
public:
    struct Text
    {
        float x;
        int16_t y;
        TQColor color;
        uint8_t opacity;
        uint32_t start;
    };
    std::vector<Text> texts;
    std::vector<TQRectangle> fills;
    // Theme widgets asked for, in order.
    std::vector<std::string> widgets;

    void setForeground(const TQColor &color) override { m_fore = color; }
    void setOpacity(uint8_t opacity) override
    {
        m_opacity = opacity;
        add("opacity" + std::to_string(opacity));
    }
    uint8_t getOpacity() override { return m_opacity; }
    void fillRect(const TQRectangle &rect, bool) override
    {
        fills.push_back(rect);
        add("fillRect " + Rect(rect));
    }
    void drawRect(const TQRectangle &rect, bool inside) override
    {
        add(std::string(inside ? "drawRect(inside) " : "drawRect ") + Rect(rect));
    }
    void drawRoundRect(const TQRectangle &rect, uint16_t, bool) override { add("drawRoundRect " + Rect(rect)); }
    void fillRoundRect(const TQRectangle &rect, uint16_t, bool) override { add("fillRoundRect " + Rect(rect)); }
    void fillArc(const TQRectangle &rect, uint16_t, uint16_t, bool) override { add("fillArc " + Rect(rect)); }
    void drawLines(const TQPoint *points, uint16_t count, bool) override { add("drawLines " + Points(points, count)); }
    void fillPolygon(const TQPoint *points, uint16_t count) override { add("fillPolygon " + Points(points, count)); }
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        TQPoint t_points[2] = {{x1, y1}, {x2, y2}};
        add("drawLine " + Points(t_points, 2));
    }
    void drawText(float x, int16_t y, TQStringRef, TQFont *, bool, bool, bool) override
    {
        texts.push_back(Text{x, y, m_fore, m_opacity, 0});
        add("drawText");
    }
    void drawTextSubstring(float x, int16_t y, TQStringRef, uint32_t start, uint32_t, TQFont *, bool, bool,
                           bool) override
    {
        texts.push_back(Text{x, y, m_fore, m_opacity, start});
        add("drawTextSubstring");
    }
    TQRectangle getClip() override { return TQRectangleMake(-1000, -1000, 4000, 4000); }
    void drawImage(const TQImageDescriptor &image, int16_t, int16_t, uint16_t width, uint16_t height, int16_t dx,
                   int16_t dy) override
    {
        std::string t_scale;
        if ((image.flags & kTQImageDescriptorHasTransform) != 0)
            t_scale = " scale" + std::to_string(int(image.transform.a)) + "," + std::to_string(int(image.transform.d));
        add("drawImage " + Rect(TQRectangleMake(dx, dy, width, height)) + t_scale);
    }

    // Entries that begin with the prefix, in order.
    std::vector<std::string> with(const std::string &prefix) const
    {
        std::vector<std::string> t_found;
        for (const std::string &t_entry : log)
            if (t_entry.compare(0, prefix.size(), prefix) == 0)
                t_found.push_back(t_entry);
        return t_found;
    }
    bool has(const std::string &entry) const
    {
        for (const std::string &t_entry : log)
            if (t_entry == entry)
                return true;
        return false;
    }
    size_t indexOf(const std::string &prefix) const
    {
        for (size_t i = 0; i < log.size(); i++)
            if (log[i].compare(0, prefix.size(), prefix) == 0)
                return i;
        return log.size();
    }

private:
    TQColor m_fore{};
    uint8_t m_opacity = 255;
};

GeometryRecorder *s_recorder = nullptr;

// A theme with the GTK theme's id and metrics that draws the widget types it
// is told to support, logging each into the current recorder.
class FakeTheme : public TQTheme
{
public:
    static inline std::vector<uint32_t> supported;
    static inline uint16_t id = 8;
    // Whether the theme paints the backgrounds of menu items.
    static inline bool menu_items = false;
    // Whether the theme tracks hover.
    static inline bool hover = false;
    bool getThemePropBool(uint32_t property) override { return property == 0 && hover; }

    bool load() override { return true; }
    uint16_t getThemeId() override { return id; }
    uint16_t getThemeFamily() override { return 5; }
    bool isWidgetSupported(uint32_t type) override
    {
        for (uint32_t t_type : supported)
            if (t_type == type)
                return true;
        return false;
    }
    uint16_t getMetric(uint32_t metric) override
    {
        switch (metric)
        {
        case 0: return uint16_t(-1);
        case 1: case 2: return 12;
        case 3: return 1;
        // The check indicator's size and spacing.
        case 15: return 14;
        case 16: return 2;
        default: return 0;
        }
    }
    bool drawMenuItem(TQDrawContext *, const TQRectangle &rect, TQObject *) override
    {
        if (menu_items && s_recorder != nullptr)
            s_recorder->add("menuItem " + Rect(rect));
        return menu_items;
    }
    bool drawWidget(TQDrawContext *, const TQThemeWidgetInfo &info, const TQRectangle &rect) override
    {
        std::string t_entry = "widget" + std::to_string(info.type) + " state" + std::to_string(info.state) + " " +
                              Rect(rect);
        if (info.dataKind == kTQThemeDataTabPane)
        {
            auto *t_gap = static_cast<const TQThemeTabPaneData *>(info.data);
            t_entry += " gap" + std::to_string(t_gap->gapStart) + "+" + std::to_string(t_gap->gapWidth);
        }
        if (s_recorder != nullptr)
        {
            s_recorder->widgets.push_back(t_entry);
            s_recorder->add(t_entry);
        }
        return true;
    }
};

TQTheme *CreateFakeTheme()
{
    return new FakeTheme;
}

class ButtonDrawing : public CardFixture
{
protected:
    void SetUp() override
    {
        TQFontInitialize();
        CardFixture::SetUp();
        fonts.install();
        card = NewCard(stack, "card");
        m_look = g_lookandfeel;
    }
    void TearDown() override
    {
        for (TQButton *t_button : m_open)
            t_button->close();
        s_recorder = nullptr;
        TQThemeDropCurrent();
        TQRenderSetPlatformSeam(nullptr);
        FakeTheme::menu_items = false;
        FakeTheme::hover = false;
        g_lookandfeel = m_look;
        CardFixture::TearDown();
    }

    // An open button at the rectangle, in the DejaVu font.
    TQButton *NewButton(int32_t style, TQRectangle rect, const char *name = nullptr)
    {
        TQButton *t_button = Place(new TQButton, card, "button");
        t_button->setStyle(style);
        t_button->setRect(rect);
        if (name != nullptr)
            t_button->setName(TQNAME(name));
        t_button->setFontAttributes(7, TQNAME("DejaVu Sans"), 12, 0);
        t_button->open();
        m_open.push_back(t_button);
        return t_button;
    }

    void UseTheme(std::vector<uint32_t> types, uint16_t id = 8)
    {
        FakeTheme::supported = std::move(types);
        FakeTheme::id = id;
        static const TQRenderPlatformSeam kSeam = {TQLinuxFontTableCreate, CreateFakeTheme};
        TQRenderSetPlatformSeam(&kSeam);
        uint16_t t_family;
        ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    }

    static void Draw(TQButton *button, GeometryRecorder &recorder)
    {
        s_recorder = &recorder;
        button->draw(&recorder, TQRectangleMake(-1000, -1000, 4000, 4000), false, false);
        s_recorder = nullptr;
    }

    int32_t Measure(TQButton *button, const char *text)
    {
        return TQFontMeasureText(button->getFont(), TQSTR(text), TQGAffineTransform{1, 0, 0, 1, 0, 0});
    }

    TQCard *card = nullptr;
    RealFontsInstalled fonts;

private:
    std::vector<TQButton *> m_open;
    uint16_t m_look = 2;
};

// A roundrect strokes one pixel thinner than its border (a hairline for 1);
// a border of 0 strokes nothing. Each style fills with its own shape.
TEST_F(ButtonDrawing, StylesFillAndStrokeTheirShapes)
{
    struct Case
    {
        int32_t style;
        uint8_t border;
        const char *fill;
        const char *stroke_width;
    };
    const Case t_cases[] = {
        {kTQButtonStyleRoundrect, 1, "fillRoundRect", "line(0,"},
        {kTQButtonStyleRoundrect, 2, "fillRoundRect", "line(1,"},
        {kTQButtonStyleRoundrect, 0, "fillRoundRect", nullptr},
        // An oval is transparent and borderless as made.
        {kTQButtonStyleOval, 2, nullptr, nullptr},
        {kTQButtonStyleRectangle, 2, "fillRect", nullptr},
        {kTQButtonStyleOpaque, 2, "fillRect", nullptr},
        // Transparent: no fill; its border follows showBorder (clear).
        {kTQButtonStyleTransparent, 2, nullptr, nullptr},
    };
    g_lookandfeel = 5;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(::testing::Message() << "style " << t_case.style << " border " << int(t_case.border));
        TQButton *t_button = NewButton(t_case.style, TQRectangleMake(10, 20, 100, 30));
        t_button->setBorderWidth(t_case.border);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        for (const char *t_fill : {"fillRoundRect", "fillArc", "fillRect"})
            EXPECT_EQ(!t_context.with(t_fill).empty(), t_case.fill != nullptr && std::string(t_fill) == t_case.fill)
                << t_fill;
        if (t_case.style == kTQButtonStyleTransparent)
        {
            EXPECT_TRUE(t_context.with("fillPolygon").empty()) << t_context.joined();
        }
        if (t_case.stroke_width != nullptr)
        {
            size_t t_line = t_context.indexOf(t_case.stroke_width);
            size_t t_round = t_context.indexOf("drawRoundRect");
            ASSERT_LT(t_round, t_context.log.size());
            EXPECT_LT(t_line, t_round);
            // The line width goes back to a hairline after the stroke.
            EXPECT_EQ(t_context.log[t_round + 1].compare(0, 7, "line(0,"), 0);
        }
        else if (t_case.style == kTQButtonStyleRoundrect)
        {
            EXPECT_TRUE(t_context.with("drawRoundRect").empty());
        }
    }
}

// The shadow takes |offset| off the face; a negative offset moves the face
// right and down, and the shadow strips go where the face left room in the
// control's rectangle, never over the face.
TEST_F(ButtonDrawing, ShadowOffsetPlacesTheFace)
{
    struct Case
    {
        int8_t offset;
        TQRectangle face;
        TQRectangle strips[2];
    };
    const Case t_cases[] = {
        {4, TQRectangleMake(10, 20, 96, 36), {TQRectangleMake(14, 56, 96, 4), TQRectangleMake(106, 24, 4, 36)}},
        {-4, TQRectangleMake(14, 24, 96, 36), {TQRectangleMake(10, 20, 96, 4), TQRectangleMake(10, 24, 4, 32)}},
    };
    g_lookandfeel = 5;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.offset));
        TQButton *t_button = NewButton(kTQButtonStyleShadow, TQRectangleMake(10, 20, 100, 40));
        t_button->setFlag(false, kTQObjectFlagShowBorder);
        t_button->setShadowOffset(t_case.offset);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        ASSERT_GE(t_context.fills.size(), 3u) << t_context.joined();
        EXPECT_EQ(Rect(t_context.fills[0]), Rect(t_case.face));
        EXPECT_EQ(Rect(t_context.fills[1]), Rect(t_case.strips[0]));
        EXPECT_EQ(Rect(t_context.fills[2]), Rect(t_case.strips[1]));
    }
}

// A disabled label: embossed under Windows 95 (top colour one pixel right
// and down, then the bottom colour in place), dimmed in a layer under Motif,
// gray under Macintosh.
TEST_F(ButtonDrawing, DisabledLabelsPerLook)
{
    const TQColor kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kBlack{0, 0, 0}, kGray{0x8080, 0x8080, 0x8080};
    for (uint16_t t_look : {5, 2, 4})
    {
        SCOPED_TRACE(t_look);
        g_lookandfeel = t_look;
        TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 120, 30), "Weiter");
        t_button->setFlag(true, kTQObjectFlagDisabled);
        GeometryRecorder t_context;
        // The recorder's gray is the built-in one.
        Draw(t_button, t_context);
        int32_t t_width = Measure(t_button, "Weiter");
        float t_x = std::floor(4 + (120 - 8) / 2 - t_width / 2.0f);
        if (t_look == 5)
        {
            ASSERT_EQ(t_context.texts.size(), 2u);
            EXPECT_EQ(t_context.texts[0].x, t_context.texts[1].x + 1);
            EXPECT_EQ(t_context.texts[0].y, t_context.texts[1].y + 1);
            EXPECT_EQ(t_context.texts[1].x, t_x);
            EXPECT_EQ(t_context.texts[0].color.red, kWhite.red);
            EXPECT_EQ(t_context.texts[1].color.red, kBlack.red);
        }
        else
        {
            ASSERT_EQ(t_context.texts.size(), 1u);
            EXPECT_EQ(t_context.texts[0].x, t_x);
            if (t_look == 2)
            {
                // Dimmed inside a layer of its own, which closes before the
                // button's.
                size_t t_dim = t_context.indexOf("opacity127");
                ASSERT_LT(t_dim, t_context.log.size());
                EXPECT_EQ(t_context.log[t_dim + 1], "beginLayer");
                EXPECT_EQ(t_context.log[t_context.log.size() - 2], "endLayer");
                EXPECT_EQ(t_context.log.back(), "endLayer");
                // Disabled objects draw their fore roles in gray.
                EXPECT_EQ(t_context.texts[0].color.red, kGray.red);
            }
        }
    }
}

// A one-line label sits on the rounded centre; lines of a block step by the
// line height from centre - n/2 lines + leading/2 + ascent.
TEST_F(ButtonDrawing, LabelLinesAreCentredAsABlock)
{
    g_lookandfeel = 2;
    TQButton *t_one = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 120, 80), "Eins");
    TQFont *t_font = t_one->getFont();
    ASSERT_NE(t_font, nullptr);
    float a = TQFontGetAscent(t_font), d = TQFontGetDescent(t_font), l = TQFontGetLeading(t_font), h = a + d + l;
    int32_t t_cy = 4 + (80 - 8) / 2;
    GeometryRecorder t_context;
    Draw(t_one, t_context);
    ASSERT_EQ(t_context.texts.size(), 1u);
    EXPECT_EQ(t_context.texts[0].y, std::lround(t_cy + (a - d) / 2));

    TQButton *t_three = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 120, 80));
    t_three->setLabel(TQSTR("Eins\nZwei\nDrei"));
    GeometryRecorder t_block;
    Draw(t_three, t_block);
    ASSERT_EQ(t_block.texts.size(), 3u);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(t_block.texts[size_t(i)].y, std::lround(t_cy - 1.5f * h + l / 2 + a + i * h)) << i;
}

// A left-aligned check box starts its label after the 13-pixel indicator and
// the left margin; Windows 95 one pixel left and lower.
TEST_F(ButtonDrawing, LeftAlignedCheckBoxLabelFollowsTheIndicator)
{
    for (uint16_t t_look : {2, 5})
    {
        g_lookandfeel = t_look;
        TQButton *t_button = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(10, 0, 120, 21), "Ja");
        t_button->setFlag(false, kTQButtonFlagAlignMask);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        ASSERT_EQ(t_context.texts.size(), 1u);
        EXPECT_EQ(t_context.texts[0].x, 10 + 4 + 2 - 2 + 13 + 4 - (t_look == 5 ? 1 : 0)) << t_look;
    }
}

// A check box of height 21 at the top puts its 13-pixel indicator at y = 5;
// what is filled inside it depends on the look.
TEST_F(ButtonDrawing, CheckIndicatorPerLook)
{
    struct Case
    {
        uint16_t look;
        bool hilited;
        bool disabled;
        TQRectangle inside;
        bool tick;
    };
    // Left margin 4: the box starts at x = 2.
    const Case t_cases[] = {
        {5, false, false, TQRectangleMake(4, 7, 9, 9), false},
        {5, true, false, TQRectangleMake(4, 7, 9, 9), true},
        // Disabled under Windows 95: the frame is empty, the tick still shows.
        {5, true, true, TQRectangleMake(0, 0, 0, 0), true},
        // Motif moves the box 2 right and 1 up.
        {2, false, false, TQRectangleMake(6, 6, 9, 9), false},
        // Macintosh: a 12-pixel box with a 10-pixel inside.
        {4, false, false, TQRectangleMake(3, 6, 10, 10), false},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(::testing::Message() << "look " << t_case.look << " hilited " << t_case.hilited);
        g_lookandfeel = t_case.look;
        TQButton *t_button = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(0, 0, 100, 21));
        t_button->setState(t_case.hilited, kTQButtonStateHilited);
        t_button->setFlag(t_case.disabled, kTQObjectFlagDisabled);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        if (t_case.inside.width == 0)
        {
            EXPECT_TRUE(t_context.fills.empty()) << t_context.joined();
        }
        else
        {
            ASSERT_EQ(t_context.fills.size(), 1u) << t_context.joined();
            EXPECT_EQ(Rect(t_context.fills[0]), Rect(t_case.inside));
        }
        if (t_case.look == 5)
        {
            // The tick: a six-point polygon from the inside's corner.
            std::string t_tick = "fillPolygon 5,10 7,12 12,7 12,10 7,15 5,13";
            EXPECT_EQ(t_context.has(t_tick), t_case.tick) << t_context.joined();
        }
    }
}

// Two tabs under Windows 95 without a theme, the first chosen: they start at
// face.x + 2 and face.x + 2 + I + 12; the chosen fill is I + 16 by u + 2, the
// other I + 7 by u - 3, and its left edge starts at (x0 + 3, T + 3). A name
// in parentheses is a disabled tab drawn without its parenthesis.
TEST_F(ButtonDrawing, TabsWithoutATheme)
{
    g_lookandfeel = 5;
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(10, 20, 300, 100));
    t_button->setMenuMode(kTQMenuModeTabbed);
    t_button->setMenuText(TQSTR("Eins\nZweite\n(Drei"));
    t_button->setFlag(false, kTQObjectFlagOpaque);
    TQFont *t_font = t_button->getFont();
    ASSERT_NE(t_font, nullptr);
    int32_t u = int32_t(std::ceil(TQFontGetAscent(t_font) + TQFontGetDescent(t_font)));
    int32_t t_first = Measure(t_button, "Eins"), t_second = Measure(t_button, "Zweite");
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    ASSERT_GE(t_context.fills.size(), 3u) << t_context.joined();
    int32_t x0 = 10 + 2, x1 = x0 + t_first + 12, T = 20;
    EXPECT_EQ(Rect(t_context.fills[0]), Rect(TQRectangleMake(int16_t(x0 + 1), int16_t(T + 1), uint16_t(t_first + 16),
                                                              uint16_t(u + 2))));
    EXPECT_EQ(Rect(t_context.fills[1]),
              Rect(TQRectangleMake(int16_t(x1 + 3), int16_t(T + 2), uint16_t(t_second + 7), uint16_t(u - 3))));
    std::string t_edge = "drawLines " + std::to_string(x1 + 3) + "," + std::to_string(T + 3) + " " +
                         std::to_string(x1 + 4) + "," + std::to_string(T + 2) + " " +
                         std::to_string(x1 + t_second + 11) + "," + std::to_string(T + 2);
    EXPECT_TRUE(t_context.has(t_edge)) << t_context.joined();
    // Labels: 8 right of each tab, the others 2 lower; the disabled one is
    // drawn twice (embossed) from its second character.
    ASSERT_EQ(t_context.texts.size(), 4u);
    EXPECT_EQ(t_context.texts[0].x, x0 + 8);
    EXPECT_EQ(t_context.texts[1].x, x1 + 8);
    EXPECT_EQ(t_context.texts[1].y, t_context.texts[0].y + 2);
    EXPECT_EQ(t_context.texts[2].start, 1u);
    EXPECT_EQ(t_context.texts[3].start, 1u);
    EXPECT_EQ(t_context.texts[2].y, t_context.texts[3].y + 1);
    // The pane's top edge leaves the chosen tab's gap.
    int32_t t_top = T + u;
    std::string t_pane = "drawLine " + std::to_string(x0 + t_first + 14 + 1) + "," + std::to_string(t_top) + " " +
                         std::to_string(10 + 300 - 2) + "," + std::to_string(t_top);
    EXPECT_TRUE(t_context.has(t_pane)) << t_context.joined();
}

// Under Motif a disabled tab's label is dimmed in a layer of its own, and
// the tabs after it draw at full opacity again.
TEST_F(ButtonDrawing, MotifDimsADisabledTabInItsOwnLayer)
{
    g_lookandfeel = 2;
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(10, 20, 300, 100));
    t_button->setMenuMode(kTQMenuModeTabbed);
    t_button->setMenuText(TQSTR("Eins\n(Zwei\nDrei"));
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    ASSERT_GE(t_context.texts.size(), 3u) << t_context.joined();
    EXPECT_EQ(t_context.texts[0].opacity, 255);
    EXPECT_EQ(t_context.texts[1].opacity, 127);
    EXPECT_EQ(t_context.texts[1].start, 1u);
    EXPECT_EQ(t_context.texts[2].opacity, 255);
    size_t t_dim = t_context.indexOf("opacity127");
    ASSERT_LT(t_dim + 3, t_context.log.size()) << t_context.joined();
    EXPECT_EQ(t_context.log[t_dim + 1], "beginLayer");
    EXPECT_EQ(t_context.log[t_dim + 2], "drawTextSubstring");
    EXPECT_EQ(t_context.log[t_dim + 3], "endLayer");
}

// Under the GTK theme's metrics each tab is its text width + 24 and the next
// starts one pixel after its right end; unchosen tabs sit one pixel lower;
// the pane, drawn just before the chosen tab, carries its gap.
TEST_F(ButtonDrawing, TabsThroughTheTheme)
{
    UseTheme({14, 15});
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(10, 20, 300, 100));
    t_button->setMenuMode(kTQMenuModeTabbed);
    t_button->setMenuText(TQSTR("Eins\nZweite"));
    t_button->setMenuHistory(2);
    TQFont *t_font = t_button->getFont();
    int32_t u = int32_t(std::ceil(TQFontGetAscent(t_font) + TQFontGetDescent(t_font)));
    int32_t v = u + 4;
    int32_t t_first = Measure(t_button, "Eins") + 24, t_second = Measure(t_button, "Zweite") + 24;
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    ASSERT_EQ(t_context.widgets.size(), 3u) << t_context.joined();
    int32_t x0 = 10, x1 = x0 + t_first + 1;
    auto Corners = [](int32_t l, int32_t t, int32_t r, int32_t b) {
        return Rect(TQRectangleFromCorners(int16_t(l), int16_t(t), int16_t(r), int16_t(b)));
    };
    EXPECT_EQ(t_context.widgets[0], "widget15 state0 " + Corners(x0, 21, x0 + t_first, 20 + v));
    EXPECT_EQ(t_context.widgets[1], "widget14 state0 " + Corners(10, 20 + v, 309, 119) + " gap" +
                                        std::to_string(x1 - 10) + "+" + std::to_string(t_second));
    EXPECT_EQ(t_context.widgets[2], "widget15 state4 " + Corners(x1, 20, x1 + t_second, 20 + v));
    // The theme paints the pane: no fill of the face.
    EXPECT_TRUE(t_context.fills.empty()) << t_context.joined();
}

// A press on a tab draws it pressed while the pointer stays on it; under a
// theme that tracks hover the tab under the pointer is drawn hovered.
TEST_F(ButtonDrawing, PressedAndHoveredTabsThroughTheTheme)
{
    UseTheme({14, 15});
    FakeTheme::hover = true;
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(10, 20, 300, 100));
    t_button->setFlag(true, kTQObjectFlagVisible);
    t_button->setMenuMode(kTQMenuModeTabbed);
    t_button->setMenuText(TQSTR("Eins\nZweite\nDritte"));
    t_button->setMenuHistory(1);
    int32_t t_first = Measure(t_button, "Eins") + 24, t_second = Measure(t_button, "Zweite") + 24;
    // Points over the second and third tabs.
    int16_t t_second_x = int16_t(10 + t_first + t_second / 2), t_third_x = int16_t(10 + t_first + t_second + 10);
    auto TabStates = [&]() {
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        std::string t_states;
        for (const std::string &t_widget : t_context.widgets)
            if (t_widget.compare(0, 8, "widget15") == 0)
                t_states += t_widget.substr(9, t_widget.find(' ', 9) - 9) + " ";
        return t_states;
    };
    EXPECT_EQ(TabStates(), "state4 state0 state0 ");

    (void)t_button->mouseMove(t_third_x, 30);
    EXPECT_TRUE(t_button->isMouseWithin());
    EXPECT_EQ(TabStates(), "state4 state0 state16 ");

    (void)t_button->mouseMove(t_second_x, 30);
    (void)t_button->mouseDown(1);
    EXPECT_EQ(TabStates(), "state4 state18 state0 ");
    // Off the pressed tab it is no longer drawn pressed (hover waits for
    // the release); back on, it is.
    (void)t_button->mouseMove(t_third_x, 30);
    EXPECT_EQ(TabStates(), "state4 state16 state0 ");
    (void)t_button->mouseMove(t_second_x, 30);
    EXPECT_EQ(TabStates(), "state4 state18 state0 ");
    (void)t_button->mouseUp(1, false);
    EXPECT_EQ(t_button->getMenuHistory(), 2u);

    t_button->mouseLeave();
    EXPECT_FALSE(t_button->isMouseWithin());
    EXPECT_EQ(TQButton::getHoveredTab(), -1);
}

// A button under the pointer shows hover through its widget state, only
// while the theme tracks hover.
TEST_F(ButtonDrawing, HoverReachesTheWidgetState)
{
    UseTheme({3});
    TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 50, 20));
    t_button->setFlag(true, kTQObjectFlagVisible);
    auto State = [&]() {
        TQThemeWidgetInfo t_info{};
        t_info.type = 3;
        t_button->getWidgetInfo(t_info);
        return t_info.state;
    };
    (void)t_button->mouseMove(5, 5);
    EXPECT_EQ(State(), 0u);
    t_button->mouseLeave();
    FakeTheme::hover = true;
    (void)t_button->mouseMove(5, 5);
    EXPECT_EQ(State(), uint32_t(kTQThemeStateHover));
    t_button->mouseLeave();
    EXPECT_EQ(State(), 0u);
}

// A standard button without colours of its own is the theme's push button;
// with a back colour of its own the engine fills and borders it.
TEST_F(ButtonDrawing, ThemedPushButtonUnlessItHasItsOwnBack)
{
    UseTheme({3});
    g_lookandfeel = 5;
    TQButton *t_plain = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 80, 24));
    GeometryRecorder t_context;
    Draw(t_plain, t_context);
    EXPECT_EQ(t_context.widgets, std::vector<std::string>{"widget3 state0 0,0,80,24"});
    EXPECT_TRUE(t_context.fills.empty()) << t_context.joined();

    TQButton *t_coloured = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 80, 24));
    ASSERT_TRUE(t_coloured->setColor(1, TQObjectColor{0xFFFF, 0, 0}, nullptr));
    GeometryRecorder t_own;
    Draw(t_coloured, t_own);
    EXPECT_TRUE(t_own.widgets.empty());
    ASSERT_EQ(t_own.fills.size(), 1u);
    EXPECT_EQ(Rect(t_own.fills[0]), "2,2,76,20");
}

// Under Motif a focused button draws its focus border around its rectangle
// before its face; Windows 95 draws a dotted rectangle in reverse ink instead.
TEST_F(ButtonDrawing, FocusBorderAndFocusRectangle)
{
    g_lookandfeel = 2;
    TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(10, 10, 80, 24), "OK");
    t_button->setState(true, kTQObjectStateFocused);
    GeometryRecorder t_motif;
    Draw(t_button, t_motif);
    size_t t_border = t_motif.indexOf("drawRect(inside) 8,8,84,28");
    ASSERT_LT(t_border, t_motif.log.size()) << t_motif.joined();
    EXPECT_LT(t_border, t_motif.indexOf("fillRect"));
    EXPECT_TRUE(t_motif.with("dashes").empty());

    g_lookandfeel = 5;
    GeometryRecorder t_windows;
    Draw(t_button, t_windows);
    EXPECT_TRUE(t_windows.with("drawRect(inside)").empty());
    // The face shrunk by 3, less one pixel in width and height.
    size_t t_dashes = t_windows.indexOf("dashes2");
    ASSERT_LT(t_dashes, t_windows.log.size()) << t_windows.joined();
    EXPECT_EQ(t_windows.log[t_dashes + 1], "drawRect 13,13,73,17");
}

// drawArrow of size 16 pointing down, not pressed: outside the Macintosh look
// f = 6, m = 3, g = 5, t = 5, o = -1; under it the arrow grows to f = 8.
TEST_F(ButtonDrawing, ArrowTriangles)
{
    struct Case
    {
        uint16_t look;
        uint32_t direction;
        bool pressed;
        const char *polygon;
    };
    const Case t_cases[] = {
        {5, 1, false, "fillPolygon 4,5 10,5 7,8 7,8 4,5"},
        {5, 0, false, "fillPolygon 4,8 10,8 7,5 7,5 4,8"},
        {5, 3, false, "fillPolygon 5,4 5,10 8,7 8,7 5,4"},
        // Pressed under Windows 95 the offset is 0.
        {5, 1, true, "fillPolygon 5,6 11,6 8,9 8,9 5,6"},
        // Macintosh: c = 18, f = 8, m = 4, g = 5, t = 6.
        {4, 1, false, "fillPolygon 4,6 12,6 8,10 8,10 4,6"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.polygon);
        g_lookandfeel = t_case.look;
        TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 16, 16));
        GeometryRecorder t_context;
        t_button->drawArrow(&t_context, 0, 0, 16, t_case.direction, false, t_case.pressed);
        EXPECT_EQ(t_context.with("fillPolygon"), std::vector<std::string>{t_case.polygon});
    }
}

// The state a button hands the theme: hilited forms add 4, pressed counts
// only with the pointer inside, and push buttons only while hilited.
TEST_F(ButtonDrawing, WidgetInfoStates)
{
    struct Case
    {
        uint32_t type;
        bool hilited;
        bool pressed;
        bool disabled;
        bool focused;
        uint32_t state;
    };
    const Case t_cases[] = {
        {2, false, false, false, false, 0},
        {2, true, false, false, false, 4},
        {2, false, true, false, false, 2},
        {2, true, true, false, false, 6},
        {2, false, false, true, false, 1},
        {2, true, false, true, true, 5 | 0x20},
        // A pressed push button that is not hilited is not pressed.
        {3, false, true, false, false, 0},
        {3, true, true, false, false, 6},
    };
    TQButton *t_button = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(0, 0, 50, 20));
    t_button->setLastMouse(5, 5);
    for (const Case &t_case : t_cases)
    {
        t_button->setState(t_case.hilited, kTQButtonStateHilited);
        t_button->setState(t_case.pressed, kTQControlStatePressed);
        t_button->setState(t_case.focused, kTQObjectStateFocused);
        t_button->setFlag(t_case.disabled, kTQObjectFlagDisabled);
        TQThemeWidgetInfo t_info{};
        t_info.type = t_case.type;
        t_button->getWidgetInfo(t_info);
        EXPECT_EQ(t_info.state, t_case.state) << t_case.type << t_case.hilited << t_case.pressed << t_case.disabled;
    }
    // The pointer outside: no longer pressed.
    t_button->setLastMouse(60, 5);
    t_button->setState(true, kTQControlStatePressed);
    t_button->setState(false, kTQObjectStateFocused);
    t_button->setFlag(false, kTQObjectFlagDisabled);
    TQThemeWidgetInfo t_info{};
    t_info.type = 2;
    t_button->getWidgetInfo(t_info);
    EXPECT_EQ(t_info.state, 4u);
}

// Radio indicators: the Motif diamond, the Macintosh disc, and the
// Windows 95 arcs with the dot of a hilited button.
TEST_F(ButtonDrawing, RadioIndicatorPerLook)
{
    struct Case
    {
        uint16_t look;
        bool hilited;
        const char *expected;
        const char *absent;
    };
    // Left margin 4 and height 21: x = 4, c = 10.
    const Case t_cases[] = {
        {2, false, "fillPolygon 4,9 10,4 16,9 10,15", "fillRect"},
        {4, false, "fillArc 2,4,12,12", "fillRect"},
        {4, true, "fillArc 5,7,6,6", "fillRect"},
        {5, false, "drawLines 5,12 4,11 4,8 5,7 5,6 6,6 7,5 10,5 11,6 12,6", "fillRect"},
        {5, true, "fillRect 8,8,2,4", nullptr},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(::testing::Message() << "look " << t_case.look << " hilited " << t_case.hilited);
        g_lookandfeel = t_case.look;
        TQButton *t_button = NewButton(kTQButtonStyleRadio, TQRectangleMake(0, 0, 100, 21));
        t_button->setState(t_case.hilited, kTQButtonStateHilited);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        EXPECT_TRUE(t_context.has(t_case.expected)) << t_context.joined();
        if (t_case.absent != nullptr)
        {
            EXPECT_TRUE(t_context.with(t_case.absent).empty()) << t_context.joined();
        }
    }
}

// The menu modes' frames: the option menu's box and arrow, the combo box's
// arrow box, the cascade triangle and the pulldown frame through the theme.
TEST_F(ButtonDrawing, MenuFramesPerLook)
{
    struct Case
    {
        uint16_t look;
        uint8_t mode;
        std::vector<uint32_t> theme;
        const char *expected;
    };
    // The button is 120 by 24 at the origin, border 2.
    const Case t_cases[] = {
        // Windows 95: the option menu is a combo box with a boxed down arrow.
        {5, kTQMenuModeOption, {}, "fillRect 98,2,20,20"},
        // Macintosh: the frame with cut corners around the face.
        {4, kTQMenuModeOption, {}, "drawLines 2,0 117,0 119,2 119,21 117,23 2,23 0,21 0,2 2,0"},
        // Motif: the square at the right and a smaller boxed arrow in it.
        {2, kTQMenuModeCombobox, {}, "fillRect 98,5,14,14"},
        {5, kTQMenuModeCascade, {}, "fillPolygon 111,12 107,16 107,8"},
        {5, kTQMenuModePulldown, {13}, "widget13 state0 0,0,120,24"},
        {5, kTQMenuModeCombobox, {9}, "widget9 state0 0,0,120,24"},
        {5, kTQMenuModeOption, {6}, "widget6 state0 0,0,120,24"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.expected);
        if (!t_case.theme.empty())
            UseTheme(t_case.theme, 5);
        g_lookandfeel = t_case.look;
        TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(0, 0, 120, 24), "Wahl");
        t_button->setMenuMode(t_case.mode);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        EXPECT_TRUE(t_context.has(t_case.expected)) << t_context.joined();
        TQThemeDropCurrent();
    }
}

// An option menu's centred label leaves room for the indicator: 12 to the
// left, and under Motif the line itself goes 2 right.
TEST_F(ButtonDrawing, OptionMenuLabelLeavesRoomForTheIndicator)
{
    for (uint16_t t_look : {2, 5})
    {
        g_lookandfeel = t_look;
        TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(0, 0, 120, 24), "Wahl");
        t_button->setMenuMode(kTQMenuModeOption);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        ASSERT_FALSE(t_context.texts.empty());
        float t_centred = std::floor(4 + (120 - 8) / 2 - Measure(t_button, "Wahl") / 2.0f);
        EXPECT_EQ(t_context.texts[0].x, t_centred - 12 + (t_look == 2 ? 2 : 0)) << t_look;
    }
}

// The default-button ring: Motif 4 pixels out, Macintosh 3 (a cut-corner
// outline), Windows 95 one pixel out; none with a theme.
TEST_F(ButtonDrawing, DefaultRingPerLook)
{
    struct Case
    {
        uint16_t look;
        const char *expected;
    };
    const Case t_cases[] = {
        {2, "drawRect(inside) 6,6,88,32"},
        {4, "drawLines 10,7 89,7 92,10 92,33 89,36 10,36 7,33 7,10 10,7"},
        {5, "drawRect(inside) 9,9,82,26"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.look);
        g_lookandfeel = t_case.look;
        TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(10, 10, 80, 24));
        t_button->setState(true, kTQButtonStateDrawnAsDefault);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        EXPECT_TRUE(t_context.has(t_case.expected)) << t_context.joined();
    }
}

// An icon with a gravity is placed in the rectangle inside the margins and
// border; without one it is centred on the content when there is no label.
TEST_F(ButtonDrawing, IconsByGravity)
{
    TQImage *t_image = Place(new TQImage, card, "icon");
    TQImageBitmap *t_bitmap = MakeBitmap(4, 2, std::vector<uint32_t>(8, 0xFF000000));
    ASSERT_TRUE(t_image->setBitmap(t_bitmap, true));
    TQImageBitmapDestroy(t_bitmap);
    t_image->setRect(TQRectangleMake(0, 0, 4, 2));
    struct Case
    {
        uint8_t gravity;
        const char *expected;
    };
    // The button is 100 by 40 at 10,10; margins 4 and border 2 leave
    // 16..104 across and 16..44 down.
    const Case t_cases[] = {
        {9, "drawImage 58,29,4,2"},
        {5, "drawImage 16,16,4,2"},
        {8, "drawImage 100,42,4,2"},
        {10, "drawImage 16,16,4,2 scale22,14"},
        // No gravity: centred on the content (60, 30).
        {0, "drawImage 58,29,4,2"},
    };
    g_lookandfeel = 5;
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(int(t_case.gravity));
        TQButton *t_button = NewButton(kTQButtonStyleTransparent, TQRectangleMake(10, 10, 100, 40));
        t_button->setFlag(false, kTQButtonFlagShowName);
        t_button->setIconId(kTQButtonIconIcon, t_image->getId());
        t_button->setFlag(true, kTQButtonFlagShowIcon);
        t_button->setIconGravity(t_case.gravity);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        EXPECT_EQ(t_context.with("drawImage"), std::vector<std::string>{t_case.expected});
    }
}

// The icon shown follows the state: the hover icon while the pointer rests
// on the button (armed too, until a button is down), and the plain icon
// again once it leaves.
TEST_F(ButtonDrawing, TheHoverIconIsChosenWhileThePointerRests)
{
    std::map<std::string, uint32_t> t_ids;
    for (const char *t_name : {"icon", "hover", "hilited", "armed"})
    {
        TQImage *t_image = Place(new TQImage, card, t_name);
        t_ids[t_name] = t_image->getId();
    }
    TQButton *t_button = NewButton(kTQButtonStyleTransparent, TQRectangleMake(10, 10, 100, 40));
    t_button->setFlag(true, kTQObjectFlagVisible);
    t_button->setIconId(kTQButtonIconIcon, t_ids["icon"]);
    t_button->setIconId(kTQButtonIconHover, t_ids["hover"]);
    t_button->setIconId(kTQButtonIconHilited, t_ids["hilited"]);
    t_button->setIconId(kTQButtonIconArmed, t_ids["armed"]);
    auto t_shown = [&]() {
        TQImage *t_image = t_button->findShownIcon();
        for (const auto &[t_name, t_id] : t_ids)
            if (t_image != nullptr && t_image->getId() == t_id)
                return t_name;
        return std::string("none");
    };
    struct Case
    {
        bool within;
        uint32_t state;
        uint32_t buttons;
        const char *shown;
    } const t_cases[] = {
        {false, 0, 0, "icon"},
        {true, 0, 0, "hover"},
        {true, kTQButtonStateArmed, 0, "hover"},
        {true, kTQButtonStateArmed, 1, "hilited"},
        {false, kTQButtonStateArmed, 0, "armed"},
        {true, kTQButtonStateHilited, 0, "hilited"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::to_string(t_case.within) + " " + std::to_string(t_case.state) + " " +
                     std::to_string(t_case.buttons));
        if (t_case.within)
            (void)t_button->mouseMove(50, 30);
        t_button->setState(true, t_case.state);
        g_button_mask = t_case.buttons;
        EXPECT_EQ(t_shown(), t_case.shown);
        g_button_mask = 0;
        t_button->setState(false, t_case.state);
        t_button->mouseLeave();
    }
    // Left, the plain icon is back.
    (void)t_button->mouseMove(50, 30);
    EXPECT_EQ(t_shown(), "hover");
    t_button->mouseLeave();
    EXPECT_EQ(t_shown(), "icon");
}

// The mnemonic underline runs under its character with the legacy theme;
// an accelerator text goes to the right margin.
TEST_F(ButtonDrawing, MnemonicAndAcceleratorText)
{
    g_lookandfeel = 5;
    TQButton *t_button = NewButton(kTQButtonStyleTransparent, TQRectangleMake(0, 0, 200, 24), "Datei");
    t_button->setFlag(false, kTQButtonFlagAlignMask);
    t_button->setMnemonic(2);
    t_button->setAcceleratorText(TQSTR("Ctrl+D"));
    TQExecContext t_ctxt;
    t_button->setThemeProperty(t_ctxt, 2);
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    ASSERT_EQ(t_context.texts.size(), 2u);
    int32_t x = int32_t(t_context.texts[0].x), y = t_context.texts[0].y;
    EXPECT_EQ(t_context.texts[1].x, 200 - 4 - Measure(t_button, "Ctrl+D"));
    int32_t t_start = x + Measure(t_button, "D"), t_end = t_start + Measure(t_button, "a") - 1;
    std::string t_line = "drawLine " + std::to_string(t_start) + "," + std::to_string(y + 1) + " " +
                         std::to_string(t_end) + "," + std::to_string(y + 1);
    EXPECT_TRUE(t_context.has(t_line)) << t_context.joined();

    // Under the native theme the underline waits for the Alt key.
    t_button->setThemeProperty(t_ctxt, 1);
    GeometryRecorder t_native;
    Draw(t_button, t_native);
    EXPECT_TRUE(t_native.with("drawLine").empty()) << t_native.joined();
}

// Under the Macintosh look without a theme a standard button is the cut-
// corner frame with its shading lines, which a hilited button swaps.
TEST_F(ButtonDrawing, MacintoshPushButton)
{
    g_lookandfeel = 4;
    TQButton *t_button = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 60, 20));
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    const char *kFrame = "drawLines 2,0 57,0 59,2 59,17 57,19 2,19 0,17 0,2 2,0";
    const char *kShade = "drawLines 1,17 56,17 56,16 57,16 57,1";
    const char *kLight = "drawLines 2,17 2,2 3,3 2,2 57,2";
    EXPECT_TRUE(t_context.has(kFrame)) << t_context.joined();
    EXPECT_TRUE(t_context.has(kShade));
    EXPECT_TRUE(t_context.has(kLight));
    // The face inside the frame, a pixel in from the fill of the border.
    ASSERT_FALSE(t_context.fills.empty());
    EXPECT_EQ(Rect(t_context.fills[0]), "1,1,58,18");

    t_button->setState(true, kTQButtonStateHilited);
    GeometryRecorder t_hilited;
    Draw(t_button, t_hilited);
    EXPECT_TRUE(t_hilited.has(kFrame));
    EXPECT_TRUE(t_hilited.has(kShade));
    EXPECT_FALSE(t_hilited.has(kLight));
}

// Macintosh tabs without a theme: a tab of text width I spans 2a + I + 10
// (a = (H - 2) / 3, H = u - 2) and the next starts I + 2H/3 + 9 further on.
TEST_F(ButtonDrawing, MacintoshTabs)
{
    g_lookandfeel = 4;
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(10, 20, 300, 100));
    t_button->setMenuMode(kTQMenuModeTabbed);
    t_button->setMenuText(TQSTR("Eins\nZwei"));
    t_button->setFlag(false, kTQObjectFlagOpaque);
    TQFont *t_font = t_button->getFont();
    int32_t u = int32_t(std::ceil(TQFontGetAscent(t_font) + TQFontGetDescent(t_font)));
    int32_t H = u - 2, a = (H - 2) / 3, I = Measure(t_button, "Eins");
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    std::vector<std::string> t_polygons = t_context.with("fillPolygon");
    ASSERT_EQ(t_polygons.size(), 2u) << t_context.joined();
    int32_t x0 = 12, x1 = x0 + I + (2 * H) / 3 + 9;
    auto Starts = [](const std::string &polygon, int32_t x, int32_t y) {
        return polygon.compare(0, 12 + std::to_string(x).size() + std::to_string(y).size() + 1,
                               "fillPolygon " + std::to_string(x) + "," + std::to_string(y)) == 0;
    };
    EXPECT_TRUE(Starts(t_polygons[0], x0, 20 + H + 2)) << t_polygons[0];
    EXPECT_NE(t_polygons[0].find(" " + std::to_string(x0 + 2 * a + I + 10) + "," + std::to_string(20 + H + 2)),
              std::string::npos)
        << t_polygons[0];
    EXPECT_TRUE(Starts(t_polygons[1], x1, 20 + H + 2)) << t_polygons[1];
}

// Under the GTK theme a check box's indicator is the theme's, its size and
// spacing from the theme's metrics, and the label starts after it.
TEST_F(ButtonDrawing, ThemedCheckBox)
{
    UseTheme({2});
    g_lookandfeel = 5;
    TQButton *t_button = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(0, 0, 100, 21), "Ja");
    t_button->setFlag(false, kTQButtonFlagAlignMask);
    t_button->setState(true, kTQButtonStateHilited);
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    EXPECT_EQ(t_context.widgets, std::vector<std::string>{"widget2 state4 2,0,18,21"});
    ASSERT_EQ(t_context.texts.size(), 1u);
    EXPECT_EQ(t_context.texts[0].x, 0 + 4 + 2 - 2 + 14 + 4 - 1);
}

// An item of a built menu whose background the theme paints draws no
// border, and a check-box item then shows no indicator.
TEST_F(ButtonDrawing, ThemedMenuItemBackground)
{
    for (bool t_painted : {false, true})
    {
        SCOPED_TRACE(t_painted);
        UseTheme({});
        FakeTheme::menu_items = t_painted;
        g_lookandfeel = 5;
        TQButton *t_button = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(0, 0, 100, 20), "Fett");
        t_button->setItemKind(1);
        t_button->setState(true, kTQButtonStateHilited);
        t_button->setFlag(true, kTQObjectFlagShowBorder);
        GeometryRecorder t_context;
        Draw(t_button, t_context);
        EXPECT_EQ(t_context.has("menuItem 0,0,100,20"), t_painted);
        // The indicator's tick and the 3-D border's bands.
        EXPECT_EQ(t_context.with("fillPolygon").empty(), t_painted) << t_context.joined();
        EXPECT_EQ(t_context.texts.size(), 1u);
        TQThemeDropCurrent();
    }
}

// Under Motif a cascade item's arrow is a filled triangle (when armed) with
// as many outline passes as its border is wide, each a pixel larger.
TEST_F(ButtonDrawing, MotifCascadeArrow)
{
    g_lookandfeel = 2;
    TQButton *t_button = NewButton(kTQButtonStyleMenu, TQRectangleMake(0, 0, 120, 24), "Mehr");
    t_button->setMenuMode(kTQMenuModeCascade);
    t_button->setFlag(false, kTQObjectFlagShowBorder);
    t_button->setState(true, kTQButtonStateArmed);
    GeometryRecorder t_context;
    Draw(t_button, t_context);
    // R = 120, h = 24, C = 12: apex (113, 12), base x 104, corners 8 and 16.
    EXPECT_TRUE(t_context.has("fillPolygon 113,12 104,8 104,16")) << t_context.joined();
    EXPECT_TRUE(t_context.has("drawLines 113,12 104,8 104,16"));
    EXPECT_TRUE(t_context.has("drawLines 114,12 103,7 103,17"));
    EXPECT_TRUE(t_context.has("drawLine 114,12 103,17"));
    EXPECT_FALSE(t_context.has("drawLines 115,12 102,6 102,18"));
}

// Through the card into a window of pixels: an unthemed button's face in its
// back colour inside its three-dimensional border, raised (light top and
// left, dark bottom and right), and sunk while hilited with hiliteBorder.
TEST_F(ButtonDrawing, PixelsOfAFaceAndItsBorder)
{
    g_lookandfeel = 2;
    TQButton *t_button = Place(new TQButton, card, "button");
    t_button->setRect(TQRectangleMake(40, 30, 100, 40));
    ASSERT_TRUE(t_button->setColor(1, TQObjectColor{0xFFFF, 0, 0}, nullptr));
    ASSERT_TRUE(t_button->setColor(4, TQObjectColor{0, 0xFFFF, 0}, nullptr));
    ASSERT_TRUE(t_button->setColor(5, TQObjectColor{0, 0, 0xFFFF}, nullptr));
    OpenInWindow();
    auto Pixel = [&](int32_t x, int32_t y) { return window->pixels[size_t(y) * 400 + size_t(x)]; };
    const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
    EXPECT_EQ(Pixel(60, 50), kRed);
    EXPECT_EQ(Pixel(41, 50), kGreen);
    EXPECT_EQ(Pixel(60, 31), kGreen);
    EXPECT_EQ(Pixel(138, 50), kBlue);
    EXPECT_EQ(Pixel(60, 68), kBlue);
    // Outside the button the card shows.
    EXPECT_NE(Pixel(38, 50), kGreen);

    t_button->setState(true, kTQButtonStateHilited);
    t_button->layerRedrawAll();
    stack->update();
    EXPECT_EQ(Pixel(41, 50), kBlue);
    EXPECT_EQ(Pixel(138, 50), kGreen);
    t_button->close();
}

// The formatted size in real fonts: a tabbed button measures every name in
// full, "(" included, with its padding (12, or under the theme's tab
// metrics 25 and once more 11); an icon shown widens and heightens to its
// image; a check box under the GTK theme counts the theme's mark.
TEST_F(ButtonDrawing, FormattedSizesMeasureTabsIconsAndMarks)
{
    TQImage *t_image = Place(new TQImage, card, "icon");
    TQImageBitmap *t_bitmap = MakeBitmap(60, 50, std::vector<uint32_t>(3000, 0xFF000000));
    ASSERT_TRUE(t_image->setBitmap(t_bitmap, true));
    TQImageBitmapDestroy(t_bitmap);
    t_image->setRect(TQRectangleMake(0, 0, 60, 50));
    g_lookandfeel = 5;

    TQButton *t_tabs = NewButton(kTQButtonStyleMenu, TQRectangleMake(0, 0, 300, 100));
    t_tabs->setMenuMode(kTQMenuModeTabbed);
    t_tabs->setMenuText(TQSTR("Eins\n(Zwei"));
    int32_t t_width = 0;
    ASSERT_TRUE(t_tabs->getFormattedWidth(t_width));
    int32_t t_names = Measure(t_tabs, "Eins") + Measure(t_tabs, "(Zwei");
    EXPECT_EQ(t_width, t_names + 2 * 12);

    TQButton *t_icon = NewButton(kTQButtonStyleStandard, TQRectangleMake(0, 0, 100, 30), "A");
    t_icon->setIconId(kTQButtonIconIcon, t_image->getId());
    ASSERT_TRUE(t_icon->getFormattedWidth(t_width));
    EXPECT_EQ(t_width, 60);
    EXPECT_EQ(t_icon->getFormattedHeight(), 50);

    UseTheme({2, 15});
    ASSERT_TRUE(t_tabs->getFormattedWidth(t_width));
    EXPECT_EQ(t_width, t_names + 2 * 25 + 11);
    TQButton *t_check = NewButton(kTQButtonStyleCheckbox, TQRectangleMake(0, 0, 100, 21), "Ja");
    ASSERT_TRUE(t_check->getFormattedWidth(t_width));
    EXPECT_EQ(t_width, Measure(t_check, "Ja") + 4 + 4 + 4 + 14);
}

}  // namespace
