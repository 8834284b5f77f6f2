// Groups under the pointer, reached through the card as the window delivers
// it: the child under the mouse, a pressed child keeping it, the group's
// own scrollbars, radio behaviour; and how a group moves, resizes and draws.

#include "tests/engine/objects/card-fixture.h"
#include "tests/engine/objects/recording-context.h"

#include "engine/objects/button/button.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/runtime/event-queue.h"

#include <string>

namespace
{

class GroupMouseTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        g_tool = kTQToolBrowse;
    }
    void TearDown() override
    {
        g_button_mask = 0;
        g_tool = kTQToolBrowse;
        CardFixture::TearDown();
    }
    TQGroup *NewGroup(const char *tag)
    {
        TQGroup *t_group = Place(new TQGroup, card, tag);
        t_group->setName(TQNAME(tag));
        t_group->setFlag(true, kTQObjectFlagVisible);
        return t_group;
    }
    // A button of the style at (left, top, 60, 20) in the group.
    TQButton *Child(TQGroup *group, const char *tag, int32_t style, int16_t left, int16_t top = 100)
    {
        TQButton *t_button = new TQButton;
        t_button->setId(stack->allocateObjectId());
        t_button->setName(TQNAME(tag));
        t_button->setStyle(style);
        t_button->setRect(TQRectangleMake(left, top, 60, 20));
        t_button->setFlag(true, kTQObjectFlagVisible);
        group->appendChild(t_button);
        tags[t_button] = tag;
        return t_button;
    }
    void MoveTo(int16_t x, int16_t y) { (void)card->mouseMove(x, y); }
    void Press(uint16_t button = 1)
    {
        g_button_mask |= 1u << (button - 1);
        (void)card->mouseDown(button);
    }
    void Release(uint16_t button = 1)
    {
        g_button_mask = 0;
        (void)card->mouseUp(button, false);
    }
    void Click(int16_t x, int16_t y)
    {
        MoveTo(x, y);
        Press();
        Release();
    }
    bool Heard(const std::string &step) const { return log.find(step + "|") != std::string::npos; }
    static bool Hilited(TQButton *button) { return (button->getState() & kTQButtonStateHilited) != 0; }
    std::string Hilites(std::initializer_list<TQButton *> buttons)
    {
        std::string t_text;
        for (TQButton *t_button : buttons)
            t_text += Hilited(t_button) ? "1" : "0";
        return t_text;
    }

    TQCard *card = nullptr;
};

TEST_F(GroupMouseTest, TheChildUnderThePointerGetsEnterLeaveAndClicks)
{
    TQGroup *g = NewGroup("g");
    Child(g, "a", kTQButtonStyleStandard, 100);
    Child(g, "b", kTQButtonStyleStandard, 200);
    OpenInWindow();

    MoveTo(110, 110);
    EXPECT_TRUE(Heard("a:mouseEnter")) << log;
    EXPECT_EQ(g->getMouseFocusedChild(), g->getFirstChild());
    log.clear();
    MoveTo(210, 110);
    EXPECT_TRUE(Heard("a:mouseLeave")) << log;
    EXPECT_TRUE(Heard("b:mouseEnter")) << log;
    log.clear();
    Press();
    Release();
    EXPECT_TRUE(Heard("b:mouseDown")) << log;
    EXPECT_TRUE(Heard("b:mouseUp")) << log;
    EXPECT_FALSE(Heard("a:mouseUp")) << log;

    // Off every child the group lets the child go.
    log.clear();
    MoveTo(20, 20);
    EXPECT_TRUE(Heard("b:mouseLeave")) << log;
    EXPECT_EQ(g->getMouseFocusedChild(), nullptr);
}

TEST_F(GroupMouseTest, APressedChildKeepsTheMouseUntilTheRelease)
{
    TQGroup *g = NewGroup("g");
    TQButton *a = Child(g, "a", kTQButtonStyleStandard, 100);
    Child(g, "b", kTQButtonStyleStandard, 200);
    OpenInWindow();

    MoveTo(110, 110);
    Press();
    log.clear();
    // Over the other child, the pressed one still has the mouse.
    MoveTo(210, 110);
    EXPECT_FALSE(Heard("b:mouseEnter")) << log;
    EXPECT_EQ(g->getMouseFocusedChild(), a);
    log.clear();
    Release();
    EXPECT_TRUE(Heard("a:mouseRelease")) << log;
    EXPECT_FALSE(Heard("a:mouseUp")) << log;
    // The next move finds the child under the pointer again.
    log.clear();
    MoveTo(212, 110);
    EXPECT_TRUE(Heard("b:mouseEnter")) << log;
}

TEST_F(GroupMouseTest, RadioBehaviourKeepsOneRadioButtonHilited)
{
    struct Case
    {
        bool radio_behavior;
        int16_t top;
        const char *after_second_click;
        TQGroup *group = nullptr;
        TQButton *r[3] = {};
    };
    Case t_cases[] = {{true, 50, "010"}, {false, 150, "110"}};
    for (Case &t_case : t_cases)
    {
        t_case.group = NewGroup(t_case.radio_behavior ? "radio" : "plain");
        t_case.group->setFlag(t_case.radio_behavior, kTQGroupFlagRadioBehavior);
        for (int i = 0; i < 3; i++)
            t_case.r[i] = Child(t_case.group, "r", kTQButtonStyleRadio, int16_t(100 + 100 * i), t_case.top);
    }
    OpenInWindow();
    for (Case &t_case : t_cases)
    {
        TQButton **r = t_case.r;
        int16_t y = int16_t(t_case.top + 10);
        Click(110, y);
        EXPECT_EQ(Hilites({r[0], r[1], r[2]}), "100");
        Click(210, y);
        EXPECT_EQ(Hilites({r[0], r[1], r[2]}), t_case.after_second_click) << t_case.radio_behavior;
        EXPECT_EQ(t_case.group->getHilitedButton(card), static_cast<TQControl *>(t_case.radio_behavior ? r[1] : r[0]));
        MoveTo(5, 5);
    }

    // A press released outside a hilited button still unhilites the others.
    TQButton **r = t_cases[0].r;
    (void)r[0]->setCardHilite(0, 1);
    MoveTo(210, 60);
    Press();
    MoveTo(5, 5);
    Release();
    EXPECT_EQ(Hilites({r[0], r[1], r[2]}), "010");
}

TEST_F(GroupMouseTest, ThePressedButtonDoesNotCountAsTheHilitedOne)
{
    TQGroup *g = NewGroup("g");
    TQButton *r1 = Child(g, "r1", kTQButtonStyleRadio, 100);
    OpenInWindow();
    MoveTo(110, 110);
    Press();
    EXPECT_TRUE(Hilited(r1));
    EXPECT_EQ(g->getHilitedButton(card), nullptr);
    Release();
    EXPECT_EQ(g->getHilitedButton(card), r1);
}

TEST_F(GroupMouseTest, ThePointerToolTakesTheGroupAsOneObjectUnlessChildrenMayBeSelected)
{
    TQGroup *g = NewGroup("g");
    Child(g, "a", kTQButtonStyleStandard, 100);
    OpenInWindow();
    bool t_engine_wide = true;
    TQGroupSetSettings(&t_engine_wide);
    g_tool = 16;
    struct Case
    {
        bool engine_wide, own;
        const char *heard;
    };
    const Case t_cases[] = {{true, false, "g:mouseDown"}, {false, true, "g:mouseDown"}, {true, true, "a:mouseDown"}};
    for (const Case &t_case : t_cases)
    {
        t_engine_wide = t_case.engine_wide;
        g->setSelectGroupedControls(t_case.own);
        MoveTo(110, 110);
        log.clear();
        Press(3);
        Release(3);
        EXPECT_TRUE(Heard(t_case.heard)) << t_case.engine_wide << t_case.own << " " << log;
        MoveTo(20, 20);
    }
    TQGroupSetSettings(nullptr);
}

TEST_F(GroupMouseTest, ATrackClickOnTheGroupsScrollbarScrollsAPage)
{
    TQGroup *g = NewGroup("g");
    for (int16_t i = 0; i < 20; i++)
    {
        TQButton *t_button = Child(g, "c", kTQButtonStyleStandard, 10);
        t_button->setRect(TQRectangleMake(4, int16_t(4 + i * 40), 60, 20));
    }
    g->setFlag(true, kTQControlFlagLockLocation);
    g->setRect(TQRectangleMake(0, 0, 120, 200));
    TQExecContext t_ctxt;
    ASSERT_TRUE(g->setScrollbarProperty(t_ctxt, true, true));
    OpenInWindow();
    TQControl *t_bar = g->getVScrollbar();
    ASSERT_NE(t_bar, nullptr);
    TQRectangle t_bar_rect = t_bar->getRect();
    ASSERT_GT(t_bar_rect.height, 100);
    EXPECT_EQ(g->getVScroll(), 0);

    // Below the thumb, above the lower arrow.
    int16_t x = int16_t(t_bar_rect.x + t_bar_rect.width / 2);
    int16_t y = int16_t(t_bar_rect.y + t_bar_rect.height - 30);
    MoveTo(x, y);
    log.clear();
    Press();
    // The page less one line: the view's height less the text height 8.
    int32_t t_page = 200 - 8;
    EXPECT_EQ(g->getVScroll(), t_page);
    EXPECT_TRUE(Heard("g:scrollbarDrag")) << log;
    Release();
    // The children moved up by the offset.
    EXPECT_EQ(g->getFirstChild()->getRect().y, 4 - t_page);
    // The group's scrollbar never became a child under the mouse.
    EXPECT_EQ(g->getMouseFocusedChild(), nullptr);
}

TEST_F(GroupMouseTest, MovingAGroupMovesItsChildrenAndResizingFromTheCornerScrolls)
{
    TQGroup *g = NewGroup("g");
    // The content starts at the group's corner: the margin of 4 before a.
    TQButton *a = Child(g, "a", kTQButtonStyleStandard, 10);
    a->setRect(TQRectangleMake(4, 4, 60, 20));
    TQButton *b = Child(g, "b", kTQButtonStyleStandard, 10);
    b->setRect(TQRectangleMake(4, 300, 60, 20));
    g->setFlag(true, kTQControlFlagLockLocation);
    g->setRect(TQRectangleMake(0, 0, 120, 200));
    TQExecContext t_ctxt;
    ASSERT_TRUE(g->setScrollbarProperty(t_ctxt, true, true));
    OpenInWindow();
    ASSERT_TRUE(g->setScrollProperty(t_ctxt, true, 50));
    EXPECT_EQ(g->getVScroll(), 50);
    EXPECT_EQ(a->getRect().y, -46);

    // A move: every child moves along, the offset stays.
    g->setRect(TQRectangleMake(30, 40, 120, 200));
    EXPECT_EQ(a->getRect().x, 34);
    EXPECT_EQ(a->getRect().y, -6);
    EXPECT_EQ(b->getRect().y, 290);
    EXPECT_EQ(g->getVScroll(), 50);

    // Grown from the top-left (right and bottom kept): the children stay,
    // the offset shrinks by what the top moved up.
    g->setRect(TQRectangleMake(30, 20, 120, 220));
    EXPECT_EQ(a->getRect().y, -6);
    EXPECT_EQ(g->getVScroll(), 30);
}

TEST_F(GroupMouseTest, AChildsNewRectangleRefitsItsGroup)
{
    TQGroup *g = NewGroup("g");
    TQButton *a = Child(g, "a", kTQButtonStyleStandard, 10);
    a->setRect(TQRectangleMake(10, 10, 60, 20));
    OpenInWindow();
    (void)g->computeChildBounds(false);
    int16_t t_margin = g->getLeftMargin();
    EXPECT_EQ(g->getRect().x, 10 - t_margin);
    TQExecContext t_ctxt;
    a->setRectProperty(t_ctxt, TQRectangleMake(50, 60, 100, 40));
    TQRectangle t_rect = g->getRect();
    EXPECT_EQ(t_rect.x, 50 - t_margin);
    EXPECT_EQ(t_rect.y, 60 - g->getTopMargin());
    EXPECT_EQ(t_rect.width, 100 + t_margin + g->getRightMargin());
    EXPECT_EQ(t_rect.height, 40 + g->getTopMargin() + g->getBottomMargin());
}

TEST_F(GroupMouseTest, AGroupDrawsBackgroundChildrenScrollbarsThenBorder)
{
    TQGroup *g = NewGroup("g");
    g->setFlag(true, kTQObjectFlagOpaque);
    g->setFlag(true, kTQObjectFlagShowBorder);
    g->setFlag(false, kTQObjectFlagThreeD);
    g->setFlag(true, kTQControlFlagLockLocation);
    HiliteControl *t_child = new HiliteControl;
    t_child->setRect(TQRectangleMake(10, 10, 20, 20));
    t_child->setFlag(true, kTQObjectFlagVisible);
    g->appendChild(t_child);
    g->setRect(TQRectangleMake(0, 0, 200, 100));
    TQExecContext t_ctxt;
    ASSERT_TRUE(g->setScrollbarProperty(t_ctxt, true, true));
    OpenInWindow();

    // The fill, the scrollbar's own painting, then the border last.
    RecordingContext t_context;
    g->draw(&t_context, g->getRect(), false, false);
    std::string t_all = t_context.joined();
    EXPECT_EQ(t_all.rfind("beginLayer fillRect ", 0), 0u) << t_all;
    size_t t_border = t_all.rfind("drawRect(inside)");
    ASSERT_NE(t_border, std::string::npos) << t_all;
    EXPECT_EQ(t_all.substr(t_border), "drawRect(inside) line(0,0,0,0) endLayer") << t_all;
    EXPECT_GT(t_context.log.size(), 4u) << "the scrollbar drew nothing: " << t_all;

    // Transparent and borderless: nothing of the group's own.
    TQGroup *t_plain = NewGroup("plain");
    t_plain->setFlag(true, kTQControlFlagLockLocation);
    t_plain->setRect(TQRectangleMake(0, 120, 200, 100));
    RecordingContext t_empty;
    t_plain->draw(&t_empty, t_plain->getRect(), false, false);
    EXPECT_EQ(t_empty.joined(), "beginLayer endLayer");
}

TEST_F(GroupMouseTest, ALabelOpensAGapInTheBorder)
{
    TQGroup *g = NewGroup("g");
    g->setFlag(true, kTQObjectFlagShowBorder);
    g->setFlag(true, kTQControlFlagLockLocation);
    g->setRect(TQRectangleMake(0, 0, 200, 100));
    OpenInWindow();
    struct Case
    {
        bool show_name, three_d;
        uint8_t width;
        const char *border;
    };
    // Without a label: the object's plain or lowered border. With one, the
    // outline is an open six-point polyline drawn once per pixel of its
    // half-width and again one line in; a threeD outline of width 1 is two
    // halves in the dark and the light colour.
    const Case t_cases[] = {
        {false, false, 2, "line(2,0,1,1) drawRect(inside) line(0,0,0,0)"},
        {false, true, 2, "fillPolygon6 fillPolygon6"},
        {true, false, 2, "drawLines6 drawLines6 drawText"},
        {true, true, 4, "drawLines6 drawLines6 drawLines6 drawLines6 drawText"},
        {true, false, 1, "drawLines6 drawText"},
        {true, true, 1, "drawLines3 drawLine drawLines3 drawText"},
    };
    for (const Case &t_case : t_cases)
    {
        g->setFlag(t_case.show_name, kTQGroupFlagShowName);
        g->setFlag(t_case.three_d, kTQObjectFlagThreeD);
        g->setBorderWidth(t_case.width);
        RecordingContext t_context;
        g->drawBorderAndLabel(&t_context, g->getRect());
        EXPECT_EQ(t_context.joined(), t_case.border) << t_case.show_name << t_case.three_d << int(t_case.width);
    }
    // An empty label shows the name; neither leaves no gap.
    g->setFlag(true, kTQGroupFlagShowName);
    g->setName(TQNAME(""));
    RecordingContext t_nameless;
    g->drawBorderAndLabel(&t_nameless, g->getRect());
    EXPECT_EQ(t_nameless.joined().find("drawText"), std::string::npos) << t_nameless.joined();
}


// A child dragged or resized in a group that keeps its rectangle scrolls the
// group half way toward a pointer outside the view; a child that is only
// moved by a script does not.
TEST_F(GroupMouseTest, ADraggedChildScrollsItsGroupTowardThePointer)
{
    TQGroup *g = NewGroup("g");
    TQButton *a = Child(g, "a", kTQButtonStyleStandard, 10);
    a->setRect(TQRectangleMake(10, 10, 60, 20));
    TQButton *b = Child(g, "b", kTQButtonStyleStandard, 10);
    b->setRect(TQRectangleMake(400, 300, 60, 20));
    g->setFlag(true, kTQControlFlagLockLocation);
    g->setRect(TQRectangleMake(0, 0, 200, 150));
    TQRectangle t_bounds = TQRectangleMake(0, 0, 500, 400);
    ASSERT_TRUE(g->setBoundingRect(&t_bounds));
    OpenInWindow();

    a->setLastMouse(260, 10);
    (void)a->updateParentGroupBounds();
    EXPECT_EQ(g->getHScroll(), 0);

    struct Step
    {
        uint32_t state;
        int16_t x, y;
        int32_t h_scroll, v_scroll;
    };
    const Step t_steps[] = {
        {kTQControlStateMoving, 260, 10, 30, 0},
        // Left of the view by 9: -9 >> 1 is -5; below it by 20.
        {kTQControlStateMoving, -9, 170, 25, 10},
        {kTQControlStateResizing, 100, 75, 25, 10},
        // Far to the right: the offset stops where the content ends.
        {kTQControlStateResizing, 2000, 75, 300, 10},
    };
    for (const Step &t_step : t_steps)
    {
        a->setState(true, t_step.state);
        a->setLastMouse(t_step.x, t_step.y);
        (void)a->updateParentGroupBounds();
        a->setState(false, t_step.state);
        EXPECT_EQ(g->getHScroll(), t_step.h_scroll) << t_step.x << "," << t_step.y;
        EXPECT_EQ(g->getVScroll(), t_step.v_scroll) << t_step.x << "," << t_step.y;
    }
}

// A group that fits its children and is observed hears that its bounds
// changed when a child's did; unchanged bounds mark nothing.
TEST_F(GroupMouseTest, AnObservedGroupHearsItsBoundsChange)
{
    TQGroup *g = NewGroup("g");
    TQButton *a = Child(g, "a", kTQButtonStyleStandard, 10);
    a->setRect(TQRectangleMake(10, 10, 60, 20));
    OpenInWindow();
    (void)g->computeChildBounds(false);
    g->setObserved(true);
    g_property_changes_pending = false;
    EXPECT_FALSE(a->updateParentGroupBounds());
    EXPECT_FALSE(g->hasPendingChange());
    a->setRect(TQRectangleMake(30, 40, 60, 20));
    EXPECT_TRUE(a->updateParentGroupBounds());
    EXPECT_TRUE(g->hasPendingChange());
    EXPECT_TRUE(g_property_changes_pending);
    g->setObserved(false);
}

}  // namespace
