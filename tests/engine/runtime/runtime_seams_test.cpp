// The runtime's tables to the layers above: their defaults tell nothing and
// succeed at nothing, a null entry takes its default, and the installed
// tables reach the result, the error list and the object layer.

#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/number-format.h"
#include "engine/runtime/pending-messages.h"
#include "engine/runtime/script-outcome.h"
#include "engine/script/error-list.h"
#include "engine/script/outcome-seam.h"
#include "engine/script/variable.h"
#include "foundation/data.h"
#include "foundation/foundation.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/string-encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Turns a value into text for comparison. A null, a value of another type or a failed conversion
// gives a marker in angle brackets, so a failing test shows what it got.
std::string Text(TQValueRef value)
{
    if (value == nullptr || TQValueGetTypeCode(value) != kTQValueTypeCodeString)
        return "<not text>";
    char *t_chars = nullptr;
    if (!TQStringConvertToCString(static_cast<TQStringRef>(value), t_chars))
        return "<unconvertible>";
    std::string t_text(t_chars);
    // The converted characters belong to the caller and are freed once the std::string has its own
    // copy.
    TQMemoryDeallocate(t_chars);
    return t_text;
}

// Swaps the global result variables and the error list for fresh ones of its own, so a test can
// see what the table writes without disturbing the rest of the program.
class OutcomeSeam : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved_result = TQresult;
        m_saved_urlresult = g_urlresult_variable;
        m_saved_errors = TQExecErrors;
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), m_result));
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQurlresult"), m_urlresult));
        ASSERT_TRUE(TQErrorListCreate(m_errors));
        // The globals change hands after all three objects have been created, so none of them is
        // pointed at something that failed to be made.
        TQresult = m_result;
        g_urlresult_variable = m_urlresult;
        TQExecErrors = m_errors;
    }

    void TearDown() override
    {
        // The test program runs with the core's table, as after engine open.
        TQScriptInstallOutcomeSeam();
        // The globals go back to their old values before the fixture's objects are destroyed, so
        // they never refer to a destroyed variable or list.
        TQresult = m_saved_result;
        g_urlresult_variable = m_saved_urlresult;
        TQExecErrors = m_saved_errors;
        m_result->destroy();
        m_urlresult->destroy();
        TQErrorListDelete(m_errors);
    }

    TQVariable *m_result = nullptr;
    TQVariable *m_urlresult = nullptr;
    TQErrorList *m_errors = nullptr;

private:
    TQVariable *m_saved_result = nullptr;
    TQVariable *m_saved_urlresult = nullptr;
    TQErrorList *m_saved_errors = nullptr;
};

TEST_F(OutcomeSeam, DefaultsTellNothingAndSucceedAtNothing)
{
    // A null table puts every default in place, and the seam then counts as not installed.
    TQScriptSetOutcomeSeam(nullptr);
    EXPECT_FALSE(TQScriptOutcomeSeamIsInstalled());
    const TQScriptOutcomeSeam &t_seam = TQScriptGetOutcomeSeam();
    // Written straight to the variable, past the seam. It must still be there after the set and
    // clear calls below, which shows that the defaults do not touch the result.
    ASSERT_TRUE(m_result->setCString("kept"));

    EXPECT_FALSE(t_seam.set_result_text("lost"));
    EXPECT_FALSE(t_seam.set_result_value(kTQEmptyString));
    t_seam.clear_result();
    TQScriptOutcomePutResult("lost");
    EXPECT_EQ(Text(m_result->getValue()), "kept");

    // Starts as null so the check below can show that a failed copy leaves the output alone.
    TQValueRef t_value = nullptr;
    EXPECT_FALSE(t_seam.copy_result(t_value));
    EXPECT_FALSE(t_seam.copy_url_result(t_value));
    EXPECT_EQ(t_value, nullptr);

    t_seam.add_error(679, 3, 4);
    EXPECT_TRUE(m_errors->isEmpty());

    TQNumberFormat t_format = {8, 6, 0};
    TQStringRef t_text = nullptr;
    TQDataRef t_data = nullptr;
    EXPECT_FALSE(t_seam.convert_to_text(kTQEmptyString, t_format, t_text));
    EXPECT_FALSE(t_seam.convert_to_data(kTQEmptyString, t_format, t_data));
    EXPECT_EQ(t_text, nullptr);
    EXPECT_EQ(t_data, nullptr);
}

// Returns true for one text alone. The default returns false, so a true answer proves that the
// call arrived here.
bool RecordText(const char *text)
{
    return std::string(text) == "taken";
}

TEST_F(OutcomeSeam, ANullEntryTakesItsDefault)
{
    // The empty braces make every entry null, and just one is then filled in.
    TQScriptOutcomeSeam t_partial{};
    t_partial.set_result_text = RecordText;
    TQScriptSetOutcomeSeam(&t_partial);
    // A table with gaps does not count as installed, even though its filled entry is used.
    EXPECT_FALSE(TQScriptOutcomeSeamIsInstalled());
    EXPECT_TRUE(TQScriptGetOutcomeSeam().set_result_text("taken"));
    TQValueRef t_value = nullptr;
    EXPECT_FALSE(TQScriptGetOutcomeSeam().copy_result(t_value));
    // This entry was null in the table, so the call works only because the default was put in its
    // place.
    TQScriptGetOutcomeSeam().clear_result();
}

TEST_F(OutcomeSeam, TheCoresTableReachesTheResultsAndTheErrorList)
{
    // Takes out the table left by earlier code, so that the checks below depend on the install
    // call that follows.
    TQScriptSetOutcomeSeam(nullptr);
    TQScriptInstallOutcomeSeam();
    EXPECT_TRUE(TQScriptOutcomeSeamIsInstalled());
    const TQScriptOutcomeSeam &t_seam = TQScriptGetOutcomeSeam();

    TQValueRef t_value = nullptr;
    // A freshly created variable is empty, and copying from it reports false instead of giving an
    // empty value.
    EXPECT_FALSE(t_seam.copy_result(t_value));
    TQScriptOutcomePutResult("can't open file");
    ASSERT_TRUE(t_seam.copy_result(t_value));
    EXPECT_EQ(Text(t_value), "can't open file");
    // A successful copy hands the caller a reference, which has to be released before t_value is
    // used again.
    TQValueRelease(t_value);
    ASSERT_TRUE(t_seam.set_result_value(TQSTR("invalid URL: x")));
    EXPECT_EQ(Text(m_result->getValue()), "invalid URL: x");
    TQScriptOutcomeClearResult();
    EXPECT_FALSE(t_seam.copy_result(t_value));

    EXPECT_FALSE(t_seam.copy_url_result(t_value));
    ASSERT_TRUE(m_urlresult->setCString("fetched"));
    ASSERT_TRUE(t_seam.copy_url_result(t_value));
    EXPECT_EQ(Text(t_value), "fetched");
    TQValueRelease(t_value);

    t_seam.add_error(679, 3, 4);
    EXPECT_FALSE(m_errors->isEmpty());

    // Numbers take the number format; text becomes its native bytes.
    TQNumberFormat t_format = {0, 2, 2};
    TQNumberRef t_number;
    ASSERT_TRUE(TQNumberCreateWithReal(1.5, t_number));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(t_seam.convert_to_text(t_number, t_format, t_text));
    EXPECT_EQ(Text(t_text), "1.50");
    TQValueRelease(t_text);
    TQDataRef t_data = nullptr;
    ASSERT_TRUE(t_seam.convert_to_data(t_number, t_format, t_data));
    // Built from pointer and length, since data is counted bytes and need not end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(TQDataGetBytePtr(t_data)), TQDataGetLength(t_data)), "1.50");
    TQValueRelease(t_data);
    TQValueRelease(t_number);

    // Without the variables the puts fail and the reads find nothing.
    TQresult = nullptr;
    g_urlresult_variable = nullptr;
    EXPECT_FALSE(t_seam.set_result_text("nowhere"));
    EXPECT_FALSE(t_seam.copy_result(t_value));
    EXPECT_FALSE(t_seam.copy_url_result(t_value));
    // Has no result to check; it must simply return when there is no variable to clear.
    t_seam.clear_result();
}

// ---- the object seam ----

int s_pushes = 0;

// The table holds plain function pointers, which cannot carry state, so the count is kept in a
// variable at file level.
void CountPush(bool)
{
    s_pushes += 1;
}

TEST(ObjectSeam, DefaultsKnowNoObjectsAndANullEntryTakesItsDefault)
{
    // A copy of the whole table, not a reference, because the next call replaces the installed
    // one. It is put back at the end so that later tests find the object layer as before.
    TQEngineObjectSeam t_saved = TQEngineGetObjectSeam();
    TQEngineSetObjectSeam(nullptr);
    EXPECT_FALSE(TQEngineObjectSeamIsInstalled());
    const TQEngineObjectSeam &t_seam = TQEngineGetObjectSeam();
    TQStringRef t_file = nullptr;
    EXPECT_FALSE(t_seam.copy_default_stack_file(t_file));
    EXPECT_EQ(t_file, nullptr);
    EXPECT_FALSE(t_seam.has_open_stacks());
    // The defaults of these four have nothing to report; they must be callable and return.
    t_seam.deletion_pool_push(true);
    t_seam.deletion_pool_pop(true);
    t_seam.deletion_pool_drain();
    t_seam.destroy_marked_stacks();

    TQEngineObjectSeam t_partial{};
    t_partial.deletion_pool_push = CountPush;
    TQEngineSetObjectSeam(&t_partial);
    EXPECT_FALSE(TQEngineObjectSeamIsInstalled());
    // Fatal, because the next line calls through this pointer.
    ASSERT_NE(TQEngineGetObjectSeam().send, nullptr);
    // With no object layer, a message sent to a null target is answered as not handled, so callers
    // can go on as if no handler existed.
    EXPECT_EQ(TQEngineGetObjectSeam().send(nullptr, TQNAME("any"), nullptr), kTQMessageStatusNotHandled);
    TQEngineGetObjectSeam().deletion_pool_push(false);
    EXPECT_EQ(s_pushes, 1);
    TQEngineSetObjectSeam(&t_saved);
}

// ---- message parameters ----

TEST(MessageParameters, AChainOfValuesHoldsItsOwnReferences)
{
    TQParameter *t_first = nullptr;
    ASSERT_TRUE(TQParameterCreate(TQSTR("one"), t_first));
    // A null value is allowed and gives an empty parameter. The new one is created straight into
    // the next field, which links the chain.
    ASSERT_TRUE(TQParameterCreate(nullptr, t_first->next));
    EXPECT_EQ(Text(t_first->getValue()), "one");
    EXPECT_EQ(t_first->expression, nullptr);
    EXPECT_EQ(t_first->next->getValue(), nullptr);
    // Setting a number fills the parameter that was empty until now.
    ASSERT_TRUE(t_first->next->setReal(2.5));
    EXPECT_EQ(TQValueGetTypeCode(t_first->next->getValue()), kTQValueTypeCodeNumber);
    t_first->setValue(TQSTR("uno"));
    EXPECT_EQ(Text(t_first->getValue()), "uno");
    // Drops the value but not the parameter itself, which stays usable until the chain is freed.
    t_first->clear();
    EXPECT_EQ(t_first->getValue(), nullptr);
    EXPECT_EQ(t_first->getContainer(), nullptr);
    // Takes the head of the chain and frees the parameters linked behind it too, so the second one
    // must not be freed separately.
    TQParameterFreeChain(t_first);
}

}  // namespace
