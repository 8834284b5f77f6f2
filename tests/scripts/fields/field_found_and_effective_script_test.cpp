// What a field keeps after a find when it is not open, and the effective
// text style of text that has none of its own.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Headless, no stack is open: the found field is kept, while the forms that
// describe the found text are empty.
TEST(FieldFoundScript, AFindInAClosedFieldKeepsTheFoundField)
{
    Outcome t_outcome = RunScript(StartUp("  create field \"a\"\n"
                                          "  create field \"f\"\n"
                                          "  put \"alpha beta gamma\" into field \"f\"\n"
                                          "  find \"beta\"\n"
                                          "  put the foundField & \"|\" & the result\n"
                                          "  put the foundChunk & \"|\" & the foundText & \"|\" & the foundLine\n"
                                          "  find \"nowhere\"\n"
                                          "  put the foundField & \"|\" & the result\n"
                                          "  quit 0\n"));
    EXPECT_FALSE(t_outcome.timed_out);
    ExpectCleanRun(t_outcome, "field 2|\n||\n|not found\n");
}

TEST(FieldEffectiveStyleScript, UnstyledTextIsPlain)
{
    const struct
    {
        const char *what;
        const char *setup;
        const char *out;
    } t_cases[] = {
        {"no style anywhere", "", "plain||plain\n"},
        {"the field's style", "  set the textStyle of field \"f\" to \"italic\"\n", "italic||italic\n"},
        {"a run's style over an unstyled one", "  set the textStyle of char 2 of field \"f\" to \"bold\"\n",
         "plain||mixed\n"},
        {"a run set to plain beside unstyled text", "  set the textStyle of char 2 of field \"f\" to \"plain\"\n",
         "plain||plain\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.what);
        Outcome t_outcome =
            RunScript(StartUp(std::string("  create field \"f\"\n  put \"abc\" into field \"f\"\n") + t_case.setup +
                              "  put the effective textStyle of char 1 of field \"f\" & \"|\" & "
                              "the textStyle of char 1 of field \"f\" & \"|\" & "
                              "the effective textStyle of char 1 to 2 of field \"f\"\n"
                              "  quit 0\n"));
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, t_case.out);
    }
}

}  // namespace
