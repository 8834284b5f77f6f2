/*
 * Checks breakpoints, watched variables, the message box and the registry of handler providers.
 * The first two are set from lines of text, whose object references are resolved through a
 * callback that the fixture installs, and are then listed back as text. The message box tests
 * install a send callback that records each message and returns a chosen status, while standard
 * output is captured to see what was written. Much of this state is global, so fixtures and tests
 * reset it when they finish.
 */
#include "driver_fixture.h"

#include "engine/runtime/debugger.h"
#include "engine/runtime/object-text.h"
#include "engine/runtime/script-state.h"

#include <string>
#include <vector>

namespace
{

class DebuggerTest : public DriverFixture
{
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        // Resolve is static and finds the handles through s_test, so the pointer is set before the
        // callback is installed.
        s_test = this;
        TQObjectTextSetSeam(&kObjectText);
    }

    void TearDown() override
    {
        // Breakpoints and watches refer to the fixture's objects, so they are emptied before the
        // base class tears down.
        TQBreakpointsClear(nullptr);
        TQWatchedVariablesClear();
        TQObjectTextSetSeam(nullptr);
        s_test = nullptr;
        DriverFixture::TearDown();
    }

    // "A", "B" and "C" name the fixture's objects; '"A,1"' names C, so a
    // quoted comma can be seen to belong to the reference.
    static bool Resolve(TQExecContext *, TQStringRef reference, bool, TQObjectTextTarget &r_target)
    {
        std::string t_text = NativeText(reference);
        int t_index = t_text == "A" ? 0 : t_text == "B" ? 1 : t_text == "C" || t_text == "\"A,1\"" ? 2 : -1;
        if (t_index < 0)
            return false;
        TQObjectHandle *t_handle = s_test->handles[t_index];
        r_target = TQObjectTextTarget{true, t_handle->get(), t_handle, 0};
        return true;
    }
    // The structure is static, so the pointer given to the engine stays valid between tests.
    static constexpr TQObjectTextSeam kObjectText = {Resolve};

    static std::string Breakpoints()
    {
        TQStringRef t_list;
        EXPECT_TRUE(TQBreakpointsList(t_list));
        std::string t_text = NativeText(t_list);
        TQValueRelease(t_list);
        return t_text;
    }

    static std::string Watches()
    {
        TQStringRef t_list;
        EXPECT_TRUE(TQWatchedVariablesList(t_list));
        std::string t_text = NativeText(t_list);
        TQValueRelease(t_list);
        return t_text;
    }

    static inline DebuggerTest *s_test = nullptr;
};

TEST_F(DebuggerTest, BreakpointTextKeepsOnlyWellFormedLines)
{
    struct Case
    {
        const char *text;
        const char *list;
    };
    // Everything after the second comma is the condition, so "x > 1, y" keeps its own comma. The
    // line number must be a number above zero and the object must resolve. A bad line is dropped
    // without stopping the next one, as "A,0" followed by "B,7" shows.
    const Case kCases[] = {
        {"A,10", "button \"A\",10"},
        {"A,10\nB,20,x > 1, y", "button \"A\",10\nbutton \"B\",20,x > 1, y"},
        {"\"A,1\",5", "button \"C\",5"},
        {"A,0", ""},
        {"A,-3", ""},
        {"A,abc", ""},
        {"A", ""},
        {"Z,5", ""},
        {"A,0\nB,7", "button \"B\",7"},
    };
    for (const Case &t_case : kCases)
    {
        // Nothing is cleared between cases, so each call must replace the earlier list and not add
        // to it.
        TQBreakpointsSet(TQSTR(t_case.text));
        EXPECT_EQ(Breakpoints(), t_case.list) << t_case.text;
    }
}

TEST_F(DebuggerTest, ClearingAnObjectDropsItsBreakpointsAndThoseOfDeletedObjects)
{
    TQBreakpointsSet(TQSTR("A,1\nB,2\nC,3\nA,4"));
    ASSERT_EQ(g_breakpoint_count, 4u);
    // C is deleted: it is neither listed nor kept by the next clear.
    handles[2]->clear();
    EXPECT_EQ(Breakpoints(), "button \"A\",1\nbutton \"B\",2\nbutton \"A\",4");

    // Both breakpoints of A go, and the one of the deleted C goes with them, so one of four
    // remains.
    TQBreakpointsClear(handles[0]);
    EXPECT_EQ(g_breakpoint_count, 1u);
    EXPECT_EQ(Breakpoints(), "button \"B\",2");

    TQBreakpointsClear(nullptr);
    EXPECT_EQ(g_breakpoint_count, 0u);
    // Clearing everything also resets the array pointer, not just the count.
    EXPECT_EQ(g_breakpoints, nullptr);
}

TEST_F(DebuggerTest, WithoutObjectResolutionNoBreakpointIsKept)
{
    TQObjectTextSetSeam(nullptr);
    // The line is well formed, but with no callback the reference cannot be resolved, so it is
    // dropped.
    TQBreakpointsSet(TQSTR("A,10"));
    EXPECT_EQ(g_breakpoint_count, 0u);
}

TEST_F(DebuggerTest, WatchesNeedAnObjectOrAreGlobal)
{
    // A line holds object, handler, variable and expression. An empty object is allowed only if
    // the handler is empty too, as in ",,gTotal,", so ",h,v,e" is dropped. Z does not resolve and
    // "B,h,v" lacks its fourth part, which leaves two watches.
    TQWatchedVariablesSet(TQSTR("A,mouseUp,tCount,tCount > 3\n,,gTotal,\n,h,v,e\nZ,h,v,e\nB,h,v"));
    EXPECT_EQ(g_watched_variable_count, 2u);
    EXPECT_EQ(Watches(), "button \"A\",mouseUp,tCount,tCount > 3\n,,gTotal,");

    // A gone object lists as empty.
    handles[0]->clear();
    // Unlike a breakpoint, the watch of a deleted object stays in the list, with its object part
    // left empty.
    EXPECT_EQ(Watches(), ",mouseUp,tCount,tCount > 3\n,,gTotal,");

    TQWatchedVariablesSet(TQSTR(""));
    EXPECT_EQ(g_watched_variable_count, 0u);
    EXPECT_EQ(Watches(), "");
}

// ---- message box ----

class MessageBoxTest : public DriverFixture
{
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        // Only the send callback is replaced; the others are carried over from the current set.
        TQEngineObjectSeam t_seam = TQEngineGetObjectSeam();
        t_seam.send = Send;
        TQEngineSetObjectSeam(&t_seam);
        // The statics outlive a fixture object, so the status and the recorded messages are reset
        // before each test.
        s_status = kTQMessageStatusNotHandled;
        s_messages.clear();
        m_no_ui = g_no_ui;
        g_no_ui = true;
    }

    void TearDown() override
    {
        g_no_ui = m_no_ui;
        DriverFixture::TearDown();
    }

    // Captures standard output around a single call, so the result holds just what that call
    // wrote. The handler name and line are fixed, and the recorded messages show both.
    static std::string Put(TQObjectHandle *object, const char *text)
    {
        testing::internal::CaptureStdout();
        TQDebuggerPutMessageBox(object, TQSTR(text), TQNAME("mouseUp"), 12);
        return testing::internal::GetCapturedStdout();
    }

    // Records a message as its name and parameters joined by "|", with "|locked" added if messages
    // are locked at the moment of sending.
    static TQMessageStatus Send(TQObjectHandle *, TQNameRef message, TQParameter *parameters)
    {
        std::string t_text = NativeText(message);
        for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_text += "|" + NativeText(t_parameter->value);
        t_text += g_lockmessages ? "|locked" : "";
        s_messages.push_back(t_text);
        return s_status;
    }

    static inline TQMessageStatus s_status;
    static inline std::vector<std::string> s_messages;

private:
    bool m_no_ui = false;
};

TEST_F(MessageBoxTest, HeadlessOutputGoesToStandardOutputWithOneLineFeed)
{
    // A line feed is added only when the text does not already end in one, so "two\n" is not
    // doubled and an empty text gives a single line feed.
    EXPECT_EQ(Put(nullptr, "hello"), "hello\n");
    EXPECT_EQ(Put(nullptr, "two\n"), "two\n");
    EXPECT_EQ(Put(nullptr, ""), "\n");
    // Without a target nobody is asked.
    EXPECT_TRUE(s_messages.empty());
}

TEST_F(MessageBoxTest, MsgchangedDecidesWhetherTheTextIsWritten)
{
    struct Case
    {
        TQMessageStatus status;
        const char *output;
    };
    const Case kCases[] = {
        {kTQMessageStatusHandled, ""},
        {kTQMessageStatusError, ""},
        {kTQMessageStatusPassed, "shown\n"},
        {kTQMessageStatusNotHandled, "shown\n"},
    };
    // The lock is set beforehand so that the loop can see it lifted while the message is sent and
    // restored afterwards.
    g_lockmessages = true;
    for (const Case &t_case : kCases)
    {
        s_status = t_case.status;
        s_messages.clear();
        // An error counts as an answer just as a handled message does, and nothing is written.
        // Only a passed or unhandled message lets the text through.
        EXPECT_EQ(Put(handles[0], "shown"), t_case.output) << t_case.status;
        // Sent unlocked, with the handler name and line; the lock comes back.
        EXPECT_EQ(s_messages, (std::vector<std::string>{"msgchanged|mouseUp|12"}));
        EXPECT_TRUE(g_lockmessages);
    }
    g_lockmessages = false;
}

TEST_F(MessageBoxTest, DefaultStackIsTheTargetWithoutAContextObject)
{
    g_default_stack = handles[1];
    s_status = kTQMessageStatusHandled;
    // With no object given, the default stack receives the message, and since it handles it,
    // nothing is written.
    EXPECT_EQ(Put(nullptr, "x"), "");
    EXPECT_EQ(s_messages.size(), 1u);

    // A deleted default stack is no target.
    handles[1]->clear();
    s_messages.clear();
    EXPECT_EQ(Put(nullptr, "x"), "x\n");
    EXPECT_TRUE(s_messages.empty());
    // The global is reset so that later tests do not find this fixture's handle in it.
    g_default_stack = nullptr;
}

// ---- handler providers ----

struct TestProvider : TQHandlerProvider
{
    const char *name;
    TQMessageStatus status;
    int calls;
};

// The registry passes the base part of a TestProvider, so the cast back down gives access to the
// name.
bool ProviderHas(const TQHandlerProvider *descriptor, TQNameRef name)
{
    return NativeText(name) == static_cast<const TestProvider *>(descriptor)->name;
}

bool ProviderCall(const TQHandlerProvider *descriptor, TQNameRef name, TQParameter *, TQMessageStatus &r_status)
{
    TestProvider *t_provider = const_cast<TestProvider *>(static_cast<const TestProvider *>(descriptor));
    // The count goes up before the name is compared, so a provider that was asked and declined is
    // counted too.
    t_provider->calls++;
    if (NativeText(name) != t_provider->name)
        return false;
    // The status is written only when the name matches, so a provider that declines leaves the
    // caller's value alone.
    r_status = t_provider->status;
    return true;
}

TEST(HandlerProviderTest, NewestProviderIsAskedFirstAndTheFirstAnswerWins)
{
    TestProvider t_old = {{ProviderHas, ProviderCall}, "shared", kTQMessageStatusHandled, 0};
    TestProvider t_new = {{ProviderHas, ProviderCall}, "shared", kTQMessageStatusError, 0};
    TestProvider t_other = {{ProviderHas, ProviderCall}, "other", kTQMessageStatusHandled, 0};
    ASSERT_TRUE(TQProviderRegister(0, &t_old));
    ASSERT_TRUE(TQProviderRegister(0, &t_new));
    ASSERT_TRUE(TQProviderRegister(1, &t_other));

    TQMessageStatus t_status = kTQMessageStatusNotHandled;
    EXPECT_TRUE(TQProviderHasHandler(TQNAME("shared")));
    // Kind 1 is never asked.
    EXPECT_FALSE(TQProviderHasHandler(TQNAME("other")));
    EXPECT_TRUE(TQExecCallHandlerProviders(TQNAME("shared"), nullptr, t_status));
    // The newer provider answers with an error, and that still ends the search: the older one
    // would have returned handled, but it is not called.
    EXPECT_EQ(t_status, kTQMessageStatusError);
    EXPECT_EQ(t_old.calls, 0);

    TQProviderUnregister(0, &t_new);
    EXPECT_TRUE(TQExecCallHandlerProviders(TQNAME("shared"), nullptr, t_status));
    EXPECT_EQ(t_status, kTQMessageStatusHandled);

    t_status = kTQMessageStatusNotHandled;
    EXPECT_FALSE(TQExecCallHandlerProviders(TQNAME("missing"), nullptr, t_status));
    // When no provider answers, the caller's status must stay as it was.
    EXPECT_EQ(t_status, kTQMessageStatusNotHandled);

    std::vector<const void *> t_seen;
    auto t_collect = [](void *context, const void *descriptor) {
        static_cast<std::vector<const void *> *>(context)->push_back(descriptor);
        return false;
    };
    // Kind 1 takes no part in handler calls but can still be walked. The callback returns false
    // for the one descriptor it sees, and the walk then returns false as well.
    EXPECT_FALSE(TQProviderForEach(1, t_collect, &t_seen));
    EXPECT_EQ(t_seen, (std::vector<const void *>{&t_other}));

    // The registry keeps pointers to these local objects, so they must be unregistered before the
    // test returns.
    TQProviderUnregister(0, &t_old);
    TQProviderUnregister(1, &t_other);
    EXPECT_FALSE(TQProviderHasHandler(TQNAME("shared")));
}

}  // namespace
