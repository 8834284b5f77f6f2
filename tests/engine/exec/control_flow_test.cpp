/*
 * Drives the statements that steer a script by calling their functions directly and reading back
 * what they leave behind: a status, the text of the error list, the result variable or a global
 * flag. The fixture gives each test an empty error list and a fresh TQresult, and keeps one
 * execution context whose status the tests inspect. Menu commands are checked both as a lookup
 * table and through the call that runs an item. The compacting test builds its own small tree of
 * stacks and controls and counts the visits.
 */
#include "engine/exec/control-flow.h"

#include "engine/objects/control/control.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Utf8;

// The caller owns the returned string and must release it. A failed creation is recorded without
// stopping the test, so null can come back.
TQStringRef Text(const char *text)
{
    TQStringRef t_string = nullptr;
    EXPECT_TRUE(TQStringCreateWithCString(text, t_string));
    return t_string;
}

class ControlFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The running list has to be saved before creation overwrites the global; TearDown deletes
        // the new list first and then puts this one back.
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        TQresult->destroy();
        TQresult = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
        // The exit-to-top case raises this global flag, which would otherwise stay set for the
        // next test.
        TQExitAllFlag = false;
    }
    std::string Errors()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_out = Utf8(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    TQExecContext ctxt;

private:
    TQErrorList *m_saved = nullptr;
};

TEST_F(ControlFlow, Statuses)
{
    // Starting from the error status means the first check can only pass if the call really writes
    // a status.
    TQExecStatus t_status = kTQExecStatusError;
    TQExecExit(t_status, kTQExitRepeat);
    EXPECT_EQ(t_status, kTQExecStatusExitRepeat);
    TQExecExit(t_status, kTQExitHandler);
    EXPECT_EQ(t_status, kTQExecStatusExitHandler);
    TQExecExit(t_status, kTQExitSwitch);
    EXPECT_EQ(t_status, kTQExecStatusExitSwitch);
    // Leaving a repeat, handler or switch is told by the status alone. Exit to top instead gives a
    // normal status and raises the flag.
    EXPECT_FALSE(TQExitAllFlag);
    TQExecExit(t_status, kTQExitToTop);
    EXPECT_EQ(t_status, kTQExecStatusNormal);
    EXPECT_TRUE(TQExitAllFlag);
    // Break yields the same status as exiting a switch. The flag is still up from the step before
    // and does not affect these calls.
    TQExecBreak(t_status);
    EXPECT_EQ(t_status, kTQExecStatusExitSwitch);
    TQExecNextRepeat(t_status);
    EXPECT_EQ(t_status, kTQExecStatusNextRepeat);
    TQExecPass(t_status);
    EXPECT_EQ(t_status, kTQExecStatusPass);
    TQExecPassToTop(t_status);
    EXPECT_EQ(t_status, kTQExecStatusPassAll);
}

TEST_F(ControlFlow, ThrowReplacesAndLocksTheErrors)
{
    // An entry already in the list must vanish when the throw happens, since the final text is
    // exactly the thrown one.
    TQExecErrors->addCode(5, 1, 1);
    TQStringRef t_text = Text("oops");
    TQExecThrow(ctxt, t_text);
    TQValueRelease(t_text);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    // Added after the throw, so it must be ignored: the list is locked and 241 does not appear in
    // the text.
    TQExecErrors->addCode(241, 2, 2);
    EXPECT_EQ(Errors(), "oops");
}

TEST_F(ControlFlow, DoInBrowserIsRefused)
{
    TQStringRef t_text = Text("beep");
    TQExecDoInBrowser(ctxt, t_text);
    TQValueRelease(t_text);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Errors(), "702,0,0");
}

TEST_F(ControlFlow, MenuCommandTable)
{
    struct Case
    {
        const char *item;
        const char *script;  // null: not in the table
    };
    // "NEW CARD" shows that case is ignored, and "new" that the whole item must match, although it
    // begins several entries.
    const Case kCases[] = {
        {"NEW CARD", "create card"},
        {"quit hypercard", "quit"},
        {"Bring Closer", "set the layer of the selobj to the layer of the selobj+1"},
        {"new stack...", "create stack\n  set the mainStack of the topStack to \"Home\"\n  modal \"Stack Properties\""},
        {"new background", "create background"},
        {"Format", nullptr},
        {"new", nullptr},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_item = Text(t_case.item);
        const TQMenuCommand *t_entry = TQMenuCommandFind(t_item);
        // The entry is read after the search string is gone, so it must not depend on that string.
        TQValueRelease(t_item);
        if (t_case.script == nullptr)
        {
            EXPECT_EQ(t_entry, nullptr) << t_case.item;
            continue;
        }
        ASSERT_NE(t_entry, nullptr) << t_case.item;
        EXPECT_STREQ(t_entry->script, t_case.script) << t_case.item;
    }
    // Checking both ends ties the count to the table: a count that is off by one would miss the
    // last entry.
    EXPECT_STREQ(kTQMenuCommands[0].item, "new stack...");
    EXPECT_STREQ(kTQMenuCommands[kTQMenuCommandCount - 1].item, "new background");
}

TEST_F(ControlFlow, DoMenuOfAnUnknownItemReportsThroughTheResult)
{
    TQStringRef t_item = Text("Format");
    TQExecDoMenu(ctxt, t_item);
    TQValueRelease(t_item);
    // An unknown item is no script error: the status stays normal and the message, with the item's
    // name quoted in it, goes into TQresult.
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
    TQStringRef t_result;
    ASSERT_TRUE(ctxt.convertToString(TQresult->getValue(), t_result));
    EXPECT_EQ(Utf8(t_result), "doMenu \"Format\" not implemented");
    TQValueRelease(t_result);
}

TEST_F(ControlFlow, ColormapLock)
{
    TQExecLockColormap(ctxt);
    EXPECT_TRUE(g_colormap_locked);
    TQExecUnlockColormap(ctxt);
    EXPECT_FALSE(g_colormap_locked);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
}

// Counts the requests to drop data of cards that are gone.
class TidiedControl : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    // Replaces the base behaviour with a count, so a control visited twice shows 2 and a skipped
    // one 0.
    void tidyCardData() override { tidied++; }
    int tidied = 0;
};

TEST_F(ControlFlow, CompactStackTidiesEveryControl)
{
    // Names and pool are created before any object and released after the inner block, so the
    // objects are also destroyed while both exist.
    ASSERT_TRUE(TQPredefinedNamesCreate());
    ASSERT_TRUE(TQDeletionPoolInitialize());
    {
        TQStack t_stack, t_substack;
        TidiedControl t_first, t_second, t_inner;
        t_stack.appendControl(&t_first);
        t_stack.appendControl(&t_second);
        t_stack.appendSubstack(&t_substack);
        t_substack.appendControl(&t_inner);
        TQExecContext t_ctxt;
        TQExecCompactStack(t_ctxt, &t_stack);
        // Every control once, the substack's too.
        EXPECT_EQ(t_first.tidied, 1);
        EXPECT_EQ(t_second.tidied, 1);
        EXPECT_EQ(t_inner.tidied, 1);
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
        // Locals are destroyed in reverse order, controls before stacks, so everything is detached
        // first; otherwise a stack would still list controls that no longer exist.
        t_substack.removeControl(&t_inner);
        t_stack.removeSubstack(&t_substack);
        t_stack.removeControl(&t_second);
        t_stack.removeControl(&t_first);
    }
    TQDeletionPoolFinalize();
    TQPredefinedNamesRelease();
}

}  // namespace
