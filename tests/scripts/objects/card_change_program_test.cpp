// Going to another card in a real window on a private X server: the whole
// window shows the new card, with the controls its preOpenCard moved and
// filled drawn where they now are, on every visit.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using desktop_run::ScriptExpression;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// Card 1 red; card 2 blue, with a yellow field and a green button that
// its preOpenCard moves between the left and the right half on each visit.
const std::string kSetup =
    "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
    "  set the backColor of stack \"Quiz\" to \"255,0,0\"\n"
    "  set the defaultStack to \"Quiz\"\n"
    "  create card\n"
    "  set the backColor of this card to \"0,0,255\"\n"
    "  create field \"Note\"\n"
    "  set the rect of field \"Note\" to 10,10,60,60\n"
    "  set the backColor of field \"Note\" to \"255,255,0\"\n"
    "  create button \"Go\"\n"
    "  set the rect of button \"Go\" to 10,100,60,150\n"
    "  set the backColor of button \"Go\" to \"0,255,0\"\n"
    "  set the opaque of button \"Go\" to true\n"
    "  set the showBorder of button \"Go\" to false\n"
    "  set the showName of button \"Go\" to false\n"
    "  set the script of this card to " +
    ScriptExpression("on preOpenCard\n"
                     "  put 10 into tLeft\n"
                     "  if the left of field \"Note\" is 10 then put 140 into tLeft\n"
                     "  set the rect of field \"Note\" to tLeft, 10, tLeft + 100, 60\n"
                     "  set the rect of button \"Go\" to tLeft, 100, tLeft + 100, 150\n"
                     "  put 42 into field \"Note\"\n"
                     "end preOpenCard\n") +
    "\n"
    "  go card 1\n";

// A click anywhere goes to the other card; clicks in quick succession are
// no double clicks.
const char kScript[] = "on openStack\n"
                       "  set the doubleClickInterval to 0\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on mouseUp\n"
                       "  if the number of this card is 1 then\n"
                       "    go card 2\n"
                       "  else\n"
                       "    go card 1\n"
                       "  end if\n"
                       "  write \"card \" & the number of this card & return to stdout\n"
                       "end mouseUp\n";

TEST(CardChangeProgram, ShowsTheWholeNewCardWithItsMovedControls)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    ScratchFolder t_folder;
    std::string t_file = MakeStack(t_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string kRed = "srgb(255,0,0)", kBlue = "srgb(0,0,255)", kYellow = "srgb(255,255,0)",
                      kGreen = "srgb(0,255,0)";
    ASSERT_EQ(PixelOf(t_run, t_server.display(), t_window, 280, 180, kRed), kRed);

    struct Probe
    {
        int x, y;
        const std::string &colour;
    };
    struct Visit
    {
        const char *card;
        std::vector<Probe> probes;
    } const kVisits[] = {
        // Controls on the right, their old places on the left back to the card.
        {"2", {{280, 180, kBlue}, {200, 50, kYellow}, {200, 140, kGreen}, {30, 50, kBlue}, {30, 140, kBlue}}},
        {"1", {{280, 180, kRed}, {200, 50, kRed}, {30, 140, kRed}}},
        // Back on the left on the second visit: nothing kept from the first.
        {"2", {{280, 180, kBlue}, {30, 50, kYellow}, {30, 140, kGreen}, {200, 50, kBlue}, {200, 140, kBlue}}},
    };
    for (const Visit &t_visit : kVisits)
    {
        (void)CommandOutput("DISPLAY=" + t_server.display() + " xdotool mousemove --window " + t_window +
                            " 280 180 click 1 2>&1");
        std::string t_card = t_run.awaitLine("card ").value_or("");
        std::string t_said;
        for (const std::string &t_line : t_run.lines())
            t_said += t_line + "\n";
        ASSERT_EQ(t_card, t_visit.card) << t_said;
        for (const Probe &t_probe : t_visit.probes)
            EXPECT_EQ(PixelOf(t_run, t_server.display(), t_window, t_probe.x, t_probe.y, t_probe.colour),
                      t_probe.colour)
                << "card " << t_visit.card << " at " << t_probe.x << "," << t_probe.y;
    }
}

}  // namespace
