// Editing a background on its own: a temporary card holding the group's
// children stands in for the stack's cards while it lasts, and everything
// swapped goes back when it ends.

#include "engine/objects/object/object-ref.h"
#include "tests/engine/objects/card-fixture.h"

#include <vector>

namespace
{

class BackgroundEditing : public CardFixture
{
protected:
    // A background of two children on a card that also has a button of its
    // own; the stack open.
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        own = Place(new HiliteControl, card, "own");
        background = Background(card, "bg");
        for (const char *t_tag : {"a", "b"})
            background->appendChild(Child(t_tag));
        card->setScript(TQSTR("on mouseUp\nend mouseUp"));
        ASSERT_TRUE(stack->openHeadless());
        ASSERT_EQ(stack->getCurrentCard(), card);
    }

    HiliteControl *Child(const char *tag)
    {
        HiliteControl *t_child = new HiliteControl;
        t_child->setId(stack->allocateObjectId());
        tags[t_child] = tag;
        return t_child;
    }

    // The tags of a ring of controls, in order.
    std::string Ring(TQObject *first)
    {
        std::string t_tags;
        TQObject *t_each = first;
        if (t_each != nullptr)
            do
            {
                t_tags += (t_tags.empty() ? "" : ",") + Tag(t_each);
                t_each = static_cast<TQObject *>(t_each->next());
            } while (t_each != first);
        return t_tags;
    }

    std::string Script(TQObject *object)
    {
        return object->getScript() != nullptr ? NativeText(object->getScript()) : "";
    }

    TQCard *card = nullptr;
    HiliteControl *own = nullptr;
    TQGroup *background = nullptr;
};

TEST_F(BackgroundEditing, TheTemporaryCardHoldsTheChildrenUntilEditingStops)
{
    stack->startEditingBackground(background);
    ASSERT_TRUE(stack->isEditingBackground());
    EXPECT_EQ(stack->getBackgroundBeingEdited(), background);
    TQObject *t_editing = stack->getCurrentCard();
    ASSERT_NE(t_editing, card);
    EXPECT_EQ(t_editing->getId(), card->getId());
    EXPECT_EQ(t_editing->getOwner(), stack);
    EXPECT_EQ(Ring(stack->getCards()), "?");
    EXPECT_EQ(Script(t_editing), "This is not the card script, and all changes to this script\n"
                                 "will be discarded when you stop editing this background.");
    EXPECT_EQ(Ring(stack->getControls()), "a,b");
    EXPECT_EQ(background->getFirstChild(), nullptr);
    EXPECT_NE(t_editing->getOpenCount(), 0u);
    EXPECT_EQ(card->getOpenCount(), 0u);
    // Lookups still see the stack's own controls.
    EXPECT_EQ(stack->findControlById(kTQObjectTypeAnyControl, own->getId()), own);

    // An object made meanwhile joins the background; the temporary card's
    // script goes with it.
    HiliteControl *t_new = Child("c");
    stack->appendControl(t_new);
    static_cast<TQCard *>(t_editing)->addObject(t_new);
    t_editing->setScript(TQSTR("on openCard\nend openCard"));

    stack->stopEditingBackground();
    EXPECT_FALSE(stack->isEditingBackground());
    EXPECT_EQ(stack->getCurrentCard(), card);
    EXPECT_EQ(Ring(stack->getCards()), "card");
    EXPECT_EQ(Ring(stack->getControls()), "own,bg");
    EXPECT_EQ(Ring(background->getFirstChild()), "a,b,c");
    EXPECT_EQ(t_new->getOwner(), background);
    EXPECT_EQ(Script(card), "on mouseUp\nend mouseUp");
    EXPECT_NE(card->getOpenCount(), 0u);
    TQDeletionPoolDrain();
}

TEST_F(BackgroundEditing, TheChildrenReturnInTheTemporaryCardsLayerOrder)
{
    stack->startEditingBackground(background);
    TQCard *t_editing = static_cast<TQCard *>(stack->getCurrentCard());
    TQControl *t_first = static_cast<TQControl *>(stack->getControls());
    ASSERT_NE(t_first, nullptr);
    ASSERT_EQ(Tag(t_first), "a");
    t_editing->moveControlBefore(t_first, nullptr);
    stack->endBackgroundEditing();
    EXPECT_EQ(Ring(background->getFirstChild()), "b,a");
    TQDeletionPoolDrain();
}

TEST_F(BackgroundEditing, ASecondBackgroundPutsTheFirstBack)
{
    TQGroup *t_other = Background(card, "bg2");
    t_other->appendChild(Child("x"));
    stack->startEditingBackground(background);
    stack->startEditingBackground(t_other);
    EXPECT_EQ(stack->getBackgroundBeingEdited(), t_other);
    EXPECT_EQ(Ring(background->getFirstChild()), "a,b");
    EXPECT_EQ(Ring(stack->getControls()), "x");
    stack->endBackgroundEditing();
    EXPECT_EQ(Ring(stack->getControls()), "own,bg,bg2");
    EXPECT_EQ(Ring(t_other->getFirstChild()), "x");
    // Ending twice does nothing more.
    stack->endBackgroundEditing();
    EXPECT_EQ(stack->getCurrentCard(), card);
    TQDeletionPoolDrain();
}

TEST_F(BackgroundEditing, GoingToAnotherCardClosingOrSavingEndsIt)
{
    TQCard *t_second = NewCard(stack, "second");
    ASSERT_TRUE(stack->setCurrentCard(card, false, false));
    stack->startEditingBackground(background);
    ASSERT_TRUE(stack->setCurrentCard(t_second, false, false));
    EXPECT_FALSE(stack->isEditingBackground());
    EXPECT_EQ(stack->getCurrentCard(), t_second);
    EXPECT_EQ(Ring(background->getFirstChild()), "a,b");

    stack->startEditingBackground(background);
    stack->close();
    EXPECT_FALSE(stack->isEditingBackground());
    EXPECT_EQ(stack->getCurrentCard(), t_second);
    EXPECT_EQ(Ring(stack->getControls()), "own,bg");
    TQDeletionPoolDrain();
}

TEST_F(BackgroundEditing, AClosedStackDoesNotStart)
{
    stack->close();
    stack->startEditingBackground(background);
    EXPECT_FALSE(stack->isEditingBackground());
    EXPECT_EQ(stack->getCurrentCard(), card);
    EXPECT_EQ(Ring(background->getFirstChild()), "a,b");
}

TEST_F(CardFixture, ANewStackFromAStackIsTopLevelAndGetsNewStack)
{
    // Stacks with controls other than groups cannot be copied yet.
    TQStack *t_source = NewStack("Source", "source");
    TQCard *t_card = NewCard(t_source, "card");
    TQGroup *t_group = Background(t_card, "bg");
    ASSERT_TRUE(t_source->openHeadless());
    t_source->startEditingBackground(t_group);
    TQStack *t_copy = t_source->createCopyAsNewStack();
    EXPECT_FALSE(t_source->isEditingBackground());
    ASSERT_NE(t_copy, nullptr);
    tags[t_copy] = "copy";
    EXPECT_EQ(t_copy->getOwner(), root->getStacks());
    EXPECT_TRUE(root->isTopLevelStack(t_copy));
    EXPECT_EQ(t_copy->countCards(), 1u);
    EXPECT_EQ(t_copy->getControls()->getId(), t_group->getId());
    EXPECT_NE(log.find(":newStack|"), std::string::npos) << log;
    TQDeletionPoolDrain();
}

}  // namespace
