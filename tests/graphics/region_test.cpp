/*
 * Checks regions, which are sets of whole pixels held as rectangles, by listing those rectangles
 * through the iteration callback and comparing them with expected lists. The comparison depends on
 * order, so it also pins down how a region is split into bands from top to bottom and left to
 * right. Copies made by a call are handed to the Region holder, which destroys them at the end of
 * the test. The skewed case has no simple list to expect, so it is judged pixel by pixel by
 * mapping each centre back through the inverse transform.
 */
#include "graphics/region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Owns a region for one test.
struct Region
{
    TQGRegionRef region = nullptr;
    Region() { EXPECT_TRUE(TQGRegionCreate(region)); }
    // Takes over a region that a copy call has returned, so the caller must not destroy it as
    // well.
    explicit Region(TQGRegionRef adopted) : region(adopted) {}
    ~Region() { TQGRegionDestroy(region); }
    // Copying is ruled out because two holders would destroy the same region.
    Region(const Region &) = delete;
    Region &operator=(const Region &) = delete;
};

// Iteration callback whose context must be a vector of rectangles. It copies each one, so the list
// doesn't depend on the pointer after the callback returns.
bool Collect(void *context, const TQGIntegerRectangle *rect)
{
    static_cast<std::vector<TQGIntegerRectangle> *>(context)->push_back(*rect);
    return true;
}

std::vector<TQGIntegerRectangle> Rects(TQGRegionRef region)
{
    std::vector<TQGIntegerRectangle> t_rects;
    EXPECT_TRUE(TQGRegionIterate(region, Collect, &t_rects));
    return t_rects;
}

::testing::AssertionResult HasRects(TQGRegionRef region, const std::vector<TQGIntegerRectangle> &expected)
{
    // Rectangles are compared in walk order, so the same area split differently or listed in
    // another order counts as a mismatch.
    std::vector<TQGIntegerRectangle> t_rects = Rects(region);
    bool t_same = t_rects.size() == expected.size();
    // A difference in size makes the flag false before the loop starts, so the shorter list is
    // never indexed past its end.
    for (size_t i = 0; t_same && i < t_rects.size(); i++)
        t_same = t_rects[i].x == expected[i].x && t_rects[i].y == expected[i].y &&
                 t_rects[i].width == expected[i].width && t_rects[i].height == expected[i].height;
    if (t_same)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult t_failure = ::testing::AssertionFailure();
    // Lists what the region really holds, as EXPECT_TRUE would otherwise report little more than
    // false.
    t_failure << "rects:";
    for (const TQGIntegerRectangle &r : t_rects)
        t_failure << " {" << r.x << "," << r.y << "," << r.width << "," << r.height << "}";
    return t_failure;
}

// The right and bottom edges are exclusive, so a pixel on a shared edge belongs to one rectangle
// only. The region is walked afresh on each call, which is slow but fine at this size.
bool Contains(TQGRegionRef region, int32_t x, int32_t y)
{
    for (const TQGIntegerRectangle &r : Rects(region))
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
            return true;
    return false;
}

TEST(GraphicsRegion, EmptyRegionAndNullArguments)
{
    Region t_region;
    EXPECT_TRUE(TQGRegionIsEmpty(t_region.region));
    TQGIntegerRectangle t_bounds = TQGRegionGetBounds(t_region.region);
    EXPECT_EQ(t_bounds.width, 0);
    EXPECT_TRUE(HasRects(t_region.region, {}));

    // A null region counts as empty when queried, but the calls that change, copy or walk one
    // report failure.
    EXPECT_TRUE(TQGRegionIsEmpty(nullptr));
    EXPECT_FALSE(TQGRegionSetEmpty(nullptr));
    EXPECT_FALSE(TQGRegionAddRect(nullptr, {0, 0, 1, 1}));
    EXPECT_FALSE(TQGRegionAddRegion(t_region.region, nullptr));
    EXPECT_FALSE(TQGRegionIntersectRegion(nullptr, t_region.region));
    EXPECT_FALSE(TQGRegionSetRegion(t_region.region, nullptr));
    EXPECT_FALSE(TQGRegionOffset(nullptr, 1, 1));
    // Collect would write through its null context, so the region has to be refused before any
    // callback.
    EXPECT_FALSE(TQGRegionIterate(nullptr, Collect, nullptr));
    TQGRegionRef t_copy = nullptr;
    EXPECT_FALSE(TQGRegionCopy(nullptr, t_copy));
    EXPECT_FALSE(TQGRegionCopyWithTransform(nullptr, TQGAffineTransformMakeIdentity(), t_copy));
    TQGRegionDestroy(nullptr);
}

TEST(GraphicsRegion, UnionIsBandedTopToBottomLeftToRight)
{
    Region t_region;
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 0, 10, 10}));
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {5, 5, 10, 10}));
    // A rectangle with no area changes nothing.
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {50, 50, 0, 10}));
    // The overlap is split at each change of outline: rows 0 to 4 span x 0 to 10, rows 5 to 9 span
    // 0 to 15, and rows 10 to 14 span 5 to 15. No pixel is listed twice.
    EXPECT_TRUE(HasRects(t_region.region, {{0, 0, 10, 5}, {0, 5, 15, 5}, {5, 10, 10, 5}}));
    TQGIntegerRectangle t_bounds = TQGRegionGetBounds(t_region.region);
    EXPECT_EQ(t_bounds.x, 0);
    EXPECT_EQ(t_bounds.y, 0);
    EXPECT_EQ(t_bounds.width, 15);
    EXPECT_EQ(t_bounds.height, 15);
}

TEST(GraphicsRegion, IntersectOffsetSetAndCopy)
{
    Region t_region;
    ASSERT_TRUE(TQGRegionSetRect(t_region.region, {0, 0, 10, 10}));
    // Spans x 5 to 15 and y -5 to 5, so the part shared with the 10 by 10 square is x 5 to 10 and
    // y 0 to 5.
    ASSERT_TRUE(TQGRegionIntersectRect(t_region.region, {5, -5, 10, 10}));
    EXPECT_TRUE(HasRects(t_region.region, {{5, 0, 5, 5}}));
    ASSERT_TRUE(TQGRegionOffset(t_region.region, -5, 3));
    EXPECT_TRUE(HasRects(t_region.region, {{0, 3, 5, 5}}));

    Region t_other;
    // A column one pixel wide at x = 2. It cuts the 5 by 5 square at (0, 3) down to rows 3 to 7.
    ASSERT_TRUE(TQGRegionSetRect(t_other.region, {2, 0, 1, 100}));
    ASSERT_TRUE(TQGRegionIntersectRegion(t_region.region, t_other.region));
    EXPECT_TRUE(HasRects(t_region.region, {{2, 3, 1, 5}}));

    TQGRegionRef t_copy_ref = nullptr;
    ASSERT_TRUE(TQGRegionCopy(t_region.region, t_copy_ref));
    Region t_copy(t_copy_ref);
    // Empties the original after copying, to show that the copy doesn't share its contents.
    ASSERT_TRUE(TQGRegionSetEmpty(t_region.region));
    EXPECT_TRUE(TQGRegionIsEmpty(t_region.region));
    EXPECT_TRUE(HasRects(t_copy.region, {{2, 3, 1, 5}}));

    ASSERT_TRUE(TQGRegionSetRegion(t_region.region, t_other.region));
    EXPECT_TRUE(HasRects(t_region.region, {{2, 0, 1, 100}}));
    // The added region lies wholly inside the column, so the result stays one rectangle and isn't
    // cut into bands.
    ASSERT_TRUE(TQGRegionAddRegion(t_region.region, t_copy.region));
    EXPECT_TRUE(HasRects(t_region.region, {{2, 0, 1, 100}}));
}

bool StopAtFirst(void *context, const TQGIntegerRectangle *)
{
    ++*static_cast<int *>(context);
    return false;
}

TEST(GraphicsRegion, CallbackStopsTheWalk)
{
    Region t_region;
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 0, 1, 1}));
    // Set apart from the first so that the region keeps two rectangles. With just one, a walk that
    // ignored the stop request would pass unnoticed.
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 5, 1, 1}));
    int t_calls = 0;
    EXPECT_FALSE(TQGRegionIterate(t_region.region, StopAtFirst, &t_calls));
    EXPECT_EQ(t_calls, 1);
}

TEST(GraphicsRegion, AxisAlignedTransformMapsEachRectangle)
{
    Region t_region;
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 0, 3, 2}));
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {1, 2, 1, 1}));
    TQGRegionRef t_scaled_ref = nullptr;
    ASSERT_TRUE(TQGRegionCopyWithTransform(t_region.region, TQGAffineTransformMakeScale(2, 2), t_scaled_ref));
    Region t_scaled(t_scaled_ref);
    EXPECT_TRUE(HasRects(t_scaled.region, {{0, 0, 6, 4}, {2, 4, 2, 2}}));

    // Fractional edges grow outwards to whole pixels.
    TQGRegionRef t_shifted_ref = nullptr;
    // Maps x to 1.5x + 0.25. The edges 0 and 3 become 0.25 and 4.75 and grow to 0 and 5, while 1
    // and 2 become 1.75 and 3.25 and grow to 1 and 4.
    ASSERT_TRUE(TQGRegionCopyWithTransform(t_region.region, {1.5f, 0, 0, 1, 0.25f, 0}, t_shifted_ref));
    Region t_shifted(t_shifted_ref);
    EXPECT_TRUE(HasRects(t_shifted.region, {{0, 0, 5, 2}, {1, 2, 3, 1}}));

    // A flipped transform mirrors the region rather than losing it.
    TQGRegionRef t_mirrored_ref = nullptr;
    // Negative scales swap the edges: x 0 to 3 becomes -3 to 0, and y 0 to 2 becomes -4 to 0. The
    // small rectangle was below and is now on top, so it comes first in the list.
    ASSERT_TRUE(TQGRegionCopyWithTransform(t_region.region, TQGAffineTransformMakeScale(-1, -2), t_mirrored_ref));
    Region t_mirrored(t_mirrored_ref);
    EXPECT_TRUE(HasRects(t_mirrored.region, {{-2, -6, 1, 2}, {-3, -4, 3, 4}}));
}

TEST(GraphicsRegion, QuarterTurnIsExact)
{
    Region t_region;
    ASSERT_TRUE(TQGRegionSetRect(t_region.region, {0, 0, 4, 2}));
    TQGRegionRef t_turned_ref = nullptr;
    // The angle is in degrees, and a quarter turn takes (x, y) to (-y, x). A tiny rounding residue
    // in the cosine must not push an edge out into another row or column of pixels.
    ASSERT_TRUE(TQGRegionCopyWithTransform(t_region.region, TQGAffineTransformMakeRotation(90), t_turned_ref));
    Region t_turned(t_turned_ref);
    EXPECT_TRUE(HasRects(t_turned.region, {{-2, 0, 2, 4}}));
}

// Rotated and skewed copies hold exactly the pixels whose centres fall inside
// the mapped outline; centres within a hair of an edge are not judged.
TEST(GraphicsRegion, SkewedTransformCoversPixelCentres)
{
    // Two stacked rectangles form an L shape and a third stands apart, so the mapped outline has
    // an inner corner and a gap to get right.
    Region t_region;
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 0, 10, 5}));
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {0, 5, 6, 5}));
    ASSERT_TRUE(TQGRegionAddRect(t_region.region, {20, 0, 3, 3}));

    const TQGAffineTransform t_transforms[] = {
        TQGAffineTransformMakeRotation(45),
        TQGAffineTransformMakeRotation(-30),
        TQGAffineTransformConcat(TQGAffineTransformMakeTranslation(3.3f, -1.7f), TQGAffineTransformMakeSkew(0.4f, 0.1f)),
    };
    for (const TQGAffineTransform &t_transform : t_transforms)
    {
        TQGRegionRef t_copy_ref = nullptr;
        ASSERT_TRUE(TQGRegionCopyWithTransform(t_region.region, t_transform, t_copy_ref));
        Region t_copy(t_copy_ref);
        // Testing against upright rectangles in the source is simpler than testing against slanted
        // edges in the copy, so pixels are mapped back.
        TQGAffineTransform t_inverse = TQGAffineTransformInvert(t_transform);
        int t_inside = 0;
        for (int32_t y = -40; y < 40; y++)
            for (int32_t x = -40; x < 40; x++)
            {
                TQGPoint t_source = TQGPointApplyAffineTransform({x + 0.5f, y + 0.5f}, t_inverse);
                float sx = t_source.x, sy = t_source.y;
                // Distance to the nearest edge, positive inside and negative outside. It takes
                // right and bottom edges, not a width and height.
                auto t_distance_inside = [&](float left, float top, float right, float bottom) {
                    return std::min(std::min(sx - left, right - sx), std::min(sy - top, bottom - sy));
                };
                float t_depth = std::max({t_distance_inside(0, 0, 10, 5), t_distance_inside(0, 5, 6, 10),
                                          t_distance_inside(20, 0, 23, 3)});
                // Between the two stacked rectangles the outline has no edge.
                if (sx > 0.01f && sx < 5.99f && std::fabs(sy - 5) < 0.01f)
                    t_depth = 1;
                // Too close to an edge to call, since rounding in the inverse could put the centre
                // on either side.
                if (std::fabs(t_depth) < 1e-3f)
                    continue;
                bool t_expected = t_depth > 0;
                t_inside += t_expected;
                EXPECT_EQ(Contains(t_copy.region, x, y), t_expected) << "pixel " << x << "," << y;
            }
        // Guards against a check that passes because nothing was inside. The rectangles cover 50 +
        // 30 + 9 = 89 pixels, which a rotation preserves, and 70 leaves room for the centres
        // skipped above.
        EXPECT_GT(t_inside, 70);
    }
}

}  // namespace
