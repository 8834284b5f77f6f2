// The array functions take any expression as their argument: a property of
// an object as well as a variable or a parenthesised group. The cases live in
// the stack's own script, so a line that does not parse leaves the stack
// without a "startUp" handler and the run prints nothing.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// The card's custom properties are the 2 x 2 table {1,1: 2, 1,2: 4, 2,1: 6,
// 2,2: 8}; tTable holds the same array.
const char *const kSetUp = "  put 2 into tTable[\"1,1\"]\n"
                           "  put 4 into tTable[\"1,2\"]\n"
                           "  put 6 into tTable[\"2,1\"]\n"
                           "  put 8 into tTable[\"2,2\"]\n"
                           "  set the customProperties of this card to tTable\n";

const char *const kHelpers = "function sortedLines pText\n"
                             "  sort lines of pText\n"
                             "  replace return with \"/\" in pText\n"
                             "  return pText\n"
                             "end sortedLines\n"
                             "function elementOf pArray, pKey\n"
                             "  return pArray[pKey]\n"
                             "end elementOf\n";

TEST(ArrayArguments, PropertiesAndOtherExpressionsAsTheArgument)
{
    const struct
    {
        const char *expression;
        const char *value;
    } t_cases[] = {
        {"sortedLines(keys(the customProperties of this card))", "1,1/1,2/2,1/2,2"},
        {"sortedLines(the keys of the customProperties of this card)", "1,1/1,2/2,1/2,2"},
        {"the number of lines of keys(the customProperties of this card) + 1", "5"},
        {"sortedLines(keys(tTable))", "1,1/1,2/2,1/2,2"},
        {"sortedLines(keys((the customProperties of this card)))", "1,1/1,2/2,1/2,2"},
        {"keys(the customProperties of this card) is keys(the customProperties of this card)", "true"},
        {"sortedLines(extents(the customProperties of this card))", "1,2/1,2"},
        {"sortedLines(the extents of the customProperties of this card)", "1,2/1,2"},
        {"elementOf(transpose(the customProperties of this card), \"1,2\")", "6"},
        {"sum(the customProperties of this card)", "20"},
        {"average(the customProperties of this card)", "5"},
        {"median(the customProperties of this card)", "5"},
        {"max(the customProperties of this card)", "8"},
        {"min(the customProperties of this card)", "2"},
    };
    std::string t_body = kSetUp;
    std::string t_expected;
    for (const auto &t_case : t_cases)
    {
        t_body += std::string("  put ") + t_case.expression + "\n";
        t_expected += std::string(t_case.value) + "\n";
    }
    Outcome t_outcome = RunScript(StartUp(t_body + "  quit 0\n", kHelpers));
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, t_expected) << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

}  // namespace
