// A field's selection and caret by the pointer and the key actions, typed
// edits, and the key tables, on an open field measured with real fonts and
// drawn into a recording context.

#include "tests/engine/objects/field/field-recorder.h"
#include "tests/engine/objects/field/field-test-support.h"
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field-keys.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

class FieldSelect : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        field->setFlag(true, kTQObjectFlagTraversalOn);
        g_modifier_state = 0;
        g_triple_click = false;
    }
    void TearDown() override
    {
        g_modifier_state = 0;
        g_triple_click = false;
        field->setState(false, kTQObjectStateFocused);
        OpenFieldFixture::TearDown();
    }
    void Fill(const char *text)
    {
        FillText(text);
        field->setSelection(0, 0, false);
    }
    std::string Text()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(field->copyText(0, t_text));
        char *t_chars = nullptr;
        EXPECT_TRUE(TQStringConvertToCString(t_text, t_chars));
        std::string t_result = t_chars != nullptr ? t_chars : "";
        free(t_chars);
        TQValueRelease(t_text);
        return t_result;
    }
    // A point a little right of the caret at the offset, inside its line.
    TQPoint At(int32_t offset)
    {
        TQRectangle t_caret = field->getCaretRect(offset);
        return TQPoint{int16_t(t_caret.x + 1), int16_t(t_caret.y + t_caret.height / 2)};
    }
    std::pair<int32_t, int32_t> Selection() { return {field->getSelectionStart(), field->getSelectionEnd()}; }
    void Type(const char *text)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(text, t_text));
        field->insertTypedText(t_text);
        TQValueRelease(t_text);
    }
};

TEST_F(FieldSelect, OffsetsAndPointsMapBothWays)
{
    Fill("hello world\nsecond line\n\nlast");
    for (int32_t t_offset : {0, 3, 11, 12, 18, 24, 25, 29})
    {
        TQPoint t_point = At(t_offset);
        EXPECT_EQ(field->offsetAtPoint(t_point.x - 1, t_point.y), t_offset) << t_offset;
    }
    // Lines stack downwards; an offset further on a line lies further right.
    EXPECT_GT(field->getCaretRect(12).y, field->getCaretRect(0).y);
    EXPECT_GT(field->getCaretRect(5).x, field->getCaretRect(1).x);
    // Beyond the text: its end.
    EXPECT_EQ(field->offsetAtPoint(5000, 5000), 29);
}

// Each case presses at one offset and drags to another (-1: no drag), with
// the modifiers, click kind and earlier selection given.
TEST_F(FieldSelect, PressDragAndRelease)
{
    struct Case
    {
        const char *name;
        int32_t before_start, before_end;
        int32_t press, drag;
        uint32_t modifiers;
        bool double_click, triple_click;
        int32_t start, end;
    } const kCases[] = {
        {"click places the caret", 0, 0, 4, -1, 0, false, false, 4, 4},
        {"drag within a line", 0, 0, 2, 8, 0, false, false, 2, 8},
        {"drag across paragraphs", 0, 0, 3, 15, 0, false, false, 3, 15},
        {"drag backwards", 0, 0, 15, 3, 0, false, false, 3, 15},
        {"word by double click", 0, 0, 7, -1, 0, true, false, 6, 11},
        {"words while dragging", 0, 0, 1, 14, 0, true, false, 0, 18},
        {"line and break by triple click", 0, 0, 14, -1, 0, false, true, 12, 24},
        {"shift extends forwards", 2, 2, 9, -1, 1, false, false, 2, 9},
        {"shift before a selection keeps its far end", 6, 9, 1, -1, 1, false, false, 1, 9},
        {"shift across paragraphs", 2, 5, 20, -1, 1, false, false, 2, 20},
    };
    for (const Case &t_case : kCases)
    {
        Fill("hello world\nsecond line\nthird");
        field->setSelection(t_case.before_start, t_case.before_end, false);
        TQFieldSetActive(field);
        g_modifier_state = t_case.modifiers;
        g_triple_click = t_case.triple_click;
        TQPoint t_press = At(t_case.press);
        field->startMouseSelection(t_press.x, t_press.y, t_case.double_click);
        EXPECT_NE(field->getState() & kTQFieldStateMouseSelecting, 0u) << t_case.name;
        if (t_case.drag >= 0)
        {
            TQPoint t_drag = At(t_case.drag);
            field->trackSelection(t_drag.x, t_drag.y);
        }
        field->finishMouseSelection();
        g_modifier_state = 0;
        g_triple_click = false;
        EXPECT_EQ(field->getState() & kTQFieldStateMouseSelecting, 0u) << t_case.name;
        EXPECT_EQ(Selection(), std::make_pair(t_case.start, t_case.end)) << t_case.name;
        EXPECT_EQ(TQFieldGetActive(), field) << t_case.name;
    }
}

TEST_F(FieldSelect, SelectedRangeReportsCharactersAndLines)
{
    Fill("ab\ncd");
    int32_t t_start = -1, t_end = -1;
    // Not the engine's selected field: nothing.
    TQFieldSetActive(nullptr);
    EXPECT_FALSE(field->getSelectedRange(false, t_start, t_end, false, true));
    EXPECT_TRUE(field->selectTextRange(3, 5, false, false));
    ASSERT_TRUE(field->getSelectedRange(false, t_start, t_end, false, true));
    EXPECT_EQ(std::make_pair(t_start, t_end), std::make_pair(3, 5));
    // The last paragraph brings no break.
    ASSERT_TRUE(field->getSelectedRange(true, t_start, t_end, false, true));
    EXPECT_EQ(std::make_pair(t_start, t_end), std::make_pair(3, 5));
    // The paragraphs carry their parts for drawing: the first runs on past
    // its break, the second starts inside the selection.
    EXPECT_TRUE(field->selectTextRange(1, 4, false, false));
    TQParagraph *t_first = field->getParagraphs();
    TQParagraph *t_second = t_first->nextParagraph();
    EXPECT_EQ(t_first->getStartIndex(), 1);
    EXPECT_NE(t_first->getState() & kTQParagraphStateSelectedToEnd, 0);
    EXPECT_EQ(t_second->getEndIndex(), 1);
    EXPECT_NE(t_second->getState() & kTQParagraphStateSelectedFromStart, 0);
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(field->copySelectedText(t_text));
    EXPECT_TRUE(TQStringIsEqualToCString(t_text, "b\nc", kTQStringCompareExact));
    TQValueRelease(t_text);
}

TEST_F(FieldSelect, SelectedAsAnObjectTheFieldLetsItsTextGo)
{
    Fill("abcdef");
    EXPECT_TRUE(field->selectTextRange(1, 4, false, false));
    ASSERT_EQ(TQFieldGetActive(), field);
    field->select();
    EXPECT_EQ(TQFieldGetActive(), nullptr);
    EXPECT_EQ(field->getSelectionStart(), field->getSelectionEnd());
    field->deselect();
}

TEST_F(FieldSelect, ListFieldsHiliteLines)
{
    Fill("one\ntwo\nthree\nfour");
    field->setFlag(true, kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | kTQFieldFlagLockText);
    field->layoutAll(true);
    struct Case
    {
        const char *name;
        uint32_t extra_flags;
        uint32_t modifiers;
        int32_t press;
        std::vector<uint32_t> hilited;
    } const kCases[] = {
        // A click hilites its line only.
        {"click", 0, 0, 5, {2}},
        {"another click", 0, 0, 15, {4}},
        // With multipleHilites shift reaches from the last line clicked.
        {"shift with multiple", 0x1000000, 1, 5, {2, 3, 4}},
        // toggleHilites: a click on a hilited line takes it away alone.
        {"toggle off", 0x21000000, 0, 15, {2, 3}},
        {"toggle on", 0x21000000, 0, 0, {1, 2, 3}},
    };
    // Line 4 hilited first; "shift with multiple" grows from there.
    for (const Case &t_case : kCases)
    {
        field->setFlag(false, 0x1000000 | 0x20000000);
        field->setFlag(true, t_case.extra_flags);
        g_modifier_state = t_case.modifiers;
        TQPoint t_press = At(t_case.press);
        field->startMouseSelection(t_press.x, t_press.y, false);
        field->finishMouseSelection();
        g_modifier_state = 0;
        std::vector<uint32_t> t_hilited;
        for (uint32_t t_line = 1; t_line <= 4; t_line++)
            if (field->isLineHilited(t_line))
                t_hilited.push_back(t_line);
        EXPECT_EQ(t_hilited, t_case.hilited) << t_case.name;
    }
    // The selected text of a list field: its hilited lines.
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(field->copySelectedText(t_text));
    EXPECT_TRUE(TQStringIsEqualToCString(t_text, "one\ntwo\nthree", kTQStringCompareExact));
    TQValueRelease(t_text);
}

// A list with autoArm follows the pointer like a menu: the line under it
// hilited alone, outside the text nothing changes.
TEST_F(FieldSelect, MenuListsHiliteTheLineUnderThePointer)
{
    Fill("one\ntwo\nthree");
    field->setFlag(true, kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | kTQFieldFlagLockText | 0x80000000u);
    field->layoutAll(true);
    for (int32_t t_offset : {5, 9, 0})
    {
        TQPoint t_point = At(t_offset);
        field->hiliteLineAtPoint(t_point.x, t_point.y);
    }
    EXPECT_TRUE(field->isLineHilited(1));
    EXPECT_FALSE(field->isLineHilited(2));
    EXPECT_FALSE(field->isLineHilited(3));
    field->hiliteLineAtPoint(field->getRect().x - 5, At(5).y);
    EXPECT_TRUE(field->isLineHilited(1));
    EXPECT_FALSE(field->isLineHilited(2));
}

// Arrow actions in a list field move the hilite a line at a time; shift
// with multipleHilites grows it.
TEST_F(FieldSelect, ListFieldsMoveTheirHiliteByKeys)
{
    Fill("one\ntwo\nthree\nfour");
    field->setFlag(true, kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | kTQFieldFlagLockText | 0x1000000);
    field->layoutAll(true);
    EXPECT_TRUE(field->selectTextRange(4, 7, false, false));
    auto Hilited = [this] {
        std::vector<uint32_t> t_lines;
        for (uint32_t t_line = 1; t_line <= 4; t_line++)
            if (field->isLineHilited(t_line))
                t_lines.push_back(t_line);
        return t_lines;
    };
    EXPECT_EQ(Hilited(), std::vector<uint32_t>({2}));
    field->moveCaret(34);
    EXPECT_EQ(Hilited(), std::vector<uint32_t>({3}));
    field->moveCaret(33);
    field->moveCaret(33);
    field->moveCaret(33);
    EXPECT_EQ(Hilited(), std::vector<uint32_t>({1}));
    g_modifier_state = 0x1;
    field->moveCaret(34);
    g_modifier_state = 0;
    EXPECT_EQ(Hilited(), std::vector<uint32_t>({1, 2}));
    field->moveCaret(46);
    EXPECT_EQ(Hilited(), std::vector<uint32_t>({4}));
}

// Set hilites focus their last line: the next arrow key moves on from it,
// and a line below the visible text is scrolled into view.
TEST_F(FieldSelect, SetHilitedLinesFocusAndScrollToTheLast)
{
    std::string t_text = "1";
    for (int i = 2; i <= 40; i++)
        t_text += "\n" + std::to_string(i);
    Fill(t_text.c_str());
    field->setRect(TQRectangleMake(10, 10, 300, 80));
    field->setFlag(true, kTQFieldFlagListBehavior | kTQFieldFlagDontWrap | kTQFieldFlagLockText);
    field->layoutAll(true);
    EXPECT_EQ(field->countToFirstHilite(), 40u);
    const int32_t kLines[] = {3, 30};
    field->setHilitedLines(kLines, 2, true);
    EXPECT_EQ(field->countToFirstHilite(), 3u);
    EXPECT_TRUE(field->isLineHilited(3) && field->isLineHilited(30) && !field->isLineHilited(4));
    EXPECT_GT(field->getVScroll(), 0);
    TQRectangle t_line = field->getCaretRect(field->getCaretOffset());
    TQRectangle t_area = field->getTextRect();
    EXPECT_GE(t_line.y, t_area.y);
    EXPECT_LE(t_line.y + t_line.height, t_area.y + t_area.height);
    field->moveCaret(34);
    EXPECT_TRUE(field->isLineHilited(31));
    EXPECT_FALSE(field->isLineHilited(3));
    // Without scrolling asked the text stays where it is.
    int32_t t_scroll = field->getVScroll();
    const int32_t kFirst[] = {1};
    field->setHilitedLines(kFirst, 1, false);
    EXPECT_EQ(field->getVScroll(), t_scroll);
    EXPECT_EQ(field->countToFirstHilite(), 1u);
}

// Edits by the key actions, from a selection: the text and caret after.
TEST_F(FieldSelect, TypedEdits)
{
    struct Case
    {
        const char *name;
        const char *text;
        int32_t start, end;
        std::vector<uint32_t> actions;  // 0 types "x"
        const char *after;
        int32_t caret;
    } const kCases[] = {
        {"type at the caret", "abc", 1, 1, {0, 0}, "axxbc", 3},
        {"type over a selection", "abcdef", 1, 4, {0}, "axef", 2},
        {"type over paragraphs", "ab\ncd", 1, 4, {0}, "axd", 2},
        {"backspace", "abc", 2, 2, {1}, "ac", 1},
        {"backspace at the start does nothing", "abc", 0, 0, {1}, "abc", 0},
        {"backspace joins paragraphs", "ab\ncd", 3, 3, {1}, "abcd", 2},
        {"delete forward", "abc", 1, 1, {4}, "ac", 1},
        {"delete at the end joins", "ab\ncd", 2, 2, {4}, "abcd", 2},
        {"delete a selection", "abcdef", 1, 5, {1}, "af", 1},
        {"word backward", "one two", 7, 7, {3}, "one ", 4},
        {"word forward", "one two", 0, 0, {5}, " two", 0},
        {"word forward over the space", "one two", 3, 3, {5}, "one", 3},
        {"word backward over the space", "one two ", 8, 8, {3}, "one ", 4},
        {"return splits", "abcd", 2, 2, {21}, "ab\ncd", 3},
        {"return over a selection", "abcd", 1, 3, {21, 0}, "a\nxd", 3},
        {"caret moves then types", "abc", 0, 0, {28, 28, 0}, "abxc", 3},
        {"select all then type", "abc\ndef", 2, 2, {58, 0}, "x", 1},
    };
    for (const Case &t_case : kCases)
    {
        Fill(t_case.text);
        field->setSelection(t_case.start, t_case.end, false);
        TQStringRef t_x = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString("x", t_x));
        for (uint32_t t_action : t_case.actions)
        {
            if (t_action == 0)
                field->insertTypedText(t_x);
            else
                (void)field->doAction(t_action, kTQEmptyString);
        }
        TQValueRelease(t_x);
        EXPECT_EQ(Text(), t_case.after) << t_case.name;
        EXPECT_EQ(Selection(), std::make_pair(t_case.caret, t_case.caret)) << t_case.name;
    }
}

TEST_F(FieldSelect, CaretMovesByAction)
{
    struct Case
    {
        const char *name;
        int32_t start, end;
        uint32_t modifiers;
        uint32_t action;
        int32_t to_start, to_end;
    } const kCases[] = {
        {"left", 3, 3, 0, 23, 2, 2},
        {"right", 3, 3, 0, 28, 4, 4},
        {"right over the break", 5, 5, 0, 28, 6, 6},
        {"left collapses a selection", 2, 4, 0, 23, 2, 2},
        {"right collapses a selection", 2, 4, 0, 28, 4, 4},
        {"shift right extends", 2, 2, 1, 28, 2, 3},
        {"shift right at the end takes the break", 3, 5, 1, 28, 3, 6},
        {"word right stops at the word's end", 0, 0, 0, 30, 2, 2},
        {"word left", 3, 3, 0, 25, 0, 0},
        {"word right at a paragraph's end goes to the next start", 5, 5, 0, 30, 6, 6},
        {"word left at a paragraph's start goes to the previous end", 6, 6, 0, 25, 5, 5},
        {"paragraph start from its start goes to the previous one's", 6, 6, 0, 27, 0, 0},
        {"paragraph end from its end goes to the next one's", 5, 5, 0, 32, 11, 11},
        {"down keeps the column", 1, 1, 0, 34, 7, 7},
        {"up from the first line stays", 1, 1, 0, 33, 1, 1},
        {"start of line", 9, 9, 0, 39, 6, 6},
        {"end of line", 7, 7, 0, 43, 11, 11},
        {"start of text", 9, 9, 0, 42, 0, 0},
        {"end of text", 1, 1, 0, 46, 11, 11},
    };
    for (const Case &t_case : kCases)
    {
        Fill("ab cd\nef gh");
        field->setSelection(t_case.start, t_case.end, false);
        TQFieldSetActive(field);
        // A caret placed anew aims its up and down moves at its own column.
        field->showCaret(false, true);
        g_modifier_state = t_case.modifiers;
        field->moveCaret(t_case.action);
        g_modifier_state = 0;
        EXPECT_EQ(Selection(), std::make_pair(t_case.to_start, t_case.to_end)) << t_case.name;
    }
}

TEST_F(FieldSelect, FocusedFieldDrawsItsCaretAndSelection)
{
    Fill("hello");
    field->setSelection(2, 2, false);
    field->setState(true, kTQObjectStateFocused);
    field->showCaret(false, true);
    EXPECT_EQ(TQFieldGetCaretField(), field);
    TQRectangle t_caret = field->getCaretRect(2);
    Recorder t_context;
    field->draw(&t_context, field->getRect(), false, false);
    std::string t_line = "drawLine " + std::to_string(t_caret.x) + "," + std::to_string(t_caret.y + 1);
    EXPECT_NE(t_context.joined().find(t_line), std::string::npos) << t_context.joined();
    // A blink hides it; the next shows it again.
    field->timer(kTQInternalName, nullptr);
    EXPECT_EQ(TQFieldGetCaretField(), nullptr);
    field->timer(kTQInternalName, nullptr);
    EXPECT_EQ(TQFieldGetCaretField(), field);
    // A selection: no caret line at its end, the hilite behind the text.
    field->cancelSelectionTracking();
    field->setSelection(1, 4, false);
    Recorder t_selected;
    field->draw(&t_selected, field->getRect(), false, false);
    EXPECT_EQ(t_selected.joined().find("drawLine " + std::to_string(field->getCaretRect(4).x)), std::string::npos);
    auto Fills = [](const std::string &log) {
        size_t t_count = 0;
        for (size_t t_at = log.find("fillRect"); t_at != std::string::npos; t_at = log.find("fillRect", t_at + 1))
            t_count++;
        return t_count;
    };
    EXPECT_GT(Fills(t_selected.joined()), Fills(t_context.joined()));
}

// The run mode decides the style of what replaces a styled range: a plain
// run at the point (0) or the deleted text's style (2).
TEST_F(FieldSelect, ReplacingARangeStylesByTheRunMode)
{
    struct Case
    {
        uint32_t mode;
        bool underlined;
    } const kCases[] = {{kTQParagraphDeletePlain, false}, {kTQParagraphDeleteKeepStyle, true}};
    TQStringRef t_x = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("x", t_x));
    for (const Case &t_case : kCases)
    {
        auto t_paragraph = fieldtest::MakeParagraph(u"abcdef", {2, 4});
        fieldtest::RunAt(*t_paragraph, 1)->setTextStyle(TQTextBlock::kStyleUnderline);
        ASSERT_TRUE(field->setCardParagraphs(t_paragraph.release(), 0));
        field->setState(true, kTQFieldStateUserEdited);
        ASSERT_TRUE(field->deleteTextRange(0, 2, 4, t_x, false, t_case.mode));
        EXPECT_EQ(Text(), "abxef");
        // A script's change is not the user's.
        EXPECT_EQ(field->getState() & kTQFieldStateUserEdited, 0u);
        TQTextBlock *t_run = field->getParagraphs()->getBlockAtIndex(2, false, false);
        uint16_t t_style = 0;
        bool t_underlined = t_run->getIndex() <= 2 && t_run->getEnd() > 2 && t_run->getTextStyle(t_style) &&
                            (t_style & TQTextBlock::kStyleUnderline) != 0;
        EXPECT_EQ(t_underlined, t_case.underlined) << t_case.mode;
    }
    // Across a break, and to the end; a range beyond the text is refused.
    Fill("ab\ncd\nef");
    ASSERT_TRUE(field->deleteTextRange(0, 1, 4, t_x, false, kTQParagraphDeleteKeepStyle));
    EXPECT_EQ(Text(), "axd\nef");
    ASSERT_TRUE(field->deleteTextRange(0, 2, INT32_MAX, kTQEmptyString, false, kTQParagraphDeleteKeepStyle));
    EXPECT_EQ(Text(), "ax");
    EXPECT_FALSE(field->deleteTextRange(0, 5, 6, t_x, false, kTQParagraphDeleteKeepStyle));
    EXPECT_EQ(Text(), "ax");
    TQValueRelease(t_x);
}

TEST_F(FieldSelect, ParagraphsReplaceARange)
{
    struct Case
    {
        const char *name;
        int32_t start, end;
        const char16_t *first, *second;
        const char *after;
    } const kCases[] = {
        {"inside a paragraph", 1, 2, u"X", u"Y", "aX\nYc\ndef"},
        {"across the break", 2, 5, u"X", u"Y", "abX\nYef"},
        {"one paragraph", 4, 4, u"X", nullptr, "abc\nXdef"},
        {"at the end", 7, 7, u"", u"Z", "abc\ndef\nZ"},
    };
    for (const Case &t_case : kCases)
    {
        Fill("abc\ndef");
        field->setSelection(1, 1, false);
        auto t_ring = fieldtest::MakeParagraph(t_case.first).release();
        if (t_case.second != nullptr)
            fieldtest::MakeParagraph(t_case.second).release()->appendToList(t_ring);
        ASSERT_TRUE(field->replaceParagraphs(t_ring, 0, t_case.start, t_case.end, true)) << t_case.name;
        EXPECT_EQ(Text(), t_case.after) << t_case.name;
    }
    // Outside the text: refused, the ring freed.
    EXPECT_FALSE(field->replaceParagraphs(fieldtest::MakeParagraph(u"Q").release(), 0, 40, 41, true));
}

// Paragraphs relinked in a new order keep their runs; what is not ordered
// stays behind the rest.
TEST_F(FieldSelect, ReorderedParagraphsTakeTheirStyles)
{
    auto t_ring = fieldtest::MakeParagraph(u"pear").release();
    auto t_apple = fieldtest::MakeParagraph(u"apple").release();
    t_apple->getBlocks()->setTextStyle(TQTextBlock::kStyleUnderline);
    t_apple->appendToList(t_ring);
    fieldtest::MakeParagraph(u"fig").release()->appendToList(t_ring);
    fieldtest::MakeParagraph(u"").release()->appendToList(t_ring);
    ASSERT_TRUE(field->setCardParagraphs(t_ring, 0));
    const uint32_t kOrder[] = {1, 2, 0};
    ASSERT_TRUE(field->reorderParagraphs(0, kOrder, 3));
    EXPECT_EQ(Text(), "apple\nfig\npear\n");
    uint16_t t_style = 0;
    EXPECT_TRUE(field->getParagraphs()->getBlocks()->getTextStyle(t_style));
    EXPECT_EQ(t_style, TQTextBlock::kStyleUnderline);
    // An order that names a paragraph twice, or more than there are, changes
    // nothing.
    const uint32_t kTwice[] = {0, 0, 1};
    EXPECT_FALSE(field->reorderParagraphs(0, kTwice, 3));
    EXPECT_FALSE(field->reorderParagraphs(0, kOrder, 9));
    EXPECT_EQ(Text(), "apple\nfig\npear\n");
}

// A drag held below the field: each auto-scroll tick extends the selection
// and scrolls the text after it.
TEST_F(FieldSelect, DragBeyondTheTextScrollsIt)
{
    std::string t_text;
    for (int i = 0; i < 40; i++)
        t_text += "line " + std::to_string(i) + "\n";
    Fill(t_text.c_str());
    TQPoint t_press = At(2);
    field->startMouseSelection(t_press.x, t_press.y, false);
    TQRectangle t_rect = field->getRect();
    field->setLastMouse(t_press.x, int16_t(t_rect.y + t_rect.height + 20));
    int32_t t_end = field->getSelectionEnd();
    for (int t_tick = 1; t_tick <= 3; t_tick++)
    {
        field->timer(kTQInternal2Name, nullptr);
        EXPECT_GT(field->getVScroll(), 0) << t_tick;
        EXPECT_GT(field->getSelectionEnd(), t_end) << t_tick;
        t_end = field->getSelectionEnd();
    }
    EXPECT_EQ(field->getSelectionStart(), 2);
    field->finishMouseSelection();
    // Without a selection running the tick does nothing.
    int32_t t_scroll = field->getVScroll();
    field->timer(kTQInternal2Name, nullptr);
    EXPECT_EQ(field->getVScroll(), t_scroll);
}

// Wheel keys scroll a field with a vertical scrollbar by 15 % of its
// height; without one they do nothing, even with shift.
TEST_F(FieldSelect, WheelKeysScrollWithAScrollbar)
{
    std::string t_text;
    for (int i = 0; i < 40; i++)
        t_text += "line " + std::to_string(i) + "\n";
    Fill(t_text.c_str());
    TQFieldSetActive(field);
    EXPECT_TRUE(field->keyDown(kTQEmptyString, 0xFF1C));
    EXPECT_EQ(field->getVScroll(), 0);
    g_modifier_state = 0x1;
    EXPECT_TRUE(field->keyDown(kTQEmptyString, 0xFF1C));
    EXPECT_EQ(field->getVScroll(), 0);
    g_modifier_state = 0;
    ASSERT_TRUE(field->setScrollbar(true, true));
    field->layoutAll(true);
    int32_t t_step = field->getTextRect().height * 15 / 100;
    EXPECT_TRUE(field->keyDown(kTQEmptyString, 0xFF1C));
    EXPECT_EQ(field->getVScroll(), t_step);
    EXPECT_TRUE(field->keyDown(kTQEmptyString, 0xFF1D));
    EXPECT_EQ(field->getVScroll(), 0);
    ASSERT_TRUE(field->setScrollbar(true, false));
}

TEST(FieldKeyTables, ActionsByModifierIndex)
{
    auto Count = [](const TQFieldKeyEntry *table) {
        int t_count = 0;
        while (table[t_count].keysym != 0)
            t_count++;
        return t_count;
    };
    EXPECT_EQ(Count(kTQFieldStandardKeys), 34);
    EXPECT_EQ(Count(kTQFieldEmacsKeys), 51);
    // Shift and caps lock leave the index alone.
    EXPECT_EQ(TQFieldModifierIndex(0x1 | 0x80), 0u);
    EXPECT_EQ(TQFieldModifierIndex(0x2), 1u);
    EXPECT_EQ(TQFieldModifierIndex(0x4 | 0x1), 2u);
    EXPECT_EQ(TQFieldModifierIndex(0x6), 3u);
    struct Case
    {
        uint32_t keysym;
        uint8_t standard[4];
        uint8_t emacs[4];
    } const kCases[] = {
        {0xFF50, {39, 42, 42, 17}, {37, 17, 37, 17}},   // Home
        {0xFF52, {33, 42, 33, 20}, {33, 20, 33, 20}},   // Up
        {0xFF57, {43, 46, 46, 18}, {38, 18, 38, 18}},   // End
        {0xFFFF, {4, 5, 11, 0}, {1, 3, 11, 0}},         // Delete
        {0xFF89, {0, 0, 0, 0}, {16, 16, 16, 16}},       // KP_Tab
        {0x61, {0, 58, 0, 0}, {0, 39, 40, 27}},         // a
        {0x41, {0, 58, 0, 0}, {0, 39, 40, 27}},         // A
        {0x76, {0, 15, 0, 0}, {0, 36, 35, 42}},         // v
        {0x5D, {0, 0, 0, 0}, {0, 43, 32, 46}},          // ]
        {0x1004FF02, {14, 14, 14, 14}, {14, 14, 14, 14}},  // copy
        {0xFF1F, {52, 0, 0, 0}, {52, 0, 0, 0}},         // wheel
        {0x62, {0, 0, 0, 0}, {0, 23, 0, 25}},           // b
        {0xFF1B, {0, 0, 0, 0}, {0, 0, 0, 0}},           // Escape: in neither
    };
    for (const Case &t_case : kCases)
        for (uint32_t t_index = 0; t_index < 4; t_index++)
        {
            EXPECT_EQ(TQFieldLookupKeyAction(kTQFieldStandardKeys, t_case.keysym, t_index), t_case.standard[t_index])
                << std::hex << t_case.keysym << " " << t_index;
            EXPECT_EQ(TQFieldLookupKeyAction(kTQFieldEmacsKeys, t_case.keysym, t_index), t_case.emacs[t_index])
                << std::hex << t_case.keysym << " " << t_index;
        }
}

// The keys through the field's keyDown: the tables, the emacs switch and
// the keys it leaves to others.
TEST_F(FieldSelect, KeysReachTheTablesWhenTheFieldTakesThem)
{
    Fill("abc\ndef");
    TQStringRef t_a = nullptr;
    ASSERT_TRUE(TQStringCreateWithCString("a", t_a));
    // Not the selected field: typing goes elsewhere.
    TQFieldSetActive(nullptr);
    EXPECT_FALSE(field->keyDown(t_a, 0x61));
    TQFieldSetActive(field);
    field->setSelection(5, 5, false);
    // Control+A: the whole text; with emacs bindings the start of the line.
    g_modifier_state = 0x2;
    EXPECT_TRUE(field->keyDown(t_a, 0x61));
    EXPECT_EQ(Selection(), std::make_pair(0, 7));
    bool t_emacs = true, t_arrows = true;
    uint32_t t_blink = 600;
    TQFieldSetInputSettings(TQFieldInputSettings{&t_arrows, &t_emacs, &t_blink});
    field->setSelection(5, 5, false);
    EXPECT_TRUE(field->keyDown(t_a, 0x61));
    EXPECT_EQ(Selection(), std::make_pair(4, 4));
    t_emacs = false;
    // Control with a key outside the table stays unhandled; Escape always.
    EXPECT_FALSE(field->keyDown(t_a, 0x71));
    g_modifier_state = 0;
    EXPECT_FALSE(field->keyDown(kTQEmptyString, 0xFF1B));
    // A locked field swallows typing without a change.
    field->setFlag(true, kTQFieldFlagLockText);
    EXPECT_TRUE(field->keyDown(t_a, 0x61));
    EXPECT_EQ(Text(), "abc\ndef");
    field->setFlag(false, kTQFieldFlagLockText);
    EXPECT_TRUE(field->keyDown(t_a, 0x61));
    EXPECT_EQ(Text(), "abc\nadef");
    TQValueRelease(t_a);
    static const bool kArrows = true, kEmacs = false;
    static const uint32_t kBlink = 600;
    TQFieldSetInputSettings(TQFieldInputSettings{&kArrows, &kEmacs, &kBlink});
}

}  // namespace

// A short string goes key by key, a handled "keyDown" keeping its
// character out; from 32 characters on it goes in whole without messages.
TEST_F(FieldSelect, TypedStringsSendKeysWhileShort)
{
    auto Count = [this](const std::string &what) {
        size_t t_count = 0;
        for (size_t t_at = log.find(what); t_at != std::string::npos; t_at = log.find(what, t_at + 1))
            t_count++;
        return t_count;
    };
    struct Case
    {
        const char *name;
        std::string typed;
        size_t keys;
        std::string after;
    } const kCases[] = {
        {"short: the second key is taken", "abc", 3, "<ac>"},
        {"31 characters", std::string(31, 'x'), 31, "<" + std::string(30, 'x') + ">"},
        {"32 characters", std::string(32, 'y'), 0, "<" + std::string(32, 'y') + ">"},
    };
    for (const Case &t_case : kCases)
    {
        Fill("<>");
        field->setSelection(0, 1, false);
        TQFieldSetActive(field);
        int t_downs = 0;
        answer = [&t_downs](const std::string &tag, const std::string &message) {
            return tag == "field" && message == "keyDown" && ++t_downs == 2 ? kTQMessageStatusHandled
                                                                             : kTQMessageStatusNotHandled;
        };
        log.clear();
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.typed.c_str(), t_text));
        field->typeString(t_text);
        TQValueRelease(t_text);
        answer = nullptr;
        EXPECT_EQ(Count("field:keyDown|"), t_case.keys) << t_case.name;
        EXPECT_EQ(Count("field:keyUp|"), t_case.keys) << t_case.name;
        // The owned selection gave way to its caret, after the "<".
        EXPECT_EQ(Text(), t_case.after) << t_case.name;
    }
}

// An observed field marks itself changed for its watchers when its text,
// its selection or its scroll changes; an unobserved one never does.
TEST_F(FieldSelect, ChangesAreSignalledToWatchers)
{
    struct Case
    {
        const char *name;
        std::function<void(TQField *)> change;
    } const kCases[] = {
        {"typing", [](TQField *f) {
             TQStringRef t_x = nullptr;
             ASSERT_TRUE(TQStringCreateWithCString("x", t_x));
             f->insertTypedText(t_x);
             TQValueRelease(t_x);
         }},
        {"a script's put", [](TQField *f) { ASSERT_TRUE(f->deleteTextRange(0, 0, 1, kTQEmptyString, false, 0)); }},
        {"a caret move", [](TQField *f) { f->moveCaret(28); }},
        {"a scroll", [](TQField *f) { (void)f->vScrollBy(20, false); }},
    };
    std::string t_long;
    for (int i = 0; i < 40; i++)
        t_long += "line\n";
    for (bool t_observed : {false, true})
        for (const Case &t_case : kCases)
        {
            Fill(t_long.c_str());
            TQFieldSetActive(field);
            field->clearPendingChange();
            g_property_changes_pending = false;
            field->setObserved(t_observed);
            t_case.change(field);
            EXPECT_EQ(field->hasPendingChange(), t_observed) << t_case.name;
            EXPECT_EQ(g_property_changes_pending, t_observed) << t_case.name;
        }
    field->setObserved(false);
    field->clearPendingChange();
    g_property_changes_pending = false;
}

// A focused list field's caret is its focused line's outline across the
// text area: a plain frame, a dotted inverting one under Windows 95, none
// on an empty line; it moves with the line.
TEST_F(FieldSelect, ListFieldsFrameTheirFocusedLine)
{
    field->setFlag(true, kTQFieldFlagListBehavior);
    Fill("one\ntwo\n\nfour");
    field->setState(true, kTQObjectStateFocused);
    TQFieldSetActive(field);
    uint16_t t_look = g_lookandfeel;
    struct Case
    {
        const char *name;
        uint16_t look;
        std::vector<uint32_t> moves;
        bool framed;
        bool dotted;
    } const kCases[] = {
        {"a plain frame", kTQLookAndFeelMotif, {34}, true, false},
        {"a dotted frame under Windows 95", kTQLookAndFeelWindows95, {34}, true, true},
        {"nothing on an empty line", kTQLookAndFeelMotif, {34, 34}, false, false},
    };
    for (const Case &t_case : kCases)
    {
        g_lookandfeel = t_case.look;
        field->setSelection(0, 0, false);
        (void)field->unhiliteAll();
        for (uint32_t t_move : t_case.moves)
            field->moveCaret(t_move);
        EXPECT_EQ(TQFieldGetCaretField(), field) << t_case.name;
        TQRectangle t_outline = field->getCaretOutline();
        TQRectangle t_area = field->getTextRect();
        TQRectangle t_line = field->getCaretRect(field->getSelectionStart());
        EXPECT_LT(t_outline.y, t_line.y) << t_case.name;
        EXPECT_GT(t_outline.y + t_outline.height, t_line.y + t_line.height) << t_case.name;
        EXPECT_GE(t_outline.width, t_area.width - 4) << t_case.name;
        Recorder t_context;
        field->drawCaret(&t_context, field->getRect());
        std::string t_log = t_context.joined();
        EXPECT_EQ(t_log.find("drawRect " + Rect(t_outline)) != std::string::npos, t_case.framed)
            << t_case.name << ": " << t_log;
        bool t_xor = std::find(t_context.inks.begin(), t_context.inks.end(), uint8_t(6)) != t_context.inks.end();
        EXPECT_EQ(t_xor, t_case.dotted) << t_case.name;
    }
    g_lookandfeel = t_look;
}
