/*
 * Checks the decisions behind themed drawing without opening a theme or painting. Widget types and
 * state bits are turned into class names, part numbers and state numbers; scrollbars, sliders and
 * progress bars are laid out as rectangles and then split into an ordered list of pieces. The
 * layout comes first, because hit testing and the piece lists both read it. Menus, tabs, combo
 * boxes, metrics, colours and fonts are covered by direct calls. Expected numbers are literals, so
 * a changed table or rounding rule shows up here.
 */
#include <gtest/gtest.h>

#include "platform/windows/logic/win32-theme-logic.h"

#include <cstring>

namespace
{

// The major version sits in the upper half and the minor version in the byte below it, so 5.1 is
// 0x50100 and versions can be ordered by plain comparison.
constexpr uint32_t kXP = 0x50100;
constexpr uint32_t kVista = 0x60000;

bool SameRect(const TQRectangle &a, const TQRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

::testing::AssertionResult RectIs(const TQRectangle &rect, int x, int y, int width, int height)
{
    // The casts narrow to the 16-bit fields of the rectangle, so an expected width or height must
    // not be negative: it would wrap to a large number.
    if (SameRect(rect, TQRectangle{int16_t(x), int16_t(y), uint16_t(width), uint16_t(height)}))
        return ::testing::AssertionSuccess();
    // Returning the actual rectangle in the failure lets EXPECT_TRUE report what was computed
    // instead of a bare false.
    return ::testing::AssertionFailure() << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
}

TEST(Win32ThemeClasses, ClassOfEveryTypeAndTheComboBoxesBeforeVista)
{
    struct Case
    {
        uint32_t type;
        uint32_t version;
        const char *name;
    } const kCases[] = {
        {2, kVista, "Button"},     {3, kVista, "Button"},    {5, kVista, "Button"},      {57, kVista, "Button"},
        {6, kVista, "Combobox"},   {8, kVista, "Combobox"},  {6, kXP, nullptr},          {7, kXP, nullptr},
        {8, kXP, nullptr},         {9, kXP, "Combobox"},     {10, kXP, "Combobox"},      {12, kVista, "Edit"},
        {13, kVista, nullptr},     {15, kVista, "Tab"},      {22, kVista, "Spin"},       {34, kVista, "Scrollbar"},
        {35, kVista, "Header"},    {39, kVista, nullptr},    {43, kVista, "Listview"},   {48, kVista, "Progress"},
        {53, kVista, "Trackbar"},  {54, kVista, "Tooltip"},  {55, kVista, nullptr},      {60, kVista, nullptr},
        {61, kVista, "Spin"},      {1, kVista, nullptr},
    };
    for (const Case &t_case : kCases)
    {
        // The lookup has two steps, type and version to class, then class to name. A type without
        // a theme class must come through both and end as a null name. Types 6, 7 and 8 do so
        // before Vista, while 9 and 10 keep "Combobox" there.
        const char *t_name = TQWin32ThemeClassName(TQWin32ThemeClassOf(t_case.type, t_case.version));
        if (t_case.name == nullptr)
            EXPECT_EQ(t_name, nullptr) << t_case.type;
        else
            EXPECT_STREQ(t_name, t_case.name) << t_case.type;
    }
    // The short scrollbar's halves open "Spin" on a handle of their own.
    EXPECT_NE(TQWin32ThemeClassOf(61, kVista), TQWin32ThemeClassOf(20, kVista));
}

TEST(Win32ThemeParts, PartAndStateIdsFollowTheStateRules)
{
    // F is the default-button bit and Fo the focus bit; H is hot and O is hover. The pairs are
    // easy to confuse, and several rows below exist just to tell them apart.
    const uint32_t D = kTQWin32ThemeDisabled, P = kTQWin32ThemePressed, C = kTQWin32ThemeChecked,
                   F = kTQWin32ThemeDefault, H = kTQWin32ThemeHot, Fo = kTQWin32ThemeFocused,
                   O = kTQWin32ThemeHover;
    // The basic rule gives 1 for normal, 2 for hot, 3 for pressed and hot together and 4 for
    // disabled. Pressed without hot stays 1, so a button held down with the pointer moved off it
    // looks released. Checked adds 4, which makes pressed, hot and checked 3 + 4 = 7. Scroll
    // arrows add 4 for each type after 27: type 29 disabled is 2 * 4 + 4 = 12. Their hover row
    // starts at 17, so type 30 gets 17 + 3 = 20.
    struct Case
    {
        uint32_t type;
        uint32_t state;
        uint32_t subpart;
        int32_t part;
        int32_t state_id;
    } const kCases[] = {
        // Check boxes and radio buttons: rule A, checked adds 4.
        {2, 0, 0, 3, 1},        {2, C, 0, 3, 5},         {2, P | H | C, 0, 3, 7}, {2, D | C, 0, 3, 8},
        {5, H, 0, 2, 2},        {5, P, 0, 2, 1},
        // Push buttons: focus before hot, default last.
        {3, 0, 0, 1, 1},        {3, F, 0, 1, 5},         {3, H | F, 0, 1, 2},     {3, Fo | H, 0, 1, 5},
        {3, P | H, 0, 1, 3},    {3, D | P | H, 0, 1, 4},
        // Composites draw through their pieces.
        {24, H, 0, 0, 0},       {49, 0, 0, 0, 0},
        {7, D, 0, 6, 1},        {8, H, 0, 5, 2},         {10, D, 0, 1, 4},
        // Text fields: read-only wins over everything but disabled.
        {11, O | Fo, 0, 1, 6},  {17, Fo | H, 0, 1, 5},   {18, H, 0, 1, 2},        {12, D | O, 0, 1, 4},
        // Tabs: selected is part 5, state 3; the default bit does not count.
        {14, D, 0, 9, 1},       {15, C, 0, 5, 3},        {15, F, 0, 4, 1},        {15, D | C, 0, 5, 4},
        {15, H, 0, 4, 2},
        // Spin arrows: hover after hot.
        {20, O, 0, 1, 5},       {21, H | O, 0, 2, 2},    {22, 0, 0, 4, 1},        {23, P | H, 0, 3, 3},
        // Tracks: only pressed and hot at once.
        {25, P, 0, 7, 1},       {26, P | H, 0, 4, 3},
        // Scroll arrows count in fours, hover in their own row.
        {27, 0, 0, 1, 1},       {28, H, 0, 1, 6},        {29, D, 0, 1, 12},       {30, P | H, 0, 1, 15},
        {27, O, 0, 1, 17},      {30, O, 0, 1, 20},
        // Thumbs and grippers: pressed alone.
        {31, P, 0, 3, 3},       {32, O, 0, 2, 5},        {33, 0, 0, 9, 1},        {34, D, 0, 8, 4},
        {36, D, 0, 4, 1},       {37, H, 0, 1, 1},        {54, 0, 0, 1, 1},
        {44, D, 0, 1, 4},       {46, 0, 0, 2, 1},        {47, 0, 0, 3, 1},        {48, 0, 0, 4, 1},
        {58, D, 0, 4, 4},
        {50, P | H, 0, 2, 3},   {51, 0, 0, 1, 1},        {52, D, 0, 4, 5},        {53, P, 0, 8, 3},
        // The short bar's halves take their part from the info.
        {61, H, 12, 2, 2},      {61, 0, 14, 4, 1},
    };
    for (const Case &t_case : kCases)
    {
        TQWin32ThemePartState t_ids = TQWin32ThemePartStateOf(t_case.type, t_case.state, t_case.subpart);
        // Composites such as 24 and 49 report a part too, with part and state both 0, so a caller
        // must test has_part and not compare the part number with 0.
        EXPECT_TRUE(t_ids.has_part) << t_case.type;
        EXPECT_EQ(t_ids.part, t_case.part) << t_case.type << " state " << t_case.state;
        EXPECT_EQ(t_ids.state, t_case.state_id) << t_case.type << " state " << t_case.state;
    }
    // Having a class does not imply having a part: type 35 opens "Header" in the class test and
    // still has none here. Type 62 lies just past the last type the tables above use.
    for (uint32_t t_type : {0u, 1u, 4u, 13u, 35u, 38u, 55u, 60u, 62u})
        EXPECT_FALSE(TQWin32ThemePartStateOf(t_type, 0, 0).has_part) << t_type;
}

TEST(Win32ThemeRanges, ABarTwiceAsLongAsThickIsTwoHalvesOnePixelMoreHasArrowsAndATrack)
{
    // The four values are start, current value, end and thumb size. In the layouts, parts 2 and 3
    // are the end buttons, 4 and 5 the track before and after the thumb, and 6 the thumb itself.
    TQWin32RangeValues t_values = {0, 0, 100, 10};
    // The bar is exactly 2 * 16 long, so the two buttons use up all of it and meet at y = 36,
    // leaving no track.
    TQWin32RangeLayout t_short = TQWin32LayoutScrollbar({10, 20, 16, 32}, true, false, &t_values, 8, true);
    EXPECT_TRUE(t_short.short_bar);
    EXPECT_TRUE(RectIs(t_short.parts[2], 10, 20, 16, 16));
    EXPECT_TRUE(RectIs(t_short.parts[3], 10, 36, 16, 16));
    TQWin32ThemePieces t_halves = TQWin32ScrollbarPieces(t_short, true, 0, 0, kVista);
    ASSERT_EQ(t_halves.count, 2u);
    EXPECT_EQ(t_halves.pieces[0].widget_type, 61u);
    // The subpart is what selects the drawing part later: the part table above maps type 61 with
    // subpart 12 to part 2, and with 14 to part 4.
    EXPECT_EQ(t_halves.pieces[0].subpart, 11u);
    EXPECT_EQ(t_halves.pieces[1].subpart, 12u);
    TQWin32ThemePieces t_across = TQWin32ScrollbarPieces(
        TQWin32LayoutScrollbar({0, 0, 32, 16}, false, false, &t_values, 8, true), false, 0, 0, kVista);
    // Lying down, the first half takes the higher number, 14 before 13, the reverse of the upright
    // bar. Numbering both directions alike would swap the left and right arrows.
    EXPECT_EQ(t_across.pieces[0].subpart, 14u);
    EXPECT_EQ(t_across.pieces[1].subpart, 13u);

    TQWin32RangeLayout t_long = TQWin32LayoutScrollbar({10, 20, 16, 33}, true, false, &t_values, 8, true);
    EXPECT_FALSE(t_long.short_bar);
    EXPECT_TRUE(RectIs(t_long.parts[2], 10, 20, 16, 16));
    EXPECT_TRUE(RectIs(t_long.parts[3], 10, 37, 16, 16));
    // One pixel of track: no room for the 8-pixel thumb.
    EXPECT_FALSE(t_long.has_thumb);
    EXPECT_TRUE(RectIs(t_long.parts[4], 10, 36, 16, 1));
    TQWin32ThemePieces t_pieces = TQWin32ScrollbarPieces(t_long, true, 0, 0, kVista);
    // With no thumb the track appears once, between the arrows, rather than once on either side of
    // a thumb.
    ASSERT_EQ(t_pieces.count, 3u);
    EXPECT_EQ(t_pieces.pieces[0].widget_type, 27u);
    EXPECT_EQ(t_pieces.pieces[1].widget_type, 25u);
    EXPECT_EQ(t_pieces.pieces[2].widget_type, 28u);
}

TEST(Win32ThemeRanges, ThumbsOfProportionalAndFixedLength)
{
    // 200 long, 20 thick: a track of 160 from 20.
    TQWin32RangeValues t_values = {0, 50, 100, 25};
    TQWin32RangeLayout t_proportional = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_values, 10, true);
    ASSERT_TRUE(t_proportional.has_thumb);
    // ceil(25 * 160 / 100) = 40 long at floor(50 * 160 / 100) = 80.
    EXPECT_TRUE(RectIs(t_proportional.parts[6], 100, 0, 40, 20));
    // Track and thumb tile the space between the buttons without a gap: 20 to 100 before it, 100
    // to 140 for the thumb and 140 to 180 after it.
    EXPECT_TRUE(RectIs(t_proportional.parts[4], 20, 0, 80, 20));
    EXPECT_TRUE(RectIs(t_proportional.parts[5], 140, 0, 40, 20));
    // Fixed thumbs move over the track less their own length:
    // floor(50 * (160 - 10) / (100 - 25)) = 100.
    TQWin32RangeLayout t_fixed = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_values, 10, false);
    EXPECT_TRUE(RectIs(t_fixed.parts[6], 120, 0, 10, 20));
    // A range that runs backwards keeps the thumb size's sign with it.
    TQWin32RangeValues t_backwards = {100, 50, 0, 25};
    // All the differences are negative here and cancel: -50 * 150 / (-100 + 25) = 100, the same
    // place as forwards. With the thumb size left positive the divisor would be -125 and the thumb
    // would land 40 pixels too early.
    TQWin32RangeLayout t_reversed = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_backwards, 10, false);
    EXPECT_TRUE(RectIs(t_reversed.parts[6], 120, 0, 10, 20));
    // A value past the end keeps the thumb at the end of the track.
    TQWin32RangeValues t_beyond = {0, 1000, 100, 25};
    // The track ends at 180 and the thumb is 40 long, so 140 is the last place where it fits.
    TQWin32RangeLayout t_end = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_beyond, 10, true);
    EXPECT_TRUE(RectIs(t_end.parts[6], 140, 0, 40, 20));
    // A thumb as large as the range sits at the start.
    TQWin32RangeValues t_whole = {0, 0, 100, 100};
    // The range less the thumb size is 100 - 100 = 0 here, which would be the divisor in the
    // fixed-length formula, so this case has to be handled before dividing.
    TQWin32RangeLayout t_full = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_whole, 10, false);
    EXPECT_TRUE(RectIs(t_full.parts[6], 20, 0, 10, 20));
    // Disabled or an empty range: no thumb, the whole track before it.
    for (bool t_disabled : {true, false})
    {
        TQWin32RangeValues t_empty = {5, 5, 5, 1};
        // The disabled round uses values that gave a thumb above, so its absence can come from the
        // flag alone. The enabled round uses a range that starts and ends at 5.
        TQWin32RangeLayout t_none =
            TQWin32LayoutScrollbar({0, 0, 200, 20}, false, t_disabled, t_disabled ? &t_values : &t_empty, 10, true);
        EXPECT_FALSE(t_none.has_thumb);
        EXPECT_TRUE(RectIs(t_none.parts[4], 20, 0, 160, 20));
        // An absent thumb needs just a width of 0; its position carries no meaning and is left
        // open.
        EXPECT_TRUE(RectIs(t_none.parts[6], 0, 0, 0, 0) || t_none.parts[6].width == 0);
    }
}

TEST(Win32ThemeRanges, HitTestsOfScrollbarsAndOtherWidgets)
{
    TQWin32RangeValues t_values = {0, 50, 100, 25};
    // Upright, the same numbers put the buttons at 0 to 20 and 180 to 200 and the thumb at 100 to
    // 140. The cases probe each part once, and y = 250 lies outside the bar and must give 0.
    TQWin32RangeLayout t_layout = TQWin32LayoutScrollbar({0, 0, 20, 200}, true, false, &t_values, 10, true);
    struct Case
    {
        int16_t y;
        uint32_t part;
    } const kCases[] = {{5, 2}, {50, 4}, {110, 6}, {150, 5}, {195, 3}, {250, 0}};
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32RangeHitTest(t_layout, 10, t_case.y), t_case.part) << t_case.y;
}

TEST(Win32ThemeRanges, PiecesGetTheFullStateOnlyWhenNamed)
{
    uint32_t t_state = kTQWin32ThemeHot | kTQWin32ThemePressed | kTQWin32ThemeHover | kTQWin32ThemeDisabled;
    // The second argument is the part the state belongs to and the third the piece being asked
    // about. Where they match, the state passes unchanged; other pieces keep disabled and, from
    // Vista on, hover, so pressing the thumb does not make the arrows look pressed.
    EXPECT_EQ(TQWin32RangePieceState(t_state, 6, 6, kVista), t_state);
    EXPECT_EQ(TQWin32RangePieceState(t_state, 6, 2, kVista), kTQWin32ThemeDisabled | kTQWin32ThemeHover);
    // Before Vista the pieces never hover.
    EXPECT_EQ(TQWin32RangePieceState(t_state, 6, 2, kXP), kTQWin32ThemeDisabled);

    TQWin32RangeValues t_values = {0, 50, 100, 25};
    TQWin32RangeLayout t_layout = TQWin32LayoutScrollbar({0, 0, 200, 20}, false, false, &t_values, 10, true);
    TQWin32ThemePieces t_pieces = TQWin32ScrollbarPieces(t_layout, false, kTQWin32ThemeHot, 6, kVista);
    // The order runs along the bar: first arrow, track, thumb, gripper, track, second arrow. The
    // gripper directly follows the thumb because it is centred on it.
    const uint32_t kOrder[] = {29, 26, 32, 34, 26, 30};
    ASSERT_EQ(t_pieces.count, 6u);
    for (uint32_t i = 0; i < 6; i++)
        EXPECT_EQ(t_pieces.pieces[i].widget_type, kOrder[i]) << i;
    EXPECT_EQ(t_pieces.pieces[2].state, kTQWin32ThemeHot);
    EXPECT_TRUE(t_pieces.pieces[3].centre_on_thumb);
    EXPECT_EQ(t_pieces.pieces[0].state, 0u);
}

TEST(Win32ThemeRanges, SliderThumbAndTrack)
{
    TQWin32RangeValues t_values = {0, 50, 100, 0};
    // 110 long, an 11 by 21 thumb across a 30 pixel bar.
    TQWin32RangeLayout t_layout = TQWin32LayoutSlider({0, 0, 110, 30}, false, &t_values, 10, 20);
    ASSERT_TRUE(t_layout.has_thumb);
    EXPECT_TRUE(RectIs(t_layout.parts[6], 50, 5, 10, 20));
    EXPECT_TRUE(RectIs(t_layout.parts[4], 0, 0, 50, 30));
    EXPECT_TRUE(RectIs(t_layout.parts[5], 60, 0, 50, 30));
    EXPECT_EQ(t_layout.parts[2].width, 0);
    EXPECT_EQ(TQWin32RangeHitTest(t_layout, 55, 10), 6u);
    TQWin32ThemePieces t_pieces = TQWin32SliderPieces(t_layout, {0, 0, 110, 30}, false, kTQWin32ThemeHot, 6);
    ASSERT_EQ(t_pieces.count, 2u);
    EXPECT_EQ(t_pieces.pieces[0].widget_type, 51u);
    EXPECT_TRUE(t_pieces.pieces[0].fit_across);
    // The state names part 6, the thumb, so the track piece stays at 0 and just the second piece
    // turns hot.
    EXPECT_EQ(t_pieces.pieces[0].state, 0u);
    EXPECT_EQ(t_pieces.pieces[1].widget_type, 52u);
    EXPECT_EQ(t_pieces.pieces[1].state, kTQWin32ThemeHot);
    TQWin32RangeValues t_empty = {3, 3, 3, 0};
    TQWin32RangeLayout t_none = TQWin32LayoutSlider({0, 0, 110, 30}, false, &t_empty, 10, 20);
    EXPECT_FALSE(t_none.has_thumb);
    EXPECT_TRUE(RectIs(t_none.parts[4], 0, 0, 110, 30));
}

TEST(Win32ThemeRanges, ProgressChunkIsTheValueOverTheRange)
{
    // The start is not subtracted from the value.
    TQWin32RangeValues t_values = {20, 30, 120, 0};
    // The division drops the fraction: 30 * 101 / 100 = 30.3 gives 30. Subtracting the start of 20
    // from the value would give 10 instead.
    EXPECT_TRUE(RectIs(TQWin32ProgressChunk({2, 2, 101, 10}, false, t_values), 2, 2, 30, 10));
    // An upright bar fills from the bottom, so a chunk of 30 in a height of 100 starts at y = 70.
    EXPECT_TRUE(RectIs(TQWin32ProgressChunk({0, 0, 10, 100}, true, t_values), 0, 70, 10, 30));
    TQWin32RangeValues t_over = {0, 500, 100, 0};
    // A value beyond the end is limited to the full bar, and an empty range, which would divide by
    // zero, gives a width of 0.
    EXPECT_TRUE(RectIs(TQWin32ProgressChunk({0, 0, 100, 10}, false, t_over), 0, 0, 100, 10));
    TQWin32RangeValues t_empty = {0, 5, 0, 0};
    EXPECT_EQ(TQWin32ProgressChunk({0, 0, 100, 10}, false, t_empty).width, 0);
}

TEST(Win32ThemeGeometry, ComboSubpartsAndTabs)
{
    TQRectangle t_rect;
    // The button is a square inside a one-pixel border: 22 - 2 = 20 on a side, with its left edge
    // at 10 + 100 - 1 - 20 = 89. The inner field then runs from 11 to 89, which makes it 78 wide.
    ASSERT_TRUE(TQWin32ComboSubpart({10, 10, 100, 22}, 7, false, t_rect));
    EXPECT_TRUE(RectIs(t_rect, 89, 11, 20, 20));
    ASSERT_TRUE(TQWin32ComboSubpart({10, 10, 100, 22}, 8, false, t_rect));
    EXPECT_TRUE(RectIs(t_rect, 10, 10, 100, 22));
    ASSERT_TRUE(TQWin32ComboSubpart({10, 10, 100, 22}, 8, true, t_rect));
    EXPECT_TRUE(RectIs(t_rect, 11, 11, 78, 20));
    EXPECT_FALSE(TQWin32ComboSubpart({10, 10, 100, 22}, 3, false, t_rect));

    TQRectangle t_clip;
    // A selected tab reaches 2 pixels further left, while its right edge stays at 70. The
    // rectangle is one row taller than the clip, 21 against 20, so the last row is computed but
    // not painted.
    TQWin32TabGeometry({10, 0, 60, 20}, kTQWin32ThemeChecked, kTQWin32ThemeFirstTab, t_rect, t_clip);
    EXPECT_TRUE(RectIs(t_rect, 8, 0, 62, 21));
    EXPECT_TRUE(RectIs(t_clip, 8, 0, 62, 20));
    TQWin32TabGeometry({10, 0, 60, 20}, 0, 0, t_rect, t_clip);
    EXPECT_TRUE(RectIs(t_rect, 10, 0, 60, 20));
    EXPECT_TRUE(RectIs(t_clip, 10, 0, 60, 19));
    TQWin32TabGeometry({10, 0, 60, 20}, kTQWin32ThemeChecked, kTQWin32ThemeTabEdge, t_rect, t_clip);
    EXPECT_TRUE(RectIs(t_rect, 8, 0, 62, 20));
    // Upright tabs with the edge flag are widened to the right instead: x stays 10 and the width
    // becomes 62.
    TQWin32TabGeometry({10, 0, 60, 20}, kTQWin32ThemeChecked, kTQWin32ThemeTabEdge | kTQWin32ThemeVertical, t_rect,
                       t_clip);
    EXPECT_TRUE(RectIs(t_rect, 10, 0, 62, 20));
}

TEST(Win32ThemeMenus, MenuPartsAndStates)
{
    // The inner area lies 3 pixels inside the border on every side, 100 - 6 = 94 by 50 - 6 = 44.
    // The flag adds the 28-pixel strip at its left as a third draw.
    TQWin32MenuDraws t_background = TQWin32MenuBackground({0, 0, 100, 50}, true);
    ASSERT_EQ(t_background.count, 3u);
    EXPECT_EQ(t_background.draws[0].part, 10);
    EXPECT_TRUE(RectIs(t_background.draws[1].rect, 3, 3, 94, 44));
    EXPECT_EQ(t_background.draws[2].part, 13);
    EXPECT_TRUE(RectIs(t_background.draws[2].rect, 3, 3, 28, 44));
    EXPECT_EQ(TQWin32MenuBackground({0, 0, 100, 50}, false).count, 2u);
    EXPECT_EQ(TQWin32MenuBarBackground({0, 0, 1, 1}, true).state, 1);
    EXPECT_EQ(TQWin32MenuBarBackground({0, 0, 1, 1}, false).state, 2);
    EXPECT_EQ(TQWin32MenuBarItem({0, 0, 1, 1}, true, 1, false).state, 3);
    EXPECT_EQ(TQWin32MenuBarItem({0, 0, 1, 1}, false, 1, false).state, 2);
    EXPECT_EQ(TQWin32MenuBarItem({0, 0, 1, 1}, false, 0, true).state, 4);

    // A checked item takes three draws, in this order: the item, the box behind the mark, and the
    // mark. The item state follows the flags, 2 here and 3 for the radio item below, whose bullet
    // also changes to state 4.
    TQWin32MenuDraws t_check = TQWin32MenuItem({0, 0, 120, 20}, {1, true, false, true, 3, 0});
    ASSERT_EQ(t_check.count, 3u);
    EXPECT_EQ(t_check.draws[0].part, 14);
    EXPECT_EQ(t_check.draws[0].state, 2);
    EXPECT_EQ(t_check.draws[1].part, 12);
    EXPECT_EQ(t_check.draws[1].state, 2);
    EXPECT_EQ(t_check.draws[2].part, 11);
    EXPECT_EQ(t_check.draws[2].state, 1);
    EXPECT_TRUE(RectIs(t_check.draws[2].rect, 0, 0, 22, 20));
    TQWin32MenuDraws t_radio = TQWin32MenuItem({0, 0, 120, 20}, {1, false, true, true, 4, 0});
    EXPECT_EQ(t_radio.draws[0].state, 3);
    EXPECT_EQ(t_radio.draws[1].state, 1);
    EXPECT_EQ(t_radio.draws[2].state, 4);
    TQWin32MenuDraws t_submenu = TQWin32MenuItem({0, 0, 120, 20}, {1, false, false, false, 5, 10});
    ASSERT_EQ(t_submenu.count, 2u);
    EXPECT_EQ(t_submenu.draws[1].part, 16);
    // The arrow ends flush with the item's right edge: 103 + 17 = 120.
    EXPECT_TRUE(RectIs(t_submenu.draws[1].rect, 103, 0, 17, 20));
    TQWin32MenuDraws t_separator = TQWin32MenuItem({0, 0, 120, 4}, {2, false, false, false, 1, 0});
    ASSERT_EQ(t_separator.count, 1u);
    EXPECT_EQ(t_separator.draws[0].part, 15);
}

TEST(Win32ThemeAnswers, MetricsLevelsAndMenuColours)
{
    // The position in this array is the metric number passed to the function, so entries must not
    // be reordered. The loop takes its bound from the array, and appended entries are checked as
    // well.
    const uint16_t kMetrics[] = {0xFFFF, 12, 11, 2, 2, 0xFFFF, 0, 0, 0, 0, 0, 0, 20, 0};
    for (uint32_t i = 0; i < sizeof kMetrics / sizeof kMetrics[0]; i++)
        EXPECT_EQ(TQWin32ThemeMetric(i), kMetrics[i]) << i;
    EXPECT_EQ(TQWin32ThemeLevel(0x40000), 0);
    EXPECT_EQ(TQWin32ThemeLevel(kXP), 2);
    EXPECT_EQ(TQWin32ThemeLevel(0x60100), 3);
    EXPECT_STREQ(TQWin32MenuColorDefault(0), "0,0,0");
    EXPECT_STREQ(TQWin32MenuColorDefault(1), "255,0,0");
    EXPECT_STREQ(TQWin32MenuColorDefault(2), "255,255,0");
    EXPECT_STREQ(TQWin32MenuColorDefault(3), "155,155,155");
    // One number past the last colour gives null, not an empty string, so callers have to check
    // before reading it.
    EXPECT_EQ(TQWin32MenuColorDefault(4), nullptr);
}

TEST(Win32ThemeAnswers, ControlColoursAndFonts)
{
    // Rows sharing a class and role show the effect of the state: class 1 moves from 18 to 17, and
    // class 10 in role 3 from 4 to 29 with 0x100. The answers -1 and -2 are distinct, and neither
    // can be used as a system colour index.
    struct Case
    {
        int32_t theme_class;
        int32_t state;
        int32_t role;
        int32_t index;
    } const kCases[] = {
        {1, 0, 1, 18},     {1, 1, 1, 17},     {3, 0x100, 1, 14}, {10, 0, 1, 7},  {2, 0, 1, 8},
        {10, 0x100, 3, 29}, {2, 0x100, 3, 13}, {6, 0, 3, 15},    {7, 0, 3, -2},  {13, 0, 3, -2},
        {10, 0, 3, 4},      {12, 0, 3, 15},    {5, 0, 8, 20},    {5, 0, 11, 16}, {5, 0, 2, -1},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(TQWin32ControlColorIndex(t_case.theme_class, t_case.state, t_case.role), t_case.index)
            << t_case.theme_class << " " << t_case.role;
    EXPECT_EQ(TQWin32ControlFontSourceOf(9), TQWin32ControlFontSource::kMenu);
    EXPECT_EQ(TQWin32ControlFontSourceOf(14), TQWin32ControlFontSource::kMenu);
    EXPECT_EQ(TQWin32ControlFontSourceOf(13), TQWin32ControlFontSource::kMessage);
    EXPECT_EQ(TQWin32ControlFontSourceOf(20), TQWin32ControlFontSource::kStatus);
    EXPECT_EQ(TQWin32ControlFontSize(-16, 96, 96), 16);
    // The size is brought back to 96 dots per inch with the first resolution and the fraction
    // dropped: 25 * 96 / 144 = 16.7 gives 16. Using the 120 would give 20.
    EXPECT_EQ(TQWin32ControlFontSize(-25, 144, 120), 16);
    EXPECT_STREQ(TQWin32ControlFontFace(kXP), "Tahoma");
    EXPECT_STREQ(TQWin32ControlFontFace(kVista), "Segoe UI");
    EXPECT_EQ(TQWin32ControlFontFallbackSize(kXP), 11);
    EXPECT_EQ(TQWin32ControlFontFallbackSize(kVista), 12);
}

}  // namespace
