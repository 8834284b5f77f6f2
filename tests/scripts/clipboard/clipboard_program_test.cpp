// The system clipboard as the X selection CLIPBOARD, with xclip as the other
// program: text read from another owner, text served with its targets in
// order, the refusals after a cleared publication, an owner that never
// answers, objects carried from one engine run to another, and the picture
// of a copied image read as PNG.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using script_run::CommandOutput;

// Runs engine scripts on the test's own X display and checks the CLIPBOARD selection from both
// sides, with xclip as the second client. Script writes a stack file whose body prints marker
// lines; a DesktopRun starts it and awaitLine holds the test until a marker arrives. The test then
// reads or takes the selection with xclip, and Step creates the file that the script's AwaitStep
// loop polls for. This handshake fixes the order between the processes, so each Step name must
// match the AwaitStep name in the script. A selection lasts only as long as its owner, so a script
// that serves one has to stay alive until its last step.
class ClipboardProgram : public desktop_run::ProgramTest
{
protected:
    // A script-only stack run on the test's display.
    std::string Script(const std::string &name, const std::string &body)
    {
        // The name becomes both the file name and the stack name, so two scripts within one test
        // need different names, or the second overwrites the first. The stream is a temporary: it
        // is closed at the end of its statement, so the file is complete before the engine gets
        // the path.
        std::string t_path = m_folder.path + "/" + name + ".kwxs";
        std::ofstream(t_path) << "script \"" << name << "\"\n" << script_run::StartUp(body);
        return t_path;
    }

    // Returns only what xclip prints. Its error output is dropped, so a refused target, an empty
    // text and a run cut off after 10 seconds all come back as the empty string.
    std::string Xclip(const std::string &arguments)
    {
        return CommandOutput("DISPLAY=" + m_server.display() + " timeout 10 xclip " + arguments + " 2>/dev/null");
    }

    // xclip serving what the shell command prints, in the foreground; its
    // process id.
    pid_t ServeWithXclip(const std::string &input, const std::string &type)
    {
        // The escaped "$!" passes the outer shell untouched, and the inner one expands it to the
        // last process of the background pipeline: xclip, not the input command. With -quiet xclip
        // doesn't fork away, so that id stays the serving process. Its output goes to /dev/null
        // because an inherited pipe would stay open, and keep CommandOutput reading, for as long
        // as xclip serves.
        std::string t_pid = CommandOutput("DISPLAY=" + m_server.display() + " sh -c \"" + input +
                                          " | xclip -quiet -selection clipboard -t " + type +
                                          " -i >/dev/null 2>&1 & echo \\$!\"");
        // Output without a number gives 0. Callers assert a positive id before they go on, since
        // kill with 0 would signal the test's own process group.
        pid_t t_child = pid_t(std::atoi(t_pid.c_str()));
        // Serving once the selection answers.
        for (int i = 0; i < 200 && Xclip("-selection clipboard -t TARGETS -o").find(type) == std::string::npos; i++)
            usleep(20000);
        // The id is returned even when the 200 tries, with 4 seconds of pauses between them, run
        // out without an answer. The loop looks only for the type's name, so it can't tell xclip
        // from another owner offering the same type.
        return t_child;
    }

    // The step file the engine's script waits for.
    void Step(const std::string &name) { std::ofstream(m_folder.path + "/" + name) << "go"; }

    // Statements that wait, answering the display, until the step file is there.
    std::string AwaitStep(const std::string &name)
    {
        // "with messages" matters: selection requests reach the owner as X events, so a script
        // that merely slept couldn't answer xclip while it waits for the file.
        return "  repeat until there is a file \"" + m_folder.path + "/" + name + "\"\n"
               "    wait 20 milliseconds with messages\n"
               "  end repeat\n";
    }
};

TEST_F(ClipboardProgram, ReadsTextAnotherProgramOwns)
{
    // The text is sent with a CR LF line end. The script turns each return into "|" so that the
    // answer fits on one line, and "hello|world" with a single bar shows that the pair arrived as
    // one line end.
    pid_t t_xclip = ServeWithXclip("printf 'hello\\r\\nworld'", "UTF8_STRING");
    ASSERT_GT(t_xclip, 0);
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Reader", "  write \"text \" & replaceText(the clipboardData[\"text\"], return, \"|\") "
                                       "& return to stdout\n"
                                       "  write \"kind \" & the clipboard & return to stdout\n"
                                       "  quit 0\n")});
    EXPECT_EQ(t_run.awaitLine("text "), "hello|world");
    EXPECT_EQ(t_run.awaitLine("kind "), "text");
    kill(t_xclip, SIGKILL);
}

TEST_F(ClipboardProgram, ServesTextWithItsTargetsInOrderThenRefusesOnceCleared)
{
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Writer", "  set the clipboardData[\"text\"] to \"hi there\"\n"
                                       "  write \"copied\" & return to stdout\n" +
                                           AwaitStep("clear") +
                                           "  set the clipboardData[\"text\"] to empty\n"
                                           "  write \"cleared\" & return to stdout\n" +
                                           AwaitStep("done") + "  quit 0\n")});
    ASSERT_TRUE(t_run.awaitLine("copied").has_value());
    // The comparison is exact, order included: eight names for the text come first, then TARGETS,
    // MULTIPLE and TIMESTAMP, which describe the selection itself.
    EXPECT_EQ(Xclip("-selection clipboard -t TARGETS -o"),
              "UTF8_STRING\nUTF-8\ntext/plain;charset=utf-8\ntext/plain;charset=UTF-8\n"
              "text/plain;charset=utf-16\nSTRING\nTEXT\ntext/plain\nTARGETS\nMULTIPLE\nTIMESTAMP\n");
    EXPECT_EQ(Xclip("-selection clipboard -o"), "hi there");
    EXPECT_EQ(Xclip("-selection clipboard -t STRING -o"), "hi there");
    // Types it does not hold, and the two it names but never gives.
    EXPECT_EQ(Xclip("-selection clipboard -t image/png -o"), "");
    EXPECT_EQ(Xclip("-selection clipboard -t TIMESTAMP -o"), "");
    Step("clear");
    // Without this wait xclip could ask before the script has emptied the board, and would still
    // get the old text.
    ASSERT_TRUE(t_run.awaitLine("cleared").has_value());
    // Still the owner, with nothing to give: TARGETS too is refused.
    EXPECT_EQ(Xclip("-selection clipboard -t TARGETS -o"), "");
    EXPECT_EQ(Xclip("-selection clipboard -o"), "");
    Step("done");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

TEST_F(ClipboardProgram, AnotherOwnerTakesOverAndIsReadNext)
{
    // The script publishes "mine" first and reads only after the "taken" step, so the same run is
    // owner and then reader. Getting "theirs" shows that it asks the new owner and doesn't answer
    // from its own earlier text.
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Loser", "  set the clipboardData[\"text\"] to \"mine\"\n"
                                      "  write \"copied\" & return to stdout\n" +
                                          AwaitStep("taken") +
                                          "  write \"text \" & the clipboardData[\"text\"] & return to stdout\n"
                                          "  quit 0\n")});
    ASSERT_TRUE(t_run.awaitLine("copied").has_value());
    EXPECT_EQ(Xclip("-selection clipboard -o"), "mine");
    pid_t t_xclip = ServeWithXclip("printf theirs", "UTF8_STRING");
    ASSERT_GT(t_xclip, 0);
    // ServeWithXclip waits for UTF8_STRING among the targets, but the engine offers that too, so
    // it may return before xclip owns the selection. Only the text itself tells the two owners
    // apart.
    for (int i = 0; i < 200 && Xclip("-selection clipboard -o") != "theirs"; i++)
        usleep(20000);
    Step("taken");
    EXPECT_EQ(t_run.awaitLine("text "), "theirs");
    kill(t_xclip, SIGKILL);
}

TEST_F(ClipboardProgram, OwnerThatNeverAnswersCostsASecondAndLeavesTheBoardEmpty)
{
    pid_t t_xclip = ServeWithXclip("printf stuck", "UTF8_STRING");
    ASSERT_GT(t_xclip, 0);
    // A stopped process keeps its X connection and thus the selection, so requests go out but no
    // answer comes. The stop has to follow ServeWithXclip, whose own check needs a reply.
    kill(t_xclip, SIGSTOP);
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Waiter", "  put the milliseconds into tStart\n"
                                       "  put the clipboard into tKind\n"
                                       "  write \"waited \" & (the milliseconds - tStart) & return to stdout\n"
                                       "  write \"kind \" & tKind & return to stdout\n"
                                       "  quit 0\n")});
    std::optional<std::string> t_waited = t_run.awaitLine("waited ");
    ASSERT_TRUE(t_waited.has_value());
    // One TARGETS request, one second's wait, nothing more asked.
    EXPECT_GE(std::atoi(t_waited->c_str()), 950);
    // Two waits in a row would take about 2000 milliseconds and fail here, while the lower bound
    // leaves 50 milliseconds of slack for the clock.
    EXPECT_LT(std::atoi(t_waited->c_str()), 1900);
    EXPECT_EQ(t_run.awaitLine("kind "), "empty");
    // SIGKILL ends a stopped process too; SIGTERM would stay pending until it was continued.
    kill(t_xclip, SIGKILL);
}

TEST_F(ClipboardProgram, TransfersBeyondOneRequestFailWhole)
{
    // 2^24 bytes: more than one request of the server can carry.
    std::string t_double = "  put \"x\" into tText\n  repeat 24 times\n    put tText after tText\n  end repeat\n";
    // The text doubles from one character: 2 after the first pass, 4 after the second, 16,777,216
    // after the 24th.
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Big", t_double + "  set the clipboardData[\"text\"] to tText\n"
                                               "  write \"copied\" & return to stdout\n" +
                                               AwaitStep("done") + "  quit 0\n")});
    ASSERT_TRUE(t_run.awaitLine("copied").has_value());
    // The size doesn't affect the list of targets. Only the transfer of the text fails, and it
    // yields no bytes at all instead of a shortened text.
    EXPECT_NE(Xclip("-selection clipboard -t TARGETS -o").find("UTF8_STRING\n"), std::string::npos);
    EXPECT_EQ(Xclip("-selection clipboard -o").size(), 0u);
    // This engine must be gone before xclip starts below. It offers UTF8_STRING as well, and
    // ServeWithXclip could take its reply for xclip's.
    Step("done");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));

    // Another program sends as much in pieces: none of it is taken.
    pid_t t_xclip = ServeWithXclip("yes | head -c 2000000", "UTF8_STRING");
    ASSERT_GT(t_xclip, 0);
    DesktopRun t_reader(script_run::ProgramPath(),
                        {Script("Reader", "  write \"length \" & the length of the clipboardData[\"text\"] & "
                                          "return to stdout\n  quit 0\n")});
    // The length is printed because a partly accepted transfer would show as a number between 0
    // and 2000000.
    EXPECT_EQ(t_reader.awaitLine("length "), "0");
    kill(t_xclip, SIGKILL);
}

TEST_F(ClipboardProgram, GroupCopiedInOneRunPastesIntoAnotherWithNewIds)
{
    // The source waits for "done" after copying, so it is still there to serve the group while the
    // second engine pastes.
    DesktopRun t_source(script_run::ProgramPath(),
                        {Script("Source", "  create stack \"Quelle\"\n"
                                          "  set the defaultStack to \"Quelle\"\n"
                                          "  create group \"Paar\"\n"
                                          "  create button \"Links\" in group \"Paar\"\n"
                                          "  set the label of button \"Links\" to \"Eins\"\n"
                                          "  create field \"Rechts\" in group \"Paar\"\n"
                                          "  copy group \"Paar\"\n"
                                          "  write \"copied \" & the id of group \"Paar\" & return to stdout\n" +
                                              AwaitStep("done") + "  quit 0\n")});
    std::optional<std::string> t_old_id = t_source.awaitLine("copied ");
    ASSERT_TRUE(t_old_id.has_value());
    // The kind is read before the paste, and everything is then written as one line. The id is
    // compared with that of "Erster", an object the target made itself before pasting, so the
    // pasted group must not collide with it.
    DesktopRun t_target(script_run::ProgramPath(),
                        {Script("Target", "  create stack \"Ziel\"\n"
                                          "  set the defaultStack to \"Ziel\"\n"
                                          "  create button \"Erster\"\n"
                                          "  choose pointer tool\n"
                                          "  put the clipboard into tKind\n"
                                          "  paste\n"
                                          "  write \"pasted \" & tKind && word 1 of it && the short name of group 1 "
                                          "&& the number of controls of group 1 && the label of button \"Links\" "
                                          "&& (the id of group 1 is not the id of button \"Erster\") & return to "
                                          "stdout\n"
                                          "  quit 0\n")});
    // In order: the kind, the type of the pasted object in "it", the group's name, its 2 controls
    // ("Links" and "Rechts"), the button's label, and the id test.
    EXPECT_EQ(t_target.awaitLine("pasted "), "objects group Paar 2 Eins true");
    Step("done");
    int t_status = -1;
    EXPECT_TRUE(t_source.awaitExit(t_status));
}

// A copied image's picture is served as PNG: xclip reads it and ImageMagick
// decodes the size and colour the script painted.
TEST_F(ClipboardProgram, ACopiedImageIsReadAsPNG)
{
    // Each pixel takes four bytes, with red, green and blue in the second to fourth, so
    // 255,0,0,255 paints blue. The 15 passes fill the 5 by 3 rectangle exactly, with 60 bytes.
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Painter", "  create stack \"Bild\"\n"
                                        "  set the defaultStack to \"Bild\"\n"
                                        "  create image \"Blau\"\n"
                                        "  set the rect of image \"Blau\" to 0,0,5,3\n"
                                        "  repeat 15\n"
                                        "    put numToByte(255) & numToByte(0) & numToByte(0) & numToByte(255) after tData\n"
                                        "  end repeat\n"
                                        "  set the imageData of image \"Blau\" to tData\n"
                                        "  copy image 1\n"
                                        "  write \"copied\" & return to stdout\n" +
                                            AwaitStep("done") + "  quit 0\n")});
    ASSERT_TRUE(t_run.awaitLine("copied").has_value());
    EXPECT_NE(Xclip("-selection clipboard -t TARGETS -o").find("image/png"), std::string::npos);
    // The PNG goes straight from xclip into convert, so the test only compares a short line of
    // text. The pixel at 2,1 is the middle one of the 5 by 3 picture.
    EXPECT_EQ(CommandOutput("DISPLAY=" + m_server.display() +
                            " timeout 10 xclip -selection clipboard -t image/png -o 2>/dev/null | convert png:- "
                            "-format '%w %h %[pixel:p{2,1}]' info: 2>/dev/null"),
              "5 3 srgb(0,0,255)");
    Step("done");
    int t_status = -1;
    EXPECT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

// A picture another program copied pastes as a new image of its size and
// colours.
TEST_F(ClipboardProgram, APictureAnotherProgramCopiedPastesAsAnImage)
{
    // The other program's PNG is 6 by 4 and red all over; ServeWithXclip returns once image/png is
    // among the targets.
    pid_t t_xclip = ServeWithXclip("convert -size 6x4 xc:red png:-", "image/png");
    ASSERT_GT(t_xclip, 0);
    DesktopRun t_run(script_run::ProgramPath(),
                     {Script("Paster", "  create stack \"Ziel\"\n"
                                       "  set the defaultStack to \"Ziel\"\n"
                                       "  put the clipboard into tKind\n"
                                       "  paste\n"
                                       "  write \"pasted \" & tKind && word 1 of it && the number of images && "
                                       "the width of image 1 && the height of image 1 && "
                                       "byteToNum(byte 2 of the imageData of image 1) && "
                                       "byteToNum(byte 3 of the imageData of image 1) & return to stdout\n"
                                       "  quit 0\n")});
    // Kind and pasted type are both "image", one image exists, and it measures 6 by 4. Bytes 2 and
    // 3 of its data are the first pixel's red and green, hence 255 and 0.
    EXPECT_EQ(t_run.awaitLine("pasted "), "image image 1 6 4 255 0");
    kill(t_xclip, SIGKILL);
}

}  // namespace
