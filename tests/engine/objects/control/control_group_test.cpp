// The control base and groups: finds and counts, hit tests, keys, focus,
// placement, deletion messages, nesting, bounds and group properties.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/interface-values.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/script/error-list.h"
#include "foundation/data.h"
#include "foundation/string-encoding.h"

#include <cstdio>
#include <vector>

namespace
{

// This test uses no fixture, so it creates the predefined names itself and releases them at the
// end.
TEST(ControlTest, FindsAndCountsByTypeOrdinalAndId)
{
    ASSERT_TRUE(TQPredefinedNamesCreate());
    HiliteControl t_button;
    t_button.setId(12);
    t_button.setAltId(7);

    // The counter holds how many matches are still to be passed over. At 0 the button is the
    // answer; at 2 it is passed over and the counter drops to 1; a type that does not match leaves
    // it at 1.
    uint32_t t_remaining = 0;
    EXPECT_EQ(t_button.findByOrdinal(kTQObjectTypeButton, t_remaining), &t_button);
    t_remaining = 2;
    EXPECT_EQ(t_button.findByOrdinal(kTQObjectTypeAnyControl, t_remaining), nullptr);
    EXPECT_EQ(t_remaining, 1u);
    EXPECT_EQ(t_button.findByOrdinal(kTQObjectTypeField, t_remaining), nullptr);
    EXPECT_EQ(t_remaining, 1u);

    // The last argument lets the alternate id match too: 7 finds the button only when it is true.
    // The type must match in either case.
    EXPECT_EQ(t_button.findById(kTQObjectTypeButton, 12, false), &t_button);
    EXPECT_EQ(t_button.findById(kTQObjectTypeButton, 7, false), nullptr);
    EXPECT_EQ(t_button.findById(kTQObjectTypeButton, 7, true), &t_button);
    EXPECT_EQ(t_button.findById(kTQObjectTypeField, 12, true), nullptr);

    uint32_t t_count = 0;
    // The result tells whether the walk met the object given as its end. With no end the button is
    // counted and the result is false; with the button as the end it is true, and the count stays
    // at 1.
    EXPECT_FALSE(t_button.countObjects(kTQObjectTypeButton, nullptr, t_count));
    EXPECT_TRUE(t_button.countObjects(kTQObjectTypeField, &t_button, t_count));
    EXPECT_EQ(t_count, 1u);
    TQPredefinedNamesRelease();
}

// A copy takes over what describes the control, such as margins, layer mode and clip, but not the
// state of the moment: focus and the last mouse position start afresh.
TEST(ControlTest, DefaultsAndCopies)
{
    HiliteControl t_control;
    TQRectangle t_rect = t_control.getRect();
    EXPECT_EQ(t_rect.x, -1);
    EXPECT_EQ(t_rect.y, -1);
    EXPECT_EQ(t_rect.width, 128);
    EXPECT_EQ(t_rect.height, 32);
    EXPECT_EQ(t_control.getLeftMargin(), 4);
    EXPECT_EQ(t_control.getLayerState() & 1, 1);

    // With true in front the four numbers are separate margins, in the order left, top, right,
    // bottom, so the copy's top is 2 and its bottom 4.
    t_control.setMargins({true, 1, 2, 3, 4});
    TQRectangle t_clip = TQRectangleMake(1, 2, 3, 4);
    t_control.setLayerClipRect(&t_clip);
    t_control.setLayerMode(kTQLayerModeScrolling);
    t_control.setState(true, kTQObjectStateFocused);
    t_control.setLastMouse(5, 6);
    HiliteControl t_copy(t_control);
    EXPECT_EQ(t_copy.getTopMargin(), 2);
    EXPECT_EQ(t_copy.getBottomMargin(), 4);
    EXPECT_EQ(t_copy.getLayerMode(), kTQLayerModeScrolling);
    TQRectangle t_copied;
    ASSERT_TRUE(t_copy.getLayerClipRect(t_copied));
    EXPECT_EQ(t_copied.height, 4);
    EXPECT_EQ(t_copy.getState() & kTQObjectStateFocused, 0u);
    EXPECT_EQ(t_copy.getLastMouseX(), 0);

    // A null rectangle removes the clip, after which the getter returns false.
    t_copy.setLayerClipRect(nullptr);
    EXPECT_FALSE(t_copy.getLayerClipRect(t_copied));
}

// With false in front the first number holds for all four sides. Changing a single side must keep
// the other three at that number, so 9 everywhere becomes 1, 9, 9, 9.
TEST(ControlTest, MarginsReadAsOneOrFour)
{
    HiliteControl t_control;
    t_control.setMargins({false, 9, 0, 0, 0});
    bool t_uniform = false;
    int16_t t_values[4];
    t_control.getMarginsProperty(t_uniform, t_values);
    EXPECT_TRUE(t_uniform);
    EXPECT_EQ(t_values[0], 9);
    t_control.setLeftMargin(1);
    t_control.getMarginsProperty(t_uniform, t_values);
    EXPECT_FALSE(t_uniform);
    EXPECT_EQ((std::vector<int16_t>{t_values[0], t_values[1], t_values[2], t_values[3]}),
              (std::vector<int16_t>{1, 9, 9, 9}));
}

// Color channels have 16 bits and the text shows the upper 8, cut and not rounded: 0x8080 gives
// 128, 0x0100 gives 1 and 0x00FF gives 0.
TEST(ControlTest, ColorsFormatAsTheirHighBytes)
{
    struct Case
    {
        TQColor color;
        const char *expected;
    } t_cases[] = {{{0xFFFF, 0, 0x8080}, "255,0,128"}, {{0x00FF, 0x0100, 0xFF00}, "0,1,255"}};
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQColorFormatRGB(t_case.color, t_text));
        EXPECT_EQ(NativeText(t_text), t_case.expected);
        TQValueRelease(t_text);
    }
}

// Gives each test a card on the fixture's stack. The log joins entries of the form "tag:message|"
// in the order they were heard, so comparing it checks both the messages and the path they took.
class ControlFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        // Whatever was logged while the card was set up is dropped, so that tests can compare the
        // whole log.
        log.clear();
    }
    TQCard *card = nullptr;
};

// The button covers 10 to 29 in both directions; its right and bottom edges at 30 are outside. A
// test rectangle at 29, 29 shares one pixel with it, one that starts at 30 shares none.
TEST_F(ControlFixture, HitTestsNeedOverlapAndVisibility)
{
    HiliteControl *t_button = Place(new HiliteControl, card, "b");
    t_button->setRect(TQRectangleMake(10, 10, 20, 20));
    EXPECT_TRUE(t_button->hitTest(TQRectangleMake(29, 29, 5, 5)));
    EXPECT_FALSE(t_button->hitTest(TQRectangleMake(30, 10, 5, 5)));
    EXPECT_FALSE(t_button->hitTest(TQRectangleMake(10, 30, 5, 5)));
    t_button->setFlag(false, kTQObjectFlagVisible);
    EXPECT_FALSE(t_button->hitTest(TQRectangleMake(15, 15, 1, 1)));
    // The stack's setting overrides the hidden flag for hit tests. It is turned off and the button
    // shown again, so that the next part depends on the disabled flag alone.
    stack->setShowInvisibles(true);
    EXPECT_TRUE(t_button->hitTest(TQRectangleMake(15, 15, 1, 1)));
    stack->setShowInvisibles(false);
    t_button->setFlag(true, kTQObjectFlagVisible);

    // A disabled control takes no pointer under the browse tool, and does
    // under the pointer tool.
    t_button->setFlag(true, kTQObjectFlagDisabled);
    g_tool = kTQToolBrowse;
    EXPECT_EQ(t_button->findControlAt(15, 15), nullptr);
    g_tool = 16;  // pointer
    EXPECT_EQ(t_button->findControlAt(15, 15), t_button);
}

// Space, Return and Enter act like a click. Nothing handles the message, so it goes from the
// button to the card and on to the stack.
TEST_F(ControlFixture, ClickKeysSendMouseUpOne)
{
    HiliteControl *t_button = Place(new HiliteControl, card, "b");
    std::string t_parameter;
    for (uint32_t t_key : {kTQKeySpace, kTQKeyReturn, kTQKeyEnter})
    {
        log.clear();
        EXPECT_TRUE(t_button->keyDown(kTQEmptyString, t_key));
        EXPECT_EQ(log, "b:mouseUp|card:mouseUp|stack:mouseUp|");
    }
    log.clear();
    // Any other key is not taken: the result is false and no message is sent.
    EXPECT_FALSE(t_button->keyDown(TQSTR("a"), 'a'));
    EXPECT_EQ(log, "");
}

// Without the traversal flag focusIn refuses and sends nothing. The log is not cleared in between,
// so the last check also shows that the refused call left no entry.
TEST_F(ControlFixture, FocusNeedsTraversal)
{
    HiliteControl *t_button = Place(new HiliteControl, card, "b");
    EXPECT_FALSE(t_button->focusIn());
    EXPECT_EQ(log, "");
    t_button->setFlag(true, kTQObjectFlagTraversalOn);
    EXPECT_TRUE(t_button->focusIn());
    EXPECT_NE(t_button->getState() & kTQObjectStateFocused, 0u);
    g_lookandfeel = 2;
    EXPECT_EQ(t_button->focusBorderWidth(), 2);
    // This option bit takes the focus border away, although the control still has the focus.
    t_button->setOptionBits(true, 4);
    EXPECT_EQ(t_button->focusBorderWidth(), 0);
    t_button->focusOut();
    EXPECT_EQ(log, "b:focusIn|card:focusIn|stack:focusIn|b:focusOut|card:focusOut|stack:focusOut|");
}

// A new control keeps its default size of 128 by 32 and is centred on 200, 150: 200 - 64 = 136 and
// 150 - 16 = 134. placeNew also gives it an id, enters it on the card and sends the message for
// its creation.
TEST_F(ControlFixture, PlacementCentresNewAndOffsetsClones)
{
    HiliteControl *t_button = new HiliteControl;
    tags[t_button] = "b";
    t_button->setOwner(card);
    t_button->placeNew(kTQCreationCreate, false);
    EXPECT_NE(t_button->getId(), 0u);
    EXPECT_EQ(t_button->getRect().x, 136);
    EXPECT_EQ(t_button->getRect().y, 134);
    EXPECT_EQ(card->findObjectEntry(t_button)->getObject(), t_button);
    EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, t_button->getId()), t_button);
    EXPECT_EQ(log, "b:newbutton|card:newbutton|stack:newbutton|");

    // The clone lies 32 to the right and 32 down, so that it does not cover its source. It gets an
    // id of its own and, with these arguments, is hidden.
    TQControl *t_copy = t_button->clone(true, kTQCreationClone, true);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->getRect().x, 136 + 32);
    EXPECT_EQ(t_copy->getRect().y, 134 + 32);
    EXPECT_NE(t_copy->getId(), t_button->getId());
    EXPECT_EQ(t_copy->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_TRUE(card->hasControlId(t_copy->getId()));
}

// The base class has no copy to give, so it returns null and writes its id to stderr. A control
// type that can be cloned needs its own clone.
TEST_F(ControlFixture, TheBaseCloneRefusesAndSaysSo)
{
    TQControl t_control;
    t_control.setId(42);
    testing::internal::CaptureStderr();
    EXPECT_EQ(t_control.clone(true, kTQCreationClone, false), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Control: ERROR tried to clone control id 42\n");
}

// Scripts may depend on this order: a group sends deleteGroup along the whole path before
// deleteBackground starts, where a button sends one message only.
TEST_F(ControlFixture, DeletingAGroupSendsDeleteGroupThenDeleteBackground)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    HiliteControl *t_button = Place(new HiliteControl, card, "b");
    log.clear();
    ASSERT_TRUE(t_button->deleteObject(true));
    EXPECT_EQ(log, "b:deleteButton|card:deleteButton|stack:deleteButton|");
    EXPECT_FALSE(card->hasControlId(t_button->getId()));
    // deleteObject takes the control off the card but does not free it, which is why its id could
    // still be read above. Freeing is asked for here and done when the pool is drained at the end.
    t_button->scheduleDeletion(false);
    log.clear();
    ASSERT_TRUE(t_group->deleteObject(true));
    EXPECT_EQ(log, "g:deleteGroup|card:deleteGroup|stack:deleteGroup|g:deleteBackground|card:deleteBackground|"
                   "stack:deleteBackground|");
    // With both controls gone the stack's list is empty, which reads as null.
    EXPECT_EQ(stack->getControls(), nullptr);
    t_group->scheduleDeletion(false);
    TQDeletionPoolDrain();
}

// The group's own flag makes deleteObject fail with error 347, which carries the group's full
// description as its text.
TEST_F(ControlFixture, AProtectedGroupOrChildRefusesDeletion)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setName(TQNAME("box"));
    t_group->setFlag(true, kTQGroupFlagCantDelete);
    EXPECT_FALSE(t_group->deleteObject(true));
    EXPECT_EQ(ErrorText(), "347,0,0,group \"box\" of card id 1002 of stack \"Main\"");
    TQExecErrors->clear();
    // Called with false, the check passes although the group's own flag is still set, so what
    // makes the next call fail is the child with the locked script.
    EXPECT_TRUE(t_group->checkDeletable(false));
    HiliteControl *t_child = new HiliteControl;
    t_group->appendChild(t_child);
    t_child->lockScript();
    EXPECT_FALSE(t_group->checkDeletable(false));
    t_child->unlockScript();
}

// ---- groups ----

TEST_F(ControlFixture, GroupDefaults)
{
    TQGroup t_group;
    // All the bits of the mask must be set, not just one of them, so the masked flags are compared
    // with the mask itself.
    EXPECT_EQ(t_group.getFlags() & 0x1006000u, 0x1006000u);
    EXPECT_EQ(t_group.getFlags() & (kTQObjectFlagShowBorder | kTQObjectFlagOpaque), 0u);
    EXPECT_EQ(t_group.getBackgroundNumber(), -1);
    EXPECT_EQ(t_group.getLeftMargin(), 4);
    EXPECT_FALSE(t_group.getBackgroundBehavior());
}

// Follows how bounds spread upwards: a change to the inner group's children refits the inner
// group, and then the outer one around it, without a call from the test.
TEST_F(ControlFixture, NestedGroupsFitTheirChildren)
{
    TQGroup *t_outer = Place(new TQGroup, card, "outer");
    TQGroup *t_inner = new TQGroup;
    t_outer->appendChild(t_inner);
    HiliteControl *t_a = new HiliteControl;
    t_a->setRect(TQRectangleMake(10, 20, 30, 40));
    t_inner->appendChild(t_a);
    // Margins of 4 on each side, in both groups.
    TQRectangle t_rect = t_inner->getRect();
    // The child at 10, 20 of 30 by 40 gives the inner group 6, 16 and 38 by 48. The outer group
    // adds its own margins to that: 2, 12 and 46 by 56.
    EXPECT_EQ(t_rect.x, 6);
    EXPECT_EQ(t_rect.y, 16);
    EXPECT_EQ(t_rect.width, 38);
    EXPECT_EQ(t_rect.height, 48);
    t_rect = t_outer->getRect();
    EXPECT_EQ(t_rect.x, 2);
    EXPECT_EQ(t_rect.y, 12);
    EXPECT_EQ(t_rect.width, 46);
    EXPECT_EQ(t_rect.height, 56);

    // A second child widens both; a hidden one counts for nothing.
    HiliteControl *t_b = new HiliteControl;
    t_b->setRect(TQRectangleMake(100, 20, 10, 10));
    t_inner->appendChild(t_b);
    HiliteControl *t_hidden = new HiliteControl;
    t_hidden->setFlag(false, kTQObjectFlagVisible);
    t_hidden->setRect(TQRectangleMake(500, 500, 10, 10));
    t_inner->appendChild(t_hidden);
    // The visible children reach from 10 to 110, so 100 + 8 = 108, and 116 for the outer group.
    // Had the hidden one at 500 counted, both would be far wider.
    EXPECT_EQ(t_inner->getRect().width, 108);
    EXPECT_EQ(t_outer->getRect().width, 116);

    // The border grows the content; lockLoc keeps the rectangle.
    t_inner->setFlag(true, kTQObjectFlagShowBorder);
    // Setting the flag does not refit the group; this call does, and returns true because the
    // rectangle changed. The border takes 2 on each side, so 108 becomes 112.
    EXPECT_TRUE(t_inner->computeChildBounds(false));
    EXPECT_EQ(t_inner->getRect().width, 112);
    TQRectangle t_before = t_outer->getRect();
    t_outer->setFlag(true, kTQControlFlagLockLocation);
    t_inner->removeChild(t_b);
    EXPECT_EQ(t_outer->getRect().width, t_before.width);
    // Only the first child is left: 30 + 8 + 4 for the border = 42. The locked outer group keeps
    // its rectangle, but its content still follows: 42 + 8 = 50.
    EXPECT_EQ(t_inner->getRect().width, 42);
    EXPECT_EQ(t_outer->getContentRect().width, 50);
    // removeChild hands the control back to the caller, who has to delete it.
    delete t_b;

    // Deep lookups and the depth-first list.
    t_a->setId(stack->allocateObjectId());
    t_inner->setId(stack->allocateObjectId());
    EXPECT_EQ(t_outer->findDeepById(kTQObjectTypeButton, t_a->getId()), t_a);
    EXPECT_EQ(stack->findControlById(kTQObjectTypeAnyControl, t_a->getId()), t_a);
    uint32_t t_count = 0;
    EXPECT_FALSE(t_outer->countObjects(kTQObjectTypeGroup, nullptr, t_count));
    // The group counts itself as well as the nested one.
    EXPECT_EQ(t_count, 2u);
}

// With nothing to fit around, the group keeps its top left corner and shrinks to 4 + 4 in each
// direction. The second call finds nothing to change and returns false, which callers can use to
// skip further work.
TEST_F(ControlFixture, AnEmptyGroupShrinksToItsMargins)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setRect(TQRectangleMake(50, 60, 200, 200));
    EXPECT_TRUE(t_group->computeChildBounds(false));
    TQRectangle t_rect = t_group->getRect();
    EXPECT_EQ(t_rect.x, 50);
    EXPECT_EQ(t_rect.y, 60);
    EXPECT_EQ(t_rect.width, 8);
    EXPECT_EQ(t_rect.height, 8);
    EXPECT_FALSE(t_group->computeChildBounds(false));
}

TEST_F(ControlFixture, GroupChildLookups)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    std::vector<HiliteControl *> t_children;
    for (const char *t_name : {"one", "two", "three"})
    {
        HiliteControl *t_child = new HiliteControl;
        t_child->setName(TQNAME(t_name));
        t_group->appendChild(t_child);
        t_children.push_back(t_child);
    }
    t_group->assignChildIds();
    EXPECT_NE(t_children[2]->getId(), 0u);
    // First, last and middle are special ordinals; the middle of three is the second. A number
    // past the end, such as 99, gives null.
    EXPECT_EQ(t_group->findChildByOrdinal(kTQChunkFirst, kTQObjectTypeButton), t_children[0]);
    EXPECT_EQ(t_group->findChildByOrdinal(kTQChunkLast, kTQObjectTypeButton), t_children[2]);
    EXPECT_EQ(t_group->findChildByOrdinal(kTQChunkMiddle, kTQObjectTypeButton), t_children[1]);
    EXPECT_EQ(t_group->findChildByOrdinal(99, kTQObjectTypeButton), nullptr);
    TQStringRef t_two = MakeString("two"), t_zero = MakeString("0"), t_three = MakeString("3");
    // The text is tried as a name and as a number. Numbers count from 1, so "3" is the last child
    // and "0" is none.
    EXPECT_EQ(t_group->findChildByNameOrNumber(t_two, kTQObjectTypeButton), t_children[1]);
    EXPECT_EQ(t_group->findChildByNameOrNumber(t_zero, kTQObjectTypeButton), nullptr);
    EXPECT_EQ(t_group->findChildByNameOrNumber(t_three, kTQObjectTypeButton), t_children[2]);
    for (TQStringRef t_text : {t_two, t_zero, t_three})
        TQValueRelease(t_text);
    EXPECT_EQ(t_group->findChildById(t_children[1]->getId(), kTQObjectTypeButton), t_children[1]);

    // Relayering and removal keep the ring in order.
    t_group->relayerChild(t_children[2], t_children[0]);
    EXPECT_EQ(t_group->getFirstChild(), t_children[2]);
    t_group->relayerChild(t_children[2], nullptr);
    EXPECT_EQ(t_group->getFirstChild(), t_children[0]);
    // A detached child belongs to the stack and no longer to the group. Its neighbours must be
    // joined up, so one is now followed by three, and the test deletes the child itself.
    t_group->detachChild(t_children[1], true);
    EXPECT_EQ(t_children[1]->getOwner(), stack);
    EXPECT_EQ(t_group->getFirstChild()->next(), t_children[2]);
    delete t_children[1];
}

// Both ways of copying go down through nested groups. The constructor with true keeps the
// children's ids, while the clone leaves them at 0, so that no id is used twice.
TEST_F(ControlFixture, CopiesKeepChildIdsOnlyWhenAsked)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    TQGroup *t_nested = new TQGroup;
    t_group->appendChild(t_nested);
    HiliteControl *t_child = new HiliteControl;
    t_nested->appendChild(t_child);
    t_group->setLabelProperty(TQSTR("Box"));
    t_group->assignChildIds();

    TQGroup t_kept(*t_group, true);
    ASSERT_NE(t_kept.getFirstChild(), nullptr);
    EXPECT_EQ(t_kept.getFirstChild()->getId(), t_nested->getId());
    // The cast holds because the first child is a copy of t_nested, which is a group.
    TQControl *t_kept_child = static_cast<TQGroup *>(t_kept.getFirstChild())->getFirstChild();
    ASSERT_NE(t_kept_child, nullptr);
    EXPECT_EQ(t_kept_child->getId(), t_child->getId());
    // The copied child must belong to the copied nested group, not to the original one.
    EXPECT_EQ(t_kept_child->getOwner(), t_kept.getFirstChild());
    EXPECT_EQ(NativeText(t_kept.getLabel()), "Box");

    TQControl *t_clone = t_group->clone(false, kTQCreationPlaceAsIs, false);
    ASSERT_NE(t_clone, nullptr);
    TQGroup *t_cloned = static_cast<TQGroup *>(t_clone);
    EXPECT_EQ(t_cloned->getFirstChild()->getId(), 0u);
    delete t_clone;
}

TEST_F(ControlFixture, ForgettingAChildClearsFocusOutToTheCard)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    HiliteControl *t_child = new HiliteControl;
    t_group->appendChild(t_child);
    HiliteControl *t_other = new HiliteControl;
    t_group->appendChild(t_other);
    // The card focuses the group's child the way a click does.
    card->open();
    // Focusing through the card also leaves a pointer to the child in its group.
    card->focusFirstControl(t_child);
    EXPECT_EQ(t_group->getLastKeyFocusedChild(), t_child);
    // Removing the child must drop that pointer, because the child is deleted below and the group
    // would otherwise keep the address of a freed control.
    t_group->removeChild(t_child);
    EXPECT_EQ(t_group->getLastKeyFocusedChild(), nullptr);
    card->close();
    delete t_child;
}

TEST_F(ControlFixture, MakingAGroupFromControls)
{
    HiliteControl *t_a = new HiliteControl;
    t_a->setRect(TQRectangleMake(10, 10, 10, 10));
    HiliteControl *t_b = new HiliteControl;
    t_b->setRect(TQRectangleMake(40, 10, 10, 10));
    // Links the two into one list. makeFromControls gets only the first of them and takes the
    // whole list.
    t_b->appendToList(t_a);
    TQGroup *t_group = new TQGroup;
    tags[t_group] = "g";
    t_group->makeFromControls(t_a, card);
    // Neither the group nor the controls had an id; making the group gives ids to all of them and
    // enters the group on the card.
    EXPECT_NE(t_group->getId(), 0u);
    EXPECT_NE(t_a->getId(), 0u);
    EXPECT_EQ(t_a->getOwner(), t_group);
    EXPECT_TRUE(card->hasControlId(t_group->getId()));
    // The children reach from 10 to 50, so with margins of 4 the group starts at 6 and is 48 wide.
    EXPECT_EQ(t_group->getRect().x, 6);
    EXPECT_EQ(t_group->getRect().width, 48);
    // As with deletion, the group's own message goes all the way up before the background one
    // starts.
    EXPECT_EQ(log, "g:newgroup|card:newgroup|stack:newgroup|g:newBackground|card:newBackground|stack:newBackground|");
}

TEST_F(ControlFixture, RelayeringIntoAGroupWhenGroupedControlsMayMove)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    HiliteControl *t_inside = new HiliteControl;
    t_group->appendChild(t_inside);
    HiliteControl *t_button = Place(new HiliteControl, card, "b");
    // The card is open while the button changes owner, so the open count checked below shows
    // whether the move keeps it right.
    card->open();
    // Grouped controls stay put unless the engine allows moving them.
    EXPECT_FALSE(card->relayer(t_inside, 1));
    // A global setting, so it is turned off again right after the move.
    g_relayergroupedcontrols = true;
    // Layer 3 follows the group's child (layer 2): the button joins the group.
    ASSERT_TRUE(card->relayer(t_button, 3));
    g_relayergroupedcontrols = false;
    EXPECT_EQ(t_button->getOwner(), t_group);
    EXPECT_EQ(t_group->getFirstChild()->next(), t_button);
    // The card lists only the controls placed directly on it, so joining the group takes the
    // button off that list.
    EXPECT_FALSE(card->hasControlId(t_button->getId()));
    // Inside the group the stack still finds it by id.
    EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, t_button->getId()), t_button);
    // Exactly 1 shows that the move neither left the button closed nor opened it twice; closing
    // the card then brings it to 0.
    EXPECT_EQ(t_button->getOpenCount(), 1u);
    card->close();
    EXPECT_EQ(t_button->getOpenCount(), 0u);
}

TEST_F(ControlFixture, PastingNeedsAnEditableWindow)
{
    // Stacks have no windows yet, so no stack is in the editable mode.
    HiliteControl t_control;
    // Zero means that nothing was pasted, and the control is left without an id.
    EXPECT_EQ(t_control.paste(), 0u);
    EXPECT_EQ(t_control.getId(), 0u);
}

// The owners are cleared first, so that only the visitor can have set what is checked. It starts
// with the card as owner of the outer group and, on the way down, makes each group the owner of
// its own children.
TEST_F(ControlFixture, TheReparentVisitorOwnsChildrenToTheirGroups)
{
    TQGroup *t_group = new TQGroup;
    TQGroup *t_nested = new TQGroup;
    HiliteControl *t_leaf = new HiliteControl;
    t_nested->appendChild(t_leaf);
    t_group->appendChild(t_nested);
    t_nested->setOwner(nullptr);
    t_leaf->setOwner(nullptr);
    TQControlReparentVisitor t_visitor(card);
    EXPECT_TRUE(t_group->visitSelf(&t_visitor));
    EXPECT_EQ(t_group->getOwner(), card);
    EXPECT_EQ(t_nested->getOwner(), t_group);
    EXPECT_EQ(t_leaf->getOwner(), t_nested);
    delete t_group;
}

// ---- group properties ----

TEST_F(ControlFixture, BehaviourSettersRefuseWith721And722)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    TQGroup *t_nested = new TQGroup;
    t_group->appendChild(t_nested);
    {
        // Each block has its own context, so the error status left by the refusals here does not
        // carry over into the next one.
        TQExecContext t_ctxt;
        // A group inside another group can have neither behaviour. Both setters record 721 and
        // leave the value as it was.
        EXPECT_FALSE(t_nested->setBackgroundBehavior(t_ctxt, true));
        EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
        EXPECT_FALSE(t_nested->getBackgroundBehavior());
        EXPECT_FALSE(t_nested->setSharedBehavior(t_ctxt, true));
        EXPECT_EQ(ErrorText(), "721,0,0\n721,0,0");
        TQExecErrors->clear();
    }
    {
        TQExecContext t_ctxt;
        // Turning on background behaviour turns on sharing too, without a call of its own.
        ASSERT_TRUE(t_group->setBackgroundBehavior(t_ctxt, true));
        EXPECT_TRUE(t_group->getSharedBehavior());
        // On exactly one card sharing can be turned off.
        ASSERT_TRUE(t_group->setSharedBehavior(t_ctxt, false));
        ASSERT_TRUE(t_group->setSharedBehavior(t_ctxt, true));
        // The same group is put on a second card. Turning sharing off is now refused with 722, and
        // the group stays shared.
        TQCard *t_second = NewCard(stack, "second");
        t_second->addObject(t_group);
        EXPECT_FALSE(t_group->setSharedBehavior(t_ctxt, false));
        EXPECT_TRUE(t_group->getSharedBehavior());
        EXPECT_EQ(ErrorText(), "722,0,0");

        t_second->setName(TQNAME("second"));
        TQStringRef t_text = nullptr;
        // With true the list gives names, and "card id" with the number for a card that has none,
        // which is why only the second card is named above. With false it gives bare ids. The
        // cards come in the order in which the group was put on them.
        ASSERT_TRUE(t_group->getCardList(t_ctxt, true, t_text));
        EXPECT_EQ(NativeText(t_text), "card id " + std::to_string(card->getId()) + "\nsecond");
        TQValueRelease(t_text);
        ASSERT_TRUE(t_group->getCardList(t_ctxt, false, t_text));
        EXPECT_EQ(NativeText(t_text), std::to_string(card->getId()) + "\n" + std::to_string(t_second->getId()));
        TQValueRelease(t_text);
    }
}

// The nested group comes before its own child, and the empty group after it shows that the walk
// returns to the outer level. Without the deep flag "b" is left out, since it is not a direct
// child.
TEST_F(ControlFixture, ControlListsGoDepthFirst)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    HiliteControl *t_a = new HiliteControl;
    t_a->setName(TQNAME("a"));
    t_group->appendChild(t_a);
    TQGroup *t_nested = new TQGroup;
    t_nested->setName(TQNAME("n"));
    t_group->appendChild(t_nested);
    HiliteControl *t_b = new HiliteControl;
    t_b->setName(TQNAME("b"));
    t_nested->appendChild(t_b);
    TQGroup *t_empty = new TQGroup;
    t_empty->setName(TQNAME("e"));
    t_group->appendChild(t_empty);
    t_group->assignChildIds();

    struct Case
    {
        bool names;
        bool deep;
        std::string expected;
    } t_cases[] = {
        {true, true, "a\nn\nb\ne"},
        {true, false, "a\nn\ne"},
        {false, true,
         std::to_string(t_a->getId()) + "\n" + std::to_string(t_nested->getId()) + "\n" +
             std::to_string(t_b->getId()) + "\n" + std::to_string(t_empty->getId())},
    };
    for (const Case &t_case : t_cases)
    {
        // A new context for each case keeps the cases independent of one another.
        TQExecContext t_ctxt;
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(t_group->getControlList(t_ctxt, t_case.names, t_case.deep, t_text));
        EXPECT_EQ(NativeText(t_text), t_case.expected);
        TQValueRelease(t_text);
    }
}

TEST_F(ControlFixture, AUnicodeLabelIsStoredLikeAPlainOne)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    EXPECT_EQ(t_group->getFlags() & kTQGroupFlagLabelStored, 0u);
    // Four UTF-16 units are 8 bytes. The label's length is 4 because it counts characters and not
    // bytes, while the data read back has the 8 bytes again.
    const unichar_t t_chars[] = {u'Z', u'\u00e4', u'h', u'l'};
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_chars), sizeof t_chars, t_data));
    TQExecContext t_ctxt;
    ASSERT_TRUE(t_group->setUnicodeLabelProperty(t_ctxt, t_data));
    TQValueRelease(t_data);
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagLabelStored, 0u);
    EXPECT_EQ(TQStringGetLength(t_group->getLabel()), 4u);

    TQDataRef t_back = nullptr;
    ASSERT_TRUE(t_group->getUnicodeLabelProperty(t_ctxt, t_back));
    EXPECT_EQ(TQDataGetLength(t_back), sizeof t_chars);
    TQValueRelease(t_back);

    // Odd bytes are no UTF-16: an execution error, the label unchanged.
    const uint8_t t_odd[] = {'a', 0, 'b'};
    ASSERT_TRUE(TQDataCreateWithBytes(t_odd, sizeof t_odd, t_data));
    // Three bytes cannot be split into units of two, so the setter fails before it touches the
    // label, whose length is still 4.
    EXPECT_FALSE(t_group->setUnicodeLabelProperty(t_ctxt, t_data));
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(TQStringGetLength(t_group->getLabel()), 4u);
    TQValueRelease(t_data);
}

TEST_F(ControlFixture, GroupScrollingClampsAndDrivesItsScrollbar)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    TQExecContext t_ctxt;
    // Without the lock the group would grow to fit its tall child, and there would be nothing to
    // scroll.
    t_group->setFlag(true, kTQControlFlagLockLocation);
    t_group->setRect(TQRectangleMake(0, 0, 100, 100));
    HiliteControl *t_tall = new HiliteControl;
    t_tall->setRect(TQRectangleMake(10, 10, 50, 300));
    t_group->appendChild(t_tall);
    ASSERT_TRUE(t_group->setScrollbarProperty(t_ctxt, true, true));
    ASSERT_NE(t_group->getVScrollbar(), nullptr);
    EXPECT_NE(t_group->getFlags() & kTQControlFlagVScrollbar, 0u);
    card->open();
    // The content starts at the group's top: the margin of 4 above the child.
    EXPECT_EQ(t_tall->getRect().y, 4);
    struct Step
    {
        int32_t asked, offset;
    };
    // The view is 100 high; the content 300 + 8.
    const Step t_steps[] = {{30, 30}, {1000, 208}, {-5, 0}, {120, 120}};
    // The offset is held between 0 and the content's height less the view's, 308 - 100 = 208, so
    // 1000 gives 208 and -5 gives 0. The child moves against the offset: at 30 its top is at 4 -
    // 30 = -26.
    for (const Step &t_step : t_steps)
    {
        // Cleared for each step, so that after the loop the log holds only what the last step
        // sent.
        log.clear();
        EXPECT_TRUE(t_group->setScrollProperty(t_ctxt, true, t_step.asked));
        EXPECT_EQ(t_group->getVScroll(), t_step.offset) << t_step.asked;
        EXPECT_EQ(t_tall->getRect().y, 4 - t_step.offset) << t_step.asked;
        EXPECT_EQ(static_cast<TQScrollbar *>(t_group->getVScrollbar())->getThumbPosition(), t_step.offset);
    }
    // Each scroll tells the group its offset.
    EXPECT_EQ(log.rfind("g:scrollbarDrag|", 0), 0u) << log;
    // The scrollbar's thumb moved by the user scrolls the group.
    static_cast<TQScrollbar *>(t_group->getVScrollbar())->setThumbPosition(60, "scrollbarDrag");
    // The link works both ways: above, the group's offset set the thumb, and here the thumb sets
    // the offset and moves the child.
    EXPECT_EQ(t_group->getVScroll(), 60);
    EXPECT_EQ(t_tall->getRect().y, 4 - 60);
    // Without a horizontal scrollbar and unbounded, any offset goes.
    t_group->setFlag(true, kTQGroupFlagUnboundedHScroll);
    // An offset below 0 is kept as it is here and pushes the content to the right: 4 + 40 = 44.
    EXPECT_TRUE(t_group->setScrollProperty(t_ctxt, false, -40));
    EXPECT_EQ(t_group->getHScroll(), -40);
    EXPECT_EQ(t_tall->getRect().x, 4 + 40);
    card->close();
    // Turning the property off removes the scrollbar itself as well as the flag, so the pointer
    // must read null afterwards.
    EXPECT_TRUE(t_group->setScrollbarProperty(t_ctxt, true, false));
    EXPECT_EQ(t_group->getVScrollbar(), nullptr);
    EXPECT_EQ(t_group->getFlags() & kTQControlFlagVScrollbar, 0u);
}

TEST_F(ControlFixture, GroupBacksizeKeepsItsChildren)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    // The size changes alone; the children stay.
    HiliteControl *t_child = new HiliteControl;
    t_child->setRect(TQRectangleMake(10, 10, 10, 10));
    t_group->appendChild(t_child);
    // The rectangle becomes 300 by 200 although the child needs far less: setting the size does
    // not refit the group and does not move the child.
    t_group->setBacksize(TQPoint{300, 200});
    EXPECT_EQ(t_group->getRect().width, 300);
    EXPECT_EQ(t_child->getRect().x, 10);
    t_group->setSelectGroupedControls(false);
    EXPECT_FALSE(t_group->getSelectGroupedControls());
    // The flag holds the opposite of the property, so setting the property to false sets the bit.
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagNoSelectGroupedControls, 0u);
}

// The flag marks margins that differ from the default of 4. A left margin of 9 sets it; 4 on all
// sides clears it again, even though the margins were set by a call.
TEST_F(ControlFixture, MarginsBackAtTheDefaultAreNotStored)
{
    TQGroup *t_group = Place(new TQGroup, card, "g");
    t_group->setLeftMargin(9);
    EXPECT_NE(t_group->getFlags() & kTQGroupFlagMarginsStored, 0u);
    t_group->setMargins({false, 4, 0, 0, 0});
    EXPECT_EQ(t_group->getFlags() & kTQGroupFlagMarginsStored, 0u);
}

}  // namespace
