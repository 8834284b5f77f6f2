// A paragraph's caret and deletion commands, link extents, flags over
// ranges, visits and range replacement, without a field.

#include "tests/engine/objects/field/field-test-support.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/object/object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using fieldtest::MakeParagraph;
using fieldtest::RunAt;
using fieldtest::RunRanges;

// Drives single paragraphs through caret moves, key deletions, run queries, visits and range
// replacement, with no field around them. Most cases build a paragraph from text and a list of
// cuts that split it into runs, act on it, then check the text, the run ranges or the caret.
// Positions count UTF-16 units, and a range's end lies one past its last unit. Commands report
// through their answer whether the paragraph dealt with them or the caller must carry on in a
// neighbour.
TEST(ParagraphCaret, CommandsMoveInsideOrHandOnAtTheEdges)
{
    struct Case
    {
        const char16_t *text;
        uint32_t caret;
        uint32_t code;
        // Zero means the command was dealt with here. At an edge the command's own code comes back
        // and the caret stays, so the caller can pass it on. An unknown code such as 99 also
        // answers 0 and moves nothing.
        uint32_t answer;
        uint32_t caret_after;
    };
    const Case t_cases[] = {
        {u"abc", 0, 24, 24, 0},        // backward at the start goes on before
        {u"abc", 2, 24, 0, 1},
        {u"abc", 3, 29, 29, 3},        // forward at the end goes on after
        {u"abc", 1, 29, 0, 2},
        {u"one two", 7, 26, 0, 4},     // back a word
        {u"one two", 5, 26, 0, 4},
        {u"one two", 0, 26, 24, 0},
        {u"one two", 0, 31, 0, 3},     // forward a word, then past the space
        {u"one two", 3, 31, 0, 7},
        {u"abc", 2, 27, 0, 0},
        {u"abc", 0, 27, 27, 0},
        {u"abc", 1, 32, 0, 3},
        {u"abc", 3, 32, 32, 3},
        {u"abc", 3, 41, 0, 0},
        {u"abc", 0, 45, 0, 3},
        {u"One. Two three", 10, 40, 0, 5},  // to the sentence's start
        {u"One. Two three", 0, 40, 40, 0},
        {u"One. Two three", 0, 44, 0, 5},
        {u"One. Two", 8, 44, 44, 8},
        {u"abc", 1, 99, 0, 1},
    };
    for (const Case &t_case : t_cases)
    {
        // A new paragraph for each case keeps one case's caret out of the next.
        auto t_paragraph = MakeParagraph(t_case.text);
        t_paragraph->setFocusedIndex(t_case.caret);
        EXPECT_EQ(t_paragraph->moveFocus(t_case.code, true), t_case.answer)
            << "code " << t_case.code << " at " << t_case.caret;
        EXPECT_EQ(t_paragraph->getFocusedIndex(), t_case.caret_after)
            << "code " << t_case.code << " at " << t_case.caret;
    }
}

TEST(ParagraphCaret, VisualMovesFollowTheRunDirection)
{
    // Without a field the movement is visual; a right-to-left run turns
    // left into forward.
    auto t_paragraph = MakeParagraph(u"abcdef", {3});
    // The cut at 3 gives runs [0, 3) and [3, 6); just the second becomes right-to-left.
    RunAt(*t_paragraph, 1)->setLevel(1);
    t_paragraph->setFocusedIndex(4);
    // Inside the right-to-left run, 23 raises the index from 4 to 5 and 28 brings it back.
    EXPECT_EQ(t_paragraph->moveFocus(23, false), 0u);
    EXPECT_EQ(t_paragraph->getFocusedIndex(), 5u);
    EXPECT_EQ(t_paragraph->moveFocus(28, false), 0u);
    EXPECT_EQ(t_paragraph->getFocusedIndex(), 4u);
    // In the first run, whose level was not changed, the same 28 goes forward, from 1 to 2.
    t_paragraph->setFocusedIndex(1);
    EXPECT_EQ(t_paragraph->moveFocus(28, false), 0u);
    EXPECT_EQ(t_paragraph->getFocusedIndex(), 2u);
}

TEST(ParagraphDelete, KeyCommandsRemoveTheirRangeAndKeepACopy)
{
    struct Case
    {
        const char16_t *text;
        uint32_t caret;
        uint32_t code;
        // -1 means there was nothing to delete before the caret and 1 nothing after it, so the
        // caller may turn to the neighbour on that side; 0 means text was removed.
        int32_t answer;
        const char16_t *left;
        const char16_t *removed;
    };
    // A word deletion takes the spaces the move passes over: backward from 9 in "one two  "
    // removes "two  ", and forward from 3 in "one two" removes " two".
    const Case t_cases[] = {
        {u"abc", 0, 1, -1, u"abc", nullptr},
        {u"abc", 3, 4, 1, u"abc", nullptr},
        {u"abc", 3, 9, 1, u"abc", nullptr},
        {u"abc", 2, 1, 0, u"ac", u"b"},
        {u"abc", 1, 4, 0, u"ac", u"b"},
        {u"one two", 7, 3, 0, u"one ", u"two"},
        {u"one two  ", 9, 3, 0, u"one ", u"two  "},
        {u"one two", 0, 5, 0, u" two", u"one"},
        {u"one two", 3, 5, 0, u"one", u" two"},
        {u"one two", 2, 9, 0, u"on", u"e two"},
        {u"one two", 5, 6, 0, u"wo", u"one t"},
        // e and a combining acute: only the accent goes.
        {u"e\u0301x", 2, 2, 0, u"ex", u"\u0301"},
        // A precomposed letter is decomposed first.
        {u"\u00e9x", 1, 2, 0, u"ex", u"\u0301"},
    };
    for (const Case &t_case : t_cases)
    {
        auto t_paragraph = MakeParagraph(t_case.text);
        t_paragraph->setFocusedIndex(t_case.caret);
        // Must start null, since a command that deletes nothing is expected to leave it so. A copy
        // that is handed back belongs to the caller.
        TQParagraph *t_copy = nullptr;
        EXPECT_EQ(t_paragraph->deleteByKey(t_case.code, t_copy), t_case.answer) << "code " << t_case.code;
        EXPECT_EQ(t_paragraph->getText(), std::u16string(t_case.left)) << "code " << t_case.code;
        if (t_case.removed == nullptr)
            EXPECT_EQ(t_copy, nullptr);
        else
        {
            ASSERT_NE(t_copy, nullptr);
            EXPECT_EQ(t_copy->getText(), std::u16string(t_case.removed)) << "code " << t_case.code;
            // The last run must end where the shortened text ends, or later lookups would use
            // ranges beyond it.
            EXPECT_EQ(RunRanges(*t_paragraph).back().second, int32_t(t_paragraph->getText().size()));
        }
        delete t_copy;
    }
}

TEST(ParagraphRuns, LinkExtentsFollowTheSameLinkText)
{
    auto t_paragraph = MakeParagraph(u"aabbccdd", {2, 4, 6});
    TQNameRef t_one = fieldtest::Name("one"), t_two = fieldtest::Name("two");
    // Runs 0 and 1 share one link text, run 2 has another, and run 3 stays plain.
    for (size_t i : {0u, 1u, 2u})
    {
        RunAt(*t_paragraph, i)->setTextStyle(0x4055);
        RunAt(*t_paragraph, i)->setLinkText(i == 2 ? t_two : t_one);
    }
    int32_t t_index = -1;
    // The search goes back over runs with an equal link text, so run 1 leads to run 0 and index 0.
    // The end found from run 0 is 4, one past run 1.
    EXPECT_EQ(t_paragraph->getLinkStart(RunAt(*t_paragraph, 1), t_index), RunAt(*t_paragraph, 0));
    EXPECT_EQ(t_index, 0);
    EXPECT_EQ(t_paragraph->getLinkEnd(RunAt(*t_paragraph, 0), t_index), RunAt(*t_paragraph, 1));
    EXPECT_EQ(t_index, 4);
    // The neighbouring link has another text, so this one starts and ends in the same run.
    EXPECT_EQ(t_paragraph->getLinkStart(RunAt(*t_paragraph, 2), t_index), RunAt(*t_paragraph, 2));
    EXPECT_EQ(t_index, 4);
    EXPECT_EQ(t_paragraph->getLinkEnd(RunAt(*t_paragraph, 2), t_index), RunAt(*t_paragraph, 2));
    EXPECT_EQ(t_index, 6);
    EXPECT_EQ(t_paragraph->getLinkTextAt(5), t_two);
    // The range 1 to 5 cuts into runs 0 and 2, yet a run is marked whole: positions 0 and 5 read
    // as visited too. Run 3 starts at 6 and is untouched.
    t_paragraph->setVisited(1, 5, true);
    EXPECT_TRUE(t_paragraph->getLinkVisitedAt(0));
    EXPECT_TRUE(t_paragraph->getLinkVisitedAt(5));
    EXPECT_FALSE(t_paragraph->getLinkVisitedAt(7));
    // These drop the test's own references to the names.
    TQValueRelease(t_one);
    TQValueRelease(t_two);
}

TEST(ParagraphRuns, UniformFlagsAndFlaggedRanges)
{
    auto t_paragraph = MakeParagraph(u"aabbccdd", {2, 4, 6});
    // Flagging runs 1 and 2 makes [2, 6) one flagged stretch across two runs.
    RunAt(*t_paragraph, 1)->setFlag(kTQTextBlockFlagFlagged, true);
    RunAt(*t_paragraph, 2)->setFlag(kTQTextBlockFlagFlagged, true);
    bool t_value = false;
    EXPECT_TRUE(t_paragraph->getUniformFlag(kTQTextBlockFlagFlagged, 2, 6, t_value));
    EXPECT_TRUE(t_value);
    // From 1 the range takes in part of the unflagged first run, so there is no single value to
    // report.
    EXPECT_FALSE(t_paragraph->getUniformFlag(kTQTextBlockFlagFlagged, 1, 6, t_value));
    // An empty range at a run's start is the run before it's.
    EXPECT_TRUE(t_paragraph->getUniformFlag(kTQTextBlockFlagFlagged, 2, 2, t_value));
    EXPECT_FALSE(t_value);
    EXPECT_TRUE(t_paragraph->getUniformFlag(kTQTextBlockFlagFlagged, 6, 6, t_value));
    // Position 6 starts the unflagged last run, but the answer comes from [4, 6).
    EXPECT_TRUE(t_value);

    std::vector<TQFlaggedRange> t_ranges;
    // The two flagged runs come back as one range, counted from 1 and moved by the offset 10:
    // first is 2 + 10 + 1 = 13, last is 6 + 10 = 16.
    t_paragraph->getFlaggedRanges(0, 8, 10, 0, t_ranges);
    ASSERT_EQ(t_ranges.size(), 1u);
    EXPECT_EQ(t_ranges[0].first, 13);
    EXPECT_EQ(t_ranges[0].last, 16);
    t_ranges.clear();
    // The flagged stretch is clipped to the range asked for, [3, 5), which counted from 1 is
    // characters 4 to 5.
    t_paragraph->getFlaggedRanges(3, 5, 0, 0, t_ranges);
    ASSERT_EQ(t_ranges.size(), 1u);
    EXPECT_EQ(t_ranges[0].first, 4);
    EXPECT_EQ(t_ranges[0].last, 5);
}

// Logs visits as text, "P" for the paragraph and the start index for a run, and gives preset
// answers so a case can stop the walk at a chosen point.
class Recorder : public TQObjectVisitor
{
public:
    bool onParagraph(TQParagraph *) override
    {
        order += "P";
        return paragraph_answer;
    }
    bool onTextBlock(TQTextBlock *block) override
    {
        order += std::to_string(block->getIndex());
        // Run indexes are never negative here, so the default -1 stops nowhere.
        return block->getIndex() != stop_at;
    }
    std::string order;
    bool paragraph_answer = true;
    int32_t stop_at = -1;
};

TEST(ParagraphVisit, TheParagraphThenItsRunsOrRunsFirstInPostOrder)
{
    auto t_paragraph = MakeParagraph(u"aabbcc", {2, 4});
    struct Case
    {
        uint32_t options;
        bool paragraph_answer;
        int32_t stop_at;
        const char *order;
        bool result;
    };
    // In the default order a false answer ends the visit and is the result. In post order a
    // stopped run skips the runs left, but the paragraph is still visited and its answer alone is
    // the result, as "02P" with true shows.
    const Case t_cases[] = {
        {0, true, -1, "P024", true},
        {0, false, -1, "P", false},
        {0, true, 2, "P02", false},
        {kTQVisitPostOrder, true, -1, "024P", true},
        {kTQVisitPostOrder, false, -1, "024P", false},
        {kTQVisitPostOrder, true, 2, "02P", true},
    };
    for (const Case &t_case : t_cases)
    {
        Recorder t_recorder;
        t_recorder.paragraph_answer = t_case.paragraph_answer;
        t_recorder.stop_at = t_case.stop_at;
        EXPECT_EQ(t_paragraph->visit(t_case.options, 0, &t_recorder), t_case.result) << t_case.order;
        EXPECT_EQ(t_recorder.order, t_case.order);
    }
}

TEST(ParagraphRange, ReplaceRangeLinksTheRingInWithTheTailAfterIt)
{
    // "abcdef" with [2, 4) replaced by "X" / "Y": ab X, Yef.
    TQParagraph *t_ring = nullptr;
    auto t_x = MakeParagraph(u"X");
    auto t_y = MakeParagraph(u"Y");
    // Releasing hands the paragraphs to the ring, which is freed as a whole further down.
    t_x.release()->appendToList(t_ring);
    t_y.release()->appendToList(t_ring);
    TQParagraph *t_first = MakeParagraph(u"abcdef").release();
    // False means the paragraph itself stays, here holding "ab".
    EXPECT_FALSE(t_first->replaceRange(2, 4, t_ring));
    std::vector<std::u16string> t_texts;
    TQParagraph *t_paragraph = t_first;
    // A ring has no null end, so the walk runs until it is back at the start.
    do
    {
        t_texts.push_back(t_paragraph->getText());
        t_paragraph = t_paragraph->nextParagraph();
    } while (t_paragraph != t_first);
    EXPECT_EQ(t_texts, (std::vector<std::u16string>{u"ab", u"X", u"Y", u"ef"}));
    TQParagraphFreeRing(t_first);

    // An emptied paragraph alone gives way to the ring.
    TQParagraph *t_only = MakeParagraph(u"abc").release();
    TQParagraph *t_new = MakeParagraph(u"Z").release();
    // True means the old paragraph is no longer there to use: from here the test handles and
    // deletes t_new alone.
    EXPECT_TRUE(t_only->replaceRange(0, 3, t_new));
    EXPECT_EQ(t_new->nextParagraph(), t_new);
    delete t_new;
}

TEST(ParagraphText, BreaksWordsAndDirection)
{
    // The answer is the index just past the break: the newline at 2 gives 3.
    EXPECT_EQ(TQParagraph::findParagraphBreak(u"ab\ncd", 0), 3);
    EXPECT_EQ(TQParagraph::findParagraphBreak(u"ab\ncd", 3), kTQParagraphNoIndex);
    EXPECT_EQ(TQParagraph::findParagraphBreak(u"a\u2029", 0), 2);
    // A surrogate pair is stepped over whole.
    EXPECT_EQ(TQParagraph::findParagraphBreak(u"\U0001F600\n", 0), 3);
    EXPECT_TRUE(TQParagraph::isSoftLineBreak(0x0B));
    EXPECT_TRUE(TQParagraph::isSoftLineBreak(0x2028));
    EXPECT_FALSE(TQParagraph::isSoftLineBreak(0x0A));
    EXPECT_TRUE(TQParagraph::isPunctuation(u','));
    EXPECT_FALSE(TQParagraph::isPunctuation(u'a'));
    auto t_paragraph = MakeParagraph(u"one two");
    EXPECT_EQ(t_paragraph->nextWord(0), 3);
    EXPECT_EQ(t_paragraph->previousWord(7), 4);
    // At either edge of the text the word moves stay where they are.
    EXPECT_EQ(t_paragraph->nextWord(7), 7);
    EXPECT_EQ(t_paragraph->previousWord(0), 0);
    // Digits and spaces have no strong direction, so the Hebrew letter decides and gives 1; a
    // Latin letter first gives 0.
    EXPECT_EQ(MakeParagraph(u"12 \u05d0b")->getFirstStrongDirection(0), 1);
    EXPECT_EQ(MakeParagraph(u"ab \u05d0")->getFirstStrongDirection(0), 0);
}

}  // namespace
