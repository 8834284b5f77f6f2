// Values an object refuses: the set fails with the code that names the
// fault, the object keeps what it had, and nothing is left over for the
// next error list.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// The first case shows which words convert whatever their letter case, the second that a refused
// word raises an error and leaves the hilite alone.
TEST(RefusedValuesScript, HiliteTakesABooleanOrMixed)
{
    // In the first case the result is put in front of each hilite, so any text in it would spoil
    // the words "true false". Only words 1 to 2 are printed: "Mixed" has to be accepted, but what
    // it reads back as is not compared. In the second case the hilite starts as true, and each of
    // the three refused items adds its codes and a "|". The true at the end shows that none of
    // them, not even "1", changed the button.
    const CleanCase t_cases[] = {
        {"words a tri-state knows",
         "  create button \"b\"\n"
         "  repeat for each item tValue in \"TRUE,false,Mixed\"\n"
         "    set the hilite of button \"b\" to tValue\n"
         "    put the result & the hilite of button \"b\" & \" \" after tOut\n"
         "  end repeat\n"
         "  put word 1 to 2 of tOut\n",
         "true false\n"},
        {"any other word is no boolean",
         "  create button \"b\"\n"
         "  set the hilite of button \"b\" to true\n"
         "  repeat for each item tValue in \"maybe,1,yes\"\n"
         "    try\n"
         "      set the hilite of button \"b\" to tValue\n"
         "    catch e\n"
         "      put codesOf(e) & \"|\" after tOut\n"
         "    end try\n"
         "  end repeat\n"
         "  put tOut && the hilite of button \"b\"\n",
         "352 449 535|352 449 535|352 449 535| true\n"},
    };
    RunCleanCases(t_cases, std::size(t_cases));
}

// A gradient key whose value does not convert fails the statement; the
// next error caught through "do" is only its own.
TEST(RefusedValuesScript, AGradientKeyThatDoesNotConvertFailsTheSet)
{
    // In the first case the keys must still be empty after the refusal, so no half-made gradient
    // stays behind. The broken "put 1 +" then has to report 161 alone; a leftover 855 would show
    // up beside it. The second case starts from a working radial gradient, which must survive the
    // bad quality. The third compares only the last two codes, so the code for the point itself is
    // left open.
    const CleanCase t_cases[] = {
        {"an unknown type on a graphic without a gradient",
         "  create graphic \"g\"\n"
         "  try\n"
         "    set the fillGradient[\"type\"] of graphic 1 to \"weird\"\n"
         "    put \"set\"\n"
         "  catch e\n"
         "    put codesOf(e)\n"
         "  end try\n"
         "  put the keys of the fillGradient of graphic 1 is empty\n"
         "  try\n"
         "    do \"put 1 +\"\n"
         "  catch e\n"
         "    put codesOf(e)\n"
         "  end try\n",
         "855 449 535\ntrue\n161\n"},
        {"an unknown quality keeps the gradient there was",
         "  create graphic \"g\"\n"
         "  set the fillGradient[\"type\"] of graphic 1 to \"radial\"\n"
         "  try\n"
         "    set the fillGradient[\"quality\"] of graphic 1 to \"superb\"\n"
         "  catch e\n"
         "    put codesOf(e)\n"
         "  end try\n"
         "  put the fillGradient[\"type\"] of graphic 1\n",
         "855 449 535\nradial\n"},
        {"a point that is no point",
         "  create graphic \"g\"\n"
         "  try\n"
         "    set the strokeGradient[\"from\"] of graphic 1 to \"here\"\n"
         "  catch e\n"
         "    put word -2 to -1 of codesOf(e)\n"
         "  end try\n"
         "  put the strokeGradient[\"type\"] of graphic 1 is empty\n",
         "449 535\ntrue\n"},
    };
    RunCleanCases(t_cases, std::size(t_cases));
}

// 65535 points fit; one more is refused whole with 896 and the points stay.
TEST(RefusedValuesScript, MoreThan65535PointsAreRefused)
{
    // Both properties start with two points, so a count of 2 after a refusal means the old value
    // is still there. The loop leaves a return after the last point, and that adds no line: tMany
    // holds exactly 65535 lines until a row appends one more.
    const char *const kFixture = "  create graphic \"g\"\n"
                                 "  set the style of graphic \"g\" to \"polygon\"\n"
                                 "  set the points of graphic \"g\" to \"1,1\" & return & \"5,9\"\n"
                                 "  set the markerPoints of graphic \"g\" to \"0,0\" & return & \"3,3\"\n"
                                 "  repeat 65535 times\n"
                                 "    put \"2,2\" & return after tMany\n"
                                 "  end repeat\n";
    const struct
    {
        const char *what;
        const char *property;
        const char *extra;
        const char *out;
    } t_cases[] = {
        {"points at the limit", "points", "", "ok\n65535\n"},
        {"points over the limit", "points", "  put \"7,7\" after tMany\n", "896 449 535\n2\n"},
        {"marker points over the limit", "markerPoints", "  put \"7,7\" after tMany\n", "896 449 535\n2\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        // The same phrase is the target of the set and the source of the line count, so both lines
        // of the script speak of one property.
        std::string t_set = std::string("the ") + t_case.property + " of graphic \"g\"";
        // The fixture is wrapped in std::string because two character pointers cannot be added.
        // kCodesOfFunction goes in as the second argument, beside the start-up statements, so that
        // the catch can call codesOf.
        Outcome t_outcome = RunScript(StartUp(std::string(kFixture) + t_case.extra +
                                                  "  try\n"
                                                  "    set " + t_set + " to tMany\n"
                                                  "    put \"ok\"\n"
                                                  "  catch e\n"
                                                  "    put codesOf(e)\n"
                                                  "  end try\n"
                                                  "  put the number of lines of " + t_set + "\n"
                                                  "  quit 0\n",
                                              kCodesOfFunction));
        // This does not stop the test, so the output is still compared after a timeout and shows
        // how far the script came.
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, t_case.out);
    }
}

}  // namespace
