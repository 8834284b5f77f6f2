// Whole scripts whose outcome hangs on how a line parses: groups around
// "there is", the "the" form of a function after a counted chunk, the
// listing properties, declared locals in arithmetic, escapes of nested
// format calls and what "do" reports when its text does not parse.

#include "tests/support/script-run-support.h"

#include <fstream>

namespace
{

using namespace script_run;

// The error codes of a caught error, one per line of it.
const char *const kCodesOf = "function codesOf e\n"
                             "  repeat for each line l in e\n"
                             "    put item 1 of l & \" \" after r\n"
                             "  end repeat\n"
                             "  return word 1 to -1 of r\n"
                             "end codesOf\n";

// One script and what it must print. RunCases supplies the handler around the body and the closing
// quit, so a body is just statements, each ending in a newline.
struct Case
{
    const char *what;
    const char *body;
    const char *out;
};

// Every case runs in a script of its own, so variables, objects and properties set by one case do
// not reach the next. The codesOf function goes into each script, used or not.
void RunCases(const Case *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        // Names the case in a failure, since the checks below are shared by the whole table.
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(StartUp(std::string(cases[i].body) + "  quit 0\n", kCodesOf));
        EXPECT_FALSE(t_outcome.timed_out);
        // The script's error text is streamed in as well, because a body that stops on an error
        // shows up here merely as short output.
        EXPECT_EQ(t_outcome.out, cases[i].out) << t_outcome.error;
        EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
    }
}

TEST(ParserScripts, Expressions)
{
    // In the last case the outer format turns its own \" into a plain quote, while the text put in
    // for the second %s keeps its backslash, which gives a"b\"c.
    const Case t_cases[] = {
        {"a group closes after 'there is' with an object",
         "  put (there is a stack \"noSuchStack\")\n"
         "  put (there is not a button 1) and (there is a card 1)\n"
         "  put (there is a card 1 and false)\n",
         "false\ntrue\nfalse\n"},
        {"a function after 'the' in a counted container keeps its the-form",
         "  put the number of lines of the colorNames > 1\n"
         "  put the number of lines of the colorNames = the number of lines of (the colorNames)\n"
         "  put the number of items of the date = the number of items of (the date)\n",
         "true\ntrue\ntrue\n"},
        {"a nested format leaves escapes on for the rest of the outer call",
         "  put format(\"%s\\\"%s\", format(\"a\"), \"b\\\"c\")\n", "a\"b\\\"c\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(ParserScripts, DeclaredLocalsCountAsEmpty)
{
    // The bar in the first case makes the empty value visible: tSum prints nothing before it, then
    // 0 + 2 prints 2. In the second case the failed add gives code 9 and leaves tNever unset, so
    // it still prints its own name.
    const Case t_cases[] = {
        {"a declared local is empty and adds from 0",
         "  local tSum\n  put tSum & \"|\"\n  add 2 to tSum\n  put tSum\n", "|\n2\n"},
        {"an undeclared name holds itself, which is no number",
         "  try\n    add 1 to tNever\n  catch e\n    put codesOf(e)\n  end try\n  put tNever\n", "9\ntNever\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

// "do" names the failed text with 161; the parse errors behind it stay on the
// parse error list, which the catch clears.
TEST(ParserScripts, DoReportsAParseFailureAs161WithTheText)
{
    // Item 4 of the error is the text given to "do". The second case reads items 4 to -1 and gets
    // just "put 1 +", so the second line of the text is not in the error.
    const Case t_cases[] = {
        {"an open group",
         "  try\n    do \"put (1\"\n  catch e\n    put item 1 of e && item 4 of e && the number of lines of e\n"
         "  end try\n",
         "161 put (1 1\n"},
        {"the hint is the first line of the text",
         "  try\n    do \"put 1 +\" & return & \"put 2\"\n  catch e\n    put item 1 of e && item 4 to -1 of e\n"
         "  end try\n",
         "161 put 1 +\n"},
    };
    RunCases(t_cases, std::size(t_cases));
}

TEST(ParserScripts, ListingPropertiesInTheirDetailedForms)
{
    ScratchFolder t_folder;
    // Stops the test here, as an empty path would make the next lines write to /sub and /a.txt at
    // the root.
    ASSERT_FALSE(t_folder.path.empty());
    std::filesystem::create_directory(t_folder.path + "/sub");
    // The temporary stream closes at the end of this statement, so all three bytes are on disk
    // before the script lists the folder.
    std::ofstream(t_folder.path + "/a.txt") << "abc";
    // Whole lists are compared with each other, so just the name and size of one entry are spelled
    // out and the other fields may vary by machine. The filters pick entries by name, whatever
    // order the folder is read in.
    std::string t_body = "  set the defaultFolder to \"" + t_folder.path +
                         "\"\n"
                         "  put the detailed files into x\n  filter x with \"a.txt,*\"\n  put item 1 to 2 of x\n"
                         "  put the long files = the detailed files\n"
                         "  put the detailed files = files(the defaultFolder, \"detailed\")\n"
                         "  put line 1 of the detailed folders\n"
                         "  put the detailed folders into x\n  filter x with \"sub,*\"\n  put item 1 of x\n"
                         "  put the long folders = the detailed folders\n"
                         "  put the long directories = the detailed folders\n"
                         "  put the detailed folders = folders(the defaultFolder, \"detailed\")\n"
                         "  put \"a.txt\" is among the lines of the files\n"
                         "  quit 0\n";
    Outcome t_outcome = RunScriptIn(t_folder.path, StartUp(t_body));
    EXPECT_FALSE(t_outcome.timed_out);
    // The size 3 is the length of "abc". The first detailed folder is "..", and "sub" is found by
    // its filter.
    EXPECT_EQ(t_outcome.out, "a.txt,3\ntrue\ntrue\n..\nsub\ntrue\ntrue\ntrue\ntrue\n") << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0) << t_outcome.error;
}

}  // namespace
