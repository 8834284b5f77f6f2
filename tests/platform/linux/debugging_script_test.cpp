// The debugging properties in a headless run: what a debugger written in
// script reads and chooses among the running handlers.

#include "script-run-support.h"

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

}  // namespace
