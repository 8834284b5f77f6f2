#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// Gives a copy of its value, after failing (with the status it is told, and
// no error line of its own) as many times as asked.
class FakeExpression : public TQExpression
{
public:
    explicit FakeExpression(TQValueRef value)
    {
        TQExecValueSetValueRef(m_value, value != nullptr ? TQValueRetain(value) : nullptr);
    }
    ~FakeExpression() override { TQExecValueFree(m_value); }

    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        calls += 1;
        if (failures > 0)
        {
            failures -= 1;
            ctxt.status = failure_status;
            return;
        }
        ASSERT_TRUE(TQExecValueCopy(m_value, r_value));
    }

    int failures = 0;
    int calls = 0;
    TQExecStatus failure_status = kTQExecStatusError;

private:
    TQExecValue m_value;
};

class ExecEval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ctxt.line = 5;
        ctxt.column = 6;
    }
    void TearDown() override
    {
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = m_saved;
    }
    std::string Errors()
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQExecErrors->copyText(t_text));
        std::string t_out = Native(t_text);
        TQValueRelease(t_text);
        return t_out;
    }

    TQExecContext ctxt;
    TQErrorList *m_saved = nullptr;
};

TEST_F(ExecEval, MembersConvertToTheirType)
{
    FakeExpression t_number(TQSTR(" 12.5 "));
    int32_t t_integer = 0;
    uint32_t t_unsigned = 0;
    double t_real = 0;
    EXPECT_TRUE(ctxt.evalAsInteger(&t_number, 1, t_integer));
    EXPECT_EQ(t_integer, 13);
    EXPECT_TRUE(ctxt.evalAsUnsigned(&t_number, 1, t_unsigned));
    EXPECT_EQ(t_unsigned, 13u);
    EXPECT_TRUE(ctxt.evalAsNonEmptyUnsigned(&t_number, 1, t_unsigned));
    EXPECT_TRUE(ctxt.evalAsDouble(&t_number, 1, t_real));
    EXPECT_EQ(t_real, 12.5);

    FakeExpression t_point(TQSTR("3,4"));
    TQPoint t_pt{0, 0};
    EXPECT_TRUE(ctxt.evalAsPoint(&t_point, 1, t_pt));
    EXPECT_EQ(t_pt.x, 3);
    EXPECT_EQ(t_pt.y, 4);

    FakeExpression t_rect(TQSTR("1,2,11,22"));
    TQRectangle t_rectangle{};
    EXPECT_TRUE(ctxt.evalAsRectangle(&t_rect, 1, t_rectangle));
    EXPECT_EQ(t_rectangle.width, 10);
    EXPECT_EQ(t_rectangle.height, 20);

    FakeExpression t_true(TQSTR("TRUE"));
    bool t_bool = false;
    EXPECT_TRUE(ctxt.evalAsBoolean(&t_true, 1, t_bool));
    EXPECT_TRUE(t_bool);

    TQStringRef t_string;
    ASSERT_TRUE(ctxt.evalAsMutableString(&t_true, 1, t_string));
    ASSERT_TRUE(TQStringAppendNativeChar(t_string, '!'));
    EXPECT_EQ(Native(t_string), "TRUE!");
    TQValueRelease(t_string);

    TQNameRef t_name;
    ASSERT_TRUE(ctxt.evalAsName(&t_true, 1, t_name));
    EXPECT_EQ(Native(TQNameGetString(t_name)), "TRUE");
    TQValueRelease(t_name);

    TQExecValue t_value;
    ASSERT_TRUE(ctxt.evalToExecValue(&t_true, 1, t_value));
    EXPECT_EQ(t_value.type, kTQExecTypeString);
    TQExecValueFree(t_value);

    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExecEval, FailureRecordsTheCallersCode)
{
    // An expression that fails, with each failing status.
    for (TQExecStatus t_status : {kTQExecStatusError, kTQExecStatusNotHandled, kTQExecStatusHandlerNotFound})
    {
        TQExecErrors->clear();
        FakeExpression t_failing(TQSTR("1"));
        t_failing.failures = 1;
        t_failing.failure_status = t_status;
        ctxt.status = kTQExecStatusNormal;
        int32_t t_integer = 99;
        EXPECT_FALSE(ctxt.evalAsInteger(&t_failing, 77, t_integer));
        EXPECT_EQ(ctxt.status, kTQExecStatusError);
        EXPECT_EQ(t_integer, 99);
        EXPECT_EQ(Errors(), "77,5,6");
    }

    // A value with no such form.
    TQExecErrors->clear();
    ctxt.status = kTQExecStatusNormal;
    FakeExpression t_word(TQSTR("abc"));
    double t_real;
    EXPECT_FALSE(ctxt.evalAsDouble(&t_word, 78, t_real));
    EXPECT_EQ(Errors(), "78,5,6");

    // Empty is no unsigned for the non-empty form only.
    TQExecErrors->clear();
    ctxt.status = kTQExecStatusNormal;
    FakeExpression t_empty(TQSTR(""));
    uint32_t t_unsigned = 5;
    EXPECT_TRUE(ctxt.evalAsUnsigned(&t_empty, 79, t_unsigned));
    EXPECT_EQ(t_unsigned, 0u);
    EXPECT_FALSE(ctxt.evalAsNonEmptyUnsigned(&t_empty, 79, t_unsigned));
    EXPECT_EQ(Errors(), "79,5,6");
}

TEST_F(ExecEval, BooleanStringsAndArraysNeverFailOnContent)
{
    struct Case
    {
        const char *text;
        bool truth;
    };
    for (const Case &c : {Case{"tRuE", true}, Case{"yes", false}, Case{"1", false}, Case{"", false}})
    {
        FakeExpression t_expression(TQSTR(c.text));
        bool t_bool = !c.truth;
        EXPECT_TRUE(ctxt.evalAsBooleanString(&t_expression, 1, t_bool));
        EXPECT_EQ(t_bool, c.truth) << c.text;
    }

    FakeExpression t_failing(TQSTR("x"));
    t_failing.failures = 1;
    TQArrayRef t_array = nullptr;
    ctxt.evalAsArrayOrEmpty(&t_failing, 90, t_array);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
    ASSERT_NE(t_array, nullptr);
    EXPECT_TRUE(TQArrayIsEmpty(t_array));
    TQValueRelease(t_array);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ExecEval, OptionalMembers)
{
    TQValueRef t_value = nullptr;
    EXPECT_TRUE(ctxt.evalAsOptionalValue(nullptr, TQSTR("default"), 1, t_value));
    EXPECT_EQ(Native(static_cast<TQStringRef>(t_value)), "default");
    TQValueRelease(t_value);

    TQStringRef t_string = TQSTR("junk");
    EXPECT_TRUE(ctxt.evalAsOptionalString(nullptr, 1, t_string));
    EXPECT_EQ(t_string, nullptr);

    int32_t t_integer = 0;
    EXPECT_TRUE(ctxt.evalAsOptionalInteger(nullptr, -4, 1, t_integer));
    EXPECT_EQ(t_integer, -4);

    TQPoint t_default{7, 8}, t_storage{0, 0};
    TQPoint *t_point = &t_storage;
    EXPECT_TRUE(ctxt.evalAsOptionalPoint(nullptr, &t_default, 1, t_point));
    EXPECT_EQ(t_point, &t_default);
    FakeExpression t_text(TQSTR("1,2"));
    t_point = &t_storage;
    EXPECT_TRUE(ctxt.evalAsOptionalPoint(&t_text, &t_default, 1, t_point));
    EXPECT_EQ(t_point, &t_storage);
    EXPECT_EQ(t_storage.x, 1);

    // A bad colour is recorded and forgotten.
    FakeExpression t_bad(TQSTR("no such colour at all"));
    TQColor t_colour{}, t_fallback{};
    TQColor *t_colour_ptr = &t_colour;
    EXPECT_TRUE(ctxt.evalAsOptionalColor(&t_bad, &t_fallback, 55, t_colour_ptr));
    EXPECT_EQ(t_colour_ptr, nullptr);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
    EXPECT_EQ(Errors(), "55,5,6");
}

// The debugger is a fake object seam that records "traceError" and says
// whether it handled it.
class ExecEvalRetry : public ExecEval
{
protected:
    void SetUp() override
    {
        ExecEval::SetUp();
        s_test = this;
        m_saved_seam = TQEngineGetObjectSeam();
        TQEngineObjectSeam t_seam = m_saved_seam;
        t_seam.send = Send;
        TQEngineSetObjectSeam(&t_seam);
        m_saved_result = TQresult;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        ctxt.handler_name = TQNAME("mouseUp");
    }
    void TearDown() override
    {
        g_breakpoint_count = 0;
        TQTryDepth = 0;
        TQresult->destroy();
        TQresult = m_saved_result;
        TQEngineSetObjectSeam(&m_saved_seam);
        s_test = nullptr;
        ExecEval::TearDown();
    }

    static TQMessageStatus Send(TQObjectHandle *, TQNameRef message, TQParameter *parameters)
    {
        std::string t_text = Native(TQNameGetString(message));
        for (TQParameter *t_parameter = parameters; t_parameter != nullptr; t_parameter = t_parameter->next)
            t_text += "|" + Native(static_cast<TQStringRef>(t_parameter->value));
        s_test->messages.push_back(t_text);
        return s_test->handled ? kTQMessageStatusHandled : kTQMessageStatusNotHandled;
    }

    static ExecEvalRetry *s_test;
    std::vector<std::string> messages;
    bool handled = true;
    TQEngineObjectSeam m_saved_seam{};
    TQVariable *m_saved_result = nullptr;
};

ExecEvalRetry *ExecEvalRetry::s_test = nullptr;

TEST_F(ExecEvalRetry, HandledErrorIsEvaluatedAgain)
{
    g_breakpoint_count = 1;
    FakeExpression t_expression(TQSTR("2.5"));
    t_expression.failures = 1;
    double t_real = 0;
    EXPECT_TRUE(ctxt.evalAsDoubleRetrying(&t_expression, 20, 3, 61, t_real));
    EXPECT_EQ(t_real, 2.5);
    EXPECT_EQ(t_expression.calls, 2);
    EXPECT_EQ(ctxt.status, kTQExecStatusNormal);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "traceError|mouseUp|20|3|61,20,3\n353,20,3");
}

TEST_F(ExecEvalRetry, UnhandledOrUnofferedErrorIsRecorded)
{
    g_breakpoint_count = 1;
    handled = false;
    FakeExpression t_expression(TQSTR("x"));
    t_expression.failures = 5;
    TQValueRef t_value;
    EXPECT_FALSE(ctxt.evalAsValueRetrying(&t_expression, 20, 3, 61, t_value));
    EXPECT_EQ(t_expression.calls, 1);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ctxt.status, kTQExecStatusError);
    // Telling the debugger moved the context to the statement's position.
    EXPECT_EQ(Errors(), "61,20,3");

    // Inside a try the debugger is not asked.
    TQExecErrors->clear();
    messages.clear();
    ctxt.status = kTQExecStatusNormal;
    ctxt.line = 5;
    ctxt.column = 6;
    TQTryDepth = 1;
    EXPECT_FALSE(ctxt.evalAsValueRetrying(&t_expression, 20, 3, 61, t_value));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Errors(), "61,5,6");
}

TEST_F(ExecEvalRetry, FailedConditionRecordsTwice)
{
    FakeExpression t_expression(TQSTR("x"));
    t_expression.failures = 1;
    bool t_bool;
    EXPECT_FALSE(ctxt.evalAsBooleanStringRetrying(&t_expression, 20, 3, 62, t_bool));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Errors(), "62,5,6\n62,5,6");
}

TEST_F(ExecEvalRetry, ParametersRecordTheirOwnCodeFirst)
{
    TQExecValue t_value;
    ASSERT_TRUE(ctxt.evalParameterRetrying(nullptr, 20, 3, 572, t_value));
    EXPECT_EQ(t_value.type, kTQExecTypeString);
    EXPECT_EQ(TQStringGetLength(t_value.payload.stringref), 0u);
    TQExecValueFree(t_value);

    FakeExpression t_expression(TQSTR("x"));
    t_expression.failures = 1;
    EXPECT_FALSE(ctxt.evalParameterRetrying(&t_expression, 20, 3, 572, t_value));
    EXPECT_EQ(Errors(), "380,5,6\n572,5,6");
}

}  // namespace

namespace
{

// A variable word whose container fails to resolve a given number of times;
// whether it was read as a container or evaluated as a value shows.
class FlakyVariable : public TQExpression
{
public:
    explicit FlakyVariable(TQVariable *variable) : m_reference(variable) {}

    void eval(TQExecContext &ctxt, TQExecValue &r_value) override
    {
        evaluations += 1;
        m_reference.eval(ctxt, r_value);
    }
    bool evalContainer(TQExecContext &ctxt, TQContainer *&r_container) override
    {
        resolutions += 1;
        if (failures > 0)
        {
            failures -= 1;
            ctxt.status = kTQExecStatusError;
            return false;
        }
        return m_reference.evalContainer(ctxt, r_container);
    }
    TQVariableReference *getRootVariable() override { return &m_reference; }

    int failures = 0;
    int evaluations = 0;
    int resolutions = 0;

private:
    TQVariableReference m_reference;
};

TEST_F(ExecEvalRetry, ContainersAreReadWhereTheyLiveAndRetried)
{
    TQVariable *t_variable = nullptr;
    ASSERT_TRUE(TQVariableCreate(TQNAME("container"), t_variable));
    ASSERT_TRUE(t_variable->setValue(TQSTR("held")));
    {
        g_breakpoint_count = 1;
        FlakyVariable t_expression(t_variable);
        t_expression.failures = 1;
        TQValueRef t_value = nullptr;
        ASSERT_TRUE(ctxt.evalContainerRetrying(&t_expression, 20, 3, 489, t_value));
        EXPECT_EQ(Native(static_cast<TQStringRef>(t_value)), "held");
        TQValueRelease(t_value);
        EXPECT_EQ(t_expression.resolutions, 2);
        EXPECT_EQ(t_expression.evaluations, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].substr(0, 24), "traceError|mouseUp|20|3|");

        // Unhandled, the error is recorded once at the statement.
        handled = false;
        t_expression.failures = 1;
        EXPECT_FALSE(ctxt.evalContainerRetrying(&t_expression, 20, 3, 489, t_value));
        EXPECT_EQ(ctxt.status, kTQExecStatusError);
        EXPECT_NE(Errors().find("489,20,3"), std::string::npos);
    }
    t_variable->destroy();
}

}  // namespace
