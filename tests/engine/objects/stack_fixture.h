// A root dispatch object that is the engine's, with a handler provider whose
// command "note" logs its parameters, so that scripts report what reached
// them. Stacks and cards are built in code.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "foundation/array.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace stacktest
{

// Builds the engine's global state around each test and turns engine values, errors and properties
// into std::string for comparison. SetUp creates names, globals, error lists and the deletion pool
// before the root dispatch, then registers the provider; TearDown starts by unregistering it. A
// script's "note" reaches Call, which finds the running test through the static s_fixture and
// appends to its log. Since that pointer and the engine's globals are shared, only one fixture can
// be live at a time.
inline std::string Text(TQValueRef value)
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

// The pending error's message ("" when none is pending; the error is
// caught), or a generic error's reason.
inline std::string TakeError()
{
    TQErrorRef t_error = nullptr;
    // Catching takes the error out of the pending state, so a second call returns "" unless
    // something failed in between.
    if (!TQErrorCatch(t_error))
        return "";
    std::string t_message = Text(TQErrorGetMessage(t_error));
    TQArrayRef t_info = TQErrorGetInfo(t_error);
    TQValueRef t_reason = nullptr;
    // Only a generic error that carries a "reason" has its message replaced; any other keeps the
    // text read above.
    if (TQErrorGetType(t_error) == kTQGenericErrorTypeInfo && t_info != nullptr &&
        TQArrayFetchValue(t_info, false, TQNAME("reason"), t_reason))
        t_message = Text(t_reason);
    // t_info and t_reason are used without a release of their own, so the error has to live until
    // their text has been copied.
    TQValueRelease(t_error);
    return t_message;
}

// The value's own description ("<no description>" when it has none).
inline std::string Describe(TQValueRef value)
{
    TQStringRef t_text = nullptr;
    if (!TQValueCopyDescription(value, t_text))
        return "<no description>";
    std::string t_out = Text(t_text);
    TQValueRelease(t_text);
    return t_out;
}

// A property of the object as text, as a script reads it: "<error>" when the
// read fails, "<none>" when its value has no text.
inline std::string PropertyText(TQObject &object, uint32_t id, bool effective = false)
{
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    if (!object.getProperty(t_ctxt, 0, id, nullptr, effective, t_value))
        return "<error>";
    TQValueRef t_result = nullptr;
    bool t_ok = t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_result);
    // Freed before the result is tested, so a failed conversion frees the fetched value as well.
    TQExecValueFree(t_value);
    if (!t_ok)
        return "<none>";
    std::string t_text = Text(t_result);
    TQValueRelease(t_result);
    return t_text;
}

// Sets the property from text, as a script does; false when it is refused.
inline bool SetPropertyText(TQObject &object, uint32_t id, const char *text)
{
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    // Writes the string straight into the payload. On failure the type is still that of an empty
    // value and nothing has been set on the object.
    if (!TQStringCreateWithCString(text, t_value.payload.stringref))
        return false;
    t_value.type = kTQExecTypeString;
    // A setter can return true and still leave an error in the context, so both are tested.
    return object.setProperty(t_ctxt, 0, id, nullptr, false, t_value) && t_ctxt.status != kTQExecStatusError;
}

// Hands the caller a reference to release, as Send does, or null when the name cannot be made.
inline TQNameRef Name(const char *text)
{
    TQNameRef t_name = nullptr;
    if (!TQNameCreateWithNativeChars(reinterpret_cast<const char_t *>(text), uindex_t(std::strlen(text)), t_name))
        return nullptr;
    return t_name;
}

// Adds nothing to TQCard; it is the type that AddCard creates and returns.
class Card : public TQCard
{
};

// The least that passes for a button: it answers with the button type and its name, and inherits
// everything else.
class Button : public TQObject
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

class StackFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names are created first and released after the globals have been reset in TearDown,
        // so they are there throughout.
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        g_dispatch = root;
        // Set before the provider is registered, because Call uses the pointer without testing it.
        s_fixture = this;
        ASSERT_TRUE(TQProviderRegister(0, &s_provider));
        log.clear();
    }
    void TearDown() override
    {
        // From here on no message can reach Has or Call, so nothing that the teardown sets off
        // ends up in the log.
        TQProviderUnregister(0, &s_provider);
        // Waiting deletions are carried out while the root dispatch still exists; the pool itself
        // is finalized only after the root is gone.
        TQDeletionPoolDrain();
        root->destroy();
        g_dispatch = nullptr;
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQParseErrors);
        // The list pointers are globals that outlive the test, so they must not keep pointing at
        // deleted lists.
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        // A test that raised an error may have left this handle set; its reference is given back
        // here so the next test starts without it.
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        TQMessageMessages = false;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
        s_fixture = nullptr;
    }

    // A top-level stack, owned as the dispatch's rule says.
    TQStack *MainStack(const char *name)
    {
        TQStack *t_stack = new TQStack;
        t_stack->setName(TQNAME(name));
        // Read before the new stack is appended, since afterwards the first stack would find
        // itself. The first one made is owned by the root, and each later one by that first: after
        // "A" and "B", the owner of "B" is "A".
        TQStack *t_first = root->getStacks();
        t_stack->setOwner(t_first != nullptr ? static_cast<TQObject *>(t_first) : root);
        root->appendStack(t_stack);
        return t_stack;
    }
    TQStack *Substack(TQStack *main, const char *name)
    {
        TQStack *t_stack = new TQStack;
        t_stack->setName(TQNAME(name));
        main->appendSubstack(t_stack);
        return t_stack;
    }
    Card *AddCard(TQStack *stack, const char *name, const char *script = nullptr)
    {
        Card *t_card = new Card;
        t_card->setName(TQNAME(name));
        // The id comes from the stack that will hold the card, so it is drawn from the same
        // numbering as the stack's other objects.
        t_card->setId(stack->allocateObjectId());
        if (script != nullptr)
            t_card->setScript(TQSTR(script));
        // The card joins the stack complete, with name, id and any script already set.
        stack->addCard(t_card);
        return t_card;
    }
    TQMessageStatus Send(TQObject *object, const char *message)
    {
        TQNameRef t_name = Name(message);
        TQMessageStatus t_status = TQObjectSendMessage(object, t_name, nullptr, true, false, false);
        TQValueRelease(t_name);
        return t_status;
    }
    std::string ErrorText()
    {
        // Reads the execution error list, not the pending error that TakeError catches, and only
        // copies it.
        TQStringRef t_text = nullptr;
        if (!TQExecErrors->copyText(t_text))
            return "<none>";
        std::string t_result = Text(t_text);
        TQValueRelease(t_text);
        return t_result;
    }

    TQDispatch *root = nullptr;
    std::string log;
    // Run by the command "act" of a script.
    std::function<void()> act;

    // Has and Call are static and are not given the fixture, so they find the running test here.
    // It is null between tests.
    static inline StackFixture *s_fixture = nullptr;
    static bool Has(const TQHandlerProvider *, TQNameRef name)
    {
        // Case is ignored, so a script may write "Note" or "ACT". "act" is claimed even when the
        // test has set no function.
        return TQNameIsEqualToCaseless(name, TQNAME("note")) || TQNameIsEqualToCaseless(name, TQNAME("act"));
    }
    static bool Call(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
    {
        if (TQNameIsEqualToCaseless(name, TQNAME("act")))
        {
            // An empty std::function would throw when called, so an unset "act" does nothing and
            // still counts as handled.
            if (s_fixture->act)
                s_fixture->act();
            r_status = kTQMessageStatusHandled;
            return true;
        }
        // Any other name is turned down with r_status left untouched.
        if (!TQNameIsEqualToCaseless(name, TQNAME("note")))
            return false;
        for (TQParameter *p = parameters; p != nullptr; p = p->next)
            s_fixture->log += Text(p->value) + (p->next != nullptr ? "," : "");
        // The bar closes each call: parameters 1 and a give "1,a|", and a call without parameters
        // gives just "|". Calls can thus be told apart and their order checked.
        s_fixture->log += "|";
        r_status = kTQMessageStatusHandled;
        return true;
    }
    static inline const TQHandlerProvider s_provider = {Has, Call};
};

}  // namespace stacktest
