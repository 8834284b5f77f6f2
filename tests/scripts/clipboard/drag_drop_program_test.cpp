// Drag and drop between a stack and another program on the same X server:
// a small GTK 2 program (tests/support/xdnd-peer.c) drops its text into a
// field of the stack, and text dragged out of a field drops into it. xdotool
// moves the pointer; each step waits for what the last one made either side
// print.

#include "tests/support/desktop-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;
using desktop_run::PixelOf;

// The stack's window lies at (100, 100) of the screen: "Drop" covers
// (120, 120)-(380, 180) there, "Source" (120, 200)-(380, 260). The peer's
// window lies at (500, 100), 200 by 200.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Drop\"\n"
                      "  set the rect of field \"Drop\" to 20,20,280,80\n"
                      "  create field \"Source\"\n"
                      "  set the rect of field \"Source\" to 20,100,280,160\n"
                      "  put \"engine text\" into field \"Source\"\n";

const char kScript[] = "on openStack\n"
                       "  select text of field \"Source\"\n"
                       "  write \"window \" & the windowId of this stack && the selectedText & return to stdout\n"
                       "end openStack\n"
                       "on dragEnter\n"
                       "  write \"enter \" & the short name of the target & return to stdout\n"
                       "  pass dragEnter\n"
                       "end dragEnter\n"
                       "on dragDrop\n"
                       "  write \"drop \" & the short name of the target && the dragData[\"text\"]"
                       " & return to stdout\n"
                       "  write \"where \" & the dropChunk && word 1 of the dragDestination && \"from:\""
                       " & the dragSource & return to stdout\n"
                       "  pass dragDrop\n"
                       "end dragDrop\n"
                       "on textChanged\n"
                       "  write \"text \" & the short name of the target & \":\" & the text of the target"
                       " & return to stdout\n"
                       "end textChanged\n"
                       "on dragStart\n"
                       "  write \"start \" & the short name of the target & return to stdout\n"
                       "  pass dragStart\n"
                       "end dragStart\n"
                       "on dragEnd\n"
                       "  write \"dragEnd \" & the short name of the target && the dragAction"
                       " && word 1 of the dragSource & return to stdout\n"
                       "end dragEnd\n";

class DragDropProgram : public desktop_run::ProgramTest
{
protected:
    // Both programs up, their windows mapped.
    void start(std::unique_ptr<DesktopRun> &r_stack, std::unique_ptr<DesktopRun> &r_peer)
    {
        std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
        r_stack = std::make_unique<DesktopRun>(t_file);
        ASSERT_NE(r_stack->awaitLine("window ").value_or(""), "");
        r_peer = std::make_unique<DesktopRun>(RUNVANE_XDND_PEER, std::vector<std::string>{"500", "100"});
        ASSERT_TRUE(r_peer->awaitLine("ready").has_value());
    }
};

TEST_F(DragDropProgram, TextFromAnotherProgramDropsIntoAField)
{
    std::unique_ptr<DesktopRun> t_stack, t_peer;
    start(t_stack, t_peer);
    xdotool("mousemove 600 200");
    xdotool("mousedown 1");
    xdotool("mousemove 615 210");
    xdotool("mousemove 630 220");
    xdotool("mousemove 300 160");
    xdotool("mousemove 250 150");
    EXPECT_EQ(t_stack->awaitLine("enter ").value_or("").substr(0, 5), "card ") << "the card hears it first";
    EXPECT_EQ(t_stack->awaitLine("enter "), "Drop");
    xdotool("mousemove 252 150");
    xdotool("mouseup 1");
    EXPECT_EQ(t_stack->awaitLine("drop "), "Drop peer text");
    // Where it goes, and no object of the engine's began the drag.
    EXPECT_EQ(t_stack->awaitLine("where "), "char 1 to 0 of field 1 field from:");
    EXPECT_EQ(t_stack->awaitLine("text "), "Drop:peer text");
    // The field took a copy: the peer keeps its text.
    EXPECT_EQ(t_peer->awaitLine("ended "), "copy");
}

TEST_F(DragDropProgram, SelectedTextDragsOutOfAFieldIntoAnotherProgram)
{
    std::unique_ptr<DesktopRun> t_stack, t_peer;
    start(t_stack, t_peer);
    // A press in the selected text of "Source", then a move away drags it.
    xdotool("mousemove 140 212");
    xdotool("mousedown 1");
    xdotool("mousemove 150 214");
    xdotool("mousemove 160 216");
    EXPECT_EQ(t_stack->awaitLine("start "), "Source");
    xdotool("mousemove 400 200");
    xdotool("mousemove 600 200");
    EXPECT_EQ(t_peer->awaitLine("over "), "move");
    xdotool("mousemove 605 205");
    xdotool("mouseup 1");
    // The engine proposes a move, which the peer takes.
    EXPECT_EQ(t_peer->awaitLine("received "), "move engine text");
    EXPECT_EQ(t_stack->awaitLine("dragEnd "), "Source move field");
}

// Bold text dragged from one field into another keeps its style there.
TEST_F(DragDropProgram, StyledTextDraggedBetweenFieldsKeepsItsBold)
{
    const std::string t_setup = std::string(kSetup) +
                                "  set the htmlText of field \"Source\" to \"<p><b>bold</b></p>\"\n";
    const std::string t_script = "on openStack\n"
                                 "  select text of field \"Source\"\n"
                                 "  write \"window \" & the windowId of this stack && the selectedText & return to stdout\n"
                                 "end openStack\n"
                                 "on dragStart\n"
                                 "  write \"start \" & the short name of the target & return to stdout\n"
                                 "  pass dragStart\n"
                                 "end dragStart\n"
                                 "on dragEnter\n"
                                 "  write \"enter \" & the short name of the target & return to stdout\n"
                                 "  pass dragEnter\n"
                                 "end dragEnter\n"
                                 "on dragEnd\n"
                                 "  write \"dragEnd \" & the htmlText of field \"Drop\" && \"|\" & "
                                 "field \"Source\" & \"|\" & return to stdout\n"
                                 "end dragEnd\n";
    DesktopRun t_stack(MakeStack(m_folder.path, t_setup, t_script));
    std::string t_line = t_stack.awaitLine("window ").value_or("");
    ASSERT_EQ(t_line.substr(t_line.find(' ') + 1), "bold");
    // The press must find the window on the screen.
    desktop_run::AwaitOutput(t_stack, "xwininfo -display " + m_server.display() + " -id " + t_line.substr(0, t_line.find(' ')),
                             [](const std::string &info) { return info.find("IsViewable") != std::string::npos; });
    // A press in the selected word of "Source", then moves into "Drop".
    xdotool("mousemove 130 212");
    xdotool("mousedown 1");
    xdotool("mousemove 140 214");
    xdotool("mousemove 150 216");
    EXPECT_EQ(t_stack.awaitLine("start "), "Source");
    xdotool("mousemove 200 180");
    xdotool("mousemove 250 150");
    EXPECT_EQ(t_stack.awaitLine("enter D"), "rop");
    xdotool("mousemove 252 150");
    xdotool("mouseup 1");
    // "dragEnd" comes before the moved text leaves its field.
    EXPECT_EQ(t_stack.awaitLine("dragEnd "), "<p><b>bold</b></p> |bold|");
}

// The picture a script chose follows the pointer while the drag runs, the
// pointer over its offset's point.
TEST_F(DragDropProgram, TheChosenDragImageFollowsThePointer)
{
    const std::string t_setup = std::string(kSetup) +
                                "  create image \"Red\"\n"
                                "  set the rect of image \"Red\" to 285,170,295,180\n"
                                "  set the width of image \"Red\" to 20\n"
                                "  set the height of image \"Red\" to 20\n"
                                "  put empty into tPixels\n"
                                "  repeat 400\n"
                                "    put numToByte(0) & numToByte(255) & numToByte(0) & numToByte(0) after tPixels\n"
                                "  end repeat\n"
                                "  set the imageData of image \"Red\" to tPixels\n";
    const std::string t_script = "on openStack\n"
                                 "  select text of field \"Source\"\n"
                                 "  write \"window \" & the windowId of this stack & return to stdout\n"
                                 "end openStack\n"
                                 "on dragStart\n"
                                 "  set the dragImage to the id of image \"Red\"\n"
                                 "  set the dragImageOffset to \"5,5\"\n"
                                 "  write \"start \" & the dragImage & return to stdout\n"
                                 "  pass dragStart\n"
                                 "end dragStart\n"
                                 "on dragEnd\n"
                                 "  write \"dragEnd \" & the dragAction & return to stdout\n"
                                 "end dragEnd\n";
    DesktopRun t_stack(MakeStack(m_folder.path, t_setup, t_script));
    ASSERT_NE(t_stack.awaitLine("window ").value_or(""), "");
    // The window is drawn, its picture at (390, 275) of the screen, before
    // the press.
    const std::string kRed = "srgb(255,0,0)";
    ASSERT_EQ(PixelOf(t_stack, m_server.display(), "root", 390, 275, kRed), kRed);
    xdotool("mousemove 140 212");
    xdotool("mousedown 1");
    xdotool("mousemove 150 214");
    xdotool("mousemove 160 216");
    ASSERT_NE(t_stack.awaitLine("start ").value_or(""), "");
    xdotool("mousemove 450 400");
    xdotool("mousemove 500 400");
    // The picture spans (495, 395) to (515, 415) of the screen.
    EXPECT_EQ(PixelOf(t_stack, m_server.display(), "root", 512, 412, kRed), kRed);
    EXPECT_EQ(PixelOf(t_stack, m_server.display(), "root", 496, 396, kRed), kRed);
    EXPECT_NE(PixelOf(t_stack, m_server.display(), "root", 520, 420, "srgb(0,0,0)"), kRed);
    // Released over nothing: no drop, and the picture is gone.
    xdotool("mouseup 1");
    EXPECT_EQ(t_stack.awaitLine("dragEnd "), "none");
    EXPECT_NE(PixelOf(t_stack, m_server.display(), "root", 505, 405, "srgb(0,0,0)"), kRed);
}

}  // namespace
