// Scripts that move a field's text through the system clipboard: copy and
// cut of the selection and of a chunk, paste into the focused field, and
// delete of its selected text.

#include "script-run-support.h"

namespace
{

using namespace script_run;

// One script runs from start to finish, so each step works on the text and clipboard the previous
// steps left. Field 1 starts as "hello world", a return and "two"; field 2 starts as "abc".
// Reordering the statements changes the later expected lines.
TEST(FieldClipboardScript, CopyCutAndPasteFieldText)
{
    Outcome t_outcome = RunScript("script \"Clip\"\n" +
                                  StartUp("  create stack \"S\"\n"
                                          "  set the defaultStack to \"S\"\n"
                                          "  create field \"f\"\n"
                                          "  put \"hello world\" & return & \"two\" into field 1\n"
                                          "  create field \"g\"\n"
                                          "  put \"abc\" into field 2\n"
                                          "  select char 1 to 5 of field 1\n"
                                          "  copy\n"
                                          "  put the clipboardData[\"text\"] & \"|\" & the clipboard\n"
                                          "  select char 6 to 11 of field 1\n"
                                          "  cut\n"
                                          "  put the clipboardData[\"text\"] & \"|\" & line 1 of field 1\n"
                                          "  select after char 1 of field 2\n"
                                          "  paste\n"
                                          "  put field 2 && the selectedChunk\n"
                                          "  copy line 1 to 2 of field 1\n"
                                          "  put replaceText(the clipboardData[\"text\"], return, \"/\")\n"
                                          "  cut char 2 to 4 of field 2\n"
                                          "  put the clipboardData[\"text\"] & \"|\" & field 2\n"
                                          "  paste\n"
                                          "  put field 2\n"
                                          // Delete takes the focused field's selected text.
                                          "  select char 1 to 2 of field 2\n"
                                          "  delete\n"
                                          "  put field 2 && the number of fields\n"
                                          "  quit 0\n"));
    // Pasting six characters after char 1 of "abc" leaves the insertion point behind char 7,
    // reported as the empty range 8 to 7. Cutting chars 2 to 4 of "a worldbc" takes " wo", and the
    // paste that follows restores the text, so the cut leaves the insertion point where it cut.
    // The last line still counts 2 fields: delete removed text, not the field.
    ExpectCleanRun(t_outcome, "hello|text\n"
                              " world|hello\n"
                              "a worldbc char 8 to 7 of field 2\n"
                              "hello/two\n"
                              " wo|arldbc\n"
                              "a worldbc\n"
                              "worldbc 2\n");
}

// A cut or copy of text names a field; several ranges are refused.
TEST(FieldClipboardScript, TextOfOtherThanOneFieldIsAnError)
{
    struct Case
    {
        // Spliced into the script's try block as a whole statement.
        const char *statement;
        // Item 1 of the first line of the caught error, compared as text.
        const char *error;
    } const kCases[] = {
        {"copy char 1 of button 1", "65"},
        {"cut char 1 of field 1 and char 2 of field 1", "640"},
    };
    for (const Case &t_case : kCases)
    {
        // The catch block is what prints the number, so a statement that raised no error would
        // lose the first expected line.
        Outcome t_outcome = RunScript("script \"Bad\"\n" +
                                      StartUp("  create stack \"S\"\n"
                                              "  set the defaultStack to \"S\"\n"
                                              "  create field\n"
                                              "  create button\n"
                                              "  put \"abc\" into field 1\n"
                                              "  try\n"
                                              "    " + std::string(t_case.statement) + "\n"
                                              "  catch tError\n"
                                              "    put item 1 of line 1 of tError\n"
                                              "  end try\n"
                                              "  put field 1\n"
                                              "  quit 0\n"));
        // The "abc" printed after the try block shows that the refused cut took nothing from the
        // field.
        ExpectCleanRun(t_outcome, std::string(t_case.error) + "\nabc\n");
    }
}

}  // namespace
