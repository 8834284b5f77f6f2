// Whole scripts that edit a field again and again: puts into lines, and
// reads of lines, agree with the same on a variable, and what the field measures after each
// edit (a put or typing) agrees with what it measures once laid out anew
// from scratch.

#include "tests/support/script-run-support.h"

#include <cstring>
#include <string>

namespace
{

using namespace script_run;

struct LineCase
{
    // Text the field and the variable start with, as a script expression.
    const char *text;
    // The put, with "%" where the container goes.
    const char *put;
};

// The script with every "%" made the container.
std::string Substitute(const char *script, const char *container)
{
    std::string t_script = script;
    for (size_t t_at = 0; (t_at = t_script.find('%', t_at)) != std::string::npos; t_at += strlen(container))
        t_script.replace(t_at, 1, container);
    return t_script;
}

// Lines the field finds among its paragraphs and lines it leaves to the
// rules of plain text (beyond the end, the empty line after a final break,
// from the end, another line delimiter), put into and read, must come out
// alike.
TEST(FieldEditScript, PutsAndReadsOfLinesAgreeWithTheSameOnAVariable)
{
    const char *kThree = R"("one" & return & "two" & return & "three")";
    const char *kTrailing = R"("one" & return & "two" & return)";
    const LineCase t_cases[] = {
        {kThree, R"(put "x" into line 1 of %)"},
        {kThree, R"(put "x" into line 2 of %)"},
        {kThree, R"(put "x" into line 3 of %)"},
        {kThree, R"(put "x" before line 2 of %)"},
        {kThree, R"(put "x" after line 3 of %)"},
        {kThree, R"(put "x" into line 1 to 2 of %)"},
        {kThree, R"(put "x" into line 2 to 3 of %)"},
        {kThree, R"(put "a" & return & "b" into line 2 of %)"},
        {kThree, R"(put empty into line 2 of %)"},
        {kThree, R"(put empty into line 1 to 3 of %)"},
        {kThree, R"(put "x" into line 5 of %)"},
        {kThree, R"(put "x" into line 3 to 2 of %)"},
        {kThree, R"(put "x" into line 0 of %)"},
        {kThree, R"(put "x" into line -1 of %)"},
        {kThree, R"(put "x" into the second line of %)"},
        {kThree, R"(put "x" into the last line of %)"},
        {kTrailing, R"(put "x" into line 2 of %)"},
        {kTrailing, R"(put "x" into line 3 of %)"},
        {kTrailing, R"(put "x" after line 3 of %)"},
        {kTrailing, R"(put "x" into line 4 of %)"},
        {R"("")", R"(put "x" into line 1 of %)"},
        {R"("")", R"(put "x" into line 2 of %)"},
        {R"(return & return)", R"(put "x" into line 2 of %)"},
        {R"("a" & numToChar(13) & "b" & return & "c")", R"(put "x" into line 2 of %)"},
        {R"("a,b" & return & "c,d")", R"(set the lineDelimiter to ","; put "x" into line 2 of %)"},
        {R"("a,b" & return & "c,d")", R"(set the lineDelimiter to ","; put "x" into line 3 of %)"},
    };
    std::string t_script = "script \"Lines\"\n"
                           "on openCard\n"
                           "  create field \"f\"\n";
    // Each case also reads the lines it put, and lines around them, from both.
    const char *kReads = "line 1 of %, line 2 of %, line 3 of %, line 2 to 3 of %, line 4 of %, line -1 of %, "
                         "the second line of %, line 0 of %, line 3 to 2 of %";
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
    {
        const LineCase &t_case = t_cases[i];
        t_script += std::string("  set the lineDelimiter to return\n") + "  put " + t_case.text +
                    " into field \"f\"\n  put " + t_case.text + " into tVar\n  " +
                    Substitute(t_case.put, "field \"f\"") + "\n  " + Substitute(t_case.put, "tVar") + "\n" +
                    "  put " + Substitute(kReads, "field \"f\"") + " into tFieldReads\n";
        t_script += "  put " + Substitute(kReads, "tVar") + " into tVarReads\n" +
                    "  if field \"f\" is tVar and tFieldReads is tVarReads then put \"same\"\n" +
                    "  else put \"case " + std::to_string(i) + ":\" && shown(field \"f\") && \"<>\" && shown(tVar) && " +
                    "shown(tFieldReads) && \"<>\" && shown(tVarReads)\n";
    }
    t_script += "  quit 0\n"
                "end openCard\n"
                "function shown t\n"
                "  replace return with \"|\" in t\n"
                "  return \"[\" & t & \"]\"\n"
                "end shown\n";
    std::string t_expected;
    for (size_t i = 0; i < sizeof(t_cases) / sizeof(t_cases[0]); i++)
        t_expected += "same\n";
    Outcome t_outcome = RunScript(t_script);
    EXPECT_FALSE(t_outcome.timed_out);
    EXPECT_EQ(t_outcome.out, t_expected) << t_outcome.error;
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.status, 0);
}

// After each edit the field's measures (its formatted size, the rectangle of
// every line, how far it scrolls) are read, then read again once a change of
// width and back has laid the whole text out anew: both must agree. The
// edits touch the start, the middle and the end, put and take away lines,
// wrap, and sit beside styled, spaced and grid-lined paragraphs.
struct Edit
{
    const char *what;
    const char *script;
    // Checked also when not measured after each edit.
    bool checkpoint = false;
};

// Field "A" of 40 lines (one of them bold when measured), the edits, and a
// check after each when `measured` (else at checkpoints and the end), which
// prints "<what>: same" when the measures agree.
std::string MeasuresScript(const Edit *edits, size_t count, bool measured)
{
    std::string t_script = "script \"Measures\"\n"
                           "on openCard\n"
                           "  create field \"A\"\n"
                           "  set the rect of field \"A\" to 10,10,210,110\n"
                           "  put empty into t\n"
                           "  repeat with i = 1 to 40\n"
                           "    put \"line number \" & i & return after t\n"
                           "  end repeat\n"
                           "  put t into field \"A\"\n";
    // Text put in waits to be laid out: a style, a scrollbar or a measure
    // lay it out, and then each edit lays out what it touched.
    if (measured)
        t_script += "  set the textStyle of line 5 of field \"A\" to \"bold\"\n"
                    "  set the vScrollbar of field \"A\" to true\n"
                    "  get the formattedHeight of field \"A\"\n";
    for (size_t i = 0; i < count; i++)
    {
        t_script += std::string("  ") + edits[i].script + "\n";
        if (measured || edits[i].checkpoint || i + 1 == count)
            t_script += std::string("  check \"") + edits[i].what + "\"\n";
    }
    t_script += "  quit 0\n"
                "end openCard\n"
                "on check pWhat\n"
                "  put measures() into tEdited\n"
                "  put the rect of field \"A\" into tRect\n"
                "  set the width of field \"A\" to the width of field \"A\" + 7\n"
                "  set the rect of field \"A\" to tRect\n"
                "  put measures() into tFresh\n"
                "  if tEdited is tFresh then put pWhat & \": same\"\n"
                "  else put pWhat & \":\" & return & tEdited & return & \"<>\" & return & tFresh\n"
                "end check\n"
                "function measures\n"
                "  set the vScroll of field \"A\" to 100000\n"
                "  put the vScroll of field \"A\" into tOut\n"
                "  set the vScroll of field \"A\" to 0\n"
                "  put \";\" & the formattedHeight of field \"A\" && the formattedWidth of field \"A\" after tOut\n"
                "  repeat with i = 1 to the number of lines of field \"A\"\n"
                "    put \";\" & the formattedRect of line i of field \"A\" after tOut\n"
                "  end repeat\n"
                "  return tOut\n"
                "end measures\n";
    return t_script;
}

TEST(FieldEditScript, MeasuresAfterEditsAgreeWithAFreshLayout)
{
    const Edit t_edits[] = {
        {"the first line", R"(put "x" into line 1 of field "A")"},
        {"lines into the middle", R"(put "new" & return & "lines" & return & "here" into line 3 of field "A")"},
        {"a line after the end", R"(put return & "end" after field "A")"},
        {"lines taken away", R"(put empty into line 2 to 4 of field "A")"},
        {"a line that wraps",
         R"(put "a long line that wraps, a long line that wraps, a long line that wraps" into line 2 of field "A")"},
        {"a char inside a line", R"(put "z" into char 3 of line 4 of field "A")"},
        {"the last line", R"(put "q" into line (the number of lines of field "A") of field "A")"},
        {"typed into a line", R"(select after char 2 of line 3 of field "A"; type "ab" & return & "c")"},
        {"a break deleted by key", R"(select before line 5 of field "A"; type numToChar(8))"},
        {"typed over a selection", R"(select char 1 to 3 of line 2 of field "A"; type "z")"},
        {"breaks typed into a line", R"(put return & return after char 1 of line 3 of field "A")", true},
        {"beside a tall line", R"(set the textSize of line 3 of field "A" to 30; put "p" into line 2 of field "A")"},
        {"the tall line made short", R"(put "short" into line 3 of field "A")"},
        {"beside a spaced paragraph",
         R"(set the spaceAbove of line 4 of field "A" to 9; put "s" & return & "t" into line 3 of field "A")"},
        {"with grid lines", R"(set the hGrid of field "A" to true; put "g" into line 2 of field "A")"},
        {"a gridded line split", R"(put "h" & return & "i" into line 4 of field "A")"},
        {"a spaced, bordered and gridded line joined away",
         R"(set the borderWidth of line 2 to 6 of field "A" to 2; set the spaceBelow of line 3 of field "A" to 5;)"
         R"( get the formattedHeight of field "A"; put "j" into line 2 to 3 of field "A")"},
        {"without a fixed line height",
         R"(set the fixedLineHeight of field "A" to false; put "m" & return & "n" into line 1 of field "A")"},
        {"the whole text but a line", R"(put empty into line 1 to -2 of field "A")"},
    };
    size_t t_count = sizeof(t_edits) / sizeof(t_edits[0]);
    std::string t_every, t_checkpoints;
    for (size_t i = 0; i < t_count; i++)
    {
        t_every += std::string(t_edits[i].what) + ": same\n";
        if (t_edits[i].checkpoint || i + 1 == t_count)
            t_checkpoints += std::string(t_edits[i].what) + ": same\n";
    }
    // Measured after every edit, each edit lays out what it touched; not
    // measured till the end, edits wait for one layout of the whole text.
    for (bool t_measured : {true, false})
    {
        SCOPED_TRACE(t_measured ? "measured after each edit" : "measured at the end");
        Outcome t_outcome = RunScript(MeasuresScript(t_edits, t_count, t_measured));
        EXPECT_FALSE(t_outcome.timed_out);
        EXPECT_EQ(t_outcome.out, t_measured ? t_every : t_checkpoints) << t_outcome.error;
        EXPECT_EQ(t_outcome.error, "");
        EXPECT_EQ(t_outcome.status, 0);
    }
}

}  // namespace
