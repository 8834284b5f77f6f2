// Scripts that move a field's text through the system clipboard: copy and
// cut of the selection and of a chunk, paste into the focused field, and
// delete of its selected text.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// Each put prints the result of the step just before it, and the steps build on one another: the
// clipboard, the field texts and the insertion point all carry over. A step added or moved in the
// middle changes the output expected of the later ones.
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
    // "char 8 to 7" is an empty selection, its end one below its start: the caret stands after the
    // seventh character, "a" plus the six pasted ones. Cutting characters 2 to 4 then leaves
    // "arldbc", and the paste has to land where they were taken out to give "a worldbc" again; a
    // caret kept between "d" and "b" would give "arld wobc". The last line's 2 shows that delete
    // removed the selected text "a " and not the field.
    ExpectCleanRun(t_outcome, "hello|text\n"
                              " world|hello\n"
                              "a worldbc char 8 to 7 of field 2\n"
                              "hello/two\n"
                              " wo|arldbc\n"
                              "a worldbc\n"
                              "worldbc 2\n");
}

// A copied chunk keeps its styles: the clipboard's views show it as HTML,
// RTF and a styled-text array, a paste into another field gives the same
// styledText, and text set under one form reads back under the others.
TEST(FieldClipboardScript, StyledTextTravelsInEveryForm)
{
    // Field 1 reads "plain bold red" over "mid", so characters 7 to 18 are "bold red", the return
    // and "mid": twelve characters in two paragraphs, with a bold run, a coloured run and a
    // centred line. Pasted after the "x" of "xy" they become characters 2 to 13, which puts "bold"
    // at 2 to 5 and "red" at 7 to 9. The styled arrays are compared through arrayEncode, as
    // strings. Emptying the clipboard before a form is set keeps the forms of the previous step
    // from answering for it.
    Outcome t_outcome = RunScript(
        "script \"Styled\"\n" +
        StartUp("  create stack \"S\"\n"
                "  set the defaultStack to \"S\"\n"
                "  create field \"f\"\n"
                "  set the htmlText of field 1 to \"<p>plain <b>bold</b> <font color=#FF0000>red</font></p>\" & "
                "\"<p align=center>mid</p>\"\n"
                "  create field \"g\"\n"
                "  put \"xy\" into field 2\n"
                "  copy char 7 to 18 of field 1\n"
                "  put replaceText(the keys of the clipboardData, return, \",\")\n"
                "  put replaceText(the keys of the fullClipboardData, return, \",\")\n"
                "  put replaceText(the clipboardData[\"text\"], return, \"/\")\n"
                "  put the clipboardData[\"html\"]\n"
                "  put the clipboardData[\"rtf\"] is the fullClipboardData[\"rtf\"]\n"
                "  put line 3 to 5 of the fullClipboardData[\"rtftext\"]\n"
                "  put arrayEncode(the clipboardData[\"styledtext\"]) is "
                "arrayEncode(the styledText of char 7 to 18 of field 1)\n"
                "  select after char 1 of field 2\n"
                "  paste\n"
                "  put arrayEncode(the styledText of char 2 to 13 of field 2) is "
                "arrayEncode(the styledText of char 7 to 18 of field 1)\n"
                "  put the textStyle of char 2 to 5 of field 2 && the textColor of char 7 to 9 of field 2 && "
                "the textAlign of line 2 of field 2 && the selectedChunk\n"
                "  create field \"h\"\n"
                "  set the styledText of field 3 to the clipboardData[\"styledtext\"]\n"
                "  put the htmlText of field 3 is the clipboardData[\"htmltext\"]\n"
                "  set the clipboardData[\"html\"] to \"<p><i>it</i> &amp; x</p>\"\n"
                "  put the clipboardData[\"text\"] && line 3 of the clipboardData[\"rtf\"]\n"
                "  set the clipboardData[\"rtf\"] to \"{\\rtf1\\ansi {\\b B}\\par}\"\n"
                "  put the clipboardData[\"html\"]\n"
                "  put the clipboardData[\"styles\"] into tStyles\n"
                "  set the clipboardData to empty\n"
                "  set the clipboardData[\"styles\"] to tStyles\n"
                "  put the clipboardData[\"htmltext\"] && (\"rtf\" is among the keys of the clipboardData)\n"
                "  set the clipboardData to empty\n"
                "  set the fullClipboardData[\"html\"] to \"<u>raw</u>\"\n"
                "  put the fullClipboardData[\"html\"] && the fullClipboardData[\"htmltext\"]\n"
                "  quit 0\n"));
    // Some puts print several lines: the HTML takes two, one for each paragraph, and the RTF
    // excerpt three, starting after its font and colour tables. The last line tells the two HTML
    // views apart: "html" of the fullClipboardData gives back the very bytes that were set,
    // "htmltext" the same text written anew with its paragraph tags.
    ExpectCleanRun(t_outcome, "text,unicode,styles,rtf,html\n"
                              "text,rtftext,htmltext,styles,styledtext,rtf,html\n"
                              "bold red/mid\n"
                              "<p><b>bold</b> <font color=\"#FF0000\">red</font></p>\n"
                              "<p align=\"center\">mid</p>\n"
                              "true\n"
                              "\\pard \\b \\f0 \\fs21 \\cf1 bold\\b0  \\cf2 red\n"
                              "\\par \\pard \\qc \\cf1 mid\n"
                              "}\n"
                              "true\n"
                              "true\n"
                              "bold 255,0,0 center char 14 to 13 of field 2\n"
                              "true\n"
                              "it & x \\pard \\i \\f0 \\fs21 \\cf1 it\\i0  & x\n"
                              "<p><b>B</b></p>\n"
                              "<p><b>B</b></p> true\n"
                              "<u>raw</u> <p><u>raw</u></p>\n");
}

// A cut or copy of text names a field; several ranges are refused.
TEST(FieldClipboardScript, TextOfOtherThanOneFieldIsAnError)
{
    // One refused statement and the error it must raise; a further refusal needs only another row.
    struct Case
    {
        // Goes into the try block as a line of its own, and can refer to field 1, which holds
        // "abc", and button 1.
        const char *statement;
        // The first item of the first line of the caught error, kept as text because it is
        // compared with printed output.
        const char *error;
    } const kCases[] = {
        {"copy char 1 of button 1", "65"},
        {"cut char 1 of field 1 and char 2 of field 1", "640"},
    };
    // Every case runs a script of its own that builds its stack afresh, so a statement that did
    // change the field could not affect the next case.
    for (const Case &t_case : kCases)
    {
        // The catch block is what prints the error number. A statement that is wrongly accepted
        // prints nothing there, so the output lacks its first line and the comparison fails.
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
        // The second line shows that the refusal came before any text was removed: had the
        // two-range cut taken its first range before failing, "bc" would stand here in place of
        // "abc".
        ExpectCleanRun(t_outcome, std::string(t_case.error) + "\nabc\n");
    }
}

}  // namespace
