// A library module loaded by a script answers the script's messages and
// function calls, with values converted both ways, and its failures become
// execution errors.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <string>

namespace
{

using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Runs tables of short script bodies against one library module and compares each program's full
// output with the expected text. RunCases writes the bridge module once and then starts a new
// program for each row, so variables, properties such as the numberFormat and the loaded library
// do not carry over between rows. The first table sends values into the library's handlers and
// prints what returns; the second catches the errors those handlers raise and prints their codes
// or full text. In both, the script must reach its own quit, because a row also expects status 0
// and no error output.
struct Case
{
    const char *what;
    const char *body;  // runs after the library is loaded
    const char *out;
};

// Each body runs in a program that has loaded the bridge library.
void RunCases(const Case *cases, size_t count)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/bridge.kx";
    // A fatal failure inside the helper returns only from the helper. The macro stops here too, so
    // a module that could not be written does not show up as a failure in every row.
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"bridge"}));
    for (size_t i = 0; i < count; i++)
    {
        // The rows share the same expectation lines below, so the label is what tells which row a
        // failure belongs to.
        SCOPED_TRACE(cases[i].what);
        // A load that succeeds leaves the result empty, so the program first prints a blank line.
        // The quit line is appended directly to the body, so each body must end with a line break.
        script_run::Outcome t_outcome = RunScriptIn(
            t_scratch.path, StartUp("  load extension from file \"" + t_module + "\"\n" + "  put the result\n" +
                                        cases[i].body + "  quit 0\n",
                                    script_run::kCodesOfFunction));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.error, "");
        // The leading line break is the empty load result. The first row of the value table, for
        // example, must print a blank line, then 5.5, then 42.
        EXPECT_EQ(t_outcome.out, std::string("\n") + cases[i].out);
        EXPECT_EQ(t_outcome.status, 0);
    }
}

TEST(LibraryHandlers, ValuesGoInAndComeBack)
{
    // Rows that may give back nothing put brackets round the value, so that empty is still
    // visible. A handler called as a command leaves its value in the result: 40 and 2 give 42
    // there. The two Double calls show that a variable and a single array key are both written
    // back, 21 becoming 42 and 5 becoming 10.
    const Case kCases[] = {
        {"a function and a command", "  put AddNumbers(2, \"3.5\")\n  addNumbers 40, 2\n  put the result\n", "5.5\n42\n"},
        {"text of numbers and names", "  put EchoString(7) & \"|\" & EchoString(2.5) & \"|\" & EchoString(true)\n",
         "7|2.5|true\n"},
        {"the number format reaches a real",
         "  set the numberFormat to \"0.00\"\n  put EchoString(1/3)\n", "0.33\n"},
        {"booleans from text", "  put EchoBoolean(\"TRUE\") && EchoBoolean(false)\n", "true false\n"},
        {"an optional number", "  put \"[\" & EchoOptionalNumber(empty) & \"]\" && EchoOptionalNumber(\"1e3\")\n",
         "[] 1000\n"},
        {"data", "  put EchoData(\"abc\") & \"|\" & byteToNum(byte 1 of EchoData(numToByte(200)))\n", "abc|200\n"},
        {"an array keeps its keys",
         "  put \"a\" into tIn[\"x\"]\n  put 2 into tIn[7]\n  put EchoArray(tIn) into tOut\n"
         "  put tOut[\"x\"] & tOut[7] && the number of elements of tOut\n",
         "a2 2\n"},
        {"a sequence goes as a list",
         "  put \"x\" into tIn[1]\n  put \"y\" into tIn[2]\n  put EchoList(tIn) into tOut\n"
         "  put tOut[2] && the number of elements of tOut\n",
         "y 2\n"},
        {"a list of lists comes back as arrays",
         "  put MakeList() into tOut\n  put tOut[2][1] & tOut[1][2] && (tOut[2] is an array)\n", "one2 true\n"},
        {"nothing comes back empty", "  put \"[\" & EchoAny(EchoOptionalNumber(empty)) & \"]\"\n", "[]\n"},
        {"an out parameter", "  GiveOut tOut\n  put tOut\n", "from the library\n"},
        {"an out parameter that is no variable", "  GiveOut \"fixed\" & \"text\"\n  put the result\n", "\n"},
        {"inout parameters, whole and keyed",
         "  put 21 into tNumber\n  Double tNumber\n  put 5 into tArray[\"k\"]\n  Double tArray[\"k\"]\n"
         "  put tNumber && tArray[\"k\"]\n",
         "42 10\n"},
    };
    // The row count must be worked out here, where kCases is still an array; inside RunCases it is
    // only a pointer.
    RunCases(kCases, sizeof kCases / sizeof kCases[0]);
}

TEST(LibraryHandlers, FailuresBecomeExecutionErrors)
{
    // In each row the codes end according to how the handler was called: 573 after a command, 219
    // and 223 after a get. The two rows that print all of e also fix the position 5. The failing
    // statement is the fourth in the text RunCases passes to StartUp, so a line added ahead of the
    // bodies would change those expectations.
    const Case kCases[] = {
        {"too few arguments", "  try\n    AddNumbers 1\n  catch e\n    put codesOf(e)\n  end try\n", "885 573\n"},
        {"too many arguments", "  try\n    get AddNumbers(1, 2, 3)\n  catch e\n    put codesOf(e)\n  end try\n",
         "886 219 223\n"},
        {"an argument that is no number",
         "  try\n    AddNumbers \"x\", 2\n  catch e\n    put codesOf(e)\n  end try\n", "899 573\n"},
        {"an array that is no sequence",
         "  put 1 into tIn[1]\n  put 3 into tIn[3]\n  try\n    get EchoList(tIn)\n  catch e\n"
         "    put codesOf(e)\n  end try\n",
         "899 219 223\n"},
        // The domain and message, then one backtrace level.
        {"a thrown error", "  try\n    Fail\n  catch e\n    put e\n  end try\n",
         "863,5,1,runtime\n864,5,1,the library failed\n865,5,1,bridge.kxm\n866,5,1,1\n897,5,1,1\n573,5,1,Fail\n"},
        {"an unassigned local", "  try\n    get ReadUnassigned()\n  catch e\n    put e\n  end try\n",
         "863,5,5,runtime\n864,5,5,Variables must be assigned before being used - variable tText in "
         "com.runvane.test.bridge.ReadUnassigned\n865,5,5,bridge.kxm\n866,5,5,1\n897,5,5,1\n"
         "219,5,5,ReadUnassigned\n223,5,5\n"},
    };
    RunCases(kCases, sizeof kCases / sizeof kCases[0]);
}

}  // namespace
