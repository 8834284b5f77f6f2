// Scripts that create fields, put text into them and read it back, across
// cards, with shared text, and through a saved stack file.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace script_run;

// Reads a file whole, so that the two save tests can compare stack files byte for byte. A file
// that cannot be opened gives an empty string, not an error. Two missing files would therefore
// compare equal, which is why the callers first check that the first file's bytes are not empty.
std::string FileBytes(const std::string &path)
{
    // Binary mode keeps line ends as they are stored; a translated byte could hide a difference
    // between two saves.
    std::ifstream t_stream(path, std::ios::binary);
    // Stream buffer iterators take the raw bytes. Formatted reading with >> would skip white
    // space, and zero bytes are kept too.
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

// Follows one field through its ways of being written: into, after, before, and through its text
// property. Reading goes by name, by number and by line.
TEST(FieldsScript, PutIntoAFieldAndReadItBack)
{
    Outcome t_outcome = RunScript("script \"Fields\"\n" +
                                  StartUp("  create field \"notes\"\n"
                                          "  put the short name of it\n"
                                          "  put \"hello\" & return & \"world\" into field 1\n"
                                          "  put field 1\n"
                                          "  put the number of lines of field \"notes\"\n"
                                          "  put \"!\" after field 1\n"
                                          "  put \">\" before field 1\n"
                                          "  put line 2 of field 1\n"
                                          "  set the text of field 1 to \"plain\"\n"
                                          "  put the text of field 1\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "notes\n"
                              "hello\n"
                              "world\n"
                              "2\n"
                              "world!\n"
                              "plain\n");
}

// The group is made on card 1 and takes its background behavior before card "two" is created, so
// that the new card shows the same field "f".
TEST(FieldsScript, BackgroundFieldsKeepATextPerCardUnlessShared)
{
    // Card 2 has to start out empty although card 1 already holds "first". The sharedText is set
    // while card 2 is current, so "second" is the text that both cards show from then on. Putting
    // "both" on card 1 and reading it on card 2 shows that a write goes through as well.
    Outcome t_outcome = RunScript("script \"Bg\"\n" +
                                  StartUp("  create group \"bg\"\n"
                                          "  create field \"f\" in group \"bg\"\n"
                                          "  set the backgroundBehavior of group \"bg\" to true\n"
                                          "  create card \"two\"\n"
                                          "  go card 1\n"
                                          "  put \"first\" into field \"f\"\n"
                                          "  go next card\n"
                                          "  put field \"f\" is empty\n"
                                          "  put \"second\" into field \"f\"\n"
                                          "  go card 1\n"
                                          "  put field \"f\"\n"
                                          "  go next card\n"
                                          "  put field \"f\"\n"
                                          "  set the sharedText of field \"f\" to true\n"
                                          "  put field \"f\"\n"
                                          "  go card 1\n"
                                          "  put field \"f\"\n"
                                          "  put \"both\" into field \"f\"\n"
                                          "  go next card\n"
                                          "  put field \"f\"\n"
                                          "  quit 0\n"));
    // The first "second" is card 2's own text, the next is read on the same card after sharing,
    // and the last comes from card 1, where "first" no longer shows.
    ExpectCleanRun(t_outcome, "true\n"
                              "first\n"
                              "second\n"
                              "second\n"
                              "second\n"
                              "both\n");
}

// One script builds and saves the stack, another opens that file, reads the texts back and saves
// under a second name. Comparing the two files finds whatever is lost or changed on the way
// through reading and writing.
TEST(FieldsScript, AStackWithFieldsSavesReadsAndSavesTheSameBytes)
{
    ScratchFolder t_folder;
    // ASSERT ends the test here. With an empty path the names below would become "/keep.kwx" and
    // "/again.kwx", at the root of the file system.
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_first = t_folder.path + "/keep.kwx";
    std::string t_second = t_folder.path + "/again.kwx";
    // Field "f" gets a different text on each card, one of them with two lines, while "shared" is
    // made on card 2 and holds one shared text. The tab stops are given as 20,10, the second
    // smaller than the first, to cover how such a list reads back.
    Outcome t_save = RunScriptIn(t_folder.path,
                                 "script \"Save\"\n" +
                                     StartUp("  create stack \"Keep\"\n"
                                             "  set the defaultStack to \"Keep\"\n"
                                             "  create group \"bg\"\n"
                                             "  create field \"f\" in group \"bg\"\n"
                                             "  set the backgroundBehavior of group \"bg\" to true\n"
                                             "  create card \"two\"\n"
                                             "  go card 1 of stack \"Keep\"\n"
                                             "  put \"first\" & return & \"line two\" into field \"f\"\n"
                                             "  go card 2 of stack \"Keep\"\n"
                                             "  put \"second\" into field \"f\"\n"
                                             "  create field \"shared\"\n"
                                             "  set the sharedText of field \"shared\" to true\n"
                                             "  set the tabStops of field \"shared\" to \"20,10\"\n"
                                             "  put \"all\" into field \"shared\"\n"
                                             "  save stack \"Keep\" as \"" + t_first + "\"\n"
                                             "  put the result\n"
                                             "  quit 0\n"),
                                 nullptr, "save.kwxs");
    // The one blank line is the result printed after the save; a message there would mean that the
    // save had failed.
    ExpectCleanRun(t_save, "\n");
    // The texts are read before the second save, so a wrong text shows in the output and a
    // difference in the file format shows in the bytes.
    Outcome t_load = RunScriptIn(t_folder.path,
                                 "script \"Load\"\n" +
                                     StartUp("  go stack \"" + t_first + "\"\n"
                                             "  set the defaultStack to \"Keep\"\n"
                                             "  go card 1 of stack \"Keep\"\n"
                                             "  put field \"f\"\n"
                                             "  go card 2 of stack \"Keep\"\n"
                                             "  put field \"f\"\n"
                                             "  put field \"shared\"\n"
                                             "  put the tabStops of field \"shared\"\n"
                                             "  save stack \"Keep\" as \"" + t_second + "\"\n"
                                             "  quit 0\n"),
                                 nullptr, "load.kwxs");
    // The tab stop 10 is not beyond the 20 before it and counts as a distance from it: 20 + 10 =
    // 30.
    ExpectCleanRun(t_load, "first\n"
                           "line two\n"
                           "second\n"
                           "all\n"
                           "20,30\n");
    std::string t_bytes = FileBytes(t_first);
    // Without this check two files that are both missing or empty would pass the comparison below.
    EXPECT_FALSE(t_bytes.empty());
    EXPECT_EQ(FileBytes(t_second), t_bytes);
}

// Per-card background texts, styled runs, lists and scrollbars: the stack
// opens with its fields laid out, and a save gives the bytes it was read
// from.
TEST(FieldsScript, StyledListsAndScrollbarsOpenLaidOutAndSaveTheSameBytes)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_first = t_folder.path + "/styled.kwx";
    std::string t_second = t_folder.path + "/again.kwx";
    // Field "f" has styled runs on card 1 and a numbered list on card 2. Field "long" is 60 pixels
    // high (100 to 160) and gets 30 lines, far more than fit, with both scrollbars on.
    Outcome t_save = RunScriptIn(
        t_folder.path,
        "script \"Save\"\n" +
            StartUp("  create stack \"Keep\"\n"
                    "  set the defaultStack to \"Keep\"\n"
                    "  create group \"bg\"\n"
                    "  create field \"f\" in group \"bg\"\n"
                    "  set the backgroundBehavior of group \"bg\" to true\n"
                    "  create card \"two\"\n"
                    "  go card 1 of stack \"Keep\"\n"
                    "  set the htmlText of field \"f\" to \"<p>plain <b>bold</b> <i>slanted</i></p>\"\n"
                    "  go card 2 of stack \"Keep\"\n"
                    "  set the htmlText of field \"f\" to \"<ol><li>one</li><li>two</li></ol>\"\n"
                    "  create field \"long\"\n"
                    "  set the rect of field \"long\" to 10,100,200,160\n"
                    "  set the vScrollbar of field \"long\" to true\n"
                    "  set the hScrollbar of field \"long\" to true\n"
                    "  repeat with i = 1 to 30\n"
                    "    put \"line\" && i & return after t\n"
                    "  end repeat\n"
                    "  put t into field \"long\"\n"
                    "  save stack \"Keep\" as \"" + t_first + "\"\n"
                    "  put the result\n"
                    "  quit 0\n"),
        nullptr, "save.kwxs");
    ExpectCleanRun(t_save, "\n");
    // Asking for the formattedHeight needs the text laid out, so the fields are measured after
    // loading and before the second save. The bytes must come out the same even so.
    Outcome t_load = RunScriptIn(
        t_folder.path,
        "script \"Load\"\n" +
            StartUp("  go stack \"" + t_first + "\"\n"
                    "  set the defaultStack to \"Keep\"\n"
                    "  go card 1 of stack \"Keep\"\n"
                    "  put \"<b>bold</b>\" is in the htmlText of field \"f\"\n"
                    "  put the text of field \"f\"\n"
                    "  put the formattedHeight of field \"f\" > 0\n"
                    "  go card 2 of stack \"Keep\"\n"
                    "  put the plainText of field \"f\"\n"
                    "  put the formattedHeight of field \"long\" > the height of field \"long\"\n"
                    "  put the vScrollbar of field \"long\" && the hScrollbar of field \"long\"\n"
                    "  save stack \"Keep\" as \"" + t_second + "\"\n"
                    "  put the result\n"
                    "  quit 0\n"),
        nullptr, "load.kwxs");
    // The text drops the styles, while the plainText of the list carries the numbers "1." and "2."
    // with a tab, which the htmlText did not spell out. The blank line at the end is the empty
    // result of the second save.
    ExpectCleanRun(t_load, "true\n"
                           "plain bold slanted\n"
                           "true\n"
                           "1.\tone\n"
                           "2.\ttwo\n"
                           "true\n"
                           "true true\n"
                           "\n");
    std::string t_bytes = FileBytes(t_first);
    EXPECT_FALSE(t_bytes.empty());
    // A second save that wrote nothing would read as an empty string here and differ from the
    // first file.
    EXPECT_EQ(FileBytes(t_second), t_bytes);
}

}  // namespace
