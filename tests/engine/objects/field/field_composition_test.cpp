// Text composed by an input method in the active field: each version of the
// composed text replaces the one before, nothing of it is recorded for undo,
// ending the composition throws it away or keeps it, and the composed range
// is underlined when the field draws.

#include "tests/engine/objects/field/field-recorder.h"
#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/field-composition.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/runtime/event-queue.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

class FieldComposition : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        field->setFlag(true, kTQObjectFlagTraversalOn);
        g_modifier_state = 0;
        g_undo_list.clear();
        FillText("abc");
        TQFieldSetActive(field);
    }
    void TearDown() override
    {
        (void)field->stopComposition(false, false);
        TQFieldSetActive(nullptr);
        g_undo_list.clear();
        OpenFieldFixture::TearDown();
    }
    std::string Text()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(field->copyText(0, t_text));
        std::string t_result = NativeText(t_text);
        TQValueRelease(t_text);
        return t_result;
    }
    void Type(const char *text)
    {
        TQStringRef t_text = MakeString(text);
        ASSERT_NE(t_text, nullptr);
        field->insertTypedText(t_text);
        TQValueRelease(t_text);
    }
    // The composed range, or "none".
    std::string Composed()
    {
        int32_t t_start = 0, t_end = 0;
        if (!TQFieldGetComposition(t_start, t_end))
            return "none";
        return std::to_string(t_start) + "-" + std::to_string(t_end);
    }
};

// Versions of the composed text in a row, then the composition's end.
TEST_F(FieldComposition, ComposedTextIsReplacedAndEnds)
{
    struct Case
    {
        const char *name;
        int32_t sel_start, sel_end;
        bool discard;
        const char *composing;  // the text while "u20ac" is composed
        const char *composed;   // the range of it
        const char *after;      // the text once the composition ended
    } const kCases[] = {
        {"at the caret, thrown away", 1, 1, true, "au20acbc", "1-6", "abc"},
        {"at the caret, kept", 1, 1, false, "au20acbc", "1-6", "au20acbc"},
        {"over a selection, which goes", 0, 2, true, "u20acc", "0-5", "c"},
        {"at the end", 3, 3, true, "abcu20ac", "3-8", "abc"},
    };
    for (const Case &t_case : kCases)
    {
        FillText("abc");
        g_undo_list.clear();
        field->setSelection(t_case.sel_start, t_case.sel_end, false);
        TQFieldBeginComposition();
        for (const char *t_version : {"u", "u2", "u20", "u20a", "u20ac"})
            Type(t_version);
        EXPECT_EQ(Text(), t_case.composing) << t_case.name;
        EXPECT_EQ(Composed(), t_case.composed) << t_case.name;
        EXPECT_EQ(field->getCaretOffset(), t_case.sel_start + 5) << t_case.name;
        // Composing records nothing beyond the selection it replaced.
        EXPECT_EQ(g_undo_list.isEmpty(), t_case.sel_start == t_case.sel_end) << t_case.name;
        EXPECT_TRUE(field->stopComposition(t_case.discard, false)) << t_case.name;
        EXPECT_EQ(Text(), t_case.after) << t_case.name;
        EXPECT_EQ(Composed(), "none") << t_case.name;
    }
}

// After the composition, typing is typing again: recorded and undoable.
TEST_F(FieldComposition, TypingAfterTheCompositionIsRecorded)
{
    field->setSelection(3, 3, false);
    TQFieldBeginComposition();
    Type("u2");
    EXPECT_TRUE(field->stopComposition(true, false));
    EXPECT_TRUE(g_undo_list.isEmpty());
    Type("x");
    EXPECT_EQ(Text(), "abcx");
    EXPECT_FALSE(g_undo_list.isEmpty());
    EXPECT_EQ(Composed(), "none");
}

TEST_F(FieldComposition, CursorClearingAndCaretRectangle)
{
    TQRectangle t_rect{};
    EXPECT_FALSE(field->getCompositionCaretRect(t_rect, -1));
    // Without a composition stopping answers whether it was to reset.
    EXPECT_TRUE(field->stopComposition(true, true));
    EXPECT_FALSE(field->stopComposition(true, false));

    field->setSelection(1, 1, false);
    TQFieldBeginComposition();
    Type("xyz");
    TQFieldSetCompositionCursor(1);
    EXPECT_EQ(field->getCaretOffset(), 2);
    ASSERT_TRUE(field->getCompositionCaretRect(t_rect, -1));
    TQRectangle t_caret = field->getCaretRect(2);
    EXPECT_EQ(t_rect.x, t_caret.x);
    EXPECT_FALSE(field->getCompositionCaretRect(t_rect, 4));
    ASSERT_TRUE(field->getCompositionCaretRect(t_rect, 3));
    EXPECT_GT(t_rect.x, t_caret.x);

    // Cleared, the composition goes on with nothing composed.
    TQFieldClearComposedText();
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(Composed(), "1-1");
    Type("q");
    EXPECT_EQ(Text(), "aqbc");
}

// Only the active field composes, and a field leaving its text keeps what
// was composed.
TEST_F(FieldComposition, CompositionBelongsToTheActiveField)
{
    TQFieldSetActive(nullptr);
    TQFieldBeginComposition();
    EXPECT_EQ(Composed(), "none");
    TQFieldSetActive(field);
    field->setSelection(0, 0, false);
    TQFieldBeginComposition();
    EXPECT_EQ(TQFieldGetComposingField(), field);
    Type("k");
    field->unfocusText(true, false);
    EXPECT_EQ(Composed(), "none");
    EXPECT_EQ(Text(), "kabc");
}

// The composed text is underlined from its first to its last character.
TEST_F(FieldComposition, ComposedTextIsUnderlined)
{
    auto Lines = [this]() {
        Recorder t_context;
        field->draw(&t_context, field->getRect(), false, false);
        return t_context.lines;
    };
    std::vector<std::string> t_plain = Lines();
    field->setSelection(1, 1, false);
    TQFieldBeginComposition();
    Type("xyz");
    std::vector<std::string> t_composing = Lines();
    ASSERT_EQ(t_composing.size(), t_plain.size() + 1);
    TQRectangle t_from = field->getCaretRect(1), t_to = field->getCaretRect(4);
    std::string t_line;
    for (const std::string &t_drawn : t_composing)
        if (std::find(t_plain.begin(), t_plain.end(), t_drawn) == t_plain.end())
            t_line = t_drawn;
    int t_x1 = 0, t_y1 = 0, t_x2 = 0, t_y2 = 0;
    ASSERT_EQ(sscanf(t_line.c_str(), "%d,%d %d,%d", &t_x1, &t_y1, &t_x2, &t_y2), 4) << t_line;
    EXPECT_EQ(t_y1, t_y2);
    EXPECT_NEAR(t_x1, t_from.x, 1);
    EXPECT_NEAR(t_x2, t_to.x, 1);
}

}  // namespace
