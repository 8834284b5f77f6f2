// Scripts parsed into handler lists and run directly in an execution context,
// without objects: a script's own handlers are its message path. The scripts
// report through a handler provider: the command "note" logs its parameters,
// the function "bumpCount" counts up, "stackDepth" gives the call-stack depth.

#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/expression.h"
#include "engine/script/handler-call.h"
#include "engine/script/handler.h"
#include "engine/script/lexer.h"
#include "engine/script/parameter.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/number.h"
#include "foundation/properlist.h"
#include "foundation/string.h"
#include "foundation/string-encoding.h"
#include "tests/engine/script/script_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using scripttest::Text;
using scripttest::Utf8;

// The provider and the tests share these two: "note" appends its parameters joined by commas and
// closes with a bar, so "note 1, 2" adds "1,2|", and "bumpCount" raises s_ticks. A test that runs
// several scripts has to reset them itself, since neither Build nor Run does.
std::string s_log;
int s_ticks = 0;

bool ProviderHas(const TQHandlerProvider *, TQNameRef name)
{
    return TQNameIsEqualToCaseless(name, TQNAME("note")) || TQNameIsEqualToCaseless(name, TQNAME("bumpCount")) ||
           TQNameIsEqualToCaseless(name, TQNAME("stackDepth"));
}

bool ProviderCall(const TQHandlerProvider *, TQNameRef name, TQParameter *parameters, TQMessageStatus &r_status)
{
    TQExecContext t_ctxt;
    if (TQNameIsEqualToCaseless(name, TQNAME("note")))
    {
        for (TQParameter *p = parameters; p != nullptr; p = p->next)
            s_log += Text(p->value) + (p->next != nullptr ? "," : "");
        s_log += "|";
    }
    else
    {
        // Counting up comes before the answer, so the first call after a reset gives 1. The depth
        // is read while the calling handlers are still on the call stack.
        int t_number = TQNameIsEqualToCaseless(name, TQNAME("bumpCount")) ? ++s_ticks : int(g_debug_context_count);
        TQNumberRef t_value;
        if (!TQNumberCreateWithInteger(t_number, t_value))
            return false;
        TQResultSetValue(t_ctxt, t_value);
        TQValueRelease(t_value);
    }
    r_status = kTQMessageStatusHandled;
    return true;
}

const TQHandlerProvider kProvider = {ProviderHas, ProviderCall};

// Adds to the error-list fixture what running a script needs: the TQresult variable, the provider
// and one handler list. Tests call Build, then Run, then compare s_log, Result and the error
// texts.
class Handlers : public scripttest::ErrorListsTest
{
protected:
    void SetUp() override
    {
        scripttest::ErrorListsTest::SetUp();
        ASSERT_TRUE(TQVariableCreate(TQNAME("TQresult"), TQresult));
        ASSERT_TRUE(TQProviderRegister(0, &kProvider));
        s_log.clear();
        s_ticks = 0;
    }
    void TearDown() override
    {
        delete m_list;
        TQProviderUnregister(0, &kProvider);
        TQresult->destroy();
        TQresult = nullptr;
        scripttest::ErrorListsTest::TearDown();
        // Scripts can leave these globals changed, by "exit to top" or a return form for instance,
        // and the change would reach the next test.
        TQExitAllFlag = false;
        TQTryDepth = 0;
        TQReturnMode = kTQReturnModePlain;
    }

    static std::string Errors(TQErrorList *list) { return scripttest::ErrorText(list); }

    // Builds the script; the parse errors when it fails, else "".
    std::string Build(const char *script)
    {
        // The old list is deleted and a new one built, so script locals do not live on from one
        // Build to the next. A failed build keeps the new list in m_list, where findHandler still
        // answers for the handlers before the fault.
        delete m_list;
        m_list = new TQHandlerList;
        TQStringRef t_text;
        EXPECT_TRUE(TQStringCreateWithCString(script, t_text));
        bool t_built = m_list->buildFromString(nullptr, t_text);
        TQValueRelease(t_text);
        std::string t_errors = Errors(TQParseErrors);
        EXPECT_EQ(t_built, t_errors.empty()) << script;
        return t_errors;
    }

    // Runs command handler "test" of the built script; its status.
    uint32_t Run(const char *name = "test") { return scripttest::RunCommandHandler(m_list, name); }

    std::string Result() { return Text(TQresult->getValue()); }

    TQHandlerList *m_list = nullptr;
};

struct RunCase
{
    const char *name;
    const char *script;
    const char *log;
    uint32_t status;
    const char *errors;
};

TEST_F(Handlers, RunsScripts)
{
    // In the first row "1 to 2.5" logs 1, 2 and 3, while "10 down to 1 step 2" logs nothing, as do
    // a count of 0 and the count "many". The while loop sees 1 and 2 and stops at 3, giving two w;
    // the until loop sees 4 and stops at 5, giving one u.
    const RunCase kCases[] = {
        {"repeat forms",
         "on test\n"
         "  repeat 3 times\n    note \"a\"\n  end repeat\n"
         "  repeat with i = 1 to 3\n    note i\n  end repeat\n"
         "  repeat with i = 3 down to 1\n    note i\n  end repeat\n"
         "  repeat with i = 1 to 2.5\n    note i\n  end repeat\n"
         "  repeat with i = 10 down to 1 step 2\n    note i\n  end repeat\n"
         "  repeat for each item x in \"a,b,c\"\n    note x\n  end repeat\n"
         "  repeat while bumpCount() < 3\n    note \"w\"\n  end repeat\n"
         "  repeat until bumpCount() > 4\n    note \"u\"\n  end repeat\n"
         "  repeat \"many\"\n    note \"never\"\n  end repeat\n"
         "  repeat 0\n    note \"never\"\n  end repeat\n"
         "end test\n",
         "a|a|a|1|2|3|3|2|1|1|2|3|a|b|c|w|w|u|", kTQExecStatusNormal, ""},
        {"next and exit repeat, nested loops",
         "on test\n"
         "  repeat with i = 1 to 5\n"
         "    if i = 2 then next repeat\n"
         "    if i = 4 then exit repeat\n"
         "    repeat forever\n      note i\n      exit repeat\n    end repeat\n"
         "  end repeat\n"
         "  note \"after\"\n"
         "end test\n",
         "1|3|after|", kTQExecStatusNormal, ""},
        {"if forms",
         "on test\n"
         "  if 1 < 2 then note \"one-line\"\n"
         "  if 1 > 2 then note \"no\" else note \"else one-line\"\n"
         "  if 1 > 2 then note \"no\"\n  else note \"else next line\"\n"
         "  if 1 > 2\n  then\n    note \"no\"\n  else\n    note \"else block\"\n  end if\n"
         "  if 1 < 2 then\n    note \"then block\"\n  else if 1 < 3 then\n    note \"no\"\n  end if\n"
         "end test\n",
         "one-line|else one-line|else next line|else block|then block|", kTQExecStatusNormal, ""},
        {"switch falls through until break",
         "on test\n"
         "  repeat for each item v in \"a,b,c,d\"\n"
         "    switch v\n"
         "      case \"a\"\n        note \"A\"\n"
         "      case \"b\"\n        note \"B\"\n        break\n"
         "      case \"c\"\n        note \"C\"\n        break\n"
         "      default\n        note \"D\"\n"
         "    end switch\n"
         "  end repeat\n"
         "  switch\n    case 1 > 2\n      note \"no\"\n      break\n    case 2 > 1\n      note \"yes\"\n  end switch\n"
         "  switch \"ABC\"\n    case \"abc\"\n      note \"caseless\"\n  end switch\n"
         "end test\n",
         "A|B|B|C|D|yes|caseless|", kTQExecStatusNormal, ""},
        {"try, catch and finally",
         "on test\n"
         "  try\n    throw \"boom\"\n    note \"unreached\"\n  catch e\n    note e\n  finally\n    note \"finally\"\n  end try\n"
         "  try\n    note \"ok\"\n  catch e\n    note \"no\"\n  finally\n    note \"fin2\"\n  end try\n"
         "  try\n    exit repeat\n  finally\n    note \"fin3\"\n    exit repeat\n  end try\n"
         "  note \"end\"\n"
         "end test\n",
         "boom|finally|ok|fin2|fin3|end|", kTQExecStatusNormal, ""},
        {"a second finally goes on with the first",
         "on test\n  try\n    note \"t\"\n  finally\n    note \"f1\"\n  finally\n    note \"f2\"\n  end try\nend test\n",
         "t|f1|f2|", kTQExecStatusNormal, ""},
        {"an error in catch skips finally",
         "on test\n  try\n    throw \"x\"\n  catch e\n    throw \"y\"\n  finally\n    note \"never\"\n  end try\nend test\n",
         "", kTQExecStatusError, "y"},
        {"pass in catch travels on as 603",
         "on test\n  try\n    throw \"boom\"\n  catch e\n    pass test\n  finally\n    note \"fin\"\n  end try\nend test\n",
         "fin|", kTQExecStatusError, "boom\n603,2,1\n241,2,1,test"},
        {"exit repeat outside a loop", "on test\n  note 1\n  exit repeat\nend test\n", "1|", kTQExecStatusError,
         "241,3,1,test"},
        {"exit to top unwinds",
         "on test\n  repeat 3\n    deeper\n    note \"no\"\n  end repeat\nend test\non deeper\n  exit to top\nend deeper\n",
         "", kTQExecStatusNormal, ""},
        {"a handler nobody takes",
         "on test\n  nobody 1\nend test\n", "", kTQExecStatusError, "573,2,1,nobody\n241,2,1,test"},
        {"a failing private handler chains its errors",
         "on test\n  helper\nend test\nprivate command helper\n  exit repeat\nend helper\n", "",
         kTQExecStatusError, "241,5,1,helper\n573,2,1,helper\n241,2,1,test"},
        {"the 101st nested call runs off the call stack",
         "on test\n  recurse 1\nend test\non recurse n\n  if n < 150 then recurse n + 1\n  else note n, stackDepth()\nend recurse\n",
         "150,100|", kTQExecStatusNormal, ""},
        {"parameters by reference and by value",
         "on test\n  local a = 1\n  set5 a\n  note a\n  keep a\n  note a\n  note echo(a, 7, 8)\nend test\n"
         "on set5 @x\n  repeat with x = 5 to 5\n  end repeat\nend set5\n"
         "on keep x\n  repeat with x = 9 to 9\n  end repeat\nend keep\n"
         "function echo a\n  return a\nend echo\n",
         "5|5|5|", kTQExecStatusNormal, ""},
        {"a by-reference formal without a container",
         "on test\n  set5 1 + 1\nend test\non set5 @x\nend set5\n", "", kTQExecStatusError,
         "242,3,1,set5\n573,2,1,set5\n241,2,1,test"},
        {"a formal named it",
         "on test\n  withIt 3\nend test\non withIt it\n  note it\nend withIt\n", "3|", kTQExecStatusNormal, ""},
        {"a declared local starts empty, an undeclared name holds itself",
         "local sScript\non test\n  local tDeclared\n  note tDeclared & \"|\" & sScript & \"|\" & tUndeclared\nend test\n",
         "||tUndeclared|", kTQExecStatusNormal, ""},
        {"constants and globals",
         "constant kTwo = 2\nglobal gCount\non test\n  constant kOne = 1\n  note kOne + kTwo\nend test\n", "3|",
         kTQExecStatusNormal, ""},
    };
    // The parameter row logs 5 three times: set5 takes x by reference, so its loop changes a in
    // test; keep changes its own copy; echo ignores the extra 7 and 8. A one-pass repeat does the
    // work of an assignment in these scripts.
    for (const RunCase &t_case : kCases)
    {
        s_log.clear();
        s_ticks = 0;
        TQExecErrors->clear();
        ASSERT_EQ(Build(t_case.script), "") << t_case.name;
        EXPECT_EQ(Run(), t_case.status) << t_case.name;
        EXPECT_EQ(s_log, t_case.log) << t_case.name;
        EXPECT_EQ(Errors(TQExecErrors), t_case.errors) << t_case.name;
        TQExitAllFlag = false;
        EXPECT_EQ(TQTryDepth, 0) << t_case.name;
        // Calls have to be unwound even past the depth limit. In the recursion row test is depth 1
        // and recurse n is depth n + 1, so recurse 99 fills the hundredth place; the calls up to n
        // = 150 still run, and stackDepth goes on saying 100.
        EXPECT_EQ(g_debug_context_count, 0) << t_case.name;
    }
}

// Commands and functions differ in where a returned value shows. A command's value is read
// afterwards through "it" or the result; a function's is the value of the call, and a plain return
// also leaves it in the result while "for value" empties that.
TEST_F(Handlers, ReturnModes)
{
    ASSERT_EQ(Build("on test\n"
                    "  giveForValue\n  note it\n"
                    "  giveForError\n  note it\n"
                    "end test\n"
                    "on plain\n  note plainly()\nend plain\n"
                    "on forValue\n  note valued()\nend forValue\n"
                    "on giveForValue\n  return \"v\" for value\nend giveForValue\n"
                    "on giveForError\n  return \"e\" for error\nend giveForError\n"
                    "function plainly\n  return \"p\"\nend plainly\n"
                    "function valued\n  return \"w\" for value\nend valued\n"),
              "");
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    // "for value" reaches "it" and empties the result; "for error" empties
    // "it" and leaves its value in the result.
    EXPECT_EQ(s_log, "v||");
    // Still the value from giveForError, since the "note it" that follows does not set the result.
    EXPECT_EQ(Result(), "e");
    EXPECT_EQ(Errors(TQExecErrors), "");

    s_log.clear();
    EXPECT_EQ(Run("plain"), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "p|");
    EXPECT_EQ(Result(), "p");
    s_log.clear();
    EXPECT_EQ(Run("forValue"), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "w|");
    EXPECT_EQ(Result(), "");
}

TEST_F(Handlers, Listings)
{
    ASSERT_EQ(Build("on mouseUp\nend mouseUp\n"
                    "private command helper\n  note 1\nend helper\n"
                    "function f x\nend f\n"
                    "on mouseUp\n  note \"second\"\nend mouseUp\n"
                    "getprop p\nend p\n"),
              "");
    // Releases the list it receives after walking it; the lines belong to the list and are not
    // released one by one. The cursor has to start at 0.
    auto t_lines = [&](bool include_private) {
        TQProperListRef t_list;
        EXPECT_TRUE(m_list->listHandlers(include_private, false, t_list));
        std::string t_out;
        uindex_t t_cursor = 0;
        TQValueRef t_line;
        while (TQProperListIterate(t_list, t_cursor, t_line))
            t_out += Text(t_line) + "\n";
        TQValueRelease(t_list);
        return t_out;
    };
    std::string t_public = t_lines(false);
    std::string t_all = t_lines(true);
    // The first mouseUp wins.
    EXPECT_NE(t_public.find("M mouseUp 1 2\n"), std::string::npos) << t_public;
    EXPECT_EQ(t_public.find("mouseUp 8"), std::string::npos) << t_public;
    EXPECT_EQ(t_public.find("helper"), std::string::npos) << t_public;
    EXPECT_NE(t_all.find("PM helper 3 5\n"), std::string::npos) << t_all;
    EXPECT_NE(t_all.find("F f 6 7\n"), std::string::npos) << t_all;
    EXPECT_NE(t_all.find("G p 11 12\n"), std::string::npos) << t_all;
    // Kind by kind: commands, then functions, then getProp.
    EXPECT_LT(t_all.find("M "), t_all.find("F f"));
    EXPECT_LT(t_all.find("F f"), t_all.find("G p"));

    // Looked up as "F" although declared as "f". The kind is part of the lookup, so the same name
    // asked for as a command gives null below.
    TQScriptHandler *t_f = m_list->findHandler(kTQHandlerKindFunction, TQNAME("F"));
    ASSERT_NE(t_f, nullptr);
    TQStringRef t_variables;
    ASSERT_TRUE(t_f->listVariables(false, t_variables));
    EXPECT_EQ(Utf8(t_variables), "x\nit\n");
    TQValueRelease(t_variables);
    EXPECT_EQ(m_list->findHandler(kTQHandlerKindCommand, TQNAME("f")), nullptr);
}

TEST_F(Handlers, ParseErrors)
{
    struct Case
    {
        const char *script;
        const char *errors;
    };
    const Case kCases[] = {
        {"private getprop x\nend x\n", "165,1,1,getprop"},
        {"private global x\n", "165,1,1,global"},
        {"on\n", "175,1,1\n165,1,1"},
        {"on put\nend put\n", "169,1,1,put\n165,1,1,put"},
        {"on x\nend y\n", "167,2,1,y\n165,2,1,y"},
        {"on x a, a\nend x\n", "493,1,7,a\n170,1,7,a\n165,1,7,a"},
        // Words compare caselessly: "pArt" is the chunk word "part".
        {"on x pArt\nend x\n", "170,1,4,pArt\n165,1,4,pArt"},
        {"on x\n  case 1\nend x\n", "176,2,1,case\n165,2,1,case"},
        {"on x\n  note 1\n", "173,3,1\n165,3,1"},
        {"on x\n  repeat with i 1 to 2\n  end repeat\nend x\n", "335,2,15,1\n166,2,15,1\n165,2,15,1"},
        {"on x\n  exit somewhere\nend x\n", "97,2,3,somewhere\n166,2,3,somewhere\n165,2,3,somewhere"},
        {"private on x\n  pass x\nend x\n", "472,2,3\n166,2,3\n165,2,3"},
        // "then" is read as the condition (an undeclared variable), so the
        // if has no "then" when its statement comes.
        {"on x\n  if then\n  note 2\n  end if\nend x\n", "189,3,1,note\n166,3,1,note\n165,3,1,note"},
        // A line ending inside a call's list fails there instead of reading
        // the list again and again.
        {"on x\n  note echo(1,\n  note 2\nend x\n",
         "125,2,13\n143,2,13\n265,2,3\n394,2,13\n395,2,13\n166,2,13\n165,2,13"},
    };
    for (const Case &t_case : kCases)
        EXPECT_EQ(Build(t_case.script), t_case.errors) << t_case.script;

    // A keyword is a whole token: names that only begin with one are names.
    EXPECT_EQ(Build("on x pArtName, tPart, partial, urlx, chars2\nend x\n"), "");

    // Words outside handlers that declare nothing are ignored.
    EXPECT_EQ(Build("-- comment\nsome words here\non x\nend x\n"), "");
}

TEST_F(Handlers, WithoutAStatementFactoryStatementWordsFailAndCallsStillParse)
{
    // The whole table is copied, so one assignment puts it back. The checks in between are EXPECT,
    // as an ASSERT that failed would leave the test with the factory still null.
    TQParseFactories t_saved = g_parse_factories;
    g_parse_factories.statement = nullptr;
    EXPECT_EQ(Build("on x\n  put 1 into y\nend x\n"), "173,2,1,put\n165,2,1,put");
    EXPECT_EQ(Build("local y\non x\nend x\n"), "172,1,1,local");
    EXPECT_EQ(Build("on x\n  note 1\nend x\n"), "");
    g_parse_factories = t_saved;
}

TEST_F(Handlers, RepeatBadFormWritesToStandardError)
{
    ::testing::internal::CaptureStderr();
    // Build has to run between starting the capture and reading it. Comparing the whole text also
    // shows that the message is written once.
    std::string t_errors = Build("on x\n  repeat times\n  end repeat\nend x\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Repeat: ERROR bad control form\n");
    EXPECT_NE(t_errors.find("166,"), std::string::npos) << t_errors;
}

// A form word that cannot begin a repeat fails the handler wherever the
// repeat stands; the handler before it stays and nothing of the failed one
// is left to run.
TEST_F(Handlers, RepeatBadFormsFailTheHandler)
{
    for (const char *t_form : {"each", "step", "times", "each line x in y"})
        for (const std::string &t_around : {std::string("%s"), std::string("if true then\n  %s\n  end if"),
                                            std::string("repeat 2\n  %s\n  end repeat")})
        {
            std::string t_body = t_around;
            t_body.replace(t_body.find("%s"), 2, std::string("repeat ") + t_form + "\n  end repeat");
            std::string t_script = "on kept\nend kept\non x\n  " + t_body + "\nend x\n";
            ::testing::internal::CaptureStderr();
            std::string t_errors = Build(t_script.c_str());
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Repeat: ERROR bad control form\n") << t_script;
            // Searched for and not compared whole, since the surrounding block can add lines of
            // its own.
            EXPECT_NE(t_errors.find("166,"), std::string::npos) << t_script << t_errors;
            EXPECT_NE(m_list->findHandler(kTQHandlerKindCommand, TQNAME("kept")), nullptr) << t_script;
            EXPECT_EQ(m_list->findHandler(kTQHandlerKindCommand, TQNAME("x")), nullptr) << t_script;
        }
}

// The first script gives both locals new values, 7 and 9, through one-pass loops. After a rebuild
// with the flag on, sKept still holds 7, while sReset, declared with a value, is back at 1.
TEST_F(Handlers, PreserveVariablesKeepsUninitialisedScriptLocals)
{
    g_preserve_variables = true;
    ASSERT_EQ(Build("local sKept\nlocal sReset = 1\non bump\n"
                    "  repeat with sKept = 7 to 7\n  end repeat\n  repeat with sReset = 9 to 9\n  end repeat\nend bump\n"),
              "");
    EXPECT_EQ(Run("bump"), kTQExecStatusNormal);
    TQStringRef t_text;
    ASSERT_TRUE(TQStringCreateWithCString("local sKept\nlocal sReset = 1\non test\n  note sKept, sReset\nend test\n",
                                          t_text));
    // Rebuilt in place on the same list. Build would delete the list first, and the value of sKept
    // with it.
    EXPECT_TRUE(m_list->buildFromString(nullptr, t_text));
    TQValueRelease(t_text);
    g_preserve_variables = false;
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "7,1|");
}

}  // namespace

namespace
{

// The handler calls itself without end. The limit of 100 on the call-stack depth does not stop it,
// as the recursion row in RunsScripts shows; the check of stack use does.
TEST_F(Handlers, RunawayRecursionStopsWithError2)
{
    ASSERT_EQ(Build("on test\n  test\nend test\n"), "");
    // Its address serves as the base that stack use is measured from, so the limit counts from
    // this frame and not from the start of the process.
    char t_marker;
    uintptr_t t_saved_base = g_stack_base;
    bool t_saved_check = g_recursion_check;
    auto t_saved_limit = g_recursionlimit;
    g_stack_base = reinterpret_cast<uintptr_t>(&t_marker);
    g_recursion_check = true;
    g_recursionlimit = 256 * 1024;
    uint32_t t_status = Run();
    // Put back before the checks, as the base is the address of a local that ends with this
    // function.
    g_stack_base = t_saved_base;
    g_recursion_check = t_saved_check;
    g_recursionlimit = t_saved_limit;
    EXPECT_EQ(t_status, kTQExecStatusError);
    // The innermost cause first, then each level's call and statement.
    std::string t_errors = Errors(TQExecErrors);
    // A search from the back limited to position 0 tests for a prefix. The length of the whole
    // text depends on how many levels fitted under the limit, so just the innermost level is
    // compared.
    EXPECT_EQ(t_errors.rfind("2,2,1,test\n573,2,1,test\n241,2,1,test\n", 0), 0u) << t_errors.substr(0, 80);
}

}  // namespace

namespace
{

// The caller passes key and value in both cases; the handler's declaration decides what is bound.
// Without brackets the key is skipped and v takes the second parameter, with [k] both are taken.
TEST_F(Handlers, PropertyHandlersTakeTheKeyOnlyWhenWritten)
{
    ASSERT_EQ(Build("setprop plain v\n  note v\nend plain\nsetprop keyed[k] v\n  note k, v\nend keyed\n"), "");
    TQParameter *t_first, *t_second;
    ASSERT_TRUE(TQParameterCreate(TQNAME("theKey"), t_first));
    ASSERT_TRUE(TQParameterCreate(TQNAME("theValue"), t_second));
    t_first->next = t_second;
    for (const char *t_name : {"plain", "keyed"})
    {
        TQScriptHandler *t_handler = m_list->findHandler(kTQHandlerKindSetProp, TQNAME(t_name));
        ASSERT_NE(t_handler, nullptr) << t_name;
        TQExecContext t_ctxt;
        t_ctxt.initForHandler(nullptr, m_list, t_handler, nullptr);
        EXPECT_EQ(t_handler->exec(t_ctxt, t_first), kTQExecStatusNormal) << t_name;
    }
    // The chain stays with the caller: exec ran twice on it without taking it over.
    TQParameterFreeChain(t_first);
    EXPECT_EQ(s_log, "theValue|theKey,theValue|");
}

TEST_F(Handlers, ActualParametersBindInOrderAndMissingOnesStartEmpty)
{
    // The third value of "two 1, 2, 3" has no formal and is dropped without an error. The bare
    // "two" binds nothing, and its two empty values leave the lone comma in the log.
    ASSERT_EQ(Build("on test\n  two 1, 2, 3\n  two\nend test\non two a, b\n  note a, b\nend two\n"), "");
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "1,2|,|");
}

}  // namespace

namespace
{

// Takes over the caller's reference and releases it, so a list must not be used after this call.
// That is why the test below can reuse one variable for list after list.
std::string Names(TQProperListRef list)
{
    std::string t_out;
    uindex_t t_cursor = 0;
    TQValueRef t_name;
    while (TQProperListIterate(list, t_cursor, t_name))
        t_out += Text(t_name) + ";";
    TQValueRelease(list);
    return t_out;
}

// Names at handler level and script level are kept apart. The locals of h are "it" and l1, without
// its formals p and q; its constants leave out kA and kB of the script.
TEST_F(Handlers, DeclarationsAreListedAndWalked)
{
    ASSERT_EQ(Build("constant kA = \"a\", kB = -2\nlocal sOne, sTwo = 2\nglobal gX\n"
                    "on h p, @q\n  global gY\n  local l1\n  constant kC = 3\nend h\nfunction f\nend f\n"),
              "");
    TQScriptHandler *t_h = m_list->findHandler(kTQHandlerKindCommand, TQNAME("h"));
    ASSERT_NE(t_h, nullptr);
    TQProperListRef t_names;
    ASSERT_TRUE(t_h->copyFormalNames(t_names));
    EXPECT_EQ(Names(t_names), "p;q;");
    ASSERT_TRUE(t_h->copyLocalNames(t_names));
    EXPECT_EQ(Names(t_names), "it;l1;");
    ASSERT_TRUE(t_h->copyConstantNames(t_names));
    EXPECT_EQ(Names(t_names), "kC;");
    ASSERT_TRUE(t_h->copyGlobalNames(t_names));
    EXPECT_EQ(Names(t_names), "gY;");
    TQStringRef t_text;
    // Adds the script's globals after the handler's own, which copyGlobalNames above left out.
    ASSERT_TRUE(t_h->listGlobals(t_text));
    EXPECT_EQ(Utf8(t_text), "gY,gX");
    TQValueRelease(t_text);
    ASSERT_TRUE(m_list->listLocals(t_text));
    EXPECT_EQ(Utf8(t_text), "sOne,sTwo");
    TQValueRelease(t_text);

    std::string t_walk;
    EXPECT_TRUE(m_list->forEachConstant(
        [](void *context, TQNameRef name, TQValueRef value) {
            *static_cast<std::string *>(context) += Text(name) + "=" + Text(value) + ";";
            return true;
        },
        &t_walk));
    EXPECT_EQ(t_walk, "kA=a;kB=-2;");
    int t_handlers = 0;
    // There are two handlers, h and f. The false returned for the first stops the walk, leaves the
    // count at 1 and becomes the answer of forEachHandler.
    EXPECT_FALSE(m_list->forEachHandler(
        [](void *context, TQScriptHandler *) {
            *static_cast<int *>(context) += 1;
            return false;
        },
        &t_handlers));
    EXPECT_EQ(t_handlers, 1);
}

}  // namespace

namespace
{

// A parameter can have no value, a value of its own or a container, and TQParameterCopyValue has
// to answer for each. Each copy is the caller's to release.
TEST_F(Handlers, ParameterValuesAndContainers)
{
    TQParameter *t_parameter;
    ASSERT_TRUE(TQParameterCreate(nullptr, t_parameter));
    TQExecContext t_ctxt;
    TQValueRef t_value;
    // No value reads as empty.
    ASSERT_TRUE(TQParameterCopyValue(*t_parameter, t_ctxt, t_value));
    EXPECT_EQ(Text(t_value), "");
    TQValueRelease(t_value);
    ASSERT_TRUE(t_parameter->setReal(2.5));
    ASSERT_TRUE(TQParameterCopyValue(*t_parameter, t_ctxt, t_value));
    EXPECT_EQ(Text(t_value), "2.5");
    TQValueRelease(t_value);

    // Bound by reference, the container's current value wins.
    TQVariable *t_variable;
    ASSERT_TRUE(TQVariableCreate(TQNAME("v"), t_variable));
    ASSERT_TRUE(t_variable->setValue(TQNAME("held")));
    TQContainer t_container;
    t_container.variable = t_variable;
    // The parameter keeps a pointer to this local, so it has to be cleared before the function
    // ends. The 2.5 set earlier is still in place and is passed over in favour of the variable's
    // "held".
    t_parameter->container = &t_container;
    ASSERT_TRUE(TQParameterCopyValue(*t_parameter, t_ctxt, t_value));
    EXPECT_EQ(Text(t_value), "held");
    TQValueRelease(t_value);
    // Drops value and container together, ahead of destroying the variable, so the parameter is
    // not left pointing to it.
    t_parameter->clear();
    EXPECT_EQ(t_parameter->getContainer(), nullptr);
    EXPECT_EQ(t_parameter->getValue(), nullptr);
    t_variable->destroy();
    TQParameterFreeChain(t_parameter);
}

// A parsed list owns its expressions: the core's free releases them, and the
// runtime's free of a value chain refuses to leak one.
TEST_F(Handlers, ParsedListsAreFreedWithTheirExpressions)
{
    TQParameter *t_first;
    ASSERT_TRUE(TQParameterCreate(TQSTR("value"), t_first));
    ASSERT_TRUE(TQParameterCreate(nullptr, t_first->next));
    t_first->next->expression = new TQExpression;
#ifndef NDEBUG
    // Asserts vanish with NDEBUG, so the refusal is tested in debug builds alone. The threadsafe
    // style runs the test binary anew for the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call dies in a child process, so the chain is still whole here and is freed below. The
    // pattern is matched against what the child wrote to standard error.
    EXPECT_DEATH(TQParameterFreeChain(t_first), "TQParameterFreeParsedList");
#endif
    TQParameterFreeParsedList(t_first);
}

}  // namespace

namespace
{

// The parser gives up at a nesting limit with an ordinary parse error: 600 nested ifs are refused,
// while 400 nested repeats parse and run.
TEST_F(Handlers, DeepNestingFailsToParse)
{
    std::string t_script = "on test\n";
    for (int i = 0; i < 600; i++)
        t_script += "if true then\n";
    for (int i = 0; i < 600; i++)
        t_script += "end if\n";
    t_script += "end test\n";
    std::string t_errors = Build(t_script.c_str());
    EXPECT_EQ(t_errors.rfind("184,", 0), 0u) << t_errors.substr(0, 40);

    t_script = "on test\n";
    for (int i = 0; i < 400; i++)
        t_script += "repeat 1\n";
    t_script += "note \"deep\"\n";
    for (int i = 0; i < 400; i++)
        t_script += "end repeat\n";
    t_script += "end test\n";
    ASSERT_EQ(Build(t_script.c_str()), "");
    EXPECT_EQ(Run(), kTQExecStatusNormal);
    EXPECT_EQ(s_log, "deep|");
}

}  // namespace
