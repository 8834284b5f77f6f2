/*
 * Checks rectangle, point, size and affine transform functions against hand-worked values, and the
 * incremental transform steps against concatenation. The tests share no state; small helpers
 * compare results field by field, floats within a tolerance and integers exactly. A transform {a,
 * b, c, d, tx, ty} maps a point to x' = a·x + c·y + tx and y' = b·x + d·y + ty, and the expected
 * numbers rest on that layout. Inputs are mostly small integers or binary fractions, so many
 * results can be compared without a tolerance.
 */
#include "graphics/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The default tolerance of 0 demands equal floats. Pass a larger one only where rounding is
// expected, as with the sine and cosine of a rotation.
void ExpectRect(TQGRectangle actual, TQGRectangle expected, float tolerance = 0.0f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectTransform(const TQGAffineTransform &actual, const TQGAffineTransform &expected, float tolerance)
{
    EXPECT_NEAR(actual.a, expected.a, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.c, expected.c, tolerance);
    EXPECT_NEAR(actual.d, expected.d, tolerance);
    EXPECT_NEAR(actual.tx, expected.tx, tolerance);
    EXPECT_NEAR(actual.ty, expected.ty, tolerance);
}

// Answers a bool instead of asserting, so that a caller can stream the failing rectangle into its
// own message.
bool SameIntegerRect(TQGIntegerRectangle p, TQGIntegerRectangle q)
{
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

// Without rotation the origin and size are mapped directly, so a mirror gives a negative width: 5
// becomes -5 at x = -10. A 90 degree turn sends (x, y) to (-y, x); the corners then span x from
// -15 to -10, and the result is a rectangle with positive sizes.
TEST(GraphicsGeometry, RectTransformMapsAxisAlignedDirectlyAndNormalisesRotated)
{
    ExpectRect(TQGRectApplyAffineTransform({10, 10, 5, 5}, TQGAffineTransformMakeScale(-1, 1)), {-10, 10, -5, 5});
    ExpectRect(TQGRectApplyAffineTransform({10, 10, 5, 5}, TQGAffineTransformMakeRotation(90)), {-15, 10, 5, 5}, 1e-5f);
    ExpectRect(TQGRectApplyAffineTransform({1, 2, 3, 4}, {2, 0, 0, 3, 10, 20}), {12, 26, 6, 12});
}

// The bound floors the near edges and ceils the far ones: 0.5 to 1.5 becomes 0 to 2, and -1.5 to
// -0.5 becomes -2 to 0. If either size is zero, both become zero and only the floored origin
// remains.
TEST(GraphicsGeometry, IntegerBounds)
{
    struct Case
    {
        TQGRectangle rect;
        TQGIntegerRectangle expected;
    } const t_cases[] = {
        {{0.5f, 0.5f, 1, 1}, {0, 0, 2, 2}},
        {{0.5f, 0.5f, 0, 3}, {0, 0, 0, 0}},
        {{-0.5f, -1.5f, 1, 1}, {-1, -2, 2, 2}},
        {{2, 3, 4, 5}, {2, 3, 4, 5}},
        {{1.25f, 7.5f, 3, 0}, {1, 7, 0, 0}},
    };
    for (const Case &t_case : t_cases)
    {
        TQGIntegerRectangle t_bound = TQGRectGetIntegerBound(t_case.rect);
        EXPECT_TRUE(SameIntegerRect(t_bound, t_case.expected))
            << t_case.rect.x << "," << t_case.rect.y << " gave " << t_bound.x << "," << t_bound.y << " " << t_bound.width
            << "x" << t_bound.height;
    }
    // Mapped first, then bounded.
    TQGIntegerRectangle t_mapped = TQGIntegerRectGetTransformedBound({1, 1, 2, 2}, TQGAffineTransformMakeScale(1.5f, 1.5f));
    // Scaling gives edges 1.5 and 4.5, which widen to 1 and 5, hence a size of 4.
    EXPECT_TRUE(SameIntegerRect(t_mapped, {1, 1, 4, 4}));
}

TEST(GraphicsGeometry, UnionIgnoresEmptyOperandsAndIntersectKeepsOrigin)
{
    ExpectRect(TQGRectUnion({0, 0, 0, 0}, {1, 2, 3, 4}), {1, 2, 3, 4});
    ExpectRect(TQGRectUnion({1, 2, 3, 4}, {0, 0, 0, 0}), {1, 2, 3, 4});
    ExpectRect(TQGRectUnion({0, 0, 1, 1}, {5, 5, 1, 2}), {0, 0, 6, 7});
    ExpectRect(TQGRectIntersect({0, 0, 10, 10}, {5, 2, 10, 3}), {5, 2, 5, 3});
    // Disjoint: nothing left, at the larger origin.
    ExpectRect(TQGRectIntersect({0, 0, 2, 2}, {5, 6, 1, 1}), {5, 6, 0, 0});

    // The integer version clamps each axis separately: x has no overlap and gets width 0, while y
    // still overlaps from 3 to 8 and keeps height 5.
    EXPECT_TRUE(SameIntegerRect(TQGIntegerRectIntersect({0, 0, 10, 10}, {20, 3, 5, 5}), {20, 3, 0, 5}));
    EXPECT_TRUE(SameIntegerRect(TQGIntegerRectIntersect({0, 0, 10, 10}, {-5, 3, 8, 100}), {0, 3, 3, 7}));
    // Edges past the 32-bit range do not wrap.
    EXPECT_TRUE(SameIntegerRect(TQGIntegerRectIntersect({INT32_MAX - 10, 0, 100, 10}, {INT32_MAX - 5, 0, 100, 10}),
                                {INT32_MAX - 5, 0, 95, 10}));
}

TEST(GraphicsGeometry, ConcatAppliesTheRightOperandFirst)
{
    // The point is scaled to (2, 2) and then moved to (12, 2). The opposite order would give x =
    // 22.
    TQGAffineTransform t_concat =
        TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(10, 0), TQGAffineTransformMakeScale(2, 2));
    TQGPoint t_point = TQGPointApplyAffineTransform({1, 1}, t_concat);
    EXPECT_EQ(t_point.x, 12);
    EXPECT_EQ(t_point.y, 2);

    TQGPoint t_rotated = TQGPointApplyAffineTransform({1, 0}, TQGAffineTransformMakeRotation(90));
    EXPECT_NEAR(t_rotated.x, 0, 1e-6);
    EXPECT_NEAR(t_rotated.y, 1, 1e-6);

    // A size takes only the linear part: 1·2 + 3·3 = 11 and 2·2 + 4·3 = 16. The translation of 100
    // must not show up.
    TQGSize t_size = TQGSizeApplyAffineTransform({2, 3}, {1, 2, 3, 4, 100, 100});
    EXPECT_EQ(t_size.width, 11);
    EXPECT_EQ(t_size.height, 16);
}

// Every pre and post step is the elementary transform multiplied on the
// matching side.
TEST(GraphicsGeometry, PreAndPostStepsMatchConcat)
{
    // The six entries all differ and none is zero, so a step multiplied on the wrong side changes
    // the result.
    const TQGAffineTransform m{1.5f, 0.25f, -0.5f, 2, 3, -4};
    struct Case
    {
        const char *name;
        TQGAffineTransform actual;
        TQGAffineTransform expected;
    } const t_cases[] = {
        {"post rotate", TQGAffineTransformPostRotate(m, 30), TQGAffineTransformConcat(TQGAffineTransformMakeRotation(30), m)},
        {"pre rotate", TQGAffineTransformPreRotate(m, 30), TQGAffineTransformConcat(m, TQGAffineTransformMakeRotation(30))},
        {"post translate", TQGAffineTransformPostTranslate(m, 5, 6), TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(5, 6), m)},
        {"pre translate", TQGAffineTransformPreTranslate(m, 5, 6), TQGAffineTransformConcat(m, TQGAffineTransformMakeTranslation(5, 6))},
        {"post scale", TQGAffineTransformPostScale(m, 2, 3), TQGAffineTransformConcat(TQGAffineTransformMakeScale(2, 3), m)},
        {"pre scale", TQGAffineTransformPreScale(m, 2, 3), TQGAffineTransformConcat(m, TQGAffineTransformMakeScale(2, 3))},
        {"post skew", TQGAffineTransformPostSkew(m, 0.5f, 0.25f), TQGAffineTransformConcat(TQGAffineTransformMakeSkew(0.5f, 0.25f), m)},
        {"pre skew", TQGAffineTransformPreSkew(m, 0.5f, 0.25f), TQGAffineTransformConcat(m, TQGAffineTransformMakeSkew(0.5f, 0.25f))},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        ExpectTransform(t_case.actual, t_case.expected, 1e-5f);
    }
}

TEST(GraphicsGeometry, InvertAndRectToRect)
{
    const TQGAffineTransform m{2, 1, -1, 3, 7, -2};
    // The determinant is 2·3 - 1·(-1) = 7, so the inverse holds rounded sevenths and needs a
    // tolerance. Both orders are tried because concatenation is not commutative.
    ExpectTransform(TQGAffineTransformConcat(m, TQGAffineTransformInvert(m)), TQGAffineTransformMakeIdentity(), 1e-6f);
    ExpectTransform(TQGAffineTransformConcat(TQGAffineTransformInvert(m), m), TQGAffineTransformMakeIdentity(), 1e-6f);

    // The fit scales by 2/4 and 2/8 and translates by 9.5 and 19.5. These are exact in binary, so
    // the comparison can be exact too.
    TQGAffineTransform t_fit = TQGAffineTransformMakeRectToRect({1, 2, 4, 8}, {10, 20, 2, 2});
    ExpectRect(TQGRectApplyAffineTransform({1, 2, 4, 8}, t_fit), {10, 20, 2, 2});
}

TEST(GraphicsGeometry, TransformFromPoints)
{
    // The origin and the two unit points expose the transform: they land on (4, 5), (6, 5.5) and
    // (3, 8), whose differences from the first are (2, 0.5) and (-1, 3).
    const TQGPoint t_source[3] = {{0, 0}, {1, 0}, {0, 1}};
    const TQGAffineTransform t_expected{2, 0.5f, -1, 3, 4, 5};
    TQGPoint t_destination[3];
    for (int i = 0; i < 3; i++)
        t_destination[i] = TQGPointApplyAffineTransform(t_source[i], t_expected);
    TQGAffineTransform t_found;
    ASSERT_TRUE(TQGAffineTransformFromPoints(t_source, t_destination, t_found));
    ExpectTransform(t_found, t_expected, 0);

    // Points on one line do not fix a transform, so the call must report failure.
    const TQGPoint t_collinear[3] = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(TQGAffineTransformFromPoints(t_collinear, t_destination, t_found));

    // Each triple holds the coefficients and constant of p·u + q·v + r = 0, which is why the
    // right-hand sides appear negated.
    const float a[3] = {1, 2, -5}, b[3] = {3, -1, -1};  // u + 2v = 5, 3u - v = 1
    float u = 0, v = 0;
    ASSERT_TRUE(TQGSolveLinearPair(a, b, u, v));
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 2);
    // The coefficients are twice those of a, so the determinant 1·4 - 2·2 is zero and there is no
    // single solution.
    const float c[3] = {2, 4, 1};
    EXPECT_FALSE(TQGSolveLinearPair(a, c, u, v));
}

TEST(GraphicsGeometry, CairoMatrixMapsPointsAlike)
{
    const TQGAffineTransform m{2, 1, -1, 3, 7, -2};
    cairo_matrix_t t_matrix = TQGAffineTransformToCairoMatrix(m);
    double x = 5, y = -3;
    cairo_matrix_transform_point(&t_matrix, &x, &y);
    // Both routes give (20, -6), for example 2·5 + (-1)·(-3) + 7 = 20.
    TQGPoint t_point = TQGPointApplyAffineTransform({5, -3}, m);
    EXPECT_EQ(x, t_point.x);
    EXPECT_EQ(y, t_point.y);
    ExpectTransform(TQGAffineTransformFromCairoMatrix(t_matrix), m, 0);
}

}  // namespace
