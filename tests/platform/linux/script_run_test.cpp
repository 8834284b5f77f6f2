// Whole scripts run by the program: what they print and their exit status.

#include "tests/support/acceptance-scripts.h"
#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Scripts that quit: what they print and their status.
TEST(ScriptRun, QuittingScriptsPrintAndExit)
{
    for (const acceptance::QuittingScript &t_case : acceptance::QuittingScripts())
    {
        SCOPED_TRACE(t_case.what);
        Outcome t_outcome = RunScript(t_case.script);
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.out, t_case.out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, t_case.status) << t_outcome.error;
    }
}

// The platform, the processor and the system version are the system's
// answers: Linux's, whatever the build's own processor.
TEST(ScriptRun, ThePlatformIsTheSystems)
{
    Outcome t_outcome = RunScript(
        StartUp("  put the platform && the processor\n  put word 1 of the systemVersion\n  quit 0\n"));
    EXPECT_EQ(t_outcome.out, "Linux x86\nLinux\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
}

// An uncaught error in "startUp" prints one line naming the object and
// start-up goes on: the stack stays open and the program waits.
TEST(ScriptRun, UncaughtErrorsPrintOneLine)
{
    const struct
    {
        const char *what;
        std::string script;
        const char *line;
    } t_cases[] = {
        {"next line", StartUp("  put \"a\" & return & \"b\" into x\n  put next line of x\n  quit 0\n"),
         "Script execution error at line 3, column 1 in card id 1002\n"},
        {"an object that does not exist", StartUp("  put the name of button \"nowhere\"\n  quit 0\n"),
         "Script execution error at line 2, column 7 in card id 1002\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Outcome t_outcome = RunScript(t_case.script, t_case.line);
        EXPECT_FALSE(t_outcome.timed_out) << t_outcome.error;
        EXPECT_NE(t_outcome.error.find(t_case.line), std::string::npos) << t_outcome.error;
        EXPECT_EQ(t_outcome.out, "");
    }
}

// A script that does not parse ends start-up.
TEST(ScriptRun, ScriptsThatCannotRun)
{
    Outcome t_broken = RunScript("on startUp\n  put (\nend startUp\n", "Startup error");
    EXPECT_FALSE(t_broken.timed_out);
    EXPECT_NE(t_broken.error.find("Startup error - failed to read stackfile"), std::string::npos) << t_broken.error;
}

// Quitting still ends the run as before, though the memory it holds is left
// to the system: shutDown is sent, a file left open keeps what was written
// to it, and the status is the script's.
TEST(ScriptRun, QuittingClosesWhatTheRunLeftOpen)
{
    ScratchFolder t_folder;
    std::string t_file = t_folder.path + "/left.txt";
    Outcome t_outcome = RunScriptIn(t_folder.path, "script \"s\"\n" +
                                                       StartUp("  open file \"" + t_file + "\" for write\n"
                                                               "  write \"kept\" to file \"" + t_file + "\"\n"
                                                               "  quit 3\n",
                                                               "on shutDown\n  put \"shutDown\"\nend shutDown\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, "shutDown\n");
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 3);
    EXPECT_EQ(CommandOutput("cat '" + t_file + "'"), "kept");
}

}  // namespace
