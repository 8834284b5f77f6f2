// Scripts that read how much room a field's laid-out text takes: lines of
// the fixed line height, wrapping at the field's width, columns at tab stops.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(FieldLayoutScript, FormattedSizeFollowsTheLaidOutText)
{
    // Once the stack is open headless its fields are open and lay out.
    Outcome t_outcome = RunScript("script \"Layout\"\n"
                                  "on openCard\n"
                                  "  create field \"f\"\n"
                                  "  set the width of field \"f\" to 400\n"
                                  "  put the effective textHeight of field \"f\" into lh\n"
                                  "  put \"one\" into field \"f\"\n"
                                  "  put the formattedHeight of field \"f\" into h1\n"
                                  "  put \"one\" & return & \"two\" & return & \"three\" into field \"f\"\n"
                                  "  put (the formattedHeight of field \"f\" - h1) / lh\n"
                                  // Forty words cannot share one line of a 400-pixel field.
                                  "  repeat 40\n"
                                  "    put \"word \" after field \"f\"\n"
                                  "  end repeat\n"
                                  "  put the formattedHeight of field \"f\" into hw\n"
                                  "  put hw > h1 + lh\n"
                                  "  put (hw - h1) mod lh\n"
                                  "  set the tabStops of field \"f\" to 100\n"
                                  "  put \"a\" & tab into field \"f\"\n"
                                  "  put the formattedWidth of field \"f\" into w1\n"
                                  "  set the tabStops of field \"f\" to 150\n"
                                  "  put (the formattedWidth of field \"f\") - w1\n"
                                  "  put \"a\" & tab & tab into field \"f\"\n"
                                  "  put (the formattedWidth of field \"f\") - w1\n"
                                  "  quit 0\n"
                                  "end openCard\n");
    ExpectCleanRun(t_outcome, "2\n"
                              "true\n"
                              "0\n"
                              "50\n"
                              "200\n");
}

}  // namespace
