// Typing into fields with a real pointer and keyboard: the program opens a
// stack file on a private X server, xdotool clicks into a field and types,
// and the stack's script prints the text each change leaves.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

// The window lies at (100, 100) of the screen: "Note" covers (120, 120)-
// (320, 160) there and "Pass" (120, 180)-(320, 260).
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n"
                      "  create field \"Pass\"\n"
                      "  set the rect of field \"Pass\" to 20,80,220,160\n";

// "Pass" lets Return through, "Note" keeps it.
const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "end openStack\n"
                       "on textChanged\n"
                       "  put the text of the target into t\n"
                       "  replace return with \"|\" in t\n"
                       "  write \"text \" & the short name of the target & colon & t & return to stdout\n"
                       "end textChanged\n"
                       "on selectionChanged\n"
                       "  write \"selected \" & the selectedChunk && the selectedLoc & return to stdout\n"
                       "end selectionChanged\n"
                       "on closeField\n"
                       "  write \"close \" & the short name of the target & return to stdout\n"
                       "end closeField\n"
                       "on returnInField\n"
                       "  write \"return \" & the short name of the target & return to stdout\n"
                       "  if the short name of the target is \"Pass\" then pass returnInField\n"
                       "end returnInField\n";

using FieldTypingProgram = desktop_run::ProgramTest;

TEST_F(FieldTypingProgram, ClickAndTypeIntoFields)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 150 135 click 1 type a", "text ", "Note:a"},
        {"type b", "text ", "Note:ab"},
        // Handled without pass: no break goes in.
        {"key Return", "return ", "Note"},
        {"type c", "text ", "Note:abc"},
        {"key BackSpace", "text ", "Note:ab"},
        {"key Left type x", "text ", "Note:axb"},
        // Another field takes the focus; a passed Return breaks the line.
        {"mousemove 150 200 click 1", "close ", "Note"},
        {"type y", "text ", "Pass:y"},
        {"key Return", "return ", "Pass"},
        {"", "text ", "Pass:y|"},
        {"type z", "text ", "Pass:y|z"},
        {"key Up key End type w", "text ", "Pass:yw|z"},
        // Tab without tab stops goes on to the next field, whose caret
        // stayed where it was; Enter, not handled, breaks the line.
        {"key Tab", "close ", "Pass"},
        {"type q", "text ", "Note:axqb"},
        {"key KP_Enter", "text ", "Note:axq|b"},
    };
    play(t_run, kSteps);
}

// Hilites set by a script leave the list focused at the last of them,
// scrolled into view: the arrow keys go on from there.
TEST_F(FieldTypingProgram, SetHilitedLinesLeaveTheArrowKeysAtTheLast)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create field \"List\"\n"
                                   "  set the rect of field \"List\" to 20,20,220,100\n"
                                   "  set the listBehavior of field \"List\" to true\n"
                                   "  repeat with i = 1 to 40\n"
                                   "    put i & return after tLines\n"
                                   "  end repeat\n"
                                   "  put char 1 to -2 of tLines into field \"List\"\n",
                                   "on openStack\n"
                                   "  write \"window \" & the windowId of this stack & return to stdout\n"
                                   "end openStack\n"
                                   "on mouseUp\n"
                                   "  focus on field \"List\"\n"
                                   "  set the hilitedLines of field \"List\" to \"3,20\"\n"
                                   "  write \"scrolled \" & (the vScroll of field \"List\" > 0) & return to stdout\n"
                                   "end mouseUp\n"
                                   "on selectionChanged\n"
                                   "  write \"hilited \" & the hilitedLines of the target & return to stdout\n"
                                   "end selectionChanged\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    const InputStep kSteps[] = {
        // A click on the card beside the list.
        {"mousemove 350 250 click 1", "scrolled ", "true"},
        {"key Down", "hilited ", "21"},
        {"key Up key Up", "hilited ", "20"},
        {"", "hilited ", "19"},
    };
    play(t_run, kSteps);
}

// Clicks place the caret and shift-clicks extend the selection; the window
// shows the text's ink, the selection's colour behind it and the caret
// blinking at the place the script reports.
TEST_F(FieldTypingProgram, SelectionAndCaretOnScreen)
{
    std::string t_file = MakeStack(m_folder.path,
                                   std::string(kSetup) + "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n"
                                                         "  set the backColor of field \"Pass\" to \"255,255,255\"\n"
                                                         "  set the hiliteColor of field \"Pass\" to \"0,0,255\"\n"
                                                         "  put \"one two three\" into field \"Pass\"\n",
                                   kScript);
    DesktopRun t_run(t_file);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    // Far right of the line: the caret after the text, "char 14 to 13".
    xdotool("mousemove 300 192 click 1");
    std::optional<std::string> t_caret = t_run.awaitLine("selected ");
    ASSERT_TRUE(t_caret.has_value());
    ASSERT_EQ(t_caret->substr(0, 22), "char 14 to 13 of field");
    int t_x = std::atoi(t_caret->c_str() + t_caret->rfind(' ') + 1);
    int t_y = std::atoi(t_caret->c_str() + t_caret->rfind(',') + 1);
    // The caret blinks: its column turns dark at some moment, the column
    // beside it stays white.
    std::string t_shot = "import -display " + m_server.display() + " -window " + *t_window + " png:- 2>/dev/null";
    auto Pixel = [&](int x, int y) {
        return t_shot + " | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," + std::to_string(y) +
               "}]' info: 2>/dev/null";
    };
    std::string t_dark = AwaitOutput(t_run, Pixel(t_x, t_y - 6), [](const std::string &pixel) {
        return pixel == "srgb(0,0,0)";
    });
    EXPECT_EQ(t_dark, "srgb(0,0,0)");
    const std::string kWhite = "srgb(255,255,255)";
    EXPECT_EQ(PixelOf(t_run, m_server.display(), *t_window, t_x + 6, t_y - 6, kWhite), kWhite);

    // Shift-click at the start: "one two three" selected, blue behind it,
    // its letters' ink inside.
    xdotool("mousemove 121 192 keydown shift click 1 keyup shift");
    EXPECT_EQ(t_run.awaitLine("selected ").value_or("").substr(0, 21), "char 1 to 13 of field")
        << testing::PrintToString(t_run.lines());
    EXPECT_EQ(PixelOf(t_run, m_server.display(), *t_window, 29, t_y - 2, "srgb(0,0,255)"), "srgb(0,0,255)");
    std::string t_ink = AwaitOutput(
        t_run,
        t_shot + " | convert png:- -crop 90x10+28+" + std::to_string(t_y - 12) +
            " +repage -format '%[fx:maxima.r]' info: 2>/dev/null",
        [](const std::string &red) { return !red.empty() && std::atof(red.c_str()) > 0.5; });
    EXPECT_GT(std::atof(t_ink.c_str()), 0.5);
}

// Text typed into a wrapping field looks as the same text put whole into a
// new field beside it: through words that wrap onto the next line and a
// space that sends the start of a word back to the line before, no line
// keeps pixels of what it showed before.
TEST_F(FieldTypingProgram, TypedTextLooksAsTheSameTextDrawnWhole)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,400\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  set the backColor of stack \"Quiz\" to \"255,255,255\"\n"
                                   "  create field \"Typed\"\n"
                                   "  set the backColor of field \"Typed\" to \"255,255,255\"\n"
                                   "  put \"first\" & return & return & \"last\" into field \"Typed\"\n"
                                   "  set the rect of field \"Typed\" to 20,20,160,140\n",
                                   "on openStack\n"
                                   "  write \"window \" & the windowId of this stack & return to stdout\n"
                                   "end openStack\n"
                                   "on mouseUp\n"
                                   "  set the typingRate to 0\n"
                                   "  select after char 6 of field \"Typed\"\n"
                                   // "mnopqrstuvw" starts the paragraph's second line; a space after
                                   // "mx" sends that back to the end of the first.
                                   "  type \"abc defgh ijkl mnopqrstuvw xy\"\n"
                                   "  select after char 22 of field \"Typed\"\n"
                                   "  type \"x\"\n"
                                   "  type space\n"
                                   "  create field \"Whole\"\n"
                                   "  set the backColor of field \"Whole\" to \"255,255,255\"\n"
                                   "  set the rect of field \"Whole\" to 20,150,160,270\n"
                                   "  put field \"Typed\" into field \"Whole\"\n"
                                   "  write \"copied \" & line 2 of field \"Whole\" & return to stdout\n"
                                   "end mouseUp\n");
    DesktopRun t_run(t_file);
    std::optional<std::string> t_window = t_run.awaitLine("window ");
    ASSERT_TRUE(t_window.has_value());
    // A click on the card beside the field.
    xdotool("mousemove 370 300 click 1");
    ASSERT_EQ(t_run.awaitLine("copied "), "abc defgh ijkl mx nopqrstuvw xy");
    // The caret blinks in "Typed": the two agree once it is off.
    std::string t_shot = m_folder.path + "/shot.png";
    std::string t_compare = "import -display " + m_server.display() + " -window " + *t_window + " " + t_shot +
                            " 2>/dev/null && compare -metric AE '" + t_shot + "[140x120+20+20]' '" + t_shot +
                            "[140x120+20+150]' null: 2>&1";
    EXPECT_EQ(AwaitOutput(t_run, t_compare, [](const std::string &out) { return out == "0"; }), "0");
}

}  // namespace
