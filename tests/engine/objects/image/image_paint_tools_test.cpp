// The paint tools on an image's canvas without a display: gestures of each
// tool probed pixel by pixel, undo, the bucket on a ring and on a comb of
// thousands of teeth, erasing with the right button, the selection lifted
// and moved, and the canvas budget.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/image/formats/image-formats.h"
#include "engine/objects/image/image-cursors.h"
#include "engine/objects/image/image-editable.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/event-queue.h"
#include "graphics/context.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Pixels are written as alpha, red, green, blue from the top byte down.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFFFF0000, kClear = 0;

// The image sits at (100, 50); points below are relative to it.
constexpr int16_t kLeft = 100, kTop = 50;

struct Point
{
    int16_t x, y;
};

// A pixel expected after the gestures, in canvas coordinates.
struct Probe
{
    int16_t x, y;
    uint32_t pixel;
};

// One press, drag and release. The button goes down at the first point, passes through the others
// and is let go at the last. Button 3 is the right one, which the tests use for erasing; modifier
// 0x1 is shift.
struct Gesture
{
    uint32_t tool;
    std::vector<Point> points;
    uint16_t button = 1;
    uint32_t modifiers = 0;
};

// Plays the part of the display for the colour picker: it records which rectangle was asked for
// and can be told to give no picture at all.
class TestDriver : public TQUIDriver
{
public:
    uint16_t getMaxPoints() override { return 8096; }
    // The screen is one colour; the last rectangle asked for is kept.
    TQImageBitmap *snapshot(TQRectangle rect, TQWindowId) override
    {
        asked = rect;
        TQImageBitmap *t_bitmap = nullptr;
        if (!screen_shown || !TQImageBitmapCreate(rect.width, rect.height, t_bitmap))
            return nullptr;
        // Each channel has a value of its own, so that a test can tell red, green and blue apart.
        TQImageBitmapFill(t_bitmap, 0xFF123456);
        return t_bitmap;
    }
    bool screen_shown = true;
    TQRectangle asked = {0, 0, 0, 0};
};

// Runs the tools without a window by feeding mouse calls straight to the editable picture. The
// fixture owns the images put in its list and deletes them when the test ends.
class ImagePaintTools : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        g_ui_driver = &driver;
        // Reset first, then the few settings that the expected pixels rest on: no grid to pull
        // points aside, a line one pixel wide, a black pen and a red brush.
        TQPaintSettingsReset();
        g_paint.grid = false;
        g_paint.line_size = 1;
        g_paint.pen_color = {0, 0, 0};
        g_paint.brush_color = {65535, 0, 0};
        g_modifier_state = 0;
    }
    void TearDown() override
    {
        // Emptied before the images are deleted, so that no undo step is left for an image that is
        // gone.
        g_undo_list.clear();
        for (TQImage *t_image : images)
            delete t_image;
        TQImageReleaseToolShapes();
        TQPaintSettingsRelease();
        // A reference may still be held through this global after the images have gone; it is
        // given back here so that the next test starts with nothing being edited.
        if (g_edited_image != nullptr)
            g_edited_image->release();
        g_edited_image = nullptr;
        g_ui_driver = nullptr;
        g_tool = kTQToolBrowse;
        g_modifier_state = 0;
        CardFixture::TearDown();
    }

    // An opaque white image of the size, made editable.
    TQImage *WhiteImage(uint32_t width = 40, uint32_t height = 30)
    {
        TQImage *t_image = new TQImage;
        // Listed straight away, so TearDown frees the image even if a later step fails.
        images.push_back(t_image);
        // The control gets the same size as the bitmap, so the picture is shown unscaled and a
        // point in the control is the same pixel on the canvas.
        t_image->setRect(TQRectangleMake(kLeft, kTop, uint16_t(width), uint16_t(height)));
        TQImageBitmap *t_bitmap = nullptr;
        EXPECT_TRUE(TQImageBitmapCreate(width, height, t_bitmap));
        TQImageBitmapFill(t_bitmap, kWhite);
        TQImageBitmapCheckTransparency(t_bitmap);
        EXPECT_TRUE(t_image->setBitmap(t_bitmap, false));
        TQImageBitmapDestroy(t_bitmap);
        // Comes last, as the canvas is made from the picture just set.
        EXPECT_TRUE(t_image->makeEditable());
        return t_image;
    }

    // Plays a whole gesture with the tool and modifiers given. The image must be editable and the
    // gesture must have at least one point; a single point is a plain click.
    void Play(TQImage *image, const Gesture &gesture)
    {
        g_tool = gesture.tool;
        g_modifier_state = gesture.modifiers;
        TQImageRepEditable *t_rep = image->getEditable();
        ASSERT_NE(t_rep, nullptr);
        // The press carries no position of its own, so the pointer is moved to the first point
        // before the button goes down. The release likewise happens wherever the last move left
        // it.
        const Point &t_first = gesture.points.front();
        (void)t_rep->mouseMove(int16_t(kLeft + t_first.x), int16_t(kTop + t_first.y));
        (void)t_rep->mouseDown(gesture.button);
        for (size_t i = 1; i < gesture.points.size(); i++)
            (void)t_rep->mouseMove(int16_t(kLeft + gesture.points[i].x), int16_t(kTop + gesture.points[i].y));
        (void)t_rep->mouseUp(gesture.button);
        // Cleared after the release, so the modifiers hold for the entire gesture but do not leak
        // into the next.
        g_modifier_state = 0;
    }

    // The picture's pixel as scripts see it: colours unpremultiplied.
    uint32_t PixelAt(TQImage *image, int16_t x, int16_t y)
    {
        // Goes through the rendered picture rather than the canvas, so it works both while the
        // image is being edited and after the edits are stored.
        TQImageBitmap *t_bitmap = nullptr;
        if (!image->copyRenderedBitmap(t_bitmap))
            return 0xDEADBEEF;
        uint32_t t_pixel = TQImageBitmapGetPixel(t_bitmap, uint32_t(x), uint32_t(y));
        TQImageBitmapDestroy(t_bitmap);
        // Every fully transparent pixel reads as one.
        return (t_pixel >> 24) == 0 ? kClear : t_pixel;
    }

    // Gives an empty string when every probe matches. Otherwise it lists all the wrong pixels, so
    // one failed check shows the whole pattern instead of the first difference.
    std::string Mismatches(TQImage *image, const std::vector<Probe> &probes)
    {
        std::string t_text;
        for (const Probe &t_probe : probes)
        {
            uint32_t t_pixel = PixelAt(image, t_probe.x, t_probe.y);
            if (t_pixel != t_probe.pixel)
            {
                char t_line[80];
                std::snprintf(t_line, sizeof t_line, " (%d,%d)=%08X want %08X", t_probe.x, t_probe.y, t_pixel,
                              t_probe.pixel);
                t_text += t_line;
            }
        }
        return t_text;
    }

    // A square stamp of opaque black with its hot spot at its centre.
    void SetSquareStamp(uint32_t tool, uint32_t side)
    {
        TQGContext *t_context = nullptr;
        ASSERT_TRUE(TQGContextCreate(int32_t(side), int32_t(side), true, t_context));
        // The black gives the stamp its shape, not its colour: the brush paints with it in red and
        // the eraser clears with it.
        TQGContextSetFillRGBAColor(t_context, 0, 0, 0, 1);
        TQGContextBeginPath(t_context);
        (void)TQGContextAddRectangle(t_context, TQGRectangle{0, 0, float(side), float(side)});
        (void)TQGContextFill(t_context);
        TQGImageRef t_image = nullptr;
        ASSERT_TRUE(TQGContextCopyImage(t_context, t_image));
        TQGContextRelease(t_context);
        TQImageCursorSlot t_slot;
        ASSERT_TRUE(TQImageToolShapeSlot(tool, t_slot));
        // The hot spot counts from 1. For side 3 it is 3 / 2 + 1 = 2, the middle pixel, so the
        // stamp reaches one pixel to each side of the pointer.
        TQImageToolShapeSet(t_slot, t_image, int32_t(side / 2 + 1), int32_t(side / 2 + 1));
        TQGImageRelease(t_image);
    }

    TestDriver driver;
    std::vector<TQImage *> images;
};

TEST_F(ImagePaintTools, EachToolLeavesItsPixels)
{
    // setup runs after the defaults are restored and changes what the case needs. It is a plain
    // function pointer, so the lambdas given for it cannot capture anything.
    struct Case
    {
        const char *name;
        std::vector<Gesture> gestures;
        void (*setup)();
        std::vector<Probe> probes;
    };
    auto t_none = []() {};
    // Probes come in pairs of kinds: pixels the tool must reach and neighbours it must leave
    // alone. The plain line is dragged through (5, 25) first, and (5, 24) staying white shows that
    // the passing line was taken back. With shift, the rectangle dragged 20 by 5 keeps the shorter
    // side, so it ends at (15, 15) and (16, 10) stays white.
    const Case t_cases[] = {
        {"pencil line", {{kTQToolCodePencil, {{2, 3}, {12, 3}}}}, t_none,
         {{2, 3, kBlack}, {7, 3, kBlack}, {12, 3, kBlack}, {7, 4, kWhite}, {13, 3, kWhite}}},
        {"pencil with the right button clears", {{kTQToolCodePencil, {{2, 3}, {12, 3}}, 3}}, t_none,
         {{7, 3, kClear}, {7, 4, kWhite}}},
        {"line", {{kTQToolCodeLine, {{5, 20}, {5, 25}, {20, 20}}}}, t_none,
         {{5, 20, kBlack}, {12, 20, kBlack}, {20, 20, kBlack}, {5, 24, kWhite}, {12, 21, kWhite}}},
        {"line with the right button erases", {{kTQToolCodeLine, {{5, 20}, {20, 20}}, 3}}, t_none,
         {{5, 20, kClear}, {12, 20, kClear}, {20, 20, kClear}, {12, 22, kWhite}}},
        // Shift pulls the pointer to (15, 15): the rectangle is 6 x 6.
        // 5.7 degrees rounds to 0 at 16 slices; the length is kept.
        {"line with shift snaps its angle", {{kTQToolCodeLine, {{5, 5}, {25, 7}}, 1, 0x1}}, t_none,
         {{15, 5, kBlack}, {25, 5, kBlack}, {25, 7, kWhite}, {15, 6, kWhite}}},
        {"quarter of an oval: the upper right",
         {{kTQToolCodeOval, {{0, 0}, {20, 20}}}},
         []() {
             // The oval spans 0 to 20 both ways with its centre at (10, 10). An arc of 90 fills
             // the quarter around (15, 5), and the probes in the other three quarters stay white.
             g_paint.filled = true;
             g_paint.line_size = 0;
             g_paint.arc_angle = 90;
         },
         {{15, 5, kRed}, {5, 15, kWhite}, {5, 5, kWhite}, {15, 15, kWhite}}},
        {"rectangle with shift", {{kTQToolCodeRectangle, {{10, 10}, {30, 15}}, 1, 0x1}}, t_none,
         {{10, 10, kBlack}, {15, 15, kBlack}, {15, 10, kBlack}, {12, 12, kWhite}, {16, 10, kWhite}, {20, 12, kWhite}}},
        {"rectangle erased with the right button", {{kTQToolCodeRectangle, {{10, 10}, {20, 20}}, 3}}, t_none,
         {{10, 10, kClear}, {20, 15, kClear}, {15, 15, kWhite}}},
        {"filled rectangle without a line",
         {{kTQToolCodeRectangle, {{10, 10}, {20, 20}}}},
         []() {
             // With no line around it, the fill itself must reach the corner pixels (10, 10) and
             // (20, 20), and stop before 21.
             g_paint.filled = true;
             g_paint.line_size = 0;
         },
         {{10, 10, kRed}, {15, 15, kRed}, {20, 20, kRed}, {21, 20, kWhite}}},
        {"rectangle of no line and no fill draws nothing", {{kTQToolCodeRectangle, {{10, 10}, {20, 20}}}},
         []() { g_paint.line_size = 0; }, {{10, 10, kWhite}, {15, 15, kWhite}}},
        {"centred filled oval",
         {{kTQToolCodeOval, {{20, 15}, {30, 25}}}},
         []() {
             // Centred, the press at (20, 15) is the middle and the drag of 10 each way is half
             // the size. The oval spans x 10 to 30 and y 5 to 25: (12, 15) is inside, while the
             // corners of that box lie outside the curve.
             g_paint.filled = true;
             g_paint.centered = true;
         },
         {{20, 15, kRed}, {12, 15, kRed}, {10, 5, kWhite}, {30, 25, kWhite}}},
        {"regular polygon filled", {{kTQToolCodeRegularPolygon, {{20, 15}, {30, 15}}}},
         []() { g_paint.filled = true; }, {{20, 15, kRed}, {24, 15, kRed}, {20, 4, kWhite}}},
        {"curve", {{kTQToolCodeCurve, {{5, 5}, {15, 5}, {15, 12}}}}, t_none,
         {{10, 5, kBlack}, {15, 9, kBlack}, {10, 8, kWhite}}},
        {"bucket fills the white", {{kTQToolCodeBucket, {{1, 1}}}}, t_none, {{1, 1, kRed}, {39, 29, kRed}}},
        {"bucket with the right button clears", {{kTQToolCodeBucket, {{1, 1}}, 3}}, t_none, {{20, 20, kClear}}},
        {"brush stamps along its path", {{kTQToolCodeBrush, {{5, 5}, {15, 5}}}}, []() {},
         {{5, 5, kRed}, {10, 4, kRed}, {15, 6, kRed}, {10, 8, kWhite}, {18, 5, kWhite}}},
        {"eraser clears along its path", {{kTQToolCodeEraser, {{5, 5}, {15, 5}}}}, t_none,
         {{5, 5, kClear}, {15, 6, kClear}, {10, 8, kWhite}}},
        {"spray stamps where it moves", {{kTQToolCodeSpray, {{5, 5}, {30, 20}}}}, t_none,
         {{5, 5, kRed}, {30, 20, kRed}, {17, 12, kWhite}}},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        // The settings are global and a case changes some of them, so each case starts again from
        // the same defaults.
        TQPaintSettingsReset();
        g_paint.grid = false;
        g_paint.line_size = 1;
        g_paint.pen_color = {0, 0, 0};
        g_paint.brush_color = {65535, 0, 0};
        t_case.setup();
        // With stamps of 3 x 3, a stroke from (5, 5) to (15, 5) covers x 4 to 16 and y 4 to 6,
        // which is why (10, 8) and (18, 5) stay white. The spray stamps at its two pointer
        // positions and leaves (17, 12) between them alone.
        SetSquareStamp(kTQToolCodeBrush, 3);
        SetSquareStamp(kTQToolCodeEraser, 3);
        SetSquareStamp(kTQToolCodeSpray, 3);
        TQImage *t_image = WhiteImage();
        for (const Gesture &t_gesture : t_case.gestures)
            Play(t_image, t_gesture);
        EXPECT_EQ(Mismatches(t_image, t_case.probes), "");
    }
}

TEST_F(ImagePaintTools, BrushWithoutAStampPaintsNothing)
{
    // This test sets no stamp, and TearDown releases the tool shapes, so one set by another test
    // cannot be found here.
    TQImage *t_image = WhiteImage();
    Play(t_image, {kTQToolCodeBrush, {{5, 5}, {15, 5}}});
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kWhite}, {10, 5, kWhite}}), "");
}

TEST_F(ImagePaintTools, UndoRestoresAndASecondUndoRedoes)
{
    TQImage *t_image = WhiteImage();
    Play(t_image, {kTQToolCodePencil, {{2, 3}, {12, 3}}});
    ASSERT_EQ(PixelAt(t_image, 7, 3), kBlack);
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(PixelAt(t_image, 7, 3), kWhite);
    // Undoing again does not go further back; it brings the stroke back.
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(PixelAt(t_image, 7, 3), kBlack);
    // A new gesture is the one undone next.
    Play(t_image, {kTQToolCodePencil, {{2, 8}, {12, 8}}});
    // Takes back the line at y 8 alone; the first line, redone above, stays black.
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Mismatches(t_image, {{7, 3, kBlack}, {7, 8, kWhite}}), "");
}

TEST_F(ImagePaintTools, BucketFillsTheInsideOfARingOnly)
{
    TQImage *t_image = WhiteImage();
    // A one-pixel black outline with no fill. It has to be closed, or the bucket would run out
    // into the white around it.
    Play(t_image, {kTQToolCodeOval, {{5, 5}, {30, 25}}});
    Play(t_image, {kTQToolCodeBucket, {{17, 15}}});
    EXPECT_EQ(Mismatches(t_image, {{17, 15, kRed}, {10, 15, kRed}, {1, 1, kWhite}, {38, 28, kWhite}}), "");
    // The ring itself keeps the pen's colour where it is solid.
    uint32_t t_edge = PixelAt(t_image, 5, 15);
    // A pixel on a curved edge may be a blend, so no exact value is demanded, only that the fill
    // has not replaced it and that it is not background.
    EXPECT_NE(t_edge, kRed);
    EXPECT_NE(t_edge, kWhite);
}

// Every tooth of the comb is a span pending at once when the fill comes up
// from the bottom row: far more than a table of 4,096 would hold.
TEST_F(ImagePaintTools, BucketFillsACombOfManyTeeth)
{
    // Teeth stand at the even columns, which makes 4,100 of them. They reach down to row 2, so row
    // 3 is the one passage joining the gaps between them.
    const uint32_t kWidth = 8200, kHeight = 4;
    TQImage *t_image = WhiteImage(kWidth, kHeight);
    for (int16_t x = 0; x < int16_t(kWidth); x += 2)
        Play(t_image, {kTQToolCodePencil, {{x, 0}, {x, int16_t(kHeight - 2)}}});
    // The fill starts at the top of the first gap, has to go down to row 3, run along it and climb
    // every other gap from below.
    Play(t_image, {kTQToolCodeBucket, {{1, 0}}});
    // Odd columns are gaps and must be red up to the last one, 8199; column 8198 is a tooth and
    // must still be black.
    EXPECT_EQ(Mismatches(t_image, {{1, 0, kRed},
                                   {int16_t(kWidth - 1), 0, kRed},
                                   {int16_t(kWidth - 1001), 1, kRed},
                                   {int16_t(kWidth / 2), int16_t(kHeight - 1), kRed},
                                   {int16_t(kWidth - 2), 0, kBlack}}),
              "");
}

TEST_F(ImagePaintTools, BucketTakesTheExactWord)
{
    TQImage *t_image = WhiteImage();
    TQImageRepEditable *t_rep = t_image->getEditable();
    // A half-transparent white pixel differs from its neighbours only in alpha.
    TQImageBitmapSetPixel(const_cast<TQImageBitmap *>(t_rep->getCanvas()), 5, 5, 0x80808080);
    Play(t_image, {kTQToolCodeBucket, {{5, 5}}});
    // The fill starts on the odd pixel and finds no neighbour with the same stored value, so it
    // colours that one pixel and stops.
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kRed}, {6, 5, kWhite}, {4, 5, kWhite}}), "");
}

TEST_F(ImagePaintTools, SelectionIsLiftedMovedAndPutDown)
{
    g_paint.filled = true;
    g_paint.line_size = 0;
    TQImage *t_image = WhiteImage();
    // Leaves a red block of 10 x 10, columns and rows 0 to 9, for the selection to pick up
    // exactly.
    Play(t_image, {kTQToolCodeRectangle, {{0, 0}, {9, 9}}});
    Play(t_image, {kTQToolCodeSelect, {{0, 0}, {9, 9}}});
    TQImageRepEditable *t_rep = t_image->getEditable();
    ASSERT_TRUE(t_rep->hasSelection());
    // A press inside the selection drags it instead of starting a new one. From x 5 to x 25 is 20
    // to the right, so the block comes down on columns 20 to 29.
    Play(t_image, {kTQToolCodeSelect, {{5, 5}, {15, 5}, {25, 5}}});
    EXPECT_NE(t_rep->getState() & kTQEditableFloating, 0u);
    // A copy of the image takes the floating selection alone.
    {
        TQImage t_copy(*t_image);
        EXPECT_FALSE(t_copy.isEditable());
        EXPECT_EQ(t_copy.getRect().width, 10);
        EXPECT_EQ(t_copy.getRect().height, 10);
        EXPECT_EQ(PixelAt(&t_copy, 5, 5), kRed);
    }
    // Putting the selection down writes it into the canvas and ends it. The place it was lifted
    // from stays transparent, as the probe at (5, 5) shows.
    t_image->commitFloatingSelection();
    EXPECT_FALSE(t_rep->hasSelection());
    EXPECT_EQ(Mismatches(t_image, {{20, 0, kRed}, {29, 9, kRed}, {5, 5, kClear}, {30, 5, kWhite}}), "");
}

TEST_F(ImagePaintTools, ARubberBandTooSmallDisappears)
{
    TQImage *t_image = WhiteImage();
    // The band covers 2 columns by 5 rows; being too narrow one way is enough for it to be
    // dropped.
    Play(t_image, {kTQToolCodeSelect, {{4, 4}, {5, 8}}});
    EXPECT_FALSE(t_image->getEditable()->hasSelection());
}

TEST_F(ImagePaintTools, PolygonStartedWithTheRightButtonEndsOnTheLeft)
{
    TQImage *t_image = WhiteImage();
    // A polygon is built from several clicks, which Play cannot express, so the mouse calls are
    // made one by one here.
    g_tool = kTQToolCodePolygon;
    TQImageRepEditable *t_rep = t_image->getEditable();
    auto t_at = [&](int16_t x, int16_t y) { (void)t_rep->mouseMove(int16_t(kLeft + x), int16_t(kTop + y)); };
    t_at(5, 5);
    ASSERT_TRUE(t_rep->mouseDown(3));
    (void)t_rep->mouseUp(3);
    t_at(25, 5);
    (void)t_rep->mouseDown(3);
    (void)t_rep->mouseUp(3);
    // A further click of the right button adds a corner and leaves the polygon open.
    EXPECT_NE(t_rep->getState() & kTQEditableTracking, 0u);
    t_at(25, 20);
    (void)t_rep->mouseDown(1);
    // The left button places the last corner, (25, 20), and ends the shape. The closing edge back
    // to (5, 5) passes x 15 at y 12.5, so the probe at (15, 15) lies off every edge.
    EXPECT_EQ(t_rep->getState() & kTQEditableTracking, 0u);
    // Drawn with the erase flag: the edges clear.
    EXPECT_EQ(Mismatches(t_image, {{15, 5, kClear}, {25, 12, kClear}, {15, 15, kWhite}}), "");
}

TEST_F(ImagePaintTools, FlipAndRotateTheCanvas)
{
    TQImage *t_image = WhiteImage(40, 20);
    // Two equal points leave a single black pixel in the corner, which makes the direction of the
    // flip visible.
    Play(t_image, {kTQToolCodePencil, {{0, 0}, {0, 0}}});
    TQImageRepEditable *t_rep = t_image->getEditable();
    // Nothing is selected, so the whole canvas is flipped: with true, left and right change places
    // and column 0 goes to column 39.
    t_rep->flipSelection(true);
    EXPECT_EQ(Mismatches(t_image, {{39, 0, kBlack}, {0, 0, kWhite}}), "");
    // Turning the whole picture by 90 degrees swaps width and height about
    // the centre.
    ASSERT_TRUE(t_rep->rotateSelection(90));
    // The centre stays at (120, 60). A picture 20 wide then starts at x 110, which is kLeft + 10,
    // and one 40 high starts at y 40, which is kTop - 10.
    EXPECT_EQ(t_image->getRect().width, 20);
    EXPECT_EQ(t_image->getRect().height, 40);
    EXPECT_EQ(t_image->getRect().x, kLeft + 10);
    EXPECT_EQ(t_image->getRect().y, kTop - 10);
}

TEST_F(ImagePaintTools, CanvasesBeyondTheBudgetAreRefused)
{
    struct Case
    {
        uint64_t width, height;
        bool accepted;
    } const t_cases[] = {
        {8192, 8192, true}, {8192, 8193, false}, {32767, 32767, false}, {40000, 1, false}, {0, 10, false},
        {1, 1, true},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(TQImageEditableSizeIsAcceptable(t_case.width, t_case.height), t_case.accepted)
            << t_case.width << "x" << t_case.height;
    TQImage *t_image = new TQImage;
    images.push_back(t_image);
    // 9000 x 8000 is 72,000,000 pixels, over the budget. The refusal must leave the image not
    // editable rather than half set up.
    t_image->setRect(TQRectangleMake(0, 0, 9000, 8000));
    EXPECT_FALSE(t_image->makeEditable());
    EXPECT_FALSE(t_image->isEditable());
}

TEST_F(ImagePaintTools, StoringEditsKeepsThePixels)
{
    TQImage *t_image = WhiteImage();
    Play(t_image, {kTQToolCodePencil, {{2, 3}, {12, 3}}});
    // Ends the editing and keeps the result as the image's picture, so the pixels probed next come
    // from the stored form and no longer from the canvas.
    t_image->storeEditedBitmap();
    EXPECT_FALSE(t_image->isEditable());
    EXPECT_EQ(Mismatches(t_image, {{7, 3, kBlack}, {7, 4, kWhite}}), "");
}

// The dropper's pick: the pen's colour, the brush's with control, or only
// the answer when one is asked for; nothing changes when the screen gives
// nothing.
TEST_F(ImagePaintTools, PickedScreenColourBecomesThePenOrBrushColour)
{
    // With no colour to answer into, the pick goes to the paint settings.
    EXPECT_TRUE(TQImagePickScreenColor(nullptr, 7, 9, nullptr));
    EXPECT_EQ(driver.asked.x, 7);
    EXPECT_EQ(driver.asked.y, 9);
    // An 8-bit channel is widened by repeating it: 0x12 becomes 0x1212, so 0xFF would become
    // 0xFFFF.
    EXPECT_EQ(g_paint.pen_color.red, 0x1212);
    EXPECT_EQ(g_paint.pen_color.blue, 0x5656);
    // This is control, which sends the pick to the brush instead of the pen.
    g_modifier_state = 0x2;
    EXPECT_TRUE(TQImagePickScreenColor(nullptr, 7, 9, nullptr));
    EXPECT_EQ(g_paint.brush_color.green, 0x3434);
    g_modifier_state = 0;
    // Starts at 1, so that the zero written when the pick fails can be told from a colour left
    // untouched.
    TQColor t_color = {1, 1, 1};
    driver.screen_shown = false;
    EXPECT_FALSE(TQImagePickScreenColor(nullptr, 7, 9, &t_color));
    EXPECT_EQ(t_color.red, 0);
    EXPECT_FALSE(TQImagePickScreenColor(nullptr, 7, 9, nullptr));
    // Still the pen colour of the first pick: neither failed pick has touched it.
    EXPECT_EQ(g_paint.pen_color.red, 0x1212);
}

// A control made smaller than its picture shows the top left, or with the
// right-align bit the right part; cropping keeps what is shown, unscaled.
TEST_F(ImagePaintTools, CroppingKeepsTheShownPartUnscaled)
{
    // left_pixel is the colour expected in the first column after cropping, which tells the two
    // halves of the picture apart.
    struct Case
    {
        uint32_t align;
        uint32_t left_pixel;
    } const t_cases[] = {{0, kBlack}, {0x100, kRed}};
    for (const Case &t_case : t_cases)
    {
        TQImage *t_image = WhiteImage(40, 20);
        g_paint.line_size = 0;
        g_paint.filled = true;
        // Columns 20 to 39 become red. With the black line then drawn down column 0, each half
        // starts with a colour of its own.
        Play(t_image, {kTQToolCodeRectangle, {{20, 0}, {39, 19}}});
        g_paint.filled = false;
        g_paint.line_size = 1;
        Play(t_image, {kTQToolCodePencil, {{0, 0}, {0, 19}}});
        t_image->storeEditedBitmap();
        // Sets the right-align bit for the second case and clears it for the first.
        t_image->setState(t_case.align != 0, 0x100);
        t_image->setRect(TQRectangleMake(kLeft, kTop, 20, 20));
        TQRectangle t_shown;
        int32_t t_sx = 0, t_sy = 0;
        t_image->getDrawnPart(t_shown, t_sx, t_sy);
        // The start within the picture: right-aligned, a 40-wide picture in a 20-wide control
        // begins at 40 - 20 = 20; otherwise at 0.
        EXPECT_EQ(t_sx, t_case.align != 0 ? 20 : 0);
        EXPECT_EQ(t_shown.width, 20);
        ASSERT_TRUE(t_image->cropToShownPart());
        uint32_t t_width = 0, t_height = 0;
        ASSERT_TRUE(t_image->getRepGeometry(t_width, t_height));
        // The picture itself is now 20 wide. A crop that scaled would also give 20, so the pixel
        // check that follows is what proves the part was cut out.
        EXPECT_EQ(t_width, 20u);
        EXPECT_EQ(PixelAt(t_image, 0, 5), t_case.left_pixel);
    }
}

// The exec floor tells the clipboard which pictures it takes; here PNG.
struct PNGClipboard
{
    PNGClipboard()
    {
        // Static, because the clipboard is given a pointer to the table and uses it after the
        // constructor has returned.
        static const TQClipboardConverters s_converters = {
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
            [](TQDataRef image, uint32_t &r_type) {
                r_type = kTQRawClipboardKnownTypePNG;
                return TQImageDataIsPNG(TQDataGetBytePtr(image), TQDataGetLength(image));
            }};
        TQClipboardSetConverters(&s_converters);
    }
    ~PNGClipboard()
    {
        // The contents are dropped before the converters are taken away, so nothing is left in the
        // clipboard for a later test.
        TQClipboardGetSystem()->clear();
        TQClipboardSetConverters(nullptr);
    }
};

// The clipboard's picture as PNG: its width and height from the header,
// or 0 by 0 when it holds none.
std::pair<uint32_t, uint32_t> ClipboardPictureSize()
{
    TQClipboard *t_clipboard = TQClipboardGetSystem();
    t_clipboard->lock();
    TQDataRef t_data = nullptr;
    bool t_png = t_clipboard->hasPNG() && t_clipboard->copyAsImage(t_data);
    t_clipboard->unlock();
    std::pair<uint32_t, uint32_t> t_size{0, 0};
    // A PNG starts with an 8-byte signature and the 8-byte length and type of its first chunk.
    // Width and height follow at bytes 16 and 20, four bytes each with the highest first, so 24
    // bytes are needed to read both.
    if (t_png && TQDataGetLength(t_data) >= 24)
    {
        const uint8_t *b = TQDataGetBytePtr(t_data);
        t_size.first = uint32_t(b[16]) << 24 | uint32_t(b[17]) << 16 | uint32_t(b[18]) << 8 | b[19];
        t_size.second = uint32_t(b[20]) << 24 | uint32_t(b[21]) << 16 | uint32_t(b[22]) << 8 | b[23];
    }
    TQValueRelease(t_data);
    return t_size;
}

// Cut takes the selection alone to the clipboard and clears only it;
// clearing without a selection empties the canvas; both can be undone.
TEST_F(ImagePaintTools, CutTakesTheSelectionAndClearEmptiesTheCanvas)
{
    PNGClipboard t_clipboard;
    TQImage *t_image = WhiteImage();
    // Both ends count: columns 5 to 14 and rows 5 to 9 make the 10 x 5 expected on the clipboard.
    Play(t_image, {kTQToolCodeSelect, {{5, 5}, {14, 9}}});
    ASSERT_TRUE(t_image->getEditable()->hasSelection());
    ASSERT_TRUE(t_image->cutImage());
    EXPECT_EQ(ClipboardPictureSize(), (std::pair<uint32_t, uint32_t>{10, 5}));
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kClear}, {14, 9, kClear}, {15, 9, kWhite}, {5, 10, kWhite}}), "");
    // Ends the selection, so that the clear which follows has none to act on and takes the whole
    // canvas.
    t_image->commitFloatingSelection();
    ASSERT_TRUE(t_image->clearImage());
    EXPECT_EQ(Mismatches(t_image, {{0, 0, kClear}, {39, 29, kClear}}), "");
    EXPECT_TRUE(g_undo_list.undo());
    // One undo takes back the clear and nothing else: (0, 0) is white again, but (5, 5) is still
    // transparent from the cut.
    EXPECT_EQ(Mismatches(t_image, {{0, 0, kWhite}, {5, 5, kClear}}), "");
    // Copying the whole canvas leaves it as it was.
    ASSERT_TRUE(t_image->copyImage());
    EXPECT_EQ(ClipboardPictureSize(), (std::pair<uint32_t, uint32_t>{40, 30}));
    EXPECT_EQ(Mismatches(t_image, {{0, 0, kWhite}}), "");
}

// The stack's edit keys act on the picture being painted: control-C copies
// its selection, BackSpace clears it, the paste key floats the picture back.
TEST_F(ImagePaintTools, TheStacksEditKeysActOnThePaintedImage)
{
    PNGClipboard t_clipboard;
    ASSERT_TRUE(stack->openHeadless());
    TQImage *t_image = WhiteImage();
    Play(t_image, {kTQToolCodeSelect, {{5, 5}, {14, 9}}});
    // The keys go to the stack, not to the image, so the image has to be the one registered as
    // being edited.
    ASSERT_EQ(TQImageGetEdited(), t_image);
    // The look is global and is changed for this test, so it is kept here and put back at the end.
    const uint16_t t_look = g_lookandfeel;
    g_lookandfeel = 5;
    g_modifier_state = kTQModifierControl;
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, 'c'));
    g_modifier_state = 0;
    EXPECT_EQ(ClipboardPictureSize(), (std::pair<uint32_t, uint32_t>{10, 5}));
    // Copying must not alter the canvas; the next key does the clearing.
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kWhite}, {14, 9, kWhite}}), "");
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyBackSpace));
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kClear}, {14, 9, kClear}, {15, 9, kWhite}, {5, 10, kWhite}}), "");
    EXPECT_TRUE(stack->keyDown(kTQEmptyString, kTQKeyPaste));
    t_image->commitFloatingSelection();
    // The block is white again where it was cleared, so the paste lands there and not in the
    // middle of the canvas.
    EXPECT_EQ(Mismatches(t_image, {{5, 5, kWhite}, {14, 9, kWhite}}), "");
    // The checks since the change are all EXPECTs, so this line is reached even when one of them
    // fails.
    g_lookandfeel = t_look;
}

// A picture pasted floats in the middle of the canvas with the select tool
// chosen; select all selects the whole canvas.
TEST_F(ImagePaintTools, PasteFloatsTheSourceAndSelectAllTakesEverything)
{
    // Starts with another tool, so that the change to the select tool made by pasting can be seen.
    g_tool = kTQToolCodePencil;
    TQImage *t_image = WhiteImage();
    TQImage t_source;
    t_source.setRect(TQRectangleMake(0, 0, 4, 2));
    TQImageBitmap *t_bitmap = nullptr;
    ASSERT_TRUE(TQImageBitmapCreate(4, 2, t_bitmap));
    TQImageBitmapFill(t_bitmap, kRed);
    ASSERT_TRUE(t_source.setBitmap(t_bitmap, false));
    TQImageBitmapDestroy(t_bitmap);
    ASSERT_TRUE(t_image->pasteImage(&t_source));
    TQImageRepEditable *t_rep = t_image->getEditable();
    EXPECT_EQ(g_tool, kTQToolCodeSelect);
    EXPECT_NE(t_rep->getState() & kTQEditableFloating, 0u);
    // Centred: (40 - 4) / 2 = 18 across and (30 - 2) / 2 = 14 down. Once put down, the picture
    // covers columns 18 to 21 and rows 14 and 15.
    EXPECT_EQ(t_rep->getSelection().x, 18);
    EXPECT_EQ(t_rep->getSelection().y, 14);
    t_image->commitFloatingSelection();
    EXPECT_EQ(Mismatches(t_image, {{18, 14, kRed}, {21, 15, kRed}, {17, 14, kWhite}, {18, 16, kWhite}}), "");
    // The pasted piece has been put down first, so the selection taken here is the full 40 x 30
    // canvas.
    ASSERT_TRUE(t_image->selectAll());
    EXPECT_TRUE(t_rep->hasSelection());
    EXPECT_EQ(t_rep->getSelection().width, 40);
    EXPECT_EQ(t_rep->getSelection().height, 30);
    t_image->commitFloatingSelection();
}

// A picture shown from a file cannot be painted: the edits give false and
// leave the clipboard alone.
TEST_F(ImagePaintTools, EditsOfAFileReferenceDoNothing)
{
    TQImage t_image;
    t_image.setRect(TQRectangleMake(0, 0, 4, 4));
    (void)t_image.setFileName(TQSTR("/nonexistent/picture.png"));
    // All four edits succeed on a painted canvas in the tests above; here each must answer false,
    // and the last check shows that none of them made the image editable on the way.
    EXPECT_FALSE(t_image.copyImage());
    EXPECT_FALSE(t_image.cutImage());
    EXPECT_FALSE(t_image.clearImage());
    EXPECT_FALSE(t_image.selectAll());
    EXPECT_FALSE(t_image.isEditable());
}

}  // namespace
