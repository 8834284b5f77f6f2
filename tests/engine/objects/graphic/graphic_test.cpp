// Graphics without a display: records written and read back, the version
// quirks, hit tests, and the draw sequence seen through a recording context.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/graphic/graphic.h"
#include "engine/objects/object/object-record.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/stackfile-stream.h"
#include "foundation/memory.h"
#include "tests/engine/objects/recording-context.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// The bytes are copied into a vector of their own, so the result stays valid after the handle, a
// local of Save, is destroyed.
Bytes Contents(TQMemoryFileHandle &handle)
{
    const uint8_t *t_bytes = static_cast<const uint8_t *>(handle.getNativeHandle());
    return Bytes(t_bytes, t_bytes + handle.getSize());
}

// Save and Load are a pair: Save returns a whole record including its leading tag byte, and Load
// takes such a record and steps over the tag itself. Both work under the stream settings that
// SetUp puts in place, so a test that changes TQSaveOrigin has to do so around its own Save call.
class GraphicFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        // Byte swapping and the save origin are globals, not arguments of saveRecord or
        // loadRecord, so each test starts from fixed values here and TearDown resets them for
        // whatever runs next in the same process.
        TQStreamByteSwap = true;
        TQSaveOrigin = {0, 0};
    }
    void TearDown() override
    {
        TQSaveOrigin = {0, 0};
        TQStreamByteSwap = false;
        CardFixture::TearDown();
    }

    // A non-zero result from saveRecord marks the test as failed but does not stop it, since a
    // fatal assertion cannot be used in a function that returns a value. The caller then gets
    // whatever bytes were written.
    static Bytes Save(TQGraphic &graphic, uint32_t version)
    {
        TQMemoryFileHandle t_handle;
        EXPECT_EQ(graphic.saveRecord(&t_handle, nullptr, false, version), 0u) << version;
        return Contents(t_handle);
    }

    // The graphic gets the stack as its owner before it reads. `expected` is the result code
    // loadRecord must give, 0 for success; the graphic is returned even when the code differs.
    std::unique_ptr<TQGraphic> Load(const Bytes &bytes, uint32_t version, uint32_t expected = 0)
    {
        auto t_graphic = std::make_unique<TQGraphic>();
        t_graphic->setOwner(stack);
        // Reading starts at the second byte because loadRecord is called with the tag already
        // consumed. The vector must therefore hold at least the tag, or the size computed here
        // would wrap.
        TQMemoryFileHandle t_handle(bytes.data() + 1, uint32_t(bytes.size() - 1));
        EXPECT_EQ(t_graphic->loadRecord(&t_handle, version), expected);
        return t_graphic;
    }

    // A polygon with points, markers, dashes, a label, a fill gradient, a
    // miter limit and margins of its own.
    static void MakeRichPolygon(TQGraphic &graphic, TQExecContext &ctxt)
    {
        graphic.setStyle(kTQGraphicStylePolygon);
        // The break entry separates two runs, (10,10)-(60,10) and (30,40)-(35,45). It occupies a
        // slot of its own, which is why the count passed on is 5 and (30,40) is at index 3.
        const TQPoint t_points[] = {{10, 10}, {60, 10}, {kTQPointBreak, kTQPointBreak}, {30, 40}, {35, 45}};
        // A fatal assertion here leaves only this helper, not the test that called it, so a test
        // continues with a half-built polygon after such a failure.
        ASSERT_TRUE(graphic.setPointsWithCheck(ctxt, t_points, 5, false));
        const TQPoint t_marker[] = {{-2, -2}, {2, -2}, {2, 2}};
        ASSERT_TRUE(graphic.setMarkerPoints(ctxt, t_marker, 3));
        const int32_t t_dashes[] = {4, 2};
        ASSERT_TRUE(graphic.setDashes(ctxt, t_dashes, 2));
        graphic.setLabel(TQSTR("Etikett"));
        graphic.setMiterLimitProperty(4.5);
        // The four margins are all different, in the order left, top, right, bottom, so two
        // swapped fields would show after a reload.
        graphic.setMargins(TQControlMargins{true, 1, 2, 3, 5});
        TQExecValue t_ramp = TQExecValueMakeNone();
        // Each line of the ramp is an offset followed by red, green, blue and an optional alpha.
        // The second stop, blue 255 with alpha 128, is expected back as 0x800000FF: alpha 0x80 in
        // the top byte and blue in the lowest.
        TQExecValueSetValueRef(t_ramp, TQValueRetain(TQSTR("0,255,0,0\n1,0,0,255,128")));
        // The false argument selects the fill gradient; the stroke gradient is set through the
        // same call with true.
        graphic.setGradientProperty(ctxt, false, TQNAME("ramp"), t_ramp);
    }
};

TEST_F(GraphicFixture, NewGraphicDefaults)
{
    TQGraphic t_graphic;
    EXPECT_EQ(t_graphic.getStyle(), int32_t(kTQGraphicStyleRectangle));
    EXPECT_EQ(t_graphic.getFlags() & (kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagTraversalOn), 0u);
    uint32_t t_on = kTQGraphicFlagCentred | kTQGraphicFlagRoundEnds | kTQGraphicFlagAntialiased;
    // Comparing with the whole mask requires all three bits to be set; a test against zero would
    // pass with just one of them.
    EXPECT_EQ(t_graphic.getFlags() & t_on, t_on);
    EXPECT_EQ(t_graphic.getFillRule(), kTQGraphicFillRuleNone);
    EXPECT_EQ(t_graphic.getLineSize(), 1);
    EXPECT_EQ(t_graphic.getArcAngle(), 360);
    EXPECT_EQ(t_graphic.getRoundRadius(), 15);
    EXPECT_EQ(t_graphic.getArrowSize(), 3);
    EXPECT_EQ(t_graphic.getPolySides(), 4);
    EXPECT_EQ(t_graphic.getMarkerLineSize(), 1);
    EXPECT_EQ(t_graphic.getMiterLimit(), 10.0);
}

// Everything the record carries survives a write and a read, and the second
// write gives the same bytes.
TEST_F(GraphicFixture, RichPolygonWritesReadsAndWritesAgainIdentically)
{
    TQExecContext t_ctxt;
    for (uint32_t t_version : {7000u, 8100u})
    {
        TQGraphic t_graphic;
        t_graphic.setOwner(stack);
        MakeRichPolygon(t_graphic, t_ctxt);
        ASSERT_NE(t_graphic.getFillGradient(), nullptr);
        // The save origin is still {0, 0} here. With another origin the points would shift on each
        // save, and the second write could not match the first.
        Bytes t_first = Save(t_graphic, t_version);
        ASSERT_FALSE(t_first.empty());
        EXPECT_EQ(t_first[0], kTQRecordTagGraphic);
        std::unique_ptr<TQGraphic> t_read = Load(t_first, t_version);
        EXPECT_EQ(t_read->getPointCount(), 5);
        EXPECT_EQ(t_read->getPoints()[3].x, 30);
        EXPECT_EQ(t_read->getPoints()[2].x, kTQPointBreak);
        EXPECT_EQ(t_read->getMarkerPointCount(), 3);
        EXPECT_EQ(t_read->getDashCount(), 2);
        EXPECT_TRUE(TQStringIsEqualToCString(t_read->getLabel(), "Etikett", kTQStringCompareExact));
        EXPECT_EQ(t_read->getMiterLimit(), 4.5);
        EXPECT_EQ(t_read->getLeftMargin(), 1);
        EXPECT_EQ(t_read->getTopMargin(), 2);
        EXPECT_EQ(t_read->getRightMargin(), 3);
        EXPECT_EQ(t_read->getBottomMargin(), 5);
        ASSERT_NE(t_read->getFillGradient(), nullptr);
        EXPECT_EQ(t_read->getFillGradient()->fill.ramp_length, 2);
        EXPECT_EQ(t_read->getFillGradient()->fill.ramp[1].color, 0x800000FFu);
        // The byte comparison also covers parts of the record that none of the getters above look
        // at.
        EXPECT_EQ(Save(*t_read, t_version), t_first) << t_version;
    }
}

// The save origin shifts the points (break markers too) but not the marker
// points, which are relative to the point they mark.
TEST_F(GraphicFixture, SaveOriginShiftsPointsButNotMarkers)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    MakeRichPolygon(t_graphic, t_ctxt);
    // The first point (10,10) is written as (110,210), while the marker's -2 and 2 must come back
    // as they were.
    TQSaveOrigin = {100, 200};
    Bytes t_bytes = Save(t_graphic, 8100);
    TQSaveOrigin = {0, 0};
    std::unique_ptr<TQGraphic> t_read = Load(t_bytes, 8100);
    EXPECT_EQ(t_read->getPoints()[0].x, 110);
    EXPECT_EQ(t_read->getPoints()[0].y, 210);
    EXPECT_EQ(t_read->getMarkerPoints()[0].x, -2);
    EXPECT_EQ(t_read->getMarkerPoints()[2].y, 2);
}

// Before 2700 files had no antialiasing: the bit is not written, and the
// graphic stays antialiased afterwards.
TEST_F(GraphicFixture, OldVersionsWriteNoAntialiasBit)
{
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    Bytes t_bytes = Save(t_graphic, 2600);
    // This looks at the live object after the save: leaving the bit out of the record must not
    // clear it in memory.
    EXPECT_NE(t_graphic.getFlags() & kTQGraphicFlagAntialiased, 0u);
    std::unique_ptr<TQGraphic> t_read = Load(t_bytes, 2600);
    EXPECT_EQ(t_read->getFlags() & kTQGraphicFlagAntialiased, 0u);
}

// A 1300 line reads its dash block after its points and its arrow size as 3.
TEST_F(GraphicFixture, Version1300LineReadsDashCountAndDefaultArrowSize)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    t_graphic.setStyle(kTQGraphicStyleLine);
    const TQPoint t_points[] = {{0, 0}, {40, 30}};
    ASSERT_TRUE(t_graphic.setPointsWithCheck(t_ctxt, t_points, 2, false));
    // Nine differs from the 3 expected after loading, so the check proves that the size set here
    // does not come through a 1300 record.
    t_graphic.setArrowSizeProperty(9);
    const int32_t t_dashes[] = {4, 2};
    ASSERT_TRUE(t_graphic.setDashes(t_ctxt, t_dashes, 2));
    Bytes t_bytes = Save(t_graphic, 1300);
    std::unique_ptr<TQGraphic> t_read = Load(t_bytes, 1300);
    EXPECT_EQ(t_read->getArrowSize(), 3);
    EXPECT_EQ(t_read->getDashCount(), 2);
    EXPECT_EQ(t_read->getPointCount(), 2);
}

TEST_F(GraphicFixture, CutRecordsFailWithoutCrashing)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    MakeRichPolygon(t_graphic, t_ctxt);
    Bytes t_bytes = Save(t_graphic, 8100);
    // The cut starts at 2 so that one byte remains after the tag, and it stops at least two bytes
    // short of the full record. The step of 3 samples positions throughout the record instead of
    // trying each one.
    for (size_t t_cut = 2; t_cut + 1 < t_bytes.size(); t_cut += 3)
    {
        Bytes t_short(t_bytes.begin(), t_bytes.begin() + long(t_cut));
        // Load is not used because it compares with one exact result code, while here any non-zero
        // code will do. Each graphic is destroyed after its failed read, so a partly loaded one
        // must also be destructible.
        auto t_read = std::make_unique<TQGraphic>();
        TQMemoryFileHandle t_handle(t_short.data() + 1, uint32_t(t_short.size() - 1));
        EXPECT_NE(t_read->loadRecord(&t_handle, 8100), 0u) << t_cut;
    }
}

// ---- hits ----

TEST_F(GraphicFixture, HitTestsByStyle)
{
    struct Case
    {
        uint32_t style;
        bool filled;
        int16_t x, y;
        bool hit;
    };
    // An 100 x 60 shape at 0,0 with a line of 1.
    const Case t_cases[] = {
        {kTQGraphicStyleRectangle, false, 0, 0, true},    // on the edge
        {kTQGraphicStyleRectangle, false, 50, 30, false}, // inside, unfilled
        {kTQGraphicStyleRectangle, true, 50, 30, true},
        {kTQGraphicStyleOval, true, 50, 30, true},
        {kTQGraphicStyleOval, true, 2, 2, false},         // the corner outside the curve
        {kTQGraphicStyleOval, false, 50, 30, false},      // the hollow middle
        {kTQGraphicStyleOval, false, 50, 1, true},        // on the outline
        {kTQGraphicStyleText, false, 50, 30, false},
    };
    // For the oval, centred at (50,30) with radii 50 and 30, the point (2,2) gives about 0.92 +
    // 0.87 = 1.79, more than 1 and so outside the curve. The point (50,1) is one pixel below the
    // top of the curve and still counts as on the outline.
    for (const Case &t_case : t_cases)
    {
        TQGraphic t_graphic;
        t_graphic.setOwner(stack);
        t_graphic.setRect(TQRectangleMake(0, 0, 100, 60));
        // The style is stored in the flag word, so the old style bits are cleared first; otherwise
        // they could combine with the new ones into another style.
        t_graphic.setFlag(false, kTQGraphicFlagStyleMask);
        t_graphic.setFlag(true, t_case.style);
        t_graphic.setFlag(t_case.filled, kTQObjectFlagOpaque);
        EXPECT_EQ(t_graphic.hitTest(TQRectangleMake(t_case.x, t_case.y, 1, 1)), t_case.hit)
            << t_case.style << " at " << t_case.x << "," << t_case.y;
    }
}

TEST_F(GraphicFixture, LineHitsNearItsSegmentsOnly)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    t_graphic.setStyle(kTQGraphicStyleLine);
    const TQPoint t_points[] = {{0, 0}, {100, 100}};
    ASSERT_TRUE(t_graphic.setPointsWithCheck(t_ctxt, t_points, 2, false));
    EXPECT_TRUE(t_graphic.hitTest(TQRectangleMake(50, 50, 1, 1)));
    // The point (80,20) is inside the line's bounding rectangle but about 42 pixels from the
    // diagonal, so a test of the rectangle alone would wrongly report a hit.
    EXPECT_FALSE(t_graphic.hitTest(TQRectangleMake(80, 20, 1, 1)));
}

// ---- geometry ----

TEST_F(GraphicFixture, PointsFollowARectangleResizeWithoutDrift)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    t_graphic.setStyle(kTQGraphicStylePolygon);
    // With a line size of 0 the rectangle is expected to span just the points, 100 wide, and the
    // later figures need no allowance for the stroke.
    t_graphic.setLineSize(0);
    const TQPoint t_points[] = {{0, 0}, {100, 0}, {100, 50}};
    ASSERT_TRUE(t_graphic.setPointsWithCheck(t_ctxt, t_points, 3, false));
    EXPECT_EQ(t_graphic.getRect().width, 100);
    t_graphic.setRect(TQRectangleMake(0, 0, 33, 17));
    // After passing through the small size, the point at the right edge must be at 10 + 200 = 210
    // and the one at the bottom edge at 20 + 100 = 120.
    t_graphic.setRect(TQRectangleMake(10, 20, 200, 100));
    EXPECT_EQ(t_graphic.getPoints()[1].x, 210);
    EXPECT_EQ(t_graphic.getPoints()[2].y, 120);
}

TEST_F(GraphicFixture, FillingClosesOpenRuns)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    t_graphic.setStyle(kTQGraphicStylePolygon);
    const TQPoint t_points[] = {{0, 0}, {10, 0}, {10, 10}, {kTQPointBreak, kTQPointBreak}, {20, 20}, {30, 20}, {20, 20}};
    ASSERT_TRUE(t_graphic.setPointsWithCheck(t_ctxt, t_points, 7, false));
    ASSERT_TRUE(t_graphic.setFilled(t_ctxt, true));
    // Only the first run is open. A copy of its start (0,0) goes in at index 3, which pushes the
    // break to index 4 and makes 7 + 1 = 8 points. The second run already ends where it began and
    // gains nothing.
    ASSERT_EQ(t_graphic.getPointCount(), 8);
    EXPECT_EQ(t_graphic.getPoints()[3].x, 0);
    EXPECT_EQ(t_graphic.getPoints()[4].x, kTQPointBreak);
    EXPECT_EQ(t_graphic.getPoints()[7].x, 20);
}

// ---- drawing ----

TEST_F(GraphicFixture, DrawSequences)
{
    struct Case
    {
        const char *name;
        uint32_t style;
        bool filled;
        bool gradient;
        const char *expected;
    };
    // The strings are compared whole, so order and number of calls both matter. In the oval case
    // the gradient is removed again before the outline is drawn, and in each case the outline is
    // followed by line(0,0,1,2) before the layer ends.
    const Case t_cases[] = {
        {"rectangle", kTQGraphicStyleRectangle, false, false,
         "beginLayer line(1,0,1,1) drawRect(inside) line(0,0,1,2) endLayer"},
        {"filled rectangle", kTQGraphicStyleRectangle, true, false,
         "beginLayer line(1,0,1,2) fillRect(inside) line(0,0,1,2) line(1,0,1,1) drawRect(inside) line(0,0,1,2) "
         "endLayer"},
        {"filled oval with gradient", kTQGraphicStyleOval, true, true,
         "beginLayer gradient line(1,0,1,2) fillArc line(0,0,1,2) nogradient line(1,0,1,2) drawArc line(0,0,1,2) "
         "endLayer"},
        {"regular", kTQGraphicStyleRegular, true, false,
         "beginLayer fillPolygon5 line(1,0,1,0) drawLines5closed line(0,0,1,2) endLayer"},
    };
    TQExecContext t_ctxt;
    for (const Case &t_case : t_cases)
    {
        TQGraphic t_graphic;
        t_graphic.setOwner(stack);
        t_graphic.setRect(TQRectangleMake(0, 0, 80, 40));
        t_graphic.setStyle(int32_t(t_case.style));
        ASSERT_TRUE(t_graphic.setFilled(t_ctxt, t_case.filled));
        if (t_case.gradient)
        {
            // Setting the type alone is enough to make the fill use a gradient; no ramp is given.
            TQExecValue t_type = TQExecValueMakeNone();
            TQExecValueSetValueRef(t_type, TQValueRetain(TQSTR("radial")));
            t_graphic.setGradientProperty(t_ctxt, false, TQNAME("type"), t_type);
        }
        // A new context for each case keeps the calls of earlier shapes out of the joined text.
        RecordingContext t_context;
        t_graphic.draw(&t_context, t_graphic.getRect(), false, false);
        EXPECT_EQ(t_context.joined(), t_case.expected) << t_case.name;
    }
}

// A stroke gradient isolates the layer; an antialiased line with an end
// arrow passes the arrow in the cap code and strokes each run.
TEST_F(GraphicFixture, DashedArrowLineWithStrokeGradient)
{
    TQExecContext t_ctxt;
    TQGraphic t_graphic;
    t_graphic.setOwner(stack);
    t_graphic.setStyle(kTQGraphicStyleLine);
    // The first run is the same point twice and the second a real segment. The expected calls show
    // the duplicate reduced to one point, drawLines1, and the segment drawn as drawLines2.
    const TQPoint t_points[] = {{5, 5}, {5, 5}, {kTQPointBreak, kTQPointBreak}, {0, 0}, {40, 0}};
    ASSERT_TRUE(t_graphic.setPointsWithCheck(t_ctxt, t_points, 5, false));
    const int32_t t_dashes[] = {3, 1};
    ASSERT_TRUE(t_graphic.setDashes(t_ctxt, t_dashes, 2));
    t_graphic.setRefittingFlag(kTQGraphicFlagEndArrow, true);
    TQExecValue t_ramp = TQExecValueMakeNone();
    TQExecValueSetValueRef(t_ramp, TQValueRetain(TQSTR("0,0,0,0\n1,255,255,255")));
    t_graphic.setGradientProperty(t_ctxt, true, TQNAME("ramp"), t_ramp);
    RecordingContext t_context;
    t_graphic.draw(&t_context, t_graphic.getRect(), false, false);
    // The gradient stays in force across both runs and the three-point fill that follows them, and
    // is removed only then.
    EXPECT_EQ(t_context.joined(), "beginLayer(isolated) gradient dashes2 line(1,1,10,0) drawLines1 drawLines2 "
                                  "fillPolygon3 nogradient line(0,0,1,2) endLayer");
}

}  // namespace
