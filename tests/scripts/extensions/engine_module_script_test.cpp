// Extension code loaded by a script reaches the engine: it sets a field's
// text, reads a button's name, sends and posts to the button, executes text
// in its context, finds its resources folder, logs to a "logChanged" handler
// and runs a run-loop action of a C library while the script waits.

#include "tests/scripts/extensions/extension-modules.h"
#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <string>

namespace
{

using script_run::LinesExpression;
using script_run::RunScript;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// The library's foreign handlers find the run-loop action's library on the
// library path.
class LibraryPath
{
public:
    // The dynamic loader reads this variable when a process starts, so it takes effect in the
    // program the test launches, not in the test itself. The object therefore has to be alive when
    // the script is run.
    LibraryPath() { setenv("LD_LIBRARY_PATH", RUNVANE_TEST_RUNLOOP_FOLDER, 1); }
    // Later tests in this process launch their programs without the folder.
    ~LibraryPath() { unsetenv("LD_LIBRARY_PATH"); }
};

// The start-up handler does not quit; the "logChanged" handler does, after checking the ticks. If
// the log text never reaches the script, the run has no "quit 0" to end it and the time-out check
// reports that.
TEST(EngineModuleScript, ExtensionCodeReachesObjectsScriptsTheLogAndTheRunLoop)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/engine.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"engine"}));
    // The three handlers give the sends different outcomes: "greet" prints the button's own name,
    // which shows whose script ran, "twice" returns a value, and "passing" hands its message on,
    // so it counts as not handled although the button has a handler for it.
    const std::string t_button_script = LinesExpression("on greet pWho\n"
                                                        "put the short name of me && pWho\n"
                                                        "end greet\n"
                                                        "function twice pNumber\n"
                                                        "return pNumber * 2\n"
                                                        "end twice\n"
                                                        "on passing\n"
                                                        "pass passing\n"
                                                        "end passing");
    LibraryPath t_path;
    // WasHandled reports on the send just before it, so the calls must stay in pairs: "greet"
    // gives true, while "passing" and the unknown "nobody" give false. The posted "greet" is only
    // queued, which is why "posted" is printed before "Go later"; the wait with messages lets it
    // run. LogFormatted gets one value for two placeholders on purpose, to show what the second
    // one becomes.
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path,
        StartUp("  load extension from file \"" + t_module + "\" with resource path \"" + t_scratch.path + "\"\n"
                "  put \"[\" & the result & \"]\"\n"
                "  put ResourcesFolder() = \"" + t_scratch.path + "\"\n"
                "  create button \"Go\"\n"
                "  set the script of button \"Go\" to " + t_button_script + "\n"
                "  create field \"Out\"\n"
                "  SetProperty \"field\" && quote & \"Out\" & quote, \"text\", \"from the library\"\n"
                "  put field \"Out\"\n"
                "  put \"button\" && quote & \"Go\" & quote into tGo\n"
                "  put GetProperty(tGo, \"short name\")\n"
                "  put \"world\" into tArguments[1]\n"
                "  get SendTo(false, tGo, \"greet\", tArguments)\n"
                "  put WasHandled()\n"
                "  put 21 into tNumbers[1]\n"
                "  put SendTo(true, tGo, \"twice\", tNumbers)\n"
                "  get SendTo(false, tGo, \"passing\", empty)\n"
                "  put WasHandled()\n"
                "  get SendTo(false, tGo, \"nobody\", empty)\n"
                "  put WasHandled()\n"
                "  put ExecuteIn(tGo, \"return the short name of me\")\n"
                // The result of the run before is not this run's.
                "  put \"[\" & ExecuteIn(tGo, \"get 1\") & \"]\"\n"
                "  try\n"
                "    get ExecuteIn(tGo, \"put (\")\n"
                "  catch tError\n"
                "    put \"no script\"\n"
                "  end try\n"
                "  put (CallerName() = the short name of me)\n"
                "  set the itemDelimiter to \";\"\n"
                "  put DelimiterOfItems()\n"
                "  put \"later\" into tLater[1]\n"
                "  PostTo tGo, \"greet\", tLater\n"
                "  put \"posted\"\n"
                "  wait 0 milliseconds with messages\n"
                "  LogTwo \"a\", \"b\"\n"
                "  put 7 into tValues[1]\n"
                "  LogFormatted \"n=%@ then %@\", tValues\n"
                "  put \"logged\"\n",
                "on logChanged pText\n"
                "  put \"log:\" & pText\n"
                "  StartTicking\n"
                "  wait 200 milliseconds\n"
                "  put Ticks() > 2\n"
                "  StopTicking\n"
                "  put Ticks() into tTicks\n"
                "  wait 0 milliseconds\n"
                "  put Ticks() = tTicks\n"
                "  quit 0\n"
                "end logChanged\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.error, "");
    // Both log calls arrive in one "logChanged" message, after the start-up handler has printed
    // "logged". The 7 is quoted because a literal put into a variable is still text. The last two
    // lines are about the ticks: more than 2 within 200 milliseconds, a low bound that a slow
    // machine can also meet, and then a count that stays the same over a further wait once ticking
    // has stopped.
    EXPECT_EQ(t_outcome.out, "[]\n"
                             "true\n"
                             "from the library\n"
                             "Go\n"
                             "Go world\n"
                             "true\n"
                             "42\n"
                             "false\n"
                             "false\n"
                             "Go\n"
                             "[]\n"
                             "no script\n"
                             "true\n"
                             ";\n"
                             "posted\n"
                             "Go later\n"
                             "logged\n"
                             // Each value by its description: strings quoted.
                             "log:\"a\"\n\"b\"\nn=\"7\" then <overflow>\n"
                             "true\n"
                             "true\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// Failures inside the engine reach the calling script as the extension
// error's message among its execution errors.
TEST(EngineModuleScript, EngineFailuresReachTheScriptAsErrors)
{
    ScratchFolder t_scratch;
    ASSERT_FALSE(t_scratch.path.empty());
    const std::string t_module = t_scratch.path + "/engine.kx";
    ASSERT_NO_FATAL_FAILURE(extension_modules::WriteModuleFile(t_module, {"engine"}));
    // The same module is loaded here as in the test above, so its library has to be on the path
    // again.
    LibraryPath t_path;
    // The three errors arise at different points: "button 9" names no object, "broken" compiles
    // but fails when it runs because there is no field 9, and "put (" does not compile at all.
    // Each is caught where the library's handler was called, so the script carries on to the next.
    script_run::Outcome t_outcome = RunScriptIn(
        t_scratch.path,
        StartUp("  load extension from file \"" + t_module + "\"\n"
                "  create button \"Go\"\n"
                "  set the script of button \"Go\" to " + LinesExpression("on broken\nput 1 into field 9\nend broken") + "\n"
                "  try\n"
                "    SetProperty \"button 9\", \"name\", \"x\"\n"
                "  catch tError\n"
                "    put (tError contains \"object does not exist\")\n"
                "  end try\n"
                "  try\n"
                "    get SendTo(false, \"button 1\", \"broken\", empty)\n"
                "  catch tError\n"
                "    put (tError contains \"script error\")\n"
                "  end try\n"
                "  try\n"
                "    get ExecuteIn(\"button 1\", \"put (\")\n"
                "  catch tError\n"
                "    put (tError contains \"script error\")\n"
                "  end try\n"
                "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // Errors the script has caught must not also be reported on the error output.
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "true\ntrue\ntrue\n");
    EXPECT_EQ(t_outcome.status, 0);
}

// The development property describes an object's script through the engine
// module's describer, with no module loaded by the script.
TEST(EngineModuleScript, TheScriptDescriptionPropertyDescribesAnObjectsScript)
{
    const std::string t_script = LinesExpression("local sCount\n"
                                                 "on greet pWho, pTo\n"
                                                 "global gSeen\n"
                                                 "end greet\n"
                                                 "private function helper\n"
                                                 "return 1\n"
                                                 "end helper");
    // The broken script is set last because it replaces the one that the earlier lines describe.
    // By then "Go" has "Kind" as its behavior, which is why the effective description has four
    // elements.
    script_run::Outcome t_outcome = RunScript(StartUp(
        "  create button \"Go\"\n"
        "  set the script of button \"Go\" to " + t_script + "\n"
        "  put the kwxScriptDescription of button \"Go\" into tD\n"
        "  put tD[\"valid\"]\n"
        "  put tD[\"locals\"][1]\n"
        "  put tD[\"handlers\"][\"greet\"] into tGreet\n"
        "  put tGreet[\"type\"] && tGreet[\"start_line\"] && tGreet[\"end_line\"] && tGreet[\"is_private\"]\n"
        "  put tGreet[\"parameters\"][1] & \",\" & tGreet[\"parameters\"][2]\n"
        "  put tGreet[\"globals\"][1]\n"
        // Private handlers are described too.
        "  put tD[\"handlers\"][\"helper\"][\"type\"] && tD[\"handlers\"][\"helper\"][\"is_private\"]\n"
        // The effective form follows the message path: the button, its
        // behaviour, the card, the stack.
        "  create button \"Kind\"\n"
        "  set the script of button \"Kind\" to \"on fromKind\" & return & \"end fromKind\"\n"
        "  set the behavior of button \"Go\" to the long id of button \"Kind\"\n"
        "  put the effective kwxScriptDescription of button \"Go\" into tPath\n"
        "  put the number of elements of tPath\n"
        "  put (tPath[1][\"object\"] = the long id of button \"Go\") && tPath[1][\"description\"][\"valid\"]\n"
        "  put (tPath[2][\"object\"] = the long id of button \"Kind\") && "
        "tPath[2][\"description\"][\"handlers\"][\"fromKind\"][\"type\"]\n"
        "  put (tPath[3][\"object\"] = the long id of this card) && (tPath[4][\"object\"] = the long id of this stack)\n"
        "  set the script of button \"Go\" to \"on broken\" & return & \"put (\"\n"
        "  put the kwxScriptDescription of button \"Go\" into tD\n"
        "  put the keys of tD && tD[\"valid\"]\n"
        "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    // For a script that does not compile, "valid" is the only key and its value is false, so a
    // reader of the description has to check it before looking for "handlers" or "locals". The
    // error output is not expected to be empty here.
    EXPECT_EQ(t_outcome.out, "true\n"
                             "sCount\n"
                             "command 2 4 false\n"
                             "pWho,pTo\n"
                             "gSeen\n"
                             "function true\n"
                             "4\n"
                             "true true\n"
                             "true command\n"
                             "true true\n"
                             "valid false\n");
    // Setting the broken script reports its parse error, as any setting does.
    EXPECT_NE(t_outcome.error.find("Script parsing error at line 2"), std::string::npos) << t_outcome.error;
    // The parse error does not end the run; the script goes on to its own "quit 0".
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
