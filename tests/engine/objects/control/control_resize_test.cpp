// The edit tools beyond moving: the selection handles under the pointer and
// on the card, the resize rules, resizes by the pointer with their undo (a
// graphic turning over, an image cropped with Control), the marquee,
// controls dragged out with the creation tools, the dropper, and grab.

#include "tests/engine/objects/edit-tool-fixture.h"

#include "engine/objects/graphic/graphic-edit.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/image/formats/image-bitmap.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/ui-driver.h"

namespace
{

constexpr uint32_t kToolButton = 4;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kModifierShift = 0x1;
constexpr uint32_t kModifierControl = 0x2;
constexpr uint32_t kModifierOption = 0x4;
constexpr uint32_t kLeft = 0x100, kRight = 0x200, kTop = 0x400, kBottom = 0x800;

// Counts the flips a resize across the opposite edge asks for.
class FlipControl : public HiliteControl
{
public:
    void flipHorizontally() override { horizontal_flips++; }
    void flipVertically() override { vertical_flips++; }
    int horizontal_flips = 0;
    int vertical_flips = 0;
};

bool SameRect(const TQRectangle &a, const TQRectangle &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string Text(const TQRectangle &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

class ControlResizeTest : public EditToolFixture
{
protected:
    void TearDown() override
    {
        g_paint.centered = false;
        TQGraphicEditInstallSettings(nullptr);
        EditToolFixture::TearDown();
    }
    void Drag(int16_t from_x, int16_t from_y, int16_t to_x, int16_t to_y)
    {
        MoveTo(from_x, from_y);
        Press();
        MoveTo(int16_t((from_x + to_x) / 2), int16_t((from_y + to_y) / 2));
        MoveTo(to_x, to_y);
        Release();
    }
    size_t Count(const std::string &step) const
    {
        size_t t_count = 0;
        for (size_t i = log.find(step + "|"); i != std::string::npos; i = log.find(step + "|", i + 1))
            t_count++;
        return t_count;
    }
};

TEST_F(ControlResizeTest, HandlesAreFoundFromTheBottomRightUp)
{
    FlipControl *t_control = Place(new FlipControl, card, "c");
    struct Case
    {
        TQRectangle rect;
        int16_t x, y;
        bool locked;
        uint32_t edges;
    } const kCases[] = {
        {{100, 100, 100, 50}, 200, 150, false, kRight | kBottom},  // the bottom-right corner
        {{100, 100, 100, 50}, 100, 100, false, kLeft | kTop},
        {{100, 100, 100, 50}, 150, 100, false, kTop},  // 100 + (100 - 8) / 2 = 146 ... 154
        {{100, 100, 100, 50}, 95, 125, false, kLeft},  // the square grown by a pixel
        {{100, 100, 100, 50}, 200, 125, false, kRight},
        {{100, 100, 100, 50}, 150, 154, false, kBottom},
        {{100, 100, 100, 50}, 205, 155, false, 0},  // five pixels beyond any handle
        {{100, 100, 100, 50}, 150, 125, false, 0},  // the middle
        {{100, 100, 100, 50}, 200, 150, true, 0},   // a locked location has no handles
        {{100, 100, 4, 4}, 102, 102, false, kRight | kBottom},  // on a small control the last wins
    };
    for (const Case &t_case : kCases)
    {
        t_control->setRect(t_case.rect);
        t_control->setFlag(t_case.locked, kTQControlFlagLockLocation);
        EXPECT_EQ(t_control->handleAtPoint(t_case.x, t_case.y), t_case.edges)
            << Text(t_case.rect) << " at " << t_case.x << "," << t_case.y;
    }
}

TEST_F(ControlResizeTest, ResizeRules)
{
    FlipControl *t_control = Place(new FlipControl, card, "c");
    struct Case
    {
        const char *what;
        TQRectangle rect;
        int16_t press_x, press_y;  // on a handle
        int16_t x, y;
        bool grid;
        uint32_t modifiers;
        bool centered;
        TQRectangle result;
        uint32_t edges_after;
        int horizontal_flips;
    } const kCases[] = {
        {"grid 4: a left edge at 13 snaps to 12", {0, 100, 100, 50}, 0, 125, 13, 125, true, 0, false, {12, 100, 88, 50},
         kLeft, 0},
        {"without the grid it stays at 13", {0, 100, 100, 50}, 0, 125, 13, 125, false, 0, false, {13, 100, 87, 50}, kLeft,
         0},
        {"the grab offset is kept", {100, 100, 100, 50}, 198, 125, 248, 125, false, 0, false, {100, 100, 150, 50},
         kRight, 0},
        {"Shift keeps height / width at 0.5", {100, 100, 200, 100}, 300, 200, 400, 220, false, kModifierShift, false,
         {100, 100, 240, 120}, kRight | kBottom, 0},
        {"Shift by a taller drag", {100, 100, 200, 100}, 300, 200, 340, 260, false, kModifierShift, false,
         {100, 100, 240, 120}, kRight | kBottom, 0},
        {"Option squares with the smaller side", {100, 100, 200, 100}, 300, 200, 340, 260, false, kModifierOption, false,
         {100, 100, 160, 160}, kRight | kBottom, 0},
        {"right past the left edge flips", {100, 100, 100, 50}, 200, 125, 80, 125, false, 0, false, {100, 100, 0, 50},
         kLeft, 1},
        {"centered grows both sides", {100, 100, 100, 50}, 200, 125, 210, 125, false, 0, true, {90, 100, 120, 50},
         kRight, 0},
        {"centered by the left edge", {100, 100, 100, 50}, 100, 125, 90, 125, false, 0, true, {90, 100, 120, 50}, kLeft,
         0},
    };
    for (const Case &t_case : kCases)
    {
        t_control->setRect(t_case.rect);
        t_control->horizontal_flips = 0;
        t_control->setState(false, kLeft | kRight | kTop | kBottom);
        g_grid = t_case.grid;
        g_gridsize = 4;
        g_paint.centered = t_case.centered;
        uint32_t t_edges = t_control->hitHandle(t_case.press_x, t_case.press_y);
        ASSERT_NE(t_edges, 0u) << t_case.what;
        t_control->setState(true, t_edges);
        g_modifier_state = t_case.modifiers;
        // The ratio is taken at the press of a real drag; here from the rectangle.
        g_button_mask = 1;
        t_control->setLastMouse(t_case.press_x, t_case.press_y);
        g_selection_list.selectOnly(t_control);
        (void)t_control->startEditDrag(true);
        t_control->resizeToPoint(t_case.x, t_case.y);
        EXPECT_TRUE(SameRect(t_control->getRect(), t_case.result))
            << t_case.what << ": " << Text(t_control->getRect());
        EXPECT_EQ(t_control->getState() & (kLeft | kRight | kTop | kBottom), t_case.edges_after) << t_case.what;
        EXPECT_EQ(t_control->horizontal_flips, t_case.horizontal_flips) << t_case.what;
        t_control->endEditDrag(false, false);
        g_modifier_state = 0;
    }
}

// A selected control in a group keeps its handles: the group passes the
// point to them, before a control of the card that lies over them.
TEST_F(ControlResizeTest, AGroupPassesThePointToItsSelectedChildsHandle)
{
    g_tool = kToolPointer;
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setFlag(true, kTQObjectFlagVisible);
    TQButton *t_child = new TQButton;
    t_child->setId(stack->allocateObjectId());
    t_child->setRect(TQRectangleMake(50, 50, 40, 20));
    t_child->setFlag(true, kTQObjectFlagVisible);
    t_group->appendChild(t_child);
    t_group->setRect(TQRectangleMake(40, 40, 160, 60));
    TQButton *t_over = NewButton("over", TQRectangleMake(0, 0, 30, 30));
    OpenInWindow();
    // The bottom-right corner of the child, wherever its group put it, lies
    // under the card's other button.
    const TQRectangle t_start = t_child->getRect();
    int16_t t_corner_x = int16_t(t_start.x + t_start.width), t_corner_y = int16_t(t_start.y + t_start.height);
    t_over->setRect(TQRectangleMake(int16_t(t_corner_x - 5), int16_t(t_corner_y - 5), 30, 30));
    const std::string t_over_rect = Text(t_over->getRect());
    g_selection_list.selectOnly(t_child);
    ASSERT_TRUE(Selected(t_child));
    Drag(t_corner_x, t_corner_y, int16_t(t_corner_x + 30), int16_t(t_corner_y + 20));
    EXPECT_EQ(Text(t_child->getRect()), Text(TQRectangleMake(t_start.x, t_start.y, uint16_t(t_start.width + 30),
                                                             uint16_t(t_start.height + 20))));
    EXPECT_EQ(Text(t_over->getRect()), t_over_rect);
    EXPECT_FALSE(Selected(t_over));
    g_selection_list.clear(false);
}

TEST_F(ControlResizeTest, DraggingAHandleResizesAndUndoTakesItBack)
{
    g_tool = kToolPointer;
    TQButton *t_button = NewButton("b", TQRectangleMake(100, 100, 80, 24));
    OpenInWindow();
    MoveTo(120, 110);
    Press();
    Release();
    ASSERT_TRUE(Selected(t_button));
    log.clear();
    // The bottom-right handle lies outside the button: the card finds it.
    Drag(180, 124, 230, 164);
    EXPECT_EQ(Text(t_button->getRect()), "100,100,130,64");
    EXPECT_EQ(Count("b:resizeControl"), 1u) << log;
    EXPECT_EQ(Count("b:moveControl"), 0u) << log;
    EXPECT_EQ(Count("b:mouseUp"), 1u) << log;
    EXPECT_EQ(t_button->getState() & kTQControlStateResizing, 0u);

    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(t_button->getRect()), "100,100,80,24");
    // A second undo redoes.
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(Text(t_button->getRect()), "100,100,130,64");

    // A press inside moves instead.
    Drag(120, 110, 140, 110);
    EXPECT_EQ(Text(t_button->getRect()), "120,100,130,64");
    EXPECT_EQ(Count("b:moveControl"), 1u) << log;
}

// Its right edge dragged past its left, a polygon turns over: the point
// that was rightmost ends leftmost, and the points fill the new rectangle.
TEST_F(ControlResizeTest, AGraphicDraggedPastItsOtherEdgeFlips)
{
    g_tool = kToolPointer;
    TQGraphic *t_graphic = Place(new TQGraphic, card, "g");
    t_graphic->setFlag(true, kTQObjectFlagVisible);
    t_graphic->setStyle(kTQGraphicStylePolygon);
    TQExecContext t_ctxt;
    const TQPoint t_points[3] = {{100, 100}, {140, 100}, {100, 120}};
    ASSERT_TRUE(t_graphic->setPointsWithCheck(t_ctxt, t_points, 3, false));
    OpenInWindow();
    g_selection_list.selectOnly(t_graphic);
    TQRectangle t_rect = t_graphic->getRect();
    int16_t t_right = int16_t(t_rect.x + t_rect.width), t_middle = int16_t(t_rect.y + t_rect.height / 2);
    MoveTo(t_right, t_middle);
    Press();
    // One move across the left edge, then the left edge follows.
    MoveTo(80, t_middle);
    MoveTo(60, t_middle);
    Release();
    EXPECT_EQ(t_graphic->getRect().x, 60);
    EXPECT_EQ(t_graphic->getRect().width, t_rect.x - 60);
    ASSERT_EQ(t_graphic->getPointCount(), 3);
    const TQPoint *t_now = t_graphic->getPoints();
    EXPECT_LT(t_now[1].x, t_now[0].x);
    EXPECT_GE(t_now[1].x, 60);
    EXPECT_LE(t_now[0].x, 100);
    EXPECT_EQ(Count("g:resizeControl"), 1u) << log;
}

TEST_F(ControlResizeTest, ShiftOnAHandleOfASelectedControlKeepsItSelected)
{
    g_tool = kToolPointer;
    TQButton *t_button = NewButton("b", TQRectangleMake(100, 100, 80, 20));
    OpenInWindow();
    g_selection_list.selectOnly(t_button);
    g_modifier_state = kModifierShift;
    MoveTo(180, 120);
    Press();
    MoveTo(200, 130);
    Release();
    g_modifier_state = 0;
    EXPECT_TRUE(Selected(t_button));
    // Shift also keeps the 1 : 4 of the press.
    EXPECT_EQ(Text(t_button->getRect()), "100,100,100,25");
}

TEST_F(ControlResizeTest, HandlesAreDrawnOverTheCard)
{
    TQButton *t_button = NewButton("b", TQRectangleMake(100, 100, 80, 24));
    OpenInWindow();
    stack->update();
    auto t_pixel = [&](int x, int y) { return window->pixels[size_t(y) * 400 + size_t(x)] & 0xFFFFFF; };
    uint32_t t_before = t_pixel(180, 124);
    EXPECT_NE(t_before, 0u);
    g_selection_list.selectOnly(t_button);
    stack->update();
    EXPECT_EQ(t_pixel(180, 124), 0u);
    EXPECT_EQ(t_pixel(100, 100), 0u);
    g_selection_list.clear(false);
    stack->update();
    EXPECT_EQ(t_pixel(180, 124), t_before);
    // Deleted while selected, it takes its handles with it.
    g_selection_list.selectOnly(t_button);
    stack->update();
    ASSERT_EQ(t_pixel(180, 124), 0u);
    ASSERT_TRUE(t_button->deleteObject(false));
    t_button->scheduleDeletion(false);
    TQDeletionPoolDrain();
    stack->update();
    EXPECT_EQ(t_pixel(180, 124), t_before);
}

TEST_F(ControlResizeTest, TheMarqueeSelectsWhatItCrosses)
{
    g_tool = kToolPointer;
    TQButton *a = NewButton("a", TQRectangleMake(50, 50, 40, 20));
    TQButton *b = NewButton("b", TQRectangleMake(150, 50, 40, 20));
    TQButton *c = NewButton("c", TQRectangleMake(150, 200, 40, 20));
    OpenInWindow();
    MoveTo(20, 20);
    Press();
    MoveTo(100, 60);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(b));
    MoveTo(170, 60);
    EXPECT_TRUE(Selected(a) && Selected(b));
    // Drawn back, the marquee lets go of what it left.
    MoveTo(100, 60);
    EXPECT_FALSE(Selected(b));
    MoveTo(170, 60);
    Release();
    EXPECT_TRUE(Selected(a) && Selected(b));
    EXPECT_FALSE(Selected(c));
    EXPECT_EQ(Count("card:objectSelectionStarted"), 1u) << log;
    EXPECT_EQ(Count("card:objectSelectionEnded"), 1u) << log;
    EXPECT_TRUE(log.find("card:objectSelectionStarted|") < log.find("card:objectSelectionEnded|")) << log;

    // Shift keeps the selection; the enclosing mode needs the whole control.
    static const TQGraphicEditSettings s_enclosing = {nullptr, nullptr, []() -> uint32_t { return 0; }};
    TQGraphicEditInstallSettings(&s_enclosing);
    g_modifier_state = kModifierShift;
    MoveTo(140, 190);
    Press();
    MoveTo(170, 230);
    EXPECT_FALSE(Selected(c));
    MoveTo(200, 230);
    Release();
    g_modifier_state = 0;
    EXPECT_TRUE(Selected(a) && Selected(b) && Selected(c));

    // A press without Shift and without a drag empties the selection.
    log.clear();
    MoveTo(300, 280);
    Press();
    Release();
    EXPECT_FALSE(Selected(a) || Selected(b) || Selected(c));
    EXPECT_EQ(Count("card:objectSelectionEnded"), 0u) << log;
}

// With selectGroupedControls (on until a script turns it off) the marquee
// selects the controls in a group, not the group; a group that refuses it
// is selected as one.
TEST_F(ControlResizeTest, TheMarqueeSelectsTheControlsOfAGroup)
{
    g_tool = kToolPointer;
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setFlag(true, kTQObjectFlagVisible);
    TQButton *t_buttons[2] = {};
    for (int i = 0; i < 2; i++)
    {
        TQButton *t_button = new TQButton;
        t_button->setId(stack->allocateObjectId());
        t_button->setRect(TQRectangleMake(int16_t(50 + 100 * i), 50, 40, 20));
        t_button->setFlag(true, kTQObjectFlagVisible);
        t_group->appendChild(t_button);
        t_buttons[i] = t_button;
    }
    t_group->setRect(TQRectangleMake(40, 40, 160, 40));
    OpenInWindow();
    Drag(20, 20, 100, 100);
    EXPECT_TRUE(Selected(t_buttons[0]));
    EXPECT_FALSE(Selected(t_buttons[1]) || Selected(t_group));

    t_group->setSelectGroupedControls(false);
    g_selection_list.clear(false);
    Drag(20, 20, 300, 100);
    EXPECT_TRUE(Selected(t_group));
    EXPECT_FALSE(Selected(t_buttons[0]) || Selected(t_buttons[1]));
}

TEST_F(ControlResizeTest, AHandledMouseDownOnTheCardStartsNoMarquee)
{
    g_tool = kToolPointer;
    TQButton *a = NewButton("a", TQRectangleMake(50, 50, 40, 20));
    OpenInWindow();
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "card" && message == "mouseDown" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    Drag(20, 20, 100, 100);
    EXPECT_FALSE(Selected(a));
}

// The one-shot select-anyway flag lets a marquee start under a handled
// "mouseDown", once.
TEST_F(ControlResizeTest, SelectAnywayStartsOneMarqueeUnderAHandledMouseDown)
{
    g_tool = kToolPointer;
    TQButton *a = NewButton("a", TQRectangleMake(50, 50, 40, 20));
    OpenInWindow();
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "card" && message == "mouseDown" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    g_select_anyway = true;
    Drag(20, 20, 100, 100);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(g_select_anyway);
    g_selection_list.clear(false);
    Drag(20, 20, 100, 100);
    EXPECT_FALSE(Selected(a));
}

// A paint tool on a card without an image makes one the size of the card
// and paints on it; on a card that holds one, the card does nothing.
TEST_F(ControlResizeTest, APaintToolMakesTheCardAnImageToPaintOn)
{
    ASSERT_TRUE(TQControlTemplatesCreate());
    constexpr uint32_t kToolPencil = 15;
    g_tool = kToolPencil;
    OpenInWindow();
    MoveTo(30, 40);
    Press();
    TQObjectRef *t_entry = card->getObjects();
    ASSERT_NE(t_entry, nullptr);
    TQControl *t_image = static_cast<TQControl *>(t_entry->getObject());
    EXPECT_EQ(t_image->getType(), kTQObjectTypeImage);
    EXPECT_EQ(Text(t_image->getRect()), Text(card->getRect()));
    EXPECT_NE(t_image->getState() & kTQControlStatePressed, 0u);
    Release();
    // The press goes to the image now; the card makes no second one.
    MoveTo(300, 200);
    Press();
    EXPECT_EQ(t_entry->nextRef(), t_entry);
    Release();
    // Nor on a card with an image that the pointer is not over.
    t_image->setRect(TQRectangleMake(0, 0, 10, 10));
    MoveTo(300, 200);
    Press();
    EXPECT_EQ(t_entry->nextRef(), t_entry);
    Release();
    TQControlTemplatesDestroy();
}

TEST_F(ControlResizeTest, TheButtonToolDragsOutANewButton)
{
    ASSERT_TRUE(TQControlTemplatesCreate());
    g_tool = kToolButton;
    g_grid = true;
    g_gridsize = 4;
    OpenInWindow();
    Drag(50, 60, 130, 90);
    TQObjectRef *t_entry = card->getObjects();
    ASSERT_NE(t_entry, nullptr);
    TQControl *t_new = static_cast<TQControl *>(t_entry->getObject());
    ASSERT_NE(t_new, nullptr);
    EXPECT_EQ(t_new->getType(), kTQObjectTypeButton);
    // 50 snaps to 52; the pointer's 130 and 90 to the edges 132 and 92.
    EXPECT_EQ(Text(t_new->getRect()), "52,60,80,32");
    EXPECT_TRUE(Selected(t_new));
    EXPECT_EQ(t_new->getState() & (kTQControlStateCreating | kTQControlStateResizing | kTQControlStatePressed), 0u);
    EXPECT_NE(log.find(":newbutton|"), std::string::npos) << log;
    EXPECT_EQ(log.find(":resizeControl|"), std::string::npos) << log;
    // Dragged up and left of its start, it flips round its corner.
    Drag(200, 200, 150, 160);
    TQControl *t_second = static_cast<TQControl *>(t_entry->prevRef()->getObject());
    ASSERT_NE(t_second, t_new);
    EXPECT_EQ(Text(t_second->getRect()), "148,160,52,40");
    g_selection_list.clear(false);
    TQControlTemplatesDestroy();
}

// Resized with Control held, an image keeps the part it shows as its
// picture; without, the picture stays whole and is scaled.
TEST_F(ControlResizeTest, EachCreationToolDragsOutItsControl)
{
    ASSERT_TRUE(TQControlTemplatesCreate());
    struct Case
    {
        uint32_t tool;
        int32_t type;
        const char *message;
    } const kCases[] = {
        {8, kTQObjectTypeField, ":newfield|"},
        {11, kTQObjectTypeImage, ":newimage|"},
        {21, kTQObjectTypeScrollbar, ":newscrollbar|"},
        {22, kTQObjectTypePlayer, ":newplayer|"},
    };
    OpenInWindow();
    int16_t t_top_edge = 20;
    for (const Case &t_case : kCases)
    {
        g_tool = t_case.tool;
        log.clear();
        // Below the one made before, whose handles would take the press.
        t_top_edge = int16_t(t_top_edge + 60);
        Drag(40, t_top_edge, 140, int16_t(t_top_edge + 50));
        TQObjectRef *t_top = card->getObjects() != nullptr ? card->getObjects()->prevRef() : nullptr;
        ASSERT_NE(t_top, nullptr) << t_case.tool;
        TQControl *t_new = static_cast<TQControl *>(t_top->getObject());
        EXPECT_EQ(t_new->getType(), t_case.type) << t_case.tool;
        // Without the grid the edges keep the pixel between the pointer and
        // the handle's corner.
        EXPECT_EQ(Text(t_new->getRect()), "40," + std::to_string(t_top_edge) + ",101,51") << t_case.tool;
        EXPECT_TRUE(Selected(t_new)) << t_case.tool;
        EXPECT_NE(log.find(t_case.message), std::string::npos) << t_case.tool << " " << log;
    }
    g_selection_list.clear(false);
    TQControlTemplatesDestroy();
}

TEST_F(ControlResizeTest, ControlCropsAnImageItResizes)
{
    g_tool = kToolPointer;
    struct Case
    {
        uint32_t modifiers;
        uint32_t picture_width;
    } const kCases[] = {{kModifierControl, 20}, {0, 40}};
    int t_index = 0;
    OpenInWindow();
    for (const Case &t_case : kCases)
    {
        int16_t t_top = int16_t(40 + 60 * t_index++);
        TQImage *t_image = Place(new TQImage, card, "image");
        t_image->setRect(TQRectangleMake(100, t_top, 40, 20));
        t_image->setFlag(true, kTQObjectFlagVisible);
        TQImageBitmap *t_bitmap = nullptr;
        ASSERT_TRUE(TQImageBitmapCreate(40, 20, t_bitmap));
        TQImageBitmapFill(t_bitmap, 0xFF000000);
        ASSERT_TRUE(t_image->setBitmap(t_bitmap, false));
        TQImageBitmapDestroy(t_bitmap);
        g_selection_list.selectOnly(t_image);
        g_modifier_state = t_case.modifiers;
        // The right edge's handle, dragged half-way in.
        Drag(140, int16_t(t_top + 10), 120, int16_t(t_top + 10));
        g_modifier_state = 0;
        EXPECT_EQ(t_image->getRect().width, 20) << t_case.modifiers;
        uint32_t t_width = 0, t_height = 0;
        ASSERT_TRUE(t_image->getRepGeometry(t_width, t_height));
        EXPECT_EQ(t_width, t_case.picture_width) << t_case.modifiers;
    }
}

// The screen is one colour.
class OneColourScreen : public TQUIDriver
{
public:
    TQImageBitmap *snapshot(TQRectangle rect, TQWindowId) override
    {
        TQImageBitmap *t_bitmap = nullptr;
        if (!TQImageBitmapCreate(rect.width, rect.height, t_bitmap))
            return nullptr;
        TQImageBitmapFill(t_bitmap, 0xFF123456);
        return t_bitmap;
    }
};

TEST_F(ControlResizeTest, TheDropperTakesTheScreenColourOnTheCard)
{
    constexpr uint32_t kToolDropper = 6;
    OneColourScreen t_screen;
    g_ui_driver = &t_screen;
    g_tool = kToolDropper;
    OpenInWindow();
    TQColor t_saved = g_paint.pen_color;
    MoveTo(30, 40);
    Press();
    Release();
    g_ui_driver = nullptr;
    EXPECT_EQ(g_paint.pen_color.red, 0x1212);
    EXPECT_EQ(g_paint.pen_color.blue, 0x5656);
    EXPECT_EQ(Count("card:colorChanged"), 1u) << log;
    g_paint.pen_color = t_saved;
}

TEST_F(ControlResizeTest, AGrabbedButtonFollowsThePointer)
{
    TQButton *t_button = NewButton("b", TQRectangleMake(100, 100, 80, 24));
    OpenInWindow();
    MoveTo(110, 110);
    g_button_mask = 1;
    (void)card->mouseDown(1);
    t_button->startGrab();
    MoveTo(160, 150);
    EXPECT_EQ(Text(t_button->getRect()), "150,140,80,24");
    log.clear();
    Release();
    EXPECT_EQ(t_button->getState() & kTQControlStateGrabbed, 0u);
    EXPECT_EQ(Count("b:mouseUp"), 1u) << log;
    MoveTo(200, 200);
    EXPECT_EQ(Text(t_button->getRect()), "150,140,80,24");
}


// A graphic held by the grab command follows the pointer too, and its
// release ends the hold with one "mouseUp".
TEST_F(ControlResizeTest, AGrabbedGraphicLetsGoWithOneMouseUp)
{
    TQGraphic *t_graphic = Place(new TQGraphic, card, "g");
    t_graphic->setRect(TQRectangleMake(100, 100, 80, 40));
    t_graphic->setFlag(true, kTQObjectFlagVisible);
    TQExecContext t_ctxt;
    ASSERT_TRUE(t_graphic->setFilled(t_ctxt, true));
    OpenInWindow();
    MoveTo(110, 110);
    g_button_mask = 1;
    (void)card->mouseDown(1);
    t_graphic->startGrab();
    MoveTo(160, 150);
    EXPECT_EQ(Text(t_graphic->getRect()), "150,140,80,40");
    log.clear();
    Release();
    EXPECT_EQ(t_graphic->getState() & (kTQControlStateGrabbed | kTQControlStatePressed), 0u);
    EXPECT_EQ(Count("g:mouseUp"), 1u) << log;
    EXPECT_EQ(Count("g:mouseRelease"), 0u) << log;
    MoveTo(200, 200);
    EXPECT_EQ(Text(t_graphic->getRect()), "150,140,80,40");
}


// An observed control tells the update machinery of its edit drags: a
// resize by a handle is kind 2 from the press and kind 4 once it ended, a
// move reports the location; an unobserved one is left unmarked.
TEST_F(ControlResizeTest, EditDragsReportTheirChangesToObservers)
{
    g_tool = kToolPointer;
    TQButton *t_resized = NewButton("r", TQRectangleMake(100, 100, 80, 24));
    TQButton *t_moved = NewButton("m", TQRectangleMake(100, 200, 80, 24));
    TQButton *t_unobserved = NewButton("u", TQRectangleMake(250, 200, 80, 24));
    OpenInWindow();
    MoveTo(120, 110);
    Press();
    Release();
    ASSERT_TRUE(Selected(t_resized));
    t_resized->setObserved(true);
    t_moved->setObserved(true);
    g_property_changes_pending = false;

    MoveTo(180, 124);
    Press();
    EXPECT_EQ(t_resized->getChangeBits() & 6, 2u);
    EXPECT_TRUE(g_property_changes_pending);
    MoveTo(200, 140);
    EXPECT_EQ(t_resized->getChangeBits() & 4, 0u);
    Release();
    EXPECT_EQ(Text(t_resized->getRect()), "100,100,100,40");
    EXPECT_EQ(t_resized->getChangeBits() & 6, 6u);

    for (TQButton *t_button : {t_moved, t_unobserved})
    {
        g_property_changes_pending = false;
        TQRectangle t_rect = t_button->getRect();
        Drag(int16_t(t_rect.x + 10), int16_t(t_rect.y + 10), int16_t(t_rect.x + 30), int16_t(t_rect.y + 20));
        EXPECT_EQ(t_button->getRect().x, t_rect.x + 20);
        bool t_observed = t_button == t_moved;
        EXPECT_EQ(t_button->hasPendingChange(), t_observed);
        EXPECT_EQ(t_button->getChangeBits() & 4, 0u);
        EXPECT_EQ(g_property_changes_pending, t_observed);
    }
}

}  // namespace
