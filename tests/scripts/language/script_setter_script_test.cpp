// A script that sets another object's script to text that does not parse
// learns the errors twice: "the result" holds the parse-error list (code,
// line, column and hint per line, the last line naming the object) and the
// object is sent "scriptParsingError" with the same text.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

TEST(ScriptSetter, ParseErrorsReachTheResultAndTheMessage)
{
    const struct
    {
        const char *what;
        const char *script;
        // The first error's code, line and column, then the last line's.
        const char *report;
    } t_cases[] = {
        {"a get with nothing after it", "on x\nget\nend x", "114,2,1 1,0,0"},
        {"an if without then", "on x\nif true\nbeep\nend if\nend x", "189,3,1 1,0,0"},
        {"a repeat with no \"=\"", "on x\nrepeat with i 1 to 3\nend repeat\nend x", "335,2,13 1,0,0"},
        {"a handler named like a built-in function", "function length\nreturn 1\nend length", "169,1,1 1,0,0"},
    };
    std::string t_body;
    std::string t_expected;
    for (const auto &t_case : t_cases)
    {
        t_body += "  put empty into gReport\n"
                  "  set the script of this card to " +
                  LinesExpression(t_case.script) +
                  "\n"
                  "  put the result into tResult\n"
                  "  put item 1 to 3 of line 1 of tResult && item 1 to 3 of line -1 of tResult && "
                  "(item 4 of line -1 of tResult is the long id of this card) && (gReport is tResult) && "
                  "the scriptStatus of this card\n";
        t_expected += std::string(t_case.report) + " true true error\n";
    }
    // A script that parses clears the result and sends nothing.
    t_body += "  put empty into gReport\n"
              "  set the script of this card to \"on x\" & return & \"end x\"\n"
              "  put \"[\" & the result & \"][\" & gReport & \"]\" && the scriptStatus of this card\n";
    t_expected += "[][] compiled\n";

    Outcome t_outcome = RunScript("global gReport\n" +
                                  StartUp(t_body + "  quit 0\n",
                                          "on scriptParsingError pErrors\n  put pErrors into gReport\nend scriptParsingError\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, t_expected) << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

}  // namespace
