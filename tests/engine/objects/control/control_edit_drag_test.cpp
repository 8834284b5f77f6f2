// The pointer tool on a card of buttons: a press selects, a drag moves the
// selection, the release ends it with "moveControl" and an undo record.

#include "tests/engine/objects/edit-tool-fixture.h"

#include "engine/runtime/pending-messages.h"
#include "tests/engine/objects/recording-context.h"

namespace
{

constexpr uint32_t kToolPointer = 16;

class ControlEditDragTest : public EditToolFixture
{
protected:
    void SetUp() override
    {
        EditToolFixture::SetUp();
        a = NewButton("a", TQRectangleMake(100, 100, 80, 24));
        b = NewButton("b", TQRectangleMake(200, 100, 80, 24));
        OpenInWindow();
        g_tool = kToolPointer;
    }
    void Click(int16_t x, int16_t y, uint32_t modifiers = 0)
    {
        g_modifier_state = modifiers;
        MoveTo(x, y);
        Press();
        Release();
        g_modifier_state = 0;
    }
    bool Heard(const std::string &step) const { return log.find(step + "|") != std::string::npos; }

    TQButton *a = nullptr;
    TQButton *b = nullptr;
};

TEST_F(ControlEditDragTest, ADragMovesTheSelectionAndUndoPutsItBack)
{
    Click(110, 110);
    g_modifier_state = 1;
    MoveTo(210, 110);
    Press();
    g_modifier_state = 0;
    ASSERT_TRUE(Selected(a) && Selected(b));
    log.clear();
    MoveTo(217, 113);
    MoveTo(230, 125);
    // Nothing moved yet is recorded until the release.
    EXPECT_EQ(b->getRect().x, 220);
    EXPECT_EQ(a->getRect().y, 115);
    EXPECT_TRUE(g_undo_list.isEmpty());
    Release();
    EXPECT_TRUE(Heard("b:moveControl")) << log;
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Heard("a:moveControl")) << log;
    EXPECT_EQ(b->getState() & (kTQControlStateMoving | kTQControlStatePressed), 0u);
    // The pointer's moves after the release no longer drag.
    MoveTo(250, 140);
    EXPECT_EQ(b->getRect().x, 220);

    // One undo takes back the whole selection's move.
    ASSERT_TRUE(g_undo_list.undo());
    EXPECT_EQ(a->getRect().x, 100);
    EXPECT_EQ(b->getRect().x, 200);
    EXPECT_EQ(b->getRect().y, 100);
}

// While the selection is dragged no selection handles are drawn; the first
// step that moves it redraws where every selected control's handles were,
// a control that stays put included, and the release brings them back.
TEST_F(ControlEditDragTest, HandlesHideWhileTheSelectionIsDragged)
{
    auto HandlesDrawn = [](TQControl *control) {
        RecordingContext t_context;
        control->drawSelectionHandles(&t_context);
        return !t_context.log.empty();
    };
    b->setFlag(true, kTQControlFlagLockLocation);
    Click(110, 110);
    g_modifier_state = 1;
    MoveTo(210, 110);
    Press();
    g_modifier_state = 0;
    ASSERT_TRUE(Selected(a) && Selected(b));
    EXPECT_TRUE(HandlesDrawn(a) && HandlesDrawn(b));
    (void)stack->update();
    // The pointer pressed on b, which stays; a moves.
    MoveTo(210, 110);
    EXPECT_FALSE(g_hide_handles);
    MoveTo(220, 118);
    EXPECT_TRUE(g_hide_handles);
    EXPECT_EQ(a->getRect().x, 110);
    EXPECT_EQ(b->getRect().x, 200);
    EXPECT_FALSE(HandlesDrawn(a) || HandlesDrawn(b));
    TQGIntegerRectangle t_area = stack->getUpdateArea();
    EXPECT_GE(t_area.x + t_area.width, 200 + 80 + 4);
    (void)stack->update();
    Release();
    EXPECT_FALSE(g_hide_handles);
    EXPECT_TRUE(HandlesDrawn(a) && HandlesDrawn(b));
    t_area = stack->getUpdateArea();
    EXPECT_GE(t_area.x + t_area.width, 200 + 80 + 4);
}

TEST_F(ControlEditDragTest, AClickWithoutMovingRecordsNothing)
{
    Click(110, 110);
    EXPECT_FALSE(Heard("a:moveControl")) << log;
    EXPECT_TRUE(Heard("a:mouseUp")) << log;
    EXPECT_TRUE(g_undo_list.isEmpty());
    EXPECT_EQ(a->getRect().x, 100);
}

TEST_F(ControlEditDragTest, TheGridSnapsTheFirstSelected)
{
    g_grid = true;
    uint16_t t_size = g_gridsize;
    g_gridsize = 8;
    MoveTo(110, 110);
    Press();
    // 100 + 3 snaps to 104.
    MoveTo(113, 110);
    Release();
    g_gridsize = t_size;
    EXPECT_EQ(a->getRect().x, 104);
    EXPECT_TRUE(Heard("a:moveControl")) << log;
}

TEST_F(ControlEditDragTest, PressesSelectShiftTogglesAndTheBareCardClears)
{
    struct Step
    {
        int16_t x;
        uint32_t modifiers;
        bool a_selected;
        bool b_selected;
    } const kSteps[] = {
        {110, 0, true, false},  // an unselected control alone
        {210, 1, true, true},   // Shift adds
        {110, 1, false, true},  // Shift on a selected one takes it out
        {110, 0, true, false},  // a plain press makes it the only one
        {190, 0, false, false}, // the bare card
    };
    for (const Step &t_step : kSteps)
    {
        Click(t_step.x, 110, t_step.modifiers);
        EXPECT_EQ(Selected(a), t_step.a_selected) << t_step.x << " " << t_step.modifiers;
        EXPECT_EQ(Selected(b), t_step.b_selected) << t_step.x << " " << t_step.modifiers;
    }
}

TEST_F(ControlEditDragTest, AHandledMouseDownKeepsThePress)
{
    answer = [](const std::string &tag, const std::string &message) {
        return tag == "a" && message == "mouseDown" ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    MoveTo(110, 110);
    Press();
    MoveTo(130, 120);
    Release();
    EXPECT_FALSE(Selected(a));
    EXPECT_EQ(a->getRect().x, 100);
}

}  // namespace
