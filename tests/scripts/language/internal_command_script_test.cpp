// "_internal vectorpath getbbox" run by the program: the bounds of path data
// text, the parse errors of the command's forms and the execution error of
// text that is no path data.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Script text with its quotes written as the script language builds them.
std::string Quoted(const std::string &text)
{
    std::string t_quoted = "\"";
    for (char c : text)
        t_quoted += c == '"' ? std::string("\" & quote & \"") : std::string(1, c);
    return t_quoted + "\"";
}

TEST(InternalCommandScript, VectorPathBoundsAndErrors)
{
    // Statements run as a handler of a button's script: its result, the
    // codes its script's parse gave before the statement's own (166), or the
    // first code and the hint the run stopped with.
    const struct
    {
        const char *statement;
        const char *expected;
    } kCases[] = {
        {"_internal vectorpath getbbox \"M0 0 L10 20\"", "0.0000000000,0.0000000000,10.0000000000,20.0000000000"},
        {"_internal vectorpath getbbox \"M-5 2.5 h10 C 0 -4 1 1 2 2 z\"",
         "-5.0000000000,-4.0000000000,5.0000000000,2.5000000000"},
        {"_internal vectorpath getbbox \"\"", "0.0000000000,0.0000000000,0.0000000000,0.0000000000"},
        {"_internal vectorpath getbbox (\"m1 1 \" & \"l3 4\")", "1.0000000000,1.0000000000,4.0000000000,5.0000000000"},
        {"_internal vectorpath", "parse 494"},
        {"_internal vectorpath other \"M0 0\"", "parse 494"},
        {"_internal VectorPath getbbox \"M0 0\"", "parse 494"},
        {"_internal nothing getbbox", "parse 494"},
        {"_internal", "parse 494"},
        {"_internal vectorpath getbbox 1, 2", "parse 496"},
        {"_internal vectorpath getbbox \"M0 0\" more", "parse 496"},
        {"_internal vectorpath getbbox", "parse 114,301"},
        {"_internal vectorpath getbbox \"L10 10\"",
         "849 Unable to parse path data: \"Path must begin with moveto command\" at position 2"},
        {"_internal vectorpath getbbox \"M0 0 L10 x\"",
         "849 Unable to parse path data: \"Expected number value\" at position 10"},
    };
    std::string t_body = "  create stack \"S\"\n"
                         "  set the defaultStack to \"S\"\n"
                         "  create button \"b\"\n";
    std::string t_expected;
    for (const auto &t_case : kCases)
    {
        t_body += "  set the script of button \"b\" to \"on measure\" & return & " + Quoted(t_case.statement) +
                  " & return & \"put the result\" & return & \"end measure\"\n"
                  "  if the result is not empty then\n"
                  "    put empty into tCodes\n"
                  "    repeat for each line tLine in the result\n"
                  "      if item 1 of tLine is 166 then exit repeat\n"
                  "      put item 1 of tLine & comma after tCodes\n"
                  "    end repeat\n"
                  "    put \"parse\" && char 1 to -2 of tCodes\n"
                  "  else\n"
                  "    try\n"
                  "      send \"measure\" to button \"b\"\n"
                  "    catch e\n"
                  "      put item 1 of line 1 of e && item 4 to -1 of line 1 of e\n"
                  "    end try\n"
                  "  end if\n";
        t_expected += std::string(t_case.expected) + "\n";
    }
    Outcome t_outcome = RunScript("script \"Internal\"\n" + StartUp(t_body + "  quit 0\n"));
    // Each script that does not parse is reported on standard error too.
    EXPECT_EQ(t_outcome.out, t_expected);
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
