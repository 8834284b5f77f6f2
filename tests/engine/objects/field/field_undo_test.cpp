// Typing in a field undone and redone by the undo key: what one record
// covers, the text and selection each undo leaves, and a script's change
// dropping the record.

#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/messages/undo-list.h"
#include "engine/runtime/event-queue.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace
{

// Plays scripted keystrokes into an open field and checks what the undo list makes of them. Play
// sends letters through the typing path and the special keys through the field's actions, one at a
// time, while the global g_undo_list collects the records. The list is emptied around each test
// and again after the text is filled in, so that it holds nothing but what the played keys
// recorded. The tests then look either at the text and selection left behind or at the last record
// itself.
class FieldUndo : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        field->setFlag(true, kTQObjectFlagTraversalOn);
        // The modifier state is global as well, so a value left by another test must not reach
        // this one.
        g_modifier_state = 0;
        g_undo_list.clear();
    }
    void TearDown() override
    {
        // The entries refer to the field, so they go before the base fixture is torn down.
        g_undo_list.clear();
        field->setState(false, kTQObjectStateFocused);
        OpenFieldFixture::TearDown();
    }
    std::string Text()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(field->copyText(0, t_text));
        // Null at the start, so a failed conversion gives an empty string and a harmless free.
        char *t_chars = nullptr;
        EXPECT_TRUE(TQStringConvertToCString(t_text, t_chars));
        std::string t_result = t_chars != nullptr ? t_chars : "";
        free(t_chars);
        TQValueRelease(t_text);
        return t_result;
    }
    // Letters are typed; '<' is backspace, '>' the right arrow, '\n'
    // Return and 'U' the undo key.
    void Play(const char *keys)
    {
        for (const char *t_key = keys; *t_key != '\0'; t_key++)
        {
            switch (*t_key)
            {
            case '<':
                (void)field->doAction(1, kTQEmptyString);
                break;
            case '>':
                (void)field->doAction(28, kTQEmptyString);
                break;
            case '\n':
                (void)field->doAction(21, kTQEmptyString);
                break;
            case 'U':
                (void)field->doAction(11, kTQEmptyString);
                break;
            default:
            {
                // Letters arrive one by one, so any merging into a single record is the field's
                // own work.
                char t_chars[2] = {*t_key, '\0'};
                TQStringRef t_text = nullptr;
                ASSERT_TRUE(TQStringCreateWithCString(t_chars, t_text));
                field->insertTypedText(t_text);
                TQValueRelease(t_text);
                break;
            }
            }
        }
    }
};

TEST_F(FieldUndo, EditsUndoneAndRedone)
{
    // With x>y on abc from 1, x gives axbc with the caret at 2, the arrow moves it to 3 and y
    // gives axbyc; undo takes back y alone. A second U does not go further back but redoes what
    // the first one undid, and then the redone typing is selected. Of two backspaces just the
    // later one comes back: abcd becomes abd, then ad, and undo returns to abd with b selected.
    struct Case
    {
        const char *name;
        const char *text;
        int32_t start, end;
        const char *keys;
        const char *after;
        int32_t sel_start, sel_end;
    } const kCases[] = {
        {"x then y is one record", "abc", 1, 1, "xyU", "abc", 1, 1},
        {"undo of undo redoes the typing", "abc", 1, 1, "xyUU", "axybc", 1, 3},
        {"type, move, type: two records", "abc", 1, 1, "x>yU", "axbc", 3, 3},
        {"typing over a selection gives it back", "abcdef", 1, 4, "xU", "abcdef", 1, 4},
        {"typing over a selection redone", "abcdef", 1, 4, "xUU", "axef", 1, 2},
        {"typing over paragraphs gives them back", "ab\ncd", 1, 4, "xU", "ab\ncd", 1, 4},
        {"backspace undone", "abc", 2, 2, "<U", "abc", 1, 2},
        {"backspace redone", "abc", 2, 2, "<UU", "ac", 1, 1},
        {"a joined break comes back", "ab\ncd", 3, 3, "<U", "ab\ncd", 2, 3},
        {"backspace then typing is one record", "abc", 2, 2, "<xU", "abc", 1, 2},
        {"two backspaces: the last alone", "abcd", 3, 3, "<<U", "abd", 1, 2},
        {"Return is typed with the rest", "abcd", 2, 2, "x\nyU", "abcd", 2, 2},
        {"the undo key with nothing recorded", "abc", 1, 1, "U", "abc", 1, 1},
    };
    for (const Case &t_case : kCases)
    {
        FillText(t_case.text);
        // The case with nothing recorded depends on an empty list here.
        g_undo_list.clear();
        field->setSelection(t_case.start, t_case.end, false);
        Play(t_case.keys);
        EXPECT_EQ(Text(), t_case.after) << t_case.name;
        EXPECT_EQ(field->getSelectionStart(), t_case.sel_start) << t_case.name;
        EXPECT_EQ(field->getSelectionEnd(), t_case.sel_end) << t_case.name;
    }
}

// What the list holds after typing: the record the next undo replays.
TEST_F(FieldUndo, RecordsOfTyping)
{
    // The kind is 6 for typing and 4 for a deletion, which becomes 5 once undone. Start and count
    // give the typed range: x typed at 0, a step to 2 and then y leave a record with start 2 and
    // count 1. A deletion has count 0 and starts where the removed text stood.
    struct Case
    {
        const char *name;
        const char *text;
        int32_t start, end;
        const char *keys;
        uint32_t kind;
        int32_t start_of_record, count;
        bool holds_text;
    } const kCases[] = {
        {"typing extends one record", "abc", 1, 1, "xyz", 6, 1, 3, false},
        {"a move starts another", "abc", 0, 0, "x>y", 6, 2, 1, false},
        {"typing over a selection keeps it", "abc", 0, 2, "xy", 6, 0, 2, true},
        {"a deletion", "abc", 3, 3, "<", 4, 2, 0, true},
        {"undone deletion", "abc", 3, 3, "<U", 5, 2, 0, true},
    };
    for (const Case &t_case : kCases)
    {
        FillText(t_case.text);
        g_undo_list.clear();
        field->setSelection(t_case.start, t_case.end, false);
        Play(t_case.keys);
        TQUndoEntry *t_entry = g_undo_list.getLastEntry();
        ASSERT_NE(t_entry, nullptr) << t_case.name;
        // The entries form a ring, so an entry that is its own next one is alone. This holds after
        // a caret move too: the new record takes the place of the earlier one.
        EXPECT_EQ(t_entry, g_undo_list.getLastEntry()->nextEntry()) << t_case.name << ": one entry";
        EXPECT_EQ(t_entry->getObject(), field) << t_case.name;
        TQUndoRecord *t_record = t_entry->getRecord();
        EXPECT_EQ(t_record->kind, t_case.kind) << t_case.name;
        EXPECT_EQ(t_record->start, t_case.start_of_record) << t_case.name;
        EXPECT_EQ(t_record->count, t_case.count) << t_case.name;
        // Paragraphs are kept when an edit removed text that undo has to bring back; plain typing
        // has none.
        EXPECT_EQ(t_record->paragraphs != nullptr, t_case.holds_text) << t_case.name;
    }
}

// A script's change drops the field's record unless it asks to keep it.
TEST_F(FieldUndo, ScriptChangeDropsTheRecord)
{
    for (bool t_keep : {false, true})
    {
        FillText("abc");
        g_undo_list.clear();
        field->setSelection(3, 3, false);
        Play("x");
        ASSERT_FALSE(g_undo_list.isEmpty());
        // This removes the a at the front, well away from the x typed at 3, and the record goes
        // all the same when it is not to be kept.
        ASSERT_TRUE(field->deleteTextRange(0, 0, 1, kTQEmptyString, t_keep, kTQParagraphDeleteKeepStyle));
        EXPECT_EQ(g_undo_list.isEmpty(), !t_keep) << "keep " << t_keep;
    }
    // The last pass kept its record, so an empty list here shows that filling in the text dropped
    // it.
    FillText("abc");
    EXPECT_TRUE(g_undo_list.isEmpty()) << "setting the text";
}

}  // namespace
