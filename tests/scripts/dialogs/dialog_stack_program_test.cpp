// answer with windows: the dialog stack opens modally in a window of its own
// on a private X server, xdotool clicks its button, and the script waiting
// in answer goes on with the button's name in "it". While the dialog is open
// (by answer or by modal) it holds the input: the stack behind it hears no
// clicks until it closes.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::kAnnounce;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using desktop_run::ScriptExpression;
using script_run::CommandOutput;
using script_run::ScratchFolder;

// The dialog is a substack of "Quiz" with one button at (20, 20)-(100, 44).
const std::string kSetup =
    "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
    "  create stack \"Answer Dialog\" in stack \"Quiz\"\n"
    "  set the rect of stack \"Answer Dialog\" to 150,150,350,250\n"
    "  set the defaultStack to \"Answer Dialog\"\n"
    "  create button \"Ja\"\n"
    "  set the rect of button \"Ja\" to 20,20,100,44\n"
    "  set the script of button \"Ja\" to " +
    ScriptExpression("on mouseUp\n"
                     "  set the dialogData to the short name of me\n"
                     "  close this stack\n"
                     "end mouseUp") +
    "\n"
    "  set the script of stack \"Answer Dialog\" to " +
    ScriptExpression("on openStack\n"
                     "  write \"dialog \" & the windowId of this stack && the mode of this stack & return to stdout\n"
                     "end openStack") +
    "\n";

const char kScript[] = "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "  send \"showDialog\" to me in 10 milliseconds\n"
                       "end openStack\n"
                       "on showDialog\n"
                       "  answer \"Weiter?\" with \"Ja\" or \"Nein\"\n"
                       "  write \"answered \" & it & \"/\" & the result & return to stdout\n"
                       "end showDialog\n";

using DialogStackProgram = desktop_run::ProgramTest;

// "Quiz" also has a button "Hit" at its top left and "Ask" at its bottom
// left, out of the way of the dialog centred over it; "Ask" asks through the
// dialog. Once open, the stack shows the dialog by modal.
const std::string kBehindSetup =
    "  set the defaultStack to \"Quiz\"\n"
    "  create button \"Hit\"\n"
    "  set the rect of button \"Hit\" to 10,10,90,40\n"
    "  set the script of button \"Hit\" to " +
    ScriptExpression("on mouseUp\n  write \"hit\" & return to stdout\nend mouseUp") +
    "\n"
    "  create button \"Ask\"\n"
    "  set the rect of button \"Ask\" to 10,160,90,190\n"
    "  set the script of button \"Ask\" to " +
    ScriptExpression("on mouseUp\n"
                     "  answer \"Weiter?\" with \"Ja\" or \"Nein\"\n"
                     "  write \"answered \" & it & return to stdout\n"
                     "end mouseUp") +
    "\n";

const char kModalScript[] = "on openStack\n"
                            "  write \"window \" & the windowId of this stack & return to stdout\n"
                            "  send \"showModal\" to me in 10 milliseconds\n"
                            "end openStack\n"
                            "on showModal\n"
                            "  modal stack \"Answer Dialog\"\n"
                            "  write \"modal closed\" & return to stdout\n"
                            "end showModal\n";

TEST_F(DialogStackProgram, AClickOnTheDialogsButtonIsTheAnswer)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
    ASSERT_NE(t_dialog, "");
    std::string t_window = t_dialog.substr(0, t_dialog.find(' '));
    // Modal, in a window of its own.
    EXPECT_EQ(t_dialog.substr(t_dialog.find(' ') + 1), "5");
    xdotool("mousemove --window " + t_window + " 50 30 mousedown 1 mouseup 1");
    EXPECT_EQ(t_run.awaitLine("answered ").value_or("(none)"), "Ja/");
}

// A click the blocked window swallowed would print before what the
// dialog's own click prints, so the order of the lines tells.
TEST_F(DialogStackProgram, ClicksBehindTheOpenDialogReachNothingUntilItCloses)
{
    std::string t_file = MakeStack(m_folder.path, kSetup + kBehindSetup, kModalScript);
    DesktopRun t_run(t_file);
    std::string t_quiz = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_quiz, "");
    const std::string kHit = "mousemove --window " + t_quiz + " 50 25 click 1";

    struct Case
    {
        const char *opening;  // the click on "Quiz" that opens the dialog, if any
        const char *closed;   // what the script prints once it has closed
    } const kCases[] = {
        {"", "modal closed"},
        {" 50 175 click 1", "answered Ja"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.closed);
        if (*t_case.opening != '\0')
            xdotool("mousemove --window " + t_quiz + t_case.opening);
        std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
        ASSERT_NE(t_dialog, "");
        EXPECT_EQ(t_dialog.substr(t_dialog.find(' ') + 1), "5");
        std::string t_window = t_dialog.substr(0, t_dialog.find(' '));
        xdotool(kHit);
        xdotool("mousemove --window " + t_window + " 50 30 click 1");
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), t_case.closed);
        // With the dialog gone the button hears the click.
        xdotool(kHit);
        EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), "hit");
    }
}

// A 20 x 20 image of one colour, hidden, to be a button's icon.
std::string IconImage(const std::string &name, const std::string &rgb)
{
    return "  create image \"" + name + "\"\n"
           "  set the rect of image \"" + name + "\" to 300,0,320,20\n"
           "  put empty into tPixels\n"
           "  repeat 400 times\n"
           "    put numToByte(0) & " + rgb + " after tPixels\n"
           "  end repeat\n"
           "  set the imageData of image \"" + name + "\" to tPixels\n"
           "  set the visible of image \"" + name + "\" to false\n";
}

// "Hover" at (10, 10)-(90, 40) of "Quiz" shows a red icon, green while the
// pointer is on it; a click asks through the dialog centred over "Quiz".
const std::string kHoverSetup =
    "  set the defaultStack to \"Quiz\"\n" + IconImage("Rot", "numToByte(255) & numToByte(0) & numToByte(0)") +
    IconImage("Gruen", "numToByte(0) & numToByte(255) & numToByte(0)") +
    "  create button \"Hover\"\n"
    "  set the rect of button \"Hover\" to 10,10,90,40\n"
    "  set the showName of button \"Hover\" to false\n"
    "  set the icon of button \"Hover\" to the id of image \"Rot\"\n"
    "  set the hoverIcon of button \"Hover\" to the id of image \"Gruen\"\n"
    "  set the script of button \"Hover\" to " +
    ScriptExpression("on mouseUp\n"
                     "  answer \"Weiter?\" with \"Ja\"\n"
                     "  write \"answered \" & it & return to stdout\n"
                     "end mouseUp") +
    "\n"
    "  set the script of stack \"Answer Dialog\" to " +
    ScriptExpression("on openStack\n"
                     "  write \"dialog \" & the windowId of this stack && the mode of this stack & return to stdout\n"
                     "end openStack\n"
                     "on keyDown\n"
                     "  set the dialogData to \"Ja\"\n"
                     "  close this stack\n"
                     "end keyDown") +
    "\n";

// While the dialog is up the pointer moves off the button in the blocked
// window, which hears nothing of it: the button drops its hover look when
// the dialog opens and has not taken it back once the dialog, closed by a
// key, has gone.
TEST_F(DialogStackProgram, TheHoverLookDoesNotOutlastTheDialog)
{
    std::string t_file = MakeStack(m_folder.path, kSetup + kHoverSetup, kAnnounce);
    DesktopRun t_run(t_file);
    std::string t_quiz = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_quiz, "");
    xdotool("mousemove --window " + t_quiz + " 200 150 mousemove --window " + t_quiz + " 50 25");
    ASSERT_EQ(PixelOf(t_run, m_server.display(), t_quiz, 50, 25, "srgb(0,255,0)"), "srgb(0,255,0)");
    xdotool("click 1");
    std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
    ASSERT_NE(t_dialog, "");
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_quiz, 50, 25, "srgb(255,0,0)"), "srgb(255,0,0)");
    xdotool("mousemove --window " + t_quiz + " 250 180");
    xdotool("key --window " + t_dialog.substr(0, t_dialog.find(' ')) + " space");
    EXPECT_EQ(t_run.awaitLine("answered ").value_or("(none)"), "Ja");
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_quiz, 50, 25, "srgb(255,0,0)"), "srgb(255,0,0)");
}

// A drawer opened by the modal dialog belongs to it: it takes clicks while
// the stack behind the dialog hears none.
TEST_F(DialogStackProgram, TheDrawerOfTheModalDialogTakesClicks)
{
    const std::string kDrawer =
        "  create stack \"Fach\" in stack \"Quiz\"\n"
        "  set the rect of stack \"Fach\" to 0,0,200,60\n"
        "  set the defaultStack to \"Fach\"\n"
        "  create button \"Zu\"\n"
        "  set the rect of button \"Zu\" to 10,10,90,40\n"
        "  set the script of button \"Zu\" to " +
        ScriptExpression("on mouseUp\n  write \"drawer hit\" & return to stdout\nend mouseUp") +
        "\n"
        "  set the script of stack \"Fach\" to " +
        ScriptExpression("on openStack\n"
                         "  write \"drawer \" & the windowId of this stack && the mode of this stack & return to stdout\n"
                         "end openStack") +
        "\n"
        "  set the script of stack \"Answer Dialog\" to " +
        ScriptExpression("on openStack\n"
                         "  set the defaultStack to \"Answer Dialog\"\n"
                         "  drawer stack \"Fach\" at \"bottom\"\n"
                         "  write \"dialog \" & the windowId of this stack && the mode of this stack & return to stdout\n"
                         "end openStack") +
        "\n";
    std::string t_file = MakeStack(m_folder.path, kSetup + kBehindSetup + kDrawer, kModalScript);
    DesktopRun t_run(t_file);
    std::string t_quiz = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_quiz, "");
    std::string t_drawer = t_run.awaitLine("drawer ").value_or("");
    ASSERT_EQ(t_drawer.substr(t_drawer.find(' ') + 1), "13");
    std::string t_dialog = t_run.awaitLine("dialog ").value_or("");
    ASSERT_NE(t_dialog, "");
    // Behind the dialog nothing; on the drawer the button; then the dialog
    // closes: a click that went astray would show in the order.
    xdotool("mousemove --window " + t_quiz + " 50 25 click 1");
    xdotool("mousemove --window " + t_drawer.substr(0, t_drawer.find(' ')) + " 50 25 click 1");
    xdotool("mousemove --window " + t_dialog.substr(0, t_dialog.find(' ')) + " 50 30 click 1");
    EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), "drawer hit");
    EXPECT_EQ(t_run.awaitLine("").value_or("(none)"), "modal closed");
}

// Runs the program on the file from the folder, which holds nothing else:
// the program finds the application's dialogs beside itself.
std::unique_ptr<DesktopRun> RunFrom(const std::string &folder, const std::string &file)
{
    std::filesystem::path t_saved = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    auto t_run = std::make_unique<DesktopRun>(file);
    std::filesystem::current_path(t_saved);
    return t_run;
}

// Waits for the application's untitled answer dialog, "Hinweis", and clicks
// its one button, "OK" (88 by 32), 24 px in from the bottom right.
void ClickOkOfTheApplicationsDialog(DesktopRun &run, const std::string &display)
{
    std::string t_dialog = desktop_run::AwaitOutput(
        run, "DISPLAY=" + display + " xdotool search --onlyvisible --name '^Hinweis$' 2>/dev/null | head -1",
        [](const std::string &output) { return !output.empty(); });
    ASSERT_NE(t_dialog, "");
    t_dialog.erase(t_dialog.find('\n'));
    int t_width = 0, t_height = 0;
    std::string t_geometry =
        script_run::CommandOutput("DISPLAY=" + display + " xdotool getwindowgeometry " + t_dialog);
    size_t t_at = t_geometry.find("Geometry: ");
    ASSERT_NE(t_at, std::string::npos) << t_geometry;
    sscanf(t_geometry.c_str() + t_at, "Geometry: %dx%d", &t_width, &t_height);
    (void)script_run::CommandOutput("DISPLAY=" + display + " xdotool mousemove --window " + t_dialog + " " +
                                    std::to_string(t_width - 24 - 44) + " " + std::to_string(t_height - 24 - 16) +
                                    " click 1 2>&1");
}

// A stack of the user's own asks through the application's answer dialog,
// untitled shown as "Hinweis"; its default button is the answer.
TEST_F(DialogStackProgram, TheApplicationsAnswerDialogComesWithTheProgram)
{
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
                                   "on openStack\n"
                                   "  send \"showDialog\" to me in 10 milliseconds\n"
                                   "end openStack\n"
                                   "on showDialog\n"
                                   "  answer \"Hallo\"\n"
                                   "  write \"answered \" & it & \"/\" & the result & return to stdout\n"
                                   "end showDialog\n");
    std::unique_ptr<DesktopRun> t_run = RunFrom(m_folder.path, t_file);
    ClickOkOfTheApplicationsDialog(*t_run, m_server.display());
    EXPECT_EQ(t_run->awaitLine("answered ").value_or("(none)"), "OK/");
}

// A script-only stack has no window: asking at once from its startUp, the
// dialog is the first window of the run and stays over none.
TEST_F(DialogStackProgram, AScriptOnlyStackAsksAtStartUpBeforeAnyWindow)
{
    std::string t_file = m_folder.path + "/ask.kwxs";
    FILE *t_out = fopen(t_file.c_str(), "w");
    ASSERT_NE(t_out, nullptr);
    fputs("script \"ask\"\n"
          "on startUp\n"
          "  answer \"Hallo\"\n"
          "  write \"answered \" & it & \"/\" & the result & return to stdout\n"
          "  quit 4\n"
          "end startUp\n",
          t_out);
    fclose(t_out);
    std::unique_ptr<DesktopRun> t_run = RunFrom(m_folder.path, t_file);
    ClickOkOfTheApplicationsDialog(*t_run, m_server.display());
    EXPECT_EQ(t_run->awaitLine("answered ").value_or("(none)"), "OK/");
    int t_status = -1;
    EXPECT_TRUE(t_run->awaitExit(t_status));
    EXPECT_EQ(t_status, 4);
}

}  // namespace
