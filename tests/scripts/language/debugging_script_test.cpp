// The debugging properties in a headless run: what a debugger written in
// script reads and chooses among the running handlers.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// debugContext takes "object,line": the first running handler of that
// object at that line, else the choice stays; an object text that names no
// object fails the set.
TEST(DebuggingScript, DebugContextByObjectAndLine)
{
    const std::string t_script = "script \"Main\"\n" +
                                 StartUp("  inner\n  quit 0\n",
                                         "on inner\n"
                                         "  set the debugContext to (the name of this stack) & \",99\"\n"
                                         "  get the debugContext\n"
                                         "  put \"[\" & it & \"]\"\n"
                                         "  set the debugContext to (the name of this stack) & \",2\"\n"
                                         "  get the debugContext\n"
                                         "  put item 2 to 3 of it\n"
                                         "  try\n"
                                         "    set the debugContext to \"no such thing,2\"\n"
                                         "  catch e\n"
                                         "    put item 1 of e\n"
                                         "  end try\n"
                                         "end inner\n");
    Outcome t_run = RunScript(t_script);
    EXPECT_FALSE(t_run.timed_out);
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "[]\nstartUp,2\n535\n");
}

// Breakpoints and watches name their object by a reference the engine reads
// once it is open; a line whose reference names nothing is dropped.
TEST(DebuggingScript, BreakpointsAndWatchesResolveTheirObjects)
{
    const std::string t_script =
        "script \"Main\"\n" +
        StartUp("  put the long id of this stack\n"
                "  put \"stack \" & quote & \"Main\" & quote into tMain\n"
                "  set the breakpoints to tMain & \",3\" & return & \"no such thing,4\"\n"
                "  put the breakpoints\n"
                "  set the watchedVariables to \"button 1,startUp,tCount,x\" & return & tMain & \",startUp,tCount,x\"\n"
                "  put the watchedVariables\n"
                "  quit 0\n");
    Outcome t_run = RunScript(t_script);
    EXPECT_FALSE(t_run.timed_out);
    ASSERT_EQ(t_run.status, 0) << t_run.error;
    std::string t_id = t_run.out.substr(0, t_run.out.find('\n'));
    EXPECT_EQ(t_run.out, t_id + "\n" + t_id + ",3\n" + t_id + ",startUp,tCount,x\n");
}

}  // namespace
