// Segments of laid-out lines: where their content sits in the column, the
// visual order of their runs, and where they break.
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/line.h"

#include <string>
#include <vector>

namespace
{

using fieldtest::MakeParagraph;
using fieldtest::RunAt;

// Drives a paragraph's runs through a line segment and checks where the segment puts them. The
// first two tests assign run widths and levels by hand, so alignment and reordering are plain
// arithmetic. The fitting tests open the paragraph in the fixture's real font, measure a prefix of
// the text, offer the segment roughly that much room, and read the break from the offsets of the
// runs on both lines. Those tests release the line and its segments first, and then close the
// paragraph they point into.
struct EdgeCase
{
    uint8_t alignment;
    bool grid;
    // Content width, set against a column 100 wide, so 150 is the overflowing case.
    float width;
    float left;
    float right;
};

TEST(LineSegment, ContentEdgesTable)
{
    // Column [10, 110]; with grid lines the padding is 4.
    const EdgeCase kCases[] = {
        {kTQLineSegmentAlignLeft, false, 40, 10, 50},
        {kTQLineSegmentAlignLeft, true, 40, 14, 54},
        {kTQLineSegmentAlignLeft, true, 150, 14, 106},
        {kTQLineSegmentAlignJustify, false, 40, 10, 50},
        {kTQLineSegmentAlignCenter, false, 40, 40, 80},
        {kTQLineSegmentAlignCenter, true, 40, 40, 80},
        // Wider than the column: left of L without grid, at L + p with it.
        {kTQLineSegmentAlignCenter, false, 150, -15, 135},
        {kTQLineSegmentAlignCenter, true, 150, 14, 106},
        {kTQLineSegmentAlignRight, false, 40, 70, 110},
        {kTQLineSegmentAlignRight, true, 40, 66, 106},
        {kTQLineSegmentAlignRight, true, 150, 14, 106},
        {7, false, 40, 0, 0},
    };
    // Centring 40 in the column gives 10 + (100 - 40) / 2 = 40, and 150 gives 10 - 25 = -15. With
    // the grid the usable span is [14, 106]: right alignment gives 106 - 40 = 66, and content of
    // 150 is cut to that span. Alignment 7 matches no named value, and both edges come out 0.
    for (const EdgeCase &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "alignment " << int(t_case.alignment) << " grid " << t_case.grid
                                          << " width " << t_case.width);
        auto t_paragraph = MakeParagraph(u"text");
        if (t_case.grid)
        {
            t_paragraph->setVGrid(true);
            t_paragraph->setPadding(4);
        }
        TQLine t_line(t_paragraph.get());
        TQLineSegment t_segment(&t_line);
        EXPECT_EQ(t_segment.getInset(), t_case.grid ? 4 : 0);
        TQTextBlock *t_block = t_paragraph->getBlocks();
        // The width is forced on the run, so no font is needed and the expected edges are exact.
        t_block->setWidth(t_case.width);
        t_segment.setBlocks(t_block, t_block);
        t_segment.setExtent(10, 110);
        t_segment.setAlignment(t_case.alignment);
        EXPECT_FLOAT_EQ(t_segment.getContentLeft(), t_case.left);
        EXPECT_FLOAT_EQ(t_segment.getContentRight(), t_case.right);
    }
}

struct ReorderCase
{
    // Levels in logical order, one for each of the four runs; odd levels read right to left.
    std::vector<uint8_t> levels;
    // Logical positions of the runs, left to right.
    std::vector<size_t> visual;
};

TEST(LineSegment, ReorderByLevelsTable)
{
    // Runs are reversed from the highest level down. For levels 1, 2, 2, 1 the inner pair turns
    // first, giving 0, 2, 1, 3, and then the whole line turns, giving 3, 1, 2, 0.
    const ReorderCase kCases[] = {
        {{0, 0, 0, 0}, {0, 1, 2, 3}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 1, 1, 1}, {3, 2, 1, 0}},
        // Even levels inside even text are reversed twice.
        {{0, 2, 2, 0}, {0, 1, 2, 3}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
    };
    // All widths differ, so a run in the wrong place also shifts the positions after it.
    const float kWidths[] = {10, 20, 30, 40};
    for (const ReorderCase &t_case : kCases)
    {
        // Three cuts in four characters make four runs of one character each.
        auto t_paragraph = MakeParagraph(u"abcd", {1, 2, 3});
        TQLine t_line(t_paragraph.get());
        TQLineSegment t_segment(&t_line);
        for (size_t i = 0; i < 4; i++)
        {
            RunAt(*t_paragraph, i)->setLevel(t_case.levels[i]);
            RunAt(*t_paragraph, i)->setWidth(kWidths[i]);
        }
        t_segment.setBlocks(RunAt(*t_paragraph, 0), RunAt(*t_paragraph, 3));
        t_segment.reorder();
        // Left edge of the current visual slot. For levels 0, 1, 1, 0, run 0 sits at 0, run 2 ends
        // at 10 + 30 = 40, run 1 ends at 40 + 20 = 60, and run 3 starts at 60.
        float x = 0;
        for (size_t v = 0; v < 4; v++)
        {
            SCOPED_TRACE(::testing::Message() << "levels " << int(t_case.levels[1]) << " visual " << v);
            TQTextBlock *t_block = RunAt(*t_paragraph, t_case.visual[v]);
            EXPECT_EQ(t_block->getVisualIndex(), v);
            EXPECT_EQ(t_block->getSegment(), &t_segment);
            // Right-to-left runs are placed by their right end.
            bool t_rtl = (t_block->getLevel() & 1) != 0;
            EXPECT_FLOAT_EQ(t_block->getX(), t_rtl ? x + t_block->getWidth() : x);
            x += t_block->getWidth();
        }
        EXPECT_EQ(t_segment.getFirstVisualBlock(), RunAt(*t_paragraph, t_case.visual[0]));
        EXPECT_EQ(t_segment.getLastVisualBlock(), RunAt(*t_paragraph, t_case.visual[3]));
        EXPECT_FLOAT_EQ(t_segment.getWidth(), 100);
    }
}

class SegmentFit : public OpenFieldFixture
{
protected:
    std::unique_ptr<TQParagraph> Open(const std::u16string &text, std::vector<int32_t> cuts = {})
    {
        return OpenParagraph(text, std::move(cuts));
    }
    // Undoes Open in reverse order, while the field that is the paragraph's parent still exists.
    void Close(TQParagraph &paragraph)
    {
        paragraph.close();
        paragraph.setParent(nullptr);
    }
    // Measures from the first run, so call it before fitting, which may split that run.
    float Width(TQParagraph &paragraph, int32_t start, int32_t count)
    {
        return paragraph.getBlocks()->measureRange(start, count);
    }

    // The line over the paragraph's runs as one segment, fitted.
    struct Fitted
    {
        TQLine *line;
        TQLineSegment *segment;
        TQLine *next;
    };
    // The result holds raw pointers and must go to Free. The next line is null when nothing had to
    // move down.
    Fitted FitAll(TQParagraph &paragraph, float available)
    {
        TQLine *t_line = new TQLine(&paragraph);
        TQLineSegment *t_segment = new TQLineSegment(t_line);
        TQTextBlock *t_first = paragraph.getBlocks();
        // The runs form a ring, so the one before the first is the last; with a single run both
        // ends are the same block.
        t_segment->setBlocks(t_first, t_first->prevBlock());
        t_line->setSegments(t_segment, t_segment);
        return {t_line, t_segment, t_segment->fit(available)};
    }
    void Free(Fitted &fitted)
    {
        TQLineSegment *t_segment = fitted.segment;
        // The segments form a ring too. The loop ends because deleting a segment unlinks it, until
        // the head is its own neighbour.
        while (t_segment->nextSegment() != t_segment)
            delete t_segment->nextSegment();
        delete t_segment;
        // May be null, which delete accepts.
        delete fitted.next;
        delete fitted.line;
    }

};

TEST_F(SegmentFit, BreaksAtTheLastSpaceThatFitsAndKeepsTheSpaces)
{
    auto t_paragraph = Open(u"aaa   bbb");
    float t_head = Width(*t_paragraph, 0, 4);
    // A zero measurement would mean the font is not working and would make the break below
    // meaningless.
    ASSERT_GT(t_head, 0);
    // Room for "aaa" and one space, with one unit to spare so that rounding cannot decide the
    // result. The other two spaces overflow, yet the break comes at 6, after all three.
    Fitted t_fitted = FitAll(*t_paragraph, t_head + 1);
    ASSERT_NE(t_fitted.next, nullptr);
    // The spaces stay on the upper line, wider than the width though they are.
    EXPECT_EQ(t_fitted.segment->getLastBlock()->getEnd(), 6);
    EXPECT_EQ(t_fitted.line->getLastSegment(), t_fitted.segment);
    EXPECT_EQ(t_fitted.line->getLastBlock(), t_fitted.segment->getLastBlock());
    TQLineSegment *t_rest = t_fitted.next->getFirstSegment();
    ASSERT_NE(t_rest, nullptr);
    EXPECT_NE(t_rest, t_fitted.segment);
    EXPECT_EQ(t_rest->getLine(), t_fitted.next);
    EXPECT_EQ(t_rest->getFirstBlock()->getIndex(), 6);
    EXPECT_EQ(t_rest->getLastBlock()->getEnd(), 9);
    EXPECT_EQ(t_fitted.next->getFirstBlock(), t_rest->getFirstBlock());
    // The moved run must point back to its new segment, not to the one it was split from.
    EXPECT_EQ(t_rest->getFirstBlock()->getSegment(), t_rest);
    Free(t_fitted);
    Close(*t_paragraph);
}

TEST_F(SegmentFit, TrailingSpacesNeverStartALine)
{
    auto t_paragraph = Open(u"aaa bbb     ");
    // The width covers the seven characters up to the last "b"; the five spaces after it overflow
    // without causing a break.
    Fitted t_fitted = FitAll(*t_paragraph, Width(*t_paragraph, 0, 7) + 1);
    EXPECT_EQ(t_fitted.next, nullptr);
    EXPECT_EQ(t_fitted.segment->getLastBlock()->getEnd(), 12);
    Free(t_fitted);
    Close(*t_paragraph);
}

TEST_F(SegmentFit, BreaksAcrossRunsAtTheRightRun)
{
    // Runs "aa", "a b", "bb": the break falls inside the middle run.
    auto t_paragraph = Open(u"aaa bbb", {2, 5});
    // The room ends after "aaa ", at offset 4, so the middle run, covering 2 to 5, has to be split
    // there.
    Fitted t_fitted = FitAll(*t_paragraph, Width(*t_paragraph, 0, 4) + 1);
    ASSERT_NE(t_fitted.next, nullptr);
    EXPECT_EQ(t_fitted.segment->getLastBlock()->getEnd(), 4);
    EXPECT_EQ(t_fitted.next->getFirstBlock()->getIndex(), 4);
    EXPECT_EQ(t_fitted.next->getLastBlock()->getEnd(), 7);
    Free(t_fitted);
    Close(*t_paragraph);
}

TEST_F(SegmentFit, AVerticalTabBreaksRightAfterItWhenMoreWouldFit)
{
    auto t_paragraph = Open(u"ab\vcd ef");
    // The width is ample, so the tab at offset 2 is the sole reason to break, and the upper line
    // ends at 3.
    Fitted t_fitted = FitAll(*t_paragraph, 10000);
    ASSERT_NE(t_fitted.next, nullptr);
    EXPECT_EQ(t_fitted.segment->getLastBlock()->getEnd(), 3);
    EXPECT_EQ(t_fitted.next->getFirstBlock()->getIndex(), 3);
    Free(t_fitted);
    Close(*t_paragraph);
}

TEST_F(SegmentFit, ASegmentThatFitsGivesNoLine)
{
    struct Case
    {
        std::u16string text;
        std::vector<int32_t> cuts;
    };
    // The cuts at 3 and 8 fall inside words, showing that a run boundary is not a place to break.
    // The empty text still has a run, which ends at 0.
    const Case kCases[] = {{u"hello world", {}}, {u"hello world", {3, 8}}, {u"", {}}, {u"unbreakable", {}}};
    for (const Case &t_case : kCases)
    {
        auto t_paragraph = Open(t_case.text, t_case.cuts);
        // A single word too wide for the width has nowhere to break either.
        float t_available = t_case.text == u"unbreakable" ? 5 : 10000;
        Fitted t_fitted = FitAll(*t_paragraph, t_available);
        EXPECT_EQ(t_fitted.next, nullptr);
        EXPECT_EQ(t_fitted.segment->getLastBlock()->getEnd(), int32_t(t_case.text.size()));
        EXPECT_EQ(t_fitted.line->getLastSegment(), t_fitted.segment);
        Free(t_fitted);
        Close(*t_paragraph);
    }
}

}  // namespace
