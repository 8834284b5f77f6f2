// A field's text on a card replaced in part: paragraph attributes stay with
// the paragraphs the replacement keeps.
#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/field/field.h"

#include <climits>

namespace
{

// Runs text edits against a field placed on a card, then reads back both the joined text and the
// attributes of single paragraphs. Content is addressed by the card's id, so the fixture creates
// the card first and places the field on it. The tests write with setPlainText or replaceText and
// compare a flattened, one-line form of the text; Paragraph then reaches into the ring for what
// that form cannot show.
class FieldTextOnCard : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        card = NewCard(stack, "one");
        field = Place(new TQField, card, "field");
    }
    std::string Text()
    {
        TQStringRef t_text = nullptr;
        // INT32_MAX as the end takes in the whole text whatever its length; a failed export shows
        // up as a mismatch with the expected string.
        if (!TQFieldExportText(field, card->getId(), 0, INT32_MAX, t_text))
            return "<fail>";
        std::string t_native = NativeText(t_text);
        TQValueRelease(t_text);
        for (char &c : t_native)
            if (c == '\n')
                c = '|';
        return t_native;
    }
    TQParagraph *Paragraph(int index)
    {
        // The paragraphs form a ring, so an index past the last one wraps round instead of giving
        // null.
        TQParagraph *t_paragraph = field->getCardParagraphs(card->getId());
        while (index-- > 0)
            t_paragraph = t_paragraph->nextParagraph();
        return t_paragraph;
    }
    // The caller has to release the returned string.
    static TQStringRef Str(const char *text)
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text, t_text));
        return t_text;
    }
    TQCard *card = nullptr;
    TQField *field = nullptr;
};

TEST_F(FieldTextOnCard, ReplacedRangesKeepTheParagraphStyles)
{
    struct Case
    {
        const char *what;
        int32_t start, end;
        const char *text;
        const char *result;
        // The paragraph that must still be right-aligned.
        int aligned;
    };
    // Offsets count the line breaks: in a, b, c the b is at 2 and the c at 4. So 2 to 5 removes
    // everything after the first break, and a paragraph inserted at 0 pushes the aligned one from
    // index 1 to 2.
    const Case t_cases[] = {
        {"inside the aligned paragraph", 2, 3, "x", "a|x|c", 1},
        {"across its end", 2, 5, "y", "a|y", 1},
        {"a break in the new text", 2, 3, "p\nq", "a|p|q|c", 1},
        {"an insertion before it", 0, 0, "z\n", "z|a|b|c", 2},
    };
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        TQStringRef t_start = Str("a\nb\nc");
        ASSERT_TRUE(field->setPlainText(card->getId(), t_start));
        TQValueRelease(t_start);
        Paragraph(1)->setTextAlign(2);
        TQStringRef t_text = Str(t_case.text);
        EXPECT_TRUE(field->replaceText(card->getId(), t_case.start, t_case.end, t_text));
        TQValueRelease(t_text);
        EXPECT_EQ(Text(), t_case.result);
        EXPECT_TRUE(Paragraph(t_case.aligned)->hasOwnTextAlign());
        EXPECT_EQ(Paragraph(t_case.aligned)->getOwnTextAlign(), 2);
        EXPECT_FALSE(Paragraph(0)->hasOwnTextAlign() && t_case.aligned != 0);
    }
}

TEST_F(FieldTextOnCard, PlainTextKeepsCarriageReturnsInItsParagraphs)
{
    TQStringRef t_text = Str("a\r\nb\rc\n");
    ASSERT_TRUE(field->setPlainText(card->getId(), t_text));
    TQValueRelease(t_text);
    // The final line feed opens an empty third paragraph, hence the trailing bar.
    EXPECT_EQ(Text(), "a\r|b\rc|");
    EXPECT_EQ(Paragraph(0)->getText(), u"a\r");
    EXPECT_EQ(Paragraph(2)->getText(), u"");
}

}  // namespace
