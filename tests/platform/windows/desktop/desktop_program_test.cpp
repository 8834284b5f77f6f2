// The Windows program with its windows, under wine on a private X server
// (tools/wine-desktop gives each test its own server and prefix): a stack is
// made and saved by a runvane.exe -ui run, then opened by runvane.exe
// without -ui; its handlers print what reaches them, and the test drives and
// looks at the windows through the system, as another program would.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/platform/windows/desktop/desktop-run.h"
#include "tests/support/stack-scripts.h"
#include "tests/support/windows-child.h"

namespace
{

using namespace windows_desktop;
using stack_scripts::kAnnounce;
using stack_scripts::kAnnounceLine;

// The numbers are left, top, right and bottom on the screen, so the client area is 200 by 100 with
// its corner at 100,100. The tests below count on this: client points must stay under 200,100, and
// client 50,40 is screen 150,140.
const char kRect[] = "  set the rect of stack \"Quiz\" to 100,100,300,200\n";

TEST(WindowsDesktop, AStackOpensInAWindowTitledWithItsNameShowingItsCard)
{
    // The first piece is made a std::string because two C strings cannot be joined with +.
    std::string t_file = MakeStack(std::string(kRect) + "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   kAnnounce);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    // An assertion, not an expectation: without a window handle every later step would only add
    // misleading failures. The program's error output is shown as the likely reason.
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    ASSERT_TRUE(IsWindow(t_window));
    wchar_t t_title[64] = {};
    GetWindowTextW(t_window, t_title, 64);
    // The name and the mark of an editable stack, as on Linux.
    EXPECT_STREQ(t_title, L"Quiz *");
    RECT t_client = {};
    GetClientRect(t_window, &t_client);
    // GetClientRect puts left and top at 0, so right and bottom are the width and height: 300 -
    // 100 = 200 and 200 - 100 = 100. The stack's rect is thus held to the client area, without the
    // frame.
    EXPECT_EQ(t_client.right, 200);
    EXPECT_EQ(t_client.bottom, 100);
    POINT t_origin = ScreenPoint(t_window, 0, 0);
    EXPECT_EQ(t_origin.x, 100);
    EXPECT_EQ(t_origin.y, 100);
    // Opaque red from corner to corner, not the blue of a swapped channel
    // order.
    EXPECT_EQ(AwaitPixel(t_run, t_window, 10, 10, 0xFF0000), 0xFF0000u);
    // Right and bottom are exclusive, so 199,99 is the last pixel inside the 200 by 100 card.
    EXPECT_EQ(AwaitPixel(t_run, t_window, 199, 99, 0xFF0000), 0xFF0000u);
}

TEST(WindowsDesktop, AClickRunsMouseUpAndTypedKeysReachAField)
{
    std::string t_file = MakeStack(std::string(kRect) +
                                       "  set the defaultStack to \"Quiz\"\n"
                                       "  create field \"Entry\"\n"
                                       "  set the rect of field \"Entry\" to 20,50,180,74\n"
                                       "  set the lockText of field \"Entry\" to false\n",
                                   std::string(kAnnounce) +
                                       "on mouseUp\n"
                                       "  write \"up \" & the clickH & \",\" & the clickV & return to stdout\n"
                                       "end mouseUp\n"
                                       "on returnInField\n"
                                       "  write \"entered \" & the text of the target & return to stdout\n"
                                       "end returnInField\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    // The window may show later than the line that named it, and a click sent before that would
    // land on whatever lies at the point. The point is above the field, whose top is 50, so the
    // card gets the click.
    ASSERT_TRUE(AwaitWindowAt(t_run, t_window, 30, 20));
    ClickAt(t_window, 30, 20);
    EXPECT_EQ(t_run.awaitLine("up "), "30,20");
    // Inside the field's rect 20,50,180,74, so that the keys typed next go to the field.
    ClickAt(t_window, 60, 60);
    // The capital makes TypeText hold Shift for one letter only, and \r becomes the Return key,
    // which sends returnInField. The handler then prints what the field holds, so one line checks
    // all the keys.
    TypeText(L"Ab7\r");
    EXPECT_EQ(t_run.awaitLine("entered "), "Ab7");
}

TEST(WindowsDesktop, MovingAndResizingTheWindowTellTheStack)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on resizeStack pNewWidth, pNewHeight, pOldWidth, pOldHeight\n"
                                              "  write \"resized \" & pNewWidth,pNewHeight,pOldWidth,pOldHeight && "
                                              "the width of this card & return to stdout\n"
                                              "end resizeStack\n"
                                              "on moveStack pLeft, pTop\n"
                                              "  write \"moved \" & pLeft,pTop && the rect of this stack & return to "
                                              "stdout\n"
                                              "end moveStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The frame Windows adds around the client area stays as it is.
    RECT t_frame = {}, t_client = {};
    GetWindowRect(t_window, &t_frame);
    GetClientRect(t_window, &t_client);
    // SetWindowPos takes the outer size while the stack counts the client area. The difference
    // measured here is added to the wanted 250 by 120, so the test does not depend on how thick
    // the frame is.
    int t_extra_width = (t_frame.right - t_frame.left) - t_client.right;
    int t_extra_height = (t_frame.bottom - t_frame.top) - t_client.bottom;
    SetWindowPos(t_window, nullptr, 0, 0, 250 + t_extra_width, 120 + t_extra_height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // New size, old size, then the card's width after the space that && adds. The last 250 shows
    // that the card already has its new width when the handler runs.
    EXPECT_EQ(t_run.awaitLine("resized "), "250,120,200,100 250");
    GetWindowRect(t_window, &t_frame);
    POINT t_origin = ScreenPoint(t_window, 0, 0);
    // The outer corner is moved by the frame's offset so that the client corner lands on 40,60.
    // With a border of 4 and a caption of 24, for example, the window would go to 36,36.
    SetWindowPos(t_window, nullptr, 40 - (t_origin.x - t_frame.left), 60 - (t_origin.y - t_frame.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The first pair is the handler's parameters, the rest the stack's rect: 40 + 250 = 290 and 60
    // + 120 = 180, so the size from the step before must have been kept.
    EXPECT_EQ(t_run.awaitLine("moved "), "40,60 40,60,290,180");
}

TEST(WindowsDesktop, AModalStackBlocksTheWindowBehindIt)
{
    // The dialog's script is text inside a setup statement, so it goes through ScriptExpression,
    // while the main stack's script is handed to MakeStack as it is. The two rects do not overlap,
    // so a click meant for one window cannot hit the other.
    std::string t_file = MakeStack(
        std::string(kRect) + "  create stack \"Dialog\"\n  set the mainStack of stack \"Dialog\" to \"Quiz\"\n"
                             "  set the rect of stack \"Dialog\" to 400,300,520,380\n"
                             "  set the script of stack \"Dialog\" to " +
            stack_scripts::ScriptExpression("on openStack\n"
                                            "  write \"dialog \" & the mode of this stack & \" \" & the windowId of this "
                                            "stack & return to stdout\n"
                                            "end openStack\n"
                                            "on mouseUp\n"
                                            "  write \"dialog up\" & return to stdout\n"
                                            "  close this stack\n"
                                            "end mouseUp\n") +
            "\n",
        std::string("on openStack\n") + kAnnounceLine +
            "  modal stack \"Dialog\"\n"
            "  write \"after modal\" & return to stdout\n"
            "end openStack\n"
            "on mouseUp\n"
            "  write \"main up \" & the clickH & \",\" & the clickV & return to stdout\n"
            "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The mode is part of the prefix: a stack opened in a mode other than 5 would print a line
    // that does not match, and the wait would end with a null handle.
    HWND t_dialog = t_run.awaitWindow("dialog 5 ");
    ASSERT_NE(t_dialog, nullptr) << t_run.errors();
    // A click on the window behind reaches no script; the dialog's does,
    // and the handler that opened it goes on once it has closed.
    ASSERT_TRUE(AwaitWindowAt(t_run, t_window, 30, 20));
    ClickAt(t_window, 30, 20);
    BringToFront(t_dialog);
    ASSERT_TRUE(AwaitWindowAt(t_run, t_dialog, 20, 20));
    ClickAt(t_dialog, 20, 20);
    // The line is exactly the prefix, so the rest is empty. On the way awaitLine also reads
    // "dialog up" and keeps it in lines(), where the comparison below finds it.
    EXPECT_EQ(t_run.awaitLine("after modal"), "");
    std::vector<std::string> t_expected = {"window " + std::to_string(reinterpret_cast<uintptr_t>(t_window)),
                                           "dialog 5 " + std::to_string(reinterpret_cast<uintptr_t>(t_dialog)),
                                           "dialog up", "after modal"};
    // lines() holds every line read so far, in order, so equality also proves that no "main up"
    // was printed while the dialog was open.
    EXPECT_EQ(t_run.lines(), t_expected);
    // Unblocked, the window takes clicks again; the blocked click was
    // dropped, not kept for later.
    BringToFront(t_window);
    ASSERT_TRUE(AwaitWindowAt(t_run, t_window, 60, 40));
    // Another point than the blocked click's 30,20: had that click been kept, the first "main up"
    // would say 30,20 and the check would fail.
    ClickAt(t_window, 60, 40);
    EXPECT_EQ(t_run.awaitLine("main up "), "60,40");
}

// Snapshots of a screen rectangle and of a part of the window read back the
// card's colour; the script looks again until the window has been painted.
TEST(WindowsDesktop, SnapshotsOfTheScreenAndOfTheWindowShowTheCard)
{
    std::string t_file = MakeStack(stack_scripts::kSnapshotSetup, stack_scripts::SnapshotScript(""));
    DesktopRun t_run(t_file);
    // The script announces no window here; the test only reads the colour and size it prints and
    // sends no input.
    EXPECT_EQ(t_run.awaitLine("exported "), "0,255,0 160x120");
    EXPECT_EQ(t_run.awaitLine("imported "), "0,255,0 30x10");
    EXPECT_EQ(t_run.finish(), 0) << t_run.errors();
}

// A backdrop set by the script fills the screen with its colour.
TEST(WindowsDesktop, TheBackdropFillsTheScreen)
{
    // The backdrop is set before the window is announced, so by the time the test has the window's
    // line the statement has already run.
    std::string t_file = MakeStack(kRect, "on openStack\n"
                                          "  set the backdrop to \"0,0,255\"\n" +
                                              std::string(kAnnounceLine) + "end openStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // The desktop window's client points are screen points, which lets AwaitPixel look anywhere on
    // the screen. Both probes lie outside the stack's 100,100,300,200, near opposite corners, so
    // the card cannot cover them.
    EXPECT_EQ(AwaitPixel(t_run, GetDesktopWindow(), 20, 20, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(AwaitPixel(t_run, GetDesktopWindow(), 1000, 700, 0x0000FF), 0x0000FFu);
}

TEST(WindowsDesktop, ClosingTheLastWindowEndsTheProgram)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on closeStack\n"
                                              "  write \"closing\" & return to stdout\n"
                                              "end closeStack\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // Posted, not sent, so the test goes on at once and can read what closeStack prints while the
    // program shuts down.
    PostMessageW(t_window, WM_CLOSE, 0, 0);
    EXPECT_EQ(t_run.awaitLine("closing"), "");
    EXPECT_EQ(t_run.finish(), 0) << t_run.errors();
}

// ---- input as the window procedure translates it ----

// A key pressed and released through the system's input queue; extended for
// the keys right of the main block (the keypad's Enter).
void PressKey(WORD key, bool extended)
{
    // Entry 0 is the press and entry 1 the release. Both go in one SendInput call, so no other
    // input can come between them.
    INPUT t_inputs[2] = {};
    for (int i = 0; i < 2; i++)
    {
        t_inputs[i].type = INPUT_KEYBOARD;
        t_inputs[i].ki.wVk = key;
        // The extended flag goes on the release as well as the press, so that both name the same
        // physical key; for the keypad's Enter the second entry carries both flags.
        t_inputs[i].ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, t_inputs, sizeof(INPUT));
}

const char kRawKeys[] = "on rawKeyDown pKey\n"
                        "  write \"raw \" & pKey & return to stdout\n"
                        "end rawKeyDown\n";

TEST(WindowsDesktop, KeysReachScriptsWithTheirEngineCodes)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) + kRawKeys);
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    ClickAt(t_window, 30, 20);
    // The two VK_RETURN rows differ only in the extended flag, which is what tells the keypad's
    // Enter from the main Return. 'A' is the virtual key of the letter; pressed without Shift it
    // has to arrive as 97, the small a.
    struct Case
    {
        const char *name;
        WORD key;
        bool extended;
        const char *code;
    };
    const Case kCases[] = {
        {"F1", VK_F1, false, "65470"},
        {"Return", VK_RETURN, false, "65293"},
        {"keypad Enter", VK_RETURN, true, "65421"},
        {"a", 'A', false, "97"},
    };
    for (const Case &t_case : kCases)
    {
        PressKey(t_case.key, t_case.extended);
        // Each code is awaited before the next key is pressed, so a failure is reported under the
        // name of the key that caused it.
        EXPECT_EQ(t_run.awaitLine("raw "), t_case.code) << t_case.name;
    }
    // Shift is a key of its own; with the quote key it types the double
    // quote.
    TypeText(L"\"");
    // Both lines match the prefix, so reading them one after the other checks the order too: Shift
    // first, then the quote.
    EXPECT_EQ(t_run.awaitLine("raw "), "65505");
    EXPECT_EQ(t_run.awaitLine("raw "), "34");
}

TEST(WindowsDesktop, TheWheelAndADoubleClickReachTheCard)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) + kRawKeys +
                                              "on mouseDoubleUp\n"
                                              "  write \"double \" & the clickLoc & return to stdout\n"
                                              "end mouseDoubleUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    // Two clicks at one point with no wait between them, so that the system counts them as a
    // double click. Reading a line or moving the pointer in between could turn them into two
    // single clicks.
    ClickAt(t_window, 40, 30);
    ClickAt(t_window, 40, 30);
    EXPECT_EQ(t_run.awaitLine("double "), "40,30");
    // Turned towards the user, then away.
    for (int t_delta : {-WHEEL_DELTA, WHEEL_DELTA})
    {
        // No position is given: the pointer still rests over the window where the double click
        // left it.
        INPUT t_wheel = {};
        t_wheel.type = INPUT_MOUSE;
        t_wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // The field is unsigned, so a turn towards the user is stored as the two's complement of
        // -120, 0xFFFFFF88.
        t_wheel.mi.mouseData = DWORD(t_delta);
        SendInput(1, &t_wheel, sizeof(INPUT));
        // A turn of the wheel reaches the script as a rawKeyDown, with one code for each
        // direction.
        EXPECT_EQ(t_run.awaitLine("raw "), t_delta < 0 ? "65308" : "65309");
    }
}

TEST(WindowsDesktop, ScriptsReadTheScreenAndThePointer)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on mouseUp\n"
                                              "  write \"screen \" & the screenRects & return to stdout\n"
                                              "  write \"at \" & the mouseLoc && the screenMouseLoc & return to "
                                              "stdout\n"
                                              "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    ClickAt(t_window, 50, 40);
    EXPECT_EQ(t_run.awaitLine("screen "), "0,0,1024,768");
    // ClickAt leaves the pointer where it clicked. The second pair is the first plus the stack's
    // corner: 50 + 100 and 40 + 100.
    EXPECT_EQ(t_run.awaitLine("at "), "50,40 150,140");
}

TEST(WindowsDesktop, ARelaunchRequestFromAnotherProgramIsRefused)
{
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on relaunch\n"
                                              "  write \"relaunch\" & return to stdout\n"
                                              "end relaunch\n"
                                              "on mouseUp\n"
                                              "  write \"up\" & return to stdout\n"
                                              "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    // This test program is not runvane.exe: the request it sends is not
    // read.
    std::u16string t_arguments = u"runvane.exe other.kwx";
    // The size is in bytes, not characters: 21 characters of two bytes make 42, without a
    // terminating zero.
    COPYDATASTRUCT t_data = {1027, DWORD(t_arguments.size() * 2), t_arguments.data()};
    // Starts at a value other than the expected 0, so the check below cannot pass unless an answer
    // was really written.
    DWORD_PTR t_answer = 99;
    // The return value only tells whether the window replied within 5 s; what it replied is in
    // t_answer.
    ASSERT_NE(SendMessageTimeoutW(t_window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&t_data), SMTO_ABORTIFHUNG,
                                  5000, &t_answer),
              0);
    EXPECT_EQ(t_answer, 0u);
    BringToFront(t_window);
    ClickAt(t_window, 30, 20);
    EXPECT_EQ(t_run.awaitLine("up"), "");
    std::vector<std::string> t_expected = {"window " + std::to_string(reinterpret_cast<uintptr_t>(t_window)), "up"};
    // The click comes after the request, so its "up" marks a point by which a relaunch handler
    // would have printed. With only these two lines read, that handler did not run before it.
    EXPECT_EQ(t_run.lines(), t_expected);
}

TEST(WindowsDesktop, ControlPeriodStopsARunningHandlerAndTheMouseClickWaits)
{
    // One mouseUp handler serves both halves of the test, chosen by where the click falls: at 30
    // across it loops for ever, at 150 it waits for a click.
    std::string t_file = MakeStack(kRect, std::string(kAnnounce) +
                                              "on mouseDown\n"
                                              "  write \"down\" & return to stdout\n"
                                              "end mouseDown\n"
                                              "on mouseUp\n"
                                              "  if the clickH > 100 then\n"
                                              "    write \"waiting\" & return to stdout\n"
                                              "    wait until the mouseClick\n"
                                              "    write \"clicked \" & the clickLoc & return to stdout\n"
                                              "    exit mouseUp\n"
                                              "  end if\n"
                                              "  write \"looping\" & return to stdout\n"
                                              "  repeat forever\n"
                                              "    add 1 to tCount\n"
                                              "  end repeat\n"
                                              "end mouseUp\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    BringToFront(t_window);
    ClickAt(t_window, 30, 20);
    // The keys must not be sent before the handler is running, or there would be nothing to stop.
    // The "down" line printed before this one is read and passed over.
    ASSERT_EQ(t_run.awaitLine("looping"), "");
    // Control held while the period is tapped, all at once: Control is up
    // again before the running handler looks at the keys.
    INPUT t_keys[4] = {};
    const WORD kKeys[4] = {VK_CONTROL, VK_OEM_PERIOD, VK_OEM_PERIOD, VK_CONTROL};
    for (int i = 0; i < 4; i++)
    {
        t_keys[i].type = INPUT_KEYBOARD;
        t_keys[i].ki.wVk = kKeys[i];
        // The first two entries are presses and the last two releases, which gives Control down,
        // period down, period up, Control up.
        t_keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, t_keys, sizeof(INPUT));
    // Stopped, the stack takes clicks again; one handler that waits for a
    // click takes the next one itself.
    ClickAt(t_window, 150, 20);
    // Proves that the endless loop was left, since this handler could not run otherwise. It also
    // has to be read before the next click, which is meant for the wait.
    ASSERT_EQ(t_run.awaitLine("waiting"), "");
    ClickAt(t_window, 120, 60);
    EXPECT_EQ(t_run.awaitLine("clicked "), "120,60");
}

TEST(WindowsDesktop, AStackWindowRaisedWithoutActivationBecomesTheTopStack)
{
    // Stack "Other" has "Quiz" as its main stack, so the name check keeps the handler from opening
    // it again should its own openStack arrive here. The report handler sends itself again every
    // 100 ms, which gives the test a steady stream of "top" lines to follow.
    std::string t_file = MakeStack(
        std::string(kRect) + "  create stack \"Other\"\n  set the mainStack of stack \"Other\" to \"Quiz\"\n"
                             "  set the rect of stack \"Other\" to 150,150,350,250\n",
        std::string("on openStack\n") + kAnnounceLine +
            "  if the short name of this stack is \"Quiz\" then\n"
            "    toplevel stack \"Other\"\n"
            "    write \"other \" & the windowId of stack \"Other\" & return to stdout\n"
            "    send \"report\" to me in 100 milliseconds\n"
            "  end if\n"
            "end openStack\n"
            "on report\n"
            "  write \"top \" & the short name of the topStack & return to stdout\n"
            "  send \"report\" to me in 100 milliseconds\n"
            "end report\n");
    DesktopRun t_run(t_file);
    HWND t_window = t_run.awaitWindow();
    ASSERT_NE(t_window, nullptr) << t_run.errors();
    HWND t_other = t_run.awaitWindow("other ");
    ASSERT_NE(t_other, nullptr) << t_run.errors();
    // The starting state: unless "Other" is on top first, the change looked for below would prove
    // nothing.
    EXPECT_EQ(t_run.awaitLine("top "), "Other");
    // The zeros are ignored because of the no-move and no-size flags; only the stacking order
    // changes.
    SetWindowPos(t_window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    std::optional<std::string> t_top;
    // Reports printed before the program noticed the change still say "Other", so they are
    // skipped. The loop also ends when no line comes in time; t_top is then empty and the
    // comparison fails.
    while ((t_top = t_run.awaitLine("top ")) && *t_top == "Other")
        ;
    EXPECT_EQ(t_top, "Quiz");
    // Above the other window on the screen too.
    HWND t_above = GetWindow(t_other, GW_HWNDPREV);
    // GW_HWNDPREV steps to the next window higher up. The walk starts at "Other" and reaches the
    // stack's window only if that lies above it; otherwise it runs off the top and ends with null.
    while (t_above != nullptr && t_above != t_window)
        t_above = GetWindow(t_above, GW_HWNDPREV);
    EXPECT_EQ(t_above, t_window);
}

}  // namespace
