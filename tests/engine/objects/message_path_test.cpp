// Objects whose scripts take the messages sent to them: the script is parsed
// on the first message, its handler runs with the object as "me", and what
// it does not handle or passes goes on to the owner. The handlers report
// through the command "note", which a handler provider logs.

#include "engine/objects/card.h"
#include "engine/objects/deletion-pool.h"
#include "engine/objects/dispatch.h"
#include "engine/objects/object.h"
#include "engine/objects/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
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

class ScriptButton : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

std::string s_log;

bool NoteHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note"));
}

bool NoteCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    if (!TQNameIsEqualToCaseless(name, TQNAME("note")))
        return false;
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
        stack->setOwner(root);
        ASSERT_TRUE(TQProviderRegister(0, &s_note));
        s_log.clear();
    }
    void TearDown() override
    {
        TQProviderUnregister(0, &s_note);
        delete button;
        delete card;
        delete stack;
        root->destroy();
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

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
    EXPECT_EQ(button->getHandlerList(), nullptr);
    EXPECT_EQ(TQObjectSendMessageWithInteger(button, TQNAME("mouseUp"), 1), kTQMessageStatusHandled);
    EXPECT_EQ(s_log, "new|");
    EXPECT_EQ(button->getHandlerFlags(), kTQObjectHandlerMouseWithin);
}

TEST_F(ScriptPathFixture, ABrokenScriptReportsOnceAndTheMessageGoesOn)
{
    button->setScript(TQSTR("on mouseUp\n  note \"never\"\nend mouseDown\n"));
    card->setScript(TQSTR("on scriptParsingError errors\n  note errors\nend scriptParsingError\n"
                          "on mouseUp\n  note \"card up\"\nend mouseUp\n"));
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusHandled);
    EXPECT_THAT(s_log, ::testing::HasSubstr("of stack \"Main\"|card up|"));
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
    g_no_ui = true;
    button->setScript(TQSTR("on mouseUp\n  note \"before\"\n  noSuchCommand\n  note \"after\"\nend mouseUp\n"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Send(button, "mouseUp"), kTQMessageStatusError);
    std::string t_stderr = testing::internal::GetCapturedStderr();
    EXPECT_THAT(t_stderr, ::testing::MatchesRegex("runvane: Script execution error at line 3, column [0-9]+ in button "
                                                  "\"OK\"\n"));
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

}  // namespace
