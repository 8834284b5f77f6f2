// Scripts asking the media functions for their fixed Linux answers, run by
// the program.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Reading each of the three recording properties leaves "not supported" in the result, so the
// script prints the result in the same expression, straight after the property.
TEST(MediaQueriesScript, FixedLinuxAnswers)
{
    // The parentheses matter because && binds tighter than "is": without them empty would be
    // joined with the result before the comparison.
    Outcome t_outcome = RunScript(StartUp("  put the movie\n"
                                          "  put the qtVersion\n"
                                          "  put the qtEffects is empty\n"
                                          "  put (the recordFormats is empty) && the result\n"
                                          "  put (the recordCompressionTypes is empty) && the result\n"
                                          "  put the recordLoudness && the result\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "done\n"
                              "2.0\n"
                              "true\n"
                              "true not supported\n"
                              "true not supported\n"
                              "0 not supported\n");
}

}  // namespace
