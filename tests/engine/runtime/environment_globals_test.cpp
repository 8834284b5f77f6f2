/*
 * Starts the engine with a made-up environment and checks which of its entries turn into global
 * variables with a dollar sign in front. Start passes the entries as strings the fixture owns, the
 * engine sets up its globals, and EnvironmentGlobal reads one back as text. TearDown closes the
 * engine before it releases those strings, an order that has to stay because the engine was given
 * pointers to them.
 */
#include "engine/runtime/globals.h"
#include "engine/script/variable.h"
#include "foundation/foundation.h"
#include "foundation/string-encoding.h"
#include "foundation/system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The global's text and whether it is tied to the environment, or "<none>".
std::string EnvironmentGlobal(const char *name)
{
    TQVariable *t_variable = TQVariableFindGlobal(TQNAME(name));
    // The failures get different markers, so that a missing variable, a value of another type and
    // a failed conversion can be told apart in a test's output.
    if (t_variable == nullptr)
        return "<none>";
    TQValueRef t_value = t_variable->getValue();
    if (t_value == nullptr || TQValueGetTypeCode(t_value) != kTQValueTypeCodeString)
        return "<not a string>";
    char *t_utf8;
    uindex_t t_length;
    if (!TQStringConvertToUTF8(static_cast<TQStringRef>(t_value), t_utf8, t_length))
        return "<unconvertible>";
    // Copied with its length before the converted buffer is freed.
    std::string t_text(t_utf8, t_length);
    TQMemoryDeallocate(t_utf8);
    // A variable without the flag gets a suffix, so comparing the plain text checks the flag as
    // well.
    if ((t_variable->getFlags() & kTQVariableFlagEnvironment) == 0)
        t_text += " (not environment)";
    return t_text;
}

class EnvironmentGlobals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A static local runs the initialisation once for the process, however many tests use the
        // fixture.
        static const bool s_system = TQSInitialize();
        ASSERT_TRUE(s_system);
    }

    void TearDown() override
    {
        TQEngineClose();
        for (TQStringRef t_string : m_strings)
            TQValueRelease(t_string);
    }

    // Starts the engine without a UI and without a stack; whether it then
    // finds something to open does not matter here.
    void Start(const std::vector<std::string> &env)
    {
        m_argv = {Make("prog"), Make("-u")};
        for (const std::string &t_entry : env)
            m_env.push_back(Make(t_entry));
        // The environment array carries no count and ends with a null entry, unlike the arguments,
        // whose count is passed.
        m_env.push_back(nullptr);
        // The arrays are members, so they remain valid after Start returns and until the engine is
        // closed.
        TQEngineStartupArgs t_start = {int32_t(m_argv.size()), m_argv.data(), m_env.data(), nullptr, 0};
        (void)TQEngineInitialize(t_start);
    }

private:
    TQStringRef Make(const std::string &text)
    {
        TQStringRef t_string = nullptr;
        EXPECT_TRUE(TQStringCreateWithCString(text.c_str(), t_string));
        // The fixture keeps the reference and releases it in TearDown; the argument and
        // environment arrays just borrow it.
        m_strings.push_back(t_string);
        return t_string;
    }

    std::vector<TQStringRef> m_strings;
    std::vector<TQStringRef> m_argv;
    std::vector<TQStringRef> m_env;
};

TEST_F(EnvironmentGlobals, NamesThatAreOneTokenBecomeDollarGlobals)
{
    // The first four names are accepted, among them one with a dot. The rest fail for a hyphen, a
    // leading hash sign, a leading digit, a space or a quote.
    Start({"HOME=/home/tester", "PATH=/bin:/usr/bin", "Lang.Sub=x", "EMPTY=", "my-var=1", "#HASH=2",
           "9LIVES=3", "TWO WORDS=4", "QUOTED\"=5"});
    EXPECT_EQ(EnvironmentGlobal("$HOME"), "/home/tester");
    EXPECT_EQ(EnvironmentGlobal("$PATH"), "/bin:/usr/bin");
    EXPECT_EQ(EnvironmentGlobal("$Lang.Sub"), "x");
    EXPECT_EQ(EnvironmentGlobal("$EMPTY"), "");
    // Names a script could not spell as one word are left out.
    EXPECT_EQ(EnvironmentGlobal("$my-var"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$#HASH"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$9LIVES"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$TWO WORDS"), "<none>");
    EXPECT_EQ(EnvironmentGlobal("$QUOTED\""), "<none>");
}

}  // namespace
