// driverNames and drives: their optional parameter, and what they answer.

#include "engine/exec/value-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/function.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "platform/linux/posix-system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The conversion hands over a buffer that is freed here once its bytes are copied. Passing the
// length along keeps a zero byte inside the text from cutting it short. A failed conversion yields
// a marker text, which then shows up in the failing comparison.
std::string Utf8(TQStringRef string)
{
    char *t_utf8;
    uindex_t t_length;
    if (!TQStringConvertToUTF8(string, t_utf8, t_length))
        return "<unconvertible>";
    std::string t_text(t_utf8, t_length);
    TQMemoryDeallocate(t_utf8);
    return t_text;
}

// The first field (the code) of each line, space-separated.
std::string Codes(TQErrorList *list)
{
    TQStringRef t_text;
    if (!list->copyText(t_text))
        return "<none>";
    std::string t_all = Utf8(t_text);
    TQValueRelease(t_text);
    std::string t_codes;
    // Each pass takes one line, from t_at to its newline, and keeps what stands before the comma.
    // With the lines "91,1,1" and "110,1,1" the first pass adds "91" and moves t_at to 7; the
    // second adds "110" after a space and ends the loop.
    for (size_t t_at = 0; t_at < t_all.size();)
    {
        size_t t_end = t_all.find('\n', t_at);
        if (t_end == std::string::npos)
            t_end = t_all.size();
        if (!t_codes.empty())
            t_codes += ' ';
        t_codes += t_all.substr(t_at, t_all.find(',', t_at) - t_at);
        t_at = t_end + 1;
    }
    return t_codes;
}

// Runs each test against its own error lists, system interface and security mask, which SetUp puts
// into the engine's globals and TearDown takes out again, so that the next test finds the globals
// as they were.
class SystemFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first ASSERT, which leaves SetUp on failure while TearDown still runs
        // and writes these values back.
        m_saved_parse = TQParseErrors;
        m_saved_exec = TQExecErrors;
        m_saved_factories = g_parse_factories;
        m_saved_system = g_system_interface;
        m_saved_mask = g_secure_mode_mask;
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        g_parse_factories.function = TQFunctionCreate;
        // The interface is a member of the fixture, so TearDown has to put the old pointer back
        // before the fixture is destroyed.
        g_system_interface = &m_system;
        g_secure_mode_mask = 0;
    }
    void TearDown() override
    {
        TQErrorListDelete(TQParseErrors);
        TQErrorListDelete(TQExecErrors);
        TQParseErrors = m_saved_parse;
        TQExecErrors = m_saved_exec;
        g_parse_factories = m_saved_factories;
        g_system_interface = m_saved_system;
        g_secure_mode_mask = m_saved_mask;
    }

    // Gives the caller ownership of the parsed tree, or null when parseExpression answers 0. The
    // reasons stay in TQParseErrors for the caller to read and clear.
    std::unique_ptr<TQExpression> Parse(const std::string &text)
    {
        TQStringRef t_text;
        EXPECT_TRUE(TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                            kTQStringEncodingUTF8, false, t_text));
        TQScriptLexer t_lexer;
        EXPECT_TRUE(t_lexer.initWithObject(nullptr, nullptr, t_text));
        TQExpression *t_root = nullptr;
        uint32_t t_parsed = t_lexer.parseExpression(false, false, t_root);
        t_lexer.finalize();
        TQValueRelease(t_text);
        if (t_parsed == 0)
        {
            delete t_root;
            return nullptr;
        }
        return std::unique_ptr<TQExpression>(t_root);
    }

    // The value as text, or "error" when the evaluation failed.
    std::string Eval(TQExpression &node)
    {
        TQExecContext t_ctxt;
        TQExecValue t_value = TQExecValueMakeNone();
        node.eval(t_ctxt, t_value);
        if (t_ctxt.isFailed())
            return "error";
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

    TQPosixSystemInterface m_system;

private:
    TQErrorList *m_saved_parse = nullptr;
    TQErrorList *m_saved_exec = nullptr;
    TQParseFactories m_saved_factories = {};
    TQSystemInterface *m_saved_system = nullptr;
    uint32_t m_saved_mask = 0;
};

TEST_F(SystemFunctions, DriverNamesAndDrivesTakeAnOptionalParameter)
{
    // Two parameters are one too many for either name and give 91 or 92 followed by 110. The bare
    // word "drives", without "the" or parentheses, fails as well, with 124 in front of the same
    // pair.
    const struct
    {
        const char *text;
        const char *parse_codes;  // null: parses
    } kCases[] = {
        {"the driverNames", nullptr},
        {"driverNames()", nullptr},
        {"driverNames(\"x\" & 1)", nullptr},
        {"the drives", nullptr},
        {"volumes(2)", nullptr},
        {"driverNames(1, 2)", "91 110"},
        {"drives(1, 2)", "92 110"},
        {"drives", "124 92 110"},
    };
    for (const auto &t_case : kCases)
    {
        std::unique_ptr<TQExpression> t_node = Parse(t_case.text);
        if (t_case.parse_codes != nullptr)
        {
            EXPECT_EQ(t_node, nullptr) << t_case.text;
            EXPECT_EQ(Codes(TQParseErrors), t_case.parse_codes) << t_case.text;
            TQParseErrors->clear();
            continue;
        }
        ASSERT_NE(t_node, nullptr) << t_case.text << ": " << Codes(TQParseErrors);
        // Linux has neither list.
        EXPECT_EQ(Eval(*t_node), "") << t_case.text;
        // The same node is evaluated again with the mask set, which shows that the permission is
        // checked on evaluation and not while parsing.
        g_secure_mode_mask = kTQSecurityDisk;
        EXPECT_EQ(Eval(*t_node), "error") << t_case.text;
        EXPECT_EQ(Codes(TQExecErrors), "679") << t_case.text;
        // Both are reset so that the next row starts with an empty list and no restriction.
        TQExecErrors->clear();
        g_secure_mode_mask = 0;
    }
}

}  // namespace
