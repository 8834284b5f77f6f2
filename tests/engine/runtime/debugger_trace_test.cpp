/*
 * Drives an execution context's trace calls with a fake message sender and checks what reaches the
 * debugger and what state is left behind. A call such as sendTraceBreak goes through the engine's
 * object seam to Send, which writes the message down as one string and sets the global continue
 * and abort flags that decide how the call goes on. The context sends to handles[0], so the
 * recorded strings start with "A". The static s_test links the plain callback functions to the
 * running test, so it has to be set before the first message goes out. Because the trace state is
 * global, the tests and TearDown put it back by hand.
 */
#include "driver_fixture.h"

#include "engine/runtime/debugger.h"
#include "engine/runtime/object-text.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"

#include <string>
#include <vector>

namespace
{

// The debugger is a script: it records every message with its parameters,
// answers with s_status and, while handling, says to continue (or abort).
class DebuggerTraceTest : public DriverFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first: it creates the handles and installs the seam that is
        // read back below.
        DriverFixture::SetUp();
        s_test = this;
        // Just the send entry is replaced in a copy of the current seam, so the base fixture's
        // timer recording and long ids stay in force.
        TQEngineObjectSeam t_seam = TQEngineGetObjectSeam();
        t_seam.send = Send;
        TQEngineSetObjectSeam(&t_seam);
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        // A script result that exists before the debugger steps in, so that a test can tell
        // whether it survives.
        ASSERT_TRUE(TQresult->setCString("interrupted"));
        TQObjectTextSetSeam(&kObjectText);
        ctxt.object = handles[0];
        ctxt.handler_name = TQNAME("mouseUp");
        g_tracing = false;
        g_trace_depth = kTQTraceDepthNone;
    }

    void TearDown() override
    {
        // Breakpoints go while the handles they were resolved to still exist; the base TearDown
        // releases those at the end.
        TQBreakpointsClear(nullptr);
        TQObjectTextSetSeam(nullptr);
        // This global is released here, so it holds a reference of its own beside the fixture's.
        if (g_trace_return != nullptr)
            g_trace_return->release();
        g_trace_return = nullptr;
        // Cleared without a release, because the tests assign handles[1] here without retaining
        // it.
        g_debug_object = nullptr;
        g_tracing = false;
        TQresult->destroy();
        TQresult = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        s_test = nullptr;
        DriverFixture::TearDown();
    }

    // Turns the object references of a breakpoint list into handles: "A" gives handles[0], "B"
    // gives handles[1], and any other text fails to resolve.
    static bool Resolve(TQExecContext *, TQStringRef reference, bool, TQObjectTextTarget &r_target)
    {
        std::string t_text = NativeText(reference);
        if (t_text != "A" && t_text != "B")
            return false;
        TQObjectHandle *t_handle = s_test->handles[t_text == "A" ? 0 : 1];
        r_target = TQObjectTextTarget{true, t_handle->get(), t_handle, 0};
        return true;
    }
    static constexpr TQObjectTextSeam kObjectText = {Resolve};

    // Plays the debugger. The message becomes one string of target, name and parameters joined by
    // bars, for example "A:traceBreak|mouseUp|4|2". It also notes which variable is the result and
    // whether the recursion check is on at this moment, since both differ from the state after the
    // call.
    static TQMessageStatus Send(TQObjectHandle *target, TQNameRef message, TQParameter *parameters)
    {
        std::string t_text = s_test->Tag(target) + ":" + NativeText(message);
        for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_text += "|" + NativeText(t_parameter->value);
        s_test->messages.push_back(t_text);
        s_test->result_names.push_back(NativeText(TQresult->getName()));
        s_test->recursion_checks.push_back(g_recursion_check);
        // Unless a test sets wait, the go-ahead is given before Send returns, so the waiting
        // caller can carry on at once.
        g_debug_continue = !s_test->wait;
        g_debug_abort = s_test->abort;
        return s_test->status;
    }

public:
    TQExecContext ctxt;
    std::vector<std::string> messages;
    std::vector<std::string> result_names;
    std::vector<bool> recursion_checks;
    TQMessageStatus status = kTQMessageStatusHandled;
    bool abort = false;
    // The debugger returns at once and a later event says to continue.
    bool wait = false;
    static inline DebuggerTraceTest *s_test = nullptr;
};

TEST_F(DebuggerTraceTest, MessagesCarryHandlerPositionAndText)
{
    ctxt.sendTraceBreak(4, 2);
    ctxt.sendTraceDone();
    ctxt.sendUpdateVariable(TQNAME("x"), TQSTR("12"));
    TQProperListRef t_values;
    ASSERT_TRUE(TQProperListCreateMutable(t_values));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_values, TQSTR("1")));
    ASSERT_TRUE(TQProperListPushElementOntoBack(t_values, TQSTR("two")));
    // The list is spread over the message as separate parameters after the variable name, giving
    // "y|1|two" and not a single list value.
    ctxt.sendUpdateVariableList(TQNAME("y"), t_values);
    TQValueRelease(t_values);
    EXPECT_EQ(messages, (std::vector<std::string>{"A:traceBreak|mouseUp|4|2", "A:traceDone", "A:updateVariable|x|12",
                                                  "A:updateVariable|y|1|two"}));
    // The sends leave no context behind on the debug stack.
    EXPECT_EQ(g_debug_context_count, 0u);
}

TEST_F(DebuggerTraceTest, TraceErrorCarriesTheErrorListAndClearsIt)
{
    EXPECT_TRUE(ctxt.sendTraceError(7, 3, 219));
    ASSERT_EQ(messages.size(), 1u);
    // The first line of the list holds the code, line and position that were passed in. The second
    // ends in the long id that the fixture's CopyLongId builds for the context's object.
    EXPECT_EQ(messages[0], "A:traceError|mouseUp|7|3|219,7,3\n353,7,3,button \"A\"");
    EXPECT_TRUE(TQExecErrors->isEmpty());
    EXPECT_FALSE(g_trace_error_active);

    // The return value follows the debugger's answer: an error message that is not handled yields
    // false.
    status = kTQMessageStatusNotHandled;
    EXPECT_FALSE(ctxt.sendTraceError(7, 3, 219));
}

TEST_F(DebuggerTraceTest, DebuggerResultStandsInForTheScriptResult)
{
    TQVariable *t_result = TQresult;
    // A value other than zero, so that the check below can tell a restored mode from a cleared
    // one.
    TQReturnMode = 3;
    ctxt.sendTraceBreak(1, 1);
    EXPECT_EQ(result_names, (std::vector<std::string>{"TQdebugresult"}));
    // The debugger's handlers run without the recursion guard; it is back on afterwards.
    EXPECT_EQ(recursion_checks, (std::vector<bool>{false}));
    EXPECT_TRUE(g_recursion_check);
    // The pointer itself is compared, because the result variable is swapped for another during
    // the send and must be swapped back, not just copied.
    EXPECT_EQ(TQresult, t_result);
    EXPECT_EQ(NativeText(TQresult->getValue()), "interrupted");
    EXPECT_EQ(TQReturnMode, 3u);
    // The handled event's "traceDone" goes to the context object.
    EXPECT_EQ(g_trace_return, handles[0]);
    TQReturnMode = 0;
}

TEST_F(DebuggerTraceTest, HandledMessageWaitsDispatchingUntilToldToContinue)
{
    // Send now leaves g_debug_continue false, so the trace call has to keep dispatching until the
    // timer below sets it.
    wait = true;
    TQEngineObjectSeam t_seam = TQEngineGetObjectSeam();
    // The lambda captures nothing, as the seam takes a plain function pointer; it reaches the test
    // through s_test.
    t_seam.deliver_timer = [](TQObjectHandle *, TQNameRef message, TQParameter *) {
        s_test->messages.push_back("timer:" + NativeText(message));
        g_debug_continue = true;
        return kTQMessageStatusHandled;
    };
    TQEngineSetObjectSeam(&t_seam);
    // Due 3 seconds ahead on the fixture's clock. ClockWait moves that clock on instead of
    // sleeping, so the message falls due without real time passing.
    driver->addMessage(handles[1], TQNAME("resume"), now + 3.0, nullptr);
    ctxt.sendTraceBreak(8, 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"A:traceBreak|mouseUp|8|1", "timer:resume"}));
    EXPECT_TRUE(g_debug_continue);
}

TEST_F(DebuggerTraceTest, AbortStopsTheContextAndTracingResumesOnlyWithADebugObject)
{
    struct Case
    {
        bool abort;
        bool debug_object;
        bool abort_requested;
        bool tracing;
    };
    // In order: an abort asks the context to stop and leaves tracing off even with a debug object;
    // a plain continue with a debug object turns tracing on; the same without one leaves it off.
    for (const Case &c : {Case{true, true, true, false}, Case{false, true, false, true}, Case{false, false, false, false}})
    {
        SCOPED_TRACE(std::to_string(c.abort) + std::to_string(c.debug_object));
        // A fresh copy for each case, so that an abort request from the first does not carry over.
        TQExecContext t_ctxt = ctxt;
        abort = c.abort;
        g_debug_object = c.debug_object ? handles[1] : nullptr;
        t_ctxt.sendTraceBreak(1, 1);
        EXPECT_EQ(t_ctxt.abort_requested, c.abort_requested);
        EXPECT_EQ(g_tracing, c.tracing);
        EXPECT_FALSE(g_debug_abort);
        g_tracing = false;
    }
}

TEST_F(DebuggerTraceTest, DebugStepSendsTraceOrMatchingBreakpoints)
{
    struct Case
    {
        const char *name;
        bool tracing;
        uint16_t depth;
        const char *handler;
        bool parent;
        std::vector<std::string> expected;
    };
    TQBreakpointsSet(TQSTR("A,5,x > 1\nB,5\nA,6"));
    // The condition tells which breakpoint was hit: "x > 1" comes with A's entry, while B's entry
    // has none. With a parent script B's entry is the one that counts, yet the message still goes
    // to A, the context's object.
    const Case t_cases[] = {
        {"breakpoint of me", false, kTQTraceDepthNone, "mouseUp", false, {"A:traceBreak|mouseUp|5|9|x > 1"}},
        {"breakpoint of the behaviour", false, kTQTraceDepthNone, "mouseUp", true, {"A:traceBreak|mouseUp|5|9"}},
        {"message box scripts", true, kTQTraceDepthNone, "message", false, {}},
        {"tracing", true, kTQTraceDepthNone, "mouseUp", false, {"A:trace|mouseUp|5|9"}},
        {"tracing at another depth", true, 3, "mouseUp", false, {}},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        g_tracing = c.tracing;
        g_trace_depth = c.depth;
        ctxt.handler_name = TQNAME(c.handler);
        ctxt.parent_script_object = c.parent ? handles[1] : nullptr;
        ctxt.debugStep(5, 9);
        EXPECT_EQ(messages, c.expected);
        g_tracing = false;
    }
    g_trace_depth = kTQTraceDepthNone;
}

TEST_F(DebuggerTraceTest, ContextStackStopsAtItsLimit)
{
    for (uindex_t i = 0; i < kTQDebugContextLimit; i++)
        ASSERT_TRUE(TQDebugContextPush(&ctxt));
    // One push beyond the limit is refused and must not change the count, or the pops below would
    // not end at zero.
    EXPECT_FALSE(TQDebugContextPush(&ctxt));
    // A full stack still lets the message through.
    ctxt.sendTraceBreak(2, 1);
    EXPECT_EQ(messages.size(), 1u);
    for (uindex_t i = 0; i < kTQDebugContextLimit; i++)
        TQDebugContextPop();
    // The message sent on the full stack did not push, so it must not have popped either;
    // otherwise the count would have run past zero here.
    EXPECT_EQ(g_debug_context_count, 0u);
}

} // namespace
