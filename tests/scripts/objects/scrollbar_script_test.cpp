// Scripts that create scrollbars, set their values and hear their messages,
// run by the program.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace script_run;

// The stack is opened so that its scrollbar is open and sends messages; the
// stack's script prints each message with its value.
const char *const kOpenStackWithHandlers =
    "  create stack \"W\"\n"
    "  go stack \"W\"\n"
    "  put \"on scrollbarDrag p\" & return & \"put \" & quote & \"drag \" & quote & \" & p\" & return & "
    "\"end scrollbarDrag\" & return into tScript\n"
    "  put \"on scrollbarPageInc p\" & return & \"put \" & quote & \"pageInc \" & quote & \" & p\" & return & "
    "\"end scrollbarPageInc\" & return after tScript\n"
    "  set the script of stack \"W\" to tScript\n";

// One scrollbar goes through all the steps, so each expected value depends on the sets before it;
// moving a step changes the numbers that follow.
TEST(ScrollbarScript, ValuesClampAndSendTheirMessages)
{
    // The handlers go into the script of stack "W", which is opened before the scrollbar is
    // created. A message prints while the set that caused it is still running, so its line comes
    // before the output of the next put. The scrollbarPageInc handler is there to show up if a set
    // sent that message too; no "pageInc" line is expected.
    Outcome t_outcome = RunScript("script \"S\"\n" +
                                  StartUp(std::string(kOpenStackWithHandlers) +
                                          "  create scrollbar \"s\"\n"
                                          "  put the style of scrollbar \"s\" && the thumbSize of scrollbar \"s\" && "
                                          "the lineInc of scrollbar \"s\" && the pageInc of scrollbar \"s\"\n"
                                          "  set the thumbPosition of scrollbar \"s\" to 70000\n"
                                          "  put the thumbPosition of scrollbar \"s\"\n"
                                          "  set the thumbSize of scrollbar \"s\" to 1000\n"
                                          "  put the pageInc of scrollbar \"s\" && the lineInc of scrollbar \"s\"\n"
                                          "  set the startValue of scrollbar \"s\" to 10000\n"
                                          "  set the endValue of scrollbar \"s\" to 0\n"
                                          "  set the thumbPosition of scrollbar \"s\" to -10\n"
                                          "  set the lineInc of scrollbar \"s\" to 5\n"
                                          "  put the lineInc of scrollbar \"s\"\n"
                                          "  try\n"
                                          "    set the startValue of scrollbar \"s\" to \"abc\"\n"
                                          "  catch tError\n"
                                          "    put item 1 of line 1 of tError\n"
                                          "  end try\n"
                                          "  set the startValue of scrollbar \"s\" to empty\n"
                                          "  put \"[\" & the startValue of scrollbar \"s\" & \"]\"\n"
                                          "  set the showValue of scrollbar \"s\" to true\n"
                                          "  put the showValue of scrollbar \"s\"\n"
                                          "  set the style of scrollbar \"s\" to \"scale\"\n"
                                          "  set the numberFormat of scrollbar \"s\" to \"0.00\"\n"
                                          "  set the thumbPosition of scrollbar \"s\" to 1.2345\n"
                                          "  put the thumbPosition of scrollbar \"s\"\n"
                                          "  quit 0\n"));
    // The thumb stops one thumbSize short of the end: 65535 - 8192 = 57343 for the request of
    // 70000. A thumbSize of 1000 makes pageInc 1000 and lineInc a sixteenth of it, 62.5. With the
    // range turned round to run from 10000 down to 0, the old 57343 is pulled to 10000, and -10
    // becomes 0 + 1000. A lineInc of 5 then reads as -5, following the direction. showValue stays
    // false in this style, and numberFormat cuts 1.2345 to 1.23 in both message and property.
    ExpectCleanRun(t_outcome, "scrollbar 8192 512 8192\n"
                              "drag 57343\n"
                              "57343\n"
                              "1000 62.5\n"
                              "drag 10000\n"
                              "drag 1000\n"
                              "-5\n"
                              "354\n"
                              "[]\n"
                              "false\n"
                              "drag 1.23\n"
                              "1.23\n");
}

// Gives an empty string when the file cannot be opened, so a caller that compares two files must
// also check that one of them is not empty.
std::string FileBytes(const std::string &path)
{
    // Binary mode keeps line ends from being translated, which would hide a difference between two
    // files on some platforms.
    std::ifstream t_stream(path, std::ios::binary);
    // The stream buffer iterators take every byte; formatted reading would skip white space.
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

// Saving and loading are two runs of the program, so the second knows the stack only from the
// file. It then saves under another name, and the two files must match.
TEST(ScrollbarScript, StackOfScrollbarsSavesAndLoadsByteExact)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_first = t_folder.path + "/bars.kwx";
    std::string t_second = t_folder.path + "/again.kwx";
    // The three scrollbars cover different states: one untouched, one with a reversed range and
    // its own thumb and format, one in the "scale" style with showValue on. The defaultStack is
    // set first so that they are created in "Bars" and not in the script's own stack.
    Outcome t_save = RunScriptIn(t_folder.path,
                                 "script \"Saver\"\n" +
                                     StartUp("  create stack \"Bars\"\n"
                                             "  set the defaultStack to \"Bars\"\n"
                                             "  create scrollbar \"plain\"\n"
                                             "  create scrollbar \"range\"\n"
                                             "  set the startValue of scrollbar \"range\" to 100\n"
                                             "  set the endValue of scrollbar \"range\" to 0\n"
                                             "  set the thumbSize of scrollbar \"range\" to 10\n"
                                             "  set the thumbPosition of scrollbar \"range\" to 40\n"
                                             "  set the numberFormat of scrollbar \"range\" to \"0.0\"\n"
                                             "  create scrollbar \"slider\"\n"
                                             "  set the style of scrollbar \"slider\" to \"scale\"\n"
                                             "  set the showValue of scrollbar \"slider\" to true\n"
                                             "  save stack \"Bars\" as \"" + t_first + "\"\n"
                                             "  put \"[\" & the result & \"]\"\n"
                                             "  quit 0\n"),
                                 nullptr, "save.kwxs");
    // The empty brackets show that save left nothing in the result.
    ExpectCleanRun(t_save, "[]\n");
    // The loader never creates "Bars", so that name has to come from the file. The values show the
    // rounding: a thumbSize of 10 in a range of 100 is 6553.5 of 65535, kept as 6553, which reads
    // back as 9.999237. The lineInc of 10 / 16 = 0.625 is kept as 409 and reads as -0.624094,
    // negative because the range runs down. The position 40 falls on a whole step and comes back
    // exact.
    Outcome t_load = RunScriptIn(t_folder.path,
                                 "script \"Loader\"\n" +
                                     StartUp("  go stack \"" + t_first + "\"\n"
                                             "  put the number of scrollbars\n"
                                             "  put the startValue of scrollbar \"range\" && the endValue of "
                                             "scrollbar \"range\" && the thumbSize of scrollbar \"range\" && the "
                                             "thumbPosition of scrollbar \"range\" && the lineInc of scrollbar "
                                             "\"range\"\n"
                                             "  put the style of scrollbar \"slider\" && the showValue of scrollbar "
                                             "\"slider\"\n"
                                             "  save stack \"Bars\" as \"" + t_second + "\"\n"
                                             "  quit 0\n"),
                                 nullptr, "load.kwxs");
    // Sixteen bits of the range hold the values: they come back close.
    ExpectCleanRun(t_load, "3\n100 0 9.999237 40 -0.624094\nscale true\n");
    std::string t_bytes = FileBytes(t_first);
    // Two unreadable files would both give empty strings and compare equal, so the first must have
    // content.
    EXPECT_FALSE(t_bytes.empty());
    // Equal bytes mean that the rounded values are stable: a second trip through the file does not
    // shift them further.
    EXPECT_EQ(FileBytes(t_second), t_bytes);
}

}  // namespace
