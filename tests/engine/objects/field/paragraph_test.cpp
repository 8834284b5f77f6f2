// Paragraph text and run maintenance under editing.
#include "tests/engine/objects/field/field-test-support.h"

#include "foundation/name.h"

using namespace fieldtest;

namespace
{

TEST(ParagraphTest, AnEmptyParagraphHasOneEmptyRunOnFirstUse)
{
    // The order of the checks matters: getBlocks() has to be asked while the paragraph is
    // untouched, because looking at the runs through RunRanges is what brings the empty run {0, 0}
    // into being.
    TQParagraph t_paragraph;
    EXPECT_EQ(t_paragraph.getBlocks(), nullptr);
    EXPECT_EQ(t_paragraph.getLength(), 0);
    EXPECT_EQ(RunRanges(t_paragraph), (Ranges{{0, 0}}));
}

TEST(ParagraphTest, InsertingABreakSplitsAndLeavesTheCaretInTheLastParagraph)
{
    auto t_first = MakeParagraph(u"XY");
    t_first->setFocusedIndex(1);
    // insertText returns true when a break split the paragraph. The caret sits between X and Y, so
    // "a" ends the first paragraph and "b" goes in front of the Y carried into the second.
    EXPECT_TRUE(t_first->insertText(u"a\nb"));
    TQParagraph *t_second = t_first->nextParagraph();
    ASSERT_NE(t_second, t_first.get());
    EXPECT_EQ(t_first->getText(), u"Xa");
    EXPECT_EQ(t_second->getText(), u"bY");
    // The caret lands after the inserted "b", at 1 in the new paragraph. The first one gives up
    // its caret: its focused index drops to 0 and its start index to kTQParagraphNoIndex.
    EXPECT_EQ(t_second->getFocusedIndex(), 1u);
    EXPECT_EQ(t_second->getStartIndex(), 1);
    EXPECT_EQ(t_first->getFocusedIndex(), 0u);
    EXPECT_EQ(t_first->getStartIndex(), kTQParagraphNoIndex);
    EXPECT_EQ(RunRanges(*t_first), (Ranges{{0, 2}}));
    EXPECT_EQ(RunRanges(*t_second), (Ranges{{0, 2}}));
    // Paragraphs form a ring, so the last one's next is the first again.
    EXPECT_EQ(t_second->nextParagraph(), t_first.get());
    delete t_second;

    // U+2029 breaks too; text without breaks goes into the run at the caret.
    auto t_other = MakeParagraph(u"ab", {1});
    // The runs are {0, 1} and {1, 2}, and the caret is on their shared edge. Typed text extends
    // the run that ends there, giving {0, 3}, and the later run only shifts to {3, 4}.
    t_other->setFocusedIndex(1);
    EXPECT_FALSE(t_other->insertText(u"xy"));
    EXPECT_EQ(t_other->getText(), u"axyb");
    EXPECT_EQ(RunRanges(*t_other), (Ranges{{0, 3}, {3, 4}}));
    EXPECT_TRUE(t_other->insertText(u"\u2029"));
    EXPECT_EQ(t_other->getText(), u"axy");
    delete t_other->nextParagraph();
}

// One deletion from "abcdefg" with runs {0, 3} and {3, 7}. The range is half open: from 2 to 5
// removes "cde". Runs are written as start and end, not start and length.
struct DeleteCase
{
    const char *name;
    uint32_t mode;
    int32_t from, to;
    Ranges runs;
    std::u16string text;
    // The run left at the point carries the deleted run's size (2), no
    // size (0), or there is none (-1).
    int empty_run_style;
    // Expected caret, which starts at 6. A caret behind the range moves back by the deleted length
    // (6 - 3 = 3 for 2 to 5); one inside it falls to the start (3 for 3 to 7).
    uint32_t caret;
};

TEST(ParagraphTest, DeleteRangeModes)
{
    const DeleteCase t_cases[] = {
        {"clean across runs", kTQParagraphDeleteClean, 2, 5, {{0, 2}, {2, 4}}, u"abfg", -1, 3},
        {"keep style at a run start", kTQParagraphDeleteKeepStyle, 3, 5, {{0, 3}, {3, 3}, {3, 5}}, u"abcfg", 2, 4},
        {"plain at a run start", kTQParagraphDeletePlain, 3, 5, {{0, 3}, {3, 3}, {3, 5}}, u"abcfg", 0, 4},
        {"whole second run", kTQParagraphDeleteClean, 3, 7, {{0, 3}}, u"abc", -1, 3},
    };
    for (const DeleteCase &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.name);
        auto t_paragraph = MakeParagraph(u"abcdefg", {3});
        // Only the second run has a size, so finding 20 on the empty run later shows that it came
        // from the deleted text.
        RunAt(*t_paragraph, 1)->setTextSize(20);
        t_paragraph->setFocusedIndex(6);
        t_paragraph->deleteRange(t_case.from, t_case.to, t_case.mode);
        EXPECT_EQ(t_paragraph->getText(), t_case.text);
        EXPECT_EQ(RunRanges(*t_paragraph), t_case.runs);
        EXPECT_EQ(t_paragraph->getFocusedIndex(), t_case.caret);
        if (t_case.empty_run_style >= 0)
        {
            uint16_t t_size = 0;
            bool t_has = RunAt(*t_paragraph, 1)->getTextSize(t_size);
            EXPECT_EQ(t_has, t_case.empty_run_style == 2);
            if (t_has)
            {
                EXPECT_EQ(t_size, 20);
            }
        }
    }

    // Beyond the text nothing happens.
    auto t_paragraph = MakeParagraph(u"abc");
    // The end 4 is past the length 3. The whole call is dropped rather than cut to the text, which
    // would have left "a".
    t_paragraph->deleteRange(1, 4, kTQParagraphDeleteClean);
    EXPECT_EQ(t_paragraph->getText(), u"abc");
}

TEST(ParagraphTest, SplitAtTheEdgesAndJoin)
{
    auto t_paragraph = MakeParagraph(u"abc", {1});
    t_paragraph->setListStyle(kTQListStyleDecimal);
    t_paragraph->setListIndex(4);
    // Marks the last run, so that the split at the end below can show whose style the new empty
    // run copies.
    RunAt(*t_paragraph, 1)->setTextStyle(1);

    // At 0 everything moves on; the first keeps one empty run and its
    // attributes, the new one loses the list index.
    TQParagraph *t_second = t_paragraph->split(0);
    ASSERT_NE(t_second, nullptr);
    EXPECT_EQ(t_paragraph->getText(), u"");
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 0}}));
    EXPECT_EQ(t_paragraph->getListStyle(), kTQListStyleDecimal);
    EXPECT_EQ(t_second->getText(), u"abc");
    EXPECT_EQ(RunRanges(*t_second), (Ranges{{0, 1}, {1, 3}}));
    EXPECT_EQ(t_second->getListStyle(), kTQListStyleDecimal);
    EXPECT_FALSE(t_second->hasListIndex());

    // At the end the new paragraph's run copies the last run's style.
    TQParagraph *t_third = t_second->split(3);
    EXPECT_EQ(t_third->getText(), u"");
    EXPECT_EQ(RunRanges(*t_third), (Ranges{{0, 0}}));
    uint16_t t_style = 0;
    EXPECT_TRUE(RunAt(*t_third, 0)->getTextStyle(t_style));
    EXPECT_EQ(t_style, 1);

    // Joining an empty paragraph takes the next one's attributes and runs.
    delete t_third;
    // Clears the first paragraph's own list style; otherwise the decimal style seen after the join
    // could be its own and not the next one's.
    t_paragraph->freeAttributes();
    EXPECT_TRUE(t_paragraph->join());
    EXPECT_EQ(t_paragraph->nextParagraph(), t_paragraph.get());
    EXPECT_EQ(t_paragraph->getText(), u"abc");
    EXPECT_EQ(t_paragraph->getListStyle(), kTQListStyleDecimal);
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 1}, {1, 3}}));
    // The seam is where the first paragraph's text ended, and that was empty, hence 0.
    EXPECT_EQ(t_paragraph->getFocusedIndex(), 0u);
}

TEST(ParagraphTest, JoinShiftsTheNextRunsAndPutsTheCaretAtTheSeam)
{
    auto t_paragraph = MakeParagraph(u"ab");
    TQParagraph *t_next = t_paragraph->split(1);
    // Gives the second run a style of its own, so the two runs stay distinguishable after the
    // join. Its range {0, 1} shifts by the first paragraph's length to {1, 2}.
    RunAt(*t_next, 0)->setTextSize(9);
    EXPECT_TRUE(t_paragraph->join());
    EXPECT_EQ(t_paragraph->getText(), u"ab");
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 1}, {1, 2}}));
    EXPECT_EQ(t_paragraph->getFocusedIndex(), 1u);
    // The moved run must point at the paragraph that now holds it, not at the one it came from.
    EXPECT_EQ(RunAt(*t_paragraph, 1)->getParagraph(), t_paragraph.get());
    // Alone in its ring there is nothing to join.
    EXPECT_FALSE(t_paragraph->join());
}

TEST(ParagraphTest, TypingNeverGoesIntoAnImage)
{
    TQNameRef t_source = Name("12");
    // An image first: a new plain run in front takes the text.
    auto t_first = MakeParagraph(u"*b", {1});
    RunAt(*t_first, 0)->setImageSource(t_source);
    // The size on the image run is there to be inherited: the new run in front has a text size but
    // no image source.
    RunAt(*t_first, 0)->setTextSize(30);
    t_first->setFocusedIndex(0);
    t_first->insertText(u"x");
    EXPECT_EQ(RunRanges(*t_first), (Ranges{{0, 1}, {1, 2}, {2, 3}}));
    EXPECT_EQ(RunAt(*t_first, 0)->getImageSource(), nullptr);
    uint16_t t_size = 0;
    EXPECT_TRUE(RunAt(*t_first, 0)->getTextSize(t_size));
    EXPECT_EQ(RunAt(*t_first, 1)->getImageSource(), t_source);

    // After a run, typing at an image's start goes into that run.
    auto t_second = MakeParagraph(u"a*", {1});
    RunAt(*t_second, 1)->setImageSource(t_source);
    // Position 1 is both the end of "a" and the start of the image. The text run wins, growing to
    // {0, 2}, and no new run is needed.
    t_second->setFocusedIndex(1);
    t_second->insertText(u"y");
    EXPECT_EQ(RunRanges(*t_second), (Ranges{{0, 2}, {2, 3}}));
    TQValueRelease(t_source);
}

TEST(ParagraphTest, MergeKeepsLevelsAndFlagsApartAndCopyRangeCuts)
{
    auto t_paragraph = MakeParagraph(u"abcdef", {2, 4});
    // A differing level alone keeps neighbours apart, so merging changes nothing here.
    RunAt(*t_paragraph, 1)->setLevel(1);
    t_paragraph->mergeBlocks();
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 2}, {2, 4}, {4, 6}}));
    RunAt(*t_paragraph, 1)->setLevel(0);
    // With the level back at 0 the first two runs can merge into {0, 4}; the flag holds the third
    // one back. After the merge that run is found at index 1, not 2.
    RunAt(*t_paragraph, 2)->setFlag(kTQTextBlockFlagFlagged, true);
    t_paragraph->mergeBlocks();
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 4}, {4, 6}}));
    // Grouped together on export all the same.
    EXPECT_TRUE(RunAt(*t_paragraph, 0)->sameStyle(*RunAt(*t_paragraph, 1), true));

    // The caller owns the copy, which is a ring of its own. The source's run edge at 4 becomes 4 -
    // 3 = 1 in the copy.
    std::unique_ptr<TQParagraph> t_copy(t_paragraph->copyRange(3, 5));
    ASSERT_NE(t_copy, nullptr);
    EXPECT_EQ(t_copy->getText(), u"de");
    EXPECT_EQ(RunRanges(*t_copy), (Ranges{{0, 1}, {1, 2}}));
    EXPECT_EQ(t_copy->nextParagraph(), t_copy.get());
    EXPECT_EQ(t_paragraph->getText(), u"abcdef");
}

TEST(ParagraphTest, BlockLevelsSplitRunsAtTheEdges)
{
    auto t_paragraph = MakeParagraph(u"abcdef");
    // The range lies inside a single run, which is cut at 2 and at 4 so that only the middle piece
    // takes level 1.
    t_paragraph->setBlockLevels(2, 4, 1);
    EXPECT_EQ(RunRanges(*t_paragraph), (Ranges{{0, 2}, {2, 4}, {4, 6}}));
    EXPECT_EQ(RunAt(*t_paragraph, 0)->getLevel(), 0);
    EXPECT_EQ(RunAt(*t_paragraph, 1)->getLevel(), 1);
    EXPECT_EQ(RunAt(*t_paragraph, 2)->getLevel(), 0);
}

TEST(ParagraphTest, AnImageRunGivenNoSizeLosesItsAttributes)
{
    TQNameRef t_source = Name("pic");
    auto t_paragraph = MakeParagraph(u"ab");
    TQTextBlock *t_run = RunAt(*t_paragraph, 0);
    t_run->setImageSource(t_source);
    t_run->setTextSize(12);
    // The range is emptied last, once the image and size are set, since this step is what drops
    // them. The check masks the flags to the attribute bits, so other flags don't count.
    t_run->setRange(0, 0);
    EXPECT_EQ(t_run->getFlags() & kTQTextBlockAttributeMask, 0u);
    TQValueRelease(t_source);
}

}  // namespace
