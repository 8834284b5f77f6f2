// Groups in keyboard traversal (nested groups, tab groups, children that
// refuse) and in pointer lookup.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"

#include <string>
#include <vector>

namespace
{

constexpr uint32_t kTab = 0xFF09;

class GroupFocusFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        g_modifier_state = 0;
    }
    HiliteControl *Focusable(const char *tag, bool traversal = true)
    {
        HiliteControl *t_control = new HiliteControl;
        t_control->setFlag(traversal, kTQObjectFlagTraversalOn);
        tags[t_control] = tag;
        controls.push_back(t_control);
        return t_control;
    }
    HiliteControl *PlaceFocusable(const char *tag)
    {
        HiliteControl *t_control = Focusable(tag);
        return Place(t_control, card, tag);
    }
    HiliteControl *Child(TQGroup *group, const char *tag, bool traversal = true)
    {
        HiliteControl *t_control = Focusable(tag, traversal);
        group->appendChild(t_control);
        return t_control;
    }
    // The one control holding the focus, "none", or "many".
    std::string Focused()
    {
        std::string t_found = "none";
        for (HiliteControl *t_control : controls)
            if ((t_control->getState() & kTQObjectStateFocused) != 0)
                t_found = t_found == "none" ? Tag(t_control) : "many";
        return t_found;
    }
    // Each Tab (or Shift-Tab) step of the card, as the focused controls.
    std::string Walk(bool forward, int steps)
    {
        std::string t_seen;
        for (int i = 0; i < steps; i++)
        {
            (void)(forward ? card->focusNext(false) : card->focusPrevious(false));
            t_seen += Focused() + " ";
        }
        return t_seen;
    }
    TQCard *card = nullptr;
    std::vector<HiliteControl *> controls;
};

TEST_F(GroupFocusFixture, TraversalGoesThroughNestedGroupsInLayerOrder)
{
    PlaceFocusable("a");
    TQGroup *t_group = Place(new TQGroup, card, "g");
    Child(t_group, "g1");
    HiliteControl *t_hidden = Child(t_group, "hidden");
    t_hidden->setFlag(false, kTQObjectFlagVisible);
    Child(t_group, "off", false);
    TQGroup *t_nested = new TQGroup;
    t_group->appendChild(t_nested);
    Child(t_nested, "n1");
    PlaceFocusable("b");
    card->open();

    EXPECT_EQ(Walk(true, 6), "a g1 n1 b a g1 ");
    EXPECT_EQ(Walk(false, 5), "a b n1 g1 a ");

    // Shown invisibles take the focus too.
    stack->setShowInvisibles(true);
    EXPECT_EQ(Walk(true, 2), "g1 hidden ");
    stack->setShowInvisibles(false);

    // Leaving remembers the child; coming back restores it.
    t_group->focusOut();
    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(t_group->getLastKeyFocusedChild(), t_hidden);
    EXPECT_TRUE(t_group->focusIn());
    EXPECT_EQ(Focused(), "hidden");

    // Without traversal the group and all its children are passed over.
    t_group->focusOut();
    t_group->setFlag(false, kTQObjectFlagTraversalOn);
    EXPECT_EQ(Walk(true, 3), "b a b ");
    card->close();
}

TEST_F(GroupFocusFixture, ATabGroupTakesOneTabAndMovesWithArrowsWrapping)
{
    PlaceFocusable("before");
    TQGroup *t_group = Place(new TQGroup, card, "t");
    t_group->setFlag(true, kTQGroupFlagTabGroupBehavior);
    for (const char *t_tag : {"x", "y", "z"})
        Child(t_group, t_tag);
    PlaceFocusable("after");
    card->open();

    EXPECT_EQ(Walk(true, 2), "before x ");
    struct Step
    {
        uint32_t key;
        const char *focused;
    };
    const Step t_steps[] = {{kTQKeyRight, "y"}, {kTQKeyDown, "z"}, {kTQKeyRight, "x"},
                            {kTQKeyLeft, "z"},  {kTQKeyUp, "y"},   {kTQKeyUp, "x"}};
    for (const Step &t_step : t_steps)
    {
        EXPECT_TRUE(t_group->keyDown(kTQEmptyString, t_step.key));
        EXPECT_EQ(Focused(), t_step.focused) << t_step.key;
        EXPECT_NE(t_group->getState() & kTQObjectStateFocused, 0u);
    }

    // Tab leaves the group in one step, Shift-Tab goes back before it.
    EXPECT_TRUE(t_group->keyDown(kTQEmptyString, kTab));
    EXPECT_EQ(Focused(), "after");
    EXPECT_EQ(Walk(true, 2), "before x ");
    g_modifier_state = 1;
    EXPECT_TRUE(t_group->keyDown(kTQEmptyString, kTab));
    EXPECT_EQ(Focused(), "before");

    // Other keys go to the focused child.
    EXPECT_EQ(Walk(true, 1), "x ");
    log.clear();
    EXPECT_TRUE(t_group->keyDown(kTQEmptyString, kTQKeySpace));
    EXPECT_EQ(log.rfind("x:mouseUp|", 0), 0u) << log;
    card->close();
}

TEST_F(GroupFocusFixture, AGroupWhoseChildrenRefusePassesTheFocusOn)
{
    PlaceFocusable("a");
    TQGroup *t_group = Place(new TQGroup, card, "g");
    Child(t_group, "r1", false);
    Child(t_group, "r2", false);
    PlaceFocusable("b");
    card->open();

    EXPECT_EQ(Walk(true, 3), "a b a ");
    // Given the focus directly, the group hands the card's focus onward.
    EXPECT_FALSE(t_group->focusIn());
    EXPECT_EQ(Focused(), "b");
    EXPECT_EQ(t_group->getState() & kTQObjectStateFocused, 0u);
    // Keys find no child to go to.
    EXPECT_FALSE(t_group->keyDown(kTQEmptyString, kTQKeySpace));
    EXPECT_FALSE(t_group->keyUp(kTQEmptyString, kTQKeySpace));
    card->close();
}

TEST_F(GroupFocusFixture, TheDeepestControlAtAPointIsFound)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    // Placed before its children, and kept there: moving a group moves
    // them along.
    t_group->setRect(TQRectangleMake(0, 0, 100, 100));
    t_group->setFlag(true, kTQControlFlagLockLocation);
    HiliteControl *t_low = Child(t_group, "low");
    t_low->setRect(TQRectangleMake(10, 10, 30, 30));
    HiliteControl *t_high = Child(t_group, "high");
    t_high->setRect(TQRectangleMake(20, 20, 30, 30));
    TQGroup *t_nested = new TQGroup;
    t_group->appendChild(t_nested);
    HiliteControl *t_deep = Child(t_nested, "deep");
    t_deep->setRect(TQRectangleMake(60, 60, 10, 10));
    (void)t_nested->computeChildBounds(false);
    t_group->setFlag(true, kTQGroupFlagBoundingRectFixed);
    t_group->setRect(TQRectangleMake(0, 0, 100, 100));
    g_tool = kTQToolBrowse;

    struct Case
    {
        int16_t x, y;
        TQControl *found;
    };
    const Case t_cases[] = {{15, 15, t_low}, {25, 25, t_high}, {45, 45, t_high},
                            {65, 65, t_deep}, {90, 5, nullptr}, {150, 15, nullptr}};
    for (const Case &t_case : t_cases)
        EXPECT_EQ(t_group->findControlAtPoint(t_case.x, t_case.y), t_case.found) << t_case.x << "," << t_case.y;

    // An opaque group answers itself where no child is, but not outside.
    t_group->setFlag(true, kTQObjectFlagOpaque);
    EXPECT_EQ(t_group->findControlAtPoint(90, 5), t_group);
    EXPECT_EQ(t_group->findControlAtPoint(150, 15), nullptr);

    // A hidden child lets the point through to the one below.
    t_high->setFlag(false, kTQObjectFlagVisible);
    EXPECT_EQ(t_group->findControlAtPoint(25, 25), t_low);
    t_high->setFlag(true, kTQObjectFlagVisible);

    // Disabled groups are passed over by the browse tool only; hidden ones
    // by every tool.
    t_group->setFlag(true, kTQObjectFlagDisabled);
    EXPECT_EQ(t_group->findControlAtPoint(25, 25), nullptr);
    g_tool = 16;
    EXPECT_EQ(t_group->findControlAtPoint(25, 25), t_high);
    t_group->setFlag(false, kTQObjectFlagVisible);
    EXPECT_EQ(t_group->findControlAtPoint(25, 25), nullptr);
}

TEST_F(GroupFocusFixture, GroupHitTests)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setFlag(true, kTQGroupFlagBoundingRectFixed);
    t_group->setRect(TQRectangleMake(0, 0, 100, 100));
    // Empty: hit in every tool but browse.
    g_tool = kTQToolBrowse;
    EXPECT_FALSE(t_group->hitTest(TQRectangleMake(50, 50, 1, 1)));
    g_tool = 16;
    EXPECT_TRUE(t_group->hitTest(TQRectangleMake(50, 50, 1, 1)));

    // With children only they count, in any tool.
    HiliteControl *t_child = Child(t_group, "c");
    t_child->setRect(TQRectangleMake(10, 10, 10, 10));
    t_group->setRect(TQRectangleMake(0, 0, 100, 100));
    EXPECT_FALSE(t_group->hitTest(TQRectangleMake(50, 50, 1, 1)));
    EXPECT_TRUE(t_group->hitTest(TQRectangleMake(15, 15, 1, 1)));
    EXPECT_FALSE(t_group->hitTest(TQRectangleMake(150, 15, 1, 1)));
}

}  // namespace
