// Stacks holding an EPS object, a colour palette and a magnifier, which
// scripts cannot create: the stack file the unit tests write opens in the
// program, its objects answer scripts, and it saves again unchanged.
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

TEST(EPSPaletteMagnifierScript, TheStackOpensAnswersAndSavesAsItWas)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    const std::string t_stack = std::string(RUNVANE_SOURCE_DIR) + "/fuzz/corpus/stack_file_fuzz/devices-8100";
    const std::string t_again = t_folder.path + "/again.kwx";
    const std::string t_moved = t_folder.path + "/moved.kwx";
    Outcome t_outcome = RunScriptIn(
        t_folder.path,
        "script \"Opener\"\n" +
            StartUp("  go stack \"" + t_stack + "\"\n"
                    "  put the short name of this stack && the number of controls\n"
                    "  put the name of EPS 1 && the rect of EPS \"Poster\" && the id of EPS 1\n"
                    "  put the name of control 2 && the rect of colorPalette \"Colours\"\n"
                    "  put the name of magnifier \"Loupe\" && the rect of magnifier 1 && the layer of magnifier 1\n"
                    "  save this stack as \"" + t_again + "\"\n"
                    "  put \"[\" & the result & \"]\"\n"
                    "  set the rect of EPS 1 to 20,30,120,230\n"
                    "  set the name of magnifier 1 to \"Glass\"\n"
                    "  save this stack as \"" + t_moved + "\"\n"
                    "  put \"[\" & the result & \"]\"\n"
                    "  quit 0\n"),
        nullptr, "save.kwxs");
    ExpectCleanRun(t_outcome, "Devices 3\n"
                              "EPS \"Poster\" 10,10,160,210 1003\n"
                              "colorPalette \"Colours\" 170,10,330,170\n"
                              "control \"Loupe\" 170,180,270,260 3\n"
                              "[]\n[]\n");
    // The program saves at its default version, of which the writer made a
    // seed too.
    const std::string t_seed_7000 = t_stack.substr(0, t_stack.size() - 4) + "7000";
    EXPECT_EQ(FileBytes(t_again), FileBytes(t_seed_7000));

    // What was changed comes back from the file written.
    Outcome t_read = RunScriptIn(t_folder.path,
                                 "script \"Reader\"\n" +
                                     StartUp("  go stack \"" + t_moved + "\"\n"
                                             "  put the rect of EPS \"Poster\" && the name of control 3\n"
                                             "  quit 0\n"),
                                 nullptr, "read.kwxs");
    ExpectCleanRun(t_read, "20,30,120,230 control \"Glass\"\n");
}

}  // namespace
