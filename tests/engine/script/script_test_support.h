// What the script tests share: the text of strings, values and error lists;
// expressions parsed and evaluated with no object; fixtures with error lists
// of their own; and the handler provider "note", which logs its parameters.
#pragma once

#include "engine/script/value-text.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/parse-factories.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace scripttest
{

inline std::string Utf8(TQStringRef string)
{
    char *t_utf8;
    uindex_t t_length;
    if (!TQStringConvertToUTF8(string, t_utf8, t_length))
        return "<unconvertible>";
    std::string t_text(t_utf8, t_length);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

// The value as a script reads it as text; empty for no value.
inline std::string Text(TQValueRef value)
{
    if (value == nullptr)
        return "";
    TQExecContext t_ctxt;
    TQStringRef t_string;
    if (!t_ctxt.convertToString(value, t_string))
        return "<no text>";
    std::string t_text = Utf8(t_string);
    TQValueRelease(t_string);
    return t_text;
}

// The whole text of an error list.
inline std::string ErrorText(TQErrorList *list)
{
    TQStringRef t_text;
    if (!list->copyText(t_text))
        return "<none>";
    std::string t_out = Utf8(t_text);
    TQValueRelease(t_text);
    return t_out;
}

// The code (the first field) of each line of an error list, oldest first,
// joined by the separator.
inline std::string ErrorCodes(TQErrorList *list, const char *separator)
{
    TQStringRef t_text;
    if (!list->copyText(t_text))
        return "<none>";
    std::string t_all = Utf8(t_text);
    TQValueRelease(t_text);
    std::string t_codes;
    size_t t_start = 0;
    while (t_start < t_all.size())
    {
        size_t t_end = t_all.find('\n', t_start);
        if (t_end == std::string::npos)
            t_end = t_all.size();
        std::string t_line = t_all.substr(t_start, t_end - t_start);
        if (!t_codes.empty())
            t_codes += separator;
        t_codes += t_line.substr(0, t_line.find(','));
        t_start = t_end + 1;
    }
    return t_codes;
}

// The expression's tree, parsed with no object, or null when it does not
// parse; r_rest gets the text the parse left.
inline std::unique_ptr<TQExpression> ParseExpression(const std::string &text, std::string *r_rest = nullptr)
{
    TQStringRef t_text;
    EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                        kTQStringEncodingUTF8, false, t_text));
    TQScriptLexer t_lexer;
    EXPECT_TRUE(t_lexer.initWithObject(nullptr, nullptr, t_text));
    TQExpression *t_root = nullptr;
    uint32_t t_parsed = t_lexer.parseExpression(false, false, t_root);
    if (r_rest != nullptr)
        *r_rest = text.substr(t_lexer.getOffset());
    t_lexer.finalize();
    TQValueRelease(t_text);
    if (t_parsed == 0)
    {
        delete t_root;
        return nullptr;
    }
    return std::unique_ptr<TQExpression>(t_root);
}

// The value as text, or "error" when the evaluation failed; r_type gets the
// value's type, and data_as_hex shows data as "0x" and its bytes in hex.
inline std::string EvalText(TQExpression &node, TQExecType *r_type = nullptr, bool data_as_hex = false)
{
    TQExecContext t_ctxt;
    TQExecValue t_value = TQExecValueMakeNone();
    node.eval(t_ctxt, t_value);
    if (t_ctxt.isFailed())
        return "error";
    if (r_type != nullptr)
        *r_type = t_value.type;
    if (data_as_hex && t_value.type == kTQExecTypeData)
    {
        std::string t_hex = "0x";
        TQDataRef t_data = t_value.payload.dataref;
        for (uindex_t i = 0; i < TQDataGetLength(t_data); i++)
        {
            char t_byte[3];
            snprintf(t_byte, sizeof t_byte, "%02X", TQDataGetBytePtr(t_data)[i]);
            t_hex += t_byte;
        }
        TQExecValueFree(t_value);
        return t_hex;
    }
    TQValueRef t_ref = nullptr;
    EXPECT_TRUE(t_ctxt.convertExecValueToValue(t_value.type, t_value.payload, t_ref));
    TQExecValueFree(t_value);
    TQStringRef t_text = nullptr;
    EXPECT_TRUE(TQConvertValueToString(t_ref, t_text));
    TQValueRelease(t_ref);
    std::string t_out = t_text != nullptr ? Utf8(t_text) : "";
    TQValueRelease(t_text);
    return t_out;
}

// Parse and execution error lists of the test's own, the ones before put
// back when it ends.
class ErrorListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_parse = TQParseErrors;
        m_saved_exec = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    }
    void TearDown() override
    {
        TQErrorListDelete(TQParseErrors);
        TQErrorListDelete(TQExecErrors);
        TQParseErrors = m_saved_parse;
        TQExecErrors = m_saved_exec;
    }

private:
    TQErrorList *m_saved_parse = nullptr;
    TQErrorList *m_saved_exec = nullptr;
};

// Expressions parsed with the built-in functions and evaluated with no
// object; no error stays locked.
class ExpressionTest : public ErrorListsTest
{
protected:
    void TearDown() override
    {
        ErrorListsTest::TearDown();
        EXPECT_EQ(TQErrorLockCount, 0);
    }

    std::unique_ptr<TQExpression> Parse(const std::string &text, std::string *r_rest = nullptr)
    {
        return ParseExpression(text, r_rest);
    }
    std::string Eval(TQExpression &node, TQExecType *r_type = nullptr, bool data_as_hex = false)
    {
        return EvalText(node, r_type, data_as_hex);
    }
};

// What "note" logged: each call's parameters joined by ",", each call closed
// by "|".
inline std::string g_note_log;

inline bool NoteHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note"));
}

inline bool NoteCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    if (!TQNameIsEqualToCaseless(name, TQNAME("note")))
        return false;
    for (TQParameter *p = parameters; p != nullptr; p = p->next)
        g_note_log += Text(p->value) + (p->next != nullptr ? "," : "");
    g_note_log += "|";
    r_status = kTQMessageStatusHandled;
    return true;
}

inline const TQHandlerProvider kNoteProvider = {NoteHas, NoteCall};

// Runs the list's command handler of the name, with the parameters given;
// its status, an error one when there is no such handler.
inline uint32_t RunCommandHandler(TQHandlerList *list, const char *name, TQParameter *first = nullptr)
{
    TQScriptHandler *t_handler = list->findHandler(kTQHandlerKindCommand, TQNAME(name));
    EXPECT_NE(t_handler, nullptr) << name;
    if (t_handler == nullptr)
        return kTQExecStatusError;
    TQExecContext t_ctxt;
    t_ctxt.initForHandler(nullptr, list, nullptr, nullptr);
    return TQExecRunHandler(t_ctxt, t_handler, first);
}

// Builds the script into a fresh list (x_list owns it until the next call)
// and runs its command handler "test"; its status, an error one when the
// script does not build or has no "test".
inline uint32_t BuildAndRunTest(TQHandlerList *&x_list, const std::string &script)
{
    delete x_list;
    x_list = new TQHandlerList;
    TQStringRef t_text;
    EXPECT_TRUE(TQStringCreateWithCString(script.c_str(), t_text));
    bool t_built = x_list->buildFromString(nullptr, t_text);
    TQValueRelease(t_text);
    EXPECT_TRUE(t_built) << ErrorText(TQParseErrors) << "\n" << script;
    if (!t_built)
        return kTQExecStatusError;
    return RunCommandHandler(x_list, "test");
}

// Scripts built and run with no object, reporting through "note", with error
// lists of the test's own.
class NoteTest : public ErrorListsTest
{
protected:
    void SetUp() override
    {
        ErrorListsTest::SetUp();
        ASSERT_TRUE(TQProviderRegister(0, &kNoteProvider));
        g_note_log.clear();
    }
    void TearDown() override
    {
        delete m_list;
        m_list = nullptr;
        TQProviderUnregister(0, &kNoteProvider);
        ErrorListsTest::TearDown();
    }

    // Builds the script and runs its command handler "test"; its status.
    uint32_t RunTest(const std::string &script) { return BuildAndRunTest(m_list, script); }

    TQHandlerList *m_list = nullptr;
};

}  // namespace scripttest
