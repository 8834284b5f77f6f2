// Whole scripts that filter, sort, split, combine, merge and compute over
// containers: what the program prints.

#include "tests/support/acceptance-scripts.h"
#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

using acceptance::kCodesOf;
using Case = acceptance::TextCase;

// Runs the cases one after another through RunScript and compares the printed text and the exit
// status. The checks are EXPECT ones, so a failing case does not keep the later ones from running,
// and the script's error text is added to a mismatch in output or status. The count must match the
// array; a count of zero checks nothing and passes.
void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // The trace lasts until the end of this pass of the loop, so a failure below is reported
        // with the case's own name and not only with this shared line.
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(acceptance::TextScript(cases[i]));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

void RunCases(const std::vector<Case> &cases)
{
    // With an empty list the loop in the other overload would check nothing and the test would
    // pass, so an empty list is made a failure here.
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
    // The change is spliced in between the reads that come first and the final reads of items 2,
    // 501 and 1001. Unchanged, the text is "v1,v2,...,v1000,", which gives v2, v501 and empty.
    // Putting "a," before item 1 moves everything up by one, so the same reads give v1, v500 and
    // v1000; deleting item 1 gives v3, v502 and empty. With "v" as the delimiter the text begins
    // with an empty item, so item 2 is "1,".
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
    // The bodies are all built before any case is made, because the cases are given c_str()
    // pointers into these strings. The vector must stay unchanged and alive until RunCases has
    // returned.
    std::vector<std::string> t_bodies;
    for (const auto &t_change : t_changes)
        t_bodies.push_back(std::string("  repeat with i = 1 to 1000\n    put \"v\" & i & \",\" after t\n  end repeat\n"
                                       "  put item 500 of t & item 1000 of t & line 1 of t into r\n") +
                           t_change.change + "  put item 2 of t & \"|\" & item 501 of t & \"|\" & item 1001 of t\n");
    std::vector<Case> t_cases;
    // The body and its change are matched by index, so t_bodies must hold one string per entry of
    // t_changes, in the same order.
    for (size_t i = 0; i < std::size(t_changes); i++)
        t_cases.push_back(Case{t_changes[i].what, t_bodies[i].c_str(), t_changes[i].out});
    RunCases(t_cases.data(), t_cases.size());
}

// Puts into the lines of a text in turn change it in place and walk on from
// the line put into before, as reads of the text being changed do; a change
// between them, by any road, must leave the later reads and puts where a walk
// from the start would.
TEST(TextScripts, PutsIntoLinesInTurnAfterChanges)
{
    const struct
    {
        const char *what;
        const char *change;
        const char *out;
    } t_changes[] = {
        {"nothing", "", "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c|"},
        {"a put past the last line", "  put \"L\" into line 13 of t\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c///L|"},
        {"an item past the end of a line", "  put \"I\" into item 6 of line 7 of t\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c,,,I/a,a8,c/a,a9,c/a,a10,c|"},
        {"lines that move down", "  put \"p\" & return & \"q\" before line 6 of t\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/p,p6/qa,qa7,c/a,a8,c/a,a9,c/a,a10,c/a,b,c|"},
        {"lines that move up", "  delete line 2 of t\n",
         "a,1,c/a,3,c/a,4,c/a,5,c/a,b,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/,10|"},
        {"a change before the lines walked", "  put \"n\" & return & \"m\" into line 1 of t\n",
         "n/m/a,2,c/a,3,c/a,4,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c/a,b,c|"},
        {"a new line delimiter", "  set the lineDelimiter to \"b\"\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,b,c/a,b,c/a,b,c/a,b,c/a,b,6b,7b,8b,9b,10|"},
        {"a new item delimiter", "  set the itemDelimiter to \"x\"\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,b,cxa,b,c6/a,b,cxa,b,c7/a,b,cxa,b,c8/a,b,cxa,b,c9/a,b,cxa,b,c10|"},
        {"an append", "  put return & \"s,t,u\" after t\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c/s,t,u|"},
        {"the text put into its own line", "  put t into line 3 of t\n",
         "a,1,c/a,2,c/a,1,c/a,2,c/a,3,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c/a,b,c/a,b,c/a,4,c/a,5,c/a,b,c/a,b,c/"
         "a,b,c/a,b,c/a,b,c|"},
        {"a copy taken, then changed", "  put t into c\n  put \"C\" into line 2 of c\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c|a,1,c/C/a,3,c/a,4,c/a,5,c/a,b,c/"
         "a,b,c/a,b,c/a,b,c/a,b,c"},
        {"a read behind the lines walked", "  put line 2 of t into c\n",
         "a,1,c/a,2,c/a,3,c/a,4,c/a,5,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c|a,2,c"},
        {"a change through a reference", "  change t\n",
         "a,1,c/a,2,c/a,3,c/W/a,5,c/a,a6,c/a,a7,c/a,a8,V/a,a9,c/a,a10,c|"},
        {"a join written over the text",
         "  repeat 9 times\n    put \"a,b,c\" & return after w\n  end repeat\n"
         "  put \"nnnnnnnnnnnn\" & return & w into t\n",
         "nnnnnnnnnnnn/a,b,c/a,b,c/a,b,c/a,b,c/a,a6,c/a,a7,c/a,a8,c/a,a9,c/a,a10,c/|"},
        {"a number put into the whole", "  put 7 into t\n", "7/////,6/,7/,8/,9/,10|"},
    };
    for (const auto &t_change : t_changes)
    {
        SCOPED_TRACE(t_change.what);
        // The last return is deleted so that the text has exactly ten lines before the puts begin.
        // The variable c starts empty and prints as nothing unless the change fills it. Returns
        // are replaced only after the last put, since the line numbers in the loops depend on
        // them. The handler "change" is part of all these scripts but is called by one case only;
        // it takes its parameter by reference, so its puts alter t itself.
        Outcome t_outcome = RunScript(
            StartUp(std::string("  put empty into c\n  repeat 10 times\n    put \"a,b,c\" & return after t\n"
                                "  end repeat\n  delete the last char of t\n"
                                "  repeat with k = 1 to 5\n    put k into item 2 of line k of t\n  end repeat\n") +
                        t_change.change +
                        "  repeat with k = 6 to 10\n"
                        "    put item 1 of line k of t & k into item 2 of line k of t\n  end repeat\n"
                        "  replace return with \"/\" in t\n  replace return with \"/\" in c\n"
                        "  put t & \"|\" & c\n  quit 0\n",
                    "on change @p\n  put \"W\" into line 4 of p\n  put \"V\" into item 3 of line 8 of p\n"
                    "end change\n"));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.out, std::string(t_change.out) + "\n") << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

TEST(TextScripts, MergeConvertAndEscapes)
{
    RunCases(acceptance::TextCases("MergeConvertAndEscapes"));
}

}  // namespace
