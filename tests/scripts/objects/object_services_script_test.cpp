// Object services as scripts reach them: images resolved relative to an
// object, the intersect function's thresholds and the file format a stack
// needs.
#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(ObjectServicesScript, ImagesIntersectionAndSaveVersion)
{
    Outcome t_run = RunScript(StartUp("  resolve image id 5 relative to me\n"
                                      "  put it is empty\n"
                                      "  put intersect(this stack, this stack)\n"
                                      "  put intersect(this stack, this stack, \"Opaque Pixels\")\n"
                                      "  put intersect(this stack, this stack, 256)\n"
                                      "  try\n"
                                      "    get intersect(this stack, this stack, \"some\")\n"
                                      "  catch e\n"
                                      "    put item 1 of line 1 of e\n"
                                      "  end try\n"
                                      "  put the minStackFileVersion of this stack\n"
                                      "  quit 0\n"));
    EXPECT_FALSE(t_run.timed_out);
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "true\ntrue\ntrue\nfalse\n748\n7.0\n");
}

}  // namespace
