// Cards: references to their controls, copies, paste, deletion, focus
// traversal, the path through background groups, lookups and properties.

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/object/object-ref.h"
#include "engine/script/error-list.h"

#include <vector>

namespace
{

// The reference keeps an id rather than a fixed control. The test takes one reference through
// three states: the control is gone, a second control exists under the same id, and the reference
// is given another id.
TEST_F(CardFixture, ReferenceFollowsTheIdThroughTheCardsStack)
{
    TQCard *t_card = NewCard(stack, "card");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    uint32_t t_id = t_button->getId();
    TQObjectRef *t_entry = t_card->findObjectEntry(t_button);
    ASSERT_NE(t_entry, nullptr);
    EXPECT_EQ(t_entry->getObject(), t_button);

    // Deleted: the reference answers nothing.
    ASSERT_TRUE(t_card->removeObject(t_button, true));
    // This reference is separate from the card's own entry, which removeObject has just been asked
    // to take off. It starts from the card and is then given the button's id, so the id alone
    // names what it looks for.
    TQObjectRef t_ref;
    t_ref.resolve(t_card);
    t_ref.setId(t_id);
    // The button leaves the stack and drops its references before it is freed. The reference is
    // used right after the delete, so anything still leading to the button would reach freed
    // memory.
    stack->removeControl(t_button);
    t_button->removeReferences();
    delete t_button;
    EXPECT_EQ(t_ref.getObject(), nullptr);

    // A control of the same id made again is found.
    HiliteControl *t_again = new HiliteControl;
    t_again->setId(t_id);
    t_again->setOwner(stack);
    stack->appendControl(t_again);
    EXPECT_EQ(t_ref.getObject(), t_again);

    // A new id makes the next use look the control up by it.
    HiliteControl *t_other = new HiliteControl;
    t_other->setId(t_id + 100);
    t_other->setOwner(stack);
    stack->appendControl(t_other);
    // The reference has just answered t_again, so a result kept from that lookup would be wrong
    // here. The offset of 100 keeps the two ids apart while both controls are in the stack.
    t_ref.setId(t_id + 100);
    EXPECT_EQ(t_ref.getObject(), t_other);
}

// ---- copies ----

TEST_F(CardFixture, CloneWithinTheStackSharesTheBackgroundAndCopiesTheRest)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_background = Background(t_card, "bg");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    // A hilite is stored per card id, so a copy of the card has to get its own value under its own
    // id.
    t_button->setHilite(t_card->getId(), true);

    // A null last argument keeps the copy in the source's stack. The second argument asks for the
    // card's own controls as well; with false there, only the backgrounds come along.
    TQCard *t_copy = t_card->clone(true, true, nullptr);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->getOwner(), stack);
    EXPECT_NE(t_copy->getId(), t_card->getId());
    EXPECT_EQ(stack->getCurrentCard(), t_copy);
    // The copy goes in after its source, so with one card in the stack it becomes number 2.
    EXPECT_EQ(stack->getCardNumber(t_copy), 2u);
    // The copy is made inside clone, before the test can give it a tag, so its newCard message is
    // logged under "?".
    EXPECT_NE(log.find("?:newCard"), std::string::npos);

    // The shared group is the same object on both cards.
    TQObjectRef *t_first = t_copy->getObjects();
    ASSERT_NE(t_first, nullptr);
    EXPECT_EQ(t_first->getId(), t_background->getId());
    EXPECT_EQ(t_first->getObject(), t_background);

    // The button is a new one with a new id and the source card's hilite.
    TQObject *t_new_button = t_first->nextRef()->getObject();
    ASSERT_NE(t_new_button, nullptr);
    EXPECT_NE(t_new_button, t_button);
    EXPECT_NE(t_new_button->getId(), t_button->getId());
    EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, t_new_button->getId()), t_new_button);
    // Asking with the copy's id shows that the value was filed again under the new card. The check
    // after it shows that the source button kept its own.
    EXPECT_EQ(static_cast<HiliteControl *>(t_new_button)->getHilite(t_copy->getId()), 1);
    EXPECT_EQ(t_button->getHilite(t_card->getId()), 1);
}

// A group belongs to one stack, so a copy in another stack cannot point at the source's
// background. The group has to be cloned with its children, and each clone has to be found by its
// id in the target stack.
TEST_F(CardFixture, CloneIntoAnotherStackClonesTheSharedGroupToo)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_background = Background(t_card, "bg");
    HiliteControl *t_inner = new HiliteControl;
    t_background->appendChild(t_inner);
    // The child is appended straight to the group and not through Place, so the test takes an id
    // from the stack for it.
    t_inner->setId(stack->allocateObjectId());
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setHilite(t_card->getId(), true);

    TQStack *t_other = NewStack("Other", "other");
    TQCard *t_copy = t_card->clone(true, true, t_other);
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->getOwner(), t_other);
    EXPECT_EQ(t_other->getCurrentCard(), t_copy);

    TQObject *t_group = t_copy->getObjects()->getObject();
    ASSERT_NE(t_group, nullptr);
    EXPECT_NE(t_group, t_background);
    EXPECT_EQ(t_group->getType(), kTQObjectTypeGroup);
    EXPECT_EQ(t_other->findControlById(kTQObjectTypeGroup, t_group->getId()), t_group);
    // The cloned group's child has an id of the new stack.
    TQControl *t_child = static_cast<TQGroup *>(t_group)->getFirstChild();
    ASSERT_NE(t_child, nullptr);
    EXPECT_NE(t_child->getId(), 0u);
    EXPECT_EQ(t_other->findControlById(kTQObjectTypeButton, t_child->getId()), t_child);

    TQObject *t_new_button = t_copy->getObjects()->nextRef()->getObject();
    ASSERT_NE(t_new_button, nullptr);
    EXPECT_EQ(t_new_button->getOwner(), t_copy);
    EXPECT_EQ(static_cast<HiliteControl *>(t_new_button)->getHilite(t_copy->getId()), 1);
    // Nothing of the copy joined the source stack.
    EXPECT_NE(stack->findControlById(kTQObjectTypeAnyControl, t_new_button->getId()), t_new_button);
}

TEST_F(CardFixture, ANewCardLikeTheCurrentOneTakesItsBackgroundsOnly)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_background = Background(t_card, "bg");
    // This group has the same type as the background but belongs to the card alone, so it must be
    // left out along with the button.
    Place(new TQGroup, t_card, "cardgroup");
    Place(new HiliteControl, t_card, "b");

    TQCard *t_new = t_card->clone(true, false, nullptr);
    ASSERT_NE(t_new, nullptr);
    ASSERT_NE(t_new->getObjects(), nullptr);
    // The entries form a ring, so an entry that is its own next one proves that the list holds
    // exactly one.
    EXPECT_EQ(t_new->getObjects()->nextRef(), t_new->getObjects());
    EXPECT_EQ(t_new->getObjects()->getObject(), t_background);
}

// The three controls cover the cases paste has to tell apart: a button with a value per card, a
// button whose hilite is shared by all cards, and a field. The first and the last must have their
// data moved from card id 0 to the new id; the shared one must keep it at 0.
TEST_F(CardFixture, PasteGivesCardZeroDataTheNewCardId)
{
    // A card as a pickle brings it: controls of no stack, their data for
    // card id 0.
    TQCard *t_card = new TQCard;
    tags[t_card] = "pasted";
    HiliteControl *t_button = new HiliteControl;
    t_button->setHilite(0, true);
    HiliteControl *t_shared = new HiliteControl;
    // With this flag the value under id 0 stands for every card, so moving it to the new card's id
    // would lose it for the others.
    t_shared->setFlag(true, 0x10000);  // sharedHilite
    t_shared->setHilite(0, true);
    HiliteControl *t_field = new HiliteControl(kTQObjectTypeField);
    t_field->setHilite(0, true);
    for (HiliteControl *t_control : {t_button, t_shared, t_field})
        ASSERT_NE(t_card->addObject(t_control), nullptr);

    t_card->paste();
    uint32_t t_id = t_card->getId();
    EXPECT_NE(t_id, 0u);
    EXPECT_EQ(t_card->getOwner(), stack);
    EXPECT_EQ(stack->getCurrentCard(), t_card);
    EXPECT_EQ(t_button->getHilite(t_id), 1);
    // The value set for id 0 no longer answers, so paste moved the entry and did not copy it.
    EXPECT_EQ(t_button->getHilite(0), -1);
    EXPECT_EQ(t_field->getHilite(t_id), 1);
    EXPECT_EQ(t_shared->getHilite(0), 1);
    // Each control has a new id of the stack and is found through it.
    for (HiliteControl *t_control : {t_button, t_shared, t_field})
    {
        EXPECT_NE(t_control->getId(), 0u);
        EXPECT_EQ(stack->findControlById(kTQObjectTypeAnyControl, t_control->getId()), t_control);
    }
}

TEST_F(CardFixture, PasteIntoAStackThatCannotBeModifiedDoesNothing)
{
    // With this flag on the stack, paste must return before the card gets an id or joins the card
    // list.
    stack->setFlag(true, 0x40000);
    TQCard *t_card = new TQCard;
    t_card->paste();
    EXPECT_EQ(t_card->getId(), 0u);
    EXPECT_EQ(stack->getCards(), nullptr);
    // The stack never took the card, so the test still owns it and deletes it.
    delete t_card;
}

// Card data travels in two steps. copyCardData saves the source's values on the copy, and
// moveCardData then gives them to the controls that the copy's entries refer to and empties the
// saved data.
TEST_F(CardFixture, CardDataCopiedAndMovedBetweenStacks)
{
    TQCard *t_card = NewCard(stack, "card");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setHilite(t_card->getId(), true);
    TQCard t_copy(*t_card);
    t_copy.copyCardData(t_card);
    ASSERT_NE(t_copy.getSavedCardData(), nullptr);
    EXPECT_TRUE(t_copy.getSavedCardData()->getHilite());

    HiliteControl *t_target = new HiliteControl;
    t_target->setOwner(stack);
    // The id and the binding must be in place before the move, because the values are filed under
    // the card's id at that moment and go to the bound control. Here the saved hilite ends up on
    // t_target under id 77.
    t_copy.setId(77);
    TQObjectRef *t_entry = t_copy.getObjects();
    t_entry->bind(t_target);
    t_copy.moveCardData(nullptr);
    EXPECT_EQ(t_copy.getSavedCardData(), nullptr);
    EXPECT_EQ(t_target->getHilite(77), 1);
    delete t_target;
}

// ---- deletion ----

TEST_F(CardFixture, DeletingACardSendsItsMessagesAndKeepsSharedGroups)
{
    TQCard *t_first = NewCard(stack, "first");
    TQGroup *t_background = Background(t_first, "bg");
    TQCard *t_card = NewCard(stack, "card");
    // Adding the same group to a second card makes it shared, so deleting this card must leave it
    // in the stack for the first.
    t_card->addObject(t_background);
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    // The retained handle outlives the button, so the test can ask whether the button is gone
    // without touching its memory.
    TQObjectHandle *t_button_handle = t_button->getHandle()->retain();
    log.clear();

    ASSERT_TRUE(t_card->deleteObject(true));
    // The card goes to the deletion pool, which is emptied at the end of the test by
    // TQDeletionPoolDrain.
    t_card->scheduleDeletion(false);
    EXPECT_NE(log.find("card:closeCard|"), std::string::npos);
    EXPECT_LT(log.find("card:closeCard|"), log.find("card:deleteCard|"));
    EXPECT_EQ(stack->getCards(), t_first);
    // The deleted card was the current one, so the stack has to fall back to the card that is
    // left.
    EXPECT_EQ(stack->getCurrentCard(), t_first);
    EXPECT_FALSE(t_button_handle->isValid());
    EXPECT_EQ(stack->findControlById(kTQObjectTypeAnyControl, t_background->getId()), t_background);
    TQDeletionPoolDrain();
    t_button_handle->release();
}

TEST_F(CardFixture, CardsCannotBeDeletedWhileABackgroundIsEdited)
{
    TQCard *t_card = NewCard(stack, "card");
    t_card->setName(TQNAME("Intro"));
    TQGroup *t_background = Background(t_card, "bg");
    ASSERT_TRUE(stack->openHeadless());
    stack->startEditingBackground(t_background);
    ASSERT_TRUE(stack->isEditingBackground());
    // While the background is edited the check fails and leaves an error. Its text is the number
    // 347, two zeros and the long name of the card, all joined by commas.
    EXPECT_FALSE(t_card->checkDeletable(true));
    EXPECT_EQ(ErrorText(), "347,0,0,card \"Intro\" of stack \"Main\"");
    stack->endBackgroundEditing();
    // Clearing the list keeps this refusal from staying behind as a pending error during the
    // checks below.
    TQExecErrors->clear();

    // Editing has ended, so only the flag can refuse now. The argument decides whether it counts:
    // true respects it and the answer is no, false passes over it and the card may be deleted.
    t_card->setFlag(true, kTQCardFlagCantDelete);
    EXPECT_FALSE(t_card->checkDeletable(true));
    EXPECT_TRUE(t_card->checkDeletable(false));
}

// ---- focus ----

TEST_F(CardFixture, TraversalWithoutATakerSendsFocusInToTheCard)
{
    TQCard *t_card = NewCard(stack, "card");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setFlag(false, kTQObjectFlagTraversalOn);
    t_card->open();
    log.clear();
    // The only control does not take part in traversal, so the card takes the focus itself. The
    // message goes to the card and on to the stack, and no control is recorded as focused.
    EXPECT_TRUE(t_card->focusNext(false));
    EXPECT_EQ(log, "card:focusIn|stack:focusIn|");
    EXPECT_EQ(t_card->getKeyFocusedControl(), nullptr);

    log.clear();
    // The card already had its focusIn, so a second round without a taker still answers true but
    // sends nothing more.
    EXPECT_TRUE(t_card->focusPrevious(false));
    EXPECT_EQ(log, "");
    t_card->close();
}

TEST_F(CardFixture, TraversalMovesTheFocusFromControlToControl)
{
    TQCard *t_card = NewCard(stack, "card");
    HiliteControl *t_a = Place(new HiliteControl, t_card, "a");
    HiliteControl *t_b = Place(new HiliteControl, t_card, "b");
    t_a->setFlag(true, kTQObjectFlagTraversalOn);
    t_b->setFlag(true, kTQObjectFlagTraversalOn);
    t_card->open();
    log.clear();
    EXPECT_TRUE(t_card->focusNext(false));
    EXPECT_EQ(t_card->getKeyFocusedControl(), t_a);
    EXPECT_TRUE(t_card->focusNext(false));
    EXPECT_EQ(t_card->getKeyFocusedControl(), t_b);
    EXPECT_EQ((t_a->getState() & kTQObjectStateFocused), 0u);
    // The old control gets focusOut before the new one gets focusIn, and each message climbs from
    // control to card to stack. With a then b this gives nine entries in three groups of three.
    EXPECT_EQ(log, "a:focusIn|card:focusIn|stack:focusIn|a:focusOut|card:focusOut|stack:focusOut|"
                   "b:focusIn|card:focusIn|stack:focusIn|");
    EXPECT_TRUE(t_card->focusPrevious(false));
    EXPECT_EQ(t_card->getKeyFocusedControl(), t_a);

    // Focus out remembers the control, focus in gives it back.
    t_card->focusOut();
    EXPECT_EQ(t_card->getKeyFocusedControl(), nullptr);
    t_card->focusIn();
    EXPECT_EQ(t_card->getKeyFocusedControl(), t_a);
    // The given control is preferred to the first one in the list, which would be t_a.
    t_card->focusFirstControl(t_b);
    EXPECT_EQ(t_card->getKeyFocusedControl(), t_b);
    t_card->close();
}

// Traversal answers false in two cases: when the card is not open, and when it is open but has no
// controls. This differs from a card whose controls merely refuse the focus, where the card takes
// it and the answer is true.
TEST_F(CardFixture, EmptyOrClosedCardsDoNotTraverse)
{
    TQCard *t_card = NewCard(stack, "card");
    EXPECT_FALSE(t_card->focusNext(false));
    t_card->open();
    EXPECT_FALSE(t_card->focusNext(false));
    EXPECT_FALSE(t_card->focusPrevious(true));
    t_card->close();
}

// ---- the message path ----

struct PathCase
{
    const char *name;
    // top, bottom and stack each hold the answer that the object gives to the message: "pass",
    // "handle", or an empty text for not handled.
    const char *top;
    const char *bottom;
    const char *stack;
    TQMessageStatus expected;
    const char *log;
};

class CardPathTest : public CardFixture, public ::testing::WithParamInterface<PathCase>
{
};

// The two backgrounds are added bottom first and asked top first, after the card and before the
// stack. Every expected log follows the order b, card, top, bottom, stack and is cut short only
// where an object ends the path.
TEST_P(CardPathTest, BackgroundsRunBetweenCardAndStack)
{
    const PathCase &t_case = GetParam();
    TQCard *t_card = NewCard(stack, "card");
    Background(t_card, "bottom");
    // This group lies between the two backgrounds but is not one itself, and no expected log names
    // it. The path must therefore choose groups by kind and not by their place in the list.
    Place(new TQGroup, t_card, "cardgroup");
    Background(t_card, "top");
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    std::map<std::string, std::string> t_answers = {
        {"top", t_case.top}, {"bottom", t_case.bottom}, {"stack", t_case.stack}};
    answer = [&](const std::string &tag, const std::string &) {
        // Objects without an entry, such as the button and the card, give an empty answer and so
        // count as not handling the message, which lets it travel on.
        auto t_found = t_answers.find(tag);
        std::string t_answer = t_found != t_answers.end() ? t_found->second : "";
        return t_answer == "pass"     ? kTQMessageStatusPassed
               : t_answer == "handle" ? kTQMessageStatusHandled
                                      : kTQMessageStatusNotHandled;
    };
    log.clear();
    TQMessageStatus t_status = TQObjectSendMessage(t_button, TQNAME("test"), nullptr, true, false, false);
    EXPECT_EQ(t_status, t_case.expected);
    EXPECT_EQ(log, t_case.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardPathTest,
    ::testing::Values(
        // A background that passes, then one that handles: the card still
        // passes and the stack is offered the message.
        PathCase{"PassThenHandle", "pass", "handle", "", kTQMessageStatusPassed,
                 "b:test|card:test|top:test|bottom:test|stack:test|"},
        PathCase{"PassThenHandleStackTakes", "pass", "handle", "handle", kTQMessageStatusHandled,
                 "b:test|card:test|top:test|bottom:test|stack:test|"},
        // A handling background ends the path.
        PathCase{"TopHandles", "handle", "", "", kTQMessageStatusHandled, "b:test|card:test|top:test|"},
        PathCase{"NobodyTakes", "", "", "", kTQMessageStatusNotHandled,
                 "b:test|card:test|top:test|bottom:test|stack:test|"}),
    [](const ::testing::TestParamInfo<PathCase> &info) { return std::string(info.param.name); });

// The fourth argument is the object that passes the message on. When it is null, the card asks
// only itself: neither its background nor the stack sees the message.
TEST_F(CardFixture, AMessageWithoutPassingObjectStaysOnTheCard)
{
    TQCard *t_card = NewCard(stack, "card");
    Background(t_card, "bg");
    log.clear();
    EXPECT_EQ(t_card->handle(1, TQNAME("test"), nullptr, nullptr), kTQMessageStatusNotHandled);
    EXPECT_EQ(log, "card:test|");
}

TEST_F(CardFixture, BackgroundMessagesSkipGroupsSharedWithTheOtherCard)
{
    TQCard *t_first = NewCard(stack, "first");
    TQGroup *t_shared = Background(t_first, "shared");
    TQGroup *t_own = Background(t_first, "own");
    TQCard *t_second = NewCard(stack, "second");
    t_second->addObject(t_shared);
    log.clear();
    EXPECT_TRUE(t_first->openBackgrounds(true, t_second));
    // One message, for the group the second card lacks; a card's own
    // messages run through its backgrounds, top first.
    EXPECT_EQ(log, "first:preOpenBackground|own:preOpenBackground|shared:preOpenBackground|stack:preOpenBackground|");
    log.clear();
    // With no other card to compare against, no group counts as shared. The message goes out once
    // for each of the two groups, and each time runs the full path, so the same four entries
    // appear twice. "own" was added after "shared", lies above it and is asked first.
    EXPECT_TRUE(t_first->closeBackgrounds(nullptr));
    std::string t_one = "first:closeBackground|own:closeBackground|shared:closeBackground|stack:closeBackground|";
    EXPECT_EQ(log, t_one + t_one);
    (void)t_own;
}

// ---- lookups ----

class CardLookupTest : public CardFixture
{
protected:
    void SetUp() override
    {
        // The base setup has to run first because everything below needs the stack it provides.
        CardFixture::SetUp();
        card = NewCard(stack, "card");
        // bg field 1 in a background, card button 1, bg button in the
        // background, card field, card button 2.
        bg = Background(card, "bg");
        bg_field = new HiliteControl(kTQObjectTypeField);
        bg->appendChild(bg_field);
        bg_field->setId(stack->allocateObjectId());
        bg_button = new HiliteControl;
        bg->appendChild(bg_button);
        bg_button->setId(stack->allocateObjectId());
        button1 = Place(new HiliteControl, card, "button1");
        // The lookups below ask for "go", which shows that names are compared without regard to
        // case.
        button1->setName(TQNAME("Go"));
        field = Place(new HiliteControl(kTQObjectTypeField), card, "field");
        button2 = Place(new HiliteControl, card, "button2");
    }

    // Kinds such as first or last need no text and get null. For the others the string made here
    // is owned by the helper and released after the lookup.
    TQControl *Find(uint32_t kind, const char *text, int32_t type, int32_t filter = kTQCardFilterAll)
    {
        TQStringRef t_text = text != nullptr ? MakeString(text) : nullptr;
        TQControl *t_found = card->getChild(kind, t_text, type, filter);
        if (t_text != nullptr)
            TQValueRelease(t_text);
        return t_found;
    }

    TQCard *card = nullptr;
    TQGroup *bg = nullptr;
    HiliteControl *bg_field = nullptr;
    HiliteControl *bg_button = nullptr;
    HiliteControl *button1 = nullptr;
    HiliteControl *field = nullptr;
    HiliteControl *button2 = nullptr;
};

// Without a filter, buttons count in layer order, including those inside the background: bg_button
// is 1, button1 is 2, button2 is 3. Middle of three is therefore button1, and "0" and "4" lie
// outside and find nothing. With the card filter the count leaves out the background, so first is
// button1. A type that is not a control, or an unknown kind, gives null.
TEST_F(CardLookupTest, KindsFindTheirControl)
{
    struct Case
    {
        uint32_t kind;
        const char *text;
        int32_t type;
        int32_t filter;
        TQControl *expected;
    } t_cases[] = {
        {kTQChunkFirst, nullptr, kTQObjectTypeButton, kTQCardFilterAll, bg_button},
        {kTQChunkSecond, nullptr, kTQObjectTypeButton, kTQCardFilterAll, button1},
        {kTQChunkLast, nullptr, kTQObjectTypeButton, kTQCardFilterAll, button2},
        {kTQChunkMiddle, nullptr, kTQObjectTypeButton, kTQCardFilterAll, button1},
        {kTQChunkByNameOrNumber, "0", kTQObjectTypeButton, kTQCardFilterAll, nullptr},
        {kTQChunkByNameOrNumber, "3", kTQObjectTypeButton, kTQCardFilterAll, button2},
        {kTQChunkByNameOrNumber, "4", kTQObjectTypeButton, kTQCardFilterAll, nullptr},
        {kTQChunkByNameOrNumber, "go", kTQObjectTypeButton, kTQCardFilterAll, button1},
        {kTQChunkByNameOrNumber, "go", kTQObjectTypeField, kTQCardFilterAll, nullptr},
        {kTQChunkFirst, nullptr, kTQObjectTypeGroup, kTQCardFilterAll, bg},
        {kTQChunkFirst, nullptr, kTQObjectTypeAnyControl, kTQCardFilterAll, bg},
        {kTQChunkFirst, nullptr, kTQObjectTypeButton, kTQCardFilterCard, button1},
        {kTQChunkFirst, nullptr, kTQObjectTypeButton, kTQCardFilterBackground, bg_button},
        {kTQChunkFirst, nullptr, kTQObjectTypeField, kTQCardFilterCard, field},
        {kTQChunkFirst, nullptr, kTQObjectTypeCard, kTQCardFilterAll, nullptr},
        {99, nullptr, kTQObjectTypeButton, kTQCardFilterAll, nullptr},
    };
    for (const Case &t_case : t_cases)
        EXPECT_EQ(Find(t_case.kind, t_case.text, t_case.type, t_case.filter), t_case.expected)
            << "kind " << t_case.kind << " type " << t_case.type << " filter " << t_case.filter;

    char t_id[16];
    snprintf(t_id, sizeof t_id, "%u", bg_field->getId());
    // An id lookup goes by number and type together: text that is not a number finds nothing, and
    // neither does the right id asked for as a button.
    EXPECT_EQ(Find(kTQChunkById, t_id, kTQObjectTypeField), bg_field);
    EXPECT_EQ(Find(kTQChunkById, "no", kTQObjectTypeField), nullptr);
    EXPECT_EQ(Find(kTQChunkById, t_id, kTQObjectTypeButton), nullptr);
}

// In this mode a plain field means a background field and a plain button means a card button.
// Button 1 is therefore button1 here, while normal counting would give bg_button.
TEST_F(CardLookupTest, LegacyAddressingCountsBackgroundFieldsAndCardButtons)
{
    stack->setLegacyAddressing(true);
    EXPECT_EQ(Find(kTQChunkByNameOrNumber, "1", kTQObjectTypeField), bg_field);
    EXPECT_EQ(Find(kTQChunkByNameOrNumber, "1", kTQObjectTypeButton), button1);
    EXPECT_EQ(Find(kTQChunkLast, nullptr, kTQObjectTypeButton), button2);
    // Only the background field is counted although the card has a field of its own, so the result
    // is 1 and not 2. No object is given to look for, hence the false answer; the number comes
    // back through t_count.
    uint32_t t_count = 0;
    EXPECT_FALSE(card->countChildren(kTQObjectTypeField, kTQCardFilterAll, nullptr, t_count, true));
    EXPECT_EQ(t_count, 1u);
}

TEST_F(CardLookupTest, AClosedCardKeepsNoHandleAfterALookup)
{
    EXPECT_EQ(Find(kTQChunkLast, nullptr, kTQObjectTypeButton), button2);
    TQObjectRef *t_entry = card->getObjects();
    // The entries form a ring with no null at its end, so the walk stops when it is back at the
    // first one. It needs a list with at least one entry.
    do
    {
        EXPECT_FALSE(t_entry->hasCachedHandle());
        t_entry = t_entry->nextRef();
    } while (t_entry != card->getObjects());
    // A control that went is dropped from the list.
    stack->removeControl(button2);
    button2->removeReferences();
    delete button2;
    // The entry of the freed button2 is still in the card's list until this call, after which the
    // last button is button1.
    card->cleanObjectList();
    EXPECT_EQ(Find(kTQChunkLast, nullptr, kTQObjectTypeButton), button1);
    EXPECT_FALSE(card->hasControlId(0));
}

TEST_F(CardLookupTest, ControlAtPointIsTheTopmost)
{
    // The two buttons overlap: button1 covers x 10 to 60 and y 10 to 30, button2 x 20 to 70 and y
    // 15 to 35. Point 25,20 lies in both and goes to button2, which comes later in the list; 12,12
    // lies only in button1. The field and the background are kept clear of the points, so 5,5 hits
    // nothing and gives the card itself.
    button1->setRect(TQRectangleMake(10, 10, 50, 20));
    button2->setRect(TQRectangleMake(20, 15, 50, 20));
    field->setRect(TQRectangleMake(200, 200, 10, 10));
    bg->setRect(TQRectangleMake(300, 300, 1, 1));
    EXPECT_EQ(card->getControlAtPoint(25, 20), button2);
    EXPECT_EQ(card->getControlAtPoint(12, 12), button1);
    EXPECT_EQ(card->getControlAtPoint(5, 5), card);
}

TEST_F(CardLookupTest, EntriesInsertMoveAndLeave)
{
    auto Order = [&]() {
        std::vector<TQObject *> t_order;
        TQObjectRef *t_entry = card->getObjects();
        do
        {
            t_order.push_back(t_entry->getObject());
            t_entry = t_entry->nextRef();
        } while (t_entry != card->getObjects());
        return t_order;
    };
    card->moveControlBefore(button2, bg);
    EXPECT_EQ(Order(), (std::vector<TQObject *>{button2, bg, button1, field}));
    // A null target means the end of the list.
    card->moveControlBefore(button2, nullptr);
    EXPECT_EQ(Order(), (std::vector<TQObject *>{bg, button1, field, button2}));
    // button1 already stands right before the field, so this move must leave the order alone and
    // neither lose nor double the entry.
    card->moveControlBefore(button1, field);
    EXPECT_EQ(Order(), (std::vector<TQObject *>{bg, button1, field, button2}));

    HiliteControl *t_new = new HiliteControl;
    t_new->setId(stack->allocateObjectId());
    // Inserting does more than link an entry: the card becomes the owner and the stack can find
    // the control by its id.
    card->insertControlBefore(t_new, field);
    EXPECT_EQ(Order(), (std::vector<TQObject *>{bg, button1, t_new, field, button2}));
    EXPECT_EQ(t_new->getOwner(), card);
    EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, t_new->getId()), t_new);

    // Removing undoes both, so nothing refers to the control afterwards and the test may delete
    // it.
    card->removeControlEntry(t_new);
    EXPECT_FALSE(card->hasControlId(t_new->getId()));
    EXPECT_EQ(stack->findControlById(kTQObjectTypeButton, t_new->getId()), nullptr);
    delete t_new;

    card->replaceControlId(button1->getId(), 4242);
    EXPECT_TRUE(card->hasControlId(4242));
    // Id 0 matches any card. The second argument limits the answer to marked cards, so 4242 is
    // refused until the mark is set.
    EXPECT_TRUE(card->containsObject(0, false));
    EXPECT_FALSE(card->containsObject(4242, true));
    card->setMark(true);
    EXPECT_TRUE(card->containsObject(4242, true));
}

TEST_F(CardLookupTest, RelayerMovesAControlWithinTheCard)
{
    card->open();
    // Layer 1 is the bottom of the card, so button2 moves in front of the background in the list.
    ASSERT_TRUE(card->relayer(button2, 1));
    EXPECT_EQ(card->getObjects()->getObject(), button2);
    // Without button2 the layers are bg, its two children, button1 and
    // field; layer 6 goes after the fifth, the field.
    ASSERT_TRUE(card->relayer(button2, 6));
    std::vector<TQObject *> t_order;
    TQObjectRef *t_entry = card->getObjects();
    do
    {
        t_order.push_back(t_entry->getObject());
        t_entry = t_entry->nextRef();
    } while (t_entry != card->getObjects());
    EXPECT_EQ(t_order, (std::vector<TQObject *>{bg, button1, field, button2}));
    // The card is open during both moves. The control must end up opened exactly once, or the
    // close below would not balance it.
    EXPECT_EQ(button2->getOpenCount(), 1u);
    card->close();
}

// ---- properties ----

TEST_F(CardFixture, CardNumbersCountAndMove)
{
    // The newest card is made current before the next one is created, which keeps the cards in
    // creation order, so t_cards[2] is number 3.
    std::vector<TQCard *> t_cards;
    for (int i = 0; i < 5; i++)
    {
        (void)stack->setCurrentCard(t_cards.empty() ? nullptr : t_cards.back(), false, false);
        t_cards.push_back(NewCard(stack, "c"));
    }
    EXPECT_EQ(t_cards[2]->getNumber(), 3u);
    struct Case
    {
        uint32_t number;
        uint32_t expected;
    } t_cases[] = {{0, 1}, {1, 1}, {3, 3}, {99, 5}, {uint32_t(-1), 5}};
    // Numbers outside the range are clamped to 1 and 5, the largest unsigned value included. The
    // cases move the same card in turn, so each starts from the place the last one left it.
    for (const Case &t_case : t_cases)
    {
        t_cards[2]->setNumber(t_case.number);
        EXPECT_EQ(t_cards[2]->getNumber(), t_case.expected) << t_case.number;
    }
}

TEST_F(CardFixture, FormattedRectCoversTheVisibleControls)
{
    TQCard *t_card = NewCard(stack, "card");
    TQRectangle t_rect = t_card->computeFormattedRect();
    EXPECT_EQ(t_rect.x, 200);
    EXPECT_EQ(t_rect.y, 150);
    EXPECT_EQ(t_rect.width, 0);
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setRect(TQRectangleMake(10, 20, 30, 40));
    t_rect = t_card->computeFormattedRect();
    EXPECT_EQ(t_rect.x, 10);
    EXPECT_EQ(t_rect.width, 30);
    HiliteControl *t_hidden = Place(new HiliteControl, t_card, "h");
    t_hidden->setRect(TQRectangleMake(300, 20, 30, 40));
    t_hidden->setFlag(false, kTQObjectFlagVisible);
    TQGroup *t_hidden_group = Place(new TQGroup, t_card, "g");
    HiliteControl *t_inner = new HiliteControl;
    // The inner control is not hidden itself, only its group is. If it counted, the left edge
    // would drop from 10 to 0.
    t_inner->setRect(TQRectangleMake(0, 0, 5, 5));
    t_hidden_group->appendChild(t_inner);
    t_hidden_group->setFlag(false, kTQObjectFlagVisible);
    HiliteControl *t_other = Place(new HiliteControl, t_card, "o");
    t_other->setRect(TQRectangleMake(50, 70, 10, 10));
    // The visible controls run from 10,20 to 40,60 and from 50,70 to 60,80. Together they span x
    // 10 to 60 and y 20 to 80, giving width 50 and height 60; the hidden control at x 300 would
    // have stretched the width to 320.
    t_rect = t_card->computeFormattedRect();
    EXPECT_EQ(t_rect.x, 10);
    EXPECT_EQ(t_rect.y, 20);
    EXPECT_EQ(t_rect.width, 50);
    EXPECT_EQ(t_rect.height, 60);
}

TEST_F(CardFixture, ControlListsOfTheCard)
{
    TQCard *t_card = NewCard(stack, "card");
    TQGroup *t_bg = Background(t_card, "bg");
    t_bg->setName(TQNAME("bg"));
    TQGroup *t_group = Place(new TQGroup, t_card, "g");
    t_group->setName(TQNAME("g"));
    HiliteControl *t_inner = new HiliteControl;
    t_inner->setName(TQNAME("inner"));
    t_group->appendChild(t_inner);
    t_inner->setId(stack->allocateObjectId());
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    t_button->setName(TQNAME("b"));

    struct Case
    {
        // Values 0 and 1 list the backgrounds, 2 adds the card's own group, 3 lists every control
        // and goes down into groups, and 4 keeps to the card's direct entries, so "inner" is
        // missing there.
        uint32_t which;
        bool names;
        std::string expected;
    } t_cases[] = {
        {0, true, "bg"},
        {1, true, "bg"},
        {2, true, "bg\ng"},
        {3, true, "bg\ng\ninner\nb"},
        {4, true, "bg\ng\nb"},
        {3, false,
         std::to_string(t_bg->getId()) + "\n" + std::to_string(t_group->getId()) + "\n" +
             std::to_string(t_inner->getId()) + "\n" + std::to_string(t_button->getId())},
    };
    for (const Case &t_case : t_cases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(t_card->getObjectList(t_ctxt, t_case.which, t_case.names, t_text));
        EXPECT_EQ(NativeText(t_text), t_case.expected) << t_case.which;
        // The list text comes back owned by the caller and is released in every round.
        TQValueRelease(t_text);
    }
}

TEST_F(CardFixture, TheDefaultButtonAndNameMatches)
{
    TQCard *t_card = NewCard(stack, "card");
    t_card->setName(TQNAME("Intro"));
    HiliteControl *t_button = Place(new HiliteControl, t_card, "b");
    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    // Having no default button is not an error: the call succeeds with an empty text.
    ASSERT_TRUE(t_card->getDefaultButtonProperty(t_ctxt, t_text));
    EXPECT_EQ(NativeText(t_text), "");
    TQValueRelease(t_text);

    // The designated button becomes the current one when the card opens.
    t_card->setDesignatedDefaultButton(t_button);
    t_card->open();
    EXPECT_EQ(t_card->getCurrentDefaultButton(), t_button);
    ASSERT_TRUE(t_card->getDefaultButtonProperty(t_ctxt, t_text));
    // Only the start is compared because the id that follows is given out by the stack at run
    // time.
    EXPECT_EQ(NativeText(t_text).substr(0, 10), "button id ");
    TQValueRelease(t_text);
    t_card->close();
    EXPECT_EQ(t_card->getCurrentDefaultButton(), nullptr);

    TQStringRef t_name = MakeString("intro");
    // The name matches regardless of case, but only when a card is asked for.
    EXPECT_EQ(t_card->matchesName(kTQObjectTypeCard, t_name), t_card);
    EXPECT_EQ(t_card->matchesName(kTQObjectTypeButton, t_name), nullptr);
    TQValueRelease(t_name);
    t_card->setAltId(9);
    // The alternate id counts only when the last argument allows it.
    EXPECT_EQ(t_card->matchesId(kTQObjectTypeCard, 9, false), nullptr);
    EXPECT_EQ(t_card->matchesId(kTQObjectTypeCard, 9, true), t_card);
}

TEST_F(CardFixture, HiddenCardPropertiesFailWith348)
{
    TQCard *t_card = NewCard(stack, "card");
    for (const char *t_name : {"visible", "vis", "invisible", "enabled", "traversalOn", "lockloc", "tooltip"})
    {
        // A fresh context for each name makes sure that the error status comes from this property
        // and not from the one before.
        TQExecContext t_ctxt;
        TQStringRef t_text = MakeString(t_name);
        EXPECT_TRUE(TQCardRefusesProperty(t_ctxt, t_card, t_text)) << t_name;
        EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
        TQValueRelease(t_text);
    }
    EXPECT_EQ(ErrorText().substr(0, 7), "348,0,0");
    TQExecContext t_ctxt;
    TQStringRef t_rect = MakeString("rect");
    // True means that the property was refused with an error. rect is one a card does have, so the
    // answer is false.
    EXPECT_FALSE(TQCardRefusesProperty(t_ctxt, t_card, t_rect));
    TQValueRelease(t_rect);
}

}  // namespace
