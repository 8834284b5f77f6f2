// Groups that scroll their children with their own scrollbars, run by the
// program: the scrollbar is saved with the group, and an opened group clamps
// its offsets to its content.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <iterator>

namespace
{

using namespace script_run;

std::string FileBytes(const std::string &path)
{
    std::ifstream t_stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(t_stream), std::istreambuf_iterator<char>());
}

TEST(GroupScrollScript, ScrollbarTravelsWithTheGroupAndOffsetsClamp)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    std::string t_files[3] = {t_folder.path + "/a.kwx", t_folder.path + "/b.kwx", t_folder.path + "/c.kwx"};
    Outcome t_make = RunScriptIn(t_folder.path,
                                 "script \"Maker\"\n" +
                                     StartUp("  create stack \"W\"\n"
                                             "  set the defaultStack to \"W\"\n"
                                             "  create group \"box\"\n"
                                             "  create graphic \"tall\" in group \"box\"\n"
                                             "  set the lockLocation of group \"box\" to true\n"
                                             "  set the vScrollbar of group \"box\" to true\n"
                                             "  put the vScrollbar of group \"box\"\n"
                                             "  save stack \"W\" as \"" + t_files[0] + "\"\n"
                                             "  quit 0\n"),
                                 nullptr, "make.kwxs");
    ExpectCleanRun(t_make, "true\n");
    // Opened again the group derives its offsets; the first save after that
    // is the stable form.
    for (int i = 0; i < 2; i++)
    {
        Outcome t_again = RunScriptIn(t_folder.path,
                                      "script \"Again\"\n" +
                                          StartUp("  go stack \"" + t_files[i] + "\"\n"
                                                  "  put the vScrollbar of group \"box\" && the number of scrollbars\n"
                                                  "  save stack \"W\" as \"" + t_files[i + 1] + "\"\n"
                                                  "  quit 0\n"),
                                      nullptr, "again.kwxs");
        ExpectCleanRun(t_again, "true 0\n");
    }
    EXPECT_FALSE(FileBytes(t_files[1]).empty());
    EXPECT_EQ(FileBytes(t_files[2]), FileBytes(t_files[1]));

    Outcome t_scroll = RunScriptIn(t_folder.path,
                                   "script \"Scroll\"\n" +
                                       StartUp("  go stack \"" + t_files[2] + "\"\n"
                                               "  set the vScroll of group \"box\" to 1000\n"
                                               "  put the vScroll of group \"box\"\n"
                                               "  set the vScroll of group \"box\" to -5\n"
                                               "  put the vScroll of group \"box\"\n"
                                               "  quit 0\n"),
                                   nullptr, "scroll.kwxs");
    // The graphic is shorter than the view: there is nothing to scroll.
    ExpectCleanRun(t_scroll, "0\n0\n");
}

// A button dragged with the pointer tool past the right of a group that
// keeps its rectangle scrolls the group toward the pointer: half the
// distance beyond the view at the last step.
TEST(GroupScrollScript, AChildDraggedOutOfTheViewScrollsItsGroup)
{
    Outcome t_outcome = RunScript("script \"Dragger\"\n" +
                                  StartUp("  create stack \"Drag\"\n"
                                          "  set the defaultStack to \"Drag\"\n"
                                          "  set the rect of stack \"Drag\" to 100,100,500,400\n"
                                          "  create button \"a\"\n"
                                          "  set the rect of button \"a\" to 10,10,70,30\n"
                                          "  create button \"b\"\n"
                                          "  set the rect of button \"b\" to 400,300,460,320\n"
                                          "  group button \"a\" and button \"b\"\n"
                                          "  set the name of last group to \"g\"\n"
                                          "  set the lockLocation of group \"g\" to true\n"
                                          "  set the rect of group \"g\" to 0,0,200,150\n"
                                          "  set the boundingRect of group \"g\" to 0,0,500,400\n"
                                          "  put the rect of button \"a\" && the hScroll of group \"g\"\n"
                                          "  set the selectGroupedControls to true\n"
                                          "  choose pointer tool\n"
                                          // Pressed away from the button's handles, so that it moves.
                                          "  drag from 12,14 to 260,14\n"
                                          "  put the rect of button \"a\" && the hScroll of group \"g\" && "
                                          "the vScroll of group \"g\"\n"
                                          "  quit 0\n"));
    ExpectCleanRun(t_outcome, "4,4,64,24 0\n222,4,282,24 30 0\n");
}

}  // namespace
