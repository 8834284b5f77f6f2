/*
 * Tests the execution context, which carries a handler's status, position, delimiters, number
 * format and flags, by calling its methods directly. The conversions tried here report a misfit
 * through their return value, whereas a throw sets the status to error and also writes to the
 * engine-wide TQExecErrors if that list exists. Results go into the globals TQresult and
 * TQReturnMode. Tests that need a list or a result variable install one first and remove it or put
 * the old one back at the end.
 */
#include "engine/runtime/globals.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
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
    // One native character takes one byte, so the string's length is also the size of the buffer.
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

// The caller owns the returned reference. The table below stores it, and its loop gives it up.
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
    // strlen leaves out the terminator, so the data holds just the visible characters.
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
    // The loop releases every row's value, so literals and constants are retained to match the
    // newly made ones. Nothing reads as the number 0 and as empty text, while a boolean has a text
    // but is no number.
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
        // Data has no terminator to rely on, so the length is passed along. The bytes are the same
        // as those of the text form.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data)),
                  c.text);
        TQValueRelease(t_data);

        double t_real = -1;
        EXPECT_EQ(t_ctxt.convertToReal(c.value, t_real), c.is_number);
        if (c.is_number)
        {
            EXPECT_DOUBLE_EQ(t_real, c.real);
        }
        // A value that isn't a number makes convertToReal return false without touching the
        // status, so raising an error is left to the caller.
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
        TQValueRelease(c.value);
    }
}

TEST(ExecContextTest, ThrowErrorRecordsAtThePositionAndFails)
{
    ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
    TQExecContext t_ctxt;
    t_ctxt.line = 12;
    t_ctxt.column = 4;
    t_ctxt.throwError(61, TQSTR("hammer"));
    // Only the line changes, so the second error is recorded at 13,4 with the old column. Both
    // lines stay in the list, in the order they were thrown.
    t_ctxt.line = 13;
    t_ctxt.throwError(7);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_TRUE(t_ctxt.hasError());
    TQStringRef t_text;
    ASSERT_TRUE(TQExecErrors->copyText(t_text));
    EXPECT_EQ(Native(t_text), "61,12,4,hammer\n7,13,4");
    TQValueRelease(t_text);
    TQErrorListDelete(TQExecErrors);
    // The last part needs the global to be null: it shows that throwError sets the status even
    // when there is no list to write to.
    TQExecErrors = nullptr;

    // Without the engine's list the context still fails.
    TQExecContext t_bare;
    t_bare.throwError(61);
    EXPECT_EQ(t_bare.status, kTQExecStatusError);
}

TEST(ExecContextTest, ResultSetEmptyClearsTheResult)
{
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    // A value is stored first, so that an undefined result can only come from the reset.
    ASSERT_TRUE(TQresult->setCString("busy"));
    TQExecContext t_ctxt;
    TQResultSetEmpty(t_ctxt);
    EXPECT_TRUE(TQresult->isUndefined());
    TQresult->destroy();
    TQresult = nullptr;
}

} // namespace

namespace
{

TEST(ExecContextRecord, HandlerStartDefaultsWhateverTheCallerSet)
{
    // The settings are moved off their defaults before initForHandler runs, so one that it failed
    // to reset would keep the caller's value and show up below.
    TQExecContext t_caller;
    t_caller.setItemDelimiter(TQSTR(";"));
    t_caller.number_format = TQNumberFormat{4, 2, 2};
    t_caller.setCaseSensitive(true);
    t_caller.setConvertOctals(true);
    t_caller.status = kTQExecStatusReturn;
    t_caller.line = 9;

    TQExecContext t_ctxt = t_caller;
    t_ctxt.initForHandler(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
    EXPECT_TRUE(TQStringIsEqualTo(t_ctxt.item_delimiter, kTQCommaString, kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualTo(t_ctxt.column_delimiter, kTQTabString, kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualTo(t_ctxt.line_delimiter, kTQLineEndString, kTQStringCompareExact));
    EXPECT_TRUE(TQStringIsEqualTo(t_ctxt.row_delimiter, kTQLineEndString, kTQStringCompareExact));
    // These three numbers are the format that the conversion tests know as 8, 6, 0, under which a
    // third is written as 0.333333.
    EXPECT_EQ(t_ctxt.number_format.width, 8);
    EXPECT_EQ(t_ctxt.number_format.max_decimals, 6);
    EXPECT_EQ(t_ctxt.number_format.min_decimals, 0);
    EXPECT_EQ(t_ctxt.century_cutoff, 35);
    EXPECT_EQ(t_ctxt.line, 0);
    // The options start at 3, not 0, so a handler's context can't be prepared by just zeroing the
    // record.
    EXPECT_EQ(t_ctxt.options, 3u);
    EXPECT_EQ(t_ctxt.flags, 0);
    EXPECT_FALSE(t_ctxt.getCaseSensitive());
    EXPECT_FALSE(t_ctxt.getFormSensitive());
    EXPECT_FALSE(t_ctxt.getConvertOctals());
    EXPECT_FALSE(t_ctxt.getWholeMatches());
    EXPECT_FALSE(t_ctxt.getUseSystemDate());
    EXPECT_FALSE(t_ctxt.getUseUnicode());

    // A copy (as "do" makes) keeps the caller's settings.
    TQExecContext t_copy = t_caller;
    // Length and character are checked apart: a single character, and that character the caller's
    // semicolon.
    EXPECT_EQ(TQStringGetLength(t_copy.item_delimiter), 1u);
    EXPECT_EQ(TQStringGetCharAtIndex(t_copy.item_delimiter, 0), ';');
    EXPECT_TRUE(t_copy.getCaseSensitive());
    EXPECT_TRUE(t_copy.getConvertOctals());
    EXPECT_EQ(t_copy.number_format.width, 4);
}

TEST(ExecContextRecord, FailedStatuses)
{
    // Status 0 counts as failed, together with 10 and 11, so a status can't be tested as a plain
    // truth value, nor with one range check.
    for (uint32_t t_status = 0; t_status <= 11; t_status++)
    {
        bool t_failed = t_status == 0 || t_status == 10 || t_status == 11;
        EXPECT_EQ(TQExecStatusIsFailed(t_status), t_failed) << t_status;
    }
    // These pin the numbers of two named statuses, which the loop above treats as not failed.
    // Renumbering them would need the ranges in the failure test looked at again.
    EXPECT_EQ(kTQExecStatusExitAll, 6u);
    EXPECT_EQ(kTQExecStatusPassAll, 9u);
}

// Gives each test an empty execution list and puts back the former list and the security mask,
// both of which are engine-wide.
class ExecContextErrors : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = TQExecErrors;
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        m_saved_mask = g_secure_mode_mask;
    }
    void TearDown() override
    {
        g_secure_mode_mask = m_saved_mask;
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

    TQErrorList *m_saved = nullptr;
    uint32_t m_saved_mask = 0;
};

TEST_F(ExecContextErrors, NumberAndUserErrors)
{
    TQExecContext t_ctxt;
    t_ctxt.line = 3;
    t_ctxt.column = 2;
    // 4294967295 is the largest unsigned 32-bit number. Passed through a signed type it would be
    // recorded as -1.
    t_ctxt.throwErrorWithNumber(40, 4294967295u);
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    EXPECT_EQ(Errors(), "40,3,2,4294967295");

    // The status is set back by hand so that the next check shows throwUserError setting it
    // itself.
    t_ctxt.status = kTQExecStatusNormal;
    t_ctxt.throwUserError(TQSTR("my error"));
    EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
    // The thrown text stands alone while it travels outwards.
    t_ctxt.throwError(219);
    // The user's text has replaced the earlier line for code 40 and also kept out 219, because the
    // list is locked once the text is in.
    EXPECT_EQ(Errors(), "my error");
}

TEST_F(ExecContextErrors, SecurityRefusalsRecordWithoutAPosition)
{
    struct Case
    {
        uint32_t bit;
        bool (*check)(TQExecContext &);
        const char *line;
    };
    // Each row pairs one permission bit with its check and with the line that the refusal must
    // leave.
    const Case t_cases[] = {
        {kTQSecurityDisk, TQExecContextCheckSecurityDisk, "679,0,0"},
        {kTQSecurityNetwork, TQExecContextCheckSecurityNetwork, "680,0,0"},
        {kTQSecurityProcess, TQExecContextCheckSecurityProcess, "681,0,0"},
        {kTQSecurityPrinting, TQExecContextCheckSecurityPrinting, "684,0,0"},
        {kTQSecurityPrivacy, TQExecContextCheckSecurityPrivacy, "685,0,0"},
    };
    for (const Case &c : t_cases)
    {
        SCOPED_TRACE(c.line);
        TQExecErrors->clear();
        TQExecContext t_ctxt;
        // The context is given a real position so that the 0,0 in the recorded line proves the
        // refusal doesn't use it.
        t_ctxt.line = 12;
        t_ctxt.column = 5;
        // The same context first passes with an empty mask and then fails with just this row's bit
        // set, so the bit alone causes the refusal.
        g_secure_mode_mask = 0;
        EXPECT_TRUE(c.check(t_ctxt));
        EXPECT_EQ(t_ctxt.status, kTQExecStatusNormal);
        g_secure_mode_mask = c.bit;
        EXPECT_FALSE(c.check(t_ctxt));
        EXPECT_EQ(t_ctxt.status, kTQExecStatusError);
        EXPECT_EQ(Errors(), c.line);
        uint16_t t_line, t_column;
        TQExecErrors->getFirstPosition(t_line, t_column);
        EXPECT_EQ(t_line, 0);
    }
}

TEST(ExecContextResult, SettersAndReturnMode)
{
    // The variable in use before the test is kept aside and put back at the end, and the one made
    // here is destroyed in between.
    TQVariable *t_saved = TQresult;
    ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    TQExecContext t_ctxt;

    TQResultSetForValue(t_ctxt, TQSTR("v"));
    EXPECT_EQ(TQReturnMode, kTQReturnModeForValue);
    EXPECT_EQ(Native(static_cast<TQStringRef>(TQresult->getValue())), "v");
    TQResultSetForError(t_ctxt, TQSTR("e"));
    EXPECT_EQ(TQReturnMode, kTQReturnModeForError);
    // The mode is still the one for an error here, so plain can only come from this call: storing
    // an ordinary value also resets how the result is to be read.
    TQResultSetValue(t_ctxt, TQSTR("plain"));
    EXPECT_EQ(TQReturnMode, kTQReturnModePlain);
    EXPECT_EQ(Native(static_cast<TQStringRef>(TQresult->getValue())), "plain");
    TQResultSetCString(t_ctxt, "from C");
    EXPECT_EQ(Native(static_cast<TQStringRef>(TQresult->getValue())), "from C");
    TQResultSetReal(t_ctxt, 2.5);
    // The real is stored as a number object, not as text, which is why it can be fetched without a
    // conversion.
    EXPECT_EQ(TQNumberFetchAsReal(static_cast<TQNumberRef>(TQresult->getValue())), 2.5);
    // The mode is moved off plain on purpose, so that the reset done by TQResultSetEmpty can be
    // seen.
    TQReturnMode = kTQReturnModeForError;
    TQResultSetEmpty(t_ctxt);
    EXPECT_TRUE(TQresult->isUndefined());
    EXPECT_EQ(TQReturnMode, kTQReturnModePlain);

    TQresult->destroy();
    TQresult = t_saved;
}

}  // namespace
