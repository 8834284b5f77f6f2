// A field's text on the X selections, with xclip as the other program: the
// selected text becomes the PRIMARY selection, the copy key puts it on
// CLIPBOARD, the paste key and the middle button bring text back in.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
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

    // xclip serving the file's bytes as the type on the clipboard, in the
    // background; its pid.
    pid_t ServeFile(const std::string &type, const std::string &bytes)
    {
        std::string t_file = m_folder.path + "/served";
        FILE *t_stream = fopen(t_file.c_str(), "w");
        if (t_stream == nullptr)
            return -1;
        fwrite(bytes.data(), 1, bytes.size(), t_stream);
        fclose(t_stream);
        std::string t_pid = CommandOutput("DISPLAY=" + m_server.display() + " sh -c \"xclip -quiet -selection clipboard -t " +
                                          type + " -i " + t_file + " >/dev/null 2>&1 & echo \\$!\"");
        AwaitSelection("clipboard -t " + type, bytes);
        return pid_t(std::atoi(t_pid.c_str()));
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

// A copied chunk goes out styled: other programs read the writers' HTML and
// RTF from CLIPBOARD; HTML and RTF that xclip serves paste in with styles.
TEST_F(FieldClipboardProgram, StyledTextGoesOutAsHtmlAndRtfAndComesBackStyled)
{
    std::string t_file = MakeStack(m_folder.path, kSetup,
                                   "on openStack\n"
                                   "  set the htmlText of field \"Note\" to \"<p>plain <b>bold</b></p>\"\n"
                                   "  copy char 7 to 10 of field \"Note\"\n"
                                   "  write \"copied \" & the clipboardData[\"text\"] & return to stdout\n"
                                   "end openStack\n"
                                   "on openField\n"
                                   "  write \"open \" & the short name of the target & return to stdout\n"
                                   "end openField\n"
                                   "on textChanged\n"
                                   "  write \"text \" & the htmlText of the target & return to stdout\n"
                                   "end textChanged\n");
    DesktopRun t_run(t_file);
    ASSERT_EQ(t_run.awaitLine("copied ").value_or(""), "bold");
    std::string t_targets = Xclip("-selection clipboard -t TARGETS -o");
    for (const char *t_target : {"text/x-kwexland-styled", "text/rtf", "application/rtf", "text/html", "UTF8_STRING"})
        EXPECT_NE(t_targets.find(std::string(t_target) + "\n"), std::string::npos) << t_target << " in " << t_targets;
    EXPECT_EQ(Xclip("-selection clipboard -t text/html -o"), "<p><b>bold</b></p>");
    const std::string t_rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0\\fnil \\fcharset0 Helvetica;}}\n"
                              "{\\colortbl;\\red0\\green0\\blue0;}\n"
                              "\\pard \\b \\f0 \\fs21 \\cf1 bold\n"
                              "}";
    EXPECT_EQ(Xclip("-selection clipboard -t text/rtf -o"), t_rtf);
    EXPECT_EQ(Xclip("-selection clipboard -t application/rtf -o"), t_rtf);
    EXPECT_EQ(Xclip("-selection clipboard -o"), "bold");

    // HTML another program offers alone, pasted into "Pass" by the key.
    pid_t t_xclip = ServeFile("text/html", "<html><body><i>served</i> &amp; <b>b</b></body></html>");
    ASSERT_GT(t_xclip, 0);
    xdotool("mousemove 150 200 click 1");
    // The window's focus gives the keyboard to the first field, then the
    // click to "Pass".
    ASSERT_EQ(t_run.awaitLine("open ").value_or(""), "Note");
    ASSERT_EQ(t_run.awaitLine("open ").value_or(""), "Pass");
    xdotool("key ctrl+v");
    EXPECT_EQ(t_run.awaitLine("text "), "<p><i>served</i> &amp; <b>b</b></p>");
    kill(t_xclip, SIGKILL);

    // RTF offered alone replaces the selected text.
    t_xclip = ServeFile("text/rtf", "{\\rtf1\\ansi {\\colortbl;\\red255\\green0\\blue0;}{\\cf1 red}\\par}");
    ASSERT_GT(t_xclip, 0);
    xdotool("key ctrl+a key ctrl+v");
    EXPECT_EQ(t_run.awaitLine("text "), "<p><font color=\"#FF0000\">red</font></p>");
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
