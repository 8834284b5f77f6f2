// GTK's own dialogs on a private X server: a stack asks for files, a colour
// and the page setup; xdotool finds each dialog by its title and answers it
// from the keyboard, and the stack prints what the script got back.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;

// Each line of `script` runs when the one before has been answered, printing
// "<name> <it>/<the result>".
std::string Asking(const std::string &steps)
{
    return "on openStack\n"
           "  write \"window \" & the windowId of this stack & return to stdout\n"
           "  send \"frage\" to me in 10 milliseconds\n"
           "end openStack\n"
           "on frage\n" +
           steps + "  quit 0\nend frage\n";
}

// write empties the result: it is read before.
std::string Step(const std::string &name, const std::string &command)
{
    return "  " + command + "\n  put it & \"/\" & the result into tAntwort\n  write \"" + name +
           " \" & tAntwort & return to stdout\n";
}

class GtkDialogProgram : public desktop_run::ProgramTest
{
protected:
    // GTK keeps its recently used files in the home folder: the scratch
    // folder stands in for it.
    void SetUp() override
    {
        desktop_run::ProgramTest::SetUp();
        const char *t_home = getenv("HOME");
        m_home = t_home != nullptr ? t_home : "";
        setenv("HOME", m_folder.path.c_str(), 1);
        std::filesystem::create_directories(m_folder.path + "/.local/share");
    }
    void TearDown() override { setenv("HOME", m_home.c_str(), 1); }

    // The visible window titled so, once it is there; empty when the time is
    // up first.
    std::string awaitDialog(DesktopRun &run, const std::string &title)
    {
        std::string t_found = AwaitOutput(run, "DISPLAY=" + m_server.display() +
                                                   " xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null",
                                          [](const std::string &output) { return !output.empty(); });
        return t_found.substr(0, t_found.find('\n'));
    }

    // Focus on the dialog, then the keys.
    void answer(const std::string &window, const std::string &keys)
    {
        ASSERT_FALSE(window.empty());
        xdotool("windowfocus --sync " + window + " " + keys);
    }

    // Whether a window so titled is on screen now.
    bool dialogShows(const std::string &title)
    {
        return !CommandOutput("DISPLAY=" + m_server.display() + " xdotool search --onlyvisible --name '^" + title +
                              "$' 2>/dev/null")
                    .empty();
    }

    // GTK fills its dialogs in while they already show, so input sent too
    // early on a busy machine can go nowhere: the input is sent again while
    // the dialog still waits and the program has not printed the step.
    // Each input is one xdotool command line ("type" takes the rest of its
    // line as text).
    std::string answerUntilPrinted(DesktopRun &run, const std::string &title, const std::vector<std::string> &input,
                                   const std::string &prefix)
    {
        for (int t_attempt = 0; t_attempt < 3 && run.timeLeft(); t_attempt++)
        {
            std::string t_window = awaitDialog(run, title);
            if (t_window.empty())
                break;
            xdotool("windowfocus --sync " + t_window);
            for (const std::string &t_command : input)
                xdotool(t_command);
            if (std::optional<std::string> t_line = run.awaitLineWithin(prefix, 6))
                return *t_line;
            if (!dialogShows(title))
                break;
        }
        return run.awaitLine(prefix).value_or("(none)");
    }

    std::string m_home;
};

TEST_F(GtkDialogProgram, FileChoosersAnswerTheTypedPathAndRememberTheFolder)
{
    std::string t_folder = m_folder.path + "/Ordner mit Leerzeichen";
    std::filesystem::create_directory(t_folder);
    for (const char *t_name : {"/erste.txt", "/zweite.txt"})
        std::ofstream(t_folder + t_name) << "x";
    std::string t_file = MakeStack(
        m_folder.path, "", Asking(Step("first", "answer file \"Erste Datei\" with \"" + t_folder + "\"") +
                                  Step("second", "answer file \"Zweite Datei\"") +
                                  Step("third", "answer file \"Dritte Datei\"") +
                                  Step("typed", "answer file \"Vierte Datei\" with type \"Texte|txt\"")));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    EXPECT_EQ(answerUntilPrinted(t_run, "Erste Datei",
                                 {"key ctrl+l ctrl+a", "type --delay 20 '" + t_folder + "/erste.txt'", "key Return"},
                                 "first "),
              t_folder + "/erste.txt/");

    // A bare name is taken in the folder where the first chooser was left
    // (the folder the program runs in holds no such file).
    EXPECT_EQ(answerUntilPrinted(t_run, "Zweite Datei",
                                 {"key ctrl+l ctrl+a", "type --delay 20 zweite.txt", "key Return"}, "second "),
              t_folder + "/zweite.txt/");

    answer(awaitDialog(t_run, "Dritte Datei"), "key Escape");
    EXPECT_EQ(t_run.awaitLine("third ").value_or("(none)"), "/Cancel");

    // With types the result names the filter the file was chosen under.
    EXPECT_EQ(answerUntilPrinted(t_run, "Vierte Datei",
                                 {"key ctrl+l ctrl+a", "type --delay 20 erste.txt", "key Return"}, "typed "),
              t_folder + "/erste.txt/Texte");
}

// The save chooser proposes the name in the folder of the path it is given;
// the folder chooser answers the folder it starts in.
TEST_F(GtkDialogProgram, SaveAndFolderChoosersStartWhereTheyAreTold)
{
    std::string t_folder = m_folder.path + "/Ablage";
    std::filesystem::create_directory(t_folder);
    std::string t_file = MakeStack(m_folder.path, "",
                                   Asking(Step("save", "ask file \"Sichern\" with \"" + t_folder + "/neu.txt\"") +
                                          Step("folder", "answer folder \"Ordner\" with \"" + t_folder + "\"")));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    answer(awaitDialog(t_run, "Sichern"), "key Return");
    EXPECT_EQ(t_run.awaitLine("save ").value_or("(none)"), t_folder + "/neu.txt/");
    answer(awaitDialog(t_run, "Ordner"), "key Return");
    EXPECT_EQ(t_run.awaitLine("folder ").value_or("(none)"), t_folder + "/");
}

TEST_F(GtkDialogProgram, TheColourDialogAnswersItsColour)
{
    std::string t_file =
        MakeStack(m_folder.path, "", Asking(Step("colour", "answer color with \"10,20,30\" titled \"Farbe\"")));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    answer(awaitDialog(t_run, "Farbe"), "key Return");
    EXPECT_EQ(t_run.awaitLine("colour ").value_or("(none)"), "10,20,30/");
}

TEST_F(GtkDialogProgram, ThePageSetupSetsThePaper)
{
    std::string t_file = MakeStack(m_folder.path, "",
                                   Asking("  set the systemPrintSelector to true\n" +
                                          Step("page", "answer page setup") +
                                          "  write \"paper \" & the printPaperSize & return to stdout\n"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    // The paper combo has the focus: the Apply button by its mnemonic.
    answer(awaitDialog(t_run, "Page Setup"), "key alt+a");
    EXPECT_EQ(t_run.awaitLine("page ").value_or("(none)"), "/");
    std::string t_paper = t_run.awaitLine("paper ").value_or("(none)");
    // Whatever paper GTK offers first: two whole numbers of points.
    int t_width = 0, t_height = 0;
    ASSERT_EQ(sscanf(t_paper.c_str(), "%d,%d", &t_width, &t_height), 2) << t_paper;
    EXPECT_GT(t_width, 100);
    EXPECT_GT(t_height, 100);
}

// "Print to File" with a name holding a space: the printer writes that file,
// its name as typed, not URI-escaped.
TEST_F(GtkDialogProgram, ThePrinterSetupChoosesPrintingToAFile)
{
    std::string t_file = MakeStack(m_folder.path, "",
                                   Asking("  set the systemPrintSelector to true\n" + Step("printer", "answer printer") +
                                          "  write \"output \" & the printerOutput & \"|\" & the printerName & "
                                          "return to stdout\n"));
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    std::string t_dialog = awaitDialog(t_run, "Print");
    ASSERT_NE(t_dialog, "");
    // The file printer is the list's first row; its file name field shows
    // once it is chosen.
    EXPECT_EQ(answerUntilPrinted(t_run, "Print",
                                 {"mousemove --window " + t_dialog + " 80 94 click 1",
                                  "mousemove --window " + t_dialog + " 218 255 click 1 key ctrl+a",
                                  "type --delay 20 'mein Ergebnis.pdf'", "key alt+p"},
                                 "printer "),
              "/");
    std::string t_output = t_run.awaitLine("output ").value_or("(none)");
    EXPECT_EQ(t_output.substr(0, 6), "file:/") << t_output;
    const std::string t_end = "/mein Ergebnis.pdf|Print to File";
    ASSERT_GT(t_output.size(), t_end.size());
    EXPECT_EQ(t_output.substr(t_output.size() - t_end.size()), t_end) << t_output;
}

// The dialog belongs to the stack's window and is drawn over it; the stack
// is drawn again where the dialog uncovers it.
TEST_F(GtkDialogProgram, TheDialogStandsAboveItsStack)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 0,0,1024,768\n"
                                   "  set the backgroundColor of stack \"Quiz\" to \"255,0,0\"\n",
                                   Asking(Step("first", "answer file \"Oben auf dem Stapel\"")));
    DesktopRun t_run(t_file);
    std::string t_stack = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_stack, "");
    std::string t_dialog = awaitDialog(t_run, "Oben auf dem Stapel");
    ASSERT_NE(t_dialog, "");
    std::string t_display = "DISPLAY=" + m_server.display() + " ";

    std::string t_owner = CommandOutput(t_display + "xprop -id " + t_dialog + " WM_TRANSIENT_FOR 2>/dev/null");
    size_t t_hash = t_owner.find("# ");
    ASSERT_NE(t_hash, std::string::npos) << t_owner;
    EXPECT_EQ(strtoul(t_owner.c_str() + t_hash + 2, nullptr, 16), strtoul(t_stack.c_str(), nullptr, 10)) << t_owner;

    // Mid-dialog the screen shows the dialog, not the red stack; the stack
    // beside it stays red.
    std::string t_geometry =
        CommandOutput(t_display + "xdotool getwindowgeometry --shell " + t_dialog + " 2>/dev/null");
    int t_x = 0, t_y = 0, t_width = 0, t_height = 0;
    for (const char *t_key : {"X=", "Y=", "WIDTH=", "HEIGHT="})
    {
        size_t t_at = t_geometry.find(std::string("\n") + t_key);
        if (t_at == std::string::npos && t_geometry.compare(0, strlen(t_key), t_key) == 0)
            t_at = 0;
        else if (t_at != std::string::npos)
            t_at += 1;
        ASSERT_NE(t_at, std::string::npos) << t_geometry;
        int t_value = atoi(t_geometry.c_str() + t_at + strlen(t_key));
        (t_key[0] == 'X' ? t_x : t_key[0] == 'Y' ? t_y : t_key[0] == 'W' ? t_width : t_height) = t_value;
    }
    ASSERT_GT(t_width, 0);
    auto t_pixel = [&](int x, int y) {
        return "import -display " + m_server.display() + " -window root png:- 2>/dev/null | convert png:- -format '%[pixel:p{" +
               std::to_string(x) + "," + std::to_string(y) + "}]' info: 2>/dev/null";
    };
    int t_mid_x = t_x + t_width / 2, t_mid_y = t_y + t_height / 2;
    std::string t_outside = AwaitOutput(t_run, t_pixel(t_x + t_width + 20 < 1024 ? t_x + t_width + 20 : 5,
                                                       t_y + t_height + 20 < 768 ? t_y + t_height + 20 : 5),
                                        [](const std::string &pixel) { return pixel == "srgb(255,0,0)"; });
    EXPECT_EQ(t_outside, "srgb(255,0,0)");
    EXPECT_NE(CommandOutput(t_pixel(t_mid_x, t_mid_y)), "srgb(255,0,0)");

    // While the dialog stays open the stack redraws what it uncovers.
    xdotool("windowmove " + t_dialog + " 1000 740");
    EXPECT_EQ(AwaitOutput(t_run, t_pixel(t_mid_x, t_mid_y),
                          [](const std::string &pixel) { return pixel == "srgb(255,0,0)"; }),
              "srgb(255,0,0)");
    answer(t_dialog, "key Escape");
    EXPECT_EQ(t_run.awaitLine("first ").value_or("(none)"), "/Cancel");
}

}  // namespace
