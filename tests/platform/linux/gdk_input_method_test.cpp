// The input method's signals played by the test instead of GTK: committed
// text reaching the active field's window as a key press or typed at once,
// preedit text composed in the field, and nothing at all without a field.

#include "tests/engine/objects/field/open-field-fixture.h"

#include "engine/objects/field/field-composition.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "platform/linux/gdk-input-method.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

// Key presses as "window:code:text".
class KeyRecorder : public TQDispatch
{
public:
    std::vector<std::string> keys;
    bool windowKeyDown(TQWindowId window, TQStringRef text, uint32_t key) override
    {
        char t_code[16];
        snprintf(t_code, sizeof t_code, "%X", unsigned(key));
        keys.push_back(std::to_string(reinterpret_cast<uintptr_t>(window)) + ":" + t_code + ":" +
                       std::to_string(TQStringGetLength(text)) + ":" +
                       std::to_string(TQStringGetLength(text) != 0 ? TQStringGetCharAtIndex(text, 0) : 0));
        return true;
    }
};

// Where the input method was asked to put its candidates.
class PositionRecorder : public TQUIDriver
{
public:
    std::vector<std::pair<int, int>> positions;
    void setInputMethodPosition(int16_t x, int16_t y) override { positions.emplace_back(x, y); }
};

class GdkInputMethod : public OpenFieldFixture
{
protected:
    void SetUp() override
    {
        OpenFieldFixture::SetUp();
        field->setRect(TQRectangleMake(10, 10, 300, 200));
        g_modifier_state = 0;
        g_undo_list.clear();
        FillText("abc");
        field->setSelection(1, 1, false);
        TQFieldSetActive(field);
        stack->setWindow(reinterpret_cast<TQWindowId>(uintptr_t(77)));
        g_dispatch = &recorder;
        m_saved_driver = g_ui_driver;
        g_ui_driver = &driver;
    }
    void TearDown() override
    {
        g_dispatch = root;
        g_ui_driver = m_saved_driver;
        (void)field->stopComposition(false, false);
        TQFieldSetActive(nullptr);
        stack->setWindow(0);
        g_undo_list.clear();
        OpenFieldFixture::TearDown();
    }
    std::string Text()
    {
        TQStringRef t_text = nullptr;
        EXPECT_TRUE(field->copyText(0, t_text));
        std::string t_result;
        for (uindex_t i = 0; i < TQStringGetLength(t_text); i++)
        {
            unichar_t t_unit = TQStringGetCharAtIndex(t_text, i);
            t_result += t_unit < 0x80 ? std::string(1, char(t_unit)) : "<" + std::to_string(t_unit) + ">";
        }
        TQValueRelease(t_text);
        return t_result;
    }

    KeyRecorder recorder;
    PositionRecorder driver;
    TQUIDriver *m_saved_driver = nullptr;
};

TEST_F(GdkInputMethod, CommittedTextArrivesAsKeyOrTyping)
{
    struct Case
    {
        const char *name;
        const char *utf8;
        const char *key;  // "" when none is pressed
        const char *text;
    } const kCases[] = {
        {"a native letter", "a", "77:61:1:97", "abc"},
        {"a Latin-1 letter is native", "\xC3\xA9", "77:E9:1:233", "abc"},
        {"the euro sign is not", "\xE2\x82\xAC", "77:10020AC:1:8364", "abc"},
        {"two characters are typed", "xy", "", "axybc"},
        {"a character of two units is typed", "\xF0\x9F\x98\x80", "", "a<55357><56832>bc"},
    };
    for (const Case &t_case : kCases)
    {
        FillText("abc");
        field->setSelection(1, 1, false);
        recorder.keys.clear();
        TQGdkInputMethodCommit(t_case.utf8);
        EXPECT_EQ(recorder.keys, *t_case.key != '\0' ? std::vector<std::string>{t_case.key}
                                                     : std::vector<std::string>{})
            << t_case.name;
        EXPECT_EQ(Text(), t_case.text) << t_case.name;
    }
}

// The simple context's hexadecimal entry: the preedit grows, is emptied and
// ends, and the character is committed.
TEST_F(GdkInputMethod, PreeditIsComposedInTheField)
{
    TQGdkInputMethodPreeditStart();
    const char *const kVersions[] = {"u", "u2", "u20", "u20a", "u20ac"};
    for (const char *t_version : kVersions)
        TQGdkInputMethodPreeditChanged(t_version, int32_t(strlen(t_version)));
    EXPECT_EQ(Text(), "au20acbc");
    EXPECT_EQ(field->getCaretOffset(), 6);
    // The candidates go below the caret.
    ASSERT_FALSE(driver.positions.empty());
    TQRectangle t_caret = field->getCaretRect(6);
    EXPECT_EQ(driver.positions.back(), std::make_pair(int(t_caret.x), t_caret.y + t_caret.height));
    // The cursor counts characters: after "é" is one unit in.
    TQGdkInputMethodPreeditChanged("\xC3\xA9x", 1);
    EXPECT_EQ(Text(), "a<233>xbc");
    EXPECT_EQ(field->getCaretOffset(), 2);
    TQGdkInputMethodPreeditChanged("", 0);
    EXPECT_EQ(Text(), "abc");
    TQGdkInputMethodPreeditChanged("u20ac", 5);
    TQGdkInputMethodPreeditEnd();
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(TQFieldGetComposingField(), nullptr);
    TQGdkInputMethodCommit("\xE2\x82\xAC");
    EXPECT_EQ(recorder.keys, std::vector<std::string>{"77:10020AC:1:8364"});
}

// A commit while the preedit still shows replaces it, whether the text is
// typed at once or arrives as a key press.
TEST_F(GdkInputMethod, CommitReplacesTheComposedText)
{
    TQGdkInputMethodPreeditStart();
    TQGdkInputMethodPreeditChanged("ni", 2);
    TQGdkInputMethodCommit("xy");
    EXPECT_EQ(Text(), "axybc");
    EXPECT_EQ(TQFieldGetComposingField(), nullptr);

    TQGdkInputMethodPreeditStart();
    TQGdkInputMethodPreeditChanged("ni", 2);
    TQGdkInputMethodCommit("\xE2\x82\xAC");
    EXPECT_EQ(Text(), "axybc");
    EXPECT_EQ(TQFieldGetComposingField(), nullptr);
    EXPECT_EQ(recorder.keys, std::vector<std::string>{"77:10020AC:1:8364"});
    // A late end of the preedit finds nothing to throw away.
    TQGdkInputMethodPreeditEnd();
    EXPECT_EQ(Text(), "axybc");
}

TEST_F(GdkInputMethod, NothingHappensWithoutAnActiveField)
{
    TQFieldSetActive(nullptr);
    TQGdkInputMethodPreeditStart();
    TQGdkInputMethodPreeditChanged("u2", 2);
    TQGdkInputMethodCommit("a");
    TQGdkInputMethodCommit("xy");
    TQGdkInputMethodPreeditEnd();
    EXPECT_TRUE(recorder.keys.empty());
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(TQFieldGetComposingField(), nullptr);
}

}  // namespace
