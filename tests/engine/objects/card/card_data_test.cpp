// Per-card data records, the recent cards and the pushed cards.

#include "tests/engine/objects/card-fixture.h"

#include "engine/runtime/script-state.h"

#include <vector>

namespace
{

TEST(CardDataTest, IdsKeepTheRawTextBitAndCopiesAreDeep)
{
    TQCardData t_record(0x80000005u);
    EXPECT_EQ(t_record.getId(), 5u);
    EXPECT_TRUE(t_record.isRawText());
    t_record.setId(9);
    EXPECT_EQ(t_record.getId(), 9u);
    EXPECT_TRUE(t_record.isRawText());

    char *t_text = new char[6];
    std::memcpy(t_text, "a\n\nb", 5);
    t_record.setRawText(t_text);
    TQCardData t_copy(t_record);
    ASSERT_NE(t_copy.getRawText(), nullptr);
    EXPECT_NE(t_copy.getRawText(), t_record.getRawText());
    EXPECT_STREQ(t_copy.getRawText(), "a\n\nb");

    TQCardData t_hilite(3);
    t_hilite.setHilite(true);
    EXPECT_TRUE(TQCardData(t_hilite).getHilite());
    EXPECT_FALSE(t_hilite.isRawText());
}

class HistoryTest : public CardFixture
{
protected:
    std::vector<TQCard *> MakeCards(int count)
    {
        std::vector<TQCard *> t_cards;
        for (int i = 0; i < count; i++)
            t_cards.push_back(NewCard(stack, "c"));
        return t_cards;
    }
};

TEST_F(HistoryTest, KeepsTheNewest32Cards)
{
    std::vector<TQCard *> t_cards = MakeCards(33);
    TQCardHistory t_history;
    for (TQCard *t_card : t_cards)
        t_history.addCard(t_card);
    EXPECT_EQ(t_history.getCount(), 32);
    EXPECT_EQ(t_history.getCard(0), t_cards[32]);
    EXPECT_EQ(t_history.getCard(-1), t_cards[31]);
    // The oldest left is the second card; one step newer than the newest
    // wraps to it.
    EXPECT_EQ(t_history.getCard(-31), t_cards[1]);
    EXPECT_EQ(t_history.getCard(1), t_cards[1]);

    // The same card twice in a row adds nothing.
    t_history.addCard(t_cards[32]);
    EXPECT_EQ(t_history.getCount(), 32);
}

TEST_F(HistoryTest, LockRecentKeepsVisitsOut)
{
    std::vector<TQCard *> t_cards = MakeCards(2);
    TQCardHistory t_history;
    t_history.addCard(t_cards[0]);
    g_lockrecent = true;
    t_history.addCard(t_cards[1]);
    g_lockrecent = false;
    EXPECT_EQ(t_history.getCount(), 1);
    EXPECT_EQ(t_history.getCard(0), t_cards[0]);
    // A list of one answers its card for any step count.
    EXPECT_EQ(t_history.getCard(-5), t_cards[0]);
    EXPECT_EQ(t_history.getCard(3), t_cards[0]);
    EXPECT_EQ(TQCardHistory().getCard(0), nullptr);
}

TEST_F(HistoryTest, RemovalAndListing)
{
    std::vector<TQCard *> t_cards = MakeCards(3);
    t_cards[0]->setName(TQNAME("one"));
    t_cards[1]->setName(TQNAME("two"));
    t_cards[2]->setName(TQNAME("three"));
    TQCardHistory t_history;
    for (TQCard *t_card : t_cards)
        t_history.addCard(t_card);

    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_history.list(t_ctxt, nullptr, kTQPropertyShortName, t_text));
    EXPECT_EQ(NativeText(t_text), "three\ntwo\none");
    TQValueRelease(t_text);
    ASSERT_TRUE(t_history.list(t_ctxt, stack, kTQPropertyLongId, t_text));
    EXPECT_EQ(NativeText(t_text).substr(0, 8), "card id ");
    TQValueRelease(t_text);

    t_history.removeCard(t_cards[1]);
    EXPECT_EQ(t_history.getCount(), 2);
    EXPECT_EQ(t_history.getCard(-1), t_cards[0]);
    t_history.removeStack(stack);
    EXPECT_EQ(t_history.getCount(), 0);
    EXPECT_EQ(t_history.getCard(0), nullptr);
    EXPECT_FALSE(t_history.go(-1));
}

TEST_F(HistoryTest, AStackRemovingACardForgetsItInTheRecentCards)
{
    std::vector<TQCard *> t_cards = MakeCards(2);
    g_recent_cards.addCard(t_cards[0]);
    g_recent_cards.addCard(t_cards[1]);
    stack->removeCard(t_cards[1]);
    EXPECT_EQ(g_recent_cards.getCount(), 1);
    delete t_cards[1];
}

TEST_F(HistoryTest, PushedCardsPopNewestFirst)
{
    std::vector<TQCard *> t_cards = MakeCards(2);
    ASSERT_TRUE(stack->setCurrentCard(t_cards[0], false, false));
    // An empty list answers the first stack's current card and stays empty.
    EXPECT_EQ(TQPushedCardsPop(g_pushed_cards), t_cards[0]);
    EXPECT_EQ(g_pushed_cards, nullptr);

    TQPushedCardsPush(g_pushed_cards, t_cards[0]);
    TQPushedCardsPush(g_pushed_cards, t_cards[1]);
    EXPECT_EQ(TQPushedCardsPop(g_pushed_cards), t_cards[1]);
    EXPECT_EQ(TQPushedCardsPop(g_pushed_cards), t_cards[0]);
    EXPECT_EQ(g_pushed_cards, nullptr);

    // A pushed card that went pops as nothing.
    TQCard *t_gone = new TQCard;
    TQPushedCardsPush(g_pushed_cards, t_gone);
    delete t_gone;
    EXPECT_EQ(TQPushedCardsPop(g_pushed_cards), nullptr);
}

}  // namespace
