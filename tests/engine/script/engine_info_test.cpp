// The engine information functions seen from running handlers: the script
// reports through the command "note", which logs its parameters.

#include "engine/exec/engine-info.h"
#include "engine/exec/object-sources.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/array.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"
#include "tests/support/platform-fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Text;
using scripttest::Utf8;

// A reference, not a copy: Run clears and reads the same string that the "note" command writes to.
// One call leaves its parameters joined by commas and closed by "|", so a call with param(0) and a
// count of 0 in the handler "test" reads "test,0|".
std::string &s_log = scripttest::g_note_log;

// The list's text opens with the code of the first error. Callers keep three characters of it,
// which is enough for the three-digit codes expected here and gives an empty string when nothing
// was recorded.
std::string Codes(TQErrorList *list)
{
    return scripttest::ErrorText(list);
}

// Adds a live TQresult variable to the "note" setup, for scripts that return or read a result. The
// exit flag and the return mode are engine-wide, so TearDown puts them back to their resting
// values and one script's ending can't leak into the next test.
class EngineInfo : public scripttest::NoteTest
{
protected:
    void SetUp() override
    {
        scripttest::NoteTest::SetUp();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
    }
    void TearDown() override
    {
        TQresult->destroy();
        // The global is cleared along with the variable, so that nothing run later can reach the
        // destroyed one through it.
        TQresult = nullptr;
        scripttest::NoteTest::TearDown();
        TQExitAllFlag = false;
        TQReturnMode = kTQReturnModePlain;
    }

    // Builds the script and runs its command handler "test"; the log.
    std::string Run(const char *script)
    {
        // Starting from an empty log lets a table call Run row after row and compare the whole log
        // each time.
        s_log.clear();
        uint32_t t_status = RunTest(script);
        // The status is added after whatever the script had already logged, so a run that failed
        // without a note can't pass for one that simply logged nothing.
        if (t_status != kTQExecStatusNormal)
            s_log += "<status " + std::to_string(t_status) + ">";
        return s_log;
    }
};

// The call as text, the count and the single parameters, in command and
// function handlers with and without parameters.
TEST_F(EngineInfo, ParamsParamCountAndParam)
{
    // The count is of parameters passed, not declared: bar declares x, y and z, yet bar(2, 3)
    // gives 2 and bar() gives 0, while foo declares none and still gives 2 for two values.
    const struct
    {
        const char *call;
        const char *log;
    } t_cases[] = {
        // A bare command call: the name and one space.
        {"foo", "foo |0|foo||"},
        {"foo 1, \"a b\"", "foo \"1\",\"a b\"|2|foo|1|"},
        // Numbers are converted in the running handler's number format.
        {"foo 1/3", "foo \"0.333333\"|1|foo|0.333333|"},
        {"get bar()", "bar()|0|bar||"},
        {"get bar(2, 3)", "bar(\"2\",\"3\")|2|bar|2|"},
    };
    for (const auto &t_case : t_cases)
    {
        // Both handlers note the same four things, so a log has four fields. For foo with 1 and "a
        // b" they are the call as text, 2, the handler's name as param(0), and 1. Without
        // parameters the last field is empty, hence the double bar at the end.
        std::string t_script = std::string("on test\n  ") + t_case.call +
                               "\nend test\n"
                               "on foo\n  note the params\n  note the paramCount\n  note param(0)\n"
                               "  note param(1)\nend foo\n"
                               "function bar x, y, z\n  note the params\n  note the paramCount\n  note param(0)\n"
                               "  note param(1)\nend bar\n";
        EXPECT_EQ(Run(t_script.c_str()), t_case.log) << t_case.call;
    }
}

// Parameters past the count, negative ones, and the result of a call.
TEST_F(EngineInfo, ParamEdgesAndResult)
{
    // Inside foo only param(1) was passed, so param(2), which is declared but unset, param(5) and
    // param(-1) log as empty: ",,,7". Back in test, param(0) and the count are again those of test
    // itself, so the call to foo has not disturbed them. The last note shows that a function's
    // return value also lands in the result.
    EXPECT_EQ(Run("on test\n  foo 7\n  note param(0), the paramCount\n"
                  "  get bar()\n  note the result\nend test\n"
                  "on foo a, b\n  note param(2), param(5), param(-1), param(1)\nend foo\n"
                  "function bar\n  return \"r\"\nend bar\n"),
              ",,,7|test,0|r|");
}

// Engine constants and the environment of a headless run; the platform and
// the processor are the system's answers.
TEST_F(EngineInfo, EngineValues)
{
    // These globals are shared by the whole engine, so they are saved here and restored by hand.
    // The checks in this body are EXPECTs, which carry on after a mismatch and still reach the
    // restoring lines.
    bool t_saved_no_ui = g_no_ui;
    bool t_saved_secure = g_secure_mode;
    testsupport::PlatformSystemInterface t_system;
    TQSystemInterface *t_saved_system = g_system_interface;
    // The global now points at an object on this test's stack, so it has to be reset before the
    // test returns.
    g_system_interface = &t_system;
#if defined(_WIN32)
    const std::string kPlatform = "Win32,x86_64";
#else
    const std::string kPlatform = "Linux,x86";
#endif
    g_no_ui = true;
    // Two notes make two fields. The second is empty because commandName has no text here, which
    // gives the double bar at the end.
    EXPECT_EQ(Run("on test\n  note the version, the buildNumber, the platform, the processor, the environment\n"
                  "  note the commandName\nend test\n"),
              "8.1.0,1," + kPlatform + ",command line||");
    g_system_interface = t_saved_system;
    // With the UI allowed, secure mode picks the answer: off gives "standalone application", on
    // gives "helper application".
    g_no_ui = false;
    g_secure_mode = false;
    EXPECT_EQ(Run("on test\n  note the environment\nend test\n"), "standalone application|");
    g_secure_mode = true;
    EXPECT_EQ(Run("on test\n  note the environment\nend test\n"), "helper application|");
    g_no_ui = t_saved_no_ui;
    g_secure_mode = t_saved_secure;
    // Without a UI driver nothing is pending.
    TQUIDriver *t_saved_driver = g_ui_driver;
    g_ui_driver = nullptr;
    // The brackets separate an expression that gave empty text from a note that got nothing
    // useful, since both would otherwise log a bare "|".
    EXPECT_EQ(Run("on test\n  note \"[\" & the pendingMessages & \"]\"\nend test\n"), "[]|");
    g_ui_driver = t_saved_driver;
}

// The vocabulary lists: one word a line, in table order.
TEST_F(EngineInfo, VocabularyLists)
{
    // These functions are called directly with a context of their own, not through a script. Each
    // hands back a new string that has to be released before t_text is used for the next list.
    TQExecContext t_ctxt;
    TQStringRef t_text = nullptr;
    TQEngineEvalConstantNames(t_ctxt, t_text);
    ASSERT_FALSE(t_ctxt.isFailed());
    std::string t_constants = Utf8(t_text);
    TQValueRelease(t_text);
    EXPECT_EQ(t_constants.substr(0, 21), "arrow\nbackslash\nbusy\n");
    // The last ten characters are exactly "watch", a line end and "zero", so the list doesn't
    // close with a line end.
    EXPECT_EQ(t_constants.substr(t_constants.size() - 10), "watch\nzero");

    TQEngineEvalCommandNames(t_ctxt, t_text);
    ASSERT_FALSE(t_ctxt.isFailed());
    // Line ends are added at both sides so that the first and last words can also be found as
    // whole lines. Searching for a bare "put" would match inside longer words.
    std::string t_commands = "\n" + Utf8(t_text) + "\n";
    TQValueRelease(t_text);
    EXPECT_NE(t_commands.find("\n_internal\n"), std::string::npos);
    EXPECT_NE(t_commands.find("\nput\n"), std::string::npos);
    // A word missing from one list and present in another shows that the vocabularies are kept
    // apart: abs is listed as a function, not as a command or a property.
    EXPECT_EQ(t_commands.find("\nabs\n"), std::string::npos);

    TQEngineEvalFunctionNames(t_ctxt, t_text);
    ASSERT_FALSE(t_ctxt.isFailed());
    std::string t_functions = "\n" + Utf8(t_text) + "\n";
    TQValueRelease(t_text);
    EXPECT_NE(t_functions.find("\nabs\n"), std::string::npos);
    EXPECT_NE(t_functions.find("\nparamcount\n"), std::string::npos);
    EXPECT_EQ(t_functions.find("\nput\n"), std::string::npos);

    TQEngineEvalPropertyNames(t_ctxt, t_text);
    ASSERT_FALSE(t_ctxt.isFailed());
    std::string t_properties = "\n" + Utf8(t_text) + "\n";
    TQValueRelease(t_text);
    EXPECT_NE(t_properties.find("\nitemdelimiter\n"), std::string::npos);
    EXPECT_EQ(t_properties.find("\nabs\n"), std::string::npos);
}

// Globals that hold a value are named; a declared but unset one is not.
TEST_F(EngineInfo, GlobalAndVariableNames)
{
    std::string t_log = Run("on test p\n  global gInfoSet, gInfoUnset\n  local x\n  put 1 into gInfoSet\n"
                            "  note the globalNames\n  note the localNames\n  note the variableNames\nend test\n");
    // Only the first field, the globalNames, is searched, and by membership, because globals made
    // elsewhere may be listed too. The added commas make the first and last names match like the
    // others.
    std::string t_globals = "," + t_log.substr(0, t_log.find('|')) + ",";
    EXPECT_NE(t_globals.find(",gInfoSet,"), std::string::npos) << t_log;
    EXPECT_EQ(t_globals.find(",gInfoUnset,"), std::string::npos) << t_log;
    std::string t_rest = t_log.substr(t_log.find('|') + 1);
    // localNames gives a line of parameters and a line of locals, where "it" comes before x though
    // the script doesn't declare it. variableNames repeats both, then has an empty line and the
    // globals the handler declares, and this list does include the unset one.
    EXPECT_EQ(t_rest, "p\nit,x\n|p\nit,x\n\ngInfoSet,gInfoUnset|") << t_log;
    // Globals outlive the handler that declared them, so they are removed here to keep them out of
    // the names that later tests see.
    TQVariableDestroyGlobal(TQVariableFindGlobal(TQNAME("gInfoSet")));
    TQVariableDestroyGlobal(TQVariableFindGlobal(TQNAME("gInfoUnset")));
}

// The command line: the name, the array, and an argument by index; index 0
// records 862.
TEST_F(EngineInfo, CommandLine)
{
    // Only the pointers are swapped, so the old values need no extra reference. The test releases
    // the two values it made itself before putting these back.
    TQStringRef t_saved_name = g_command_name;
    TQArrayRef t_saved_arguments = g_command_arguments;
    ASSERT_TRUE(TQStringCreateWithCString("tool", g_command_name));
    ASSERT_TRUE(TQArrayCreateMutable(g_command_arguments));
    TQStringRef t_argument;
    ASSERT_TRUE(TQStringCreateWithCString("-x", t_argument));
    // Arguments are numbered from 1, which is why index 0 is an error below and not the first
    // argument.
    ASSERT_TRUE(TQArrayStoreValueAtIndex(g_command_arguments, 1, t_argument));
    TQValueRelease(t_argument);

    TQExecContext t_ctxt;
    TQStringRef t_name = nullptr;
    TQEngineEvalCommandName(t_ctxt, t_name);
    EXPECT_EQ(Utf8(t_name), "tool");
    TQValueRelease(t_name);
    TQArrayRef t_array = nullptr;
    TQEngineEvalCommandArguments(t_ctxt, t_array);
    // Pointer equality shows that the function hands out the engine's own array and not a
    // duplicate. The caller still gets a reference to it and has to release that.
    EXPECT_EQ(t_array, g_command_arguments);
    TQValueRelease(t_array);
    const struct
    {
        uint32_t index;
        const char *value;
        const char *codes;
    } t_cases[] = {{1, "-x", ""}, {2, "", ""}, {0, "<failed>", "862"}};
    // Index 2 lies past the single argument and gives empty text without an error, whereas index 0
    // fails the context and records a code.
    for (const auto &t_case : t_cases)
    {
        TQExecContext t_run;
        TQValueRef t_value = nullptr;
        TQEngineEvalCommandArgumentAtIndex(t_run, t_case.index, t_value);
        EXPECT_EQ(t_run.isFailed() ? std::string("<failed>") : Text(t_value), t_case.value) << t_case.index;
        EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), t_case.codes) << t_case.index;
        if (t_value != nullptr)
            TQValueRelease(t_value);
        // Errors gather in one engine-wide list, so it is emptied after each row. Otherwise the
        // next row would read this row's code as its own.
        TQExecErrors->clear();
    }
    TQValueRelease(g_command_name);
    TQValueRelease(g_command_arguments);
    g_command_name = t_saved_name;
    g_command_arguments = t_saved_arguments;
}

}  // namespace

namespace
{

// The uuid forms: the version digit, a fixed name-based value for a fixed
// namespace and name, and a namespace that is no UUID text (787).
TEST_F(EngineInfo, UuidForms)
{
    const char *kNamespace = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";
    // The last two rows spoil the namespace in different ways: one is a digit short, the other has
    // an "x" where the first hyphen belongs.
    const struct
    {
        const char *kind;
        const char *namespace_id;
        const char *expected;  // a full value, "?" and the version digit, or the codes
    } t_cases[] = {
        {"random", nullptr, "?4"},
        // The DNS namespace of RFC 4122 and "www.example.com".
        {"md5", kNamespace, "5df41881-3aed-3515-88a7-2f4a814cf09e"},
        {"sha1", kNamespace, "2ed6657d-e927-568b-95e1-2665a8aea6a2"},
        {"md5", "6ba7b810-9dad-11d1-80b4-00c04fd430c", "787"},
        {"sha1", "6ba7b810x9dad-11d1-80b4-00c04fd430c8", "787"},
    };
    for (const auto &t_case : t_cases)
    {
        TQExecContext t_ctxt;
        TQStringRef t_out = nullptr;
        TQStringRef t_name = nullptr;
        TQStringRef t_namespace = nullptr;
        ASSERT_TRUE(TQStringCreateWithCString("www.example.com", t_name));
        if (t_case.namespace_id != nullptr)
        {
            ASSERT_TRUE(TQStringCreateWithCString(t_case.namespace_id, t_namespace));
        }
        if (std::string(t_case.kind) == "random")
            TQEngineEvalRandomUuid(t_ctxt, t_out);
        else if (std::string(t_case.kind) == "md5")
            TQEngineEvalMd5Uuid(t_ctxt, t_namespace, t_name, t_out);
        else
            TQEngineEvalSha1Uuid(t_ctxt, t_namespace, t_name, t_out);
        // Success and failure end up in one string, so a row can state either a UUID or an error
        // code in the same column.
        std::string t_value = t_ctxt.isFailed() ? Codes(TQExecErrors).substr(0, 3) : Utf8(t_out);
        if (t_case.expected[0] == '?')
        {
            // The length is asserted, not just expected, because the next checks index into the
            // text.
            ASSERT_EQ(t_value.size(), 36u) << t_value;
            // The groups of a UUID have 8, 4, 4, 4 and 12 digits with hyphens between them. Index
            // 14 (8+1+4+1) therefore opens the third group with the version, and index 19 opens
            // the fourth, where 8, 9, a or b marks the RFC 4122 variant.
            EXPECT_EQ(t_value[14], t_case.expected[1]) << t_value;
            EXPECT_NE(std::string("89ab").find(t_value[19]), std::string::npos) << t_value;
        }
        else
        {
            EXPECT_EQ(t_value, t_case.expected) << t_case.kind;
        }
        if (t_out != nullptr)
            TQValueRelease(t_out);
        TQValueRelease(t_name);
        if (t_namespace != nullptr)
            TQValueRelease(t_namespace);
        TQExecErrors->clear();
    }
}

}  // namespace

namespace
{

// The own forms of commandArguments and uuid, as scripts write them.
TEST_F(EngineInfo, CommandArgumentsAndUuidForms)
{
    TQArrayRef t_saved_arguments = g_command_arguments;
    ASSERT_TRUE(TQArrayCreateMutable(g_command_arguments));
    TQStringRef t_argument;
    ASSERT_TRUE(TQStringCreateWithCString("-x", t_argument));
    ASSERT_TRUE(TQArrayStoreValueAtIndex(g_command_arguments, 1, t_argument));
    TQValueRelease(t_argument);
    // A word that isn't a number is refused like index 0. Script characters count from 1, so char
    // 15 is the version digit, and "RANDOM" shows that the kind is matched in any case. Code 784
    // stands for a parameter count that doesn't suit the kind, 785 for an unknown kind.
    const struct
    {
        const char *expression;
        const char *log;
        const char *first_code;
    } t_cases[] = {
        {"commandArguments(1)", "-x|", ""},
        {"commandArguments(2)", "|", ""},
        {"commandArguments() is an array", "true|", ""},
        {"commandArguments(0)", "<status 3>", "862"},
        {"commandArguments(\"a\")", "<status 3>", "862"},
        {"the length of uuid()", "36|", ""},
        {"char 15 of uuid(\"RANDOM\")", "4|", ""},
        {"uuid(\"md5\", \"6ba7b810-9dad-11d1-80b4-00c04fd430c8\", \"www.example.com\")",
         "5df41881-3aed-3515-88a7-2f4a814cf09e|", ""},
        {"char 15 of uuid(\"sha1\", \"6ba7b810-9dad-11d1-80b4-00c04fd430c8\", \"n\")", "5|", ""},
        {"uuid(\"md5\")", "<status 3>", "784"},
        {"uuid(\"random\", \"a\", \"b\")", "<status 3>", "784"},
        {"uuid(\"other\")", "<status 3>", "785"},
        {"uuid(\"md5\", \"not a uuid\", \"n\")", "<status 3>", "787"},
    };
    for (const auto &t_case : t_cases)
    {
        std::string t_script = std::string("on test\n  note ") + t_case.expression + "\nend test\n";
        std::string t_log = Run(t_script.c_str());
        // The error status's number, whatever it is, reads as "<status 3>".
        if (t_log.rfind("<status ", 0) == 0)
            t_log = "<status 3>";
        EXPECT_EQ(t_log, t_case.log) << t_case.expression;
        // A row that succeeds expects an empty text here, so it also proves that no error was
        // recorded along the way.
        EXPECT_EQ(Codes(TQExecErrors).substr(0, 3), t_case.first_code) << t_case.expression;
        TQExecErrors->clear();
    }
    TQValueRelease(g_command_arguments);
    g_command_arguments = t_saved_arguments;

    // uuid takes none, one or three parameters.
    TQHandlerList t_list;
    TQStringRef t_text;
    ASSERT_TRUE(TQStringCreateWithCString("on test\n  get uuid(\"md5\", \"x\")\nend test\n", t_text));
    // Two parameters are refused while the script is parsed, so the code goes to the parse list. A
    // count that the syntax allows but the kind doesn't, such as uuid("md5"), fails only when it
    // runs, with 784.
    EXPECT_FALSE(t_list.buildFromString(nullptr, t_text));
    TQValueRelease(t_text);
    EXPECT_NE(Codes(TQParseErrors).find("524"), std::string::npos) << Codes(TQParseErrors);
}

}  // namespace
