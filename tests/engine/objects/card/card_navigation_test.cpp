// Card changes of an open stack, the recent-cards history, card flipping and
// the list of open stacks, on stacks built in code.
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/runtime/script-state.h"
#include "tests/engine/objects/card-fixture.h"

namespace
{

class CardChangeTest : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        c1 = NewCard(stack, "c1");
        c2 = NewCard(stack, "c2");
        c3 = NewCard(stack, "c3");
        // The first and third card share one background; the second has one
        // of its own.
        TQGroup *t_shared = Background(c1, "shared");
        c3->addObject(t_shared);
        Background(c1, "onlyFirst");
        Background(c2, "onlySecond");
        ASSERT_TRUE(stack->setCurrentCard(c1, false, false));
        // Cards answer their own messages, so the log shows each once.
        answer = [this](const std::string &tag, const std::string &) {
            return tag[0] == 'c' ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
        };
        ASSERT_TRUE(stack->openHeadless());
        log.clear();
    }
    void TearDown() override
    {
        g_open_stacks.clear();
        CardFixture::TearDown();
    }

    TQCard *c1 = nullptr;
    TQCard *c2 = nullptr;
    TQCard *c3 = nullptr;
};

TEST_F(CardChangeTest, CloseAndOpenMessagesComeInOrderForTheBackgroundsNotShared)
{
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    EXPECT_EQ(stack->getCurrentCard(), c2);
    // The old card's close takes its focus away before the new one opens.
    EXPECT_EQ(log, "c1:closeCard|c1:closeBackground|c1:closeBackground|c1:focusOut|c2:preOpenBackground|"
                   "c2:preOpenCard|c2:openBackground|c2:openCard|");
    EXPECT_EQ(c1->getOpenCount(), 0u);
    EXPECT_NE(c2->getOpenCount(), 0u);

    // The shared background neither closes nor opens between cards 1 and 3.
    ASSERT_TRUE(stack->setCurrentCard(c1, true, false));
    log.clear();
    ASSERT_TRUE(stack->setCurrentCard(c3, true, false));
    EXPECT_EQ(log, "c1:closeCard|c1:closeBackground|c1:focusOut|c3:preOpenCard|c3:openCard|");

    // Going to the current card sends nothing.
    log.clear();
    ASSERT_TRUE(stack->setCurrentCard(c3, true, false));
    EXPECT_EQ(log, "");
    EXPECT_EQ(g_screen_lock_count, 0u);
}

// A card read from a file and never shown has no size; once gone to it fills
// the stack, or nothing on it would draw or print.
TEST_F(CardChangeTest, TheCardGoneToFillsTheStack)
{
    stack->setRect(TQRectangleMake(10, 20, 320, 200));
    c2->setRect(TQRectangleMake(0, 0, 0, 0));
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    TQRectangle t_card = c2->getRect();
    EXPECT_EQ(t_card.x, 0);
    EXPECT_EQ(t_card.y, 0);
    EXPECT_EQ(t_card.width, 320);
    EXPECT_EQ(t_card.height, 200);
}

TEST_F(CardChangeTest, AGoInCloseCardStopsTheFirstChange)
{
    bool t_went = false;
    answer = [this, &t_went](const std::string &tag, const std::string &message) {
        // The nested change closes card 1 again; it goes only once.
        if (tag == "c1" && message == "closeCard" && !t_went)
        {
            t_went = true;
            (void)stack->setCurrentCard(c3, true, false);
        }
        return tag[0] == 'c' ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    EXPECT_TRUE(stack->setCurrentCard(c2, true, false));
    EXPECT_EQ(stack->getCurrentCard(), c3);
    EXPECT_EQ(log.find("c2:"), std::string::npos) << log;
    EXPECT_EQ(g_screen_lock_count, 0u);
}

TEST_F(CardChangeTest, AFailingPreOpenCardAnswersFalseWithTheCardCurrent)
{
    answer = [](const std::string &tag, const std::string &message) {
        if (tag == "c2" && message == "preOpenCard")
            return kTQMessageStatusError;
        return tag[0] == 'c' ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    };
    EXPECT_FALSE(stack->setCurrentCard(c2, true, false));
    EXPECT_EQ(stack->getCurrentCard(), c2);
    EXPECT_EQ(log.find("c2:openCard"), std::string::npos) << log;
    EXPECT_EQ(g_screen_lock_count, 0u);
}

TEST_F(CardChangeTest, VisitsGoToTheRecentCardsUnlessRecentIsLocked)
{
    g_recent_cards.clear();
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    ASSERT_TRUE(stack->setCurrentCard(c3, true, false));
    // Without history asked nothing is recorded.
    ASSERT_TRUE(stack->setCurrentCard(c1, false, false));
    EXPECT_EQ(g_recent_cards.getCount(), 2u);
    EXPECT_EQ(g_recent_cards.getCard(0), c3);
    EXPECT_EQ(g_recent_cards.getCard(-1), c2);

    g_lockrecent = true;
    ASSERT_TRUE(stack->setCurrentCard(c2, true, false));
    g_lockrecent = false;
    EXPECT_EQ(g_recent_cards.getCount(), 2u);

    // Going back a step makes the older entry the head and its card current.
    ASSERT_TRUE(g_recent_cards.go(-1));
    EXPECT_EQ(stack->getCurrentCard(), c2);
    EXPECT_EQ(g_recent_cards.getCard(0), c2);
    EXPECT_EQ(g_recent_cards.getCount(), 2u);
    ASSERT_TRUE(g_recent_cards.goRemembered(false));
    EXPECT_EQ(stack->getCurrentCard(), c3);
}

TEST_F(CardChangeTest, ShowingCardsWrapsAndHonoursMarkedOnly)
{
    TQExecContext t_ctxt;
    ASSERT_TRUE(stack->setCurrentCard(c1, false, false));
    log.clear();
    stack->showCards(t_ctxt, 4);
    // c2, c3, c1, c2: each card opened once per visit.
    EXPECT_EQ(stack->getCurrentCard(), c2);
    size_t t_opens = 0;
    for (size_t t_at = log.find(":openCard"); t_at != std::string::npos; t_at = log.find(":openCard", t_at + 1))
        t_opens++;
    EXPECT_EQ(t_opens, 4u);

    c1->setMark(true);
    stack->beginMarkedCardsOnly();
    stack->showCards(t_ctxt, 1);
    stack->endMarkedCardsOnly();
    EXPECT_EQ(stack->getCurrentCard(), c1);
}

TEST_F(CardFixture, MovingCardsAndMarkingAll)
{
    TQCard *t_a = NewCard(stack, "a");
    TQCard *t_b = NewCard(stack, "b");
    TQCard *t_c = NewCard(stack, "c");
    stack->moveCardToPosition(t_c, 0);
    EXPECT_EQ(stack->getCardNumber(t_c), 1u);
    stack->moveCardToPosition(t_a, 99);
    EXPECT_EQ(stack->getCardNumber(t_a), 3u);
    EXPECT_EQ(stack->getCardNumber(t_b), 2u);
    EXPECT_EQ(stack->countCards(), 3u);

    TQExecContext t_ctxt;
    stack->markCardsWhere(t_ctxt, nullptr, true);
    EXPECT_TRUE(t_a->getMark() && t_b->getMark() && t_c->getMark());
    stack->markCardsWhere(t_ctxt, nullptr, false);
    EXPECT_FALSE(t_a->getMark() || t_b->getMark() || t_c->getMark());
}

TEST_F(CardFixture, OpenStacksAreListedFrontFirstWithTheTopStack)
{
    g_open_stacks.clear();
    TQStack *t_other = NewStack("Other");
    NewCard(stack, "m1");
    NewCard(t_other, "o1");
    ASSERT_TRUE(stack->openHeadless());
    ASSERT_TRUE(t_other->openHeadless());
    TQExecContext t_ctxt;
    TQStringRef t_names = nullptr;
    ASSERT_TRUE(g_open_stacks.copyProperty(t_ctxt, kTQPropertyShortName, t_names));
    EXPECT_EQ(NativeText(t_names), "Other\nMain");
    TQValueRelease(t_names);
    EXPECT_EQ(g_top_stack, t_other);
    EXPECT_EQ(g_open_stacks.getNth(2), stack);
    EXPECT_EQ(g_open_stacks.getNth(3), nullptr);

    // A stack opened again in a mode comes to the front; a closed one leaves.
    ASSERT_TRUE(stack->openInMode(16));
    EXPECT_EQ(g_top_stack, stack);
    stack->close();
    ASSERT_TRUE(g_open_stacks.copyProperty(t_ctxt, kTQPropertyShortName, t_names));
    EXPECT_EQ(NativeText(t_names), "Other");
    TQValueRelease(t_names);
    EXPECT_EQ(g_top_stack, t_other);

    // A palette is never the top stack while a document window is open.
    ASSERT_TRUE(stack->openInMode(4));
    EXPECT_EQ(g_open_stacks.getNth(1), stack);
    EXPECT_EQ(g_top_stack, t_other);
    t_other->close();
    stack->close();
    EXPECT_TRUE(g_open_stacks.isEmpty());
    EXPECT_EQ(g_top_stack, nullptr);
}

}  // namespace

namespace
{

std::string OpenStackNames()
{
    TQExecContext t_ctxt;
    TQStringRef t_names = nullptr;
    if (!g_open_stacks.copyProperty(t_ctxt, kTQPropertyShortName, t_names))
        return "<failed>";
    std::string t_text = NativeText(t_names);
    TQValueRelease(t_names);
    return t_text;
}

}  // namespace

TEST_F(CardFixture, RaisingPalettesPutsFloatingStacksInFrontInTheirOrder)
{
    g_open_stacks.clear();
    // Opened last is in front: document D1, palette A, document D2, palette B.
    struct Opening
    {
        const char *name;
        int32_t mode;
    };
    TQStack *t_stacks[4] = {};
    const Opening t_openings[] = {{"B", 4}, {"D2", 1}, {"A", 4}, {"D1", 1}};
    for (int i = 0; i < 4; i++)
    {
        t_stacks[i] = NewStack(t_openings[i].name);
        NewCard(t_stacks[i], "c");
        ASSERT_TRUE(t_stacks[i]->openInMode(t_openings[i].mode));
    }
    ASSERT_EQ(OpenStackNames(), "D1\nA\nD2\nB");

    g_raisepalettes = false;
    EXPECT_EQ(g_open_stacks.raisePalettes(nullptr), TQWindowId(0));
    EXPECT_EQ(OpenStackNames(), "D1\nA\nD2\nB");

    // A floating stack given leaves the order alone.
    g_raisepalettes = true;
    (void)g_open_stacks.raisePalettes(t_stacks[2]);
    EXPECT_EQ(OpenStackNames(), "D1\nA\nD2\nB");

    // Headless nothing has a window to return.
    EXPECT_EQ(g_open_stacks.raisePalettes(nullptr), TQWindowId(0));
    EXPECT_EQ(OpenStackNames(), "A\nB\nD1\nD2");
    EXPECT_EQ(g_top_stack, t_stacks[3]);

    // A hidden palette stays where it is.
    t_stacks[2]->setFlag(false, kTQObjectFlagVisible);
    ASSERT_TRUE(t_stacks[3]->openInMode(1));
    (void)g_open_stacks.raisePalettes(nullptr);
    EXPECT_EQ(OpenStackNames(), "B\nD1\nA\nD2");
    for (TQStack *t_stack : t_stacks)
        t_stack->close();
}

TEST_F(CardFixture, IdleTimersAreRescheduledForOpenStacksAndTheirCards)
{
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    g_open_stacks.clear();
    NewCard(stack, "m1");
    ASSERT_TRUE(stack->openHeadless());
    uindex_t t_before = t_driver.getPendingMessageCount();
    g_open_stacks.rescheduleIdle();
    EXPECT_EQ(t_driver.getPendingMessageCount(), t_before + 2);
    // The earlier timers are cancelled, not doubled.
    g_open_stacks.rescheduleIdle();
    EXPECT_EQ(t_driver.getPendingMessageCount(), t_before + 2);
    stack->close();
    g_ui_driver = nullptr;
}
