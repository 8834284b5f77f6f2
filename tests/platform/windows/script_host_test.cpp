// Scripts in JScript through the Active Scripting host, as wine's engine
// answers them.

#include "platform/windows/script-host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <ole2.h>

#include "foundation/list.h"
#include "foundation/string-encoding.h"

namespace
{

class ScriptHostTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

// The answer as a std::string, freeing it; "<null>" for none.
std::string Take(char *answer)
{
    if (answer == nullptr)
        return "<null>";
    std::string t_text(answer);
    free(answer);
    return t_text;
}

std::string Text(TQStringRef string)
{
    char *t_utf8 = nullptr;
    if (!TQStringConvertToUTF8String(string, t_utf8))
        return "<unconvertible>";
    std::string t_text(t_utf8);
    free(t_utf8);
    return t_text;
}

std::vector<std::string> g_arguments;

char *JoinArguments(const char *const *arguments, uint32_t count)
{
    g_arguments.assign(arguments, arguments + count);
    std::string t_joined;
    for (uint32_t i = 0; i < count; i++)
        t_joined += (i == 0 ? "" : "|") + std::string(arguments[i]);
    return strdup(t_joined.c_str());
}

char *NoAnswer(const char *const *, uint32_t)
{
    return nullptr;
}

TEST_F(ScriptHostTest, TheGlobalResultIsTheScriptsAnswer)
{
    struct Case
    {
        const char *script;
        const char *answer;
    };
    const Case kCases[] = {
        {"result = 2;", "2"},
        {"result = 1 < 2;", "True"},
        {"result = 1 > 2;", "False"},
        {"result = 'gr\xC3\xBC\xC3\x9F';", "gr\xC3\xBC\xC3\x9F"},
        {"var a = [1, 2, 3]; result = a.length * 7;", "21"},
        // No result, and a script that does not parse: the empty answer.
        {"var unrelated = 5;", ""},
        {"result = (;", ""},
    };
    for (const Case &t_case : kCases)
    {
        TQScriptEnvironment *t_environment = TQWin32ScriptEnvironmentCreate("jscript");
        ASSERT_NE(t_environment, nullptr);
        EXPECT_EQ(Take(t_environment->run(t_case.script)), t_case.answer) << t_case.script;
        t_environment->release();
    }
}

TEST_F(ScriptHostTest, HostFunctionsAreGlobalsOfTheScript)
{
    TQScriptEnvironment *t_environment = TQWin32ScriptEnvironmentCreate("JScript");
    ASSERT_NE(t_environment, nullptr);
    ASSERT_TRUE(t_environment->define("__join", JoinArguments));
    ASSERT_TRUE(t_environment->define("__nothing", NoAnswer));

    // Arguments arrive in script order as text; booleans alphabetic.
    EXPECT_EQ(Take(t_environment->run("result = __join('a', 3, true);")), "a|3|True");
    EXPECT_EQ(g_arguments, (std::vector<std::string>{"a", "3", "True"}));
    EXPECT_EQ(Take(t_environment->run("result = typeof __nothing();")), "undefined");
    // Names are exact: another case is no host function, so the script fails.
    EXPECT_EQ(Take(t_environment->run("result = __JOIN('a');")), "");
    // Only method calls are served: reading a host function as a property fails.
    EXPECT_EQ(Take(t_environment->run("try { var f = __join; result = 'read'; } catch (e) { result = e.number; }")),
              std::to_string(int32_t(DISP_E_MEMBERNOTFOUND)));
    t_environment->release();
}

TEST_F(ScriptHostTest, CallInvokesAScriptFunctionWithTextArguments)
{
    TQScriptEnvironment *t_environment = TQWin32ScriptEnvironmentCreate("jscript");
    ASSERT_NE(t_environment, nullptr);
    ASSERT_TRUE(t_environment->define("__join", JoinArguments));
    ASSERT_EQ(Take(t_environment->run("function pick(a, b) { return __join(b, a) + '!'; } result = 'ready';")), "ready");
    const char *t_arguments[] = {"first", "second"};
    EXPECT_EQ(Take(t_environment->call("pick", t_arguments, 2)), "second|first!");
    EXPECT_EQ(Take(t_environment->call("noSuchFunction", t_arguments, 2)), "<null>");
    t_environment->release();
}

TEST_F(ScriptHostTest, AlternateLanguageRunsOrSaysWhyNot)
{
    struct Case
    {
        const char *script;
        const char *language;
        const char *result;
    };
    const Case kCases[] = {
        {"result = 6 * 7;", "jscript", "42"},
        {"result = 6 * 7;", "no such language", "alternate language not found"},
        {"result = 1", "", "alternate language not found"},
    };
    for (const Case &t_case : kCases)
    {
        TQStringRef t_script = nullptr, t_language = nullptr, t_result = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString(t_case.script, t_script));
        ASSERT_TRUE(TQStringCreateWithCString(t_case.language, t_language));
        ASSERT_TRUE(TQWin32DoAlternateLanguage(t_script, t_language, t_result));
        EXPECT_EQ(Text(t_result), t_case.result) << t_case.language;
        TQValueRelease(t_result);
        TQValueRelease(t_language);
        TQValueRelease(t_script);
    }
}

TEST_F(ScriptHostTest, AlternateLanguagesListTheInstalledScriptEngines)
{
    TQListRef t_list = nullptr;
    ASSERT_TRUE(TQWin32GetAlternateLanguages(t_list));
    TQStringRef t_text = nullptr;
    ASSERT_TRUE(TQListCopyAsStringAndRelease(t_list, t_text));
    std::string t_lines = "\n" + Text(t_text) + "\n";
    TQValueRelease(t_text);
    EXPECT_NE(t_lines.find("\nJScript"), std::string::npos) << t_lines;
    EXPECT_EQ(t_lines.find("\n\n", 1), std::string::npos) << t_lines;
}

}  // namespace
