/*
 * Draws into small bitmaps through the graphics context and checks the resulting pixels, mostly as
 * exact pictures. The tests cover fills, blending, clips, transforms, strokes, images, the clip
 * log and text. The fixture holds one context: Make creates it, Fill and the stroke calls draw on
 * it, and At and Picture read its memory back. A test that wants a fresh bitmap has to release the
 * old context before calling Make again. Pixels are premultiplied 32-bit values with alpha in the
 * top byte, so half-transparent red reads 0x7f7f0000.
 */
#include "graphics/context.h"

#include <gtest/gtest.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{

class ContextDrawingTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(TQGraphicsInitialize()); }
    void TearDown() override
    {
        // The context goes before the library is finalized. The pointer may be null here, when a
        // test released its context itself and cleared it.
        TQGContextRelease(context);
        TQGraphicsFinalize();
    }

    // Overwrites the pointer without releasing what it held. A failed assertion in here leaves
    // only this helper and does not end the calling test.
    void Make(int32_t width, int32_t height, bool has_alpha = true)
    {
        ASSERT_TRUE(TQGContextCreate(width, height, has_alpha, context));
    }

    // Rows are found through the stride, which is in bytes and may exceed width × 4. The
    // coordinates are not checked, so they must lie inside the bitmap.
    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t *t_row = static_cast<const uint8_t *>(TQGContextGetPixels(context)) + size_t(y) * TQGContextGetStride(context);
        uint32_t t_pixel;
        memcpy(&t_pixel, t_row + size_t(x) * 4, 4);
        return t_pixel;
    }

    // One character a pixel: '#' is colour, '.' is 0.
    std::string Picture(uint32_t colour) const
    {
        std::string t_picture;
        for (uint32_t y = 0; y < TQGContextGetHeight(context); y++)
        {
            for (uint32_t x = 0; x < TQGContextGetWidth(context); x++)
            {
                uint32_t t_pixel = At(x, y);
                // '?' marks a pixel that is neither the colour nor 0, so stray blending or
                // antialiasing breaks the comparison.
                t_picture += t_pixel == colour ? '#' : t_pixel == 0 ? '.' : '?';
            }
            t_picture += '\n';
        }
        return t_picture;
    }

    // Adds to whatever path is already open, and the fill then consumes the path.
    void Fill(TQGRectangle rect)
    {
        TQGContextAddRectangle(context, rect);
        EXPECT_TRUE(TQGContextFill(context));
    }

    TQGContext *context = nullptr;
};

// Channels may differ by one where Cairo rounds differently.
void ExpectNear(uint32_t actual, uint32_t expected, const char *what)
{
    // Goes channel by channel, since comparing whole pixels would turn a difference of one in
    // alpha into a huge number.
    for (int t_shift = 0; t_shift < 32; t_shift += 8)
    {
        int t_a = int((actual >> t_shift) & 0xff), t_e = int((expected >> t_shift) & 0xff);
        EXPECT_LE(std::abs(t_a - t_e), 1) << what << ": " << std::hex << actual << " vs " << expected;
    }
}

TQGImageRef MakeImage(uint32_t width, uint32_t height, const std::vector<uint32_t> &pixels, int32_t format)
{
    // The rows are packed. The cast is there because the raster's pointer is not const; the image
    // is made from a copy, so the vector need not outlive this call.
    TQGRaster t_raster = {format, width, height, width * 4, const_cast<uint32_t *>(pixels.data())};
    TQGImageRef t_image = nullptr;
    EXPECT_TRUE(TQGImageCreateWithRasterCopy(t_raster, t_image));
    return t_image;
}

TEST_F(ContextDrawingTest, FillsExactPixelsAndPremultiplies)
{
    Make(6, 4);
    TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    Fill(TQGRectangle{1, 1, 3, 2});
    EXPECT_EQ("......\n.###..\n.###..\n......\n", Picture(0xffff0000u));

    // Alpha 255 × 0.5 truncated is 127; the colour is stored premultiplied.
    TQGContextSetFillRGBAColor(context, 1, 1, 0, 1);
    TQGContextSetFillOpacity(context, 0.5f);
    // Copy mode stores the source as it is, so the pixel read back is the premultiplied paint
    // itself.
    TQGContextSetBlendMode(context, kTQGBlendModeCopy);
    Fill(TQGRectangle{5, 0, 1, 1});
    EXPECT_EQ(0x7f7f7f00u, At(5, 0));

    TQGContextSetFillOpacity(context, 1.0f);
    TQGContextSetFillRGBAColor(context, 1, 0.5f, 0, 0.5f);
    Fill(TQGRectangle{0, 3, 1, 1});
    // Alpha 0.5 gives 127, and green is half of that again, 63 or 0x3f.
    ExpectNear(At(0, 3), 0x7f7f3f00u, "half green at half alpha");
}

TEST_F(ContextDrawingTest, AntialiasingAndPatternOpacity)
{
    Make(4, 3);
    // Half a pixel either side: half coverage with antialiasing, the pixel
    // whose centre is inside without.
    TQGContextSetShouldAntialias(context, true);
    // The square spans x from 0.5 to 1.5 and covers half of pixel 0 and half of pixel 1.
    Fill(TQGRectangle{0.5f, 0, 1, 1});
    ExpectNear(At(0, 0), 0x80000000u, "left half");
    ExpectNear(At(1, 0), 0x80000000u, "right half");
    TQGContextSetShouldAntialias(context, false);
    // This one spans 2.6 to 3.6. The centre of pixel 2, at 2.5, lies outside and that of pixel 3,
    // at 3.5, inside.
    Fill(TQGRectangle{2.6f, 0, 1, 1});
    EXPECT_EQ(0u, At(2, 0));
    EXPECT_EQ(0xff000000u, At(3, 0));

    // A pattern's alpha is scaled by the opacity for fills and strokes alike.
    std::vector<uint32_t> t_red = {0xffff0000u};
    TQGImageRef t_image = MakeImage(1, 1, t_red, kTQGRasterFormatPremultiplied);
    TQGContextSetFillPattern(context, t_image, TQGAffineTransformMakeIdentity(), 0);
    TQGContextSetStrokePattern(context, t_image, TQGAffineTransformMakeIdentity(), 0);
    // The patterns still draw after this release, so the context keeps the image alive itself.
    TQGImageRelease(t_image);
    TQGContextSetFillOpacity(context, 0.5f);
    TQGContextSetStrokeOpacity(context, 0.5f);
    TQGContextSetStrokeWidth(context, 1);
    Fill(TQGRectangle{0, 1, 2, 1});
    // With width 1 the line at y = 2.5 covers exactly row 2, and it ends at x = 2, which leaves
    // pixel (2, 2) empty.
    TQGContextAddLine(context, TQGPoint{0, 2.5f}, TQGPoint{2, 2.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    ExpectNear(At(1, 1), 0x7f7f0000u, "pattern fill");
    ExpectNear(At(1, 2), 0x7f7f0000u, "pattern stroke");
    EXPECT_EQ(0u, At(2, 2));
}

TEST_F(ContextDrawingTest, FillWithoutPathOrPaint)
{
    Make(4, 4);
    // Filling with no path is a success that draws nothing, so callers need not check for a path
    // first.
    EXPECT_TRUE(TQGContextFill(context));
    TQGContextSetFillNone(context);
    TQGContextAddRectangle(context, TQGRectangle{0, 0, 4, 4});
    EXPECT_TRUE(TQGContextFill(context));
    // The path is consumed even when there is no paint; otherwise it would leak into the next
    // shape.
    EXPECT_EQ(nullptr, context->path);
    EXPECT_EQ(0u, At(1, 1));
    EXPECT_TRUE(TQGContextIsValid(context));
}

// Over half-transparent blue, an opaque red square on the left half: pixels
// outside the square never change, whatever the mode.
TEST_F(ContextDrawingTest, BlendModesChangeOnlyCoveredPixels)
{
    struct Case
    {
        int32_t mode;
        uint32_t inside;
    };
    // Blue has alpha 127 and opaque red goes on top. Source-in keeps red × 127 / 255, or 0x7f;
    // source-out keeps the remaining 128, or 0x80; destination-over puts those 128 parts of red
    // beneath the blue, which gives 0xff80007f.
    const Case kCases[] = {
        {kTQGBlendModeClear, 0x00000000u},           {kTQGBlendModeSourceOver, 0xffff0000u},
        {kTQGBlendModeSourceIn, 0x7f7f0000u},        {kTQGBlendModeSourceOut, 0x80800000u},
        {kTQGBlendModeSourceAtop, 0x7f7f0000u},      {kTQGBlendModeDestinationOver, 0xff80007fu},
        {kTQGBlendModeDestinationIn, 0x7f00007fu},   {kTQGBlendModeDestinationOut, 0x00000000u},
        {kTQGBlendModeDestinationAtop, 0xff80007fu}, {kTQGBlendModeXor, 0x80800000u},
        {kTQGBlendModeMultiply, 0xff800000u},
    };
    for (const Case &t_case : kCases)
    {
        // Each mode needs a fresh backdrop. On the first round the pointer is still null.
        TQGContextRelease(context);
        Make(8, 2);
        TQGContextSetFillRGBAColor(context, 0, 0, 1, 0.5f);
        Fill(TQGRectangle{0, 0, 8, 2});
        ASSERT_EQ(0x7f00007fu, At(6, 1));

        TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
        TQGContextSetBlendMode(context, t_case.mode);
        Fill(TQGRectangle{0, 0, 4, 2});
        std::string t_name = "mode " + std::to_string(t_case.mode);
        ExpectNear(At(1, 1), t_case.inside, t_name.c_str());
        // Some Cairo operators, source-in among them, also clear what lies outside the shape. This
        // pixel shows that the drawing was confined to the square.
        EXPECT_EQ(0x7f00007fu, At(6, 1)) << t_name;

        // Strokes go through the same rule.
        TQGContextSetStrokeRGBAColor(context, 1, 0, 0, 1);
        // A short line inside pixel (4, 0). The checks look at its neighbours, which must keep the
        // backdrop.
        TQGContextAddLine(context, TQGPoint{4, 0.5f}, TQGPoint{5, 0.5f});
        EXPECT_TRUE(TQGContextStroke(context));
        EXPECT_EQ(0x7f00007fu, At(6, 0)) << t_name;
        EXPECT_EQ(0x7f00007fu, At(4, 1)) << t_name;
    }
}

TEST_F(ContextDrawingTest, ClipsByRectanglePathAndRegion)
{
    Make(6, 6);
    TQGContextClipToRect(context, TQGRectangle{1, 1, 4, 4});
    // The first clip spans 1 to 5 both ways and the second x 2 to 8, y 0 to 3. Together they leave
    // x 2 to 5 and y 1 to 3.
    TQGContextClipToRect(context, TQGRectangle{2, 0, 6, 3});
    Fill(TQGRectangle{0, 0, 6, 6});
    EXPECT_EQ("......\n..###.\n..###.\n......\n......\n......\n", Picture(0xff000000u));

    // Replacing ignores what was clipped before; restore brings it back.
    ASSERT_TRUE(TQGContextSave(context));
    // Row 5 lies outside the earlier clip, so red can appear there only if the new rectangle
    // replaced it and did not intersect it.
    TQGContextSetClipToRect(context, TQGRectangle{0, 5, 2, 1});
    EXPECT_EQ(0.0f, TQGContextGetDeviceClipBounds(context).x);
    EXPECT_EQ(5.0f, TQGContextGetDeviceClipBounds(context).y);
    TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    Fill(TQGRectangle{0, 0, 6, 6});
    ASSERT_TRUE(TQGContextRestore(context));
    EXPECT_EQ(0xffff0000u, At(1, 5));
    TQGRectangle t_bounds = TQGContextGetDeviceClipBounds(context);
    EXPECT_EQ(2.0f, t_bounds.x);
    EXPECT_EQ(1.0f, t_bounds.y);
    EXPECT_EQ(3.0f, t_bounds.width);
    EXPECT_EQ(2.0f, t_bounds.height);

    // The current path clips with the fill rule and is consumed.
    TQGContextRelease(context);
    Make(5, 5);
    // Under the even-odd rule the inner square is covered twice and so counts as outside, which
    // leaves a frame. The same two rectangles would make a solid square under the winding rule.
    TQGContextSetFillRule(context, kTQGFillRuleEvenOdd);
    TQGContextAddRectangle(context, TQGRectangle{0, 0, 5, 5});
    TQGContextAddRectangle(context, TQGRectangle{1, 1, 3, 3});
    TQGContextClip(context);
    EXPECT_EQ(nullptr, context->path);
    Fill(TQGRectangle{0, 0, 5, 5});
    EXPECT_EQ("#####\n#...#\n#...#\n#...#\n#####\n", Picture(0xff000000u));
}

TEST_F(ContextDrawingTest, RegionInUserSpaceIsMappedThroughTheTransform)
{
    Make(8, 8);
    TQGRegionRef t_region = nullptr;
    ASSERT_TRUE(TQGRegionCreate(t_region));
    // In user units x runs 1 to 3 and y 1 to 2. Scaled by 2, the clip covers device x 2 to 6 and y
    // 2 to 4.
    ASSERT_TRUE(TQGRegionSetRect(t_region, TQGIntegerRectangleMake(1, 1, 2, 1)));
    TQGContextScaleCTM(context, 2, 2);
    TQGContextClipToRegion(context, t_region);
    // The bounds come back in user units, so they match the region and not the doubled pixels.
    TQGRectangle t_user = TQGContextGetClipBounds(context);
    EXPECT_EQ(1.0f, t_user.x);
    EXPECT_EQ(1.0f, t_user.y);
    EXPECT_EQ(2.0f, t_user.width);
    EXPECT_EQ(1.0f, t_user.height);
    Fill(TQGRectangle{0, 0, 4, 4});
    EXPECT_EQ("........\n........\n..####..\n..####..\n........\n........\n........\n........\n",
              Picture(0xff000000u));

    // A device region ignores the transform.
    TQGContextSetClipToDeviceRegion(context, t_region);
    TQGContextSetFillRGBAColor(context, 1, 0, 0, 1);
    Fill(TQGRectangle{0, 0, 4, 4});
    EXPECT_EQ(0xffff0000u, At(1, 1));
    EXPECT_EQ(0xffff0000u, At(2, 1));
    EXPECT_EQ(0u, At(3, 1));
    TQGRegionDestroy(t_region);
}

TEST_F(ContextDrawingTest, SingularTransformDrawsNothingAndClipBoundsAreEmpty)
{
    Make(4, 4);
    ASSERT_TRUE(TQGContextSave(context));
    // A scale of 0 has no inverse. Cairo itself goes into a lasting error state when given such a
    // matrix, so the context has to keep it away and skip the drawing.
    TQGContextScaleCTM(context, 0, 0);
    Fill(TQGRectangle{0, 0, 4, 4});
    TQGRectangle t_bounds = TQGContextGetClipBounds(context);
    EXPECT_EQ(0.0f, t_bounds.width);
    EXPECT_EQ(0.0f, t_bounds.height);
    EXPECT_TRUE(TQGContextIsValid(context));
    ASSERT_TRUE(TQGContextRestore(context));
    // Drawing works again after the restore, which proves that the singular matrix left no damage
    // behind.
    Fill(TQGRectangle{0, 0, 1, 1});
    EXPECT_EQ(0xff000000u, At(0, 0));
    EXPECT_EQ(0u, At(1, 1));
}

TEST_F(ContextDrawingTest, TransformOperations)
{
    Make(1, 1);
    // The angle is in degrees: 90 gives cosine 0 and sine 1. The small tolerance allows for float
    // rounding of the cosine.
    TQGContextRotateCTM(context, 90);
    TQGAffineTransform t_rotated = TQGContextGetDeviceTransform(context);
    EXPECT_NEAR(0.0f, t_rotated.a, 1e-6f);
    EXPECT_NEAR(1.0f, t_rotated.b, 1e-6f);
    EXPECT_NEAR(-1.0f, t_rotated.c, 1e-6f);

    // Concatenation applies the new transform first.
    TQGContextSetCTM(context, TQGAffineTransformMakeScale(2, 2));
    TQGContextConcatCTM(context, TQGAffineTransformMakeTranslation(3, 4));
    TQGAffineTransform t_matrix = TQGContextGetDeviceTransform(context);
    // The point 0 is moved to (3, 4) and then doubled to (6, 8). The other order would leave the
    // offset at (3, 4).
    EXPECT_EQ(6.0f, t_matrix.tx);
    EXPECT_EQ(8.0f, t_matrix.ty);
}

TEST_F(ContextDrawingTest, HairlinesAreOneDevicePixelWhateverTheScale)
{
    Make(10, 5);
    TQGContextSetStrokeRGBAColor(context, 0, 0, 1, 1);
    TQGContextScaleCTM(context, 4, 4);
    // No width is set, so this is a hairline. Times 4 it runs from x = 1 to 8 at y = 2.5, which is
    // seven pixels of row 2 and not a band four rows thick.
    TQGContextAddLine(context, TQGPoint{0.25f, 0.625f}, TQGPoint{2.0f, 0.625f});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("..........\n..........\n.#######..\n..........\n..........\n", Picture(0xff0000ffu));

    // Dashes of a hairline are in user units; a non-uniform scale strokes
    // in device space.
    TQGContextRelease(context);
    Make(12, 3);
    TQGContextSetStrokeRGBAColor(context, 0, 0, 1, 1);
    const float kDashes[] = {1, 1};
    // At scale 3 a dash of one unit is 3 pixels, giving "###..." along row 1, where y = 0.5 lands
    // at 1.5.
    ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, kDashes, 2));
    TQGContextScaleCTM(context, 3, 3);
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{4, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    TQGContextSetStrokeDashes(context, 0, nullptr, 0);
    // Multiplies onto the scale already set, making it 3 by 1.5. The line now lies at y = 0.75, in
    // row 0, and is solid as the dashes were just removed.
    TQGContextScaleCTM(context, 1, 0.5f);
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{4, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("############\n###...###...\n............\n", Picture(0xff0000ffu));
}

TEST_F(ContextDrawingTest, StrokesWithWidthJoinsAndDashes)
{
    Make(8, 8);
    TQGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
    TQGContextSetStrokeWidth(context, 2);
    TQGContextSetStrokeJoinStyle(context, kTQGJoinStyleMiter);
    // At a right angle the miter is about 1.41 times the width, well under 10, so the corners stay
    // square and are not cut off.
    TQGContextSetStrokeMiterLimit(context, 10);
    // Width 2 reaches one pixel to either side of the outline: the outer edge runs from 1 to 7 and
    // a 2 × 2 hole is left in the middle.
    TQGContextAddRectangle(context, TQGRectangle{2, 2, 4, 4});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("........\n.######.\n.######.\n.##..##.\n.##..##.\n.######.\n.######.\n........\n",
              Picture(0xff000000u));

    // An odd list is repeated once: 2 on, 3 off, 5 on, 2 off, 3 on, 5 off.
    TQGContextRelease(context);
    Make(20, 1);
    TQGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
    TQGContextSetStrokeWidth(context, 1);
    const float kDashes[] = {2, 3, 5};
    // The three lengths add up to 10, and the repeat with on and off swapped makes a period of 20,
    // the width of the bitmap.
    ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, kDashes, 3));
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{20, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("##...#####..###.....\n", Picture(0xff000000u));

    // No lengths: solid.
    ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, nullptr, 0));
    TQGContextSetStrokeRGBAColor(context, 1, 0, 0, 1);
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{20, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("####################\n", Picture(0xffff0000u));

    // Past a million dashes the line is stroked solid, as Skia gives up
    // dashing there (Cairo would step through them all).
    const float kFine[] = {2, 2};
    ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, kFine, 2));
    TQGContextSetStrokeRGBAColor(context, 0, 0, 1, 1);
    // One dash every 4 units over 5 million units is 1.25 million dashes, past the limit.
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{5e6f, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    EXPECT_EQ("####################\n", Picture(0xff0000ffu));
    // Three quarters of a million are still dashes.
    TQGContextSetStrokeRGBAColor(context, 1, 0, 0, 1);
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{3e6f, 0.5f});
    ASSERT_TRUE(TQGContextStroke(context));
    // The '?' gaps are the blue left by the stroke before, so the picture shows red dashes with
    // nothing drawn between them.
    EXPECT_EQ("##??##??##??##??##??\n", Picture(0xffff0000u));

    // Dashes that cannot be drawn fail the set-up and keep the path.
    const float kNegative[] = {2, -1};
    // Setting a negative length succeeds; it is the stroke that fails. From then on the context is
    // invalid.
    ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, kNegative, 2));
    TQGContextAddLine(context, TQGPoint{0, 0.5f}, TQGPoint{20, 0.5f});
    EXPECT_FALSE(TQGContextStroke(context));
    EXPECT_FALSE(TQGContextIsValid(context));
    // A successful stroke would have consumed the path, but here it failed before drawing.
    EXPECT_NE(nullptr, context->path);
}

// Each dash is a shape of its own, as wide as the pen: past the work limit
// (dashes times the width in device pixels) a stroke is drawn solid.
TEST_F(ContextDrawingTest, DashWorkIsBoundedByDashesTimesWidth)
{
    struct Case
    {
        const char *name;
        float width;
        float scale;
        double dashes;
        bool dashed;
    };
    // The products of dashes and device width lie on both sides of the limit: 9000 × 1000 is
    // within and 11000 × 1000 is past. 500 at scale 2 counts as 1000, so it is past as well.
    const Case kCases[] = {
        {"hairline, many", 0, 1, 900000, true},
        {"narrow, many", 1, 1, 900000, true},
        {"wide, within", 1000, 1, 9000, true},
        {"wide, past", 1000, 1, 11000, false},
        // The width counts in device pixels: 1000 again.
        {"scaled wide, past", 500, 2, 11000, false},
        {"scaled narrow, within", 1, 2, 900000, true},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQGContextRelease(context);
        Make(16, 1);
        TQGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
        TQGContextSetStrokeWidth(context, t_case.width);
        TQGContextSetStrokeCapStyle(context, kTQGCapStyleRound);
        const float kDashes[] = {2, 2};
        ASSERT_TRUE(TQGContextSetStrokeDashes(context, 0, kDashes, 2));
        TQGContextScaleCTM(context, t_case.scale, t_case.scale);
        // One dash every 4 user units.
        TQGContextAddLine(context, TQGPoint{0, 0.5f / t_case.scale}, TQGPoint{float(4 * t_case.dashes), 0.5f / t_case.scale});
        ASSERT_TRUE(TQGContextStroke(context));

        // A hairline has width 0 but is drawn one pixel wide, so it is counted as 1; with 0 the
        // product would let through an unlimited number of dashes.
        double t_width = std::max(1.0, double(t_case.width) * t_case.scale);
        if (t_case.dashed)
        {
            // dash_segments is what the context counted for its last stroke. A difference of 2
            // allows for rounding at the ends of a very long float line.
            EXPECT_NEAR(double(context->dash_segments), t_case.dashes, 2.0);
            EXPECT_LE(double(context->dash_segments) * t_width, kTQGDashWorkLimit);
        }
        else
        {
            // A stroke drawn solid leaves the count at 0, which tells it apart from a dashed one
            // even when the pixels look the same.
            EXPECT_EQ(context->dash_segments, 0u);
            EXPECT_GT(t_case.dashes * t_width, kTQGDashWorkLimit);
        }
        if (t_case.width >= 500)
        {
            // Round caps of a wide pen cover the gaps whether dashed or not;
            // butt caps show the dashes.
            TQGContextSetStrokeCapStyle(context, kTQGCapStyleButt);
            // The stroke above consumed the path, so the same line is built again for the second
            // picture.
            TQGContextAddLine(context, TQGPoint{0, 0.5f / t_case.scale}, TQGPoint{float(4 * t_case.dashes), 0.5f / t_case.scale});
            // The bitmap has one row, so one stride of bytes clears it completely. Without this
            // the solid pixels from the round caps would fill the gaps.
            std::memset(TQGContextGetPixels(context), 0, TQGContextGetStride(context));
            ASSERT_TRUE(TQGContextStroke(context));
            const char *t_expected = !t_case.dashed ? "################\n"
                                     : t_case.scale == 1 ? "##..##..##..##..\n"
                                                         : "####....####....\n";
            EXPECT_EQ(t_expected, Picture(0xff000000u));
        }
    }
}

// Past Cairo's fixed-point range a wide stroke's outline would wrap around and
// cover nothing.
TEST_F(ContextDrawingTest, VeryWideStrokesCoverWhatTheyReach)
{
    struct Case
    {
        float width;
        int32_t cap;
        uint32_t covered;
    };
    // Butt caps end at the line's ends (x = 2 and x = 10); the others cover all.
    const Case kCases[] = {
        {1e6f, kTQGCapStyleButt, 128},         {16777216.0f, kTQGCapStyleButt, 128},
        {1e9f, kTQGCapStyleButt, 128},         {16777216.0f, kTQGCapStyleRound, 256},
        {1e9f, kTQGCapStyleRound, 256},        {1e9f, kTQGCapStyleSquare, 256},
    };
    for (const Case &t_case : kCases)
    {
        TQGContextRelease(context);
        Make(16, 16);
        TQGContextSetStrokeRGBAColor(context, 1, 0, 0, 1);
        TQGContextSetStrokeWidth(context, t_case.width);
        TQGContextSetStrokeCapStyle(context, t_case.cap);
        TQGContextSetStrokeJoinStyle(context, kTQGJoinStyleRound);
        // Under a scale the limit is in device pixels.
        TQGContextScaleCTM(context, 2, 0.5f);
        TQGContextAddLine(context, TQGPoint{1, 10}, TQGPoint{5, 10});
        ASSERT_TRUE(TQGContextStroke(context));
        uint32_t t_covered = 0;
        for (uint32_t y = 0; y < 16; y++)
            for (uint32_t x = 0; x < 16; x++)
                t_covered += At(x, y) == 0xffff0000u ? 1 : 0;
        EXPECT_EQ(t_case.covered, t_covered) << t_case.width << " cap " << t_case.cap;
    }
}

TEST_F(ContextDrawingTest, StippledFillCoversEveryOtherPixel)
{
    Make(4, 3);
    TQGContextSetFillStyle(context, kTQGPaintStyleStippled);
    Fill(TQGRectangle{0, 0, 4, 3});
    // The pixels where x + y is odd are painted and the others are left untouched, not cleared.
    EXPECT_EQ(".#.#\n#.#.\n.#.#\n", Picture(0xff000000u));
}

TEST_F(ContextDrawingTest, PathBuildingRules)
{
    Make(4, 4);
    EXPECT_TRUE(TQGContextMoveTo(context, TQGPoint{0, 0}));
    EXPECT_TRUE(TQGContextLineTo(context, TQGPoint{3, 0}));
    EXPECT_TRUE(TQGContextAddDot(context, TQGPoint{1, 1}));
    TQGPathRef t_copy = nullptr;
    ASSERT_TRUE(TQGContextCopyPath(context, t_copy));
    TQGRectangle t_box;
    ASSERT_TRUE(TQGPathGetBoundingBox(t_copy, t_box));
    EXPECT_EQ(3.0f, t_box.width);
    // The line lies at y = 0 and the dot at y = 1, so the extra 0.25 is the dot's own extent: it
    // is a small shape and not a bare point.
    EXPECT_EQ(1.25f, t_box.height);
    TQGPathRelease(t_copy);

    // Beginning a path while one is open is a usage error.
    TQGContextBeginPath(context);
    EXPECT_FALSE(TQGContextIsValid(context));
}

TEST_F(ContextDrawingTest, ImagesAreDrawnWithoutFilteringWhenTheyLandOnWholePixels)
{
    const uint32_t A = 0xffff0000u, B = 0xff0000ffu;
    std::vector<uint32_t> t_pixels;
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 10; x++)
            t_pixels.push_back(((x + y) & 1) != 0 ? A : B);
    TQGImageRef t_image = MakeImage(10, 10, t_pixels, kTQGRasterFormatPremultiplied);

    struct Case
    {
        TQGAffineTransform ctm;
        TQGRectangle destination;
        int32_t filter;
        uint32_t x;
        uint32_t y;
    };
    // In the first case the offsets add up to (2 + 5, 3 + 5) = (7, 8). In the second, 10.2 pixels
    // is close enough to the image's 10 to be drawn unscaled, although high filtering is asked
    // for.
    const Case kCases[] = {
        {TQGAffineTransformMakeTranslation(2, 3), {5, 5, 10, 10}, kTQGImageFilterMedium, 7, 8},
        {TQGAffineTransformMakeIdentity(), {0, 0, 10.2f, 10.2f}, kTQGImageFilterHigh, 0, 0},
    };
    for (const Case &t_case : kCases)
    {
        TQGContextRelease(context);
        Make(20, 20);
        TQGContextSetCTM(context, t_case.ctm);
        ASSERT_TRUE(TQGContextDrawImage(context, t_image, t_case.destination, t_case.filter));
        for (uint32_t y = 0; y < 10; y++)
            for (uint32_t x = 0; x < 10; x++)
                ASSERT_EQ(t_pixels[y * 10 + x], At(x + t_case.x, y + t_case.y)) << x << "," << y;
        // The pixel just past the image stays empty, so the 10.2 case did not spill into an
        // eleventh column.
        EXPECT_EQ(0u, At(t_case.x + 10, t_case.y));
    }

    // Scaled with filtering, neighbouring colours blend.
    TQGContextRelease(context);
    Make(20, 20);
    // Ten pixels spread over 15 cannot land on whole pixels, so this time the filter has to run.
    ASSERT_TRUE(TQGContextDrawImage(context, t_image, TQGRectangle{0, 0, 15, 15}, kTQGImageFilterMedium));
    bool t_blended = false;
    for (uint32_t x = 0; x < 15; x++)
        t_blended = t_blended || (At(x, 5) != A && At(x, 5) != B);
    EXPECT_TRUE(t_blended);
    TQGImageRelease(t_image);
}

TEST_F(ContextDrawingTest, ImageOpacityRectOfImageAndAlphaOnlyImages)
{
    Make(6, 2);
    std::vector<uint32_t> t_pixels = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};
    TQGImageRef t_image = MakeImage(4, 1, t_pixels, kTQGRasterFormatPremultiplied);
    // Source (1, 0, 2, 1) stretched over four pixels, nothing sampled from
    // outside it.
    ASSERT_TRUE(TQGContextDrawRectOfImage(context, t_image, TQGRectangle{1, 0, 2, 1}, TQGRectangle{0, 0, 4, 1}, 0));
    EXPECT_EQ(0xff00ff00u, At(0, 0));
    EXPECT_EQ(0xff00ff00u, At(1, 0));
    EXPECT_EQ(0xff0000ffu, At(2, 0));
    EXPECT_EQ(0xff0000ffu, At(3, 0));
    EXPECT_EQ(0u, At(4, 0));

    // The state's opacity is the alpha of colour images.
    TQGContextSetOpacity(context, 0.5f);
    ASSERT_TRUE(TQGContextDrawImage(context, t_image, TQGRectangle{0, 1, 4, 1}, 0));
    // Red at opacity 0.5 is premultiplied, so both alpha and red are 127.
    EXPECT_EQ(0x7f7f0000u, At(0, 1));
    TQGImageRelease(t_image);

    // An alpha-only image takes the fill paint and ignores the opacity.
    std::vector<uint8_t> t_alpha = {255, 128, 0, 0};
    // The width is 2 but the stride is 4, so the last two bytes are padding. The raster refers to
    // t_alpha, which has to live until the draw is done.
    TQGRaster t_raster = {kTQGRasterFormatAlphaOnly, 2, 1, 4, t_alpha.data()};
    TQGContextSetFillRGBAColor(context, 0, 1, 0, 1);
    ASSERT_TRUE(TQGContextDrawPixels(context, t_raster, TQGRectangle{4, 0, 2, 1}, 0));
    // The opacity of 0.5 is still set, yet full coverage gives fully opaque green.
    EXPECT_EQ(0xff00ff00u, At(4, 0));
    ExpectNear(At(5, 0), 0x80008000u, "half coverage");
    EXPECT_TRUE(TQGContextIsValid(context));
}

TEST_F(ContextDrawingTest, NinePartKeepsCornersAndStretchesTheRest)
{
    // 6 × 6: corners 2 × 2 of C, edges E, centre M.
    const uint32_t C = 0xffff0000u, E = 0xff00ff00u, M = 0xff0000ffu;
    // Flat colours for each part make any sampling across a border visible as a mixed colour.
    std::vector<uint32_t> t_pixels;
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++)
        {
            bool t_x_edge = x < 2 || x >= 4, t_y_edge = y < 2 || y >= 4;
            t_pixels.push_back(t_x_edge && t_y_edge ? C : t_x_edge || t_y_edge ? E : M);
        }
    TQGImageRef t_image = MakeImage(6, 6, t_pixels, kTQGRasterFormatPremultiplied);
    Make(10, 10);
    // The centre is rounded inward to (2, 2)-(4, 4).
    ASSERT_TRUE(TQGContextDrawImageWithCenter(context, t_image, TQGRectangle{1.5f, 1.5f, 2.9f, 2.9f},
                                              TQGRectangle{0, 0, 10, 10}, kTQGImageFilterHigh));
    for (uint32_t y = 0; y < 10; y++)
        for (uint32_t x = 0; x < 10; x++)
        {
            // The corners keep their 2 pixels, so the far edge starts at 10 - 2 = 8 and the centre
            // stretches from 2 pixels to 6.
            bool t_x_edge = x < 2 || x >= 8, t_y_edge = y < 2 || y >= 8;
            uint32_t t_expected = t_x_edge && t_y_edge ? C : t_x_edge || t_y_edge ? E : M;
            ASSERT_EQ(t_expected, At(x, y)) << x << "," << y;
        }
    TQGImageRelease(t_image);
}

TEST_F(ContextDrawingTest, CopyImageSharesTheLayerPixels)
{
    Make(3, 3);
    TQGImageRef t_image = nullptr;
    // The image is taken before anything is drawn. That it shows the later fill proves it is a
    // view of the live pixels and not a snapshot.
    ASSERT_TRUE(TQGContextCopyImage(context, t_image));
    Fill(TQGRectangle{1, 1, 1, 1});
    uint32_t t_pixel = 0;
    ASSERT_TRUE(TQGImageGetPixel(t_image, 1, 1, t_pixel));
    EXPECT_EQ(0xff000000u, t_pixel);
    TQGImageRelease(t_image);
}

TEST_F(ContextDrawingTest, ClipLogReplaysOntoAnotherCanvas)
{
    Make(8, 8);
    TQGContextClipToRect(context, TQGRectangle{2, 2, 4, 4});
    TQGPathRef t_path = nullptr;
    ASSERT_TRUE(TQGPathCreateMutable(t_path));
    // Under the scale of 2 by 1 this covers the whole 8 × 8 bitmap, so the path adds an element to
    // the log without narrowing the clip.
    TQGPathAddRectangle(t_path, TQGRectangle{0, 0, 4, 8});
    TQGContextScaleCTM(context, 2, 1);
    TQGContextClipToPath(context, t_path);
    TQGPathRelease(t_path);
    uindex_t t_count = 0;
    TQGCanvasGetClipElements(TQGContextGetCanvas(context), t_count);
    EXPECT_EQ(2u, t_count);

    // A canvas whose device space starts at (1, 1) of this one, as a layer's.
    cairo_surface_t *t_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    TQGCanvas *t_canvas = nullptr;
    ASSERT_TRUE(TQGCanvasCreate(t_surface, t_canvas));
    // The test drops its reference while the canvas goes on using the surface, so the canvas holds
    // one of its own.
    cairo_surface_destroy(t_surface);
    TQGCanvasSetMatrix(t_canvas, TQGAffineTransformMakeTranslation(-1, -1));
    // The elements are replayed through the target's matrix: the 2 to 6 square moves by -1 to 1 to
    // 5, which keeps its width of 4.
    ASSERT_TRUE(TQGCanvasReplayClip(t_canvas, TQGContextGetCanvas(context)));
    TQGIntegerRectangle t_bounds = TQGCanvasGetDeviceClipBounds(t_canvas);
    EXPECT_EQ(1, t_bounds.x);
    EXPECT_EQ(1, t_bounds.y);
    EXPECT_EQ(4, t_bounds.width);
    EXPECT_EQ(4, t_bounds.height);

    // Restoring drops what was clipped after the save.
    ASSERT_TRUE(TQGCanvasSave(t_canvas));
    ASSERT_TRUE(TQGCanvasClipRect(t_canvas, TQGRectangle{0, 0, 3, 3}, kTQGClipOperationIntersect, false));
    TQGCanvasGetClipElements(t_canvas, t_count);
    // The two replayed elements are in the target's own log, so the new clip makes three.
    EXPECT_EQ(3u, t_count);
    TQGCanvasRestore(t_canvas);
    TQGCanvasGetClipElements(t_canvas, t_count);
    EXPECT_EQ(2u, t_count);
    EXPECT_EQ(4, TQGCanvasGetDeviceClipBounds(t_canvas).width);
    // A restore with nothing saved does nothing.
    TQGCanvasRestore(t_canvas);
    EXPECT_TRUE(TQGCanvasIsUsable(t_canvas));
    TQGCanvasRelease(t_canvas);
}

class ContextTextTest : public ContextDrawingTest
{
protected:
    // Text set-up runs once for the whole suite, before the first test's SetUp, while the graphics
    // library is started and finalized around each test.
    static void SetUpTestSuite() { TQGPlatformTextInitialize(); }
    static void TearDownTestSuite() { TQGPlatformTextFinalize(); }
};

TEST_F(ContextTextTest, DrawsTheRunInsideTheClipOnly)
{
    ASSERT_TRUE(TQGPlatformTextIsAvailable());
    PangoFontDescription *t_description = pango_font_description_from_string("DejaVu Sans 20px");
    // The font only borrows the description, which therefore has to live until the last draw and
    // is freed by the test.
    TQGFont t_font = {t_description, 20, 0, 0, 0, 0, false};
    std::u16string t_text = u"HH";
    Make(60, 30);
    TQGContextSetFillRGBAColor(context, 0, 0, 1, 1);
    // The length is in bytes: two UTF-16 units make 4. The 2 and 22 are the left edge and the
    // baseline.
    TQGContextDrawPlatformText(context, t_text.data(), uint32_t(t_text.size() * 2), 2, 22, t_font, false);
    EXPECT_TRUE(TQGContextIsValid(context));
    uint32_t t_inked = 0, t_above = 0;
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 60; x++)
        {
            uint32_t t_pixel = At(x, y);
            if (t_pixel != 0)
            {
                // Only the fill colour, at some coverage.
                EXPECT_EQ(t_pixel >> 24, t_pixel & 0xff);
                EXPECT_EQ(0u, t_pixel & 0x00ffff00u);
                t_inked += 1;
                // Rows count downward, so this collects ink on the baseline's row and below it,
                // where a capital H has none.
                if (y >= 22)
                    t_above += 1;
            }
        }
    EXPECT_GT(t_inked, 40u);
    // Capitals stand on the baseline.
    EXPECT_EQ(0u, t_above);

    // Wholly outside the clip: nothing, and still valid.
    TQGContextRelease(context);
    Make(60, 30);
    // The clip begins at row 25, below the baseline at 22, so the letters lie completely above it.
    TQGContextClipToRect(context, TQGRectangle{0, 25, 60, 5});
    TQGContextDrawPlatformText(context, t_text.data(), uint32_t(t_text.size() * 2), 2, 22, t_font, false);
    EXPECT_TRUE(TQGContextIsValid(context));
    for (uint32_t y = 0; y < 30; y++)
        for (uint32_t x = 0; x < 60; x++)
            ASSERT_EQ(0u, At(x, y));
    pango_font_description_free(t_description);
}

TEST_F(ContextTextTest, MarksOverCapitalsAreDrawnAboveTheFontsAscent)
{
    ASSERT_TRUE(TQGPlatformTextIsAvailable());
    // Helvetica's stand-ins keep the dots of "Ü" above the ascent they report.
    PangoFontDescription *t_description = pango_font_description_from_string("Helvetica 40px");
    TQGFont t_font = {t_description, 40, 0, 0, 0, 0, false};
    // 80 is the bitmap's height and stands for "no ink found", since rows run only to 79.
    uint32_t t_plain = 80, t_marked = 80;
    // Each text is paired with a pointer to its result, so one loop body fills in both variables.
    // The 2 passed as the length is one UTF-16 unit in bytes.
    for (auto [t_text, t_top] : {std::pair{u"U", &t_plain}, std::pair{u"\u00DC", &t_marked}})
    {
        Make(80, 80);
        TQGContextSetFillRGBAColor(context, 0, 0, 0, 1);
        TQGContextDrawPlatformText(context, t_text, 2, 10, 60, t_font, false);
        // Scans downward and stops at the first row with ink. The break leaves only the inner
        // loop; the condition on *t_top ends the outer one.
        for (uint32_t y = 0; y < 80 && *t_top == 80; y++)
            for (uint32_t x = 0; x < 80; x++)
                if (At(x, y) != 0)
                {
                    *t_top = y;
                    break;
                }
        TQGContextRelease(context);
        // Cleared so that TearDown does not release the same context a second time.
        context = nullptr;
    }
    pango_font_description_free(t_description);
    // Makes sure the plain letter left ink at all; with 80 here the comparison below could pass
    // without proving anything.
    ASSERT_LT(t_plain, 80u);
    // The dots stand clear above the letter.
    EXPECT_LT(t_marked + 3, t_plain);
}

}  // namespace
