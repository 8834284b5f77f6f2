// The selection functions of a menu button describe its chosen item.
#include "tests/support/script-run-support.h"

namespace
{

using script_run::Outcome;
using script_run::RunScriptIn;
using script_run::ScratchFolder;
using script_run::StartUp;

// Button "X" is created first so that "O" is button 2, and the number in the answers shows that
// the right button was found. The first read comes before menuHistory is set and finds item 1
// chosen.
TEST(OptionMenuScript, SelectedChunkLineAndText)
{
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    Outcome t_outcome = RunScriptIn(
        t_folder.path, "script \"Main\"\n" +
                           StartUp("  create button \"X\"\n"
                                   "  create button \"O\"\n"
                                   "  set the style of it to \"menu\"\n"
                                   "  set the menuMode of it to \"option\"\n"
                                   "  set the text of it to \"abc\" & return & return & \"de\"\n"
                                   "  put the selectedChunk of button \"O\" & \"|\" & the selectedLine of button \"O\""
                                   " & \"|\" & the selectedText of button \"O\"\n"
                                   "  set the menuHistory of button \"O\" to 3\n"
                                   "  put the selectedChunk of button \"O\" && the selectedText of button \"O\"\n"
                                   "  quit 0\n"));
    EXPECT_EQ(t_outcome.error, "");
    EXPECT_EQ(t_outcome.out, "char 1 to 3 of button 2|line 1 of button 2|abc\n"
                             "char 6 to 7 of button 2 de\n");
    EXPECT_EQ(t_outcome.status, 0);
}

}  // namespace
