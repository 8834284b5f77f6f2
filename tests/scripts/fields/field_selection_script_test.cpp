// Scripts that select text in a field of an open stack and ask what is
// selected.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Follows one selection through selecting, putting and changing fields, asking after each step
// what is selected. The steps build on each other: a select moved or dropped changes the answers
// of the later ones, which read whatever range the last step left.
TEST(FieldSelectionScript, SelectAndReadTheSelection)
{
    // Field 1 holds "hello world", a break and "second line": 11 + 1 + 11 = 23 chars, with the
    // break as char 12. The ranges below count on that, so char 3 to 15 crosses the break and
    // takes the first three letters of the second line. The selection is asked for once before any
    // select, to show that both functions start out empty.
    Outcome t_outcome = RunScript("script \"Sel\"\n" +
                                  StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"f\"\n"
                                          "  put \"hello world\" & return & \"second line\" into field 1\n"
                                          "  create field \"g\"\n"
                                          "  put \"[\" & the selectedChunk & the selectedField & \"]\"\n"
                                          "  select char 2 to 4 of field 1\n"
                                          "  put the selectedField\n"
                                          "  put the selectedChunk\n"
                                          "  put the selectedText\n"
                                          "  put the selectedLine\n"
                                          "  put the selectedChunk of field \"f\"\n"
                                          "  select after char 5 of field 1\n"
                                          "  put the selectedChunk\n"
                                          "  select before word 2 of field 1\n"
                                          "  put the selectedChunk\n"
                                          "  select char 3 to 15 of field 1\n"
                                          "  put the selectedLine\n"
                                          "  put the selectedText\n"
                                          "  select text of field 1\n"
                                          "  put the selectedChunk\n"
                                          "  put \"x\" into field 1\n"
                                          "  put the selectedChunk\n"
                                          "  put \"yz\" after char 1 of field 1\n"
                                          "  put the selectedChunk\n"
                                          "  select char 1 of field \"g\"\n"
                                          "  put the selectedField && the selectedChunk && (the selectedChunk of field 1)\n"
                                          "  quit 0\n"));
    // An empty selection reads as a range whose end is one less than its start: after char 5 gives
    // "char 6 to 5", and before word 2, which starts at char 7, gives "char 7 to 6". A put into
    // the whole field leaves the caret at "1 to 0"; "yz" put after the "x" leaves it behind the
    // new text, at "4 to 3". The last line ends in a space because field 1 no longer has a
    // selection once "g" has it, so the last && joins an empty string.
    ExpectCleanRun(t_outcome, "[]\n"
                              "field 1\n"
                              "char 2 to 4 of field 1\n"
                              "ell\n"
                              "line 1 of field 1\n"
                              "char 2 to 4 of field 1\n"
                              "char 6 to 5 of field 1\n"
                              "char 7 to 6 of field 1\n"
                              "line 1 to 2 of field 1\n"
                              "llo world\n"
                              "sec\n"
                              "char 1 to 23 of field 1\n"
                              "char 1 to 0 of field 1\n"
                              "char 4 to 3 of field 1\n"
                              "field 2 char 1 to 0 of field 2 \n");
}

// A put into a text function changes the range it names: the selection or
// the found text, never the whole field.
TEST(FieldSelectionScript, PutIntoTheSelectionAndTheFoundText)
{
    // The second select is needed because the first put leaves the caret already behind "HI";
    // selecting after char 2 states that place explicitly before the "-" goes in. The find then
    // sets the found text apart from the selection, and the last put replaces just that range.
    Outcome t_outcome = RunScript("script \"Put\"\n" +
                                  StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"f\"\n"
                                          "  put \"hello world\" into field 1\n"
                                          "  select char 1 to 5 of field 1\n"
                                          "  put \"HI\" into the selection\n"
                                          "  put field 1 && the selectedChunk\n"
                                          "  select after char 2 of field 1\n"
                                          "  put \"-\" after the selection\n"
                                          "  put field 1\n"
                                          "  find \"world\"\n"
                                          "  put \"there\" into the foundText\n"
                                          "  put field 1\n"
                                          "  quit 0\n"));
    // "HI" replaces the five selected chars of "hello" and the caret ends up behind it, at char 3
    // to 2. The rest of the field, from the space on, stays as it was in each of the three lines.
    ExpectCleanRun(t_outcome, "HI world char 3 to 2 of field 1\n"
                              "HI- world\n"
                              "HI- there\n");
}

// Sorting a field's lines moves its paragraphs (an empty last line stays
// last); items are sorted as text.
TEST(FieldSelectionScript, SortLinesAndItemsOfAField)
{
    // The text ends in a break, so there is an empty last line for the sorts to leave in place.
    // Both results are gathered in t with a return between them and the breaks turned into "|"
    // just before printing, which keeps the expected output on one line.
    Outcome t_outcome = RunScript("script \"Sort\"\n" +
                                  StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"f\"\n"
                                          "  put \"pear\" & return & \"apple\" & return & \"fig\" & return into field 1\n"
                                          "  sort lines of field 1\n"
                                          "  put field 1 into t\n"
                                          "  sort lines of field 1 descending by length(each)\n"
                                          "  put return & field 1 after t\n"
                                          "  replace return with \"|\" in t\n"
                                          "  put t\n"
                                          "  put \"b,c,a\" into field 1\n"
                                          "  sort items of field 1\n"
                                          "  put field 1\n"
                                          "  quit 0\n"));
    // The double bar is the trailing break of the first result followed by the return that joins
    // the two. The second half is ordered by falling length: apple 5, pear 4, fig 3.
    ExpectCleanRun(t_outcome, "apple|fig|pear||apple|pear|fig|\n"
                              "a,b,c\n");
}

// Selecting nothing, or selecting objects, ends the text focus of a field:
// no field is the selected one and typing goes nowhere.
TEST(FieldSelectionScript, SelectEmptyAndSelectedObjectsEndTheTextFocus)
{
    // The chars are selected a second time before the button is, since "select empty" has already
    // ended the focus and the button would otherwise have nothing to take away. The typed "x"
    // comes last, as the check that no field is left to receive keys.
    Outcome t_outcome = RunScript("script \"Empty\"\n" +
                                  StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"f\"\n"
                                          "  create button \"b\"\n"
                                          "  put \"hello world\" into field 1\n"
                                          "  select char 2 to 4 of field 1\n"
                                          "  put the selectedField && the selectedChunk\n"
                                          "  select empty\n"
                                          "  put \"[\" & the selectedField & \"][\" & the selectedChunk & \"]\"\n"
                                          "  select char 2 to 4 of field 1\n"
                                          "  select button \"b\"\n"
                                          "  put \"[\" & the selectedField & \"]\" && the selectedObject\n"
                                          "  type \"x\"\n"
                                          "  put field 1\n"
                                          "  quit 0\n"));
    // The first line shows that the field did have the focus, so the empty brackets after it mean
    // a change and not a selection that never took hold. The button line spells out ids 1004 and
    // 1002, so it holds only while the script's objects get those same ids. The unchanged "hello
    // world" shows that the "x" reached neither the field nor its selected range.
    ExpectCleanRun(t_outcome, "field 1 char 2 to 4 of field 1\n"
                              "[][]\n"
                              "[] button id 1004 of card id 1002 of stack \"S\"\n"
                              "hello world\n");
}

}  // namespace
