// A field's text on the X selections, with xclip as the other program: the
// selected text becomes the PRIMARY selection, the copy key puts it on
// CLIPBOARD, the paste key and the middle button bring text back in.

#include "tests/platform/linux/desktop-run-support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <unistd.h>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using script_run::CommandOutput;

// The window lies at (100, 100) of the screen: "Note" covers (120, 120)-
// (320, 160) there and "Pass" (120, 180)-(320, 260).
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n"
                      "  put \"hello world\" into field \"Note\"\n"
                      "  create field \"Pass\"\n"
                      "  set the rect of field \"Pass\" to 20,80,220,160\n";

const char kScript[] = "on openStack\n"
                       "  select char 1 to 5 of field \"Note\"\n"
                       "  write \"selected \" & the selectedText & return to stdout\n"
                       "end openStack\n"
                       "on selectionChanged\n"
                       "  write \"changed \" & the selectedChunk & return to stdout\n"
                       "end selectionChanged\n"
                       "on openField\n"
                       "  write \"open \" & the short name of the target & return to stdout\n"
                       "end openField\n"
                       "on textChanged\n"
                       "  write \"text \" & the short name of the target & colon & the text of the target"
                       " & return to stdout\n"
                       "end textChanged\n";

class FieldClipboardProgram : public desktop_run::ProgramTest
{
protected:
    std::string Xclip(const std::string &arguments)
    {
        return CommandOutput("DISPLAY=" + m_server.display() + " timeout 10 xclip " + arguments + " 2>/dev/null");
    }

    // Polls the selection (another program's state) until it reads as
    // expected; what it read last.
    std::string AwaitSelection(const std::string &selection, const std::string &expected)
    {
        std::string t_read;
        for (int i = 0; i < 200 && (t_read = Xclip("-selection " + selection + " -o")) != expected; i++)
            usleep(20000);
        return t_read;
    }

    // xclip serving the text on the selection in the background; its pid.
    pid_t Serve(const std::string &selection, const std::string &text)
    {
        std::string t_pid = CommandOutput("DISPLAY=" + m_server.display() + " sh -c \"printf " + text +
                                          " | xclip -quiet -selection " + selection +
                                          " -i >/dev/null 2>&1 & echo \\$!\"");
        AwaitSelection(selection, text);
        return pid_t(std::atoi(t_pid.c_str()));
    }
};

TEST_F(FieldClipboardProgram, SelectionReachesPrimaryAndTheKeysUseClipboard)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    ASSERT_EQ(t_run.awaitLine("selected ").value_or(""), "hello");
    EXPECT_EQ(AwaitSelection("primary", "hello"), "hello");

    // A click in "Note" beyond the selection, everything selected and copied.
    xdotool("mousemove 300 135 click 1");
    ASSERT_TRUE(t_run.awaitLine("changed ").has_value());
    xdotool("key ctrl+a key ctrl+c");
    EXPECT_EQ(AwaitSelection("clipboard", "hello world"), "hello world");

    // Pasted into the empty "Pass" with the paste key; cut from it again.
    xdotool("mousemove 150 200 click 1");
    ASSERT_EQ(t_run.awaitLine("open ").value_or(""), "Pass");
    xdotool("key ctrl+v");
    EXPECT_EQ(t_run.awaitLine("text "), "Pass:hello world");
    xdotool("key ctrl+a key ctrl+x");
    EXPECT_EQ(t_run.awaitLine("text "), "Pass:");
    EXPECT_EQ(AwaitSelection("clipboard", "hello world"), "hello world");

    // Another program's primary selection, pasted where the middle button
    // is let go: the end of "Note".
    pid_t t_xclip = Serve("primary", "mid");
    ASSERT_GT(t_xclip, 0);
    xdotool("mousemove 300 135 click 2");
    EXPECT_EQ(t_run.awaitLine("text "), "Note:hello worldmid");
    kill(t_xclip, SIGKILL);
}

// Another program taking the primary selection takes the field's selection
// away; the caret stays where it was.
TEST_F(FieldClipboardProgram, AnotherOwnerOfPrimaryEndsTheFieldsSelection)
{
    std::string t_file = MakeStack(m_folder.path, kSetup,
                                   "local sChunk\n"
                                   "on openStack\n"
                                   "  select char 1 to 5 of field \"Note\"\n"
                                   "  write \"selected \" & the selectedText & return to stdout\n"
                                   "  poll\n"
                                   "end openStack\n"
                                   "on poll\n"
                                   "  if the selectedChunk is not sChunk then\n"
                                   "    put the selectedChunk into sChunk\n"
                                   "    write \"chunk \" & sChunk & return to stdout\n"
                                   "  end if\n"
                                   "  send \"poll\" to me in 20 milliseconds\n"
                                   "end poll\n");
    DesktopRun t_run(t_file);
    ASSERT_EQ(t_run.awaitLine("selected ").value_or(""), "hello");
    EXPECT_EQ(AwaitSelection("primary", "hello"), "hello");
    EXPECT_EQ(t_run.awaitLine("chunk ").value_or("").substr(0, 11), "char 1 to 5");
    pid_t t_xclip = Serve("primary", "other");
    ASSERT_GT(t_xclip, 0);
    EXPECT_EQ(t_run.awaitLine("chunk ").value_or("").substr(0, 11), "char 6 to 5");
    kill(t_xclip, SIGKILL);
}

}  // namespace
