// The field's model on a real card: image runs finding their image, the
// current card's text kept alone, and what a layout of the whole text
// resets.

#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/line.h"
#include "engine/objects/image/image-object.h"
#include "foundation/name.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Places an image and text on the card of an open field, then checks how the field's runs, lines,
// card records and alignment follow from a layout. ImageRun builds the common case, one character
// whose run names an image source, and lays it out before the test looks at it. Each call refills
// the text, so a run from an earlier call must not be used again. The numbers expected for image
// runs come from the size of 30 by 20 that SetUp gives the image.
class FieldModel : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the field, and through it the card that will
        // hold the image, come from there.
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        image = Place(new TQImage, static_cast<TQCard *>(field->getOwner()), "pic");
        image->setName(TQNAME("pic"));
        image->setRect(TQRectangleMake(0, 0, 30, 20));
    }
    // The field's text "a" X "b" with the X a run showing the source.
    TQTextBlock *ImageRun(const char *source)
    {
        FillText("aXb");
        TQParagraph *t_paragraph = field->getParagraphs();
        // Both splits count from the start of the paragraph: the first leaves "a" and "Xb", the
        // second cuts at 2, so that t_run covers only the X.
        TQTextBlock *t_run = t_paragraph->getBlocks()->split(1);
        (void)t_run->split(2);
        TQNameRef t_source = fieldtest::Name(source);
        t_run->setImageSource(t_source);
        TQValueRelease(t_source);
        // A full layout is forced so that the tests can ask the run and its line for measures
        // straight away.
        field->layoutAll(true);
        return t_run;
    }
    TQImage *image = nullptr;
};

TEST_F(FieldModel, ImageRunsFindTheirImageByIdThenByName)
{
    std::string t_id = std::to_string(image->getId());
    struct Case
    {
        std::string source;
        bool found;
    };
    // The source may be an image's id written as digits or its name. "99999" looks like an id but
    // belongs to no image here, so it must fail just as an unknown name does.
    const Case t_cases[] = {{t_id, true}, {"pic", true}, {"nothing", false}, {"99999", false}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.source);
        TQTextBlock *t_run = ImageRun(t_case.source.c_str());
        EXPECT_EQ(t_run->getImage() == image, t_case.found);
        TQLine *t_line = field->getParagraphs()->getLines();
        ASSERT_NE(t_line, nullptr);
        if (t_case.found)
        {
            // The run is as wide as the image, 30, and its ascent is the image's height of 20 plus
            // the 2 pixels. The line takes over that ascent because its letters are lower.
            EXPECT_FLOAT_EQ(t_run->measureWidth(), 30.0f);
            // The image stands on the baseline with 2 pixels above it.
            EXPECT_FLOAT_EQ(t_run->getAscent(), 22.0f);
            EXPECT_FLOAT_EQ(t_line->getAscent(), 22.0f);
            // The image counts as one character from index 1 to 2. Its middle is at 15, so 10
            // pixels in picks the index before it and 20 pixels in the index after it.
            EXPECT_EQ(t_run->getIndexAtX(t_run->getX() + 10, false, false, true), 1);
            EXPECT_EQ(t_run->getIndexAtX(t_run->getX() + 20, false, false, true), 2);
            EXPECT_GT(image->getOpenCount(), 0u);
        }
        else
        {
            // Its character shows as text.
            EXPECT_GT(t_run->measureWidth(), 0.0f);
            // 20 lies between the width of a single letter and the image's 30, so it tells the two
            // ways of showing the run apart.
            EXPECT_LT(t_run->measureWidth(), 20.0f);
            EXPECT_LT(t_line->getAscent(), 22.0f);
        }
    }
}

TEST_F(FieldModel, AnImageThatGoesLeavesItsRunAsText)
{
    TQTextBlock *t_run = ImageRun("pic");
    ASSERT_EQ(t_run->getImage(), image);
    EXPECT_TRUE(field->getParagraphs()->detachImage(image, false));
    field->imageSourceChanged(image, true);
    EXPECT_EQ(t_run->getImage(), nullptr);
    EXPECT_LT(t_run->measureWidth(), 20.0f);

    // Deleted outright, the image is no longer reached through the run.
    t_run = ImageRun("pic");
    ASSERT_EQ(t_run->getImage(), image);
    (void)static_cast<TQCard *>(image->getOwner())->removeObject(image, false);
    // The image is taken off its card and out of the stack's controls before it is deleted, so
    // neither still refers to it afterwards.
    stack->removeControl(image);
    delete image;
    image = nullptr;
    // This is asked before any new layout: the run has to notice by itself that the image is gone
    // and must not return the old pointer.
    EXPECT_EQ(t_run->getImage(), nullptr);
    field->layoutAll(true);
    EXPECT_LT(t_run->measureWidth(), 20.0f);
}

TEST_F(FieldModel, ClosingAFieldClosesTheImagesItsRunsOpened)
{
    // The count is compared with its value beforehand, so the test does not depend on how often
    // the image was already open.
    uint32_t t_before = image->getOpenCount();
    (void)ImageRun("pic");
    EXPECT_EQ(image->getOpenCount(), t_before + 1);
    field->close();
    EXPECT_EQ(image->getOpenCount(), t_before);
    field->open();
    EXPECT_EQ(image->getOpenCount(), t_before + 1);
}

TEST_F(FieldModel, KeepCurrentCardDataKeepsOnlyTheShownText)
{
    FillText("shown");
    TQCardData *t_other = new TQCardData(4242);
    t_other->getParagraphs()->setText(u"other");
    // The records are handed over through a variable because a list head is expected, here a list
    // of one.
    TQCardData *t_list = t_other;
    field->setCardData(t_list, 4242);
    // Putting a record back shows it; show the first text again.
    FillText("shown");
    field->keepCurrentCardData();
    uint32_t t_count = 0;
    TQ_FOR_EACH_CARD_DATA(field->getCardTexts(), t_record)
    {
        t_count++;
        EXPECT_EQ(t_record->getId(), stack->getCurrentCard() != nullptr ? stack->getCurrentCard()->getId() : 0u);
    }
    // Exactly one record may be left. The loop has checked that it belongs to the current card, or
    // has id 0 if there is none.
    EXPECT_EQ(t_count, 1u);
    EXPECT_EQ(field->getParagraphs()->getText(), u"shown");
}

TEST_F(FieldModel, LayingOutChangedTextForgetsTheClickedField)
{
    FillText("one");
    TQFieldSetClicked(field);
    // Nothing to lay out: click positions still hold.
    field->layoutAll(false);
    EXPECT_EQ(TQFieldGetClicked(), field);
    // A forced layout moves the text, so the remembered click is dropped.
    field->layoutAll(true);
    EXPECT_EQ(TQFieldGetClicked(), nullptr);
}

TEST_F(FieldModel, EveryLineMovesOnThroughTheText)
{
    // A width below any character's still lays out every character, one or
    // more per line, and ends.
    field->setRect(TQRectangleMake(10, 10, 20, 200));
    field->setMargins(TQControlMargins{false, 12, 0, 0, 0});
    FillText("abcdefghij klmnopqrstuvwxyz");
    int32_t t_covered = 0;
    TQParagraph *t_paragraph = field->getParagraphs();
    TQLine *t_first = t_paragraph->getLines();
    ASSERT_NE(t_first, nullptr);
    TQLine *t_line = t_first;
    // Starting at -1 lets the first line begin at 0 and still pass the test for a strictly greater
    // start.
    int32_t t_previous = -1;
    do
    {
        int32_t t_start = 0, t_length = 0;
        t_line->getRange(t_start, t_length);
        // Each line has to start after the one before it. A line that took no character would
        // repeat its start, and the layout could go on for ever.
        EXPECT_GT(t_start, t_previous);
        t_previous = t_start;
        t_covered = t_start + t_length;
        t_line = t_line->nextLine();
    } while (t_line != t_first);
    // t_covered holds the end of the last line visited, which must be the paragraph's length of
    // 27.
    EXPECT_EQ(t_covered, t_paragraph->getLength());
}

TEST_F(FieldModel, NonWrappingParagraphsAlignAndGridOnesNarrowToTheirStep)
{
    field->setFlag(true, kTQFieldFlagDontWrap);
    FillText("ab");
    TQParagraph *t_paragraph = field->getParagraphs();
    int32_t W = field->getLayoutWidth(), w = t_paragraph->getWidth();
    // The text has to be narrower than the field, or the three alignments could not be told apart.
    ASSERT_GT(W, w);
    struct Case
    {
        uint8_t align;
        int32_t offset;
    };
    // 0 is left, 1 centre and 2 right; the spare width W - w goes to the right of the text, to
    // both sides, or to the left of it.
    for (const Case &t_case : {Case{0, 0}, Case{1, (W - w) / 2}, Case{2, W - w}})
    {
        t_paragraph->setTextAlign(t_case.align);
        int32_t t_offset = -1, t_width = -1;
        t_paragraph->getAlignOffset(t_offset, t_width);
        EXPECT_EQ(t_offset, t_case.offset);
        EXPECT_EQ(t_width, w);
        int32_t t_x = -1;
        // The content box ignores the alignment: it starts at 0 and takes the full width in all
        // three cases.
        t_paragraph->getContentOffset(t_x, t_width);
        EXPECT_EQ(t_x, 0);
        EXPECT_EQ(t_width, W);
    }
    // Wrapping text keeps its place.
    field->setFlag(false, kTQFieldFlagDontWrap);
    int32_t t_offset = -1, t_width = -1;
    t_paragraph->getAlignOffset(t_offset, t_width);
    // The paragraph is still aligned right from the last case, so the 0 comes from wrapping and
    // not from the alignment.
    EXPECT_EQ(t_offset, 0);

    t_paragraph->setTextAlign(0);
    const uint16_t t_stops[] = {80, 80};
    field->setTabStops(t_stops, 2);
    field->setFlag(true, kTQFieldFlagVGrid | kTQFieldFlagDontWrap);
    field->layoutAll(true);
    TQRectangle t_content, t_border;
    t_paragraph->computeBoxes(0, 0, W, t_paragraph->getWidth(), 20, t_content, t_border);
    // What the border adds around the content is kept aside, because narrowing must not change it.
    int32_t t_sides = t_border.width - t_content.width;
    t_paragraph->applyGridWidth(t_content, t_border);
    // The grid step is 80 and the content gets one pixel less, 79.
    EXPECT_EQ(t_content.width, 79);
    EXPECT_EQ(t_border.width, 79 + t_sides);
}

}  // namespace
