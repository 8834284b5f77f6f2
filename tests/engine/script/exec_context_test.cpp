#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "engine/script/variable.h"
#include "foundation/number.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

std::string Native(TQStringRef string)
{
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

TQValueRef Real(double value)
{
    TQNumberRef t_number;
    EXPECT_TRUE(TQNumberCreateWithReal(value, t_number));
    return t_number;
}

TQValueRef Integer(int32_t value)
{
    TQNumberRef t_number;
    EXPECT_TRUE(TQNumberCreateWithInteger(value, t_number));
    return t_number;
}

TQValueRef Bytes(const char *text)
{
    TQDataRef t_data;
    EXPECT_TRUE(TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(text), uindex_t(strlen(text)), t_data));
    return t_data;
}

TEST(ExecContextTest, ConversionsOfEachKind)
{
    struct Case
    {
        const char *name;
        TQValueRef value;
        const char *text;
        bool is_number;
        double real;
    };
    const Case t_cases[] = {
        {"string number", TQValueRetain(TQSTR(" 2.5")), " 2.5", true, 2.5},
        {"string word", TQValueRetain(TQSTR("two")), "two", false, 0},
        {"name", TQValueRetain(TQNAME("17")), "17", true, 17},
        {"integer", Integer(-42), "-42", true, -42},
        {"real under the number format", Real(1.0 / 3), "0.333333", true, 1.0 / 3},
        {"true", TQValueRetain(kTQTrue), "true", false, 0},
        {"nothing", TQValueRetain(kTQNull), "", true, 0},
        {"data", Bytes("8"), "8", true, 8},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.name);
        TQExecContext t_ctxt;
        TQStringRef t_string;
        ASSERT_TRUE(t_ctxt.convertToString(c.value, t_string));
        EXPECT_EQ(Native(t_string), c.text);
        TQValueRelease(t_string);

        TQDataRef t_data;
        ASSERT_TRUE(t_ctxt.convertToData(c.value, t_data));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data)),
                  c.text);
        TQValueRelease(t_data);

        double t_real = -1;
        EXPECT_EQ(t_ctxt.convertToReal(c.value, t_real), c.is_number);
        if (c.is_number)
        {
            EXPECT_DOUBLE_EQ(t_real, c.real);
        }
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
        TQValueRelease(c.value);
    }
}

TEST(ExecContextTest, ThrowErrorRecordsAtThePositionAndFails)
{
    ASSERT_TRUE(TQErrorListCreate(g_execution_errors));
    TQExecContext t_ctxt;
    t_ctxt.line = 12;
    t_ctxt.column = 4;
    t_ctxt.throwError(61, TQSTR("hammer"));
    t_ctxt.line = 13;
    t_ctxt.throwError(7);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_TRUE(t_ctxt.hasError());
    TQStringRef t_text;
    ASSERT_TRUE(g_execution_errors->copyText(t_text));
    EXPECT_EQ(Native(t_text), "61,12,4,hammer\n7,13,4");
    TQValueRelease(t_text);
    TQErrorListDelete(g_execution_errors);
    g_execution_errors = nullptr;

    // Without the engine's list the context still fails.
    TQExecContext t_bare;
    t_bare.throwError(61);
    EXPECT_EQ(t_bare.status, kTQExecStatusError);
}

TEST(ExecContextTest, ResultSetEmptyClearsTheResult)
{
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), g_result_variable));
    ASSERT_TRUE(g_result_variable->setCString("busy"));
    TQExecContext t_ctxt;
    TQResultSetEmpty(t_ctxt);
    EXPECT_TRUE(g_result_variable->isUndefined());
    g_result_variable->destroy();
    g_result_variable = nullptr;
}

} // namespace
