/*
 * Checks paths by reading back what they hold and comparing it with results worked out by hand.
 * The usual route is to build a path in the owning Path holder, walk it through a recording
 * callback into a list of steps, then compare a string of command letters and a list of end
 * points. Arcs are also sampled along their cubics, because letters and end points say nothing
 * about the bulge between them. The copying test handles raw references, where the order of
 * retain, copy and release decides who owns what. The closing tests fill small alpha surfaces and
 * compare them with shapes drawn by Cairo itself.
 */
#include "graphics/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// One callback from a walk. The points are held by value, so a step stays readable after the walk
// has returned.
struct Step
{
    TQGPathCommand command;
    std::vector<TQGPoint> points;
};

// Iteration callback whose context must be a std::vector<Step>. It returns true so that the walk
// carries on. A count of zero, as for a close or an end, gives an empty vector.
bool Record(void *context, TQGPathCommand command, const TQGPoint *points, uint32_t count)
{
    static_cast<std::vector<Step> *>(context)->push_back(Step{command, std::vector<TQGPoint>(points, points + count)});
    return true;
}

// Uses EXPECT rather than ASSERT because a function that returns a value can't use the fatal form.
// If the walk fails, the caller still gets the steps recorded so far.
std::vector<Step> Walk(TQGPathRef path)
{
    std::vector<Step> t_steps;
    EXPECT_TRUE(TQGPathIterate(path, Record, &t_steps));
    return t_steps;
}

// Commands as letters (M, L, C, Q, Z, E) for compact expectations.
std::string Shape(const std::vector<Step> &steps)
{
    // Letters are appended in walk order, so a closed triangle reads MLLZE. Comparing one string
    // checks the kind, the number and the order of the segments together.
    std::string t_shape;
    for (const Step &t_step : steps)
        switch (t_step.command)
        {
        case kTQGPathCommandMoveTo:
            t_shape += 'M';
            break;
        case kTQGPathCommandLineTo:
            t_shape += 'L';
            break;
        case kTQGPathCommandCubicCurveTo:
            t_shape += 'C';
            break;
        case kTQGPathCommandQuadCurveTo:
            t_shape += 'Q';
            break;
        case kTQGPathCommandCloseSubpath:
            t_shape += 'Z';
            break;
        case kTQGPathCommandEnd:
            t_shape += 'E';
            break;
        }
    return t_shape;
}

// Every point a step ends at, in order.
std::vector<TQGPoint> Ends(const std::vector<Step> &steps)
{
    // Closes and the end marker carry no points and add nothing here, so the list can be shorter
    // than the letter string: MLLLZE gives four points. For a curve, back() is the end point,
    // since the control points come before it.
    std::vector<TQGPoint> t_ends;
    for (const Step &t_step : steps)
        if (!t_step.points.empty())
            t_ends.push_back(t_step.points.back());
    return t_ends;
}

// The size check is fatal because the loop indexes both lists by the first one's length. It leaves
// only this helper, not the calling test. A tolerance of 0 demands exact equality.
void ExpectPoints(const std::vector<TQGPoint> &actual, const std::vector<TQGPoint> &expected, float tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); i++)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Owns a new mutable path for one test.
struct Path
{
    // Holds one reference, given up in the destructor. A test that hands this path to a call that
    // consumes a reference must retain it first, or it would be released twice.
    TQGPathRef path = nullptr;
    Path() { EXPECT_TRUE(TQGPathCreateMutable(path)); }
    ~Path() { TQGPathRelease(path); }
    // Copying is ruled out because two holders would each release the same single reference.
    Path(const Path &) = delete;
    Path &operator=(const Path &) = delete;
};

TEST(GraphicsPath, BuildersProduceTheirSegments)
{
    // Passed to every builder, though only the polygon and polyline cases read it. The lambdas
    // must stay free of captures to convert to plain function pointers, so shared data has to come
    // in as an argument.
    const TQGPoint t_triangle[3] = {{0, 0}, {4, 0}, {0, 3}};
    struct Case
    {
        const char *name;
        void (*build)(TQGPathRef, const TQGPoint *);
        // Arcs take one cubic for each quarter turn or part of one: 0 to 90 degrees gives one C, 0
        // to 180 gives two, and 45 to 405 gives four. An oval adds a close, while a plain arc
        // stays open.
        const char *shape;
        // One entry for each step that has points. Angles are in degrees: the ellipse about (10,
        // 20) with radii 4 and 2 starts at (14, 20), and turning it by 90 moves that start to (10,
        // 24). The full turn lists its starting point again at the end, because the last cubic
        // lands there.
        std::vector<TQGPoint> ends;
    } const t_cases[] = {
        {"rectangle", [](TQGPathRef p, const TQGPoint *) { TQGPathAddRectangle(p, {1, 2, 3, 4}); }, "MLLLZE",
         {{1, 2}, {4, 2}, {4, 6}, {1, 6}}},
        {"line", [](TQGPathRef p, const TQGPoint *) { TQGPathAddLine(p, {1, 1}, {2, 3}); }, "MLE", {{1, 1}, {2, 3}}},
        {"polygon", [](TQGPathRef p, const TQGPoint *t) { TQGPathAddPolygon(p, t, 3); }, "MLLZE", {{0, 0}, {4, 0}, {0, 3}}},
        {"polyline", [](TQGPathRef p, const TQGPoint *t) { TQGPathAddPolyline(p, t, 3); }, "MLLE", {{0, 0}, {4, 0}, {0, 3}}},
        {"segments",
         [](TQGPathRef p, const TQGPoint *) {
             TQGPathMoveTo(p, {1, 1});
             // A quadratic has one control point before its end and a cubic has two, so the
             // expected ends are (3, 1) and (6, 1).
             TQGPathQuadraticTo(p, {2, 0}, {3, 1});
             TQGPathCubicTo(p, {4, 2}, {5, 2}, {6, 1});
             TQGPathCloseSubpath(p);
             // Closing a subpath that is already closed must not show up as a second Z.
             TQGPathCloseSubpath(p);
         },
         "MQCZE", {{1, 1}, {3, 1}, {6, 1}}},
        // Unrotated ovals are exact conics; the walk hands them on as cubics.
        {"ellipse", [](TQGPathRef p, const TQGPoint *) { TQGPathAddEllipse(p, {10, 20}, {4, 2}, 0); }, "MCCCCZE",
         {{14, 20}, {10, 22}, {6, 20}, {10, 18}, {14, 20}}},
        {"rotated ellipse", [](TQGPathRef p, const TQGPoint *) { TQGPathAddEllipse(p, {10, 20}, {4, 2}, 90); }, "MCCCCZE",
         {{10, 24}, {8, 20}, {10, 16}, {12, 20}, {10, 24}}},
        {"rounded rectangle",
         [](TQGPathRef p, const TQGPoint *) { TQGPathAddRoundedRectangle(p, {0, 0, 10, 6}, {2, 1}); }, "MLCLCLCLCZE",
         {{0, 5}, {0, 1}, {2, 0}, {8, 0}, {10, 1}, {10, 5}, {8, 6}, {2, 6}, {0, 5}}},
        {"rounded rectangle, square corners",
         [](TQGPathRef p, const TQGPoint *) { TQGPathAddRoundedRectangle(p, {0, 0, 10, 6}, {0, 3}); }, "MLLLZE",
         {{0, 6}, {0, 0}, {10, 0}, {10, 6}}},
        {"rounded rectangle, negative radius",
         [](TQGPathRef p, const TQGPoint *) { TQGPathAddRoundedRectangle(p, {0, 0, 10, 6}, {-1, 3}); }, "E", {}},
        {"quarter arc", [](TQGPathRef p, const TQGPoint *) { TQGPathAddArc(p, {0, 0}, {5, 5}, 0, 0, 90); }, "MCE",
         {{5, 0}, {0, 5}}},
        {"arc of nothing", [](TQGPathRef p, const TQGPoint *) { TQGPathAddArc(p, {0, 0}, {5, 5}, 0, 30, 30); }, "E", {}},
        {"rotated arc of nothing", [](TQGPathRef p, const TQGPoint *) { TQGPathAddArc(p, {0, 0}, {5, 5}, 10, 30, 30); },
         "E", {}},
        {"half turn segment", [](TQGPathRef p, const TQGPoint *) { TQGPathAddSegment(p, {0, 0}, {5, 5}, 0, 0, 180); },
         "MCCZE", {{5, 0}, {0, 5}, {-5, 0}}},
        {"sector", [](TQGPathRef p, const TQGPoint *) { TQGPathAddSector(p, {1, 1}, {5, 5}, 0, 0, 90); }, "MLCZE",
         {{1, 1}, {6, 1}, {1, 6}}},
        {"rotated sector", [](TQGPathRef p, const TQGPoint *) { TQGPathAddSector(p, {1, 1}, {5, 5}, 360, 0, 90); },
         "MLCZE", {{1, 1}, {6, 1}, {1, 6}}},
        {"full circle off the quarter points",
         [](TQGPathRef p, const TQGPoint *) { TQGPathAddArc(p, {0, 0}, {5, 5}, 0, 45, 405); }, "MCCCCE",
         {{3.5355339f, 3.5355339f}, {-3.5355339f, 3.5355339f}, {-3.5355339f, -3.5355339f}, {3.5355339f, -3.5355339f},
          {3.5355339f, 3.5355339f}}},
        // A line after a close starts again at the closed subpath's start.
        {"line after close",
         [](TQGPathRef p, const TQGPoint *) {
             // The rectangle leaves a closed subpath that began at (1, 2). The line that follows
             // is therefore walked as a move to (1, 2) and then a line to (9, 9), which is where
             // the extra M in the expected string comes from.
             TQGPathAddRectangle(p, {1, 2, 3, 4});
             TQGPathLineTo(p, {9, 9});
         },
         "MLLLZMLE", {{1, 2}, {4, 2}, {4, 6}, {1, 6}, {1, 2}, {9, 9}}},
    };
    for (const Case &t_case : t_cases)
    {
        // Puts the case's name into each failure message, since all the cases fail on the same
        // source lines.
        SCOPED_TRACE(t_case.name);
        Path t_path;
        t_case.build(t_path.path, t_triangle);
        // Holds for the cases that add nothing as well: a negative corner radius or an arc of no
        // extent leaves the path empty but still valid.
        EXPECT_TRUE(TQGPathIsValid(t_path.path));
        std::vector<Step> t_steps = Walk(t_path.path);
        EXPECT_EQ(Shape(t_steps), t_case.shape);
        // The slack absorbs float rounding in the arc points, such as 5 * cos(45 degrees) =
        // 3.5355339.
        ExpectPoints(Ends(t_steps), t_case.ends, 1e-4f);
    }
}

// Points on each cubic standing for a circular quarter stay on the circle
// to within the usual approximation's error.
TEST(GraphicsPath, ArcCubicsFollowTheCircle)
{
    // Turning a circle leaves its outline unchanged, so the same check serves both angles. The
    // unturned one is stored as conics and converted by the walk, and 33 degrees covers the
    // rotated case.
    for (float t_rotation : {0.0f, 33.0f})
    {
        Path t_path;
        TQGPathAddEllipse(t_path.path, {0, 0}, {100, 100}, t_rotation);
        std::vector<Step> t_steps = Walk(t_path.path);
        // The opening move supplies the start of the first cubic, because a curve step lists only
        // its two control points and its end.
        TQGPoint t_from = t_steps[0].points[0];
        for (const Step &t_step : t_steps)
        {
            if (t_step.command != kTQGPathCommandCubicCurveTo)
                continue;
            const TQGPoint *c = t_step.points.data();
            // Samples the seven interior points from 1/8 to 7/8. The step is an exact binary
            // fraction, so no rounding can add or drop a sample.
            for (double t = 0.125; t < 1; t += 0.125)
            {
                double u = 1 - t;
                // The cubic Bezier formula with weights u^3, 3u^2t, 3ut^2 and t^3, worked in
                // double so that rounding stays far below the tolerance.
                double x = u * u * u * t_from.x + 3 * u * u * t * c[0].x + 3 * u * t * t * c[1].x + t * t * t * c[2].x;
                double y = u * u * u * t_from.y + 3 * u * u * t * c[0].y + 3 * u * t * t * c[1].y + t * t * t * c[2].y;
                // The centre is the origin, so hypot gives the radius directly. The usual cubic
                // for a quarter circle strays by about 0.027 percent, or 0.027 at radius 100,
                // which just fits within 0.03.
                EXPECT_NEAR(std::hypot(x, y), 100.0, 0.03) << "rotation " << t_rotation;
            }
            // Each cubic begins where the last one ended, so this must move on after the samples
            // are taken.
            t_from = c[2];
        }
    }
}

// Covers arcs given by their end point, radii and two flags: first the degenerate inputs, then the
// four flag combinations over one chord.
TEST(GraphicsPath, EndpointArcs)
{
    {
        SCOPED_TRACE("zero radius draws a line");
        Path t_path;
        TQGPathMoveTo(t_path.path, {1, 1});
        // One zero radius is enough for the straight line, even though the other is 5.
        TQGPathArcTo(t_path.path, {0, 5}, 0, false, false, {4, 5});
        EXPECT_EQ(Shape(Walk(t_path.path)), "MLE");
    }
    {
        SCOPED_TRACE("end at the current point adds nothing");
        Path t_path;
        TQGPathMoveTo(t_path.path, {1, 1});
        TQGPathArcTo(t_path.path, {5, 5}, 0, false, false, {1, 1});
        EXPECT_TRUE(TQGPathIsValid(t_path.path));
        TQGRectangle t_bounds;
        ASSERT_TRUE(TQGPathGetBoundingBox(t_path.path, t_bounds));
        // With nothing but the point (1, 1) in the path, the box has no width. A full turn of
        // radius 5 would have made it 10 wide.
        EXPECT_EQ(t_bounds.width, 0);
    }
    {
        SCOPED_TRACE("an empty path starts at the origin; small radii grow to half an ellipse");
        Path t_path;
        // The chord is 10 long, so the radius must be at least 5. Radii of 1 are scaled up to 5,
        // which puts the centre at (5, 0) and makes the arc a half turn of two cubics meeting at
        // (5, -5).
        TQGPathArcTo(t_path.path, {1, 1}, 0, false, true, {10, 0});
        std::vector<Step> t_steps = Walk(t_path.path);
        EXPECT_EQ(Shape(t_steps), "MCCE");
        ExpectPoints(Ends(t_steps), {{0, 0}, {5, -5}, {10, 0}}, 1e-4f);
    }
    // From (0, 0) to (10, 0) with radius 10: the sweep flag picks the side,
    // the large-arc flag the long way round.
    struct Case
    {
        bool large_arc;
        bool sweep;
        // The half chord is 5 and the radius 10, so the short arc spans 60 degrees and fits in one
        // cubic. The long one spans the other 300 and needs four.
        const char *shape;
        // The centre lies sqrt(100 - 25) = 8.660254 from the chord. The short arc therefore
        // reaches 10 - 8.660254 = 1.339746 and the long one 10 + 8.660254 = 18.660254. With the
        // sweep flag set, the arc lies on the negative y side.
        float extreme_y;  // the y reached furthest from the chord
    } const t_cases[] = {
        {false, true, "MCE", -1.3397460f},
        {false, false, "MCE", 1.3397460f},
        {true, true, "MCCCCE", -18.660254f},
        {true, false, "MCCCCE", 18.660254f},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(std::string("flags ") + (t_case.large_arc ? "large " : "small ") + (t_case.sweep ? "sweep" : "no sweep"));
        Path t_path;
        TQGPathMoveTo(t_path.path, {0, 0});
        TQGPathArcTo(t_path.path, {10, 10}, 0, t_case.large_arc, t_case.sweep, {10, 0});
        std::vector<Step> t_steps = Walk(t_path.path);
        EXPECT_EQ(Shape(t_steps), t_case.shape);
        // The approximation's extreme lies within its small error of the circle.
        float t_extreme = 0;
        // Matches the move to the origin above, from which the first cubic starts.
        TQGPoint t_from{0, 0};
        for (const Step &t_step : t_steps)
        {
            if (t_step.command != kTQGPathCommandCubicCurveTo)
                continue;
            // Both ends are sampled here, as the furthest point of the long arc falls where its
            // second and third cubics join. A step of 1/64 is exact in binary, so t does reach 1.
            for (double t = 0; t <= 1; t += 1.0 / 64)
            {
                double u = 1 - t;
                double y = u * u * u * t_from.y + 3 * u * u * t * t_step.points[0].y + 3 * u * t * t * t_step.points[1].y +
                           t * t * t * t_step.points[2].y;
                // Compares sizes but keeps the signed value, so an arc on the wrong side of the
                // chord fails too.
                if (std::fabs(y) > std::fabs(t_extreme))
                    t_extreme = float(y);
            }
            t_from = t_step.points[2];
        }
        EXPECT_NEAR(t_extreme, t_case.extreme_y, 0.01f);
        // The arc has to finish at the requested end point whichever way round it went.
        ExpectPoints({Ends(t_steps).back()}, {{10, 0}}, 1e-4f);
    }
}

TEST(GraphicsPath, BestFitArcContinuesTheIncomingLine)
{
    // Coming rightwards along y = 0, the smooth continuation to (10, 10)
    // with radius 10 is the quarter circle about (0, 10).
    Path t_path;
    TQGPathMoveTo(t_path.path, {-10, 0});
    // This line gives the arc its incoming direction, which is all that picks the circle here,
    // since the call takes no flags.
    TQGPathLineTo(t_path.path, {0, 0});
    TQGPathArcToBestFit(t_path.path, {10, 10}, 0, {10, 10});
    std::vector<Step> t_steps = Walk(t_path.path);
    // Fatal, because the code below indexes the third step and its control points.
    ASSERT_EQ(Shape(t_steps), "MLCE");
    const std::vector<TQGPoint> &c = t_steps[2].points;
    // The first control point continues the incoming direction.
    EXPECT_NEAR(c[0].y, 0, 1e-4);
    // A control point at y = 0 could also lie behind the start, which would be a sharp turn back.
    // A positive x rules that out.
    EXPECT_GT(c[0].x, 0);
    // The circle about (0, 10) is vertical at (10, 10), so the second control point must share the
    // end's x.
    EXPECT_NEAR(c[1].x, 10, 1e-4);
    ExpectPoints({c[2]}, {{10, 10}}, 1e-4f);
}

TEST(GraphicsPath, TangentArcRoundsTheCorner)
{
    Path t_path;
    TQGPathMoveTo(t_path.path, {0, 0});
    // The lines meet at a right angle at (10, 0), so the arc touches each of them one radius from
    // the corner: at (8, 0) on the way in and (10, 2) on the way out.
    TQGPathTangentArcTo(t_path.path, {10, 0}, {10, 10}, 2);
    std::vector<Step> t_steps = Walk(t_path.path);
    // The call draws the line up to the arc, the arc itself, and then a further line to its second
    // point, which explains the L after the C.
    ASSERT_EQ(Shape(t_steps), "MLCLE");
    ExpectPoints(Ends(t_steps), {{0, 0}, {8, 0}, {10, 2}, {10, 10}}, 1e-4f);
    // The arc bends inside the corner, about the centre (8, 2).
    for (const TQGPoint &t_control : t_steps[2].points)
    {
        // Together with the next check this keeps the control points in the quarter facing the
        // corner. An arc bulging the other way would cross x = 8 or y = 2.
        EXPECT_GE(t_control.x, 8 - 1e-4);
        EXPECT_LE(t_control.y, 2 + 1e-4);
    }
}

// Iteration callback that counts its calls in an int context and asks for a stop straight away.
bool StopAfterFirst(void *context, TQGPathCommand, const TQGPoint *, uint32_t)
{
    ++*static_cast<int *>(context);
    return false;
}

TEST(GraphicsPath, WalkSkipsWhatDrawsNothing)
{
    Path t_path;
    TQGPathMoveTo(t_path.path, {1, 1});
    // A move followed only by a close has no segment, so neither of the two shows up in the walk.
    TQGPathCloseSubpath(t_path.path);
    TQGPathMoveTo(t_path.path, {2, 2});
    // A line to the current point has no length and is dropped.
    TQGPathLineTo(t_path.path, {2, 2});
    TQGPathLineTo(t_path.path, {3, 3});
    // All three points equal the current point (3, 3), so this curve is dropped in the same way.
    // The close after it still belongs to the line from (2, 2).
    TQGPathCubicTo(t_path.path, {3, 3}, {3, 3}, {3, 3});
    TQGPathCloseSubpath(t_path.path);
    // A trailing move with nothing drawn after it is left out as well, so the walk ends with Z and
    // then E.
    TQGPathMoveTo(t_path.path, {7, 7});
    std::vector<Step> t_steps = Walk(t_path.path);
    EXPECT_EQ(Shape(t_steps), "MLZE");
    ExpectPoints(Ends(t_steps), {{2, 2}, {3, 3}}, 0);

    Path t_empty;
    EXPECT_EQ(Shape(Walk(t_empty.path)), "E");
    // Record would write through its null context, so this also relies on the null path being
    // refused before any callback runs.
    EXPECT_FALSE(TQGPathIterate(nullptr, Record, nullptr));

    int t_calls = 0;
    // A callback that returns false makes the whole walk return false. The count of 1 shows that
    // nothing follows it, not even the end marker.
    EXPECT_FALSE(TQGPathIterate(t_path.path, StopAfterFirst, &t_calls));
    EXPECT_EQ(t_calls, 1);
}

TEST(GraphicsPath, BoundsAndCurrentPoints)
{
    Path t_path;
    // Starts out as non-zero values, so the zero width below must have been written by the call.
    TQGRectangle t_bounds{1, 1, 1, 1};
    ASSERT_TRUE(TQGPathGetBoundingBox(t_path.path, t_bounds));
    EXPECT_EQ(t_bounds.width, 0);
    TQGPoint t_point;
    // An empty path has a bounding box but no current point.
    EXPECT_FALSE(TQGPathGetCurrentPoint(t_path.path, t_point));

    TQGPathMoveTo(t_path.path, {0, 0});
    // One point is not enough: a previous point needs a second one after it.
    EXPECT_FALSE(TQGPathGetPreviousPoint(t_path.path, t_point));
    TQGPathQuadraticTo(t_path.path, {5, -10}, {10, 0});
    ASSERT_TRUE(TQGPathGetBoundingBox(t_path.path, t_bounds));
    // Control points count.
    EXPECT_EQ(t_bounds.x, 0);
    // The curve itself rises only to y = -5 at its middle. The value of -10 comes from the control
    // point, so the box can be larger than what is drawn.
    EXPECT_EQ(t_bounds.y, -10);
    EXPECT_EQ(t_bounds.width, 10);
    EXPECT_EQ(t_bounds.height, 10);
    ASSERT_TRUE(TQGPathGetCurrentPoint(t_path.path, t_point));
    EXPECT_EQ(t_point.x, 10);
    ASSERT_TRUE(TQGPathGetPreviousPoint(t_path.path, t_point));
    // The previous point is the one stored before the last, here the control point (5, -10), not
    // the start of the segment.
    EXPECT_EQ(t_point.x, 5);
    EXPECT_FALSE(TQGPathGetBoundingBox(nullptr, t_bounds));
}

TEST(GraphicsPath, TransformMapsEveryPoint)
{
    Path t_path;
    TQGPathAddRectangle(t_path.path, {0, 0, 2, 1});
    // Scales x by 2 and y by 3, then shifts by (10, 20), so the corner (2, 1) lands on (14, 23).
    // The path is changed in place.
    ASSERT_TRUE(TQGPathTransform(t_path.path, {2, 0, 0, 3, 10, 20}));
    ExpectPoints(Ends(Walk(t_path.path)), {{10, 20}, {14, 20}, {14, 23}, {10, 23}}, 0);
    EXPECT_FALSE(TQGPathTransform(nullptr, TQGAffineTransformMakeIdentity()));
}

TEST(GraphicsPath, EqualityComparesSegmentsPointsAndWeights)
{
    Path p, q, r;
    TQGPathAddEllipse(p.path, {0, 0}, {5, 3}, 0);
    TQGPathAddEllipse(q.path, {0, 0}, {5, 3}, 0);
    // Differs from the first ellipse only in its vertical radius, so it has the same kinds of
    // segment and just the points tell them apart.
    TQGPathAddEllipse(r.path, {0, 0}, {5, 3.5f}, 0);
    EXPECT_TRUE(TQGPathIsEqual(p.path, q.path));
    EXPECT_TRUE(TQGPathIsEqual(p.path, p.path));
    EXPECT_FALSE(TQGPathIsEqual(p.path, r.path));
    EXPECT_FALSE(TQGPathIsEqual(p.path, nullptr));

    // The same end points by a different kind of segment differ.
    Path s, t;
    TQGPathMoveTo(s.path, {0, 0});
    TQGPathLineTo(s.path, {1, 1});
    TQGPathMoveTo(t.path, {0, 0});
    // The control point lies on the end point, so this draws the same straight line as the other
    // path. Equality still looks at the kind of segment, not at the outline.
    TQGPathQuadraticTo(t.path, {1, 1}, {1, 1});
    EXPECT_FALSE(TQGPathIsEqual(s.path, t.path));
}

TEST(GraphicsPath, CopiesFreezeAndShare)
{
    Path t_source;
    TQGPathAddRectangle(t_source.path, {0, 0, 1, 1});

    TQGPathRef t_frozen = nullptr;
    ASSERT_TRUE(TQGPathCopy(t_source.path, t_frozen));
    // A mutable source has to be duplicated, or later edits to it would show through the frozen
    // copy.
    EXPECT_NE(t_frozen, t_source.path);
    EXPECT_FALSE(TQGPathIsMutable(t_frozen));
    EXPECT_TRUE(TQGPathIsEqual(t_frozen, t_source.path));

    // A frozen path is its own copy.
    TQGPathRef t_again = nullptr;
    ASSERT_TRUE(TQGPathCopy(t_frozen, t_again));
    EXPECT_EQ(t_again, t_frozen);
    // Gives back the reference that the second copy handed out. The path lives on through the
    // first one.
    TQGPathRelease(t_again);

    // Editing a frozen path spoils it; transforming or rounding a corner
    // leaves it alone.
    TQGPathRef t_mutable = nullptr;
    // Taken before the frozen path is spoilt below, so it keeps a good rectangle for the ownership
    // checks further down.
    ASSERT_TRUE(TQGPathMutableCopy(t_frozen, t_mutable));
    EXPECT_TRUE(TQGPathIsMutable(t_mutable));
    EXPECT_FALSE(TQGPathTransform(t_frozen, TQGAffineTransformMakeScale(2, 2)));
    // This call reports no result, so the validity check after it is what shows that the path was
    // left alone.
    TQGPathTangentArcTo(t_frozen, {5, 5}, {9, 0}, 1);
    EXPECT_TRUE(TQGPathIsValid(t_frozen));
    TQGPathLineTo(t_frozen, {5, 5});
    EXPECT_FALSE(TQGPathIsValid(t_frozen));
    // Preset to a live path so that the null seen after the failed copy must come from the call.
    // No reference is taken, so there is none to release.
    TQGPathRef t_none = t_source.path;
    EXPECT_FALSE(TQGPathCopy(t_frozen, t_none));
    EXPECT_EQ(t_none, nullptr);
    TQGPathRelease(t_frozen);

    // A sole owner's path is frozen in place.
    TQGPathRef t_same = nullptr;
    // The mutable copy has a single reference, so no duplicate is needed. That reference passes to
    // the result, and the old name must not be released separately.
    ASSERT_TRUE(TQGPathCopyAndRelease(t_mutable, t_same));
    EXPECT_EQ(t_same, t_mutable);
    EXPECT_FALSE(TQGPathIsMutable(t_same));

    // A shared mutable path is copied and the caller's reference given up.
    TQGPathRetain(t_source.path);
    TQGPathRef t_copy = nullptr;
    ASSERT_TRUE(TQGPathCopyAndRelease(t_source.path, t_copy));
    EXPECT_NE(t_copy, t_source.path);
    EXPECT_TRUE(TQGPathIsMutable(t_source.path));
    EXPECT_TRUE(TQGPathIsEqual(t_copy, t_same));
    TQGPathRelease(t_copy);

    TQGPathRef t_mutable_copy = nullptr;
    // Consumes the frozen path's last reference, which is why only the new mutable copy is
    // released afterwards.
    ASSERT_TRUE(TQGPathMutableCopyAndRelease(t_same, t_mutable_copy));
    EXPECT_TRUE(TQGPathIsMutable(t_mutable_copy));
    TQGPathRelease(t_mutable_copy);

    TQGPathRelease(nullptr);
    EXPECT_EQ(TQGPathRetain(nullptr), nullptr);
}

TEST(GraphicsPath, AddPath)
{
    Path t_path;
    TQGPathAddRectangle(t_path.path, {0, 0, 1, 1});
    // Source and target are the same path. The result holds exactly two rectangles, so the
    // segments added by the call are not themselves picked up and added again.
    TQGPathAddPath(t_path.path, t_path.path);
    EXPECT_EQ(Shape(Walk(t_path.path)), "MLLLZMLLLZE");

    Path t_target;
    // A null source is an error that marks the target invalid. It isn't treated as an empty path.
    TQGPathAddPath(t_target.path, nullptr);
    EXPECT_FALSE(TQGPathIsValid(t_target.path));
    // Once spoilt, nothing more is added.
    TQGPathAddRectangle(t_target.path, {0, 0, 1, 1});
    EXPECT_TRUE(TQGPathIsEmpty(t_target.path));
}

TEST(GraphicsPath, Subpaths)
{
    Path t_path;
    TQGPathAddRectangle(t_path.path, {0, 0, 1, 1});
    TQGPathAddEllipse(t_path.path, {5, 5}, {1, 1}, 0);
    TQGPathAddLine(t_path.path, {7, 7}, {8, 8});

    struct Case
    {
        int32_t first, last;
        const char *shape;
    } const t_cases[] = {
        {0, 0, "MLLLZE"}, {1, 1, "MCCCCZE"}, {1, 5, "MCCCCZMLE"}, {2, 1, "E"}, {3, 9, "E"},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.first);
        // Receives a new mutable path that belongs to the caller, so each round has to release it.
        TQGPathRef t_subpaths = nullptr;
        ASSERT_TRUE(TQGPathGetSubpaths(t_path.path, t_case.first, t_case.last, t_subpaths));
        EXPECT_TRUE(TQGPathIsMutable(t_subpaths));
        EXPECT_EQ(Shape(Walk(t_subpaths)), t_case.shape);
        TQGPathRelease(t_subpaths);
    }
    // On a null source the output keeps its old value, unlike TQGPathCopy, which sets it to null.
    // The variable only borrows the pointer and is not released.
    TQGPathRef t_untouched = t_path.path;
    EXPECT_FALSE(TQGPathGetSubpaths(nullptr, 0, 0, t_untouched));
    EXPECT_EQ(t_untouched, t_path.path);
}

// An 8-bit alpha surface with its drawing state, for fills compared pixel by
// pixel.
struct AlphaSurface
{
    // Must stay ahead of the context. Members are built in order and destroyed in reverse, so the
    // surface exists before the context is created on it and outlasts it.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t *)> surface{
        cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 40), cairo_surface_destroy};
    std::unique_ptr<cairo_t, void (*)(cairo_t *)> context{cairo_create(surface.get()), cairo_destroy};
    // Borrowed from the owner above for shorter calls. It has to be declared after it, or it would
    // read a pointer that isn't set yet.
    cairo_t *cr = context.get();

    int At(int x, int y)
    {
        // Cairo may hold back drawing, so pending work is flushed before the bytes are read. Rows
        // are stepped by the stride, which may be wider than the image, and A8 has one byte per
        // pixel. The coordinates are not checked and must be within 0 to 39.
        cairo_surface_flush(surface.get());
        return cairo_image_surface_get_data(surface.get())[y * cairo_image_surface_get_stride(surface.get()) + x];
    }
    // The largest difference of coverage from the other's at any pixel.
    int WorstDifference(AlphaSurface &other)
    {
        int t_worst = 0;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++)
                t_worst = std::max(t_worst, std::abs(At(x, y) - other.At(x, y)));
        return t_worst;
    }
};

// Fills through Cairo: a pixel-aligned rectangle covers exactly its pixels,
// and an oval covers what Cairo's own arc covers.
TEST(GraphicsPath, DrawsThroughCairo)
{
    AlphaSurface t_drawn;
    Path t_rect;
    TQGPathAddRectangle(t_rect.path, {1, 2, 3, 4});
    TQGPathAppendToCairo(t_rect.path, t_drawn.cr);
    cairo_fill(t_drawn.cr);
    // Looks a little beyond the rectangle on all sides, so coverage spilling over an edge is
    // caught as well as a missing pixel. The rectangle covers columns 1 to 3 and rows 2 to 5.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(t_drawn.At(x, y), (x >= 1 && x < 4 && y >= 2 && y < 6) ? 255 : 0) << x << "," << y;

    AlphaSurface t_reference;
    cairo_arc(t_reference.cr, 20, 20, 15, 0, 2 * M_PI);
    cairo_fill(t_reference.cr);

    // Wipes the rectangle so the surface can be used again for the oval. The operator must go back
    // to OVER before the fill, since under CLEAR a fill would erase. The earlier cairo_fill has
    // already emptied Cairo's current path.
    cairo_set_operator(t_drawn.cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(t_drawn.cr);
    cairo_set_operator(t_drawn.cr, CAIRO_OPERATOR_OVER);
    Path t_oval;
    TQGPathAddEllipse(t_oval.path, {20, 20}, {15, 15}, 0);
    TQGPathAppendToCairo(t_oval.path, t_drawn.cr);
    cairo_fill(t_drawn.cr);
    // One step of coverage out of 255 is allowed, since the two outlines may be split into
    // slightly different curves.
    EXPECT_LE(t_drawn.WorstDifference(t_reference), 1);
}

// A corner rounded by a tangent arc fills as the same corner drawn with
// Cairo's own circle: nothing beyond the arc, everything inside it.
TEST(GraphicsPath, TangentArcFillsAsACircularCorner)
{
    AlphaSurface t_drawn;
    Path t_path;
    TQGPathMoveTo(t_path.path, {0, 0});
    // The corner is at (40, 0) with radius 20, so the arc runs from (20, 0) to (40, 20) about (20,
    // 20). The call then goes on to (40, 40), and only the left and bottom sides remain to be
    // drawn.
    TQGPathTangentArcTo(t_path.path, {40, 0}, {40, 40}, 20);
    TQGPathLineTo(t_path.path, {0, 40});
    TQGPathCloseSubpath(t_path.path);
    TQGPathAppendToCairo(t_path.path, t_drawn.cr);
    cairo_fill(t_drawn.cr);

    AlphaSurface t_reference;
    cairo_move_to(t_reference.cr, 0, 0);
    // Angles are in radians, from straight up to straight right. Cairo joins the current point to
    // the start of the arc by itself, which gives the top edge from (0, 0) to (20, 0).
    cairo_arc(t_reference.cr, 20, 20, 20, -M_PI / 2, 0);
    cairo_line_to(t_reference.cr, 40, 40);
    cairo_line_to(t_reference.cr, 0, 40);
    cairo_close_path(t_reference.cr);
    cairo_fill(t_reference.cr);

    // The centre of this pixel is about 26 from (20, 20), well outside the radius of 20. The next
    // one is about 14 away and so fully covered. These fixed points would catch an error shared by
    // both drawings.
    EXPECT_EQ(t_drawn.At(38, 1), 0);
    EXPECT_EQ(t_drawn.At(30, 10), 255);
    EXPECT_LE(t_drawn.WorstDifference(t_reference), 2);
}

}  // namespace
