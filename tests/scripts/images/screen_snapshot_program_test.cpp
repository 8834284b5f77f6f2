// The program reading the screen through the driver's snapshot: the
// mouseColor over a red card on a private X server is the card's red, and
// the card's window exported and imported as pictures shows it too.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using script_run::CommandOutput;
using script_run::ScratchFolder;

TEST(ScreenSnapshotProgram, TheMouseColorIsReadFromTheScreen)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(t_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   std::string("on openStack\n") + kAnnounceLine +
                                       "end openStack\n"
                                       "on mouseMove\n"
                                       "  write \"colour \" & the mouseColor & return to stdout\n"
                                       "end mouseMove\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Each move is answered; the card is red once its window is painted.
    std::string t_colour;
    for (int i = 0; i < 50 && t_colour != "255,0,0" && t_run.timeLeft(); i++)
    {
        (void)CommandOutput("DISPLAY=" + t_server.display() + " xdotool mousemove --window " + t_window + " " +
                            std::to_string(20 + i) + " 40 2>&1");
        t_colour = t_run.awaitLine("colour ").value_or("");
    }
    EXPECT_EQ(t_colour, "255,0,0");
}

// The screen under a green card's window exported as PNG, the card drawn
// into a snapshot, and a rectangle of the window imported: the pictures are
// green once the window is painted. The script looks again until it sees green or gives up.
TEST(ScreenSnapshotProgram, TheCardsWindowIsExportedAndImported)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file =
        MakeStack(t_folder.path, stack_scripts::kSnapshotSetup,
                  stack_scripts::SnapshotScript("  export snapshot from this card to tPng as png\n"
                                                "  set the text of image \"probe\" to tPng\n"
                                                "  write \"card \" & probe(the long id of image \"probe\") & return to stdout\n"));
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("exported "), "0,255,0 160x120");
    EXPECT_EQ(t_run.awaitLine("card "), "0,255,0 160x120");
    EXPECT_EQ(t_run.awaitLine("imported "), "0,255,0 30x10");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

// Without a rectangle the snapshot is the area the user drags out: a drag
// over a blue card gives a blue picture of the dragged size. A press that
// comes before the pointer is grabbed reaches the program's own window, so
// the drag is sent again only when no picture came of it.
TEST(ScreenSnapshotProgram, ADraggedAreaIsImported)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(t_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,260,220\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"0,0,255\"\n",
                                   "on openStack\n"
                                   "  send \"pickArea\" to me in 100 milliseconds\n"
                                   "end openStack\n"
                                   "on pickArea\n"
                                   "  write \"choosing\" & return to stdout\n"
                                   "  import snapshot\n"
                                   "  put the imageData of it into tData\n"
                                   "  write \"imported \" & byteToNum(byte 2 of tData) & \",\" & byteToNum(byte 3 of tData) & "
                                   "\",\" & byteToNum(byte 4 of tData) && the width of it & \"x\" & the height of it & "
                                   "return to stdout\n"
                                   "  quit 0\n"
                                   "end pickArea\n");
    DesktopRun t_run(t_file);
    ASSERT_TRUE(t_run.awaitLine("choosing").has_value());
    std::optional<std::string> t_imported;
    for (int i = 0; i < 5 && !t_imported.has_value() && t_run.timeLeft(); i++)
    {
        (void)CommandOutput("DISPLAY=" + t_server.display() +
                            " xdotool mousemove 150 150 mousedown 1 mousemove 170 160 mousemove 190 170 mouseup 1 2>&1");
        t_imported = t_run.awaitLineWithin("imported ", 3);
    }
    EXPECT_EQ(t_imported.value_or(""), "0,0,255 40x20");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

// A click instead of a drag takes the window under it: the stack's whole
// window, whatever the click's place in it.
TEST(ScreenSnapshotProgram, AClickImportsTheWindowUnderIt)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(t_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,260,220\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"0,255,0\"\n",
                                   "on openStack\n"
                                   "  send \"pickWindow\" to me in 100 milliseconds\n"
                                   "end openStack\n"
                                   "on pickWindow\n"
                                   "  write \"choosing\" & return to stdout\n"
                                   "  import snapshot\n"
                                   "  put the imageData of it into tData\n"
                                   "  write \"imported \" & byteToNum(byte 2 of tData) & \",\" & byteToNum(byte 3 of tData) & "
                                   "\",\" & byteToNum(byte 4 of tData) && the width of it & \"x\" & the height of it & "
                                   "return to stdout\n"
                                   "  quit 0\n"
                                   "end pickWindow\n");
    DesktopRun t_run(t_file);
    ASSERT_TRUE(t_run.awaitLine("choosing").has_value());
    std::optional<std::string> t_imported;
    for (int i = 0; i < 5 && !t_imported.has_value() && t_run.timeLeft(); i++)
    {
        (void)CommandOutput("DISPLAY=" + t_server.display() +
                            " xdotool mousemove 190 170 mousedown 1 mousemove 191 171 mouseup 1 2>&1");
        t_imported = t_run.awaitLineWithin("imported ", 3);
    }
    EXPECT_EQ(t_imported.value_or(""), "0,255,0 160x120");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

// A window on a display named by the script is read through a connection
// of its own: here the program's display by its name, and a display that
// cannot be opened gives no picture.
TEST(ScreenSnapshotProgram, AWindowOfANamedDisplayIsImported)
{
    testsupport::XvfbServer t_server{24, 640, 480};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(
        t_folder.path,
        "  set the rect of stack \"Quiz\" to 100,100,260,220\n"
        "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,255\"\n",
        "on openStack\n"
        "  send \"look 1\" to me in 50 milliseconds\n"
        "end openStack\n"
        "on look pTry\n"
        "  import snapshot from rect 10,20,40,30 of window (the windowId of this stack) of display \"" +
            t_server.display() +
            "\"\n"
            "  put the imageData of it into tData\n"
            "  put byteToNum(byte 2 of tData) & \",\" & byteToNum(byte 3 of tData) & \",\" & byteToNum(byte 4 of tData) "
            "&& the width of it & \"x\" & the height of it into tSeen\n"
            "  delete it\n"
            "  if word 1 of tSeen is not \"255,0,255\" and pTry < 200 then\n"
            "    send \"look\" && pTry + 1 to me in 50 milliseconds\n"
            "    exit look\n"
            "  end if\n"
            "  write \"imported \" & tSeen & return to stdout\n"
            "  try\n"
            "    import snapshot from rect 10,20,40,30 of window (the windowId of this stack) of display \":999\"\n"
            "    write \"unopened imported\" & return to stdout\n"
            "  catch tError\n"
            "    write \"unopened \" & item 1 of tError & return to stdout\n"
            "  end try\n"
            "  quit 0\n"
            "end look\n");
    DesktopRun t_run(t_file);
    EXPECT_EQ(t_run.awaitLine("imported "), "255,0,255 30x10");
    EXPECT_EQ(t_run.awaitLine("unopened "), "903");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

}  // namespace
