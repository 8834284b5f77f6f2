/*
 * Checks the geometry and drawing of scrollbars, sliders and progress bars without a display, as
 * the metrics are passed in as plain numbers. TQGtkRangeComputeParts turns a widget's rectangle
 * and data into part rectangles, which then serve the lookup, whole-rectangle, hit-test and
 * drawing functions, so it has to run first and again after any change to its input. Progress bars
 * are the exception and are drawn straight from their data. Drawing goes to a sink, which the
 * tests replace with one that records the calls.
 */
#include "platform/linux/gtk-range.h"

#include <gtest/gtest.h>

#include <vector>

// Found by the assertions' lookup, so outside the unnamed namespace; static
// so that other tests may have their own.
static bool operator==(const TQRectangle &a, const TQRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Lets googletest print the rectangles of a failed comparison as numbers.
static void PrintTo(const TQRectangle &r, std::ostream *os)
{
    *os << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

namespace
{

// GTK 2's stock scrollbar: 14-pixel slider, 1-pixel trough border, 14-pixel
// steppers, no spacing.
constexpr TQGtkRangeMetrics kScrollbar = {14, 1, 14, 0};

// The info only points at the caller's data, which has to live as long as the info is used and may
// be written through it. Null data is marked as no data at all. Part and state stay zero until a
// test sets them.
TQThemeWidgetInfo Info(uint32_t type, bool vertical, TQThemeScrollbarData *data)
{
    TQThemeWidgetInfo t_info = {};
    t_info.type = type;
    t_info.attributes = vertical ? kTQThemeAttributeVertical : 0u;
    t_info.dataKind = data != nullptr ? kTQThemeDataScrollbar : kTQThemeDataNone;
    t_info.data = data;
    return t_info;
}

struct PartsCase
{
    const char *what;
    uint32_t type;
    bool vertical;
    bool proportional;
    TQRectangle rect;
    // The fields run start, current position, end and thumb size.
    TQThemeScrollbarData data;
    TQGtkRangeMetrics metrics;
    TQGtkRangeParts parts;  // start, end, before, after, thumb
};

// With kScrollbar a horizontal bar 200 long has its track from 15 to 185, 170 pixels. A thumb of
// 10 in 1000 would be 1.7 pixels long and start at 15 + 85 = 100; it is made 16 long, the bar's
// thickness, and starts at 93. At position 990 it ends at 184, a pixel before the arrow. The fixed
// thumb moves by position over range less thumb size, 45 / (100 - 10), so it gets half of the 151
// free pixels, 75.5, and 16 + 75.5 is cut to 91.
const PartsCase kPartsCases[] = {
    {"48x16 is too short for a thumb: both tracks span it", kTQThemeWidgetScrollbar, false, true,
     {10, 20, 48, 16}, {0, 0, 100, 10}, kScrollbar,
     {{11, 21, 14, 14}, {43, 21, 14, 14}, {10, 20, 48, 14}, {10, 20, 48, 14}, {0, 0, 0, 0}}},
    {"a zero thumb size has no thumb either", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {0, 50, 100, 0}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {0, 0, 200, 14}, {0, 0, 200, 14}, {0, 0, 0, 0}}},
    {"fixed 17-pixel thumb half way: y + 16 + (200 - 32 - 17) / 2", kTQThemeWidgetScrollbar, true, false,
     {0, 0, 16, 200}, {0, 45, 100, 10}, kScrollbar,
     {{1, 1, 14, 14}, {1, 185, 14, 14}, {0, 15, 16, 76}, {0, 108, 16, 77}, {1, 91, 14, 17}}},
    {"fixed thumb with a zero span stays at its origin", kTQThemeWidgetScrollbar, false, false,
     {0, 0, 200, 16}, {0, 30, 10, 10}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 1, 16}, {33, 0, 152, 16}, {16, 1, 17, 14}}},
    {"range equal to the thumb fills the track", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {0, 0, 50, 50}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 0, 16}, {184, 0, 1, 16}, {15, 1, 169, 14}}},
    {"zero range fills the track too", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {7, 7, 7, 5}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 0, 16}, {184, 0, 1, 16}, {15, 1, 169, 14}}},
    {"proportional thumb", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {0, 0, 100, 50}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 0, 16}, {100, 0, 85, 16}, {15, 1, 85, 14}}},
    {"a short thumb is as long as the bar is thick, pulled back", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {0, 500, 1000, 10}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 78, 16}, {109, 0, 76, 16}, {93, 1, 16, 14}}},
    {"a short thumb at the end still ends inside the track", kTQThemeWidgetScrollbar, false, true,
     {0, 0, 200, 16}, {0, 990, 1000, 10}, kScrollbar,
     {{1, 1, 14, 14}, {185, 1, 14, 14}, {15, 0, 153, 16}, {184, 0, 1, 16}, {168, 1, 16, 14}}},
    {"vertical proportional thumb", kTQThemeWidgetScrollbar, true, true,
     {5, 10, 16, 200}, {0, 50, 100, 50}, kScrollbar,
     {{6, 11, 14, 14}, {6, 195, 14, 14}, {5, 25, 16, 85}, {5, 195, 16, 0}, {6, 110, 14, 85}}},
    {"slider: no arrows, a thumb as long as the bar is thick", kTQThemeWidgetSlider, false, true,
     {0, 0, 200, 20}, {0, 50, 100, 5}, {14, 1, 0, 0},
     {{1, 1, 0, 14}, {199, 1, 0, 14}, {1, 0, 89, 16}, {110, 0, 89, 16}, {90, 1, 20, 14}}},
};

TEST(GtkRangeParts, FollowTheMetricsAndTheData)
{
    for (const PartsCase &c : kPartsCases)
    {
        SCOPED_TRACE(c.what);
        // Computing the parts can write to the data, as it does for sliders, so each case works on
        // a copy of its constant row.
        TQThemeScrollbarData t_data = c.data;
        TQThemeWidgetInfo t_info = Info(c.type, c.vertical, &t_data);
        TQGtkRangeParts t_parts;
        TQGtkRangeComputeParts(t_info, c.rect, c.metrics, c.proportional, t_parts);
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartStartArrow), c.parts.start_arrow);
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartEndArrow), c.parts.end_arrow);
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartTrackBefore), c.parts.track_before);
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartTrackAfter), c.parts.track_after);
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartThumb), c.parts.thumb);
        // The whole widget is not among the stored parts, so asking for it here gives an empty
        // rectangle; TQGtkRangeWholeRect works it out instead.
        EXPECT_EQ(TQGtkRangePart(t_parts, kTQThemePartWhole), (TQRectangle{0, 0, 0, 0}));
    }
}

// The change is made in the caller's own data, through the pointer in the info, and so outlasts
// the call.
TEST(GtkRangeParts, SlidersSetTheirThumbSizeToOne)
{
    TQThemeScrollbarData t_data = {0, 10, 100, 25};
    TQGtkRangeParts t_parts;
    TQGtkRangeComputeParts(Info(kTQThemeWidgetSlider, false, &t_data), {0, 0, 100, 20}, kScrollbar, true, t_parts);
    EXPECT_EQ(t_data.thumbSize, 1.0);
    // The scrollbar's own data is left alone.
    t_data.thumbSize = 25;
    TQGtkRangeComputeParts(Info(kTQThemeWidgetScrollbar, false, &t_data), {0, 0, 100, 20}, kScrollbar, true, t_parts);
    EXPECT_EQ(t_data.thumbSize, 25);
}

// Missing data must leave empty rectangles rather than stale ones. An empty rectangle contains no
// point, not even its own corner, so the hit test at 0,0 finds nothing.
TEST(GtkRangeParts, WithoutDataThereAreNone)
{
    TQGtkRangeParts t_parts;
    TQGtkRangeComputeParts(Info(kTQThemeWidgetScrollbar, false, nullptr), {0, 0, 200, 16}, kScrollbar, true, t_parts);
    EXPECT_EQ(t_parts.start_arrow, (TQRectangle{0, 0, 0, 0}));
    EXPECT_EQ(t_parts.thumb, (TQRectangle{0, 0, 0, 0}));
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 0, 0), 0u);
}

TEST(GtkRangeParts, WholeRectangleSumsTheParts)
{
    struct Case
    {
        bool vertical;
        TQRectangle rect;
        TQThemeScrollbarData data;
        TQRectangle whole;
    };
    // In the first case that is 2 × 14 + 2 × 48 + 2 × 1 = 126, wider than the 48-pixel bar itself.
    // In the second, the border, arrows, tracks and thumb add up to 1 + 14 + 76 + 17 + 77 + 14 + 1
    // = 200.
    const Case kCases[] = {
        // No thumb: both full-length tracks count, 2w + 2l + 2tb.
        {false, {10, 20, 48, 16}, {0, 0, 100, 10}, {10, 20, 126, 14}},
        // With a thumb the parts tile the bar exactly.
        {true, {0, 0, 16, 200}, {0, 45, 100, 10}, {0, 0, 16, 200}},
        {false, {3, 4, 200, 16}, {0, 500, 1000, 10}, {3, 4, 200, 16}},
    };
    for (const Case &c : kCases)
    {
        TQThemeScrollbarData t_data = c.data;
        TQThemeWidgetInfo t_info = Info(kTQThemeWidgetScrollbar, c.vertical, &t_data);
        TQGtkRangeParts t_parts;
        // Proportional thumbs are used for the horizontal cases only, so the vertical one tiles
        // the bar with the fixed 17-pixel thumb.
        TQGtkRangeComputeParts(t_info, c.rect, kScrollbar, !c.vertical, t_parts);
        EXPECT_EQ(TQGtkRangeWholeRect(t_info, c.rect, t_parts, kScrollbar.trough_border), c.whole);
    }
}

// The results are part numbers: 2 and 3 for the start and end arrow, 4 and 5 for the track before
// and after the thumb, 6 for the thumb and 0 for a miss.
TEST(GtkRangeParts, HitTestsArrowsThenTracksThenThumb)
{
    TQThemeScrollbarData t_data = {0, 0, 100, 10};
    TQThemeWidgetInfo t_info = Info(kTQThemeWidgetScrollbar, false, &t_data);
    TQGtkRangeParts t_parts;
    // Without a thumb the tracks cover the arrows: the arrows win, then the
    // track after the thumb.
    TQGtkRangeComputeParts(t_info, {10, 20, 48, 16}, kScrollbar, true, t_parts);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 11, 21), 2u);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 56, 21), 3u);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 30, 21), 5u);
    // The corner lies in the trough border, outside the arrow that starts at 11,21, so the track
    // gets it.
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 10, 20), 5u);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 58, 21), 0u);  // right edge is outside
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 30, 34), 0u);  // below the 14-pixel track

    // The info still points at this variable, so assigning to it is enough for the next
    // computation to see the new values.
    t_data = {0, 500, 1000, 10};
    TQGtkRangeComputeParts(t_info, {0, 0, 200, 16}, kScrollbar, true, t_parts);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 20, 5), 4u);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 100, 5), 6u);
    // The thumb covers x from 93 to 108. Its first pixel belongs to it, and 109 is already the
    // track after it.
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 93, 5), 6u);
    EXPECT_EQ(TQGtkRangeHitTest(t_parts, 109, 5), 5u);
}

// One recorded drawPart call, compared and printed by the two functions below so that whole call
// lists can be checked at once.
struct Call
{
    uint32_t type;
    uint32_t state;
    TQRectangle rect;
};

bool operator==(const Call &a, const Call &b)
{
    return a.type == b.type && a.state == b.state && a.rect == b.rect;
}

void PrintTo(const Call &c, std::ostream *os)
{
    *os << "type " << c.type << " state " << c.state << " ";
    // The overload for rectangles is found through its argument's namespace, since the PrintTo in
    // this namespace hides the outer one from ordinary lookup.
    PrintTo(c.rect, os);
}

// Keeps the calls in the order they arrive, so comparing the list also checks which part is drawn
// over which.
class Recorder : public TQGtkRangeSink
{
public:
    void drawPart(uint32_t type, uint32_t state, const TQRectangle &rect) override
    {
        calls.push_back({type, state, rect});
    }
    std::vector<Call> calls;
};

// The part named in the info gets all the state bits, here pressed and hover as 0x12. The others
// get at most the disabled bit: with disabled and pressed set, the start arrow receives 3, the end
// arrow and the thumb 1.
TEST(GtkRangeDrawing, ScrollbarGivesTheWholeStateOnlyToThePressedPart)
{
    TQThemeScrollbarData t_data = {0, 45, 100, 10};
    TQThemeWidgetInfo t_info = Info(kTQThemeWidgetScrollbar, true, &t_data);
    TQRectangle t_rect = {0, 0, 16, 200};
    TQGtkRangeParts t_parts;
    TQGtkRangeComputeParts(t_info, t_rect, kScrollbar, false, t_parts);

    t_info.part = kTQThemePartThumb;
    t_info.state = kTQThemeStatePressed | kTQThemeStateHover;
    Recorder t_thumb_pressed;
    TQGtkRangeDrawScrollbar(t_info, t_rect, t_parts, t_thumb_pressed);
    // The thumb is drawn a pixel longer than its part.
    EXPECT_EQ(t_thumb_pressed.calls, (std::vector<Call>{{25, 0, t_rect},
                                                        {27, 0, {1, 1, 14, 14}},
                                                        {28, 0, {1, 185, 14, 14}},
                                                        {31, 0x12, {1, 91, 14, 18}}}));

    // Without the vertical attribute the bar becomes horizontal and uses other type numbers. Its
    // parts depend on both direction and rectangle, so they are computed again before drawing.
    t_info.attributes = 0;
    t_info.part = kTQThemePartStartArrow;
    t_info.state = kTQThemeStateDisabled | kTQThemeStatePressed;
    t_rect = {0, 0, 200, 16};
    TQGtkRangeComputeParts(t_info, t_rect, kScrollbar, false, t_parts);
    Recorder t_disabled;
    TQGtkRangeDrawScrollbar(t_info, t_rect, t_parts, t_disabled);
    ASSERT_EQ(t_disabled.calls.size(), 4u);
    EXPECT_EQ(t_disabled.calls[0].type, 26u);
    EXPECT_EQ(t_disabled.calls[1], (Call{29, 3, {1, 1, 14, 14}}));
    EXPECT_EQ(t_disabled.calls[2], (Call{30, 1, {185, 1, 14, 14}}));
    EXPECT_EQ(t_disabled.calls[3].type, 32u);
    EXPECT_EQ(t_disabled.calls[3].state, 1u);
    // The fixed thumb of 17 pixels plus the extra one, this time along the width.
    EXPECT_EQ(t_disabled.calls[3].rect.width, 18);
}

TEST(GtkRangeDrawing, SliderHasTrackAndThumbOnly)
{
    TQThemeScrollbarData t_data = {0, 50, 100, 5};
    TQThemeWidgetInfo t_info = Info(kTQThemeWidgetSlider, false, &t_data);
    t_info.part = kTQThemePartTrackBefore;
    t_info.state = kTQThemeStatePressed;
    TQRectangle t_rect = {0, 0, 200, 20};
    TQGtkRangeParts t_parts;
    TQGtkRangeComputeParts(t_info, t_rect, {14, 1, 0, 0}, true, t_parts);
    Recorder t_recorder;
    TQGtkRangeDrawSlider(t_info, t_rect, t_parts, t_recorder);
    // The track is drawn over the whole rectangle, not as two halves, and has the pressed state
    // although only the part before the thumb was named. The thumb keeps its 20 pixels, without
    // the extra one that a scrollbar's gets.
    EXPECT_EQ(t_recorder.calls, (std::vector<Call>{{51, 2, t_rect}, {32, 0, {90, 1, 20, 14}}}));
}

TEST(GtkRangeDrawing, ProgressBarFillsToThePosition)
{
    struct Case
    {
        const char *what;
        bool vertical;
        TQRectangle rect;
        TQThemeScrollbarData data;
        std::vector<Call> calls;
    };
    // The filled length is the bar's length times the fraction done, less the thickness of 2 at
    // both ends: 100 × 25 / 50 - 4 = 46. The vertical bar's filling ends at 100 - 2 = 98, so it
    // starts at 98 - 46 = 52. When nothing is left, as with a height of 4 - 4 = 0, the filling is
    // not drawn. A zero span has no fraction to compute and counts as empty.
    const Case kCases[] = {
        {"0 % draws only the trough", false, {5, 5, 100, 20}, {0, 0, 50, 0}, {{45, 1, {5, 5, 100, 20}}}},
        {"100 % fills the content less the thickness", false, {5, 5, 100, 20}, {0, 50, 50, 0},
         {{45, 1, {5, 5, 100, 20}}, {47, 1, {7, 7, 96, 16}}}},
        {"half way", false, {5, 5, 100, 20}, {0, 25, 50, 0}, {{45, 1, {5, 5, 100, 20}}, {47, 1, {7, 7, 46, 16}}}},
        {"vertical fills from the bottom", true, {0, 0, 20, 100}, {0, 25, 50, 0},
         {{46, 1, {0, 0, 20, 100}}, {48, 1, {2, 52, 16, 46}}}},
        {"a zero span draws only the trough", false, {5, 5, 100, 20}, {3, 3, 3, 0}, {{45, 1, {5, 5, 100, 20}}}},
        {"no content: only the trough", false, {5, 5, 100, 4}, {0, 50, 50, 0}, {{45, 1, {5, 5, 100, 4}}}},
    };
    for (const Case &c : kCases)
    {
        SCOPED_TRACE(c.what);
        TQThemeScrollbarData t_data = c.data;
        TQThemeWidgetInfo t_info = Info(kTQThemeWidgetProgressBar, c.vertical, &t_data);
        // Of these two bits only the disabled one reaches the sink, as the state 1 in the expected
        // calls.
        t_info.state = kTQThemeStateDisabled | kTQThemeStateFocused;
        Recorder t_recorder;
        TQGtkRangeDrawProgressBar(t_info, c.rect, 2, 2, t_recorder);
        EXPECT_EQ(t_recorder.calls, c.calls);
    }
}

}  // namespace
