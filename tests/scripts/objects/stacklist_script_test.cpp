// Whole scripts that follow the list of open stacks through start-up, going
// to other stacks and closing them, and that show, hide and move objects and
// flip through cards, headless.

#include "tests/support/script-run-support.h"

#include <fstream>
#include <string>

namespace
{

using namespace script_run;

void WriteFile(const std::string &path, const std::string &text)
{
    std::ofstream t_file(path);
    t_file << text;
}

TEST(StackListScript, OpenStacksFollowStartUpGoAndClose)
{
    // The main stack opens once "startUp" is done; a stack gone to joins at
    // the front and leaves on close, and the top stack follows.
    ScratchFolder t_folder;
    ASSERT_FALSE(t_folder.path.empty());
    WriteFile(t_folder.path + "/other.kwxs", "script \"Other\"\n"
                                             "on openStack\n"
                                             "  put \"other opens:\" && the openStacks\n"
                                             "end openStack\n");
    std::string t_script = "script \"Main\"\n" +
                           StartUp("  put \"startUp: [\" & the openStacks & \"] [\" & the topStack & \"] [\""
                                   " & the stacks & \"]\"\n") +
                           "on openStack\n"
                           "  put \"openStack:\" && the openStacks && (the topStack is the long name of this stack)"
                           " && (the stacks is the filename of this stack)\n"
                           "  send \"later\" to me in 0 seconds\n"
                           "end openStack\n"
                           "on later\n"
                           "  go stack \"" + t_folder.path + "/other.kwxs\"\n"
                           "  put \"went:\" && the openStacks && the short name of the topStack\n"
                           "  put \"files:\" && (the stacks is the filename of stack \"Other\" & return"
                           " & the filename of stack \"Main\")\n"
                           "  close stack \"Other\"\n"
                           "  put \"closed:\" && the openStacks && the short name of the topStack\n"
                           "  create stack \"Sub\" in stack \"Main\"\n"
                           "  go stack \"Sub\"\n"
                           "  put \"sub:\" && the openStacks && the short name of the topStack\n"
                           "  close stack \"Sub\"\n"
                           "  put \"sub closed:\" && the openStacks\n"
                           "  quit\n"
                           "end later\n";
    Outcome t_run = RunScriptIn(t_folder.path, t_script);
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "startUp: [] [] []\n"
                         "openStack: Main true true\n"
                         "other opens: Other\nMain\n"
                         "went: Other\nMain Other\n"
                         "files: true\n"
                         "closed: Main Main\n"
                         "sub: Sub\nMain Sub\n"
                         "sub closed: Main\n");
}

TEST(StackListScript, TheProgramEndsWhenTheLastOpenStackCloses)
{
    // With the main stack closed its open substack keeps the program running;
    // closing that one too empties the list, and "shutDown" ends it.
    std::string t_script = "script \"Main\"\n" + StartUp("  send \"later\" to me in 0 seconds\n") +
                           "on later\n"
                           "  create stack \"Sub\" in stack \"Main\"\n"
                           "  go stack \"Sub\"\n"
                           "  close stack \"Main\"\n"
                           "  put \"main closed:\" && the openStacks\n"
                           "  send \"closeSub\" to me in 0 seconds\n"
                           "end later\n"
                           "on closeSub\n"
                           "  put \"still running:\" && the openStacks\n"
                           "  close stack \"Sub\"\n"
                           "end closeSub\n"
                           "on shutDown\n"
                           "  put \"shutDown: [\" & the openStacks & \"]\"\n"
                           "end shutDown\n";
    Outcome t_run = RunScript(t_script);
    EXPECT_FALSE(t_run.timed_out);
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "main closed: Sub\n"
                         "still running: Sub\n"
                         "shutDown: []\n");
}

TEST(StackListScript, ShowHideAndMoveAGroup)
{
    std::string t_body = "  go to card 1\n"
                         "  create group \"G\"\n"
                         "  set the rect of group \"G\" to 10,10,50,50\n"
                         "  hide group \"G\"\n"
                         "  put \"hidden\" && the visible of group \"G\"\n"
                         "  show group \"G\" at 100,100\n"
                         "  put \"shown\" && the visible of group \"G\" && the location of group \"G\"\n"
                         "  move group \"G\" to \"10,10\" & return & \"40,40\" & return & \"60,30\"\n"
                         "  put \"along\" && the location of group \"G\"\n"
                         "  move group \"G\" rel 5,5\n"
                         "  put \"rel\" && the location of group \"G\"\n"
                         "  move group \"G\" to 7,7\n"
                         "  put \"to\" && the location of group \"G\"\n"
                         "  move group \"G\" from 0,0 to 20,20 in 10 milliseconds\n"
                         "  put \"between\" && the location of group \"G\"\n"
                         "  move group \"G\" to empty\n"
                         "  put \"nowhere\" && the location of group \"G\"\n"
                         // Headless, effects are queued and dropped.
                         "  hide group \"G\" with visual effect dissolve\n"
                         "  put \"effect\" && the visible of group \"G\"\n"
                         "  show group \"G\" at 30,30 with visual effect wipe left\n"
                         "  put \"effect\" && the visible of group \"G\" && the location of group \"G\"\n"
                         "  lock screen\n"
                         "  hide group \"G\" with visual effect dissolve\n"
                         "  put \"locked\" && the visible of group \"G\"\n"
                         "  show group \"G\" at 5,5 with visual effect dissolve\n"
                         "  put \"locked\" && the visible of group \"G\" && the location of group \"G\"\n"
                         "  unlock screen\n"
                         "  hide groups\n"
                         "  show groups\n"
                         "  try\n"
                         "    move group \"G\" to \"x\"\n"
                         "  catch tError\n"
                         "    put \"points\" && item 1 of tError\n"
                         "  end try\n"
                         "  try\n"
                         "    show group \"G\" at \"x\"\n"
                         "  catch tError\n"
                         "    put \"location\" && item 1 of tError\n"
                         "  end try\n"
                         "  quit\n";
    Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "hidden false\n"
                         "shown true 100,100\n"
                         "along 60,30\n"
                         "rel 65,35\n"
                         "to 7,7\n"
                         "between 20,20\n"
                         "nowhere 20,20\n"
                         "effect false\n"
                         "effect true 30,30\n"
                         "locked false\n"
                         "locked true 5,5\n"
                         "points 329\n"
                         "location 546\n");
}

TEST(StackListScript, FlippingThroughCards)
{
    // Each card reached prints its number as it opens.
    std::string t_body = "  create card \"two\"\n"
                         "  create card \"three\"\n"
                         "  repeat with i = 1 to 3\n"
                         "    set the script of card i to \"on openCard\" & return & \"put \" & quote & \"open \" & i"
                         " & quote & return & \"end openCard\"\n"
                         "  end repeat\n"
                         "  go to card 1\n"
                         "  mark card 3\n"
                         "  put \"-- marked\"\n"
                         "  show marked cards\n"
                         "  put \"-- all\"\n"
                         "  show all cards\n"
                         "  put \"-- four\"\n"
                         "  show 4 cards\n"
                         "  put \"-- none\"\n"
                         "  show 0 cards\n"
                         "  put \"at\" && the number of this card\n"
                         "  quit\n";
    Outcome t_run = RunScript(StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "open 1\n"
                         "-- marked\nopen 3\n"
                         "-- all\nopen 1\nopen 2\nopen 3\n"
                         "-- four\nopen 1\nopen 2\nopen 3\nopen 1\n"
                         "-- none\n"
                         "at 1\n");
}

TEST(StackListScript, MenuBarTaskBarAndMessageBoxHeadless)
{
    // The bars have nothing to do headless; the message box is whatever
    // stack is named "Message Box", opened as a palette and closed again.
    std::string t_body = "  go to card 1\n"
                         "  hide menubar\n"
                         "  show menubar\n"
                         "  hide taskbar\n"
                         "  show taskbar\n"
                         "  put \"bars [\" & the result & \"]\"\n"
                         "  show message box\n"
                         "  hide message box\n"
                         "  put \"no box:\" && the openStacks\n"
                         "  create stack \"Message Box\" in stack \"Main\"\n"
                         "  show message box\n"
                         "  put \"box:\" && the openStacks && the mode of stack \"Message Box\"\n"
                         "  hide message box\n"
                         "  put \"hidden:\" && the openStacks\n"
                         "  quit\n";
    Outcome t_run = RunScript("script \"Main\"\n" + StartUp(t_body));
    EXPECT_EQ(t_run.status, 0) << t_run.error;
    EXPECT_EQ(t_run.out, "bars []\n"
                         "no box: Main\n"
                         "box: Message Box\nMain 4\n"
                         "hidden: Main\n");
}

}  // namespace
