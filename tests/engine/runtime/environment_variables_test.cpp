/*
 * Checks that the engine's calls for environment variables act on the real environment of the
 * process, and that they do nothing when no system interface is installed. The fixture swaps the
 * global interface for one backed by the platform and puts the old one back afterwards. Since the
 * environment is shared by the whole process, the test variable is unset both before and after
 * each test.
 */
#include "engine/runtime/environment-variables.h"

#include "engine/runtime/globals.h"
#include "foundation/foundation.h"
#include "tests/support/platform-fixture.h"
#include "tests/support/process_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

constexpr const char *kName = "RUNVANE_ENVIRONMENT_TEST";

class EnvironmentVariables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Names and values cross as system strings.
        static const bool s_system = TQSInitialize();
        ASSERT_TRUE(s_system);
        // The interface is a global that other tests use too, so the earlier pointer is kept for
        // TearDown.
        m_saved_system = g_system_interface;
        g_system_interface = &m_system;
        testsupport::UnsetProcessVariable(kName);
    }
    void TearDown() override
    {
        g_system_interface = m_saved_system;
        testsupport::UnsetProcessVariable(kName);
    }

    // What the variable reads as; "<unset>" when it is not set.
    static std::string Read()
    {
        TQStringRef t_value = nullptr;
        if (!TQSystemGetEnvironmentVariable(TQSTR(kName), t_value))
            return "<unset>";
        char *t_utf8 = nullptr;
        // The text is copied before the converted buffer and the value are given back.
        std::string t_text = TQStringConvertToUTF8String(t_value, t_utf8) ? t_utf8 : "<unconvertible>";
        TQMemoryDeallocate(t_utf8);
        TQValueRelease(t_value);
        return t_text;
    }

    testsupport::PlatformSystemInterface m_system;
    TQSystemInterface *m_saved_system = nullptr;
};

TEST_F(EnvironmentVariables, SetReadAndUnsetReachTheProcess)
{
    TQSystemSetEnvironmentVariable(TQSTR(kName), TQSTR("one"));
    // Asks the process directly, which shows that the value did not just stay inside the engine.
    EXPECT_STREQ(getenv(kName), "one");
    EXPECT_EQ(Read(), "one");
    // Setting no value leaves the variable as it was.
    TQSystemSetEnvironmentVariable(TQSTR(kName), nullptr);
    EXPECT_EQ(Read(), "one");
    TQSystemUnsetEnvironmentVariable(TQSTR(kName));
    EXPECT_EQ(getenv(kName), nullptr);
    EXPECT_EQ(Read(), "<unset>");
}

TEST_F(EnvironmentVariables, WithoutASystemInterfaceNothingIsReadOrWritten)
{
    // Set without the engine, as its own call is expected to have no effect here.
    ASSERT_TRUE(testsupport::SetProcessVariable(kName, "kept"));
    g_system_interface = nullptr;
    EXPECT_EQ(Read(), "<unset>");
    TQSystemSetEnvironmentVariable(TQSTR(kName), TQSTR("two"));
    TQSystemUnsetEnvironmentVariable(TQSTR(kName));
    // Neither the write of "two" nor the unset got through.
    EXPECT_STREQ(getenv(kName), "kept");
}

}  // namespace
