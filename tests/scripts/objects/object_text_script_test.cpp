// Whole scripts that read, change and delete chunks of the text of fields
// and buttons.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Runs short script fragments as rows of a table and compares what they print with an exact
// expected text. RunCases puts a row's body between a fixed setup and a closing quit and gives it
// a RunScript call of its own, so rows share no objects and can be reordered freely. The two tests
// differ only in their tables: one deletes chunks, the other writes and reads a button's text.
struct Case
{
    const char *what;
    // Whole script lines, the last ending in a newline: "quit 0" is appended straight after them.
    const char *body;
    // The full expected output, including the newline after the last printed line.
    const char *out;
};

// Each case runs in an open card holding field "f" with three lines and
// button "b" whose text is "a,b,c"; `shown` prints a text with its breaks
// as "|".
void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // Names the row in any failure below. The EXPECT checks don't stop the loop, so the rows
        // after a failing one still run.
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(std::string("script \"Texts\"\n"
                                                  "on openCard\n"
                                                  "  create field \"f\"\n"
                                                  "  put \"one\" & return & \"two\" & return & \"three\" into field \"f\"\n"
                                                  "  create button \"b\"\n"
                                                  "  put \"a,b,c\" into button \"b\"\n") +
                                      cases[i].body +
                                      "  quit 0\n"
                                      "end openCard\n"
                                      "function shown t\n"
                                      "  replace return with \"|\" in t\n"
                                      "  return t\n"
                                      "end shown\n");
        EXPECT_FALSE(t_outcome.timed_out);
        // A body that stops early shows up as short output, so the script's error text is printed
        // beside the mismatch.
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.status, 0);
    }
}

TEST(ObjectTextScript, DeletesChunksOfFieldsAndButtons)
{
    const Case t_cases[] = {
        {"a middle line of a field goes with its break", "  delete line 2 of field \"f\"\n  put shown(field \"f\")\n",
         "one|three\n"},
        {"the last line takes the break before it", "  delete line 3 of field 1\n  put shown(field 1)\n",
         "one|two\n"},
        {"chars of a line", "  delete char 1 to 2 of line 3 of field 1\n  put shown(field 1)\n", "one|two|ree\n"},
        {"a line past the end changes nothing", "  delete line 7 of field 1\n  put shown(field 1)\n",
         "one|two|three\n"},
        {"an item of a button", "  delete item 2 of button \"b\"\n  put the text of button \"b\"\n", "a,c\n"},
        {"chunks of two objects in one statement",
         "  delete line 1 of field 1 and item 3 of button 1\n  put shown(field 1) && the text of button 1\n",
         "two|three a,b\n"},
        {"a text chunk beside an object is refused and nothing changes",
         "  try\n    delete line 1 of field 1 and button 1\n  catch e\n    put item 1 of e\n  end try\n"
         "  put shown(field 1) && the number of buttons\n",
         "640\none|two|three 1\n"},
    };
    // The division gives the row count only while t_cases is a real array; a pointer here would
    // give a wrong count.
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

TEST(ObjectTextScript, PutsIntoAndReadsAButtonsText)
{
    const Case t_cases[] = {
        {"the whole text", "  put \"q\" into button 1\n  put button 1 & \"/\" & the text of button 1\n", "q/q\n"},
        {"an item", "  put \"X\" into item 2 of button \"b\"\n  put button \"b\"\n", "a,X,c\n"},
        {"before and after items", "  put \"<\" before item 1 of button 1\n  put \">\" after item 3 of button 1\n"
                                   "  put button 1\n",
         "<a,b,c>\n"},
        {"a line past the end adds the breaks", "  put \"z\" into line 3 of button 1\n  put shown(button 1)\n",
         "a,b,c||z\n"},
        {"a chunk read", "  put item 2 of button 1 & word 2 of field 1\n", "btwo\n"},
        {"arithmetic on a button's text", "  put 12 into button 1\n  add 1 to button 1\n  put button 1\n", "13\n"},
    };
    RunCases(t_cases, sizeof(t_cases) / sizeof(t_cases[0]));
}

}  // namespace
