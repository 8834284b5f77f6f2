// Printing in whole scripts, headless: the print properties read back what
// was set, the value types refuse bad text, secure mode refuses printing,
// files and spooler commands, and without a printer device a print job
// reports its failure through the result.
#include "tests/scripts/printing/pdf-probe-support.h"
#include "tests/support/script-run-support.h"

#include <map>
#include <string>

namespace
{

using script_run::CommandOutput;
using script_run::ExpectCleanRun;
using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::RunScript;
using script_run::ScratchFolder;
using script_run::StartUp;
using pdf_probe::DarkPixelsOfPage;
using pdf_probe::MainColourOfPage;
using pdf_probe::TextOf;

// Wraps one statement so that it adds a single output line whether it fails or not: the first item
// of the error's first line, which is the error number, or "no error". A refused `open printing`,
// for instance, prints 684. That keeps the expected output aligned with the statements. The text
// goes in unescaped and the block ends in a newline, so calls can be joined directly with other
// script lines.
std::string Caught(const std::string &statement)
{
    return "  try\n    " + statement + "\n    put \"no error\"\n  catch tError\n    put item 1 of line 1 of tError\n"
           "  end try\n";
}

TEST(PrintingScript, PropertiesReadBackWhatWasSet)
{
    // The settings build on each other, so the order of the statements matters. Ranges are sorted,
    // and neighbours are joined: "5-7,1,3-4" becomes 1,3-7 because 4 and 5 touch. A backward range
    // is turned round, so "2, 9-8" reads 2,8-9, and empty means all. Orientation and
    // `printRotated` are two views of one setting: "reverse landscape" makes it true, and setting
    // it to false gives portrait again. Only the scheme of a file output is lower-cased, as in
    // FILE:/tmp/out.ps, not its path.
    Outcome t_outcome = RunScript(StartUp("  set the printRanges to \"5-7,1,3-4\"\n"
                                          "  put the printRanges\n"
                                          "  set the printRanges to \"2, 9-8\"\n"
                                          "  put the printRanges\n"
                                          "  set the printRanges to empty\n"
                                          "  put the printRanges\n"
                                          "  set the printRanges to \"Current\"\n"
                                          "  put the printRanges\n"
                                          "  put the printRotated\n"
                                          "  set the printPaperOrientation to \"reverse landscape\"\n"
                                          "  put the printRotated && the printPaperOrientation\n"
                                          "  set the printRotated to false\n"
                                          "  put the printPaperOrientation\n"
                                          "  put \"[\" & the printPageNumber & \"]\"\n"
                                          "  set the printerOutput to \"FILE:/tmp/out.ps\"\n"
                                          "  put the printerOutput\n"
                                          "  set the printerOutput to \"preview\"\n"
                                          "  put the printerOutput\n"
                                          "  put the printMargins && the printGutters && the printPaperSize\n"
                                          "  set the printMargins to 10,20,30,40\n"
                                          "  set the printGutters to 5,6\n"
                                          "  set the printPaperSize to 595,842\n"
                                          "  put the printMargins && the printGutters && the printPaperSize\n"
                                          "  set the printCommand to \"lpr %s\"\n"
                                          "  put the printCommand\n"
                                          "  set the printCommand to empty\n"
                                          "  put \"[\" & the printCommand & \"]\"\n"
                                          "  set the printTitle to \"Ergebnisse\"\n"
                                          "  set the printCopies to 3\n"
                                          "  set the printDuplex to \"long edge\"\n"
                                          "  set the printScale to 0.5\n"
                                          "  put the printTitle && the printCopies && the printDuplex && the printScale\n"
                                          "  put the printCollate && the printColors && the printRowsFirst && "
                                          "the printCardBorders\n"
                                          "  put the printRectangle & \"/\" & the printPaperRectangle\n"
                                          "  put \"[\" & the printerName & \"]\"\n"
                                          "  set the printerName to \"nowhere\"\n"
                                          "  put the result\n"
                                          "  reset printing\n"
                                          "  put the printMargins && the printPaperSize && the printRanges\n"
                                          "  quit 0\n"));
    // One line for each `put`, in script order. The brackets make an empty answer visible, such as
    // the page number outside a job. The two rectangles differ because the paper rectangle follows
    // the 595,842 set before it, while the print rectangle still reads 612,792. An unknown printer
    // name raises no error but is reported through the result. The last line shows `reset
    // printing` undoing the changed margins and paper size and turning the "current" range back
    // into all.
    ExpectCleanRun(t_outcome, "1,3-7\n"
                              "2,8-9\n"
                              "all\n"
                              "current\n"
                              "false\n"
                              "true reverse landscape\n"
                              "portrait\n"
                              "[]\n"
                              "file:/tmp/out.ps\n"
                              "preview\n"
                              "72,72,72,72 36,36 612,792\n"
                              "10,20,30,40 5,6 595,842\n"
                              "lpr %s\n"
                              "[]\n"
                              "Ergebnisse 3 long edge 0.5\n"
                              "false true true false\n"
                              "0,0,612,792/0,0,595,842\n"
                              "[]\n"
                              "unknown printer\n"
                              "72,72,72,72 612,792 all\n");
}

TEST(PrintingScript, BadValuesAndSecureModeAreRefused)
{
    // The bad values come before `secureMode` is switched on, so their error numbers come from the
    // checks on the values and not from the refusal to print. Reading `printRanges` after "1,x-3"
    // shows that a list with one bad entry is dropped whole: the valid 1 at its start is not kept.
    // The final read of `printerOutput` does the same for the refused file output.
    Outcome t_outcome = RunScript(StartUp(Caught("set the printerOutput to \"system\"") +
                                          Caught("set the printRanges to \"1,x-3\"") +
                                          "  put the printRanges\n" + Caught("open printing to tiff \"out.tif\"") +
                                          "  set the secureMode to true\n" + Caught("open printing") +
                                          Caught("print this card") +
                                          Caught("set the printerOutput to \"file:/tmp/out.ps\"") +
                                          Caught("set the printCommand to \"touch x\"") +
                                          Caught("get the availablePrinters") + "  put the printerOutput\n" +
                                          "  quit 0\n"));
    // Both bad property values give 438 and the unknown job format 709. In secure mode, opening a
    // job, printing a card and asking for the printers share 684, while the file output gives 679
    // and the print command 681. The last line, "device", is the output setting that the refused
    // change left alone.
    ExpectCleanRun(t_outcome, "438\n"
                              "438\n"
                              "all\n"
                              "709\n"
                              "684\n"
                              "684\n"
                              "679\n"
                              "681\n"
                              "684\n"
                              "device\n");
}

// The engine without a user interface has no printer device: a job fails
// with "printing failed", and closing it leaves the printer idle again. A
// stack prints only while it is open.
TEST(PrintingScript, JobsWithoutADeviceFail)
{
    // The first `print this card` runs before `toplevel`, so it raises an error that `Caught`
    // turns into its number. After that, failures arrive only in the result and the script runs on
    // without a `try`. The anchor, link, bookmark and break are sent into a job that has already
    // failed, to show that they raise no error either. The second `close printing` and the `cancel
    // printing` meet no open job.
    Outcome t_outcome = RunScript(StartUp(Caught("print this card") + "  toplevel this stack\n"
                                          "  print this card\n"
                                          "  put the result\n"
                                          "  open printing\n"
                                          "  put the result\n"
                                          "  print card 1\n"
                                          "  print anchor \"top\" at 0,0\n"
                                          "  print link to url \"https://example.org\" with rect 0,0,10,10\n"
                                          "  print bookmark \"Start\" with level 1 at 0,0 initially closed\n"
                                          "  print break\n"
                                          "  put \"[\" & the printPageNumber & \"]\"\n"
                                          "  close printing\n"
                                          "  put the result\n"
                                          "  close printing\n"
                                          "  put \"[\" & the result & \"]\"\n"
                                          "  cancel printing\n"
                                          "  print 2 cards\n"
                                          "  put the result\n"
                                          "  quit 0\n"));
    // 411 is the card of the stack that is not yet open. The next two lines are the single print
    // and the failed `open printing`. The page number is then 1, not empty as it is outside a job,
    // so the failed job still counts as open, and the break has not advanced it. After the closes
    // and the cancel, `print 2 cards` fails in the same way as the first print did.
    ExpectCleanRun(t_outcome, "411\n"
                              "printing failed\n"
                              "printing failed\n"
                              "[1]\n"
                              "printing failed\n"
                              "[printing failed]\n"
                              "printing failed\n");
}

// Three coloured cards, an anchor, a link and a bookmark go to a PDF of three
// pages (at print scale 2 each card fills a page of its own); the text of a
// field, umlauts and all, is drawn in ink and reads back from it.
TEST(PrintingScript, CardsPrintToAMultiPagePdf)
{
    ScratchFolder t_folder;
    // With an empty folder path the PDF name would become /cards.pdf in the root directory, so the
    // test stops here instead.
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_pdf = t_folder.path + "/cards.pdf";
    // Each `clone this card` makes the copy the current card, so the colour set next belongs to
    // the copy: card 1 stays red, card 2 turns green and card 3 blue. `go card 1` is needed before
    // `print 3 cards`, which counts from the current card. The field is made and filled before the
    // first clone. The stack name "Karten" is looked for again in the PDF's information.
    Outcome t_outcome = RunScriptIn(t_folder.path,
                                    "script \"Karten\"\n" +
                                        StartUp("  toplevel this stack\n"
                                                "  set the printScale to 2\n"
                                                "  set the backgroundColor of this card to \"red\"\n"
                                                "  create field \"Note\"\n"
                                                "  set the textFont of field \"Note\" to \"DejaVu Sans\"\n"
                                                "  put \"Hallo Welt, sch\" & numToCodepoint(246) & \"ne Gr\" & "
                                                "numToCodepoint(252) & numToCodepoint(223) & \"e\" into field "
                                                "\"Note\"\n"
                                                "  clone this card\n"
                                                "  set the backgroundColor of this card to \"green\"\n"
                                                "  clone this card\n"
                                                "  set the backgroundColor of this card to \"blue\"\n"
                                                "  go card 1\n"
                                                "  open printing to PDF \"" +
                                                t_pdf +
                                                "\"\n"
                                                "  put \"[\" & the result & \"]\" && the printerName\n"
                                                "  print anchor \"top\" at 10,10\n"
                                                "  print link to url \"https://example.org\" with rect 10,10,100,30\n"
                                                "  print bookmark \"Erste\" with level 1 at 0,0\n"
                                                "  print 3 cards\n"
                                                "  put the printPageNumber\n"
                                                "  close printing\n"
                                                "  put \"[\" & the result & \"]\"\n"
                                                "  put \"[\" & the printerName & \"]\"\n"
                                                "  quit 0\n"),
                                    nullptr, "cards.kwxs", {"-u"});
    // While the job is open the printer is named PDF, and after closing the name is empty again.
    // The page number is read before `close printing`, when the third card has just been placed on
    // page 3.
    ExpectCleanRun(t_outcome, "[] PDF\n"
                              "3\n"
                              "[]\n"
                              "[]\n");
    // The path is quoted for the shell. The search below relies on the column spacing of
    // `pdfinfo`, so the blanks in the "Pages:" text are part of the match.
    std::string t_info = CommandOutput("pdfinfo '" + t_pdf + "'");
    EXPECT_NE(t_info.find("Pages:           3"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Karten"), std::string::npos) << t_info;
    // The page colours prove the order of the cards as well as their backgrounds. The engine's
    // "green" is the full 0,255,0 and not the darker 0,128,0 that CSS gives that name.
    EXPECT_EQ(MainColourOfPage(t_pdf, 1), "255,0,0");
    EXPECT_EQ(MainColourOfPage(t_pdf, 2), "0,255,0");
    EXPECT_EQ(MainColourOfPage(t_pdf, 3), "0,0,255");
    // The field wraps after the comma.
    std::string t_text = TextOf(t_pdf);
    // The three escapes are codepoints 246, 252 and 223, the ones the script passed to
    // `numToCodepoint`, so the text must survive the way from field to PDF and back unchanged.
    EXPECT_NE(t_text.find("Hallo Welt,\nsch\u00f6ne Gr\u00fc\u00dfe"), std::string::npos) << t_text;
    EXPECT_GT(DarkPixelsOfPage(t_pdf, 1), 20);
}

}  // namespace

namespace
{

// Each malformed print statement, set as a handler's second line, puts its
// parse error at that line on the error list (an error of the expression
// it expected may come before it); the forms that parse leave no errors.
TEST(PrintingScript, MalformedPrintStatementsGiveTheirParseErrors)
{
    // The statements are only compiled, never run, so `tName`, `tUrl` and `tState` need no values.
    // Of the 34 rows, 22 carry an error number and 12 must parse. The order of the rows is the
    // order of the output lines.
    const struct
    {
        const char *statement;
        const char *error;  // empty when the statement parses
    } t_cases[] = {
        {"print anchor", "486"},
        {"print anchor tName", "487"},
        {"print anchor tName at", "488"},
        {"print link tName", "489"},
        {"print link to", "490"},
        {"print link to url tUrl", "491"},
        {"print link to url tUrl with 1,2,3,4", "491"},
        {"print link to anchor tName with rect", "492"},
        {"print bookmark", "499"},
        {"print bookmark tName with 2", "500"},
        {"print bookmark tName with level", "501"},
        {"print bookmark tName at", "502"},
        {"print unicode tName", "503"},
        {"print bookmark tName initially", "504"},
        {"print all", "285"},
        {"print marked stack", "285"},
        {"print +", "285"},
        {"print card 1 from", "286"},
        {"print card 1 from 0,0", "288"},
        {"print card 1 from 0,0 to", "289"},
        {"print card 1 into", "287"},
        {"print 2 cards from 0,0 to", "289"},
        {"print", ""},
        {"print break", ""},
        {"print page break", ""},
        {"print all cards", ""},
        {"print this stack", ""},
        {"print marked cards of this stack into rect 0,0,100,100", ""},
        {"print card 1 from 0,0 to 10,10 into 0,0,20,20", ""},
        {"print 2 cards", ""},
        {"print anchor tName at 1,2", ""},
        {"print link to url tUrl with rectangle 1,2,3,4", ""},
        {"print unicode bookmark tName with level 2 at 0,0 initially closed", ""},
        {"print bookmark tName initially tState", ""},
    };
    // Both strings grow together, one output line per row, so a single run of the engine covers
    // the whole table and the two can be compared as a whole.
    std::string t_body;
    std::string t_expected;
    for (const auto &t_case : t_cases)
    {
        // The handler is three lines long with the statement on the second, as in "on x", "print
        // all", "end x". `LinesExpression` turns that text into one script expression that yields
        // it again, line breaks included. Each pass replaces the card's script set by the pass
        // before.
        t_body += "  set the script of this card to " +
                  script_run::LinesExpression(std::string("on x\n") + t_case.statement + "\nend x") + "\n";
        // An empty literal marks a form that parses; for it the result must be exactly empty,
        // which the brackets show.
        if (*t_case.error == '\0')
        {
            t_body += "  put \"[\" & the result & \"]\"\n";
            t_expected += "[]\n";
        }
        else
        {
            t_body += "  put \"" + std::string(t_case.error) + "\" && ((return & the result) contains (return & \"" +
                      t_case.error + ",2,\"))\n";
            t_expected += std::string(t_case.error) + " true\n";
        }
    }
    Outcome t_outcome = RunScript(StartUp(t_body + "  quit 0\n"));
    // On a mismatch the engine's error output is shown too, since a script that stops early would
    // only leave a shorter output.
    EXPECT_EQ(t_outcome.out, t_expected) << t_outcome.error;
    EXPECT_EQ(t_outcome.status, 0);
    // Headless, each script that does not parse is reported once.
    size_t t_reports = 0;
    // The search resumes one character after each hit. Without the increment the same report would
    // be found for ever.
    for (size_t t_at = 0; (t_at = t_outcome.error.find("Script parsing error at line 2", t_at)) != std::string::npos;
         t_at++)
        t_reports++;
    // 22 is the number of rows with an error number, so adding or removing such a row means
    // changing this count. A report for a form that should parse would push it over.
    EXPECT_EQ(t_reports, size_t(22)) << t_outcome.error;
}

}  // namespace
