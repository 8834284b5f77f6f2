// Objects whose scripts take the messages sent to them: the script is parsed
// on the first message, its handler runs with the object as "me", and what
// it does not handle or passes goes on to the owner. The handlers report
// through the command "note", which a handler provider logs.

#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

std::string Text(TQValueRef value)
{
    TQExecContext t_ctxt;
    TQStringRef t_string = nullptr;
    if (value == nullptr || !t_ctxt.convertToString(value, t_string))
        return "<none>";
    uindex_t t_length = TQStringGetLength(t_string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(t_string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    TQValueRelease(t_string);
    return t_text;
}

using ScriptCard = TQCard;

// Adds only a type and a type name to TQObject, so the tests exercise the base class's own script,
// key, focus and timer behaviour.
class ScriptButton : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

// Counts its destructions, so a test sees when the pool frees it.
int s_destroyed = 0;

class CountedButton : public ScriptButton
{
public:
    ~CountedButton() override { s_destroyed++; }
};

// Shared by all handlers of a test. Each call of note adds its parameters joined by commas and
// ends with a bar, so two parameters 1 and 7 give "1,7|". SetUp empties it; a test that sends
// several messages and compares each one clears it in between.
std::string s_log;

// Tells which command names the provider knows. The three names here must stay in step with those
// NoteCall runs.
bool NoteHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note")) || TQNameIsEqualToCaseless(name, TQNAME("deleteTarget")) ||
           TQNameIsEqualToCaseless(name, TQNAME("replaceScript"));
}

// Runs one of the provider's commands and reports through r_status. The return value says only
// whether the name was known, and r_status is left alone when it was not. The two commands that
// change an object act on TQTarget, the object the message was sent to, not on the caller.
bool NoteCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    if (TQNameIsEqualToCaseless(name, TQNAME("deleteTarget")))
    {
        // As a script's delete does: detach, forget, queue.
        TQObject *t_target = TQTarget.get();
        if (t_target != nullptr)
        {
            t_target->deleteObject();
            t_target->removeReferences();
            // Deletion is only queued, because the handler that called this command is still
            // running in the target's script.
            t_target->scheduleDeletion(false);
        }
        r_status = kTQMessageStatusHandled;
        return true;
    }
    if (TQNameIsEqualToCaseless(name, TQNAME("replaceScript")))
    {
        // As the script property's setter does: store, then parse at once.
        TQObject *t_target = TQTarget.get();
        if (t_target != nullptr)
        {
            // The new script is parsed while the old handler is still running, so the old handler
            // must be able to finish after its script has been replaced.
            t_target->setScript(TQSTR("on mouseUp\n  note \"new\"\nend mouseUp\n"));
            (void)t_target->ensureScriptParsed(false, true);
        }
        r_status = kTQMessageStatusHandled;
        return true;
    }
    if (!TQNameIsEqualToCaseless(name, TQNAME("note")))
        return false;
    // Only a parameter with a successor is followed by a comma. A call without parameters adds
    // just the bar.
    for (TQParameter *p = parameters; p != nullptr; p = p->next)
        s_log += Text(p->value) + (p->next != nullptr ? "," : "");
    s_log += "|";
    r_status = kTQMessageStatusHandled;
    return true;
}

const TQHandlerProvider s_note = {NoteHas, NoteCall};

// A stack, a card with a script and a button on it.
class ScriptPathFixture : public ::testing::Test
{
protected:
    // Names, globals, error lists and the deletion pool are in place before the first object is
    // made. The provider, the seams and the result variable follow once the objects exist, and
    // TearDown takes these last three away first.
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        stack = new TQStack;
        stack->setName(TQNAME("Main"));
        card = new ScriptCard;
        card->setOwner(stack);
        button = new ScriptButton;
        button->setOwner(card);
        button->setName(TQNAME("OK"));
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        // Completes the path the tests send along: button, card, stack, root.
        stack->setOwner(root);
        ASSERT_TRUE(TQProviderRegister(0, &s_note));
        TQObjectLayerInstallSeams();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        s_log.clear();
    }
    void TearDown() override
    {
        TQresult->destroy();
        TQresult = nullptr;
        TQObjectLayerRemoveSeams();
        TQProviderUnregister(0, &s_note);
        // Objects go from the inside out, each before its owner, and the root after the stack. The
        // deletion pool is finalized only when they are all gone.
        delete button;
        delete card;
        delete stack;
        root->destroy();
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        // A test whose script failed leaves a handle to the object at fault here. It is released
        // and cleared so the next test starts without one.
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // Sends a message without parameters. The name is created for the call and released after the
    // send has returned, since the whole path needs it. A name that cannot be created is reported
    // as an error status.
    TQMessageStatus Send(TQObject *object, const char *message)
    {
        TQNameRef t_name = nullptr;
        if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(message), uindex_t(std::strlen(message)), t_name))
            return kTQMessageStatusError;
        TQMessageStatus t_status = TQObjectSendMessage(object, t_name, nullptr, true, false, false);
        TQValueRelease(t_name);
        return t_status;
    }

    TQDispatch *root = nullptr;
    TQStack *stack = nullptr;
    ScriptCard *card = nullptr;
    ScriptButton *button = nullptr;
};

// The button's script has one handler of each kind, so a single object shows which of them may
// take a message. What it does not take, or passes, must show up in the card's log.
TEST_F(ScriptPathFixture, OwnHandlerTakesTheMessageAndTheRestGoesToTheOwner)
{
    button->setScript(TQSTR("on mouseUp\n  note \"button up\"\nend mouseUp\n"
                            "on mouseMove\n  note \"button move\"\n  pass mouseMove\nend mouseMove\n"
                            "private command mouseEnter\n  note \"private\"\nend mouseEnter\n"
                            "function mouseLeave\n  note \"function\"\nend mouseLeave\n"));
    card->setScript(TQSTR("on mouseUp\n  note \"card up\"\nend mouseUp\n"
                          "on mouseDown\n  note \"card down\"\nend mouseDown\n"
                          "on mouseMove\n  note \"card move\"\nend mouseMove\n"));
    struct Case
    {
        const char *message;
        const char *log;
        TQMessageStatus status;
    };
    // The mouseMove row shows how a pass counts: the button logs and passes, the card logs and
    // does not, so the result is handled and not passed.
    const Case t_cases[] = {
        {"mouseUp", "button up|", kTQMessageStatusHandled},
        {"mouseDown", "card down|", kTQMessageStatusHandled},
        {"mouseMove", "button move|card move|", kTQMessageStatusHandled},
        // Neither a private handler nor a function handler takes a message.
        {"mouseEnter", "", kTQMessageStatusNotHandled},
        {"mouseLeave", "", kTQMessageStatusNotHandled},
        {"openCard", "", kTQMessageStatusNotHandled},
    };
    for (const Case &t_case : t_cases)
    {
        s_log.clear();
        EXPECT_EQ(Send(button, t_case.message), t_case.status) << t_case.message;
        EXPECT_EQ(s_log, t_case.log) << t_case.message;
    }
    EXPECT_NE(button->getHandlerList(), nullptr);
    // The function is in the parsed list and is found when asked for by kind, yet handlesMessage
    // denies it because it looks for something that can take a message.
    EXPECT_TRUE(button->hasHandler(kTQHandlerKindFunction, TQNAME("mouseLeave")));
    EXPECT_TRUE(button->handlesMessage(TQNAME("mouseMove")));
    EXPECT_FALSE(button->handlesMessage(TQNAME("mouseLeave")));
}

TEST_F(ScriptPathFixture, ParametersReachTheHandlerAndAScriptChangeIsParsedAnew)
{
    button->setScript(TQSTR("on mouseUp which, where\n  note which, where\nend mouseUp\n"));
    EXPECT_EQ(TQObjectSendMessageWithTwoIntegers(button, TQNAME("mouseUp"), 1, 7), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "1,7|");
    s_log.clear();
    button->setScript(TQSTR("on mouseUp\n  note \"new\"\nend mouseUp\non mouseWithin\nend mouseWithin\n"));
    // Setting a script drops the parsed handlers at once. The new text is not parsed until the
    // next message asks for it.
    EXPECT_EQ(button->getHandlerList(), nullptr);
    EXPECT_EQ(TQObjectSendMessageWithInteger(button, TQNAME("mouseUp"), 1), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "new|");
    // The flags are worked out from the new script alone. Only mouseWithin shows up, although
    // mouseUp is handled as well, so not every handler has a flag.
    EXPECT_EQ(button->getHandlerFlags(), kTQObjectHandlerMouseWithin);
}

// The handler ends under the wrong name, so parsing fails. The errors then travel as
// scriptParsingError to the card, and after that the mouseUp that caused the parse still reaches
// the card's handler. Hence the report comes before "card up|" in the log.
TEST_F(ScriptPathFixture, ABrokenScriptReportsOnceAndTheMessageGoesOn)
{
    button->setScript(TQSTR("on mouseUp\n  note \"never\"\nend mouseDown\n"));
    card->setScript(TQSTR("on scriptParsingError errors\n  note errors\nend scriptParsingError\n"
                          "on mouseUp\n  note \"card up\"\nend mouseUp\n"));
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_THAT(s_log, ::testing::HasSubstr("of stack \"Main\"|card up|"));
    // Reporting empties the parse error list, and the button is left with no handler list but with
    // the failed flag set, which is what stops the next attempt.
    EXPECT_TRUE(TQParseErrors->isEmpty());
    EXPECT_EQ(button->getHandlerList(), nullptr);
    EXPECT_NE(button->getHandlerFlags() & kTQObjectHandlerParseFailed, 0);

    // Remembered as broken: no second parse, no second report.
    s_log.clear();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "card up|");
    EXPECT_FALSE(button->ensureScriptParsed(false, false));
}

TEST_F(ScriptPathFixture, AnUncaughtRuntimeErrorPrintsOneLineAndNamesEachScript)
{
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    // Without a user interface the error goes to the standard error stream, in a line that starts
    // with the engine path set above. Both globals are put back at the end.
    g_no_ui = true;
    button->setScript(TQSTR("on mouseUp\n  note \"before\"\n  noSuchCommand\n  note \"after\"\nend mouseUp\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusError);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    EXPECT_THAT(t_stderr, ::testing::MatchesRegex("runvane: Script execution error at line 3, column [0-9]+ in button "
                                                  "\"OK\"\n"));
    // The handler stops at the failing statement, so "after" is not logged.
    EXPECT_EQ(s_log, "before|");
    TQStringRef t_errors = nullptr;
    ASSERT_TRUE(TQExecErrors->copyText(t_errors));
    // The chain ends with the line naming the button's script.
    EXPECT_THAT(Text(t_errors), ::testing::HasSubstr("353,0,0,button id"));
    TQValueRelease(t_errors);
    ASSERT_NE(TQErrorObject, nullptr);
    EXPECT_EQ(TQErrorObject->get(), button);
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

// Reduces the error list to its codes, separated by spaces. Each error is one line that starts
// with its code and a comma. For example, "573,2,1" and "353,0,0,x" on two lines give "573 353".
// An empty list gives an empty string.
std::string ErrorCodes()
{
    TQStringRef t_errors = nullptr;
    if (!TQExecErrors->copyText(t_errors))
        return "<none>";
    std::string t_text = Text(t_errors), t_codes;
    TQValueRelease(t_errors);
    for (size_t t_start = 0; t_start < t_text.size();)
    {
        // The last line has no newline after it, so the end of the text closes it; t_start then
        // lies past the end and the loop stops.
        size_t t_end = t_text.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = t_text.size();
        t_codes += (t_codes.empty() ? "" : " ") + t_text.substr(t_start, t_text.find(',', t_start) - t_start);
        t_start = t_end + 1;
    }
    return t_codes;
}

TEST_F(ScriptPathFixture, AProviderNeverAnswersForAnObjectWithoutAHandler)
{
    // "note" is a provider's command; as a message it travels the path and
    // the card's handler passes it on to nobody.
    card->setScript(TQSTR("on note\n  pass note\nend note\n"));
    // The status is passed because the card's handler ran and let the message go. The empty log
    // proves that the provider, which does know "note", was not asked for a message sent from
    // outside a script.
    EXPECT_EQ(Send(button, "note"), kTQMessageStatusPassed);
    EXPECT_EQ(s_log, "");
    // Called from a script, nobody on the path takes it: the provider does.
    button->setScript(TQSTR("on mouseUp\n  note \"called\"\nend mouseUp\n"));
    // The card's handler has to go first, or somebody on the path would answer to the name and the
    // provider would not be the one reached.
    card->setScript(kTQEmptyString);
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "called|");
}

// The call is made in the button and the functions are in the card, so each lookup has to leave
// the caller's script. Only a public function handler may answer; the command "thrice" and the
// private "secret" produce the same error codes as if they were not there.
TEST_F(ScriptPathFixture, FunctionCallsGoUpThePathAsFunctionMessages)
{
    card->setScript(TQSTR("function twice n\n  return n * 2\nend twice\n"
                          "on thrice n\n  return n * 3\nend thrice\n"
                          "private function secret\n  return 1\nend secret\n"
                          "function fails\n  noSuchCommand\nend fails\n"));
    struct Case
    {
        const char *call;
        TQMessageStatus status;
        const char *log;
        const char *errors;
    };
    const Case t_cases[] = {
        // The owner's function handler takes the call.
        {"twice(21)", kTQMessageStatusHandled, "42|", ""},
        // A command handler of the name is no function handler.
        {"thrice(2)", kTQMessageStatusError, "", "219 380 572 241 353"},
        // Neither is a private function of another script.
        {"secret()", kTQMessageStatusError, "", "219 380 572 241 353"},
        // The callee's errors come first, then the call's.
        {"fails()", kTQMessageStatusError, "", "573 241 353 219 380 572 241 353"},
    };
    // Headless the error lines stay in the list after the report.
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    g_no_ui = true;
    for (const Case &t_case : t_cases)
    {
        // Each call is wrapped in a mouseUp that notes its result, so twice(21) logs "42|". When
        // the call fails, note is not reached and the log stays empty.
        std::string t_script = std::string("on mouseUp\n  note ") + t_case.call + "\nend mouseUp\n";
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_script.c_str(), t_text));
        button->setScript(t_text);
        // The button keeps the script by itself, so the test gives up its own reference right
        // away.
        TQValueRelease(t_text);
        s_log.clear();
        // The list must be emptied in each round, or the codes of an earlier failure would be
        // counted again.
        TQExecErrors->clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Send(button, "mouseUp"), t_case.status) << t_case.call;
        std::string t_stderr = testing::internal::GetCapturedStderr();
        // Something is written to the error stream exactly when the status is an error.
        EXPECT_EQ(t_stderr.empty(), t_case.status != kTQMessageStatusError) << t_case.call;
        EXPECT_EQ(s_log, t_case.log) << t_case.call;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.call;
    }
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

// The failing statement is in the card but the message was sent to the button. Both scripts add
// their errors to the list, three codes each with the card's first, while only one line is
// printed.
TEST_F(ScriptPathFixture, ACommandCallToAnOwnersHandlerThatFailsIsReportedOnce)
{
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    g_no_ui = true;
    button->setScript(TQSTR("on mouseUp\n  doIt\nend mouseUp\n"));
    card->setScript(TQSTR("on doIt\n  note \"card\"\n  noSuchCommand\nend doIt\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusError);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    // One line: the innermost error's place, named by the target's name.
    EXPECT_THAT(t_stderr, ::testing::MatchesRegex("runvane: Script execution error at line 3, column [0-9]+ in button "
                                                  "\"OK\"\n"));
    EXPECT_EQ(s_log, "card|");
    EXPECT_EQ(ErrorCodes(), "573 241 353 573 241 353");
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

TEST_F(ScriptPathFixture, HandlersOfTheTraceStackRunTracedAndEndWithTraceDone)
{
    card->setScript(TQSTR("on trace handlerName, lineNumber\n  note \"trace\", handlerName, lineNumber\nend trace\n"
                          "on traceDone\n  note \"done\"\nend traceDone\n"));
    button->setScript(TQSTR("on mouseUp\n  note 1\n  note 2\nend mouseUp\n"));
    // A debugger object keeps tracing on after each of its messages.
    g_debug_object = card->getHandle()->retain();
    struct Case
    {
        const char *what;
        bool trace_stack;
        bool trace_return;
        const char *log;
    };
    const Case t_cases[] = {
        {"traced", true, true,
         "trace,mouseUp,1|trace,mouseUp,2|1|trace,mouseUp,3|2|trace,mouseUp,4|done|"},
        {"the debugger has not returned", true, false, "1|2|"},
        {"no trace stack", false, true, "1|2|"},
    };
    for (const Case &t_case : t_cases)
    {
        // Each round takes its own reference to the stack's handle and gives it back at the end of
        // the round.
        TQTraceStack = t_case.trace_stack ? stack->getHandle()->retain() : nullptr;
        g_debug_continue = t_case.trace_return;
        s_log.clear();
        EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled) << t_case.what;
        EXPECT_EQ(s_log, t_case.log) << t_case.what;
        // Tracing must be off again after the message, or the next row would start out traced.
        EXPECT_FALSE(g_tracing) << t_case.what;
        if (TQTraceStack != nullptr)
            TQTraceStack->release();
        TQTraceStack = nullptr;
    }
    g_debug_object->release();
    g_debug_object = nullptr;
    // This handle may or may not have been set by the traced run, so it is tested before it is
    // released.
    if (g_trace_return != nullptr)
        g_trace_return->release();
    g_trace_return = nullptr;
    g_debug_continue = true;
}

std::string TextOf(TQValueRef value)
{
    std::string t_text = Text(value);
    if (value != nullptr)
        TQValueRelease(value);
    return t_text;
}

// Opens are counted: after two opens the first close keeps the handler list and the second drops
// it. Sending to the closed button parses the script again, so the list is there once more for the
// locked case below.
TEST_F(ScriptPathFixture, TheLastCloseDropsTheListUnlessAHandlerRuns)
{
    button->setScript(TQSTR("on mouseUp\n  note \"up\"\nend mouseUp\n"));
    button->open();
    button->open();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    button->close();
    EXPECT_NE(button->getHandlerList(), nullptr);
    button->close();
    EXPECT_EQ(button->getHandlerList(), nullptr);
    // Parsed again on the next message.
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "up|up|");
    button->open();
    // The lock stands in for a running handler. The close that follows is again the last one, but
    // the list has to stay because a running handler still needs it.
    button->lockScript();
    button->close();
    EXPECT_NE(button->getHandlerList(), nullptr);
    button->unlockScript();
}

// The loop leaves sLast at 3. The second script declares another local before it, so sLast moves
// from first to second place and its value can only arrive if it is matched by name. Without
// preserving, it starts empty and note logs just a bar.
TEST_F(ScriptPathFixture, PreserveVariablesCarriesAnUninitialisedScriptLocalOverAScriptChange)
{
    struct Case
    {
        bool preserve;
        const char *log;
    };
    for (const Case &t_case : {Case{true, "3|"}, Case{false, "|"}})
    {
        g_preserve_variables = t_case.preserve;
        button->setScript(TQSTR("local sLast\non mouseUp\n  repeat with sLast = 1 to 3\n  end repeat\nend mouseUp\n"));
        EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
        button->setScript(TQSTR("local sOther\nlocal sLast\non mouseUp\n  note sLast\nend mouseUp\n"));
        s_log.clear();
        EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
        EXPECT_EQ(s_log, t_case.log) << t_case.preserve;
    }
    g_preserve_variables = false;
}

// The timer first sends "note" as a message. When nobody takes it, it runs as a command in the
// button with the same parameter, and that is how it reaches the provider.
TEST_F(ScriptPathFixture, ADelayedMessageNobodyTookRunsAsAStatementOfTheObject)
{
    TQParameter *t_five = nullptr;
    ASSERT_TRUE(TQParameterCreate(TQSTR("5"), t_five));
    button->timer(TQNAME("note"), t_five);
    EXPECT_EQ(s_log, "5|");
    // A handler that passed it keeps it from running again.
    s_log.clear();
    card->setScript(TQSTR("on note\n  pass note\nend note\n"));
    // Passed is not the same as not handled: the card's handler saw the message, so the second
    // attempt as a statement is left out.
    button->timer(TQNAME("note"), t_five);
    EXPECT_EQ(s_log, "");
    card->setScript(kTQEmptyString);
    // A private handler of the name keeps it for the object.
    button->setScript(TQSTR("private command note\n  note \"private\"\nend note\n"));
    // The private handler cannot take the message, but its presence also prevents the run as a
    // statement, so neither it nor the provider logs anything.
    button->timer(TQNAME("note"), t_five);
    EXPECT_EQ(s_log, "");
    // The timer leaves the parameters to its caller. The same chain served three calls and is
    // freed once here.
    TQParameterFreeChain(t_five);
}

// The card is made the target beforehand, so the test can see that running statements in the
// button puts the earlier target back.
TEST_F(ScriptPathFixture, StatementsAndExpressionsRunInTheObjectsContext)
{
    // Statements: the object is the target meanwhile, and the old one comes back.
    TQTarget.set(card->getHandle(), 0);
    EXPECT_TRUE(button->executeStatements(TQSTR("note \"a\"\nnote \"b\""), nullptr, true));
    EXPECT_EQ(s_log, "a|b|");
    EXPECT_EQ(TQTarget.get(), card);
    TQTarget.clear();

    struct Case
    {
        const char *statements;
        bool clear;
        bool done;
        const char *errors;
    };
    // The first two rows run the same failing statement and differ only in the clear argument,
    // which decides whether the errors stay in the list. The row that does not compile leaves both
    // error lists empty.
    const Case t_cases[] = {
        {"noSuchCommand", false, false, "573 241"},
        {"noSuchCommand", true, false, ""},
        // Not compiling records nothing.
        {"if", false, false, ""},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.statements, t_text));
        TQExecErrors->clear();
        EXPECT_EQ(button->executeStatements(t_text, nullptr, t_case.clear), t_case.done) << t_case.statements;
        EXPECT_EQ(ErrorCodes(), t_case.errors) << t_case.statements;
        EXPECT_TRUE(TQParseErrors->isEmpty());
        TQValueRelease(t_text);
    }
    TQExecErrors->clear();

    struct Evaluation
    {
        const char *expression;
        const char *value;
        TQExecStatus status;
    };
    // A failed evaluation still yields a value, the error text, so the context's status is what
    // tells success from failure.
    const Evaluation t_evaluations[] = {
        {"6 * 7", "42", kTQExecStatusNormal},
        {"1 +", "Error parsing expression\n", kTQExecStatusError},
        {"noSuchFunction(1)", "Error parsing expression\n", kTQExecStatusError},
    };
    for (const Evaluation &t_evaluation : t_evaluations)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_evaluation.expression, t_text));
        // Each evaluation gets a context of its own, or the error status of one row would carry
        // over to the next.
        TQExecContext t_context;
        TQValueRef t_value = nullptr;
        button->evaluate(t_context, t_text, t_value);
        EXPECT_EQ(TextOf(t_value), t_evaluation.value) << t_evaluation.expression;
        EXPECT_EQ(t_context.status, t_evaluation.status) << t_evaluation.expression;
        // The script depth has to return to zero after failures too, or the object would look as
        // if it were still running.
        EXPECT_EQ(button->getScriptDepth(), 0);
        TQValueRelease(t_text);
    }
    TQExecErrors->clear();
}

// Small numbers are shifted by 136: 1 is stored as 137 and 2 as 138, while 137 stays as it is. The
// pattern set at index 5 shows what happens to those beyond the given lines.
TEST_F(ScriptPathFixture, PatternsFromLinesStopAtTheFirstThatIsNoNumber)
{
    EXPECT_TRUE(button->setPatternFromString(5, TQSTR("3")));
    EXPECT_TRUE(button->setPatternsFromLines(TQSTR("1\n137")));
    uint32_t t_id = 0;
    EXPECT_TRUE(button->getPatternId(0, t_id));
    EXPECT_EQ(t_id, 137u);
    EXPECT_TRUE(button->getPatternId(1, t_id));
    EXPECT_EQ(t_id, 137u);
    // Lines beyond the text remove their patterns.
    EXPECT_FALSE(button->getPatternId(5, t_id));
    // The lines are applied in order: 2 sets index 0, the empty line removes index 1, and x stops
    // the run with an error. The 4 after it is not applied, but what came before the bad line
    // stays.
    EXPECT_FALSE(button->setPatternsFromLines(TQSTR("2\n\nx\n4")));
    EXPECT_TRUE(button->getPatternId(0, t_id));
    EXPECT_EQ(t_id, 138u);
    EXPECT_FALSE(button->getPatternId(1, t_id));
    EXPECT_FALSE(button->getPatternId(3, t_id));
    EXPECT_EQ(ErrorCodes(), "359");
    TQExecErrors->clear();
}

// A key press arrives as rawKeyDown first and is turned into a more specific message only because
// the card passes it on. The rawKeyUp handler passes as well but logs nothing, so key-up rows show
// only the translated message.
TEST_F(ScriptPathFixture, KeysBecomeTheLanguagesKeyMessages)
{
    card->setScript(TQSTR("on rawKeyDown k\n  note \"raw\", k\n  pass rawKeyDown\nend rawKeyDown\n"
                          "on functionKey n\n  note \"fn\", n\nend functionKey\n"
                          "on arrowKey d\n  note \"arrow\", d\nend arrowKey\n"
                          "on keyDown c\n  note \"key\", c\nend keyDown\n"
                          "on commandKeyDown c\n  note \"cmd\", c\nend commandKeyDown\n"
                          "on rawKeyUp k\n  pass rawKeyUp\nend rawKeyUp\n"
                          "on keyUp c\n  note \"up\", c\nend keyUp\n"));
    struct Case
    {
        const char *text;
        uint32_t key;
        uint32_t modifiers;
        bool up;
        const char *log;
        bool taken;
    };
    const Case t_cases[] = {
        {"a", 'a', 0, false, "raw,97|key,a|", true},
        {"", 0xFFBF, 0, false, "raw,65471|fn,2|", true},
        {"", 0xFF52, 0, false, "raw,65362|arrow,up|", true},
        {"c", 'c', 2, false, "raw,99|cmd,c|", true},
        // Nobody takes escape or an option key.
        {"", 0xFF1B, 0, false, "raw,65307|", false},
        {"x", 'x', 4, false, "raw,120|", false},
        {"a", 'a', 0, true, "up,a|", true},
        {"", 0xFF51, 0, true, "", false},
    };
    for (const Case &t_case : t_cases)
    {
        TQStringRef t_text = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.text, t_text));
        // The modifiers are not an argument of keyDown but are read from this global, so it must
        // be set before the call and cleared after the loop. With it at 2 the key c becomes
        // commandKeyDown instead of keyDown.
        g_modifier_state = t_case.modifiers;
        s_log.clear();
        bool t_taken = t_case.up ? button->keyUp(t_text, t_case.key) : button->keyDown(t_text, t_case.key);
        EXPECT_EQ(t_taken, t_case.taken) << t_case.key;
        EXPECT_EQ(s_log, t_case.log) << t_case.key;
        TQValueRelease(t_text);
    }
    g_modifier_state = 0;
    // With a menu open, escape closes it, and return closes it with a click.
    TQStack t_menu;
    for (uint32_t t_key : {0xFF1Bu, 0xFF0Du})
    {
        // Each key closes the menu, so it is opened anew in each round. The global that names the
        // open menu stack must be null afterwards, since t_menu lives only as long as this test.
        ASSERT_TRUE(button->openMenu(&t_menu));
        s_log.clear();
        EXPECT_TRUE(button->keyDown(kTQEmptyString, t_key));
        EXPECT_EQ(button->getState() & kTQObjectStateMenuOpen, 0u);
        EXPECT_EQ(TQObjectGetOpenMenuStack(), nullptr);
    }
    // The base focus test: traversal on, shown, enabled, not focused yet.
    EXPECT_FALSE(button->focusNext(true));
    button->setFlag(true, kTQObjectFlagTraversalOn);
    // Only the traversal flag was added since the refusal above, so it alone makes the difference;
    // disabling the button then takes the focus away from it again.
    EXPECT_TRUE(button->focusNext(true));
    button->setFlag(true, kTQObjectFlagDisabled);
    EXPECT_FALSE(button->focusPrevious(true));
}

// The target deletes itself in the middle of its handler. The handler still finishes, but its pass
// leads nowhere: the card does not see mouseUp and the message counts as handled.
TEST_F(ScriptPathFixture, AHandlerDeletingItsTargetEndsThePathAndTheTargetGoesAtTheOuterDrain)
{
    card->setScript(TQSTR("on mouseUp\n  note \"card\"\nend mouseUp\n"));
    // Made while events are dispatched; its message moves it outward.
    TQDeletionPoolPush(true);
    s_destroyed = 0;
    // The test does not delete this button itself. Its script queues it, and the outer pool level
    // opened above frees it when popped; the counter goes from 0 to 1 only then.
    CountedButton *t_target = new CountedButton;
    t_target->setOwner(card);
    t_target->setScript(TQSTR("on mouseUp\n  deleteTarget\n  note \"still running\"\n  pass mouseUp\nend mouseUp\n"));
    EXPECT_EQ(Send(t_target, "mouseUp"), kTQMessageStatusHandled);
    // The handler ran to its end; the owner was not reached.
    EXPECT_EQ(s_log, "still running|");
    EXPECT_EQ(s_destroyed, 0);
    TQDeletionPoolPop(true);
    EXPECT_EQ(s_destroyed, 1);
}

// The driver here only collects pending messages and delivers none, so its count shows each time a
// further idle is queued. The test calls the timer by hand in place of a delivery.
TEST_F(ScriptPathFixture, IdleReachesOnlyAnOpenObjectWithAnIdleHandlerUnderBrowse)
{
    TQUIDriver t_driver;
    g_ui_driver = &t_driver;
    g_tool = kTQToolBrowse;
    button->setScript(TQSTR("on idle\n  note \"idle\"\nend idle\n"));
    button->open();
    // Parsing an open object's idle handler starts its cycle.
    EXPECT_TRUE(button->ensureScriptParsed(true, false));
    EXPECT_EQ(t_driver.getPendingMessageCount(), 1u);
    button->timer(kTQIdleName, nullptr);
    EXPECT_EQ(s_log, "idle|");
    // Running the idle handler queued the next one, which takes the count from 1 to 2.
    EXPECT_EQ(t_driver.getPendingMessageCount(), 2u);

    // Another tool, or a closed object: nothing, and no next idle.
    s_log.clear();
    g_tool = 16;
    button->timer(kTQIdleName, nullptr);
    g_tool = kTQToolBrowse;
    button->close();
    button->timer(kTQIdleName, nullptr);
    EXPECT_EQ(s_log, "");
    EXPECT_EQ(t_driver.getPendingMessageCount(), 2u);

    // A failing idle handler stops the cycle and queues the error dialog,
    // which carries the parse errors waiting with it.
    button->open();
    button->setScript(TQSTR("on idle\n  noSuchCommand\nend idle\n"));
    EXPECT_TRUE(button->ensureScriptParsed(true, false));
    // Counted after the parse, which queues an idle of its own for the open button. Exactly one
    // more message, the dialog, may be added by the failing run.
    uindex_t t_before = t_driver.getPendingMessageCount();
    // A parse error is planted by hand so the test can follow it into the dialog's second
    // parameter.
    TQParseErrors->addCode(160, 2, 1);
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    button->timer(kTQIdleName, nullptr);
    g_engine_path = t_saved_path;
    ASSERT_EQ(t_driver.getPendingMessageCount(), t_before + 1);
    const TQPendingMessage *t_dialog = nullptr;
    for (uindex_t i = 0; i < t_driver.getPendingMessageCount(); i++)
        if (TQNameIsEqualToCaseless(t_driver.getPendingMessage(i).message, kTQErrorDialogName))
            t_dialog = &t_driver.getPendingMessage(i);
    ASSERT_NE(t_dialog, nullptr);
    ASSERT_NE(t_dialog->parameters, nullptr);
    EXPECT_THAT(Text(t_dialog->parameters->value), ::testing::HasSubstr("573,2,"));
    ASSERT_NE(t_dialog->parameters->next, nullptr);
    EXPECT_THAT(Text(t_dialog->parameters->next->value), ::testing::StartsWith("160,2,1\n1,0,0,button id"));
    // Both lists have moved into the dialog's parameters and are emptied, so the same errors are
    // not reported a second time.
    EXPECT_TRUE(TQParseErrors->isEmpty());
    EXPECT_TRUE(TQExecErrors->isEmpty());
    button->close();
    // The driver is a local variable, so the global must stop pointing at it before the test
    // returns and TearDown runs.
    g_ui_driver = nullptr;
}

// The first mouseUp replaces the script halfway and still logs "old goes on|", so the old handler
// outlives its script until it ends. The second mouseUp finds the new script and logs "new|".
TEST_F(ScriptPathFixture, AScriptReplacedWhileItsHandlerRunsTakesTheNextMessage)
{
    button->setScript(TQSTR("on mouseUp\n  replaceScript\n  note \"old goes on\"\nend mouseUp\n"));
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "old goes on|");
    s_log.clear();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "new|");
}

TEST_F(ScriptPathFixture, APrivateHandlerRunsAsTheObjectsOwnAndNamesItsScriptWhenItFails)
{
    TQStringRef t_saved_path = g_engine_path;
    g_engine_path = TQSTR("runvane");
    g_no_ui = true;
    button->setScript(TQSTR("on mouseUp\n  helper\nend mouseUp\n"
                            "private command helper\n  note \"helper\"\n  noSuchCommand\nend helper\n"));
    // messageMessages announces the private handler's run as well.
    card->setScript(TQSTR("on messageHandled pKind, pName\n  note pKind, pName\nend messageHandled\n"));
    TQMessageMessages = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusError);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    // Switched off as soon as the send is over, so no later message is announced.
    TQMessageMessages = false;
    EXPECT_THAT(t_stderr, ::testing::MatchesRegex("runvane: Script execution error at line 6, column [0-9]+ in button "
                                                  "\"OK\"\n"));
    EXPECT_EQ(s_log, "message,mouseUp|private,helper|helper|");
    // The callee's lines and its script's, then the call's and the caller's.
    EXPECT_EQ(ErrorCodes(), "573 241 353 573 241 353");
    g_no_ui = false;
    g_engine_path = t_saved_path;
}

}  // namespace
