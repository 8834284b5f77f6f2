// Externals as a user meets them: a stack names project-built libraries in
// its externals property, and once its window is made their commands and
// functions answer its scripts. The stack is made and saved by a -u run,
// then opened in a window on a private X server; its script prints what it
// sees, line by line.

#include "tests/scripts/extensions/deployed-program.h"
#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::ScratchFolder;

// A style such as "old-style" becomes the file "librunvane-external-old-style.so" in the build's
// externals folder.
std::string Library(const std::string &style)
{
    return std::string(RUNVANE_TEST_EXTERNALS_FOLDER) + "/librunvane-external-" + style + ".so";
}

// The stack names the three libraries; its checks print "label value".
std::string ExternalsSetup()
{
    // The property takes one library per line. Their order is also the order in which the packages
    // are listed in the first line the test expects.
    return "  set the externals of stack \"Quiz\" to \"" + Library("old-style") + "\" & return & \"" +
           Library("new-style") + "\" & return & \"" + Library("uninitialized") + "\"\n";
}

// Each check goes through "say", which writes the label, one space and the value as a line, and
// the expected table follows the same order. A check added here needs its entry at the same place
// in the table. The "back saw", "got" and "arrived" lines come from other handlers that the
// externals' calls set off. Secure mode is switched on only in "threadArrived", the last step,
// because the earlier "security" line has to show the state before it.
const char kScript[] = R"(on openStack
  create field "src"
  create field "dst"
  put "abc" into field "src"
  create button "later"
  set the script of button "later" to "on xPass" & return & "write " & quote & "back saw xPass" & quote & " & return to stdout" & return & "end xPass"
  insert the script of button "later" into back
  put the externalPackages of this stack into tPackages
  replace return with "," in tPackages
  say "packages", tPackages
  say "has commands", ("xEcho" is among the lines of the externalCommands of this stack) & "," & ("nsBump" is among the lines of the externalCommands of this stack)
  say "has functions", ("xSum" is among the lines of the externalFunctions of this stack) & "," & ("nsFetch" is among the lines of the externalFunctions of this stack)
  say "sum", xSum(2, 3, 4)
  xEcho "a", "b c"
  say "echo", the result
  put "hi" into tWord
  xShout "tWord"
  say "shout", the result & "," & tWord
  xCopyField "src", "dst"
  say "field", the result & "," & field "dst"
  say "value", xValue("6 * 7")
  xTwin numToChar(233)
  say "twin", the result
  say "map", xMapRect(the windowId of this stack, 10, 20, 30, 40) & ";" & xMapRect(1, 10, 20, 30, 40)
  create image "picture"
  say "redraw", xRedrawImage("image " & quote & "picture" & quote) & "," & xRedrawImage("button " & quote & "later" & quote) & "," & xRedrawImage(the id of image "picture")
  put "x" into tArr["a"]
  put "yz" into tArr["b"]
  put "abc" into tNot
  say "array count", xArrayCount("tArr") & ";" & xArrayCount("tNot")
  xArrayDouble "tArr"
  say "doubled", tArr["a"] & "," & tArr["b"]
  put empty into tList
  xArrayList "tList"
  say "listed", tList[1] & "," & tList[3]
  xElement "tArr", "b"
  say "element", the result & "," & tArr["copy"]
  try
    xFail "bad input"
  catch tError
    say "old fail", line 1 of tError
  end try
  xPass
  say "deep", tryRun("recurse")
  say "after deep", "alive"
  say "12.000", nsFetch("12.000", "integer")
  say "12.5", nsFetch("12.5", "integer")
  say "hex", nsFetch(" 0x1F ", "integer")
  say "octal", nsFetch("010", "integer", "octal")
  say "decimal", nsFetch("010", "integer", "decimal")
  say "too big", nsFetch("2147483648", "integer")
  say "smallest", nsFetch("-2147483648", "integer")
  say "minus cardinal", nsFetch("-1", "cardinal")
  say "near three", nsFetch(3 + 0.0000000000000004, "integer")
  say "real", nsFetch(" 2.5 ", "real")
  say "bool", nsFetch("TRUE", "boolean") & "," & nsFetch("maybe", "boolean")
  say "cstring", nsFetch("abc", "cstring") & "," & nsFetch("a" & numToChar(0) & "b", "cstring")
  say "chars", nsFetch("a" & numToChar(0) & "b", "native")
  say "utf16", nsFetch("hello", "utf16") & "," & nsFetch("hello", "utf8")
  say "char", nsFetch("xyz", "char")
  say "array", nsFetch(tArray(), "cstring")
  say "stored", nsStore("integer", "42") & "," & nsStore("cardinal", "7") & "," & nsStore("real", "2.5") & "," & nsStore("boolean", "yes")
  say "stored text", nsStore("native", "abc") & "," & nsStore("utf8string", "def") & "," & nsStore("utf16", "ghi") & "," & nsStore("char", "q")
  put 2 into tNumbers["a"]
  put 3 into tNumbers["b"]
  put 4 into tNumbers["c"]
  say "array sum", nsArraySum(tNumbers) & ";" & nsArraySum("") & ";" & nsArraySum(5)
  nsArrayEdit tNumbers
  put the keys of tNumbers into tKeys
  sort lines of tKeys
  replace return with "," in tKeys
  say "array edit", the result & "," & tKeys
  put "x" into tList2[1]
  put "y" into tList2[2]
  say "kinds", nsKinds(tList2, "abc") & ";" & nsKinds(7 + 0, "abc")
  put 1 into tCount
  nsBump tCount
  say "by reference", the result & "," & tCount
  say "eval", nsEval("3 * 4")
  nsSend "gotMessage", "x"
  say "sent", the result
  nsSend "nobodyHandlesThis"
  say "unhandled", the result
  say "version", nsVersion()
  say "main call", nsMainCall(0) & "," & nsMainCall(0x30) & "," & nsMainCall(0x31)
  try
    nsFail "new failure"
  catch tError
    say "new fail", line 1 of tError
  end try
  try
    nsLonely
  catch tError
    say "lonely", line 1 of tError
  end try
  say "property", nsProperty("button " & quote & "later" & quote, "name")
  set the cFlavour of button "later" to "mint"
  set the cSize["tall"] of button "later" to 12
  say "custom", nsProperty("button " & quote & "later" & quote, "cFlavour") & "," & nsProperty("button " & quote & "later" & quote, "cSize", "tall")
  nsSetProperty "button " & quote & "later" & quote, "label", "Later on"
  say "set property", the result & "," & the label of button "later"
  say "no object", nsProperty("button " & quote & "missing" & quote, "name") & "," & nsProperty("button (", "name")
  nsIt
  say "it", the result & "," & it
  say "security", xSecurity()
  say "display", xDisplay()
  nsThread
  say "thread", the result
end openStack

on threadArrived pWhere
  say "arrived", pWhere
  set the secureMode to true
  say "secure", xSecurity()
end threadArrived

on gotMessage pWhat
  say "got", pWhat
end gotMessage

on recurse
  recurse
end recurse

function tryRun pStatements
  xRun pStatements
  return the result
end tryRun

function tArray
  put 1 into tA[1]
  return tA
end tArray

on say pLabel, pValue
  write pLabel & " " & pValue & return to stdout
end say
)";

// The class adds nothing to its base; it gives these tests their own suite name. The scratch
// folder used below comes from the base.
class ExternalsProgram : public desktop_run::ProgramTest
{
};

// The externals are named while the stack is being made, and the window is opened by a second run
// from the saved file. The handlers can therefore answer only if the saved property was read back
// and acted on.
TEST_F(ExternalsProgram, AStackWindowLoadsItsExternalsAndTheyAnswer)
{
    std::string t_stack = MakeStack(m_folder.path, ExternalsSetup(), kScript);
    // The number checks sit at the edges of their types. 2147483648 is one more than a signed
    // 32-bit integer holds and gives 16, while -2147483648 just fits. 3 + 0.0000000000000004 is a
    // double slightly above 3 and still counts as the integer 3, but 12.5 is refused with 11. A
    // text with a zero byte inside is refused as a C string with 13, yet passes as 3 native bytes.
    DesktopRun t_run(t_stack);
    // What each line says, in the order the script prints them.
    const std::vector<std::pair<std::string, std::string>> t_expected = {
        {"packages ", "oldstyle,newstyle,uninitialized"},
        {"has commands ", "true,true"},
        {"has functions ", "true,true"},
        {"sum ", "9"},
        {"echo ", "a+b c"},
        {"shout ", "set 0,hi!"},
        {"field ", "copied,cba"},
        {"value ", "42"},
        // Only the UTF-8 entry of the twice-listed name is called.
        {"twin ", "2"},
        {"map ", "0:10,20,30,40;0:10,20,30,40;1:10,20,30,40;1:10,20,30,40"},
        {"redraw ", "0,1,0"},
        {"array count ", "2,2;0,0"},
        {"doubled ", "xx,yzyz"},
        {"listed ", "one,three"},
        {"element ", "4,yzyz!"},
        {"old fail ", "634,0,0,bad input"},
        // The external passed the message on to the back script.
        {"back saw ", "xPass"},
        // Runaway recursion from an external's statements ends in an
        // execution error, not in an overflowed machine stack.
        {"deep ", "run 1"},
        {"after deep ", "alive"},
        {"12.000 ", "0:12"},
        {"12.5 ", "11"},
        {"hex ", "0:31"},
        {"octal ", "0:8"},
        {"decimal ", "0:10"},
        {"too big ", "16"},
        {"smallest ", "0:-2147483648"},
        {"minus cardinal ", "16"},
        {"near three ", "0:3"},
        {"real ", "0:2.5"},
        {"bool ", "0:yes,9"},
        {"cstring ", "0:[abc],13"},
        {"chars ", "0:3 bytes"},
        {"utf16 ", "0:5 units,0:5 bytes"},
        {"char ", "0:x"},
        {"array ", "12"},
        {"stored ", "42,7,2.5,true"},
        {"stored text ", "abc,def,ghi,q"},
        {"array sum ", "0:3,9,3,0:none;0:0,0,0,0:none;14"},
        {"array edit ", "0,added,b,c"},
        {"kinds ", "4,1,0,0,abc+;2,0,0,0,abc+"},
        {"by reference ", "bumped,2"},
        {"eval ", "12"},
        {"got ", "x"},
        {"sent ", "0:0"},
        {"unhandled ", "0:1"},
        {"version ", "7"},
        {"main call ", "2:0,0:1,2:1"},
        {"new fail ", "634,0,0,new failure"},
        {"lonely ", "811,0,0,uninitialized"},
        {"property ", "button \"later\""},
        {"custom ", "mint,12"},
        {"set property ", "0,Later on"},
        {"no object ", "18,27"},
        {"it ", "0,from the external"},
        {"security ", "111111"},
        // In a window the display the UI driver draws on is there.
        {"display ", "0:display"},
        {"thread ", "started"},
        {"arrived ", "main thread"},
        // Secure mode forbids disk, network and native libraries alike.
        {"secure ", "000000"},
    };
    // The labels in the table end with the space that "say" writes between label and value, so
    // what is left to compare is the value alone. The lines are awaited one by one in the order
    // the script prints them.
    for (const auto &[t_label, t_value] : t_expected)
    {
        std::optional<std::string> t_line = t_run.awaitLine(t_label);
        // A missing line ends the test at once, since the script has probably stopped there and
        // every later label would have to be waited for in vain. The lines seen so far show how
        // far it got.
        ASSERT_TRUE(t_line.has_value()) << "no line \"" << t_label << "\"; lines so far:\n"
                                        << testing::PrintToString(t_run.lines());
        // A wrong value is reported without stopping, so one run shows all the values that differ.
        EXPECT_EQ(*t_line, t_value) << t_label;
    }
}

// A library named without a folder is not where the system looks; on the
// retry with "./" in front it is found beside the program.
TEST_F(ExternalsProgram, ABareNameIsFoundBesideTheProgram)
{
    // The program is copied into the scratch folder so that a library can be put beside it without
    // touching the build's own folder.
    std::string t_program = m_folder.path + "/runvane";
    std::filesystem::copy_file(script_run::ProgramPath(), t_program);
    std::filesystem::permissions(t_program, std::filesystem::perms::owner_all);
    std::filesystem::copy_file(Library("old-style"), m_folder.path + "/librunvane-external-old-style.so");
    // The name has neither a folder nor the ".so" ending, although the file beside the program has
    // it, so the load has to supply both.
    std::string t_stack =
        MakeStack(m_folder.path, "  set the externals of stack \"Quiz\" to \"librunvane-external-old-style\"\n",
                  "on openStack\n"
                  "  write \"loaded \" & the externalPackages of this stack & return to stdout\n"
                  "  write \"sum \" & xSum(1, 2) & return to stdout\n"
                  "end openStack\n");
    // The copy is started with the stack as its argument. Starting the built program instead would
    // look beside that one, where this test has put nothing.
    DesktopRun t_run(t_program, {t_stack});
    EXPECT_EQ(t_run.awaitLine("loaded "), "oldstyle");
    EXPECT_EQ(t_run.awaitLine("sum "), "3");
}

// The idle callback an old-style external sets runs before each "idle" the
// focused stack hears; the focus comes with a click into the window.
TEST_F(ExternalsProgram, TheIdleCallbackRunsBeforeEachIdle)
{
    // The idle handler reports only on its third call, and at that moment asks the external how
    // often its callback has run. With the callback before each idle the answer is 3; if it ran
    // after the handler, only two calls would have been made by then.
    std::string t_stack = MakeStack(m_folder.path,
                                    "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                    "  set the externals of stack \"Quiz\" to \"" + Library("old-style") + "\"\n",
                                    std::string("local sIdles\n"
                                                "on openStack\n"
                                                "  set the idleRate to 20\n"
                                                "  xIdle \"interval\", 20\n"
                                                "  xIdle \"callback\"\n") +
                                        desktop_run::kAnnounceLine +
                                        "end openStack\n"
                                        "on idle\n"
                                        "  add 1 to sIdles\n"
                                        "  if sIdles is 3 then\n"
                                        "    write \"idle \" & sIdles & \",\" & xIdleCalls() & return to stdout\n"
                                        "  end if\n"
                                        "end idle\n");
    DesktopRun t_run(t_stack);
    // The click has to wait until the window is announced, or it would land on an empty screen and
    // the stack would not get the focus. A line that never comes and a line without a value both
    // fail here.
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    // The stack's rect runs from 100,100 to 300,200, so the point 150,150 lies inside the window.
    // Changing the rect means checking this point again.
    xdotool("mousemove 150 150 click 1");
    EXPECT_EQ(t_run.awaitLine("idle "), "3,3");
}

// The callback alone makes the stack idle: its script has no idle handler.
TEST_F(ExternalsProgram, TheIdleCallbackRunsWithoutAnIdleHandler)
{
    // With no idle handler to count in, the script asks for the number of calls from "poll", which
    // sends itself again every 20 milliseconds until the callback has run at least three times.
    // Nothing is printed before that, so a callback that is not called shows up as a missing line.
    std::string t_stack = MakeStack(m_folder.path,
                                    "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                    "  set the externals of stack \"Quiz\" to \"" + Library("old-style") + "\"\n",
                                    std::string("on openStack\n"
                                                "  set the idleRate to 20\n"
                                                "  xIdle \"callback\"\n"
                                                "  send \"poll\" to me in 20 milliseconds\n") +
                                        desktop_run::kAnnounceLine +
                                        "end openStack\n"
                                        "on poll\n"
                                        "  if xIdleCalls() >= 3 then write \"idle calls\" && 3 & return to stdout\n"
                                        "  else send \"poll\" to me in 20 milliseconds\n"
                                        "end poll\n");
    DesktopRun t_run(t_stack);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 150 150 click 1");
    // The script writes the literal 3 and not the count, because several calls may fall between
    // two polls and the count may already be higher.
    EXPECT_EQ(t_run.awaitLine("idle calls "), "3");
}

}  // namespace

namespace
{

// Headless there are no windows, and a stack's externals load only when
// its window is made: the property holds the names, nothing answers.
TEST(ExternalsHeadless, AStackWithoutAWindowLoadsNoExternals)
{
    ScratchFolder t_folder;
    // The expected "1," is the one line of the externals property followed by an empty list of
    // commands. "xEcho" is then an unknown command, whose error the script catches and reports as
    // "refused".
    script_run::Outcome t_outcome = script_run::RunScriptIn(t_folder.path,
        "on startUp\n"
        "  set the externals of this stack to \"" + Library("old-style") + "\"\n"
        "  put the number of lines of the externals of this stack & \",\" & the externalCommands of this stack\n"
        "  try\n"
        "    xEcho \"a\"\n"
        "    put \"answered\"\n"
        "  catch tError\n"
        "    put \"refused\"\n"
        "  end try\n"
        "  quit 0\n"
        "end startUp\n");
    EXPECT_FALSE(t_outcome.timed_out);
    // The try in the script hides the error from the output, so the run's error text is added to a
    // failure message.
    EXPECT_EQ(t_outcome.out, "1,\nrefused\n") << t_outcome.error;
}

}  // namespace

namespace
{

// The deployed program loads its capsule's external records headless, from
// beside the program, into the engine-wide list: their handlers answer the
// main stack without any window. The old-style run-loop, wait, library,
// display and conversion entries and the new-style waits and queries are
// called here, where nothing else in the engine drives the run loop.
TEST(ExternalsCapsule, TheDeployedProgramLoadsItsExternalRecordsHeadless)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    // The capsule's records below give only file names, so the libraries must lie in the program's
    // own folder before it starts.
    for (const char *t_style : {"old-style", "new-style"})
        std::filesystem::copy_file(Library(t_style),
                                   t_folder.path + "/librunvane-external-" + t_style + ".so");
    // A "beat" message is sent with no delay before each of three waits. The script itself does
    // not wait in between, so "beat" can be printed ahead of a wait's result only if the
    // external's wait lets messages through. The run-loop action is added before the first wait
    // and removed before the second, which gives one wait with calls and one without. The item
    // delimiter and "caseSensitive" are set just ahead of the queries that read them back.
    const char kBody[] = "  put \"sum\" && xSum(2, 3)\n"
                         "  put \"fetch\" && nsFetch(\"12.000\", \"integer\")\n"
                         "  put \"stack lists\" && the externalCommands of this stack\n"
                         "  xLoop \"add\"\n"
                         "  put \"loop add\" && the result\n"
                         "  send \"beat\" to me in 0 milliseconds\n"
                         "  xWait\n"
                         "  put \"old wait\" && the result\n"
                         "  xLoop \"calls\"\n"
                         "  put \"loop ran\" && (the result > 0)\n"
                         "  xLoop \"remove\"\n"
                         "  put \"loop remove\" && the result\n"
                         "  send \"beat\" to me in 0 milliseconds\n"
                         "  xWait\n"
                         "  xLoop \"calls\"\n"
                         "  put \"loop removed\" && the result\n"
                         "  put \"display\" && xDisplay()\n"
                         // A bare name is found beside the program on the retry with \"./\".
                         "  put \"library\" && xLibrary(\"librunvane-external-new-style\", \"TQExternalDescribe\")\n"
                         "  put \"no symbol\" && xLibrary(\"librunvane-external-new-style\", \"getXtable\")\n"
                         "  put \"no library\" && xLibrary(\"librunvane-external-missing\", \"getXtable\")\n"
                         "  xRecode numToChar(233) & \"a\"\n"
                         "  put \"recode\" && the result\n"
                         "  set the itemDelimiter to \";\"\n"
                         "  put \"delimiters\" && nsDelimiter(8) & \",\" & nsDelimiter(9)\n"
                         // Other queries are the context's, answered as it answers them.
                         "  set the caseSensitive to true\n"
                         "  put \"context\" && nsDelimiter(5) & \",\" & nsDelimiter(7)\n"
                         "  put \"interface\" && nsInterface(2) & \",\" & nsInterface(5)\n"
                         "  send \"beat\" to me in 0 milliseconds\n"
                         "  nsWait 1\n"
                         "  put \"new wait\" && the result\n"
                         // Without the break this wait would last a minute.
                         "  nsBreakWait\n"
                         "  put \"break wait\" && the result\n";
    // The program has no modules or mappings, only the two external records. The "beat" handler is
    // passed separately because the body is placed inside the start-up handler, where another
    // handler could not stand.
    std::string t_program = deployed_program::MakeProgram(
        t_folder.path, {}, kBody, {}, {"librunvane-external-old-style.so", "librunvane-external-new-style.so"},
        "on beat\n  put \"beat\"\nend beat\n");
    ASSERT_FALSE(t_program.empty());
    // No X server is started for this run, and "display" therefore answers "1:none" where the
    // stack in a window got "0:display".
    script_run::Outcome t_outcome =
        script_run::RunScriptIn(t_folder.path, "", nullptr, "unused.kwxs", {"-ui"}, t_program);
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    // "stack lists" is followed by nothing: the handlers answer, yet they are not among the
    // stack's own commands. "loop removed 0" means that the calls counted in the first wait are
    // not carried over and that the second wait added none. In "recode" the character 233 takes
    // two bytes in UTF-8 and "a" one, which gives 3, against 2 bytes in the native encoding. The
    // delimiters are character codes: 59 is the semicolon set by the script and 10 the line feed.
    EXPECT_EQ(t_outcome.out, "sum 5\n"
                             "fetch 0:12\n"
                             "stack lists \n"
                             "loop add 0\n"
                             "beat\n"
                             "old wait 0\n"
                             "loop ran true\n"
                             "loop remove 0\n"
                             "beat\n"
                             "loop removed 0\n"
                             "display 1:none\n"
                             "library 0,0:found,0:librunvane-external-new-style.so,0\n"
                             "no symbol 0,1:none,0:librunvane-external-new-style.so,0\n"
                             "no library 1,-1:none,-1:none,-1\n"
                             "recode 0:3,0:2,same,1\n"
                             "delimiters 0:59,0:10\n"
                             "context 0:1,20\n"
                             "interface 0:1,36\n"
                             "beat\n"
                             "new wait 0\n"
                             "break wait 0:0\n");
    // The status comes from the "quit 0" that MakeProgram adds after the body, so the body must
    // not quit by itself.
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
