// Canvas path values through their natives: shapes, point lists and path
// data made into paths, the list errors that leave the output untouched,
// subpaths, bounds, and the segment operations that replace an in-out path
// without touching another holder's value.
#include "engine/extensions/canvas/canvas-paths.h"

#include "engine/extensions/canvas/canvas-transforms.h"
#include "engine/extensions/canvas/canvas-values.h"

#include "tests/engine/extensions/canvas_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using canvastest::TakeError;
using stacktest::Describe;
using stacktest::Text;

// Fixture for the path natives. Its helpers pass each new value to Keep, which hands the same
// value back, so they can be nested inside calls. A value given to Keep is not released again by
// the tests.
class CanvasPaths : public canvastest::CanvasTest
{
protected:
    // The path types have to exist before a test makes a value. A fatal failure in SetUp makes the
    // framework skip the test body.
    void SetUp() override { ASSERT_TRUE(TQCanvasPathTypesEnsure()) << TakeError(); }
    // Supplies a value that is not a point, for the list that has to be refused.
    TQValueRef Number(double number)
    {
        TQNumberRef t_value = nullptr;
        EXPECT_TRUE(TQNumberCreateWithReal(number, t_value));
        return Keep(t_value);
    }
    TQValueRef Point(float x, float y)
    {
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQCanvasPointCreateWithPoint({x, y}, t_value));
        return Keep(t_value);
    }
    TQValueRef Rect(float x, float y, float width, float height)
    {
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQCanvasRectangleCreateWithRect({x, y, width, height}, t_value));
        return Keep(t_value);
    }
    TQValueRef Transform(const TQGAffineTransform &transform)
    {
        TQValueRef t_value = nullptr;
        EXPECT_TRUE(TQCanvasTransformCreateWithAffineTransform(transform, t_value));
        return Keep(t_value);
    }
    // The native returns nothing, so a null output is the sign of failure and the error text is
    // printed with it. The result belongs to Keep; a test that wants to pass it as an in-out path
    // must retain it first, because the operation replaces the reference it is given.
    TQValueRef FromText(const char *text)
    {
        TQValueRef t_path = nullptr;
        TQCanvasPathMakeWithInstructionsAsString(TQSTR(text), &t_path);
        EXPECT_NE(t_path, nullptr) << TakeError();
        return Keep(t_path);
    }
    // The path data the value writes, "<none>" when it writes none.
    static std::string Instructions(TQValueRef path)
    {
        TQStringRef t_text = nullptr;
        TQCanvasPathGetInstructionsAsString(path, &t_text);
        std::string t_out = Text(t_text);
        TQValueRelease(t_text);
        return t_out;
    }
    static TQGRectangle Bounds(TQValueRef path)
    {
        // Starts with a negative size so that an output nobody filled in cannot pass for the
        // bounds of an empty path, which are all zero.
        TQGRectangle t_bounds{-1, -1, -1, -1};
        EXPECT_TRUE(TQGPathGetBoundingBox(TQCanvasPathGetPath(path), t_bounds));
        return t_bounds;
    }
    // Compares position and size, not two corners. The tolerance absorbs float rounding in curves
    // and rotations.
    static void ExpectBounds(TQValueRef path, TQGRectangle expected)
    {
        TQGRectangle t_bounds = Bounds(path);
        EXPECT_NEAR(t_bounds.x, expected.x, 1e-4);
        EXPECT_NEAR(t_bounds.y, expected.y, 1e-4);
        EXPECT_NEAR(t_bounds.width, expected.width, 1e-4);
        EXPECT_NEAR(t_bounds.height, expected.height, 1e-4);
    }

    // The first control point of the path's first cubic; NAN when it has none.
    static TQGPoint FirstCubicControl(TQValueRef path)
    {
        // NAN doubles as the "not found yet" mark and as a result that fails EXPECT_NEAR, so a
        // path without a cubic cannot pass a control point check by accident.
        TQGPoint t_control{NAN, NAN};
        auto t_find = [](void *context, TQGPathCommand command, const TQGPoint *points, uint32_t) {
            TQGPoint &t_found = *static_cast<TQGPoint *>(context);
            // The mark is overwritten by the first cubic, after which the test is false and later
            // cubics are passed over. points[0] is the first control point, because the curve's
            // starting point is not among the points handed to the callback.
            if (command == kTQGPathCommandCubicCurveTo && std::isnan(t_found.x))
                t_found = points[0];
            return true;
        };
        EXPECT_TRUE(TQGPathIterate(TQCanvasPathGetPath(path), t_find, &t_control));
        return t_control;
    }

};

// Straight shapes hold just the corners they were given or simple sums of them, so their text can
// be compared character by character.
TEST_F(CanvasPaths, ShapesWithStraightEdgesAreWrittenExactly)
{
    TQValueRef t_triangle[] = {Point(0, 0), Point(10, 0), Point(10, 10)};
    TQProperListRef t_points = ListOf({t_triangle[0], t_triangle[1], t_triangle[2]});
    // Each entry fills the output it is handed. The rectangle at (1,2) sized 3 by 4 runs from its
    // origin round to (4,6), while the rounded rectangle with radius 0 starts at (0,2) and
    // contains no curves. An empty point list gives an empty path even when closing is asked for,
    // with no lone Z.
    const struct
    {
        const char *name;
        std::function<void(TQValueRef *)> make;
        const char *instructions;
    } kCases[] = {
        {"rectangle", [&](TQValueRef *r) { TQCanvasPathMakeWithRectangle(Rect(1, 2, 3, 4), r); },
         "M1.000000 2.000000L4.000000 2.000000 4.000000 6.000000 1.000000 6.000000Z"},
        {"line", [&](TQValueRef *r) { TQCanvasPathMakeWithLine(Point(0, 0), Point(10, -5), r); },
         "M0.000000 0.000000L10.000000-5.000000"},
        {"closed points", [&](TQValueRef *r) { TQCanvasPathMakeWithPoints(true, t_points, r); },
         "M0.000000 0.000000L10.000000 0.000000 10.000000 10.000000Z"},
        {"open points", [&](TQValueRef *r) { TQCanvasPathMakeWithPoints(false, t_points, r); },
         "M0.000000 0.000000L10.000000 0.000000 10.000000 10.000000"},
        {"no points", [&](TQValueRef *r) { TQCanvasPathMakeWithPoints(true, ListOf({}), r); }, ""},
        {"square corners",
         [&](TQValueRef *r) { TQCanvasPathMakeWithRoundedRectangle(Rect(0, 0, 2, 2), 0, r); },
         "M0.000000 2.000000L0.000000 0.000000 2.000000 0.000000 2.000000 2.000000Z"},
        {"path data", [&](TQValueRef *r) { TQCanvasPathMakeWithInstructionsAsString(TQSTR("m1 1 h2 v2 z"), r); },
         "M1.000000 1.000000L3.000000 1.000000 3.000000 3.000000Z"},
        {"empty path data", [&](TQValueRef *r) { TQCanvasPathMakeWithInstructionsAsString(kTQEmptyString, r); },
         ""},
        {"empty", [&](TQValueRef *r) { TQCanvasPathMakeEmpty(r); }, ""},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_path = nullptr;
        // The output starts null, so a native that fails is caught by the next line before the
        // path is used.
        t_case.make(&t_path);
        ASSERT_NE(Keep(t_path), nullptr) << TakeError();
        EXPECT_EQ(TQValueGetTypeInfo(t_path), TQCanvasPathTypeInfo());
        EXPECT_EQ(Instructions(t_path), t_case.instructions);
    }
}

TEST_F(CanvasPaths, CurvedShapesSpanTheirRadiiAroundTheCentre)
{
    // Radii are half the size: an ellipse about (5,5) with radii 3 and 2 spans x from 2 to 8 and y
    // from 3 to 7. In a list the horizontal radius comes first. Angles are in degrees, so 0 to 90
    // with radius 10 runs from (10,0) to (0,10). The rounded rectangles still touch all four
    // sides, which makes their bounds those of the rectangle itself.
    const struct
    {
        const char *name;
        std::function<void(TQValueRef *)> make;
        TQGRectangle bounds;
    } kCases[] = {
        {"ellipse", [&](TQValueRef *r) { TQCanvasPathMakeWithEllipse(Point(5, 5), 3, 2, r); }, {2, 3, 6, 4}},
        {"ellipse from a list",
         [&](TQValueRef *r) { TQCanvasPathMakeWithEllipseWithRadiiAsList(Point(5, 5), List({3, 2}), r); },
         {2, 3, 6, 4}},
        {"circle", [&](TQValueRef *r) { TQCanvasPathMakeWithCircle(Point(0, 0), 4, r); }, {-4, -4, 8, 8}},
        {"rounded rectangle",
         [&](TQValueRef *r) { TQCanvasPathMakeWithRoundedRectangleWithRadii(Rect(0, 0, 20, 10), 4, 2, r); },
         {0, 0, 20, 10}},
        {"rounded rectangle from a list",
         [&](TQValueRef *r) {
             TQCanvasPathMakeWithRoundedRectangleWithRadiiAsList(Rect(0, 0, 20, 10), List({4, 2}), r);
         },
         {0, 0, 20, 10}},
        {"quarter arc", [&](TQValueRef *r) { TQCanvasPathMakeWithArcWithRadius(Point(0, 0), 10, 0, 90, r); },
         {0, 0, 10, 10}},
        {"arc with two radii",
         [&](TQValueRef *r) { TQCanvasPathMakeWithArcWithRadiiAsList(Point(0, 0), List({10, 5}), 0, 90, r); },
         {0, 0, 10, 5}},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQValueRef t_path = nullptr;
        t_case.make(&t_path);
        ASSERT_NE(Keep(t_path), nullptr) << TakeError();
        // Bounds are compared instead of text, because the control points of a curve are computed
        // numbers and not ones that the case supplies.
        ExpectBounds(t_path, t_case.bounds);
    }
}

// The sector returns through the centre before it closes; the segment
// closes by the chord straight after the arc.
TEST_F(CanvasPaths, SectorsCloseThroughTheCentreAndSegmentsByTheChord)
{
    // Both shapes are made twice, once from a single radius and once from a list of two equal
    // radii.
    TQValueRef t_sector = nullptr, t_segment = nullptr, t_sector_radii = nullptr, t_segment_radii = nullptr;
    TQCanvasPathMakeWithSectorWithRadius(Point(0, 0), 10, 0, 90, &t_sector);
    TQCanvasPathMakeWithSegmentWithRadius(Point(0, 0), 10, 0, 90, &t_segment);
    TQCanvasPathMakeWithSectorWithRadiiAsList(Point(0, 0), List({10, 10}), 0, 90, &t_sector_radii);
    TQCanvasPathMakeWithSegmentWithRadiiAsList(Point(0, 0), List({10, 10}), 0, 90, &t_segment_radii);
    ASSERT_NE(Keep(t_sector), nullptr);
    ASSERT_NE(Keep(t_segment), nullptr);
    // This compares pointers. It works because equal paths are interned as one value, so the list
    // form has to build exactly the same segments as the radius form.
    EXPECT_EQ(Keep(t_sector_radii), t_sector);
    EXPECT_EQ(Keep(t_segment_radii), t_segment);

    const std::string t_sector_text = Instructions(t_sector), t_segment_text = Instructions(t_segment);
    // rfind with start 0 can match at the beginning alone, so this is a prefix test. Angle 0 lies
    // on the positive x axis, which puts the start at (10,0).
    EXPECT_EQ(t_sector_text.rfind("M10.000000 0.000000C", 0), 0u) << t_sector_text;
    const std::string t_through_centre = "L0.000000 0.000000Z";
    // The length is asserted before the subtraction below: with a shorter text the unsigned
    // difference would wrap round and substr would throw.
    ASSERT_GT(t_sector_text.size(), t_through_centre.size());
    EXPECT_EQ(t_sector_text.substr(t_sector_text.size() - t_through_centre.size()), t_through_centre);
    EXPECT_EQ(t_segment_text.rfind("M10.000000 0.000000C", 0), 0u) << t_segment_text;
    // No L anywhere means that the chord is drawn by the close itself and not by a line of its
    // own.
    EXPECT_EQ(t_segment_text.find('L'), std::string::npos) << t_segment_text;
    EXPECT_EQ(t_segment_text.back(), 'Z');
    ExpectBounds(t_sector, {0, 0, 10, 10});

    // Without a sweep there is no arc to close: nothing is drawn from the
    // origin to the centre.
    for (auto t_make : {TQCanvasPathMakeWithSectorWithRadius, TQCanvasPathMakeWithSegmentWithRadius})
    {
        // Start and end are both 30, so the sweep is 0. The native still succeeds and makes a
        // value, but its path is empty; a null output would mean failure instead.
        TQValueRef t_none = nullptr;
        t_make(Point(50, 50), 10, 30, 30, &t_none);
        ASSERT_NE(Keep(t_none), nullptr);
        EXPECT_EQ(Instructions(t_none), "");
    }
}

TEST_F(CanvasPaths, MalformedListsThrowTheirErrorAndProduceNothing)
{
    // One message covers every bad list of radii: too short, too long, empty, or holding NAN. The
    // shape natives and the arc operations share it.
    const std::string kRadii = "Radii parameter must be a list of 2 numbers.";
    const std::string kPoints = "Invalid value in list of points.";
    TQValueRef t_line = FromText("M0 0 L10 0");
    for (TQProperListRef t_radii : {List({1}), List({1, 2, 3}), List({1, NAN}), List({})})
    {
        // The table is built anew for each list because its lambdas refer to the loop's t_radii.
        const struct
        {
            const char *name;
            std::function<void(TQValueRef *)> make;
        } kCases[] = {
            {"rounded rectangle",
             [&](TQValueRef *r) { TQCanvasPathMakeWithRoundedRectangleWithRadiiAsList(Rect(0, 0, 1, 1), t_radii, r); }},
            {"ellipse", [&](TQValueRef *r) { TQCanvasPathMakeWithEllipseWithRadiiAsList(Point(0, 0), t_radii, r); }},
            {"arc", [&](TQValueRef *r) { TQCanvasPathMakeWithArcWithRadiiAsList(Point(0, 0), t_radii, 0, 90, r); }},
            {"sector",
             [&](TQValueRef *r) { TQCanvasPathMakeWithSectorWithRadiiAsList(Point(0, 0), t_radii, 0, 90, r); }},
            {"segment",
             [&](TQValueRef *r) { TQCanvasPathMakeWithSegmentWithRadiiAsList(Point(0, 0), t_radii, 0, 90, r); }},
        };
        for (const auto &t_case : kCases)
        {
            SCOPED_TRACE(t_case.name);
            TQValueRef t_path = nullptr;
            t_case.make(&t_path);
            // A failed native leaves the output as it found it, here null. The error is taken at
            // once so that the next case starts with none pending.
            EXPECT_EQ(t_path, nullptr);
            EXPECT_EQ(TakeError(), kRadii);
        }
        // The in-out path stays the very value it was.
        TQValueRef t_path = TQValueRetain(t_line);
        // The error is taken after each of the two calls, so each has to raise its own. Pointer
        // equality afterwards shows that neither replaced the path.
        TQCanvasPathEllipticArcToWithRadiiAsList(Point(5, 5), t_radii, 0, &t_path);
        EXPECT_EQ(TakeError(), kRadii);
        TQCanvasPathEllipticArcToWithFlagsWithRadiiAsList(Point(5, 5), t_radii, 0, true, true, &t_path);
        EXPECT_EQ(TakeError(), kRadii);
        EXPECT_EQ(t_path, t_line);
        // Gives back the extra reference taken for the in-out argument; the one that t_line stands
        // for stays with Keep.
        TQValueRelease(t_path);
    }

    TQValueRef t_path = nullptr;
    // The bad entry sits between two good points, so this also shows that no partial path is
    // handed out. t_path can serve all three calls below because each leaves it null.
    TQCanvasPathMakeWithPoints(true, ListOf({Point(0, 0), Number(1), Point(2, 2)}), &t_path);
    EXPECT_EQ(t_path, nullptr);
    EXPECT_EQ(TakeError(), kPoints);
    // Bare numbers are not paired up into coordinates; each entry has to be a point value.
    TQCanvasPathMakeWithPoints(false, List({0, 0}), &t_path);
    EXPECT_EQ(t_path, nullptr);
    EXPECT_EQ(TakeError(), kPoints);

    // The parser's reason and its 1-based position are folded into one message. In "M0 0 L10 x"
    // the x is the tenth character.
    TQCanvasPathMakeWithInstructionsAsString(TQSTR("M0 0 L10 x"), &t_path);
    EXPECT_EQ(t_path, nullptr);
    EXPECT_EQ(TakeError(), "Unable to parse path data: \"Expected number value\" at position 10");
}

TEST_F(CanvasPaths, SubpathsAreTakenByTheNumbersOfTheirMoves)
{
    TQValueRef t_path = FromText("M0 0 L1 0 Z M5 5 L6 6");
    // Subpaths are numbered from 0 and both ends of the range are included. A range that reaches
    // past the path is trimmed to what exists: 1 to 4 gives subpath 1, and -3 to 0 gives subpath
    // 0.
    const struct
    {
        int32_t first, last;
        const char *instructions;
    } kCases[] = {
        {0, 0, "M0.000000 0.000000L1.000000 0.000000Z"},
        {1, 1, "M5.000000 5.000000L6.000000 6.000000"},
        {1, 4, "M5.000000 5.000000L6.000000 6.000000"},
        {-3, 0, "M0.000000 0.000000L1.000000 0.000000Z"},
    };
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.first);
        TQValueRef t_subpaths = nullptr;
        TQCanvasPathGetSubpaths(t_case.first, t_case.last, t_path, &t_subpaths);
        ASSERT_NE(Keep(t_subpaths), nullptr);
        EXPECT_EQ(Instructions(t_subpaths), t_case.instructions);
    }
    // Every subpath together is the path itself: one interned value.
    TQValueRef t_all = nullptr;
    TQCanvasPathGetSubpaths(0, 1, t_path, &t_all);
    EXPECT_EQ(Keep(t_all), t_path);
    TQValueRef t_second = nullptr;
    // Asking for a single subpath gives the same result as a range that starts and ends at its
    // number.
    TQCanvasPathGetSubpath(1, t_path, &t_second);
    EXPECT_EQ(Instructions(Keep(t_second)), "M5.000000 5.000000L6.000000 6.000000");

    // A range that holds no subpath produces nothing and throws nothing.
    for (int32_t t_first : {5, 2, 1})
    {
        TQValueRef t_none = nullptr;
        // The pairs tried are 5 to 6 and 2 to 3, both past the last subpath, and 1 to 0, which
        // runs backwards. Trimming does not rescue any of them. A caller has to check the output
        // for null, as no error marks this result.
        TQCanvasPathGetSubpaths(t_first, t_first == 1 ? 0 : t_first + 1, t_path, &t_none);
        EXPECT_EQ(t_none, nullptr);
        EXPECT_FALSE(TQErrorIsPending());
    }
}

TEST_F(CanvasPaths, BoundingBoxIsARectangleValue)
{
    TQValueRef t_rectangle = nullptr;
    // The points span x from 1 to 4 and y from 2 to 6, which makes a rectangle at (1,2) sized 3 by
    // 4. Its description names the two corners, not the size.
    TQCanvasPathGetBoundingBox(FromText("M1 2 L4 2 L4 6"), &t_rectangle);
    ASSERT_NE(Keep(t_rectangle), nullptr);
    // Pointer comparison again: rectangle values with equal numbers are one value too.
    EXPECT_EQ(t_rectangle, Rect(1, 2, 3, 4));
    EXPECT_EQ(Describe(t_rectangle), "<rectangle (1, 2) - (4, 6)>");
    TQValueRef t_empty = nullptr;
    TQCanvasPathMakeEmpty(&t_empty);
    // t_rectangle may be overwritten here because Keep already has the first value. An empty path
    // has the zero rectangle as its bounds, not a null result.
    TQCanvasPathGetBoundingBox(Keep(t_empty), &t_rectangle);
    EXPECT_EQ(Keep(t_rectangle), Rect(0, 0, 0, 0));
}

TEST_F(CanvasPaths, SegmentOperationsReplaceTheInOutPathOnly)
{
    TQValueRef t_path = nullptr;
    TQCanvasPathMakeEmpty(&t_path);
    // Takes a second reference to the value before the next operation swaps t_path for another
    // one. The snapshots t_empty, t_moved and t_closed are compared with the final state below.
    TQValueRef t_empty = Keep(TQValueRetain(t_path));
    TQCanvasPathMoveTo(Point(0, 0), &t_path);
    TQValueRef t_moved = Keep(TQValueRetain(t_path));
    TQCanvasPathLineTo(Point(10, 0), &t_path);
    // The first point is written as the quadratic's control point, so the curve bends towards
    // (10,10) and does not pass through it. The call after it takes two cubic control points and
    // then the end.
    TQCanvasPathCurveThroughPoint(Point(10, 10), Point(0, 10), &t_path);
    TQCanvasPathCurveThroughPoints(Point(-5, 10), Point(-5, 0), Point(0, 0), &t_path);
    TQCanvasPathClosePath(&t_path);
    TQValueRef t_closed = Keep(TQValueRetain(t_path));
    // A second close adds nothing: the very same value stays.
    TQCanvasPathClosePath(&t_path);
    // Equal pointers show that the second close left t_path alone instead of producing an equal
    // copy.
    EXPECT_EQ(t_path, t_closed);
    EXPECT_EQ(Instructions(t_path), "M0.000000 0.000000L10.000000 0.000000Q10.000000 10.000000 0.000000 "
                                    "10.000000C-5.000000 10.000000-5.000000 0.000000 0.000000 0.000000Z");
    // Handed to Keep no earlier than this, because until now the operations needed t_path's own
    // reference in order to replace it.
    Keep(t_path);

    // The values other holders keep are untouched.
    EXPECT_TRUE(TQGPathIsEmpty(TQCanvasPathGetPath(t_empty)));
    // Asking for an empty path again has to return the first snapshot. Had the move been written
    // into that shared value, every holder of the empty path would have seen it change.
    TQValueRef t_empty_again = nullptr;
    TQCanvasPathMakeEmpty(&t_empty_again);
    EXPECT_EQ(Keep(t_empty_again), t_empty);
    TQGPoint t_point{};
    // t_moved still ends at (0,0), although lines and curves were added to t_path after the
    // snapshot was taken.
    ASSERT_TRUE(TQGPathGetCurrentPoint(TQCanvasPathGetPath(t_moved), t_point));
    EXPECT_EQ(t_point.x, 0);
    // Values are shared between holders, so the path inside one must not be mutable; an operation
    // makes a new value instead.
    EXPECT_FALSE(TQGPathIsMutable(TQCanvasPathGetPath(t_path)));

    // Adding a path appends its segments; the same text makes the same value.
    TQValueRef t_sum = TQValueRetain(FromText("M0 0 L1 1"));
    // The added path keeps its own move, so it becomes a second subpath and is not joined to (1,1)
    // by a line.
    TQCanvasPathAddPath(FromText("M5 5 L6 5"), &t_sum);
    EXPECT_EQ(Keep(t_sum), FromText("M0 0 L1 1 M5 5 L6 5"));
}

TEST_F(CanvasPaths, ArcsJoinTheirNeighbours)
{
    // The tangent arc rounds the corner at (10, 0) and goes on to the end.
    TQValueRef t_corner = TQValueRetain(FromText("M0 0"));
    // At a right-angled corner a circle of radius 2 touches both sides 2 away from it. The path
    // therefore runs straight to (8,0), curves to (10,2) and then goes on straight to (10,10).
    TQCanvasPathArcTo(Point(10, 0), Point(10, 10), 2, &t_corner);
    Keep(t_corner);
    const std::string t_text = Instructions(t_corner);
    EXPECT_EQ(t_text.rfind("M0.000000 0.000000L8.000000 0.000000C", 0), 0u) << t_text;
    const std::string t_tail = "L10.000000 10.000000";
    ASSERT_GT(t_text.size(), t_tail.size());
    EXPECT_EQ(t_text.substr(t_text.size() - t_tail.size()), t_tail);
    // The rounding cuts the corner on the inside, so the bounds are still set by the start and the
    // end.
    ExpectBounds(t_corner, {0, 0, 10, 10});

    // With flags the sweep picks the centre: clockwise on screen bends the
    // arc from (0, 0) to (10, 10) about (0, 10), the other way about (10, 0);
    // the first control point leaves (0, 0) along the circle's tangent.
    const float kHandle = 5.5228475f;
    // kHandle is the radius 10 times 0.55228475, the usual handle length when one cubic stands for
    // a quarter circle. About the centre (0,10) the tangent at (0,0) is horizontal, giving
    // (kHandle,0); about (10,0) it is vertical, giving (0,kHandle).
    const struct
    {
        bool clockwise;
        TQGPoint control;
    } kFlagCases[] = {{true, {kHandle, 0}}, {false, {0, kHandle}}};
    for (const auto &t_case : kFlagCases)
    {
        SCOPED_TRACE(t_case.clockwise);
        // The arc needs a current point to start from, so each case begins with a path that is
        // just a move to the origin.
        TQValueRef t_arc = TQValueRetain(FromText("M0 0"));
        TQCanvasPathEllipticArcToWithFlagsWithRadiiAsList(Point(10, 10), List({10, 10}), 0, false,
                                                          t_case.clockwise, &t_arc);
        Keep(t_arc);
        TQGPoint t_end{};
        ASSERT_TRUE(TQGPathGetCurrentPoint(TQCanvasPathGetPath(t_arc), t_end));
        EXPECT_NEAR(t_end.x, 10, 1e-4);
        EXPECT_NEAR(t_end.y, 10, 1e-4);
        // Both arcs end at (10,10), so the end point cannot tell them apart; the first control
        // point does.
        TQGPoint t_control = FirstCubicControl(t_arc);
        EXPECT_NEAR(t_control.x, t_case.control.x, 1e-4);
        EXPECT_NEAR(t_control.y, t_case.control.y, 1e-4);
    }

    // Without flags the arc continues the incoming line smoothly.
    TQValueRef t_smooth = TQValueRetain(FromText("M-10 0 L0 0"));
    // The line arrives at (0,0) heading along positive x, and the arc has to leave the same way.
    // That gives the control point of the clockwise case above, though no flag was passed.
    TQCanvasPathEllipticArcToWithRadiiAsList(Point(10, 10), List({10, 10}), 0, &t_smooth);
    Keep(t_smooth);
    TQGPoint t_control = FirstCubicControl(t_smooth);
    EXPECT_NEAR(t_control.x, kHandle, 1e-4);
    EXPECT_NEAR(t_control.y, 0, 1e-4);
}

TEST_F(CanvasPaths, ScalesRotationsAndTranslationsMapEveryPoint)
{
    // The square covers 1 to 2 on both axes. Rotating by 90 degrees maps (x,y) to (-y,x), so x
    // runs from -2 to -1 and y from 1 to 2. The transform maps x to x + y + 10 and keeps y, so x
    // runs from 12 to 14. A scale list with a single number applies it to both axes.
    const struct
    {
        const char *name;
        std::function<void(TQValueRef *)> map;
        TQGRectangle bounds;
    } kCases[] = {
        {"scale", [](TQValueRef *x) { TQCanvasPathScale(x, 2, 3); }, {2, 3, 2, 3}},
        {"rotate", [](TQValueRef *x) { TQCanvasPathRotate(x, 90); }, {-2, 1, 1, 1}},
        {"translate", [](TQValueRef *x) { TQCanvasPathTranslate(x, -1, 5); }, {0, 6, 1, 1}},
        {"scale by one number", [&](TQValueRef *x) { TQCanvasPathScaleWithList(x, List({2})); }, {2, 2, 2, 2}},
        {"scale by two numbers", [&](TQValueRef *x) { TQCanvasPathScaleWithList(x, List({2, 3})); },
         {2, 3, 2, 3}},
        {"translate by a list", [&](TQValueRef *x) { TQCanvasPathTranslateWithList(x, List({-1, 5})); },
         {0, 6, 1, 1}},
        {"transform", [&](TQValueRef *x) { TQCanvasPathTransform(x, Transform({1, 0, 1, 1, 10, 0})); },
         {12, 1, 2, 1}},
    };
    TQValueRef t_square = nullptr;
    TQCanvasPathMakeWithRectangle(Rect(1, 1, 1, 1), &t_square);
    ASSERT_NE(Keep(t_square), nullptr);
    for (const auto &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        // The operation consumes the reference in t_path and leaves a new one there, so the square
        // is retained first and the result goes to Keep afterwards.
        TQValueRef t_path = TQValueRetain(t_square);
        t_case.map(&t_path);
        Keep(t_path);
        EXPECT_NE(t_path, t_square);
        ExpectBounds(t_path, t_case.bounds);
        // The original is measured again after each operation, since all the cases start from this
        // one shared value.
        ExpectBounds(t_square, {1, 1, 1, 1});
    }

    // A malformed list throws its error and leaves the path as it was.
    const struct
    {
        // Scaling takes one or two numbers but translation needs exactly two, so {1} is refused by
        // one and {2} accepted by the other. NAN in a list of the right length is refused with the
        // same message as a wrong length.
        std::function<void(TQValueRef *)> map;
        const char *error;
    } kErrorCases[] = {
        {[&](TQValueRef *x) { TQCanvasPathScaleWithList(x, List({1, 2, 3})); },
         "Scale parameter must be a list of 1 or 2 numbers."},
        {[&](TQValueRef *x) { TQCanvasPathScaleWithList(x, List({})); },
         "Scale parameter must be a list of 1 or 2 numbers."},
        {[&](TQValueRef *x) { TQCanvasPathTranslateWithList(x, List({1})); },
         "Translation parameter must be a list of 2 numbers."},
        {[&](TQValueRef *x) { TQCanvasPathTranslateWithList(x, List({1, NAN})); },
         "Translation parameter must be a list of 2 numbers."},
    };
    for (const auto &t_case : kErrorCases)
    {
        SCOPED_TRACE(t_case.error);
        TQValueRef t_path = TQValueRetain(t_square);
        t_case.map(&t_path);
        EXPECT_EQ(TakeError(), t_case.error);
        // The very same pointer must still be there. The release after it gives back the reference
        // retained for this case.
        EXPECT_EQ(t_path, t_square);
        TQValueRelease(t_path);
    }
}

TEST_F(CanvasPaths, InvalidGraphicsPathsMakeNoValueAndNoError)
{
    TQGPathRef t_spoilt = nullptr;
    ASSERT_TRUE(TQGPathCreateMutable(t_spoilt));
    // Adding null spoils the graphics path. No value can be made from it, and the false result is
    // the sole sign, so a caller cannot rely on a pending error.
    TQGPathAddPath(t_spoilt, nullptr);
    TQValueRef t_value = nullptr;
    EXPECT_FALSE(TQCanvasPathCreateWithPath(t_spoilt, t_value));
    EXPECT_EQ(t_value, nullptr);
    EXPECT_FALSE(TQErrorIsPending());
    TQGPathRelease(t_spoilt);
}

// Equal paths are one value; a path has no description.
TEST_F(CanvasPaths, EqualPathsAreInternedAndUndescribed)
{
    // Written with the same start corner and direction as the rectangle native uses, since the two
    // paths must hold identical segments to become one value.
    TQValueRef t_from_text = FromText("M1 2 L4 2 L4 6 L1 6 Z");
    TQValueRef t_rectangle = nullptr;
    TQCanvasPathMakeWithRectangle(Rect(1, 2, 3, 4), &t_rectangle);
    EXPECT_EQ(Keep(t_rectangle), t_from_text);
    EXPECT_EQ(TQValueHash(t_rectangle), TQValueHash(t_from_text));
    // Two of the same segments are not enough: a path that stops earlier is a different value.
    EXPECT_NE(FromText("M1 2 L4 2"), t_from_text);
    // Making a description is not supported for paths, and asking for one leaves no error pending.
    EXPECT_EQ(Describe(t_rectangle), "<no description>");
    EXPECT_FALSE(TQErrorIsPending());
}

}  // namespace
