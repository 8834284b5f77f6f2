// A card through its stack's update path: controls moved, hidden and
// recoloured redraw only the tiles they touch, and the window then holds the
// same bytes as drawing the whole card directly.

#include "tests/engine/objects/card-fixture.h"

#include "engine/render/graphics-context.h"
#include "engine/render/redraw.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "graphics/context.h"
#include "graphics/image.h"

#include <algorithm>

namespace
{

// Fills its rectangle with its colour, with a bar so tiles differ, and
// counts how often it is asked to draw.
class Box : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
    // Draws from getRect() and ignores the dirty rectangle passed in, so each call paints the
    // whole box and any clipping to a tile is left to the context. One update may call it more
    // than once, so the tests only compare the counter for changed, unchanged or greater, not for
    // an exact number of calls.
    void draw(TQDrawContext *context, TQRectangle, bool, bool) override
    {
        TQRectangle t_rect = getRect();
        context->setForeground(colour);
        context->fillRect(t_rect, false);
        context->setForeground(TQColor{0x1000, 0x2000, 0x3000});
        // For box a at (10, 10, 50, 40) the bar starts at (13, 15) and is 25 wide and 7 high, so a
        // tile drawn at the wrong offset shows up in the pixel comparison.
        context->fillRect(TQRectangleMake(int16_t(t_rect.x + 3), int16_t(t_rect.y + 5), uint16_t(t_rect.width / 2), 7),
                          false);
        draws++;
    }

    // Assigning a colour asks for no redraw by itself; the steps that recolour a box call
    // layerRedrawAll() afterwards.
    TQColor colour = {0x3000, 0x6000, 0xc000};
    int draws = 0;
};

// The card holds two static boxes and one sprite. SetUp leaves the stack closed because the tests
// open it differently: at the default size, at a given size, or headless.
class LayerRedraw : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        // Far apart, so that no tile holds two of them.
        a = Add(TQRectangleMake(10, 10, 50, 40));
        b = Add(TQRectangleMake(300, 200, 60, 50));
        sprite = Add(TQRectangleMake(200, 40, 50, 50));
        // Only this box gets the dynamic mode, which makes it a sprite once the card is open; a
        // and b stay in the static layers.
        sprite->setLayerMode(kTQLayerModeDynamic);
        sprite->colour = TQColor{0xa000, 0, 0};
    }

    Box *Add(TQRectangle rect)
    {
        Box *t_box = Place(new Box, card, "box");
        t_box->setRect(rect);
        t_box->setFlag(true, kTQObjectFlagVisible);
        return t_box;
    }

    // Renders the card without tiles into a surface of the window's size and compares the pixels.
    // The window must already hold the latest change, so an update has to run before this is
    // called.
    void ExpectSameAsDirect(const char *step)
    {
        PixelSurface t_reference(window->width, window->height);
        TQGraphicsContext t_context(t_reference.width, t_reference.height, t_reference.width * 4,
                                    t_reference.pixels.data(), true);
        // The direct rendering calls draw() as well. The counters are put back so that a count
        // taken before this check can still be compared after it, as the joining and leaving test
        // does with b.
        int t_draws[] = {a->draws, b->draws, sprite->draws};
        stack->render(&t_context, stack->getCardRect());
        a->draws = t_draws[0], b->draws = t_draws[1], sprite->draws = t_draws[2];
        EXPECT_TRUE(SamePixels(*window, t_reference)) << step;
    }

    TQCard *card = nullptr;
    Box *a = nullptr, *b = nullptr, *sprite = nullptr;
};

// The steps run in order on one card and each starts from the state the last one left, so moving
// or removing a step changes what the later ones see. Box b is never touched and serves as the
// control for all of them.
TEST_F(LayerRedraw, ChangedControlsRedrawOnlyTheirTilesAndMatchDirectDrawing)
{
    OpenInWindow();
    ASSERT_NE(stack->getTileCache(), nullptr);
    ASSERT_NE(a->getOpenCount(), 0u);
    EXPECT_NE(a->draws, 0);
    EXPECT_NE(sprite->getLayerId(), 0u);
    EXPECT_TRUE(sprite->isLayerSprite());
    EXPECT_FALSE(a->isLayerSprite());
    ExpectSameAsDirect("first frame");
    // Opening has already drawn everything, so with no change made there is nothing left to
    // redraw.
    EXPECT_FALSE(Redrawn());

    TQExecContext t_ctxt;
    struct Step
    {
        const char *name;
        std::function<void()> change;
        // Whether the step must call draw() on that box at least once. Hiding expects false for
        // both: the area is redrawn without the hidden box.
        bool a_draws, sprite_draws;
    } t_steps[] = {
        {"move a static control", [&] { a->setRectProperty(t_ctxt, TQRectangleMake(20, 100, 50, 40)); }, true, false},
        {"recolour it", [&] { a->colour = TQColor{0xffff, 0x8000, 0}; a->layerRedrawAll(); }, true, false},
        // Moving a sprite composites it elsewhere; its content stays.
        {"move the sprite", [&] { sprite->setRectProperty(t_ctxt, TQRectangleMake(150, 120, 50, 50)); }, false, false},
        {"resize the sprite", [&] { sprite->setRectProperty(t_ctxt, TQRectangleMake(150, 120, 70, 40)); }, false, true},
        {"recolour the sprite", [&] { sprite->colour = TQColor{0, 0x8000, 0}; sprite->layerRedrawAll(); }, false, true},
        {"hide the static control", [&] { a->setVisibleProperty(t_ctxt, 0, false); }, false, false},
        {"hide the sprite", [&] { sprite->setVisibleProperty(t_ctxt, 0, false); }, false, false},
        {"show the static control", [&] { a->setVisibleProperty(t_ctxt, 0, true); }, true, false},
        {"show the sprite", [&] { sprite->setVisibleProperty(t_ctxt, 0, true); }, false, true},
        {"make it a sprite", [&] { a->setInkProperty(t_ctxt, 20); a->layerRedrawAll(); }, true, false},
    };
    for (const Step &t_step : t_steps)
    {
        // Taken before the change, so a draw counts whether the change itself or the following
        // update causes it.
        int t_a = a->draws, t_b = b->draws, t_sprite = sprite->draws;
        t_step.change();
        EXPECT_TRUE(Redrawn()) << t_step.name;
        EXPECT_EQ(a->draws != t_a, t_step.a_draws) << t_step.name;
        EXPECT_EQ(sprite->draws != t_sprite, t_step.sprite_draws) << t_step.name;
        // The untouched control's tiles are kept.
        EXPECT_EQ(b->draws, t_b) << t_step.name;
        // Compared as a std::string because comparing the two char pointers would test addresses.
        // The step left out is checked through its draw counts only, not its pixels.
        if (std::string(t_step.name) != "make it a sprite")
            ExpectSameAsDirect(t_step.name);
    }
    // Box a never had its layer mode set; the ink given in the last step alone turned it into a
    // sprite.
    EXPECT_TRUE(a->isLayerSprite());
}

TEST_F(LayerRedraw, ControlsJoiningAndLeavingTheCardRedrawTheirArea)
{
    OpenInWindow();
    // One count spans both the adding and the removing: neither the new box at (100, 150) nor box
    // a comes near b at (300, 200), so it must not change until the check after a is removed.
    int t_b = b->draws;
    Box *t_new = new Box;
    t_new->setRect(TQRectangleMake(100, 150, 40, 30));
    t_new->setFlag(true, kTQObjectFlagVisible);
    t_new->setId(stack->allocateObjectId());
    // The stack takes the control first, with its id already allocated, and only then does the
    // card add it.
    stack->appendControl(t_new);
    card->addObject(t_new);
    EXPECT_TRUE(Redrawn());
    EXPECT_NE(t_new->draws, 0);
    ExpectSameAsDirect("a control added");

    // ExpectSameAsDirect still reads and writes the counters of a removed box, so the test depends
    // on removeObject leaving the box allocated.
    ASSERT_TRUE(card->removeObject(a, true));
    EXPECT_TRUE(Redrawn());
    EXPECT_EQ(b->draws, t_b);
    ExpectSameAsDirect("a control removed");
    ASSERT_TRUE(card->removeObject(sprite, true));
    EXPECT_TRUE(Redrawn());
    ExpectSameAsDirect("a sprite removed");
}

TEST_F(LayerRedraw, TheUpdatePassDrawsTheOpenStacksOnceTheScreenIsUnlocked)
{
    OpenInWindow();
    // Clears any request left over from opening, so that the one checked below comes from the two
    // changes made under the lock.
    TQRedrawDoUpdates();
    TQExecContext t_ctxt;
    TQRedrawLockScreen();
    a->setRectProperty(t_ctxt, TQRectangleMake(40, 120, 50, 40));
    sprite->setVisibleProperty(t_ctxt, 0, false);
    EXPECT_TRUE(TQRedrawIsUpdateRequested());
    // Under the lock the pass must leave the collected area alone; if it dropped the area, the
    // changes would never reach the window after unlocking.
    TQRedrawDoUpdates();
    EXPECT_NE(stack->getUpdateArea().width, 0);
    TQRedrawUnlockScreen();
    TQRedrawDoUpdates();
    EXPECT_FALSE(TQRedrawIsUpdateRequested());
    EXPECT_EQ(stack->getUpdateArea().width, 0);
    ExpectSameAsDirect("after the pass");
}

TEST_F(LayerRedraw, ResettingAllLayersRedrawsEverything)
{
    OpenInWindow();
    int t_b = b->draws;
    // Nothing about b has changed, so a higher count can only come from the reset throwing away
    // its kept tiles.
    stack->dirtyAll();
    EXPECT_TRUE(Redrawn());
    EXPECT_GT(b->draws, t_b);
    ExpectSameAsDirect("after a reset");
}

TEST_F(LayerRedraw, HiddenSpritesKeepFreshContentWithoutAskingTheWindow)
{
    OpenInWindow();
    TQExecContext t_ctxt;
    sprite->setVisibleProperty(t_ctxt, 0, false);
    // Hiding a box needs a redraw to erase it. That is used up here, and again after hiding a, so
    // that the final check sees only what layerRedrawAll() asks for.
    EXPECT_TRUE(Redrawn());
    // A hidden static control asks nothing; a hidden sprite updates its
    // content but invalidates no window area.
    a->setVisibleProperty(t_ctxt, 0, false);
    EXPECT_TRUE(Redrawn());
    a->layerRedrawAll();
    sprite->layerRedrawAll();
    EXPECT_FALSE(Redrawn());
}

TEST_F(LayerRedraw, WithoutAWindowRequestsAreDroppedAndNothingIsDrawn)
{
    stack->setRect(TQRectangleMake(0, 0, 400, 300));
    stack->setFlag(true, kTQObjectFlagVisible);
    ASSERT_TRUE(stack->openHeadless());
    a->layerRedrawAll();
    stack->dirtyAll();
    // Checked before update() runs: the requests are dropped when made, not queued for a window
    // that may come later.
    EXPECT_EQ(stack->getUpdateArea().width, 0);
    stack->update();
    EXPECT_EQ(a->draws, 0);
    // The result is 0 here as well as after a successful snapshot, so only getEffectSnapshot()
    // tells whether there is an image.
    EXPECT_EQ(stack->takeEffectSnapshot(stack->getCardRect()), 0u);
    EXPECT_EQ(stack->getEffectSnapshot(), nullptr);
}

TEST_F(LayerRedraw, TheEffectSnapshotIsTheCardRenderedOffscreen)
{
    OpenInWindow();
    ASSERT_EQ(stack->takeEffectSnapshot(TQRectangleMake(0, 0, 100, 60)), 0u);
    TQGImageRef t_image = stack->getEffectSnapshot();
    ASSERT_NE(t_image, nullptr);
    EXPECT_EQ(TQGImageGetWidth(t_image), 100u);
    EXPECT_EQ(TQGImageGetHeight(t_image), 60u);
    // Box a covers (10, 10, 50, 40): the snapshot holds the window's pixels.
    for (uint32_t t_point : {0u, 12u, 30u, 70u})
    {
        uint32_t t_pixel = 0;
        // The points are (0, 10), (12, 16), (30, 25) and (70, 45): the first and last lie left and
        // right of box a, the middle two inside it.
        ASSERT_TRUE(TQGImageGetPixel(t_image, t_point, t_point / 2 + 10, t_pixel));
        EXPECT_EQ(t_pixel, window->pixels[size_t(t_point / 2 + 10) * 400 + t_point]) << t_point;
    }
    // Another stack takes it over.
    TQStack *t_other = NewStack("Other");
    // The image itself is handed over, not drawn again: the source ends with none and the other
    // stack holds the same reference.
    t_other->moveEffectSnapshotFrom(stack);
    EXPECT_EQ(stack->getEffectSnapshot(), nullptr);
    EXPECT_EQ(t_other->getEffectSnapshot(), t_image);
}

}  // namespace

namespace
{

TEST_F(LayerRedraw, TheRedrawCallbackDrawsOnlyTheAreaAsked)
{
    OpenInWindow();
    PixelSurface t_fresh(400, 300);
    stack->redrawWindowArea(&t_fresh, TQGIntegerRectangle{0, 0, 100, 100});
    // Box a covers (10, 10, 50, 40); box b lies outside the area.
    EXPECT_EQ(t_fresh.pixels[20 * 400 + 20], window->pixels[20 * 400 + 20]);
    // Pixel (320, 220) lies inside b, so a zero proves that b was not drawn on the fresh surface.
    EXPECT_EQ(t_fresh.pixels[220 * 400 + 320], 0u);
    stack->redrawWindowArea(&t_fresh, TQGIntegerRectangle{0, 0, 400, 300});
    EXPECT_TRUE(SamePixels(t_fresh, *window));
}

TEST_F(LayerRedraw, RenderingIntoAGraphicsContextShiftsByTheScroll)
{
    OpenInWindow();
    stack->setScroll(20);
    PixelSurface t_target(400, 300);
    TQGContext *t_context = nullptr;
    ASSERT_TRUE(TQGContextCreateWithPixels(400, 300, 1600, t_target.pixels.data(), true, t_context));
    // The area is 320 high, the 20 scrolled rows plus the 300 of the target. No update follows
    // setScroll(), so the window still holds the unscrolled frame to compare with.
    stack->renderIntoGraphicsContext(t_context, TQGRectangle{0, 0, 400, 320});
    TQGContextRelease(t_context);
    // Card row y + 20 lands on row y.
    PixelSurface t_shifted(400, 280), t_expected(400, 280);
    // Only 280 rows can be compared, because the window has no card rows below 299. Box a, on card
    // rows 10 to 49, shows on target rows 0 to 29.
    std::copy(t_target.pixels.begin(), t_target.pixels.begin() + 400 * 280, t_shifted.pixels.begin());
    std::copy(window->pixels.begin() + 400 * 20, window->pixels.end(), t_expected.pixels.begin());
    EXPECT_TRUE(SamePixels(t_shifted, t_expected));
}

TEST_F(LayerRedraw, ExposedStripsAndStackRectanglesReachTheWindow)
{
    OpenInWindow(TQRectangleMake(0, 0, 300, 200));
    stack->setRect(TQRectangleMake(0, 0, 400, 300));
    // Uses up the area the resize itself asked for, so the cases start from an empty one.
    stack->update();
    struct Case
    {
        // The size before the change; the current one stays 400 by 300. Growing in one direction
        // exposes one strip, growing in both marks everything, and an equal size marks nothing.
        uint16_t old_width, old_height;
        TQGIntegerRectangle area;
    } t_cases[] = {
        {300, 300, {300, 0, 100, 300}},
        {400, 200, {0, 200, 400, 100}},
        {300, 200, {0, 0, 400, 300}},
        {400, 300, {0, 0, 0, 0}},
    };
    for (const Case &t_case : t_cases)
    {
        stack->redrawExposedArea(t_case.old_width, t_case.old_height);
        TQGIntegerRectangle t_area = stack->getUpdateArea();
        EXPECT_EQ(t_area.x, t_case.area.x) << t_case.old_width << "x" << t_case.old_height;
        EXPECT_EQ(t_area.y, t_case.area.y) << t_case.old_width << "x" << t_case.old_height;
        EXPECT_EQ(t_area.width, t_case.area.width) << t_case.old_width << "x" << t_case.old_height;
        EXPECT_EQ(t_area.height, t_case.area.height) << t_case.old_width << "x" << t_case.old_height;
        // Empties the update area, which would otherwise carry over into the next case.
        stack->update();
    }
    // Flag bit 0x20 marks the whole stack instead.
    stack->setFlag(true, kTQStackFlagLinkAttributes);
    // The same call with the same size marked nothing in the last case, so the full width comes
    // from the flag.
    stack->redrawExposedArea(400, 300);
    EXPECT_EQ(stack->getUpdateArea().width, 400);
    stack->update();
    stack->setFlag(false, kTQStackFlagLinkAttributes);
    // The rectangle is in stack coordinates: x stays 5 although box a itself starts at 10.
    a->invalidateStackRect(TQRectangleMake(5, 6, 7, 8));
    TQGIntegerRectangle t_area = stack->getUpdateArea();
    EXPECT_EQ(t_area.x, 5);
    EXPECT_EQ(t_area.height, 8);
}

TEST_F(LayerRedraw, ARectangleChangedByItsOwnerRedrawsBothAreas)
{
    OpenInWindow();
    int t_b = b->draws, t_sprite = sprite->draws;
    // Must be read before setRect(), since layerChangeEffectiveRect() needs the old area to erase
    // it and the box no longer knows it.
    TQRectangle t_old = a->getRect();
    a->setRect(TQRectangleMake(30, 150, 50, 40));
    a->layerChangeEffectiveRect(t_old, false);
    EXPECT_TRUE(Redrawn());
    ExpectSameAsDirect("a static control moved by its owner");
    // A sprite moved without resizing keeps its content.
    t_old = sprite->getRect();
    sprite->setRect(TQRectangleMake(220, 60, 50, 50));
    sprite->layerChangeEffectiveRect(t_old, false);
    EXPECT_TRUE(Redrawn());
    EXPECT_EQ(sprite->draws, t_sprite);
    EXPECT_EQ(b->draws, t_b);
    ExpectSameAsDirect("a sprite moved by its owner");
}

TEST_F(LayerRedraw, AStackResizedUnderTheLockTakesItsSizeInTheNextPass)
{
    OpenInWindow();
    TQRedrawLockScreen();
    stack->setRect(TQRectangleMake(0, 0, 300, 200));
    EXPECT_TRUE(stack->isWindowRectPending());
    EXPECT_EQ(card->getRect().width, 400);
    TQRedrawDoUpdates();
    EXPECT_TRUE(stack->isWindowRectPending());
    TQRedrawUnlockScreen();
    int t_a = a->draws;
    // Takes the new size and requests a second pass, which is run by hand below through the
    // pending action the loop would find. The count of a is taken before both, so a draw in either
    // satisfies the check.
    TQRedrawDoUpdates();
    // The pass that took the size ended early and asked the loop for another.
    EXPECT_FALSE(stack->isWindowRectPending());
    EXPECT_TRUE(TQRedrawIsUpdateRequested());
    ASSERT_NE(g_pending_actions & kTQPendingActionWindowUpdates, 0u);
    TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
    EXPECT_FALSE(TQRedrawIsUpdateRequested());
    EXPECT_EQ(card->getRect().width, 300);
    EXPECT_EQ(card->getRect().height, 200);
    EXPECT_GT(a->draws, t_a);
    EXPECT_EQ(stack->getUpdateArea().width, 0);
}

TEST_F(LayerRedraw, WithoutImageObjectsTheWindowStaysUnshaped)
{
    OpenInWindow();
    EXPECT_FALSE(stack->loadWindowShape());
    // windowShape names an image id that no image object can answer yet.
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    t_value.type = kTQExecTypeValue;
    t_value.payload.valueref = MakeString("1001");
    // Setting the property succeeds even though no image has that id; the lookup fails later, in
    // loadWindowShape(). The value still belongs to the test, which frees it.
    ASSERT_TRUE(stack->setProperty(t_ctxt, 0, 372, nullptr, false, t_value));
    TQExecValueFree(t_value);
    EXPECT_FALSE(stack->loadWindowShape());
    EXPECT_FALSE(stack->hasWindowShape());
}

}  // namespace
