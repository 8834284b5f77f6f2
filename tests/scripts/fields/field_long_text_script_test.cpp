// Scripts on fields whose text is taller than 16 bits of pixels hold: the
// height they read, how far they scroll, and where selecting the end takes
// them; and on a line wider than that, in a field and as a button's label.

#include "tests/support/script-run-support.h"

namespace
{

using namespace script_run;

// A handler "fill n" that puts n one-line lines into field "f" (a field of
// one fixed line height, 200 pixels tall), and "lh", its line height.
const char kFill[] = "on fill n\n"
                     "  put empty into t\n"
                     "  repeat n - 1\n"
                     "    put \"x\" & return after t\n"
                     "  end repeat\n"
                     "  put \"last\" after t\n"
                     "  put t into field \"f\"\n"
                     "end fill\n"
                     "function lh\n"
                     "  return the effective textHeight of field \"f\"\n"
                     "end lh\n";

std::string Script(const std::string &body)
{
    return "script \"Long\"\n"
           "on openCard\n"
           "  create field \"f\"\n"
           "  set the rect of field \"f\" to 0,0,300,200\n"
           "  set the fixedLineHeight of field \"f\" to true\n" +
           body + "  quit 0\nend openCard\n" + kFill;
}

TEST(FieldLongTextScript, FormattedHeightIsTheTrueHeight)
{
    // Each line adds one line height, far past what 16 bits hold.
    Outcome t_outcome = RunScript(Script("  fill 1000\n"
                                         "  put the formattedHeight of field \"f\" into h1\n"
                                         "  put h1 - 1000 * lh() into tExtra\n"
                                         "  put tExtra >= 0 and tExtra < lh()\n"
                                         "  repeat for each item n in \"3000,100000\"\n"
                                         "    fill n\n"
                                         "    put the formattedHeight of field \"f\" - n * lh() = tExtra\n"
                                         "  end repeat\n"));
    ExpectCleanRun(t_outcome, "true\ntrue\ntrue\n");
}

// "widths(n)": the formattedWidth of field "f" (not wrapping) and of button
// "b" with a line of n letters "m" as their text and label.
const char kWidths[] = "function widths n\n"
                       "  put empty into t\n"
                       "  repeat n\n"
                       "    put \"m\" after t\n"
                       "  end repeat\n"
                       "  put t into field \"f\"\n"
                       "  set the label of button \"b\" to t\n"
                       "  return the formattedWidth of field \"f\" & \",\" & the formattedWidth of button \"b\"\n"
                       "end widths\n";

TEST(FieldLongTextScript, FormattedWidthOfALongLineIsTheTrueWidth)
{
    // Each letter adds its advance: the widths of 100 and 200 letters tell
    // what 1,000 to 6,000 give, far past what 16 bits hold, within a
    // hundredth of a pixel a letter.
    Outcome t_outcome = RunScript(Script("  set the dontWrap of field \"f\" to true\n"
                                         "  create button \"b\"\n"
                                         "  put widths(100) into w1\n"
                                         "  put widths(200) into w2\n"
                                         "  repeat for each item n in \"1000,3000,6000\"\n"
                                         "    put widths(n) into w\n"
                                         "    repeat with i = 1 to 2\n"
                                         "      put item i of w1 + (n - 100) * (item i of w2 - item i of w1) / 100"
                                         " into tExpected\n"
                                         "      put n && (abs(item i of w - tExpected) <= n / 100)\n"
                                         "    end repeat\n"
                                         "  end repeat\n") +
                                  kWidths);
    ExpectCleanRun(t_outcome, "1000 true\n1000 true\n3000 true\n3000 true\n6000 true\n6000 true\n");
}

TEST(FieldLongTextScript, HScrollReachesTheEndOfALongLine)
{
    // Scrolled as far as it goes, the line's end is at the field's right.
    Outcome t_outcome = RunScript(Script("  set the dontWrap of field \"f\" to true\n"
                                         "  create button \"b\"\n"
                                         "  repeat for each item n in \"100,6000\"\n"
                                         "    get widths(n)\n"
                                         "    set the hScroll of field \"f\" to 1000000\n"
                                         "    put n && item 1 of it - the hScroll of field \"f\"\n"
                                         "  end repeat\n") +
                                  kWidths);
    ExpectCleanRun(t_outcome, "100 300\n6000 300\n");
}

TEST(FieldLongTextScript, VScrollSetRightAfterAPutHolds)
{
    // Nothing asks for the height between the put and the scroll.
    struct Case
    {
        const char *lines;
        const char *to;
        const char *read;
        const char *out;
    };
    const Case kCases[] = {
        {"100", "50", "the vScroll of field \"f\"", "50\n"},
        {"100", "7 * lh()", "the vScroll of field \"f\" = 7 * lh()", "true\n"},
        {"3000", "40000", "the vScroll of field \"f\"", "40000\n"},
        // Past the end: the end of the text at the field's bottom.
        {"100", "100000", "the vScroll of field \"f\" = the formattedHeight of field \"f\" - 200", "true\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(std::string(t_case.lines) + " lines to " + t_case.to);
        Outcome t_outcome = RunScript(Script("  fill " + std::string(t_case.lines) + "\n" +
                                             "  set the vScroll of field \"f\" to " + t_case.to + "\n" + "  put " +
                                             t_case.read + "\n"));
        ExpectCleanRun(t_outcome, t_case.out);
    }
}

TEST(FieldLongTextScript, SelectAfterTheTextScrollsToTheEnd)
{
    Outcome t_outcome = RunScript(Script("  fill 100000\n"
                                         "  select after text of field \"f\"\n"
                                         "  put the vScroll of field \"f\" > 100000 * lh() - 200 - lh()\n"
                                         "  put the vScroll of field \"f\" <= the formattedHeight of field \"f\" - 200\n"
                                         "  select before text of field \"f\"\n"
                                         "  put the vScroll of field \"f\"\n"));
    ExpectCleanRun(t_outcome, "true\ntrue\n0\n");
}

// "redRows()": the rows of field "f" (300 by 200) drawn red near its left
// edge, as the snapshot of the field shows them.
const char kRedRows[] = "function redRows\n"
                        "  export snapshot from field \"f\" to tData as raw rgba\n"
                        "  put empty into tRows\n"
                        "  repeat with y = 0 to 199\n"
                        "    repeat with x = 0 to 59\n"
                        "      put (y * 300 + x) * 4 into o\n"
                        "      if byteToNum(byte o + 1 of tData) > 200 and byteToNum(byte o + 2 of tData) < 50"
                        " and byteToNum(byte o + 3 of tData) < 50 then\n"
                        "        put y & \",\" after tRows\n"
                        "        exit repeat\n"
                        "      end if\n"
                        "    end repeat\n"
                        "  end repeat\n"
                        "  return tRows\n"
                        "end redRows\n";

TEST(FieldLongTextScript, ScrolledToTheEndTheLastLineIsDrawnAtTheBottom)
{
    // The last of 100,000 lines, red, is drawn only once scrolled to the
    // end, one line high at the field's bottom, the scroll at the end of its
    // range; an edit of a line far above that keeps its height leaves the
    // scroll and the drawn line where they were; a line near the end is
    // found again by its offset.
    Outcome t_outcome = RunScript(Script("  fill 100000\n"
                                         "  set the backgroundColor of line 100000 of field \"f\" to \"255,0,0\"\n"
                                         "  put redRows() is empty\n"
                                         "  set the vScroll of field \"f\" to the formattedHeight of field \"f\"\n"
                                         "  put the vScroll of field \"f\" = the formattedHeight of field \"f\" - 200\n"
                                         "  put redRows() into tRows\n"
                                         "  put the number of items of tRows = lh()"
                                         " and item -1 of tRows > 200 - 2 * lh()\n"
                                         "  put the vScroll of field \"f\" into tScroll\n"
                                         "  put \"a middle line\" into line 50000 of field \"f\"\n"
                                         "  put the vScroll of field \"f\" = tScroll and redRows() = tRows\n"
                                         "  put line 50000 of field \"f\"\n"
                                         "  select line 99990 of field \"f\"\n"
                                         "  put the selectedLine && the selectedText\n") +
                                  kRedRows);
    ExpectCleanRun(t_outcome, "true\ntrue\ntrue\ntrue\na middle line\nline 99990 of field 1 x\n");
}

}  // namespace
