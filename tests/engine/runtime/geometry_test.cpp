/*
 * Exercises the integer geometry: rectangle arithmetic, grid snapping, point lists, rounded
 * outlines, hit tests and bit masks. A rectangle is a signed corner with an unsigned size, and its
 * right and bottom edges lie just outside it. A point list may hold several separate lines,
 * divided by points whose x is a marker value. The parsing and outline helpers copy the array that
 * the engine hands back into a vector and free it, so the tests themselves manage no memory.
 */
#include "engine/runtime/geometry.h"

#include "engine/runtime/globals.h"
#include "foundation/foundation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

void ExpectRect(TQRectangle actual, int16_t x, int16_t y, uint16_t width, uint16_t height)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
}

// Empty through its width alone. The height of 10 and a corner inside the other rectangles show
// that one zero side is enough.
const TQRectangle kEmpty{5, 5, 0, 10};

TEST(Rectangle, FromCornersIsInclusive)
{
    // The corners may come in any order, and both belong to the rectangle: 10 and 4 give left 4
    // and width 10 - 4 + 1 = 7.
    ExpectRect(TQRectangleFromCorners(10, 20, 4, 25), 4, 20, 7, 6);
    ExpectRect(TQRectangleFromCorners(3, 3, 3, 3), 3, 3, 1, 1);
}

TEST(Rectangle, ContainmentExcludesRightAndBottom)
{
    TQRectangle t_rect{10, 10, 5, 5};
    EXPECT_TRUE(TQRectangleContainsPoint(t_rect, 10, 10));
    EXPECT_TRUE(TQRectangleContainsPoint(t_rect, 14, 14));
    EXPECT_FALSE(TQRectangleContainsPoint(t_rect, 15, 12));
    EXPECT_FALSE(TQRectangleContainsPoint(t_rect, 12, 9));
    EXPECT_TRUE(TQRectangleContainsRectangle(t_rect, t_rect));
    // 11 + 4 = 15 just meets the outer right edge, while the width of 5 in the next check reaches
    // 16.
    EXPECT_TRUE(TQRectangleContainsRectangle(TQRectangle{11, 10, 4, 1}, t_rect));
    EXPECT_FALSE(TQRectangleContainsRectangle(TQRectangle{11, 10, 5, 1}, t_rect));
}

TEST(Rectangle, Overlaps)
{
    TQRectangle t_a{0, 0, 10, 10};
    EXPECT_TRUE(TQRectangleOverlaps(t_a, TQRectangle{9, 9, 5, 5}));
    EXPECT_FALSE(TQRectangleOverlaps(t_a, TQRectangle{10, 0, 5, 5}));
    // The order of arguments matters for empty rectangles: an empty second one counts when its
    // corner lies inside the first, but an empty first one overlaps nothing.
    EXPECT_TRUE(TQRectangleOverlaps(t_a, TQRectangle{3, 3, 0, 0}));
    EXPECT_FALSE(TQRectangleOverlaps(kEmpty, t_a));
}

TEST(Rectangle, IntersectAndUnion)
{
    TQRectangle t_a{0, 0, 10, 10};
    ExpectRect(TQRectangleIntersect(t_a, TQRectangle{5, -5, 10, 10}), 5, 0, 5, 5);
    // For rectangles that lie apart, the corner is the larger left and top, and the size stops at
    // zero; a negative one would wrap in the unsigned fields.
    ExpectRect(TQRectangleIntersect(t_a, TQRectangle{20, 30, 5, 5}), 20, 30, 0, 0);
    ExpectRect(TQRectangleIntersect(t_a, kEmpty), 5, 5, 0, 10);
    ExpectRect(TQRectangleIntersect(kEmpty, t_a), 5, 5, 0, 10);
    ExpectRect(TQRectangleUnion(t_a, TQRectangle{5, -5, 10, 10}), 0, -5, 15, 15);
    // An empty rectangle adds nothing to a union, on whichever side it stands.
    ExpectRect(TQRectangleUnion(t_a, kEmpty), 0, 0, 10, 10);
    ExpectRect(TQRectangleUnion(kEmpty, t_a), 0, 0, 10, 10);
}

TEST(Rectangle, InsetOffsetScale)
{
    // The height would be 3 - 4 = -1 and is held at 0. A negative inset grows the rectangle, 10 +
    // 4 = 14 wide.
    ExpectRect(TQRectangleInset(TQRectangle{0, 0, 10, 3}, 2), 2, 2, 6, 0);
    ExpectRect(TQRectangleInset(TQRectangle{0, 0, 10, 3}, -2), -2, -2, 14, 7);
    ExpectRect(TQRectangleOffset(TQRectangle{1, 2, 3, 4}, -5, 6), -4, 8, 3, 4);
    // A negative scale divides and drops the fraction toward zero: -7 / 2 gives -3, and 9 / 2
    // gives 4. A positive one multiplies.
    ExpectRect(TQRectangleScale(TQRectangle{-7, 8, 9, 10}, -2), -3, 4, 4, 5);
    ExpectRect(TQRectangleScale(TQRectangle{-7, 8, 9, 10}, 3), -21, 24, 27, 30);
}

TEST(Rectangle, CenterSize)
{
    // Across: 10 + (100 - 20) / 2 = 50. Down: 10 + (50 - 11) / 2 = 29, with the half dropped.
    ExpectRect(TQRectangleCenterSize(TQRectangle{10, 10, 100, 50}, TQRectangle{0, 0, 20, 11}), 50, 29, 20, 11);
    // Larger: overhangs both sides, halving the negative difference downward.
    ExpectRect(TQRectangleCenterSize(TQRectangle{10, 10, 10, 10}, TQRectangle{0, 0, 13, 10}), 8, 10, 13, 10);
}

TEST(Rectangle, MoveInsideKeepsSizeAndLeftWins)
{
    ExpectRect(TQRectangleMoveInside(TQRectangle{95, -5, 10, 10}, 0, 0, 100, 100), 90, 0, 10, 10);
    // At 200 wide it can't fit into 100, so the left edge is the one kept inside and the right
    // side sticks out.
    ExpectRect(TQRectangleMoveInside(TQRectangle{50, 50, 200, 10}, 0, 0, 100, 100), 0, 50, 200, 10);
}

TEST(Rectangle, ClipToBounds)
{
    // Unlike moving inside, clipping changes the size: the span -10 to 20 is cut to 0 to 20, and 5
    // to 205 to 5 to 100.
    ExpectRect(TQRectangleClipToBounds(TQRectangle{-10, 5, 30, 200}, 0, 0, 100, 100), 0, 5, 20, 95);
    // Wholly beyond the right side, the rectangle keeps its x and loses its width; beyond the left
    // side, x is pulled to 0 as well.
    ExpectRect(TQRectangleClipToBounds(TQRectangle{150, 10, 30, 10}, 0, 0, 100, 100), 150, 10, 0, 10);
    ExpectRect(TQRectangleClipToBounds(TQRectangle{-50, 10, 30, 10}, 0, 0, 100, 100), 0, 10, 0, 10);
}

TEST(Rectangle, SubtractEdge)
{
    TQRectangle t_rect{0, 0, 100, 100};
    // The strip spans the full width and ends at -10 + 30 = 20, so the remainder starts there and
    // is 80 high.
    ExpectRect(TQRectangleSubtractEdge(t_rect, TQRectangle{0, -10, 100, 30}), 0, 20, 100, 80);
    ExpectRect(TQRectangleSubtractEdge(t_rect, TQRectangle{0, 70, 100, 30}), 0, 0, 100, 70);
    ExpectRect(TQRectangleSubtractEdge(t_rect, TQRectangle{-5, 0, 25, 100}), 20, 0, 80, 100);
    ExpectRect(TQRectangleSubtractEdge(t_rect, TQRectangle{90, 0, 10, 100}), 0, 0, 90, 100);
    // Cutting a piece out of the middle would not leave a rectangle, so the original comes back
    // unchanged.
    ExpectRect(TQRectangleSubtractEdge(t_rect, TQRectangle{10, 10, 10, 10}), 0, 0, 100, 100);
}

TEST(Geometry, GridSnap)
{
    // The grid settings are globals, so they are kept here and restored at the end. The checks in
    // between are non-fatal, so the restore is always reached.
    bool t_grid = g_grid;
    uint16_t t_size = g_gridsize;
    g_grid = true;
    g_gridsize = 10;
    struct
    {
        // Halves go up, 15 to 20. Below zero the result is not simply the nearest line: -14 + 5 =
        // -9 divides to 0, while -16 + 5 = -11 divides to -1 and gives -10.
        int16_t in, out;
    } const t_cases[] = {{14, 10}, {15, 20}, {-14, 0}, {-16, -10}, {0, 0}};
    for (auto t_case : t_cases)
    {
        int16_t t_value = t_case.in;
        TQGridSnapCoordinate(&t_value);
        EXPECT_EQ(t_value, t_case.out) << t_case.in;
    }
    // A grid size of zero must leave the value alone, as it can't serve as a divisor.
    g_gridsize = 0;
    int16_t t_value = 14;
    TQGridSnapCoordinate(&t_value);
    EXPECT_EQ(t_value, 14);
    g_grid = false;
    g_gridsize = 10;
    TQGridSnapCoordinate(&t_value);
    EXPECT_EQ(t_value, 14);
    g_grid = t_grid;
    g_gridsize = t_size;
}

TEST(Geometry, PointListOffsetSkipsMarkers)
{
    // The middle point only separates two lines. Shifting its x would turn it into an ordinary
    // point, so neither of its fields may change.
    TQPoint t_points[] = {{1, 2}, {kTQPointBreak, 7}, {3, 4}};
    TQPointListOffset(t_points, 3, 10, -1);
    EXPECT_EQ(t_points[0].x, 11);
    EXPECT_EQ(t_points[0].y, 1);
    EXPECT_EQ(t_points[1].x, kTQPointBreak);
    EXPECT_EQ(t_points[1].y, 7);
    EXPECT_EQ(t_points[2].y, 3);
}

struct Parsed
{
    bool exact;
    std::vector<std::pair<int, int>> points;
};

// A non-zero initial count hands the parser an array that already exists, which shows that parsing
// replaces old points and does not add to them.
Parsed ParsePoints(const std::string &text, uint16_t initial = 0)
{
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(text.data()), uindex_t(text.size()),
                                              t_text));
    TQPoint *t_points = nullptr;
    uint16_t t_count = initial;
    if (initial > 0)
    {
        EXPECT_TRUE(TQMemoryAllocate(initial * sizeof(TQPoint), t_points));
    }
    Parsed t_parsed;
    t_parsed.exact = TQStringToPointList(t_points, t_count, t_text);
    for (uint16_t i = 0; i < t_count; i++)
        t_parsed.points.emplace_back(t_points[i].x, t_points[i].y);
    TQMemoryDeallocate(t_points);
    TQValueRelease(t_text);
    return t_parsed;
}

using Points = std::vector<std::pair<int, int>>;
// An int copy of the marker, to suit the int pairs the points are compared as. Breaks carry it in
// both x and y.
constexpr int kB = kTQPointBreak;

TEST(PointList, Parse)
{
    struct
    {
        const char *text;
        bool exact;
        Points points;
    } const t_cases[] = {
        {"10,10\n20,20\n\n30,30", false, {{10, 10}, {20, 20}, {kB, kB}, {30, 30}}},
        {"10,10 20,20", true, {{10, 10}, {20, 20}}},
        {"10,10\n-20,+20\n", true, {{10, 10}, {-20, 20}}},
        {"", true, {}},
        {"abc", false, {{kB, kB}}},
        {"--", false, {{kB, kB}, {kB, kB}}},
    };
    for (const auto &t_case : t_cases)
    {
        // Starts with one old point. The empty text must therefore yield an empty list, not the
        // point that was there before.
        Parsed t_parsed = ParsePoints(t_case.text, 1);
        EXPECT_EQ(t_parsed.exact, t_case.exact) << t_case.text;
        EXPECT_EQ(t_parsed.points, t_case.points) << t_case.text;
    }
}

TEST(PointList, RefusesPointsBeyondTheCountLimit)
{
    std::string t_text;
    for (uint32_t i = 0; i < kTQPointListLimit; i++)
        t_text += "1,2\n";
    Parsed t_full = ParsePoints(t_text);
    EXPECT_TRUE(t_full.exact);
    EXPECT_EQ(t_full.points.size(), kTQPointListLimit);

    // Differs from the repeated "1,2", so the last point shows that the extra one was refused and
    // did not overwrite the end of the list.
    t_text += "3,4";
    Parsed t_over = ParsePoints(t_text);
    EXPECT_FALSE(t_over.exact);
    ASSERT_EQ(t_over.points.size(), kTQPointListLimit);
    EXPECT_EQ(t_over.points.back(), std::make_pair(1, 2));
}

TEST(Geometry, QuarterCircleTableEnds)
{
    // The table has to be filled before it is read.
    TQQuarterCircleTableFill();
    const TQPoint *t_table = TQQuarterCircleTable();
    EXPECT_EQ(t_table[0].x, 0);
    EXPECT_EQ(t_table[0].y, 0);
    EXPECT_EQ(t_table[90].x, 32767);
    EXPECT_EQ(t_table[90].y, 32767);
    // The sine of 30 degrees is one half: 32767 / 2 = 16383.5, with the fraction dropped.
    EXPECT_EQ(t_table[30].x, 16383);
}

struct Outline
{
    std::vector<TQPoint> points;
    // The limits start reversed and far outside the coordinates used here, so the first point sets
    // all four.
    int min_x = 1 << 20, max_x = -(1 << 20), min_y = 1 << 20, max_y = -(1 << 20);
};

Outline MakeOutline(TQRectangle rect, uint16_t radius, int32_t start, int32_t arc, uint32_t flags)
{
    TQPoint *t_points = nullptr;
    uint16_t t_count = 0;
    EXPECT_TRUE(TQRoundedOutlinePoints(rect, radius, start, arc, flags, t_points, t_count));
    Outline t_outline;
    t_outline.points.assign(t_points, t_points + t_count);
    // The points have been copied by now, so the array allocated by the engine can go.
    TQMemoryDeallocate(t_points);
    for (const TQPoint &p : t_outline.points)
    {
        t_outline.min_x = std::min<int>(t_outline.min_x, p.x);
        t_outline.max_x = std::max<int>(t_outline.max_x, p.x);
        t_outline.min_y = std::min<int>(t_outline.min_y, p.y);
        t_outline.max_y = std::max<int>(t_outline.max_y, p.y);
    }
    return t_outline;
}

TEST(Outline, OvalFillsItsRectangle)
{
    TQRectangle t_rect{0, 0, 101, 51};
    Outline t_oval = MakeOutline(t_rect, 50, 0, 0, 0);
    EXPECT_EQ(t_oval.min_x, 0);
    EXPECT_EQ(t_oval.max_x, 100);
    EXPECT_EQ(t_oval.min_y, 0);
    EXPECT_EQ(t_oval.max_y, 50);
    ASSERT_FALSE(t_oval.points.empty());
    // At most one point for each degree; the loop below checks that neighbouring points never
    // coincide.
    EXPECT_LE(t_oval.points.size(), 360u);
    for (size_t i = 1; i < t_oval.points.size(); i++)
        EXPECT_FALSE(t_oval.points[i].x == t_oval.points[i - 1].x && t_oval.points[i].y == t_oval.points[i - 1].y);

    Outline t_arc = MakeOutline(t_rect, 50, 90, 270, 0);
    EXPECT_EQ(t_arc.points.size(), t_oval.points.size());
}

TEST(Outline, ArcWrapsAndPieAddsCentre)
{
    // With 201 columns and rows, 0 to 200, the centre falls exactly on 100,100.
    TQRectangle t_rect{0, 0, 201, 201};
    Outline t_whole = MakeOutline(t_rect, 100, 0, 0, 0);
    // 300 + 120 passes 360, so the arc has to carry on from degree 0.
    Outline t_arc = MakeOutline(t_rect, 100, 300, 120, 0);
    // Degrees 300..359 then 0..60 in degree order: the right half only.
    EXPECT_GE(t_arc.min_x, 100);
    EXPECT_EQ(t_arc.max_x, 200);
    EXPECT_LT(t_arc.points.size(), t_whole.points.size());

    Outline t_pie = MakeOutline(t_rect, 100, 0, 90, kTQOutlinePie);
    bool t_has_centre = false;
    for (const TQPoint &p : t_pie.points)
        t_has_centre |= p.x == 100 && p.y == 100;
    EXPECT_TRUE(t_has_centre);
    // The upper right quarter (y grows downward); degree 90 lies one column
    // left of the centre.
    EXPECT_EQ(t_pie.min_x, 99);
    EXPECT_EQ(t_pie.max_y, 100);
    EXPECT_EQ(t_pie.min_y, 0);
}

TEST(HitTest, PolylineDistance)
{
    const TQPoint t_line[] = {{0, 0}, {100, 0}, {100, 100}};
    // Measured from the line's first point, the squared distance is 9 + 9 = 18 here and 16 + 4 =
    // 20 in the miss that follows; the limit for this width lies between them.
    EXPECT_TRUE(TQPolylineHitTest(t_line, 3, -3, -3, 4));
    EXPECT_FALSE(TQPolylineHitTest(t_line, 3, -4, -2, 4));
    EXPECT_TRUE(TQPolylineHitTest(t_line, 3, 103, 103, 4));
    EXPECT_FALSE(TQPolylineHitTest(t_line, 3, 104, 102, 4));
    // The reach goes beyond the drawn line: at width 2 a point 4 below it still hits and one 5
    // below misses. Width 10 takes in the latter.
    EXPECT_TRUE(TQPolylineHitTest(t_line, 3, 50, 4, 2));
    EXPECT_FALSE(TQPolylineHitTest(t_line, 3, 50, 5, 2));
    EXPECT_TRUE(TQPolylineHitTest(t_line, 3, 50, 5, 10));
    // A single point forms no segment, so even a click right on it misses.
    EXPECT_FALSE(TQPolylineHitTest(t_line, 1, 0, 0, 10));
}

TEST(HitTest, PolygonEvenOdd)
{
    const TQPoint t_square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // A point is inside when a line drawn to its right crosses an odd number of edges. From 5,5
    // that is the right side alone; from -1,5 it is two sides.
    EXPECT_TRUE(TQPolygonHitTest(t_square, 5, 5, 5));
    EXPECT_FALSE(TQPolygonHitTest(t_square, 5, 15, 5));
    EXPECT_FALSE(TQPolygonHitTest(t_square, 5, -1, 5));
    // No closing edge: without the last point the left side is missing, so a
    // point left of the square crosses only the right side.
    EXPECT_TRUE(TQPolygonHitTest(t_square, 4, -1, 5));
    EXPECT_FALSE(TQPolygonHitTest(t_square, 1, 0, 0));
    // Two squares, one inside the other: the inner one is a hole.
    const TQPoint t_frame[] = {{0, 0},   {20, 0}, {20, 20}, {0, 20}, {0, 0},  {kTQPointBreak, kTQPointBreak},
                               {5, 5},   {15, 5}, {15, 15}, {5, 15}, {5, 5}};
    // From 2,10 the edges at x = 5, 15 and 20 are crossed, three in all, so the point is inside.
    // From 10,10 only 15 and 20 remain, which makes it part of the hole.
    EXPECT_TRUE(TQPolygonHitTest(t_frame, 11, 2, 10));
    EXPECT_FALSE(TQPolygonHitTest(t_frame, 11, 10, 10));
}

TEST(Geometry, BitMaskShiftAndWidth)
{
    struct
    {
        uint32_t mask;
        // The shift is the position of the lowest set bit and the width is the run of ones from
        // there. 0x0F0F gives width 4 because counting stops at the first gap. A mask of zero has
        // no set bit and yields shift 32 with width 0.
        uint16_t shift, width;
    } const t_cases[] = {{0, 32, 0}, {0x00FF0000, 16, 8}, {0x80000000, 31, 1}, {0xFFFFFFFF, 0, 32}, {0x0F0F, 0, 4}};
    for (auto t_case : t_cases)
    {
        uint16_t t_shift = 0, t_width = 0;
        TQBitMaskShiftAndWidth(t_case.mask, t_shift, t_width);
        EXPECT_EQ(t_shift, t_case.shift) << t_case.mask;
        EXPECT_EQ(t_width, t_case.width) << t_case.mask;
    }
}

}  // namespace
