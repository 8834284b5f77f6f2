// "go ... as pulldown/popup/option" from a button's handler under a private
// X server: the stack shows as that button's menu, placed against the
// button, and a click on one of its items picks it and closes the menu.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using desktop_run::ScriptExpression;
using script_run::CommandOutput;

class GoAsMenuProgram : public desktop_run::ProgramTest
{
protected:
    std::string info(const std::string &window)
    {
        return CommandOutput("xwininfo -display " + m_server.display() + " -id " + window);
    }
};

// "Quiz" lies at (100, 100) of the screen, its button "Choose" at (120, 120)
// to (240, 150) there. "Fruit" is 100 by 60: "Apple" over its top half,
// "Pear" over the bottom half.
// `opening` are more statements of Quiz's openStack, before it announces its
// window.
std::string FruitMenuStack(const std::string &folder, const std::string &mode,
                           const std::string &quiz_rect = "100,100,400,300", const std::string &opening = "")
{
    const std::string t_fruit_script = "on openStack\n"
                                       "  write \"fruit \" & the mode of this stack && the windowId of this stack & "
                                       "return to stdout\n"
                                       "end openStack\n"
                                       "on mouseUp\n"
                                       "  write \"picked \" & the short name of the target & return to stdout\n"
                                       "end mouseUp\n"
                                       "on closeStack\n"
                                       "  write \"fruit closed\" & return to stdout\n"
                                       "end closeStack\n";
    const std::string t_choose_script = "on mouseDown\n  go stack \"Fruit\" as " + mode +
                                        "\n  put the result into tResult\n"
                                        "  write \"went [\" & tResult & \"]\" & return to stdout\nend mouseDown\n";
    return MakeStack(folder,
                     "  set the rect of stack \"Quiz\" to " + quiz_rect + "\n"
                     "  create stack \"Fruit\"\n"
                     "  set the rect of stack \"Fruit\" to 0,0,100,60\n"
                     "  set the mainStack of stack \"Fruit\" to \"Quiz\"\n"
                     "  set the defaultStack to \"Fruit\"\n"
                     "  create button \"Apple\"\n"
                     "  set the rect of button \"Apple\" to 0,0,100,30\n"
                     "  create button \"Pear\"\n"
                     "  set the rect of button \"Pear\" to 0,30,100,60\n"
                     "  set the script of stack \"Fruit\" to " + ScriptExpression(t_fruit_script) + "\n"
                     "  set the defaultStack to \"Quiz\"\n"
                     "  create button \"Choose\"\n"
                     "  set the rect of button \"Choose\" to 20,20,140,50\n"
                     "  set the script of button \"Choose\" to " + ScriptExpression(t_choose_script) + "\n",
                     "on openStack\n" + opening + kAnnounceLine + "end openStack\n");
}

// Pressed at (130, 135) on the button; released over an item of the menu.
TEST_F(GoAsMenuProgram, TheMenuHangsOnTheButtonAndAPickClosesIt)
{
    struct Case
    {
        const char *mode;
        const char *number;
        const char *x;
        const char *y;
        const char *release;
        const char *picked;
    } const kCases[] = {
        // Under the button, from its left edge.
        {"pulldown", "7", "120", "150", "mousemove 150 195 mouseup 1", "Pear"},
        // At the pointer.
        {"popup", "8", "130", "135", "mousemove 160 180 mouseup 1", "Pear"},
        // The default look hangs an option menu as a pulldown.
        {"option", "9", "120", "150", "mousemove 150 195 mouseup 1", "Pear"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.mode);
        std::string t_file = FruitMenuStack(m_folder.path, t_case.mode);
        DesktopRun t_run(t_file);
        ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
        xdotool("mousemove 130 135 mousedown 1");
        std::string t_menu = t_run.awaitLine(std::string("fruit ") + t_case.number + " ").value_or("");
        ASSERT_NE(t_menu, "");
        EXPECT_EQ(t_run.awaitLine("went "), "[]");
        std::string t_info = info(t_menu);
        EXPECT_NE(t_info.find("Override Redirect State: yes"), std::string::npos) << t_info;
        EXPECT_NE(t_info.find(std::string("Absolute upper-left X:  ") + t_case.x + "\n"), std::string::npos) << t_info;
        EXPECT_NE(t_info.find(std::string("Absolute upper-left Y:  ") + t_case.y + "\n"), std::string::npos) << t_info;
        xdotool(t_case.release);
        EXPECT_EQ(t_run.awaitLine("picked "), t_case.picked);
        EXPECT_TRUE(t_run.awaitLine("fruit closed").has_value());
        xdotool("mouseup 1");
    }
}

// Full screen, "Quiz" (256 by 192) fills the 1024 by 768 display four
// times over: "Choose" covers (80, 80)-(560, 200) of the screen, and the
// menu hangs under that, not under where the button would be unscaled.
TEST_F(GoAsMenuProgram, InAScaledFullScreenStackTheMenuHangsOnTheScaledButton)
{
    std::string t_file = FruitMenuStack(m_folder.path, "pulldown", "100,100,356,292",
                                        "  set the fullscreenMode of this stack to \"showAll\"\n"
                                        "  set the fullscreen of this stack to true\n");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    xdotool("mousemove 320 140 mousedown 1");
    std::string t_menu = t_run.awaitLine("fruit 7 ").value_or("");
    ASSERT_NE(t_menu, "");
    std::string t_info = info(t_menu);
    EXPECT_NE(t_info.find("Absolute upper-left X:  80\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Absolute upper-left Y:  200\n"), std::string::npos) << t_info;
    xdotool("mousemove 130 245 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("picked "), "Pear");
}

}  // namespace
