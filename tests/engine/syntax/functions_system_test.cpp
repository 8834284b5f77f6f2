// driverNames and drives: their optional parameter, and what they answer.

#include "engine/script/value-text.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/syntax/function.h"
#include "engine/script/lexer.h"
#include "engine/script/parse-factories.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "tests/support/platform-fixture.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// The first field (the code) of each line, space-separated.
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorCodes(list, " ");
}

class SystemFunctions : public scripttest::ExpressionTest
{
protected:
    void SetUp() override
    {
        scripttest::ExpressionTest::SetUp();
        m_saved_system = g_system_interface;
        m_saved_mask = g_secure_mode_mask;
        g_system_interface = &m_system;
        g_secure_mode_mask = 0;
    }
    void TearDown() override
    {
        g_system_interface = m_saved_system;
        g_secure_mode_mask = m_saved_mask;
        scripttest::ExpressionTest::TearDown();
    }

    testsupport::PlatformSystemInterface m_system;

private:
    TQSystemInterface *m_saved_system = nullptr;
    uint32_t m_saved_mask = 0;
};

TEST_F(SystemFunctions, DriverNamesAndDrivesTakeAnOptionalParameter)
{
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
        g_secure_mode_mask = kTQSecurityDisk;
        EXPECT_EQ(Eval(*t_node), "error") << t_case.text;
        EXPECT_EQ(Codes(TQExecErrors), "679") << t_case.text;
        TQExecErrors->clear();
        g_secure_mode_mask = 0;
    }
}

}  // namespace
