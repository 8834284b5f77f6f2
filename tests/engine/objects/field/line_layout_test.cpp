// Lines of a paragraph: segments at tab stops, wrapping, alignment, mirrored
// columns, extents and repaint tracking, with DejaVu Sans measured by the
// font layer.
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line-segment.h"
#include "engine/objects/field/line.h"
#include "engine/render/graphics-context.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using fieldtest::MakeParagraph;

// Lays out single paragraphs of an open field and checks the lines, segments, runs and extents
// that result. SetLayoutWidth sets the wrap width through the field's rectangle, Open makes a
// paragraph with its runs cut where the test wants them, and a layout has to come before the lines
// are read. Expected positions mostly derive from widths measured in the same font, so they do not
// depend on exact glyph sizes. The fixture also serves tests that draw segments into a pixel
// buffer, place carets and step between runs.
class LineLayout : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        // Wide enough to keep the short texts on one line unless a test narrows it.
        SetLayoutWidth(400);
    }
    void TearDown() override
    {
        // The paragraphs were opened against the field, so they go before the base fixture is torn
        // down.
        paragraphs.clear();
        OpenFieldFixture::TearDown();
    }

    // The rectangle that gives paragraphs this wrap width.
    void SetLayoutWidth(int32_t width)
    {
        TQRectangle t_rect = field->getRect();
        // How much the field takes off its rectangle is found by trying a width of 1000. If the
        // layout width is then 990, a wrap width of 400 needs a rectangle of 400 + 1000 - 990 =
        // 410.
        t_rect.width = 1000;
        field->setRect(t_rect);
        t_rect.width = uint16_t(width + 1000 - field->getLayoutWidth());
        field->setRect(t_rect);
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_EQ(field->getLayoutWidth(), width);
    }
    TQParagraph *Open(const std::u16string &text, std::vector<int32_t> cuts = {})
    {
        // The fixture owns the paragraph. Opening more of them may move the owning pointers but
        // not the paragraphs, so earlier results stay valid until TearDown.
        paragraphs.push_back(OpenParagraph(text, std::move(cuts)));
        return paragraphs.back().get();
    }
    float Width(const std::u16string &text)
    {
        TQParagraph *t_paragraph = Open(text);
        // Measures the first run, which holds the whole text because no cuts are given and nothing
        // has been laid out yet.
        return t_paragraph->getBlocks()->measureRange(0, int32_t(text.size()));
    }
    struct Column
    {
        int16_t left;
        int16_t right;
        // Lets whole vectors of columns be compared in one expectation.
        bool operator==(const Column &) const = default;
    };
    static std::vector<Column> Columns(const TQLine &line)
    {
        std::vector<Column> t_columns;
        // The end is recognised by the line's last segment, not by a null link, so the loop has no
        // condition and tests after taking each column.
        for (TQLineSegment *t_segment = line.getFirstSegment();; t_segment = t_segment->nextSegment())
        {
            t_columns.push_back({t_segment->getLeft(), t_segment->getRight()});
            if (t_segment == line.getLastSegment())
                break;
        }
        return t_columns;
    }
    static std::vector<std::u16string> LineTexts(TQParagraph &paragraph)
    {
        std::vector<std::u16string> t_texts;
        TQLine *t_first = paragraph.getLines();
        // The lines are a ring: the step that would return to the first line gives null instead. A
        // paragraph without lines gives an empty result.
        for (TQLine *t_line = t_first; t_line != nullptr;)
        {
            int32_t t_start = 0, t_length = 0;
            t_line->getRange(t_start, t_length);
            t_texts.push_back(paragraph.getText().substr(size_t(t_start), size_t(t_length)));
            t_line = t_line->nextLine() != t_first ? t_line->nextLine() : nullptr;
        }
        return t_texts;
    }

    std::vector<std::unique_ptr<TQParagraph>> paragraphs;
};

TEST_F(LineLayout, TabSegmentsSitAtTheirStops)
{
    // The last column ends at its rounded-up text width. With b narrower than 50 it stays between
    // the stops at 50 and 100, as the expected columns assume.
    int32_t b = int32_t(std::ceil(Width(u"b")));
    ASSERT_LT(b, 50);
    struct Case
    {
        const char *name;
        std::u16string text;
        std::vector<uint16_t> stops;
        std::vector<int32_t> aligns;
        std::vector<Column> columns;
    };
    // With the single stop at 50, the second tab of the second case runs to 100, and the empty
    // text after it still makes a segment, from 100 to 100.
    const Case kCases[] = {
        {"two stops", u"a\tb", {50, 100}, {}, {{0, 50}, {50, int16_t(50 + b)}}},
        // Beyond the single stop the stops go on at its own step.
        {"one stop", u"a\tb\t", {50}, {}, {{0, 50}, {50, 100}, {100, 100}}},
        {"ends with a tab", u"a\t", {50}, {}, {{0, 50}, {50, 50}}},
        // A right-aligned last column takes the whole column.
        {"right last", u"a\tb", {50, 100}, {0, 2}, {{0, 50}, {50, 100}}},
        {"no tabs", u"ab", {50}, {}, {{0, int16_t(std::ceil(Width(u"ab")))}}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        TQParagraph *t_paragraph = Open(t_case.text);
        t_paragraph->setTabStops(t_case.stops.data(), uint16_t(t_case.stops.size()));
        // The other cases keep the default alignment.
        if (!t_case.aligns.empty())
            t_paragraph->setTabAlign(t_case.aligns.data(), uint16_t(t_case.aligns.size()));
        t_paragraph->layout(true);
        ASSERT_EQ(t_paragraph->getLineCount(), 1u);
        const TQLine &t_line = *t_paragraph->getLines();
        EXPECT_EQ(Columns(t_line), t_case.columns);
        // The line is as wide as the right edge of its last column.
        EXPECT_EQ(t_line.getWidthCeil(), t_case.columns.back().right);
    }
}

TEST_F(LineLayout, DefaultStopIsEightSpacesOr64WhenClosed)
{
    TQParagraph *t_paragraph = Open(u"a\tb");
    int32_t t_space = field->getSpaceWidth();
    ASSERT_GT(t_space, 0);
    // Without stops of its own the paragraph derives one from the width of a space in the field's
    // font.
    EXPECT_EQ(t_paragraph->nextTabStop(1, 1), 8 * t_space);
    t_paragraph->layout(true);
    EXPECT_EQ(t_paragraph->getLines()->getFirstSegment()->getRight(), 8 * t_space);

    auto t_unopened = MakeParagraph(u"a\tb");
    TQField t_closed;
    t_unopened->setParent(&t_closed);
    EXPECT_EQ(t_unopened->nextTabStop(1, 1), 64);
    // The field was declared after the paragraph and is destroyed first, so the paragraph is
    // detached before its parent goes away.
    t_unopened->setParent(nullptr);
}

TEST_F(LineLayout, RightToLeftFieldsMirrorTheColumns)
{
    field->setTextDirection(1);
    TQParagraph *t_paragraph = Open(u"a\tb");
    const uint16_t kStops[] = {50, 100};
    t_paragraph->setTabStops(kStops, 2);
    t_paragraph->layout(true);
    const TQLine &t_line = *t_paragraph->getLines();
    int32_t b = int32_t(std::ceil(Width(u"b")));
    // Columns are counted from the right edge. If b were 8 wide the line would be 58: the first
    // column from 8 to 58, the second from 0 to 8.
    int16_t t_width = int16_t(t_line.getWidth());
    // The first column is at the right.
    EXPECT_EQ(Columns(t_line), (std::vector<Column>{{int16_t(t_width - 50), t_width},
                                                    {int16_t(t_line.getWidth() - float(50 + b)),
                                                     int16_t(t_line.getWidth() - 50)}}));
    EXPECT_EQ(t_line.getFirstSegment()->getAlignment(), kTQLineSegmentAlignRight);
    field->setTextDirection(-1);
}

TEST_F(LineLayout, AlignmentOffsetsInsideTheWrapWidth)
{
    // An odd width makes the rounding visible: 101 - 40 leaves 61 pixels free, half of that is
    // 30.5, and the centred offset is cut to 30.
    SetLayoutWidth(101);
    struct Case
    {
        uint32_t flag;
        int16_t offset;
    };
    // A 40-pixel line: "x" then a tab to the stop at 40.
    const Case kCases[] = {{0, 0}, {0x200, 30}, {0x400, 61}, {0x600, 0}};
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.flag);
        // Setting a flag adds its bits, so the old alignment is cleared first; otherwise 0x200
        // followed by 0x400 would leave 0x600.
        field->setFlag(false, kTQFieldFlagAlignMask);
        field->setFlag(true, t_case.flag);
        TQParagraph *t_paragraph = Open(u"x\t");
        const uint16_t kStop = 40;
        t_paragraph->setTabStops(&kStop, 1);
        t_paragraph->layout(true);
        EXPECT_EQ(t_paragraph->getLines()->getWidth(), 40);
        EXPECT_EQ(t_paragraph->getLines()->getAlignOffset(), t_case.offset);
    }
    field->setFlag(false, kTQFieldFlagAlignMask);
}

TEST_F(LineLayout, GridParagraphsNeverWrapAndTakeTheGridWidth)
{
    // Far narrower than the text, so any wrapping would show as a second line.
    SetLayoutWidth(30);
    TQParagraph *t_paragraph = Open(u"a long text that would wrap\tb");
    t_paragraph->setVGrid(true);
    const uint16_t kStops[] = {80, 80};
    t_paragraph->setTabStops(kStops, 2);
    t_paragraph->layout(true);
    EXPECT_EQ(t_paragraph->getLineCount(), 1u);
    // One pixel less than the stop at 80, and not the width of the text.
    EXPECT_EQ(t_paragraph->getLines()->getWidth(), 79);
    EXPECT_EQ(t_paragraph->getLines()->getAlignOffset(), 0);
}

TEST_F(LineLayout, WrappingKeepsSpacesOnTheUpperLine)
{
    struct Case
    {
        std::u16string text;
        std::vector<int32_t> cuts;
        // The text whose measured width sets the wrap width for the case.
        std::u16string fits;
        std::vector<std::u16string> lines;
    };
    // The cuts at 2, 5 and 9 fall inside words and must not change where lines break. All five
    // spaces stay on the upper line although just aaa fits, and a word wider than the line is kept
    // whole.
    const Case kCases[] = {
        {u"aaa bbb ccc", {}, u"aaa bbb", {u"aaa bbb ", u"ccc"}},
        {u"aaa bbb ccc", {2, 5, 9}, u"aaa bbb", {u"aaa bbb ", u"ccc"}},
        {u"aaa     bbb", {}, u"aaa", {u"aaa     ", u"bbb"}},
        {u"aaa bbb ccc", {}, u"aaa", {u"aaa ", u"bbb ", u"ccc"}},
        // A vertical tab ends the line right after it.
        {u"ab\vcd", {}, u"ab cd ef gh", {u"ab\v", u"cd"}},
        {u"word", {}, u"w", {u"word"}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.text.begin(), t_case.text.end()) + " in " +
                     std::string(t_case.fits.begin(), t_case.fits.end()));
        // Rounding up and adding a pixel keeps fractions of a pixel from deciding whether the text
        // fits.
        SetLayoutWidth(int32_t(std::ceil(Width(t_case.fits))) + 1);
        TQParagraph *t_paragraph = Open(t_case.text, t_case.cuts);
        t_paragraph->layout(true);
        EXPECT_EQ(LineTexts(*t_paragraph), t_case.lines);
    }
}

TEST_F(LineLayout, ExtentsOfTheLines)
{
    // An empty paragraph still has one line with a single segment, which gives it the height of
    // its font.
    TQParagraph *t_empty = Open(u"");
    t_empty->layout(true);
    ASSERT_EQ(t_empty->getLineCount(), 1u);
    const TQLine &t_line = *t_empty->getLines();
    EXPECT_EQ(t_line.getFirstSegment(), t_line.getLastSegment());
    float t_ascent = TQFontGetAscent(field->getFont()), t_descent = TQFontGetDescent(field->getFont());
    // Metrics only ever raise a line's, which start at 0: a negative
    // leading counts as none.
    float t_leading = std::max(TQFontGetLeading(field->getFont()), 0.0f);
    // The sum is rounded up once, not each metric by itself.
    int32_t t_line_height = int32_t(std::ceil(t_ascent + t_descent + t_leading));
    ASSERT_GT(t_line_height, 0);
    EXPECT_EQ(t_empty->getHeight(0), t_line_height);
    t_empty->setSpacing(4, 6);
    EXPECT_EQ(t_empty->getHeight(0), t_line_height + 10);
    // A height passed in replaces that of the line, and the spacing of 4 and 6 is still added: 20
    // + 10. Hiding the paragraph then drops the spacing as well.
    EXPECT_EQ(t_empty->getHeight(20), 20 + 10);
    t_empty->setHidden(true);
    EXPECT_EQ(t_empty->getHeight(0), 0);

    // A run shifted down 3 pixels: ascent 3 less, descent 3 more.
    SetLayoutWidth(int32_t(std::ceil(Width(u"aaaa"))) + 1);
    // The cut at 5 puts bb in a run of its own. The width holds aaaa, so that run is the whole
    // second line and its shift does not touch the first.
    TQParagraph *t_text = Open(u"aaaa bb", {5});
    fieldtest::RunAt(*t_text, 1)->setTextShift(3);
    t_text->layout(true);
    ASSERT_EQ(t_text->getLineCount(), 2u);
    const TQLine &t_second = *t_text->getLines()->nextLine();
    EXPECT_FLOAT_EQ(t_second.getAscent(), t_ascent - 3);
    EXPECT_FLOAT_EQ(t_second.getDescent(), t_descent + 3);
    // Each line is rounded up before the sum. The line of the empty paragraph has the same font
    // metrics as the unshifted first line here and supplies its height.
    EXPECT_EQ(t_text->getHeight(0), int32_t(std::ceil(t_line.getHeight())) + int32_t(std::ceil(t_second.getHeight())));
    t_text->setFirstIndent(5);
    t_text->layout(true);
    // The first indent widens the first line alone, so the paragraph is as wide as the larger of
    // the indented first line and the plain second one.
    EXPECT_EQ(t_text->getWidth(), std::max(t_text->getLines()->getWidthCeil() + 5,
                                           t_text->getLines()->nextLine()->getWidthCeil()));
    // The maxima come from different lines: the ascent from the unshifted first line, with its
    // leading, and the descent from the shifted second one.
    int32_t t_width = 0, t_max_ascent = 0, t_max_descent = 0;
    t_text->getMaxExtents(t_width, t_max_ascent, t_max_descent);
    EXPECT_EQ(t_width, t_text->getWidth());
    EXPECT_EQ(t_max_ascent, int32_t(std::ceil(t_ascent + t_leading)));
    EXPECT_EQ(t_max_descent, int32_t(std::ceil(t_descent + 3)));
}

TEST_F(LineLayout, LayoutIsRedoneOnlyAfterAChange)
{
    SetLayoutWidth(int32_t(std::ceil(Width(u"aaa bbb"))) + 1);
    TQParagraph *t_paragraph = Open(u"aaa bbb");
    EXPECT_FALSE(t_paragraph->layout(false, true) && t_paragraph->getLineCount() != 1);
    EXPECT_EQ(t_paragraph->getLineCount(), 1u);
    // Kept to show that a layout with nothing to do leaves the line objects in place instead of
    // building equal ones.
    TQLine *t_line = t_paragraph->getLines();
    EXPECT_FALSE(t_paragraph->layout(false, true));
    EXPECT_EQ(t_paragraph->getLines(), t_line);
    // Unchanged lines have nothing to repaint once cleared; marked ones do.
    t_paragraph->clearRepaint();
    EXPECT_EQ(t_paragraph->getLines()->getRepaintWidth(), 0);
    // Marking one character marks its whole line, so the repaint width is that of the line, or 1
    // for a line without width.
    t_paragraph->markRangeRepaint(1, 2);
    EXPECT_EQ(t_paragraph->getLines()->getRepaintWidth(), t_paragraph->getLines()->getWidthCeil() > 0
                                                              ? int32_t(t_paragraph->getLines()->getWidth())
                                                              : 1);
    // 7 is the end of the text, so the new word is typed after bbb, where it no longer fits.
    t_paragraph->setFocusedIndex(7);
    t_paragraph->insertText(u" ccc");
    EXPECT_TRUE(t_paragraph->getNeedsLayout());
    EXPECT_TRUE(t_paragraph->layout(false, true));
    EXPECT_EQ(LineTexts(*t_paragraph), (std::vector<std::u16string>{u"aaa bbb ", u"ccc"}));
    EXPECT_FALSE(t_paragraph->getNeedsLayout());
}

TEST_F(LineLayout, RightToLeftTextGetsItsOwnRunsAndOrder)
{
    // "ab " then three Hebrew letters: the Hebrew run is level 1.
    TQParagraph *t_paragraph = Open(u"ab \u05d0\u05d1\u05d2");
    t_paragraph->layout(true);
    std::vector<std::pair<int32_t, int32_t>> t_runs;
    std::vector<int> t_levels;
    // The paragraph was opened as one run; the layout has split it at the change of direction.
    TQTextBlock *t_block = t_paragraph->getBlocks();
    do
    {
        t_runs.emplace_back(t_block->getIndex(), t_block->getEnd());
        t_levels.push_back(t_block->getLevel());
        t_block = t_block->nextBlock();
    } while (t_block != t_paragraph->getBlocks());
    EXPECT_EQ(t_runs, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 6}}));
    EXPECT_EQ(t_levels, (std::vector<int>{0, 1}));
    // A right-to-left field puts the Latin run to the right of the Hebrew.
    field->setTextDirection(1);
    t_paragraph->layout(true);
    // With a right-to-left base the space between the scripts takes the base level 1 together with
    // the Hebrew. The Latin run therefore ends at 2 instead of 3, and it rises to level 2.
    TQTextBlock *t_latin = t_paragraph->getBlocks();
    EXPECT_EQ(t_latin->getEnd(), 2);
    EXPECT_EQ(t_latin->getLevel(), 2);
    const TQLineSegment *t_segment = t_paragraph->getLines()->getFirstSegment();
    EXPECT_EQ(t_segment->getLastVisualBlock(), t_latin);
    // The runs form a ring in text order, so the one before the head is the last, the Hebrew run;
    // on screen it comes first.
    EXPECT_EQ(t_segment->getFirstVisualBlock(), t_latin->prevBlock());
    EXPECT_EQ(t_latin->prevBlock()->getLevel(), 1);
    field->setTextDirection(-1);
}

}  // namespace

namespace
{

// A one-column line is measured only when its width is first asked for,
// and then agrees with the measured text; a narrow width still breaks it.
TEST_F(LineLayout, APlainLineTakesItsMeasuredWidthWhenAsked)
{
    const std::u16string kText = u"line 12345";
    float t_measured = Width(kText);
    TQParagraph *t_paragraph = Open(kText);
    t_paragraph->layout(true);
    ASSERT_EQ(t_paragraph->getLineCount(), 1u);
    TQLine *t_line = t_paragraph->getLines();
    // This has to be checked before any position is read, because the next call, getRight, is what
    // makes the line measure itself.
    EXPECT_TRUE(t_line->isWidthPending());
    EXPECT_EQ(t_line->getFirstSegment()->getRight(), int16_t(std::ceil(t_measured)));
    EXPECT_FALSE(t_line->isWidthPending());
    EXPECT_EQ(t_line->getWidth(), t_measured);
    // The paragraph adds its insets to the rounded-up width of the line.
    EXPECT_EQ(t_paragraph->getWidth(), int32_t(std::ceil(t_measured)) + t_paragraph->getLeftInset() +
                                           t_paragraph->getRightInset());

    // A little narrower than the text, so the line breaks after its space.
    SetLayoutWidth(int32_t(t_measured) - 1);
    t_paragraph->layout(true);
    EXPECT_EQ(LineTexts(*t_paragraph), (std::vector<std::u16string>{u"line ", u"12345"}));
}

TEST_F(LineLayout, TheFieldSumsItsParagraphs)
{
    ASSERT_TRUE(field->setPlainText(0, TQSTR("one\ntwo\nthree")));
    struct Case
    {
        bool fixed;
        int32_t line_height;
    };
    // The height a fixed line should get. The natural height is read from a laid out line further
    // down, and the cases then switch between the two.
    int32_t t_fixed = field->getEffectiveTextHeight();
    TQParagraph *t_first = field->getParagraphs();
    ASSERT_NE(t_first, nullptr);
    field->layoutAll(true);
    int32_t t_natural = int32_t(std::ceil(t_first->getLines()->getHeight()));
    for (const Case &t_case : {Case{true, t_fixed}, Case{false, t_natural}})
    {
        SCOPED_TRACE(t_case.fixed);
        field->setFlag(t_case.fixed, kTQFieldFlagFixedLineHeight);
        // Nothing but the flag has changed, and a layout that is not forced must still pick that
        // up.
        field->layoutAll(false);
        // Each of the three short paragraphs takes one line.
        EXPECT_EQ(field->getTextHeight(), 3 * t_case.line_height);
        EXPECT_EQ(field->getFixedHeight(), t_case.fixed ? t_fixed : 0);
        // In a ring of three, the head, its next and its previous paragraph are all there are.
        EXPECT_EQ(field->getTextWidth(), std::max({t_first->getWidth(), t_first->nextParagraph()->getWidth(),
                                                   t_first->prevParagraph()->getWidth()}));
    }
}

}  // namespace

namespace
{

// A column after a tab that starts beyond the width moves to a line of its
// own; the line it left must end before it.
TEST_F(LineLayout, LinesCoverTheTextInOrderAtAnyWidth)
{
    const uint16_t kStops[] = {30, 60};
    // From narrower than a letter to wide enough for everything, with the paragraph both open and
    // closed.
    for (int32_t t_width : {1, 2, 20, 40, 400})
        for (bool t_open : {true, false})
        {
            SCOPED_TRACE(::testing::Message() << "width " << t_width << " open " << t_open);
            SetLayoutWidth(t_width);
            // The cut at 1 lies inside the first word, so breaking also has to cope with a word
            // spread over two runs.
            TQParagraph *t_paragraph = Open(u"st card\tcell", {1});
            t_paragraph->setTabStops(kStops, 2);
            if (!t_open)
                t_paragraph->close();
            t_paragraph->layout(true);
            std::u16string t_joined;
            for (const std::u16string &t_line : LineTexts(*t_paragraph))
            {
                // Empty lines may stand before any text but not after some has been collected.
                EXPECT_FALSE(t_line.empty() && !t_joined.empty());
                t_joined += t_line;
            }
            // Equality rules out text that is lost between two lines as well as text that two
            // lines both claim.
            EXPECT_EQ(t_joined, t_paragraph->getText());
        }
}

}  // namespace

namespace
{

TEST_F(LineLayout, RepaintAreaCoversTheMarkedLines)
{
    // Each word gets its own line: characters 0 to 4, 5 to 9 and 10 to 13, with the spaces at the
    // line ends.
    SetLayoutWidth(int32_t(std::ceil(Width(u"aaaa"))) + 1);
    TQParagraph *t_paragraph = Open(u"aaaa bbbb cccc");
    t_paragraph->setSpacing(5, 7);
    t_paragraph->layout(true);
    ASSERT_EQ(t_paragraph->getLineCount(), 3u);
    const TQLine *t_first = t_paragraph->getLines();
    int32_t t_line_height = int32_t(std::ceil(t_first->getHeight()));
    int32_t t_widest = 0;
    // At the start the line equals the first one, so a widest value of 0 lets the loop in; once a
    // width has been found, coming back to the first line ends it.
    for (const TQLine *t_line = t_first; t_widest == 0 || t_line != t_first; t_line = t_line->nextLine())
        t_widest = std::max(t_widest, t_line->getRepaintWidth());

    struct Case
    {
        const char *name;
        // -1 leaves the marks of the fresh layout, -2 clears them all, and a value from 0 up
        // clears them and then marks the given range.
        int32_t from;
        int32_t to;
        TQRectangle rect;
    };
    // Character 6 is in the second line, so that area starts below the space of 5 and one line,
    // and it is one line high. Character 12 is in the third line, whose area also takes in the
    // space of 7 below the text.
    const Case kCases[] = {
        // Freshly laid out: everything, with the space above and below.
        {"all", -1, -1, {0, 0, uint16_t(t_widest), uint16_t(5 + 3 * t_line_height + 7)}},
        {"none", -2, -2, {0, 0, 0, 0}},
        {"middle", 6, 7, {0, int16_t(5 + t_line_height), uint16_t(t_first->nextLine()->getWidth()), uint16_t(t_line_height)}},
        {"last", 12, 13, {0, int16_t(5 + 2 * t_line_height), uint16_t(t_first->prevLine()->getWidth()),
                          uint16_t(t_line_height + 7)}},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.name);
        if (t_case.from != -1)
        {
            // A new layout marks every line, so a partial mark would not show without clearing
            // first.
            t_paragraph->clearRepaint();
            if (t_case.from >= 0)
                t_paragraph->markRangeRepaint(t_case.from, t_case.to);
        }
        TQRectangle t_rect = t_paragraph->getRepaintRect(0);
        EXPECT_EQ(t_rect.x, t_case.rect.x);
        EXPECT_EQ(t_rect.y, t_case.rect.y);
        EXPECT_EQ(t_rect.width, t_case.rect.width);
        EXPECT_EQ(t_rect.height, t_case.rect.height);
    }
}

TEST_F(LineLayout, LineOriginsFollowIndentsAndAlignment)
{
    SetLayoutWidth(200);
    TQParagraph *t_indented = Open(u"aaaa");
    t_indented->setFirstIndent(10);
    t_indented->layout(true);
    // Without alignment the origin is just the first indent.
    EXPECT_EQ(t_indented->getLineOrigin(*t_indented->getLines()), 10);

    // A line that does not wrap is placed by the alignment in the text width.
    TQParagraph *t_centred = Open(u"aaaa");
    t_centred->setDontWrap(true);
    t_centred->setTextAlign(1);
    t_centred->layout(true);
    int32_t t_width = t_centred->getLines()->getWidthCeil();
    EXPECT_EQ(t_centred->getLineOrigin(*t_centred->getLines()), (200 - t_width) / 2);
    t_centred->setTextAlign(2);
    // No layout runs between the change and this check: for a line that does not wrap, the origin
    // is worked out when it is asked for.
    EXPECT_EQ(t_centred->getLineOrigin(*t_centred->getLines()), 200 - t_width);
    // A wrapping line carries its own offset from layout.
    t_centred->setDontWrap(false);
    t_centred->setTextAlign(1);
    // Here the offset is stored in the line, so the new alignment shows after another layout.
    t_centred->layout(true);
    EXPECT_EQ(t_centred->getLineOrigin(*t_centred->getLines()), t_centred->getLines()->getAlignOffset());
    EXPECT_EQ(t_centred->getLines()->getAlignOffset(), int16_t((200 - t_centred->getLines()->getWidth()) * 0.5f));
}

}  // namespace

namespace
{

// Runs of spaces drawn offscreen: nothing but their decorations shows.
class SegmentDrawing : public LineLayout
{
protected:
    static constexpr int kWidth = 200, kHeight = 40;
    static constexpr int16_t kX = 10, kBaseline = 25;

    // The paragraph's only segment drawn at (kX, kBaseline) on white.
    void Draw(TQParagraph &paragraph)
    {
        paragraph.layout(true);
        // Starts all white; spaces leave no ink, so any other colour comes from a decoration.
        pixels.assign(size_t(kWidth) * kHeight, 0xffffffff);
        // The context draws straight into the vector's memory, with four bytes per pixel in each
        // row, so the vector must keep its size while the context exists.
        TQGraphicsContext *t_context = new TQGraphicsContext(kWidth, kHeight, kWidth * 4, pixels.data(), true);
        t_context->setClip({0, 0, kWidth, kHeight});
        paragraph.getLines()->getFirstSegment()->draw(t_context, kX, kBaseline, kTQParagraphNoIndex,
                                                      kTQParagraphNoIndex, 0);
        delete t_context;
    }
    // The coordinates are not checked and have to lie inside the 200 by 40 image.
    uint32_t At(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
    // Looks at the red channel alone, so pure blue counts as dark just as black does. The frame of
    // a blue run is found this way.
    bool Dark(int x, int y) const { return ((At(x, y) >> 16) & 0xFF) < 0x80; }
    bool Red(int x, int y) const
    {
        uint32_t t_pixel = At(x, y);
        // White has a high red channel too, and the test for low green is what excludes it.
        return ((t_pixel >> 16) & 0xFF) > 0xC0 && ((t_pixel >> 8) & 0xFF) < 0x40;
    }
    // Whether a dark pixel lies within one pixel of x on the row.
    bool DarkNear(int x, int y) const { return Dark(x - 1, y) || Dark(x, y) || Dark(x + 1, y); }

    std::vector<uint32_t> pixels;
};

TEST_F(SegmentDrawing, NeighbouringBoxedRunsShareOneFrame)
{
    TQParagraph *t_paragraph = Open(u"      ", {3});
    for (TQTextBlock *t_block : {fieldtest::RunAt(*t_paragraph, 0), fieldtest::RunAt(*t_paragraph, 1)})
        t_block->setTextStyle(TQTextBlock::kStyleBox);
    // A colour of its own keeps the second run apart.
    const TQTextColor kBlue = {0, 0, 0xFFFF};
    fieldtest::RunAt(*t_paragraph, 1)->setForegroundColor(&kBlue);
    Draw(*t_paragraph);
    // Rounded width of the first run, which puts the meeting point of the two frames at kX +
    // t_first.
    int t_first = int(std::lround(fieldtest::RunAt(*t_paragraph, 0)->measureWidth()));
    int t_both = int(std::lround(t_paragraph->getLines()->getWidth()));
    // Both runs have to be wider than 3 pixels, so that the outer sides stay clear of the pixels
    // checked at the join.
    ASSERT_GT(t_first, 3);
    ASSERT_GT(t_both, t_first + 3);
    // A row between the top and bottom edges, where a dark pixel can only be a side of the frame.
    int t_middle_row = kBaseline - 4;
    // Sides at both outer ends, none where the runs meet.
    EXPECT_TRUE(DarkNear(kX - 1, t_middle_row));
    EXPECT_TRUE(DarkNear(kX + t_both, t_middle_row));
    EXPECT_FALSE(Dark(kX + t_first - 1, t_middle_row) || Dark(kX + t_first, t_middle_row));
    // The top edge runs on across the join.
    int t_top = kBaseline - int(std::lround(TQFontGetAscent(field->getFont())));
    // One row of tolerance either way, because the ascent was rounded.
    EXPECT_TRUE(Dark(kX + t_first, t_top) || Dark(kX + t_first, t_top - 1) || Dark(kX + t_first, t_top + 1));
}

TEST_F(SegmentDrawing, FlaggedTextIsUnderlinedInDashedRed)
{
    // Ten spaces cut in the middle; the first five get the flag and the rest serve as the plain
    // neighbour.
    TQParagraph *t_paragraph = Open(u"          ", {5});
    fieldtest::RunAt(*t_paragraph, 0)->setFlag(kTQTextBlockFlagFlagged, true);
    Draw(*t_paragraph);
    int t_flagged = int(fieldtest::RunAt(*t_paragraph, 0)->measureWidth());
    ASSERT_GT(t_flagged, 10);
    int t_red = 0, t_gaps = 0;
    // Sorts the pixels of the row below the baseline into red and not red, leaving out one at each
    // end. A solid line would give no gaps and a missing one no red.
    for (int x = kX + 1; x < kX + t_flagged - 1; x++)
        (Red(x, kBaseline + 1) ? t_red : t_gaps)++;
    // Dashed: three on, two off.
    EXPECT_GT(t_red, 0);
    EXPECT_GT(t_gaps, 0);
    // Nothing below the unflagged run, nothing elsewhere.
    for (int x = kX + t_flagged + 2; x < kX + int(t_paragraph->getLines()->getWidth()); x++)
        EXPECT_FALSE(Red(x, kBaseline + 1)) << x;
    // A row above the baseline shows that the red does not spread into the text area.
    for (int x = 0; x < kWidth; x++)
        EXPECT_FALSE(Red(x, kBaseline - 4)) << x;
}

}  // namespace

namespace
{

TEST_F(LineLayout, CaretXAndThePositionAtAnX)
{
    TQParagraph *t_paragraph = Open(u"abc def", {4});
    // A colour of its own keeps the second run apart.
    const TQTextColor kBlue = {0, 0, 0xFFFF};
    fieldtest::RunAt(*t_paragraph, 1)->setForegroundColor(&kBlue);
    t_paragraph->layout(true);
    TQTextBlock *t_first = fieldtest::RunAt(*t_paragraph, 0);
    TQTextBlock *t_second = fieldtest::RunAt(*t_paragraph, 1);
    ASSERT_NE(t_first, t_second);
    // Width of the first characters of the first run, the yardstick for the caret positions below.
    auto t_width = [&](int32_t count) { return t_first->measureRange(0, count); };
    for (int32_t p = 0; p <= 4; p++)
        EXPECT_FLOAT_EQ(t_first->getCursorX(p), t_width(p)) << p;
    // Indices count from the start of the paragraph, so 5 is one character into the run that
    // starts at 4, and its x includes the full width of the first run.
    EXPECT_FLOAT_EQ(t_second->getCursorX(5), t_width(4) + t_second->measureRange(4, 1));

    struct Case
    {
        const char *name;
        float x;
        bool containing;
        int32_t index;
    };
    // The b lies between these two positions. At 0.4 of its width the nearer caret is 1 and at 0.6
    // it is 2, while asking for the character that contains the point gives 1 in both halves.
    float t_a = t_width(1), t_ab = t_width(2);
    const Case kCases[] = {
        {"left of the middle of b", t_a + (t_ab - t_a) * 0.4f, false, 1},
        {"right of the middle of b", t_a + (t_ab - t_a) * 0.6f, false, 2},
        {"on b, containing", t_a + (t_ab - t_a) * 0.6f, true, 1},
        {"before everything", -5, false, 0},
        {"past the run", 1000, false, 4},
    };
    // An x far to the right stops at 4, the end of this run, and does not go on into the next.
    for (const Case &t_case : kCases)
        EXPECT_EQ(t_first->getIndexAtX(t_case.x, t_case.containing, false, true), t_case.index) << t_case.name;
}

TEST_F(LineLayout, ACaretBeyondAWrappedLineStaysOnIt)
{
    SetLayoutWidth(int32_t(std::ceil(Width(u"aaa"))) + 1);
    TQParagraph *t_paragraph = Open(u"aaa bbb");
    t_paragraph->layout(true);
    ASSERT_EQ(t_paragraph->getLineCount(), 2u);
    TQTextBlock *t_upper = t_paragraph->getLines()->getLastBlock();
    // The upper line's run takes in the space at its end, so its end is also the start of the
    // lower line.
    ASSERT_EQ(t_upper->getEnd(), 4);
    // Before the space that ends the line, not after it.
    EXPECT_EQ(t_upper->getIndexAtX(1000, false, true, true), 3);
    TQTextBlock *t_lower = t_paragraph->getLines()->nextLine()->getLastBlock();
    // No line follows, so here the caret may stand at the very end of the text.
    EXPECT_EQ(t_lower->getIndexAtX(1000, false, true, true), 7);
}

TEST_F(LineLayout, CaretsStepIntoNeighbouringRuns)
{
    // Runs "ab", "" and "cd": steps pass over the empty one.
    TQParagraph *t_paragraph = Open(u"abcd", {2, 2});
    TQTextBlock *t_ab = fieldtest::RunAt(*t_paragraph, 0);
    TQTextBlock *t_cd = fieldtest::RunAt(*t_paragraph, 2);
    ASSERT_EQ(fieldtest::RunAt(*t_paragraph, 1)->getSize(), 0);
    struct Case
    {
        TQTextBlock *from;
        bool next;
        // Passed by reference to the step and checked afterwards; at either end of the text it
        // stays as it was and the returned run is null.
        int32_t position;
        TQTextBlock *run;
        int32_t moved;
    };
    // Position 2 is the end of ab and the start of cd. Stepping on from 1 therefore gives cd, and
    // stepping back from 3 to 2 stays in cd.
    const Case kCases[] = {
        // A caret at a run boundary belongs to the run after it.
        {t_ab, true, 1, t_cd, 2},  {t_ab, true, 2, t_cd, 3},   {t_cd, true, 4, nullptr, 4},
        {t_cd, false, 2, t_ab, 1}, {t_cd, false, 3, t_cd, 2},  {t_ab, false, 0, nullptr, 0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << (t_case.next ? "next from " : "previous from ") << t_case.position);
        int32_t t_position = t_case.position;
        TQTextBlock *t_run =
            t_case.next ? t_case.from->nextCursorRun(t_position) : t_case.from->previousCursorRun(t_position);
        EXPECT_EQ(t_run, t_case.run);
        EXPECT_EQ(t_position, t_case.moved);
    }
}

TEST_F(LineLayout, VisualNeighboursFollowTheReorderedRuns)
{
    // Levels 0, 1, 1, 0 show the middle runs swapped.
    TQParagraph *t_paragraph = Open(u"ab\u05d0\u05d1cd", {2, 3, 4});
    // Two different colours, so the layout has a reason to keep the two Hebrew runs apart.
    const TQTextColor kRed = {0xFFFF, 0, 0}, kBlue = {0, 0, 0xFFFF};
    fieldtest::RunAt(*t_paragraph, 1)->setForegroundColor(&kRed);
    fieldtest::RunAt(*t_paragraph, 2)->setForegroundColor(&kBlue);
    t_paragraph->layout(true);
    // Collected after the layout, which may split or join runs.
    std::vector<TQTextBlock *> t_runs;
    for (size_t i = 0; i < 4; i++)
        t_runs.push_back(fieldtest::RunAt(*t_paragraph, i));
    ASSERT_EQ(t_runs[1]->getLevel(), 1);
    ASSERT_EQ(t_runs[2]->getLevel(), 1);
    // On screen the runs read 0, 2, 1, 3: the right-to-left pair is swapped while the Latin runs
    // keep their places.
    EXPECT_EQ(t_runs[0]->nextVisualRun(), t_runs[2]);
    EXPECT_EQ(t_runs[2]->nextVisualRun(), t_runs[1]);
    EXPECT_EQ(t_runs[1]->nextVisualRun(), t_runs[3]);
    EXPECT_EQ(t_runs[3]->nextVisualRun(), nullptr);
    EXPECT_EQ(t_runs[3]->previousVisualRun(), t_runs[1]);
    EXPECT_EQ(t_runs[0]->previousVisualRun(), nullptr);
    // Right-to-left carets start at the run's right end.
    EXPECT_FLOAT_EQ(t_runs[1]->getCursorX(2), t_runs[1]->getX());
    // The caret moves left as the index grows, so the end of the run lies one run width to the
    // left of its start.
    EXPECT_FLOAT_EQ(t_runs[1]->getCursorX(3), t_runs[1]->getX() - t_runs[1]->measureWidth());
}

}  // namespace

namespace
{

TEST(ParagraphCharacters, StepsGoByCharactersNotUnits)
{
    struct Case
    {
        std::u16string text;
        int32_t from;
        int32_t next;
        int32_t previous;
    };
    // The e with a combining accent is one character of two units, and so is the letter outside
    // the basic plane, a surrogate pair; a step from 0 goes to 2 in both. At either end of the
    // text the index stays where it is.
    const Case kCases[] = {
        {u"abc", 1, 2, 0},
        {u"e\u0301x", 0, 2, 0},
        {u"e\u0301x", 2, 3, 0},
        {u"\U0001D400b", 0, 2, 0},
        {u"\U0001D400b", 2, 3, 0},
        {u"ab", 2, 2, 1},
        {u"", 0, 0, 0},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(::testing::Message() << "from " << t_case.from << " of " << t_case.text.size() << " units");
        // Stepping needs just the text, so the paragraph has no field and no layout.
        auto t_paragraph = MakeParagraph(t_case.text);
        EXPECT_EQ(t_paragraph->nextCharacter(t_case.from), t_case.next);
        EXPECT_EQ(t_paragraph->previousCharacter(t_case.from), t_case.previous);
    }
}

}  // namespace
