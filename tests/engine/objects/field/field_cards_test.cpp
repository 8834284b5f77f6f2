// Fields on real cards: per-card texts, shared text, nested opens across a
// card change, and per-card scrolls.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/field.h"

namespace
{

// Checks that one field keeps a separate text and scroll for each card it is shown on, and that
// shared text folds them into one record. Put and Text reach a card's text by its id; on an open
// field, id 0 reads the text of the card being shown. The card tests depend on order: the stack's
// current card is set first, then the field is opened, and opens and closes must balance. The last
// test covers the engine-wide field handles, which must not outlive their field.
class FieldCards : public CardFixture
{
protected:
    std::string Text(TQField *field, uint32_t card_id)
    {
        TQStringRef t_text = nullptr;
        // A marker instead of an empty string, so a failed copy cannot pass for a card without
        // text.
        if (!field->copyText(card_id, t_text))
            return "<fail>";
        std::string t_native = NativeText(t_text);
        TQValueRelease(t_text);
        return t_native;
    }
    bool Put(TQField *field, uint32_t card_id, const char *text)
    {
        TQStringRef t_text = nullptr;
        bool t_ok = TQStringCreateWithCString(text, t_text) && field->setPlainText(card_id, t_text);
        TQValueRelease(t_text);
        return t_ok;
    }
};

TEST_F(FieldCards, TwoCardsKeepTwoTextsAndSharedTextOne)
{
    TQCard *t_one = NewCard(stack, "one");
    TQCard *t_two = NewCard(stack, "two");
    TQField *t_field = Place(new TQField, t_one, "field");
    ASSERT_TRUE(Put(t_field, t_one->getId(), "first"));
    ASSERT_TRUE(Put(t_field, t_two->getId(), "second"));
    EXPECT_EQ(Text(t_field, t_one->getId()), "first");
    EXPECT_EQ(Text(t_field, t_two->getId()), "second");

    t_field->setSharedText(true);
    // The current card's text becomes the shared one, under id 0.
    EXPECT_EQ(Text(t_field, t_two->getId()), Text(t_field, t_one->getId()));
    bool t_has_shared = false;
    TQ_FOR_EACH_CARD_DATA(t_field->getCardTexts(), t_record)
    {
        if (t_record->getId() == 0)
            t_has_shared = true;
    }
    EXPECT_TRUE(t_has_shared);
    // Two cards had texts of their own; tidying must leave the shared record alone.
    t_field->tidyCardData();
    uint32_t t_records = 0;
    TQ_FOR_EACH_CARD_DATA(t_field->getCardTexts(), t_record)
    {
        (void)t_record;
        t_records++;
    }
    EXPECT_EQ(t_records, 1u);
}

TEST_F(FieldCards, ANestedOpenShowsTheNewCardAndItsCloseKeepsIt)
{
    TQCard *t_one = NewCard(stack, "one");
    TQCard *t_two = NewCard(stack, "two");
    TQField *t_field = Place(new TQField, t_one, "field");
    ASSERT_TRUE(Put(t_field, t_one->getId(), "first"));
    ASSERT_TRUE(Put(t_field, t_two->getId(), "second"));
    // The scroll is kept per card only while this flag is set; the end of the test clears it and
    // sees the scroll lost.
    t_field->setFlag(true, kTQFieldFlagVScrollbar);

    ASSERT_TRUE(stack->setCurrentCard(t_one, false, false));
    t_field->open();
    EXPECT_EQ(Text(t_field, 0), "first");
    t_field->setVScroll(40);

    // The next card opens the field before the previous one closes it.
    ASSERT_TRUE(stack->setCurrentCard(t_two, false, false));
    // The open count runs 1, 2, 1 here as the cards overlap, then 2, 1, 0 on the way back, and
    // only the last close lets the paragraphs go.
    t_field->open();
    EXPECT_EQ(t_field->getOpenCount(), 2u);
    EXPECT_EQ(Text(t_field, 0), "second");
    EXPECT_EQ(t_field->getVScroll(), 0);
    // This close belongs to the card that was left. It must neither bring back the first card's
    // text nor store the second's over it.
    t_field->close();
    EXPECT_EQ(Text(t_field, 0), "second");
    EXPECT_EQ(Text(t_field, t_one->getId()), "first");

    ASSERT_TRUE(stack->setCurrentCard(t_one, false, false));
    t_field->open();
    t_field->close();
    // Back on the first card its scroll returns.
    EXPECT_EQ(t_field->getVScroll(), 40);
    EXPECT_EQ(Text(t_field, 0), "first");
    t_field->close();
    EXPECT_EQ(t_field->getOpenCount(), 0u);
    EXPECT_EQ(t_field->getParagraphs(), nullptr);

    // Without a vertical scrollbar every card starts at the top.
    t_field->setFlag(false, kTQFieldFlagVScrollbar);
    t_field->open();
    t_field->setVScroll(30);
    t_field->close();
    t_field->open();
    EXPECT_EQ(t_field->getVScroll(), 0);
    t_field->close();
}

TEST_F(FieldCards, EngineWideHandlesEmptyWhenTheirFieldGoes)
{
    TQCard *t_one = NewCard(stack, "one");
    TQField *t_field = new TQField;
    TQFieldSetActive(t_field);
    TQFieldSetFound(t_field);
    TQFieldSetClicked(t_field);
    EXPECT_EQ(TQFieldGetActive(), t_field);
    // The field was never placed on a card, so it can be deleted directly; its destruction alone
    // has to empty all three handles, which would otherwise dangle.
    delete t_field;
    EXPECT_EQ(TQFieldGetActive(), nullptr);
    EXPECT_EQ(TQFieldGetFound(), nullptr);
    EXPECT_EQ(TQFieldGetClicked(), nullptr);

    // Closing the field empties them too.
    TQField *t_shown = Place(new TQField, t_one, "shown");
    ASSERT_TRUE(stack->setCurrentCard(t_one, false, false));
    t_shown->open();
    TQFieldSetActive(t_shown);
    // The field still exists after this, so here the close itself must empty the handle.
    t_shown->close();
    EXPECT_EQ(TQFieldGetActive(), nullptr);
}

}  // namespace
