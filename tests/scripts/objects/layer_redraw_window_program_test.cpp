// Updates that redraw only the tiles a change touches, in real windows on a
// private X server: a stack changed step by step, each step painted, must
// end with the picture a second stack shows that was made in the final state
// at once and drawn whole. A control moved again and again becomes a sprite
// on the way, so the moves here cross that change as well.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;

// The card every case starts from: a white card with a grey card behind it,
// a red oval and an opaque button in front of the oval's path.
const char kSetup[] = "  set the defaultStack to \"Quiz\"\n"
                      "  set the backColor of card 1 to \"255,255,255\"\n"
                      "  create card\n"
                      "  set the backColor of card 2 to \"128,128,128\"\n"
                      "  go to card 1\n"
                      "  create graphic \"o\"\n"
                      "  set the style of graphic \"o\" to \"oval\"\n"
                      "  set the filled of graphic \"o\" to true\n"
                      "  set the lineSize of graphic \"o\" to 0\n"
                      "  set the backColor of graphic \"o\" to \"255,0,0\"\n"
                      "  set the rect of graphic \"o\" to 10,50,52,92\n"
                      "  create button \"b\"\n"
                      "  set the opaque of button \"b\" to true\n"
                      "  set the showBorder of button \"b\" to false\n"
                      "  set the backColor of button \"b\" to \"0,0,255\"\n"
                      "  set the rect of button \"b\" to 150,60,250,100\n"
                      "  create field \"f\"\n"
                      "  set the rect of field \"f\" to 280,110,390,190\n"
                      "  set the vScrollbar of field \"f\" to true\n"
                      "  repeat with i = 1 to 60\n"
                      "    put \"line\" && i & return after tText\n"
                      "  end repeat\n"
                      "  put tText into field \"f\"\n";

// Each step paints before the next: the wait lets the update pass run.
const char kMoveAcross[] = "  repeat with i = 1 to 60\n"
                           "    set the loc of graphic \"o\" to (31 + i * 5) & \",71\"\n"
                           "    wait 1 millisecond\n"
                           "  end repeat\n";

struct Case
{
    const char *name;
    // The steps, each painted.
    std::string steps;
    // The same final state, saved with the stack.
    std::string final_state;
    // Then, once its window shows, in one step.
    std::string final_step = "";
};

class LayerRedrawWindowProgram : public desktop_run::ProgramTest
{
protected:
    // A stack at the screen position (the two windows must not overlap),
    // saved after the setup, that runs the statements once its window
    // shows, then says "done".
    std::string Stack(const std::string &folder, int top, const std::string &setup, const std::string &statements)
    {
        mkdir(folder.c_str(), 0700);
        std::string t_setup = "  set the rect of stack \"Quiz\" to 100," + std::to_string(top) + ",500," +
                              std::to_string(top + 200) + "\n" + kSetup + setup;
        std::string t_script = std::string("on openStack\n") + kAnnounceLine +
                               "  send \"work\" to me in 0 ticks\n"
                               "end openStack\n"
                               "on work\n" +
                               statements +
                               "  wait 1 millisecond\n"
                               "  write \"done\" & return to stdout\n"
                               "end work\n";
        return MakeStack(folder, t_setup, t_script);
    }

    // The number of pixels that differ between the two windows, looked at
    // until they agree or the time is up. A stale or missing tile differs by
    // whole colours over hundreds of pixels; the tolerance lets through the
    // antialiased edge of a control drawn as a sprite, which its own tiles
    // round differently (a few pixels).
    static bool Agree(const std::string &difference)
    {
        return !difference.empty() && difference.find_first_not_of("0123456789") == std::string::npos &&
               std::atoi(difference.c_str()) <= kEdgePixels;
    }
    static constexpr int kEdgePixels = 12;

    std::string Difference(DesktopRun &run, const std::string &stepped, const std::string &whole)
    {
        std::string t_grab = "import -display " + m_server.display() + " -window ";
        std::string t_command = t_grab + stepped + " " + m_folder.path + "/stepped.png 2>/dev/null && " + t_grab +
                                whole + " " + m_folder.path + "/whole.png 2>/dev/null && compare -metric AE -fuzz 20% " +
                                m_folder.path + "/stepped.png " + m_folder.path + "/whole.png null: 2>&1";
        return AwaitOutput(run, t_command, Agree);
    }
};

TEST_F(LayerRedrawWindowProgram, SteppedUpdatesEndAsTheWholeRedraw)
{
    const Case kCases[] = {
        {"a graphic moved under a button", kMoveAcross, "  set the loc of graphic \"o\" to 331,71\n"},
        {"a moved graphic hidden", std::string(kMoveAcross) + "  hide graphic \"o\"\n", "  hide graphic \"o\"\n"},
        {"a moved graphic resized", std::string(kMoveAcross) + "  set the rect of graphic \"o\" to 100,20,220,110\n",
         "  set the rect of graphic \"o\" to 100,20,220,110\n"},
        {"a moved graphic coloured", std::string(kMoveAcross) + "  set the backColor of graphic \"o\" to \"0,160,0\"\n",
         "  set the loc of graphic \"o\" to 331,71\n  set the backColor of graphic \"o\" to \"0,160,0\"\n"},
        {"a card change and back, then moves",
         std::string(kMoveAcross) + "  go to card 2\n  wait 1 millisecond\n  go to card 1\n  wait 1 millisecond\n" +
             "  repeat with i = 1 to 10\n    set the loc of graphic \"o\" to (331 - i * 20) & \",150\"\n" +
             "    wait 1 millisecond\n  end repeat\n",
         "  set the loc of graphic \"o\" to 131,150\n"},
        // Printing goes to the other card and back; the change made just
        // before, still waiting under the lock, must reach the window.
        {"cards printed after a change",
         "  lock screen\n  set the backColor of button \"b\" to \"0,160,0\"\n  set the printerOutput to \"file:" + m_folder.path +
             "/cards.pdf\"\n  open printing\n  print card 2\n  print card 1\n  close printing\n  unlock screen\n",
         "  set the backColor of button \"b\" to \"0,160,0\"\n"},
        // A field's scroll is applied once its stack is open: the other side
        // scrolls in one step.
        {"a field scrolled step by step",
         "  repeat with i = 1 to 20\n    set the vScroll of field \"f\" to i * 15\n    wait 1 millisecond\n"
         "  end repeat\n",
         "", "  set the vScroll of field \"f\" to 300\n"},
            };
    int t_index = 0;
    for (const Case &t_case : kCases)
    {
        std::string t_folder = m_folder.path + "/" + std::to_string(t_index++);
        std::string t_stepped_file = Stack(t_folder + "-stepped", 100, "", t_case.steps);
        // Saved in the final state: its first paint draws the whole window.
        std::string t_whole_file = Stack(t_folder + "-whole", 400, t_case.final_state, t_case.final_step);
        DesktopRun t_stepped(t_stepped_file);
        DesktopRun t_whole(t_whole_file);
        std::string t_stepped_window = t_stepped.awaitLine("window ").value_or("");
        std::string t_whole_window = t_whole.awaitLine("window ").value_or("");
        ASSERT_NE(t_stepped_window, "") << t_case.name;
        ASSERT_NE(t_whole_window, "") << t_case.name;
        ASSERT_TRUE(t_stepped.awaitLine("done").has_value()) << t_case.name;
        ASSERT_TRUE(t_whole.awaitLine("done").has_value()) << t_case.name;
        std::string t_difference = Difference(t_stepped, t_stepped_window, t_whole_window);
        EXPECT_TRUE(Agree(t_difference)) << t_case.name << ": " << t_difference << " pixels differ";
    }
}

}  // namespace
