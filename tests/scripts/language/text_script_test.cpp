// Whole scripts that filter, sort, split, combine, merge and compute over
// containers: what the program prints.

#include "tests/support/acceptance-scripts.h"
#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

using acceptance::kCodesOf;
using Case = acceptance::TextCase;

void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(acceptance::TextScript(cases[i]));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

void RunCases(const std::vector<Case> &cases)
{
    ASSERT_FALSE(cases.empty());
    RunCases(cases.data(), cases.size());
}

TEST(TextScripts, Filter)
{
    RunCases(acceptance::TextCases("Filter"));
}

TEST(TextScripts, Sort)
{
    RunCases(acceptance::TextCases("Sort"));
}

TEST(TextScripts, SplitAndCombine)
{
    RunCases(acceptance::TextCases("SplitAndCombine"));
}

TEST(TextScripts, SetOperations)
{
    RunCases(acceptance::TextCases("SetOperations"));
}

TEST(TextScripts, Arithmetic)
{
    RunCases(acceptance::TextCases("Arithmetic"));
}

// A long text is read by item first, so that its positions are remembered;
// then it changes, and every item read afterwards comes from the new text.
TEST(TextScripts, ItemsOfALongTextAfterChanges)
{
    const struct
    {
        const char *what;
        const char *change;
        const char *out;
    } t_changes[] = {
        {"nothing", "", "v2|v501|\n"},
        {"put into an item", "  put \"a,b\" into item 2 of t\n", "a|v500|v1000\n"},
        {"put before an item", "  put \"a,\" before item 1 of t\n", "v1|v500|v1000\n"},
        {"put after an item", "  put \",z\" after item 1 of t\n", "z|v500|v1000\n"},
        {"delete an item", "  delete item 1 of t\n", "v3|v502|\n"},
        {"replace", "  replace \"v2,\" with \"a,b,\" in t\n", "a|v500|v1000\n"},
        {"append", "  put \"x,\" after t\n", "v2|v501|x\n"},
        {"put into the whole", "  put \"p,q\" into t\n", "q||\n"},
        {"a new item delimiter", "  set the itemDelimiter to \"v\"\n", "1,|500,|1000,\n"},
        {"a caseless letter delimiter", "  set the itemDelimiter to \"V\"\n", "1,|500,|1000,\n"},
        {"caseSensitive on", "  set the itemDelimiter to \"V\"\n  set the caseSensitive to true\n", "||\n"},
        {"lines instead", "  replace \",\" with return in t\n  set the itemDelimiter to return\n",
         "v2|v501|\n"},
    };
    std::vector<std::string> t_bodies;
    for (const auto &t_change : t_changes)
        t_bodies.push_back(std::string("  repeat with i = 1 to 1000\n    put \"v\" & i & \",\" after t\n  end repeat\n"
                                       "  put item 500 of t & item 1000 of t & line 1 of t into r\n") +
                           t_change.change + "  put item 2 of t & \"|\" & item 501 of t & \"|\" & item 1001 of t\n");
    std::vector<Case> t_cases;
    for (size_t i = 0; i < std::size(t_changes); i++)
        t_cases.push_back(Case{t_changes[i].what, t_bodies[i].c_str(), t_changes[i].out});
    RunCases(t_cases.data(), t_cases.size());
}

TEST(TextScripts, MergeConvertAndEscapes)
{
    RunCases(acceptance::TextCases("MergeConvertAndEscapes"));
}

}  // namespace
