// Create, clone, delete and copy of stacks, cards and groups, built in code
// over the engine's templates, with "it" read from a running handler.

#include "engine/exec/object-clipboard.h"
#include "engine/exec/object-creation.h"
#include "engine/objects/button/button.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/clipboard.h"
#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "engine/script/variable.h"
#include "tests/engine/objects/stack_fixture.h"

namespace
{

using namespace stacktest;

// Each test starts from the same state: a main stack "Main" that is the default stack and holds
// the one card "one", and a context bound to a handler whose run has begun. The open run matters
// because the tests read "it" back through that context.
class ObjectOperations : public StackFixture
{
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        // The control templates come from this one call, while the stack template is made
        // separately below; the tests read both kinds, so both must exist before anything is
        // created.
        ASSERT_TRUE(TQControlTemplatesCreate());
        g_template_stack = new TQStack;
        m_handler = new TQScriptHandler(&m_list, kTQHandlerKindCommand, TQNAME("test"));
        ASSERT_TRUE(m_handler->finishHeader());
        // The state saved here is handed back to endRun in TearDown, so the two calls must stay
        // paired on the same m_saved_run.
        ASSERT_TRUE(m_handler->beginRun(nullptr, 0, m_saved_run));
        ctxt.initForHandler(nullptr, &m_list, m_handler, nullptr);
        main = MainStack("Main");
        first = AddCard(main, "one");
        // Creating without an explicit container works on the default stack, which is why the
        // tests can pass nullptr and then look for the result in main.
        TQObjectHandleAssign(g_default_stack, main);
    }
    void TearDown() override
    {
        // The run is ended before its handler is deleted, and the default stack handle is emptied
        // before the base fixture takes its stacks down. The order is roughly that of SetUp
        // reversed.
        m_handler->endRun(m_saved_run);
        delete m_handler;
        TQObjectHandleAssign(g_default_stack, nullptr);
        delete g_template_stack;
        g_template_stack = nullptr;
        TQControlTemplatesDestroy();
        StackFixture::TearDown();
    }

    // Gives a marker text when the context has no such variable, so a comparison with a long id
    // fails with a readable message instead of going through a null pointer.
    std::string It()
    {
        TQVariable *t_it = nullptr;
        if (!ctxt.findVariable(TQNAME("it"), t_it))
            return "<none>";
        return Text(t_it->getValue());
    }
    // The property getter hands over a string that the caller must release, so its text is copied
    // out first.
    std::string LongId(TQObject *object)
    {
        TQStringRef t_id = nullptr;
        if (!object->getNameProperty(kTQPropertyLongId, false, t_id))
            return "<none>";
        std::string t_text = Text(t_id);
        TQValueRelease(t_id);
        return t_text;
    }
    // Counts by walking the ring of cards once: the last card's next() leads back to the first, so
    // the loop ends on the starting card and not on null. A stack with one card counts 1, and one
    // without cards skips the loop and gives 0.
    uint32_t CardCount(TQStack *stack)
    {
        uint32_t t_count = 0;
        TQObject *t_first = stack->getCards();
        TQObject *t_each = t_first;
        if (t_each != nullptr)
            do
            {
                t_count++;
                t_each = static_cast<TQObject *>(t_each->next());
            } while (t_each != t_first);
        return t_count;
    }
    // Creates a group through the same call the tests examine and then finds it by name on the
    // container, or on main's current card when none is given. A container passed in has to be a
    // card, since it is cast to one. The result can be null, because a failed EXPECT does not stop
    // the helper; callers assert on it.
    TQGroup *CreateGroup(const char *name, TQObject *container = nullptr)
    {
        TQInterfaceExecCreateControl(ctxt, TQSTR(name), kTQObjectTypeGroup, container, false);
        EXPECT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
        TQCard *t_card = static_cast<TQCard *>(container != nullptr ? container : main->getCurrentCard());
        return static_cast<TQGroup *>(t_card->getChildByName(TQSTR(name), kTQObjectTypeGroup, 0));
    }

    // One context serves a whole test, so a test that provokes an error and then goes on sets the
    // status back by hand, and clears the error list where an earlier line would spoil the next
    // comparison.
    TQExecContext ctxt;
    TQStack *main = nullptr;
    TQCard *first = nullptr;

private:
    TQHandlerList m_list;
    TQScriptHandler *m_handler = nullptr;
    TQHandlerRunState m_saved_run;
};

TEST_F(ObjectOperations, CreateCardGroupAndBackgroundFromTheTemplates)
{
    TQInterfaceExecCreateCard(ctxt, TQSTR("two"), nullptr, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    // The new card has become the current one, so getCurrentCard is enough to find it.
    TQObject *t_card = main->getCurrentCard();
    ASSERT_NE(t_card, first);
    EXPECT_EQ(Text(TQNameGetString(t_card->getName())), "two");
    EXPECT_EQ(CardCount(main), 2u);
    EXPECT_EQ(It(), LongId(t_card));
    EXPECT_EQ(log, "");

    // An invisible group leaves the template visible and ownerless.
    TQInterfaceExecCreateControl(ctxt, TQSTR("tally"), kTQObjectTypeGroup, nullptr, true);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQGroup *t_group = static_cast<TQGroup *>(
        static_cast<TQCard *>(t_card)->getChildByName(TQSTR("tally"), kTQObjectTypeGroup, 0));
    ASSERT_NE(t_group, nullptr);
    EXPECT_EQ(t_group->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_NE(g_template_group->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_EQ(g_template_group->getOwner(), nullptr);
    EXPECT_EQ(t_group->getStackObject(), main);
    EXPECT_EQ(It(), LongId(t_group));

    TQGroup *t_background = nullptr;
    TQInterfaceExecCreateControl(ctxt, TQSTR("clock"), kTQObjectTypeBackground, first, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal);
    // Asked for as a background, the object is found under the group type, and on the card passed
    // as container, not on the current card "two".
    t_background = static_cast<TQGroup *>(first->getChildByName(TQSTR("clock"), kTQObjectTypeGroup, 0));
    ASSERT_NE(t_background, nullptr);
    EXPECT_EQ(It(), LongId(t_background));

    // Classes without a template yet create nothing, and "it" keeps the last.
    TQInterfaceExecCreateControl(ctxt, TQSTR("ok"), kTQObjectTypeWidget, nullptr, false);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_EQ(It(), LongId(t_background));

    // A locked stack takes no new card.
    ctxt.status = kTQExecStatusNormal;
    main->setFlag(true, kTQStackFlagCantModify);
    TQInterfaceExecCreateCard(ctxt, nullptr, nullptr, false);
    // The list was not cleared after the widget attempt, so the exact text also shows that no line
    // from that attempt is left in it.
    EXPECT_EQ(ErrorText(), "134,0,0");
    EXPECT_EQ(CardCount(main), 2u);
}

TEST_F(ObjectOperations, MenusGoIntoTheMenuBarGroupAsMenuButtons)
{
    TQGroup *t_bar = CreateGroup("bar");
    ASSERT_NE(t_bar, nullptr);
    TQObjectHandleAssign(g_defaultmenubar, t_bar);
    TQInterfaceExecCreateControl(ctxt, TQSTR("Datei"), 51, nullptr, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    // An object asked for with type 51 is found as a button, and inside the bar group although no
    // container was passed.
    TQObject *t_menu = t_bar->findChildByNameOrNumber(TQSTR("Datei"), kTQObjectTypeButton);
    ASSERT_NE(t_menu, nullptr);
    // The whole flag word is compared, so a change to any single default flag of such a button
    // shows up here.
    EXPECT_EQ(t_menu->getFlags(), 0x20142947u);
    EXPECT_EQ(It(), LongId(t_menu));
    // A container given wins over the menu bar; without any bar the menu
    // lands on the current card.
    TQInterfaceExecCreateControl(ctxt, TQSTR("Hilfe"), 51, first, false);
    EXPECT_NE(first->getChildByName(TQSTR("Hilfe"), kTQObjectTypeButton, 0), nullptr);
    TQObjectHandleAssign(g_defaultmenubar, nullptr);
    TQInterfaceExecCreateControl(ctxt, TQSTR("Extra"), 51, nullptr, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    EXPECT_NE(static_cast<TQCard *>(main->getCurrentCard())->getChildByName(TQSTR("Extra"), kTQObjectTypeButton, 0),
              nullptr);
    // The template is back without an owner after three creations, ready to serve the next one.
    EXPECT_EQ(g_template_button->getOwner(), nullptr);
}

TEST_F(ObjectOperations, CreateStacksTopLevelAsSubstacksAndAroundAGroup)
{
    // With no owner the stack becomes top level. The last argument makes it invisible, and the
    // checks below show that this touches the new stack only, not the template.
    TQInterfaceExecCreateStack(ctxt, nullptr, TQSTR("Quiz"), true);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQStack *t_quiz = root->findStackInStacks(TQSTR("Quiz"));
    ASSERT_NE(t_quiz, nullptr);
    EXPECT_TRUE(root->isTopLevelStack(t_quiz));
    EXPECT_EQ(t_quiz->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_NE(g_template_stack->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_EQ(It(), LongId(t_quiz));
    // Creating a stack does not make it the default stack.
    EXPECT_EQ(g_default_stack->get(), main);

    TQInterfaceExecCreateStack(ctxt, main, TQSTR("Sub"), false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQStack *t_sub = main->getSubstacks();
    ASSERT_NE(t_sub, nullptr);
    EXPECT_EQ(Text(TQNameGetString(t_sub->getName())), "Sub");
    EXPECT_EQ(It(), LongId(t_sub));

    // A substack cannot be a main stack: the new stack is not kept.
    TQInterfaceExecCreateStack(ctxt, t_sub, TQSTR("Bad"), false);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_EQ(ErrorText(), "566,0,0\n131,0,0");
    // Draining first makes the lookup below run after the pending deletions are done.
    TQDeletionPoolDrain();
    EXPECT_EQ(root->findStackInStacks(TQSTR("Bad")), nullptr);

    // Both the list and the status are reset, because CreateGroup expects a normal status and
    // prints the list when it fails.
    TQExecErrors->clear();
    ctxt.status = kTQExecStatusNormal;
    TQGroup *t_group = CreateGroup("tally", first);
    ASSERT_NE(t_group, nullptr);
    TQInterfaceExecCreateStackWithGroup(ctxt, t_group, TQSTR("Clock"), false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQStack *t_clock = root->findStackInStacks(TQSTR("Clock"));
    ASSERT_NE(t_clock, nullptr);
    TQCard *t_card = static_cast<TQCard *>(t_clock->getCurrentCard());
    ASSERT_NE(t_card, nullptr);
    EXPECT_NE(t_card->getChildByName(TQSTR("tally"), kTQObjectTypeGroup, 0), nullptr);
    // The new stack's card has a "tally" of its own while the original is still on its old card:
    // the group was copied, not moved.
    EXPECT_EQ(t_group->getOwner(), first);

    TQInterfaceExecCreateScriptOnlyStack(ctxt, TQSTR("Lib"));
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQStack *t_lib = root->findStackInStacks(TQSTR("Lib"));
    ASSERT_NE(t_lib, nullptr);
    // No visibility argument exists for this call; the stack comes out invisible by itself.
    EXPECT_EQ(t_lib->getFlags() & kTQObjectFlagVisible, 0u);
    EXPECT_EQ(It(), LongId(t_lib));
    for (TQStack *t_stack : {t_quiz, t_clock, t_sub, t_lib})
        t_stack->close();
}

TEST_F(ObjectOperations, ClonesTakeNewIdsAndTheirSourcesNames)
{
    TQGroup *t_group = CreateGroup("tally", first);
    ASSERT_NE(t_group, nullptr);
    // Later ids are checked relative to this one, so the test does not depend on how many ids the
    // fixture used up before.
    uint32_t t_group_id = t_group->getId();

    TQInterfaceExecClone(ctxt, t_group, nullptr, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQControl *t_copy = first->getChildById(t_group_id + 1, kTQObjectTypeGroup, 0);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(Text(TQNameGetString(t_copy->getName())), "tally");
    EXPECT_EQ(It(), LongId(t_copy));
    // The clone does not sit at the same horizontal position as its source.
    EXPECT_NE(t_copy->getRect().x, t_group->getRect().x);

    TQInterfaceExecClone(ctxt, first, TQSTR("two"), false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQObject *t_card = main->getCurrentCard();
    ASSERT_NE(t_card, first);
    EXPECT_EQ(Text(TQNameGetString(t_card->getName())), "two");
    // The copies of the card's two groups take their ids before it.
    EXPECT_EQ(t_card->getId(), t_group_id + 4);
    EXPECT_EQ(It(), LongId(t_card));
    EXPECT_EQ(CardCount(main), 2u);

    TQInterfaceExecClone(ctxt, main, nullptr, false);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    // Without a name, a cloned stack gets the prefix "Copy of ", unlike the group above, which
    // kept the plain name "tally".
    TQStack *t_stack = root->findStackInStacks(TQSTR("Copy of Main"));
    ASSERT_NE(t_stack, nullptr);
    EXPECT_EQ(CardCount(t_stack), 2u);
    EXPECT_EQ(It(), LongId(t_stack));
    // The default stack is the one of the start.
    EXPECT_EQ(g_default_stack->get(), main);
    t_stack->close();

    // A locked stack clones no card of its own.
    main->setFlag(true, kTQStackFlagCantModify);
    TQInterfaceExecClone(ctxt, first, nullptr, false);
    EXPECT_EQ(ErrorText(), "105,0,0");
}

TEST_F(ObjectOperations, DeletingTheTargetInsideItsMessageFreesItOnlyWhenTheFrameDrains)
{
    TQCard *t_doomed = AddCard(main, "doomed");
    // The script sits on the stack and not on the card, so the card is the target of the message
    // but no script of its own is running. The second half of the test covers the other case.
    main->setScript(TQSTR("on doIt\n  act\n  note \"after\"\nend doIt"));
    // The retained handle outlives its object: get() turns null once the card is freed, which is
    // how the test can observe the moment without touching freed memory.
    TQObjectHandle *t_watch = t_doomed->getHandle()->retain();
    act = [&] {
        TQObjectPart t_part;
        t_part.object = t_doomed;
        TQInterfaceExecDeleteObjects(ctxt, &t_part, 1);
        EXPECT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
        // Gone from the stack, not yet freed: the message still runs for it.
        EXPECT_EQ(main->getCardNumber(t_doomed), 0u);
        EXPECT_EQ(Text(TQNameGetString(t_doomed->getName())), "doomed");
    };
    log.clear();
    Send(t_doomed, "doIt");
    // The line after "act" still ran, so deleting the target did not cut the handler short.
    EXPECT_EQ(log, "after|");
    EXPECT_EQ(CardCount(main), 1u);
    TQDeletionPoolDrain();
    EXPECT_EQ(t_watch->get(), nullptr);
    t_watch->release();

    // A card whose own script runs refuses.
    first->setScript(TQSTR("on doIt\n  act\nend doIt"));
    act = [&] {
        TQObjectPart t_part;
        t_part.object = first;
        TQInterfaceExecDeleteObjects(ctxt, &t_part, 1);
    };
    Send(first, "doIt");
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    std::string t_errors = ErrorText();
    // Only the two ends of the error text are compared: the code 347 of the first line, without
    // its position, and the whole last line. The tail is 7 characters long, counting the line
    // break.
    EXPECT_EQ(t_errors.substr(0, 4), "347,");
    EXPECT_EQ(t_errors.substr(t_errors.size() - 7), "\n76,0,0");
    EXPECT_EQ(CardCount(main), 1u);
}

TEST_F(ObjectOperations, DeletesSubstacksAndGroupsUnlessTheyRefuse)
{
    TQStack *t_keep = Substack(main, "Keep");
    TQStack *t_gone = Substack(main, "Gone");
    TQGroup *t_group = CreateGroup("tally", first);
    ASSERT_NE(t_group, nullptr);
    t_keep->setFlag(true, kTQStackFlagCantDelete);

    TQObjectPart t_parts[3];
    t_parts[0].object = t_gone;
    t_parts[1].object = t_group;
    // The protected stack goes last, so that the two before it are already deleted when the
    // statement stops. Placed first, it would leave their deletion untested.
    t_parts[2].object = t_keep;
    // The stacks are entered in the list by hand, so the test needs no real opening of a stack.
    g_open_stacks.add(t_keep);
    g_open_stacks.add(t_gone);
    TQInterfaceExecDeleteObjects(ctxt, t_parts, 3);
    // A deleted stack leaves the open stacks; one that refused stays.
    EXPECT_FALSE(g_open_stacks.contains(t_gone));
    EXPECT_TRUE(g_open_stacks.contains(t_keep));
    // The list is global; emptied here, it carries neither stack into the next test.
    g_open_stacks.clear();
    // The first two went; the protected one stopped the statement.
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    std::string t_errors = ErrorText();
    EXPECT_EQ(t_errors.substr(0, 4), "347,");
    EXPECT_EQ(t_errors.substr(t_errors.size() - 7), "\n76,0,0");
    EXPECT_EQ(main->getSubstacks(), t_keep);
    // The remaining substack is a ring of one, its own successor, so the deleted one has been
    // unlinked cleanly from both sides.
    EXPECT_EQ(t_keep->next(), t_keep);
    EXPECT_EQ(first->getChildByName(TQSTR("tally"), kTQObjectTypeGroup, 0), nullptr);
    TQDeletionPoolDrain();
}

TEST_F(ObjectOperations, CopiesGroupsToCardsAndStacks)
{
    TQGroup *t_group = CreateGroup("tally", first);
    ASSERT_NE(t_group, nullptr);
    TQCard *t_second = AddCard(main, "two");
    TQStack *t_other = MainStack("Other");
    TQCard *t_far = AddCard(t_other, "far");

    TQObjectPart t_part;
    t_part.object = t_group;
    TQInterfaceExecCopyObjectsToContainer(ctxt, &t_part, 1, t_second, 0);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    TQControl *t_copy = t_second->getChildByName(TQSTR("tally"), kTQObjectTypeGroup, 0);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_NE(t_copy, t_group);
    EXPECT_EQ(It(), LongId(t_copy));
    EXPECT_EQ(t_group->getOwner(), first);

    TQInterfaceExecCopyObjectsToContainer(ctxt, &t_part, 1, t_other, 0);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    // Given a stack as destination, the copy lands on a card of it, here its only one.
    TQControl *t_far_copy = t_far->getChildByName(TQSTR("tally"), kTQObjectTypeGroup, 0);
    ASSERT_NE(t_far_copy, nullptr);
    EXPECT_EQ(t_far_copy->getStackObject(), t_other);
    EXPECT_EQ(It(), LongId(t_far_copy));

    // Cut leaves a control where it is; a card goes to a stack only.
    TQInterfaceExecCutObjectsToContainer(ctxt, &t_part, 1, t_far, 0);
    EXPECT_EQ(t_group->getOwner(), first);
    t_part.object = first;
    TQInterfaceExecCopyObjectsToContainer(ctxt, &t_part, 1, t_second, 0);
    // The exact text also shows that the cut above has left no error line behind.
    EXPECT_EQ(ErrorText(), "124,0,0");
    TQExecErrors->clear();
    ctxt.status = kTQExecStatusNormal;
    TQInterfaceExecCopyObjectsToContainer(ctxt, &t_part, 1, t_other, 0);
    ASSERT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    // The two cards are "far" and the copy of "one"; the default stack stays main although the
    // copy went elsewhere.
    EXPECT_EQ(CardCount(t_other), 2u);
    EXPECT_EQ(g_default_stack->get(), main);

    // Without a destination the card goes to the system clipboard.
    TQInterfaceExecCopyObjectsToClipboard(ctxt, &t_part, 1);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal) << ErrorText();
    EXPECT_TRUE(TQClipboardGetSystem()->hasObjects());
}

}  // namespace
