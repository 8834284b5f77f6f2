// The painters under a private X server with the committed gtkrc: the GTK
// calls each kind makes (recorded in place of GTK's painting), the theme's
// answers read from the prototypes, and whole records rendered into a
// graphics context through the image cache.

#include "engine/render/graphics-context.h"
#include "engine/render/theme-widget.h"
#include "engine/exec/global-settings.h"
#include "graphics/context.h"
#include "platform/linux/gtk-image-cache.h"
#include "platform/linux/gtk-painters.h"
#include "platform/linux/gtk-theme.h"
#include "platform/linux/seams.h"
#include "tests/platform/linux/gtk-desktop-fixture.h"
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> s_calls;

// Builds one log line in the form "box 0 2 button 0,0,40,20": function, state, shadow, detail,
// then x, y, width and height. A null detail becomes "-", since a std::string can't be built from
// null. Whatever is passed as extra goes on the end as it is, so it has to bring its own leading
// space.
std::string Call(const char *what, int state, int shadow, const char *detail, int x, int y, int w, int h,
                 const std::string &extra = "")
{
    return std::string(what) + " " + std::to_string(state) + " " + std::to_string(shadow) + " " +
           (detail != nullptr ? detail : "-") + " " + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(w) + "," + std::to_string(h) + extra;
}

// The signature has to match gtk_paint_box, as its address is stored in that slot. Style, window,
// clip rectangle and widget are dropped here and in the functions below, so the tests say nothing
// about them.
void Box(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *, const gchar *d,
         gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("box", s, t, d, x, y, w, h));
}
void FlatBox(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
             const gchar *d, gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("flat", s, t, d, x, y, w, h));
}
void Check(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
           const gchar *d, gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("check", s, t, d, x, y, w, h));
}
void Option(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
            const gchar *d, gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("option", s, t, d, x, y, w, h));
}
// gtk_paint_focus takes no shadow; the 0 only keeps the log format the same.
void Focus(GtkStyle *, GdkWindow *, GtkStateType s, const GdkRectangle *, GtkWidget *, const gchar *d, gint x, gint y,
           gint w, gint h)
{
    s_calls.push_back(Call("focus", s, 0, d, x, y, w, h));
}
// The arrow type ends the line, 0 for up and 1 for down. The fill flag is not logged.
void Arrow(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
           const gchar *d, GtkArrowType a, gboolean, gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("arrow", s, t, d, x, y, w, h, " " + std::to_string(a)));
}
// The last number is the orientation: 0 is horizontal, 1 vertical.
void Slider(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
            const gchar *d, gint x, gint y, gint w, gint h, GtkOrientation o)
{
    s_calls.push_back(Call("slider", s, t, d, x, y, w, h, " " + std::to_string(o)));
}
void Shadow(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
            const gchar *d, gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("shadow", s, t, d, x, y, w, h));
}
// The last number is the side on which the tab is open: 2 is the top, 3 the bottom.
void Extension(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
               const gchar *d, gint x, gint y, gint w, gint h, GtkPositionType g)
{
    s_calls.push_back(Call("extension", s, t, d, x, y, w, h, " " + std::to_string(g)));
}
// Logs the side of the gap, then where it starts along that side and how long it is.
void BoxGap(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *,
            const gchar *d, gint x, gint y, gint w, gint h, GtkPositionType g, gint start, gint width)
{
    s_calls.push_back(Call("gap", s, t, d, x, y, w, h,
                           " " + std::to_string(g) + " " + std::to_string(start) + " " + std::to_string(width)));
}
void Tab(GtkStyle *, GdkWindow *, GtkStateType s, GtkShadowType t, const GdkRectangle *, GtkWidget *, const gchar *d,
         gint x, gint y, gint w, gint h)
{
    s_calls.push_back(Call("tab", s, t, d, x, y, w, h));
}

// Gives each test a loaded theme on the fixture's desktop. Tests that check call lists also call
// Record, while those that need real pixels or answers leave the paint functions alone.
class Painters : public gtktest::GtkDesktopTest
{
protected:
    // The base class has to set up the desktop before anything is bound or loaded. A failed ASSERT
    // here makes googletest skip the test body, so the tests can rely on the theme being loaded.
    void SetUp() override
    {
        GtkDesktopTest::SetUp();
        TQDesktopBindRequired();
        ASSERT_TRUE(theme.load());
    }

    // Puts the logging functions into the shared table of GTK entry points, through which the
    // painters make their calls. It runs after SetUp, once the binding is done.
    void Record()
    {
        TQGtkThemeFunctions &f = g_gtk_theme;
        f.gtk_paint_box = Box;
        f.gtk_paint_flat_box = FlatBox;
        f.gtk_paint_check = Check;
        f.gtk_paint_option = Option;
        f.gtk_paint_focus = Focus;
        f.gtk_paint_arrow = Arrow;
        f.gtk_paint_slider = Slider;
        f.gtk_paint_shadow = Shadow;
        f.gtk_paint_extension = Extension;
        f.gtk_paint_box_gap = BoxGap;
        f.gtk_paint_tab = Tab;
    }

    TQGtkTheme theme;
};

// In the expected lines the first number is the GtkStateType (0 normal, 1 active, 2 prelight) and
// the second the GtkShadowType (0 none, 1 in, 2 out). A pressed button is therefore "1 1" and a
// hovered slider "2 2", while a trough stays "1 1" even when disabled.
TEST_F(Painters, EachKindMakesTheCallsOfItsWidget)
{
    Record();
    // Without a drawable to copy it from, GDK needs the depth spelled out, here 24. The size
    // covers the largest rectangle in the table, 50 by 30.
    GdkPixmap *t_pixmap = g_gdk.gdk_pixmap_new(nullptr, 60, 40, 24);
    ASSERT_NE(t_pixmap, nullptr);
    struct Case
    {
        uint32_t kind;
        TQGtkWidgetState state;
        uint32_t flags;
        TQGtkRect rect;
        std::vector<std::string> calls;
    };
    // The state's fields run active, focused, hover, disabled, default, canDefault, curPos,
    // maxPos.
    const TQGtkWidgetState kPlain = {};
    const TQGtkWidgetState kPressed = {1, 0, 0, 0, 0, 0, 0, 0};
    const TQGtkWidgetState kHover = {0, 0, 1, 0, 0, 0, 0, 0};
    const TQGtkWidgetState kDisabled = {0, 0, 0, 1, 0, 0, 0, 0};
    // Some rectangles differ from the one passed in. The 13-pixel indicator is centred in a height
    // of 17, (17 - 13) / 2 = 2. Sliders lose a pixel at both ends, so 30 becomes 28 starting at 1.
    // The first tab starts 2 pixels further left and is 2 wider, which keeps its right edge at 30.
    // The tab pane passes curPos 9 and maxPos 32 on as the start and width of its gap.
    const Case kCases[] = {
        {0, kPlain, 0, {0, 0, 40, 20}, {"box 0 2 button 0,0,40,20"}},
        {0, kPressed, 0, {0, 0, 40, 20}, {"box 1 1 button 0,0,40,20"}},
        // indicator-size 13 and indicator-spacing 2 from the gtkrc.
        {1, kPlain, 4, {0, 0, 20, 17}, {"check 0 1 checkbutton 2,2,13,13"}},
        {2, kHover, 0, {0, 0, 20, 17}, {"option 2 2 radiobutton 2,2,13,13"}},
        {4, kPlain, 0, {0, 0, 30, 14}, {"box 1 1 trough 0,0,30,14"}},
        {5, kDisabled, 0, {0, 0, 14, 30}, {"box 1 1 trough 0,0,14,30"}},
        {6, kHover, 0, {0, 0, 30, 14}, {"slider 2 2 slider 1,0,28,14 0"}},
        {7, kPlain, 0, {0, 0, 14, 30}, {"slider 0 2 slider 0,1,14,28 1"}},
        {10, kPlain, 0, {0, 0, 30, 8}, {"shadow 0 1 entry 0,0,30,8"}},
        {15, kPlain, 0, {0, 0, 30, 20}, {"flat 0 2 tooltip 0,0,30,20"}},
        {17, kPlain, 0, {0, 0, 30, 20}, {"box 0 1 trough 0,0,30,20"}},
        {19, kPlain, 4 | 16, {0, 0, 30, 20}, {"box 0 0 notebook 0,0,30,20", "extension 0 2 tab -2,0,32,20 2"}},
        {19, kPlain, 1 | 8, {0, 0, 30, 20}, {"box 0 0 notebook 0,0,30,20", "extension 1 2 tab 0,0,30,20 3"}},
        {20, kPlain, 0, {0, 0, 30, 20}, {"flat 0 2 button 0,0,30,20"}},
        {21, {0, 0, 0, 0, 0, 0, 9, 32}, 0, {0, 0, 50, 30}, {"gap 0 2 notebook 0,0,50,30 2 9 32"}},
        {26, kPlain, 0, {0, 0, 14, 30}, {"box 1 1 trough 0,0,14,30"}},
        {27, kPlain, 0, {0, 0, 30, 14}, {"box 1 1 trough 0,0,30,14"}},
    };
    for (const Case &c : kCases)
    {
        s_calls.clear();
        EXPECT_EQ(TQGtkPaintWidget(c.kind, t_pixmap, c.rect, c.rect, c.state, c.flags), 0);
        // Comparing whole vectors also checks the order of the calls and that there are no extra
        // ones: a tab needs its notebook background first, or it would be painted over.
        EXPECT_EQ(s_calls, c.calls) << "kind " << c.kind;
    }
    s_calls.clear();
    // A kind without a painter is reported as -1 and must not paint anything; the log is cleared
    // first so that its emptiness proves this.
    EXPECT_EQ(TQGtkPaintWidget(28, t_pixmap, {0, 0, 10, 10}, {0, 0, 10, 10}, kPlain, 0), -1);
    EXPECT_TRUE(s_calls.empty());
    g_gobject.g_object_unref(t_pixmap);
}

TEST_F(Painters, SpinButtonsStepperAndFocus)
{
    Record();
    GdkPixmap *t_pixmap = g_gdk.gdk_pixmap_new(nullptr, 60, 40, 24);
    // The pressed upper half, 20 wide: arrows 9 by 5.
    s_calls.clear();
    TQGtkWidgetState t_pressed = {1, 0, 0, 0, 0, 0, 0, 0};
    TQGtkPaintWidget(24, t_pixmap, {0, 0, 20, 30}, {0, 0, 20, 30}, t_pressed, 2);
    ASSERT_GE(s_calls.size(), 4u);
    // Only the last four calls are checked, so the painter is free to draw a background before
    // them.
    size_t t_first = s_calls.size() - 4;
    // The halves are 15 pixels high, and the flag limits the pressed look to the upper one. An
    // arrow 9 wide starts at (20 - 9) / 2 = 5, rounded down. Centred, the arrows would start at 5
    // and 20; they sit at 6 and 19, each a pixel nearer the dividing line.
    EXPECT_EQ(s_calls[t_first], "box 1 1 spinbutton_up 0,0,20,15");
    EXPECT_EQ(s_calls[t_first + 1], "arrow 1 1 spinbutton 5,6,9,5 0");
    EXPECT_EQ(s_calls[t_first + 2], "box 0 2 spinbutton_down 0,15,20,15");
    EXPECT_EQ(s_calls[t_first + 3], "arrow 0 2 spinbutton 5,19,9,5 1");

    // A hovered down stepper: the trough, its box and its arrow.
    s_calls.clear();
    TQGtkWidgetState t_hover = {0, 0, 1, 0, 0, 0, 0, 0};
    TQGtkPaintWidget(3, t_pixmap, {0, 0, 14, 14}, {0, 0, 14, 14}, t_hover, 1);
    ASSERT_EQ(s_calls.size(), 3u);
    EXPECT_EQ(s_calls[0], "box 1 1 trough 0,0,14,14");
    // Only the start of the line is compared, which fixes the function, state and shadow but
    // leaves the rest of the detail and the rectangle open.
    EXPECT_EQ(s_calls[1].substr(0, 16), "box 2 2 vscrollb");
    EXPECT_EQ(s_calls[2].substr(0, 18), "arrow 2 2 vscrollb");

    // A focused check box draws its focus around the indicator.
    s_calls.clear();
    TQGtkWidgetState t_focused = {0, 1, 0, 0, 0, 0, 0, 0};
    TQGtkPaintWidget(1, t_pixmap, {0, 0, 20, 17}, {0, 0, 20, 17}, t_focused, 0);
    // The focus rectangle is the indicator plus its spacing on both sides, 13 + 2 × 2 = 17. It
    // comes second, so that it lies over the indicator.
    EXPECT_EQ(s_calls, (std::vector<std::string>{"check 0 2 checkbutton 2,2,13,13", "focus 1 0 checkbutton 0,0,17,17"}));
    g_gobject.g_object_unref(t_pixmap);
}

TEST_F(Painters, ThemeAnswersFromThePrototypes)
{
    EXPECT_EQ(theme.getMetric(11), 16);  // slider-width 14 + 2 × trough-border 1
    // This and the next value match the indicator size and spacing that place the check box in the
    // tests above.
    EXPECT_EQ(theme.getMetric(15), 13);
    EXPECT_EQ(theme.getMetric(16), 2);
    // The hilite colour became the label's selected background.
    EXPECT_EQ(g_hilitecolor.red, 0x4040);
    EXPECT_EQ(g_hilitecolor.green, 0x5050);
    EXPECT_EQ(g_hilitecolor.blue, 0x6060);
    // The screen background became the label's normal background.
    TQGraphicsContext t_context(1, 1, true);
    EXPECT_EQ(t_context.getBackgroundGray().red, 0x1010);
    EXPECT_EQ(t_context.getBackgroundGray().blue, 0x3030);
    // Kinds without a border of their own leave the content rectangle alone.
    TQThemeWidgetInfo t_info = {37, 0, 0, 0, 0, nullptr, 0};
    // Filled with values the call would not produce from the 50 by 50 bounds, so that an untouched
    // rectangle can be told from a computed one.
    TQRectangle t_out = {1, 2, 3, 4};
    theme.getWidgetRect(t_info, 9, {0, 0, 50, 50}, t_out);
    EXPECT_EQ(t_out.x, 1);
    EXPECT_EQ(t_out.width, 3);
    // A scrollbar's part rectangles follow the gtkrc's metrics.
    TQThemeScrollbarData t_data = {0, 0, 100, 50};
    t_info = {24, 0, 0, 6, 1, &t_data, 0};
    bool t_saved = g_proportionalthumbs;
    // The thumb's length depends on this global, so it is set for the check and put back
    // afterwards. The checks in between are EXPECTs, which don't leave the test, so the restoring
    // line is reached even when one fails.
    g_proportionalthumbs = true;
    theme.getWidgetRect(t_info, 10, {0, 0, 200, 16}, t_out);
    // The thumb starts after the border and the stepper, 1 + 14 = 15. The track between the
    // steppers is 200 - 2 × 15 = 170 long, and a thumb of 50 in a range of 100 takes half, 85. It
    // covers x from 15 to 99, so the point at 50 hits it.
    EXPECT_EQ(t_out.x, 15);
    EXPECT_EQ(t_out.width, 85);
    EXPECT_EQ(theme.getWidgetPartAt(t_info, 50, 5, {0, 0, 200, 16}), 6);
    g_proportionalthumbs = t_saved;
}

TEST_F(Painters, RecordsRenderWithAlphaThroughTheCache)
{
    TQGtkImageCacheReset();
    // Drawing a widget goes through this hook, which passes the record on to the GTK renderer. It
    // is process-wide, so the end of the test clears it again.
    TQGraphicsContextSetThemePainter([](TQGContext *context, int32_t kind, TQThemeDrawInfo *record) {
        EXPECT_TRUE(TQGtkDrawThemeRecord(context, kind, record));
    });
    std::vector<uint32_t> t_pixels(80 * 60, 0);
    TQGraphicsContext t_context(80, 60, 80 * 4, t_pixels.data(), true);
    TQThemeWidgetInfo t_info = {3, 0, 0, 1, 0, nullptr, 0};
    ASSERT_TRUE(theme.drawWidget(&t_context, t_info, {10, 10, 40, 20}));
    EXPECT_EQ(TQGtkImageCacheGet()->count(), 1u);
    // The total counts pixels: 40 × 20 = 800.
    EXPECT_EQ(TQGtkImageCacheGet()->total(), 800u);
    // Drawn again: the cached image, nothing new.
    ASSERT_TRUE(theme.drawWidget(&t_context, t_info, {10, 30, 40, 20}));
    EXPECT_EQ(TQGtkImageCacheGet()->count(), 1u);
    // Check boxes are rendered afresh each time, yet offered to the cache.
    t_info.type = 2;
    ASSERT_TRUE(theme.drawWidget(&t_context, t_info, {55, 10, 20, 17}));
    ASSERT_TRUE(theme.drawWidget(&t_context, t_info, {55, 30, 20, 17}));
    // One button and two check boxes. The two have the same size and state, so insert also accepts
    // an image whose key is already there.
    EXPECT_EQ(TQGtkImageCacheGet()->count(), 3u);

    auto t_pixel = [&](int x, int y) { return t_pixels[size_t(y) * 80 + size_t(x)]; };
    // Outside every record nothing was painted; inside the button the
    // theme's background shows, opaque, and every word is premultiplied.
    EXPECT_EQ(t_pixel(2, 2), 0u);
    EXPECT_EQ(t_pixel(30, 20) >> 24, 0xFFu);
    for (uint32_t y = 0; y < 60; y++)
        for (uint32_t x = 0; x < 80; x++)
        {
            uint32_t t_word = t_pixel(int(x), int(y));
            uint32_t a = t_word >> 24;
            ASSERT_LE((t_word >> 16) & 0xFF, a);
            ASSERT_LE((t_word >> 8) & 0xFF, a);
            ASSERT_LE(t_word & 0xFF, a);
        }
    TQGraphicsContextSetThemePainter(nullptr);
    TQGtkImageCacheDestroy();
}

TEST_F(Painters, AThemeChangeEmptiesTheCacheOnlyForTheGtkTheme)
{
    TQGtkImageCacheReset();
    TQThemeDrawRecord t_record = {};
    ASSERT_TRUE(TQGtkImageCacheGet()->insert(TQGtkThemeImageCreate(10, 10), t_record));
    TQGtkWidgetState t_state = {};
    // Without a current GTK theme nothing changes.
    TQThemeDropCurrent();
    EXPECT_TRUE(TQGtkThemeNameChanged());
    EXPECT_NE(TQGtkImageCacheGet()->find(10, 10, 0, t_state, 0), nullptr);

    // The seams have to be registered before the load, which then yields the GTK theme as the
    // current one.
    TQPlatformRegisterSeams();
    uint16_t t_family = 0;
    ASSERT_TRUE(TQThemeLoadCurrent(t_family));
    EXPECT_EQ(t_family, 5);
    // Read before the change and compared afterwards. The current theme is fetched anew for each
    // check, so no pointer is kept across the change.
    uint16_t t_thickness = TQThemeGetCurrent()->getMetric(11);
    EXPECT_TRUE(TQGtkThemeNameChanged());
    EXPECT_EQ(TQGtkImageCacheGet()->count(), 0u);
    EXPECT_EQ(TQThemeGetCurrent()->getThemeId(), 8);
    EXPECT_EQ(TQThemeGetCurrent()->getMetric(11), t_thickness);
    // The current theme and the cache are both process-wide, so they are dropped here for the
    // tests that follow.
    TQThemeDropCurrent();
    TQGtkImageCacheDestroy();
}

}  // namespace
