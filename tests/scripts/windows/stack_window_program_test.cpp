// The program opening a stack file in a real window on a private X server:
// the stack is made and saved by a -u run, then opened without -u; its
// script prints the window id once the window is shown, and the test looks
// at the window from outside (xwininfo, xprop, import).

#include "tests/support/desktop-run-support.h"
#include "tests/support/piped-child.h"
#include "tests/support/script-run-support.h"
#include "tests/support/window-manager.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using script_run::CommandOutput;
using script_run::Outcome;
using script_run::ProgramPath;
using script_run::RunScriptIn;
using script_run::ScratchFolder;

using desktop_run::DesktopRun;
using desktop_run::AwaitOutput;
using desktop_run::kAnnounce;
using desktop_run::kAnnounceLine;
using desktop_run::MakeStack;
using desktop_run::PixelOf;
using desktop_run::ScriptExpression;

// gtest builds a fresh fixture object for each test, so each one has its own X server and folder
// and can't meet another test's windows or files. The tests follow one path: make a stack file,
// run the program on it, wait for the window id its script prints, then examine that window with
// outside tools.
class StackWindowProgram : public testing::Test
{
protected:
    // A fatal failure here keeps gtest from running the test body, so a display that didn't start
    // shows up as the server's own error and not as a row of failed window checks.
    void SetUp() override { ASSERT_TRUE(m_server.running()) << m_server.error(); }

    // Returns what xprop prints for one property, with its line end. That is why the expected
    // texts compared with it end in a newline.
    std::string prop(const std::string &window, const std::string &property)
    {
        return CommandOutput("xprop -display " + m_server.display() + " -id " + window + " " + property);
    }

    // Returns xwininfo's whole report. The tests search it for lines with their newline, such as
    // "Width: 200\n", since without the newline the search would also accept a width of 2000.
    std::string info(const std::string &window)
    {
        return CommandOutput("xwininfo -display " + m_server.display() + " -id " + window);
    }

    // The full-screen test counts on the 1024 by 768 size given here: its scale of 2.56 is 1024 /
    // 400. Changing the size moves the black bars and the pixels it reads.
    testsupport::XvfbServer m_server{24, 1024, 768};
    ScratchFolder m_folder;
};

// A plain run says nothing on the terminal. GTK's accessibility bridge is
// kept from looking for a bus where none answers (it would complain), which
// the program's own processes see; a user's setting, or a session bus that
// answers, is left as it is.
TEST_F(StackWindowProgram, APlainRunIsQuietAndTriesNoAccessibilityBus)
{
    // A socket that takes connections stands for a session bus.
    std::string t_bus = m_folder.path + "/bus";
    // The listener never accepts. Once it listens, the kernel completes a client's connect by
    // itself and queues it, which is enough to look like a bus that answers.
    int t_listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(t_listener, 0);
    sockaddr_un t_address{};
    t_address.sun_family = AF_UNIX;
    // Strictly smaller, because the copy below also takes the string's closing null byte. A long
    // scratch folder path would otherwise run past the end of the fixed array.
    ASSERT_LT(t_bus.size(), sizeof t_address.sun_path);
    memcpy(t_address.sun_path, t_bus.c_str(), t_bus.size() + 1);
    // Binding creates the socket file in the scratch folder. The listener must be bound and
    // listening before the fourth case starts the program with this path.
    ASSERT_EQ(bind(t_listener, reinterpret_cast<sockaddr *>(&t_address), sizeof t_address), 0);
    ASSERT_EQ(listen(t_listener, 8), 0);

    // The script reads the variable from inside the program, after whatever the program did to its
    // own environment, and then quits by itself so that the exit status can be checked.
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
                                   "on openStack\n"
                                   "  write \"bridge [\" & $NO_AT_BRIDGE & \"]\" & return to stdout\n"
                                   "  send \"bye\" to me in 10 milliseconds\n"
                                   "end openStack\n"
                                   "on bye\n"
                                   "  quit 0\n"
                                   "end bye\n");
    // The four cases in order: nothing set, so the program sets 1; the user's own 0, which stays;
    // an address nobody answers, so 1 again; and the listener above, where the variable stays
    // unset and prints as empty brackets.
    struct Case
    {
        // A std::string and not a pointer, because the last case is put together from the bus path
        // at run time; a pointer into that temporary would dangle once the array is built.
        std::string environment;  // for env
        const char *bridge;
    } const kCases[] = {
        {"-u NO_AT_BRIDGE -u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR", "[1]"},
        {"-u AT_SPI_BUS_ADDRESS -u DBUS_SESSION_BUS_ADDRESS -u XDG_RUNTIME_DIR NO_AT_BRIDGE=0", "[0]"},
        {"-u NO_AT_BRIDGE -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent", "[1]"},
        {"-u NO_AT_BRIDGE -u AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=unix:path=" + t_bus, "[]"},
    };
    // Standard error goes to a file and standard output stays with the run, so the script's lines
    // don't mix with warnings. The shell's ">" empties the file for each case, which keeps one
    // case's warnings out of the next.
    std::string t_errors = m_folder.path + "/errors.txt";
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.environment);
        // With "exec" the shell becomes env, and env in turn becomes the program, so no shell is
        // left in between: the process that is awaited, and whose exit status is read, is the
        // program itself.
        DesktopRun t_run("/bin/sh", {"-c", std::string("exec env ") + t_case.environment + " " + ProgramPath() + " " +
                                               t_file + " 2>" + t_errors});
        // The fallback "(none)" equals no expected value. A line that never came therefore can't
        // pass for the "[]" of an unset variable.
        EXPECT_EQ(t_run.awaitLine("bridge ").value_or("(none)"), t_case.bridge);
        int t_status = -1;
        // The error file is read only after the exit, when everything the program writes to it is
        // there, including warnings from its shutdown.
        ASSERT_TRUE(t_run.awaitExit(t_status));
        EXPECT_EQ(t_status, 0);
        std::ifstream t_in(t_errors);
        std::string t_text((std::istreambuf_iterator<char>(t_in)), std::istreambuf_iterator<char>());
        // GTK's warnings carry a "Gtk-" tag and those of the accessibility bridge's D-Bus layer
        // carry "dbind". Searching for the tags leaves other output on standard error out of the
        // verdict.
        EXPECT_EQ(t_text.find("Gtk-"), std::string::npos) << t_text;
        EXPECT_EQ(t_text.find("dbind"), std::string::npos) << t_text;
    }
    // Closed only after the loop, since the last case needs the listener to be there while its
    // program runs.
    close(t_listener);
}

// The rectangle 100,100,300,200 gives left, top, right and bottom, so the window must be 300 - 100
// = 200 wide and 200 - 100 = 100 high.
TEST_F(StackWindowProgram, PaintsTheCardIntoItsWindow)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   kAnnounce);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    std::string t_info = info(t_window);
    EXPECT_NE(t_info.find("Width: 200\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 100\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Map State: IsViewable"), std::string::npos) << t_info;
    // Opaque red, not the blue of another channel order or a blend.
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_window, 10, 10, "srgb(255,0,0)"), "srgb(255,0,0)");
    // The last pixel of a 200 by 100 window, at the corner opposite the first one read: the paint
    // has to reach both far edges.
    EXPECT_EQ(PixelOf(t_run, m_server.display(), t_window, 199, 99, "srgb(255,0,0)"), "srgb(255,0,0)");
}

// The window manager's size hints hold the stack's place and size, and its
// limits: without limits of its own, the widest for a resizable stack; its
// size for a fixed one.
TEST_F(StackWindowProgram, SizeHintsHoldThePlaceTheSizeAndTheLimits)
{
    // The resizable case expects the general limits and the fixed one the stack's own size as both
    // minimum and maximum, which is how X window managers are told that a window can't be resized.
    struct Case
    {
        const char *resizable;
        const char *hints;
    } const kCases[] = {
        {"true", "program specified minimum size: 32 by 32\n"
                 "\t\tprogram specified maximum size: 65535 by 65535\n"},
        {"false", "program specified minimum size: 200 by 100\n"
                  "\t\tprogram specified maximum size: 200 by 100\n"},
    };
    for (const Case &t_case : kCases)
    {
        SCOPED_TRACE(t_case.resizable);
        std::string t_file = MakeStack(m_folder.path,
                                       "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                       "  set the resizable of stack \"Quiz\" to " +
                                           std::string(t_case.resizable) + "\n",
                                       kAnnounce);
        DesktopRun t_run(t_file);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        // The whole property is compared, not searched, so an additional hint or a different order
        // fails too. Place and size are the same in both cases; the two lines of limits come from
        // the case.
        EXPECT_EQ(prop(t_window, "WM_NORMAL_HINTS"), std::string("WM_NORMAL_HINTS(WM_SIZE_HINTS):\n"
                                                                 "\t\tuser specified location: 100, 100\n"
                                                                 "\t\tuser specified size: 200 by 100\n"
                                                                 "\t\t") +
                                                         t_case.hints + "\t\twindow gravity: Static\n");
    }
}

TEST_F(StackWindowProgram, ZeroSizedStackGetsTheDefaultWindowSize)
{
    // No script sets a size of 0: the saved rectangle's size is made 0 in
    // the file.
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 343,430,344,431\n", kAnnounce);
    std::ifstream t_in(t_file, std::ios::binary);
    std::string t_bytes((std::istreambuf_iterator<char>(t_in)), std::istreambuf_iterator<char>());
    t_in.close();
    // The length 8 is needed because the bytes include zeros; without it the string would end at
    // the first one, after four bytes. The first four are the left 343 (0x0157) and the top 430
    // (0x01AE), high byte first, and the last four the width and height of 1.
    const std::string kRect("\x01\x57\x01\xAE\x00\x01\x00\x01", 8);
    size_t t_at = t_bytes.find(kRect);
    // If the saved form of a rectangle ever changes, the test stops here and doesn't go on to open
    // a file it has not altered.
    ASSERT_NE(t_at, std::string::npos);
    // Skips left and top and overwrites width and height with four zero bytes. The file keeps its
    // length, so whatever follows the rectangle stays at its offset.
    t_bytes.replace(t_at + 4, 4, std::string(4, '\0'));
    // The stream is a temporary that is destroyed at the end of this statement, which writes out
    // and closes the file before the program opens it.
    std::ofstream(t_file, std::ios::binary) << t_bytes;

    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    std::string t_info = info(t_window);
    // X refuses to create a window with a width or height of 0, so the saved size can't be used as
    // it is; the window gets 128 by 64 in its place.
    EXPECT_NE(t_info.find("Width: 128\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 64\n"), std::string::npos) << t_info;
}

// Collects what one saved stack tells the window manager through properties: its decorations,
// class, title, type, opacity and size limits. They are read after the window line, when the
// window is already shown.
TEST_F(StackWindowProgram, TellsTheWindowManagerWhatTheStackIs)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the decorations of stack \"Quiz\" to \"default\"\n"
                                   "  set the resizable of stack \"Quiz\" to false\n"
                                   "  set the blendLevel of stack \"Quiz\" to 50\n"
                                   "  create card in stack \"Quiz\"\n",
                                   kAnnounce);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Flags, functions (move, minimize, close), decorations (border, title,
    // menu, minimize).
    EXPECT_EQ(prop(t_window, "_MOTIF_WM_HINTS"), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x2c, 0x3a, 0x0, 0x0\n");
    // The property has two parts, the instance name and the class name, and both are the stack's
    // name.
    EXPECT_EQ(prop(t_window, "WM_CLASS"), "WM_CLASS(STRING) = \"Quiz\", \"Quiz\"\n");
    // The name, the card shown and the editable mark.
    EXPECT_EQ(prop(t_window, "WM_NAME"), "WM_NAME(STRING) = \"Quiz (1) *\"\n");
    EXPECT_EQ(prop(t_window, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL\n");
    // Half of 0xFFFFFFFF for blendLevel 50 (stored 50, byte 127), give or
    // take the last bit of GDK's rounding.
    std::string t_opacity = prop(t_window, "_NET_WM_WINDOW_OPACITY");
    // Byte 127 out of 255 spread over 32 bits is 127 x 0x01010101 = 2139062143. The second value
    // is one less, for a conversion that rounds the other way.
    EXPECT_TRUE(t_opacity == "_NET_WM_WINDOW_OPACITY(CARDINAL) = 2139062143\n" ||
                t_opacity == "_NET_WM_WINDOW_OPACITY(CARDINAL) = 2139062142\n")
        << t_opacity;
    // The stack is not resizable, so minimum and maximum are both its size, 300 - 100 by 200 -
    // 100.
    std::string t_hints = prop(t_window, "WM_NORMAL_HINTS");
    EXPECT_NE(t_hints.find("program specified minimum size: 200 by 100"), std::string::npos) << t_hints;
    EXPECT_NE(t_hints.find("program specified maximum size: 200 by 100"), std::string::npos) << t_hints;
}

// Sends the window a WM_DELETE_WINDOW request as a window manager would.
bool RequestClose(const std::string &display, const std::string &window)
{
    // Xlib is loaded at run time, so this file includes none of its headers and declares below
    // just the few calls it uses. On failure the function returns false, and the tests that call
    // it assert on that.
    void *t_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (t_x11 == nullptr)
        return false;
    // These signatures must match Xlib's by hand, since no compiler check ties them to it. Display
    // pointers are void pointers here; windows and atoms are unsigned long, as Xlib's XID and Atom
    // are.
    typedef void *(*OpenDisplay)(const char *);
    typedef unsigned long (*InternAtom)(void *, const char *, int);
    typedef int (*SendEvent)(void *, unsigned long, int, long, void *);
    typedef int (*Display1)(void *);
    auto t_open = reinterpret_cast<OpenDisplay>(dlsym(t_x11, "XOpenDisplay"));
    auto t_intern = reinterpret_cast<InternAtom>(dlsym(t_x11, "XInternAtom"));
    auto t_send = reinterpret_cast<SendEvent>(dlsym(t_x11, "XSendEvent"));
    // Holds XFlush, which pushes the queued request out to the server but doesn't wait until the
    // server has dealt with it.
    auto t_sync = reinterpret_cast<Display1>(dlsym(t_x11, "XFlush"));
    auto t_close = reinterpret_cast<Display1>(dlsym(t_x11, "XCloseDisplay"));
    // XOpenDisplay is called only if it was found. The check that follows covers the connection
    // and the other functions together, so none of them is called through a null pointer.
    void *t_display = t_open != nullptr ? t_open(display.c_str()) : nullptr;
    if (t_display == nullptr || t_intern == nullptr || t_send == nullptr || t_sync == nullptr || t_close == nullptr)
        return false;
    // XClientMessageEvent, laid out by hand: type, serial, send_event,
    // display, window, message_type, format, then five longs of data.
    struct
    {
        // The order and the types of these fields are the layout Xlib reads, including the gaps
        // the compiler puts between them. Reordering or resizing one makes Xlib read the wrong
        // values without any compile error.
        int type;
        unsigned long serial;
        int send_event;
        void *display;
        unsigned long window;
        unsigned long message_type;
        int format;
        long data[5];
        // Xlib's XEvent is a union as large as 24 longs, and XSendEvent takes a pointer to one.
        // This padding makes the struct bigger than that, so reading a full XEvent from it stays
        // inside the object.
        long pad[24];
    } t_event{};
    // The script prints window ids in decimal, which is what std::stoul reads by default. An id in
    // xprop's form, such as 0x400001, would stop at the "x" and come out as 0.
    unsigned long t_window = std::stoul(window);
    // 33 is ClientMessage in the X protocol, the event type that carries requests such as this
    // one.
    t_event.type = 33;
    t_event.display = t_display;
    t_event.window = t_window;
    // The last argument 0 tells XInternAtom to create the name if the server doesn't have it yet,
    // so the result doesn't depend on whether another client used it before.
    t_event.message_type = t_intern(t_display, "WM_PROTOCOLS", 0);
    // Format 32 means the data is read as five longs. The first names the protocol, here the wish
    // to delete the window, and the second is a time, where 0 stands for the current one.
    t_event.format = 32;
    t_event.data[0] = long(t_intern(t_display, "WM_DELETE_WINDOW", 0));
    t_event.data[1] = 0;
    // With an event mask of 0 the server delivers the event to the client that created the window,
    // which is the program. The result says only that the event was sent, not that the program has
    // acted on it, so callers wait for the script's lines.
    bool t_sent = t_send(t_display, t_window, 0, 0, &t_event) != 0;
    t_sync(t_display);
    t_close(t_display);
    return t_sent;
}

TEST_F(StackWindowProgram, CloseRequestClosesUnlessHandled)
{
    // Handled (not passed) the first time: the stack stays; passed the
    // second: it closes, and with it the last window, so the program ends.
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
                                   kAnnounce +
                                       "on closeStackRequest\n"
                                       "  global gRequests\n"
                                       "  add 1 to gRequests\n"
                                       "  write \"request \" & gRequests & return to stdout\n"
                                       "  if gRequests > 1 then pass closeStackRequest\n"
                                       "end closeStackRequest\n"
                                       "on closeStack\n  write \"closed\" & return to stdout\nend closeStack\n"
                                       "on shutDown\n  write \"down\" & return to stdout\nend shutDown\n");
    // No window manager runs in this test; the request reaches the program directly from
    // RequestClose. The script counts requests in a global, and the condition "> 1" makes the
    // second one the first to be passed on.
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    ASSERT_TRUE(RequestClose(m_server.display(), t_window));
    // awaitLine gives back what follows the prefix, here the counter. Waiting for it shows that
    // the first request was heard before the second is sent.
    EXPECT_EQ(t_run.awaitLine("request "), "1");
    // Handled: still shown.
    EXPECT_NE(info(t_window).find("Map State: IsViewable"), std::string::npos);
    ASSERT_TRUE(RequestClose(m_server.display(), t_window));
    EXPECT_EQ(t_run.awaitLine("request "), "2");
    // The prefix is the whole line, so the rest is empty. A line that never comes gives an
    // optional without a value, which is not equal to an empty string, so this still fails if
    // nothing is printed.
    EXPECT_EQ(t_run.awaitLine("closed"), "");
    EXPECT_EQ(t_run.awaitLine("down"), "");
    int t_status = -1;
    ASSERT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
    // The complete list settles what the single waits can't: that closeStack comes before
    // shutDown, that neither is sent twice, and that the first request caused neither of them.
    std::vector<std::string> t_expected = {"window " + t_window, "request 1", "request 2", "closed", "down"};
    EXPECT_EQ(t_run.lines(), t_expected);
}

// Statements of a -u run that make a substack of "Quiz" with a size and a
// script.
std::string Substack(const std::string &name, const std::string &rect, const std::string &script)
{
    // Name and rectangle are pasted in as they are, so a name must not contain quotes. The script
    // has quotes and line breaks of its own and therefore goes through ScriptExpression. Setting
    // the mainStack puts the new stack under "Quiz", the stack the tests open.
    return "  create stack \"" + name + "\"\n  set the rect of stack \"" + name + "\" to " + rect +
           "\n  set the mainStack of stack \"" + name + "\" to \"Quiz\"\n  set the script of stack \"" + name +
           "\" to " + ScriptExpression(script) + "\n";
}

// A substack's openStack line: its name, mode and window id.
std::string AnnounceAs(const std::string &word)
{
    // The "&&" puts a space between mode and id, giving for example "menu 8 4194310". A test that
    // waits for "menu 8 " thereby checks the mode in the prefix and gets the bare id as the rest.
    return "on openStack\n  write \"" + word +
           " \" & the mode of this stack && the windowId of this stack & return to stdout\nend openStack\n";
}

// "Quiz", 200 by 100 at 100,100, announces its window and then opens the
// substack (which announces itself with the word) with the command.
std::string MakeStackOpening(const std::string &folder, const std::string &name, const std::string &rect,
                             const std::string &word, const std::string &command)
{
    // The window line is printed before the command runs, so a test can read the parent's id
    // first, even where the command holds the handler up until the substack closes.
    return MakeStack(folder,
                     "  set the rect of stack \"Quiz\" to 100,100,300,200\n" + Substack(name, rect, AnnounceAs(word)),
                     std::string("on openStack\n") + kAnnounceLine + "  " + command + "\nend openStack\n");
}

// Mode 8 is the one a popup reports. It shows up as part of the awaited prefix, so a stack opened
// in another mode leaves the id empty and stops the test at the assertion.
TEST_F(StackWindowProgram, PopupStackIsAMenuOutsideTheWindowManager)
{
    std::string t_file = MakeStackOpening(m_folder.path, "Menu", "0,0,80,60", "menu", "popup stack \"Menu\" at 10,20");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    std::string t_menu = t_run.awaitLine("menu 8 ").value_or("");
    ASSERT_NE(t_menu, "");
    std::string t_info = info(t_menu);
    // Override redirect tells a window manager to leave the window alone: no frame, and no say in
    // where it goes.
    EXPECT_NE(t_info.find("Override Redirect State: yes"), std::string::npos) << t_info;
    // At the point given in the window of the stack whose script ran.
    EXPECT_NE(t_info.find("Absolute upper-left X:  110\n"), std::string::npos) << t_info;
    // The window of "Quiz" starts at 100,100 and the popup was asked for at 10,20 inside it: 100 +
    // 10 = 110 across and 100 + 20 = 120 down.
    EXPECT_NE(t_info.find("Absolute upper-left Y:  120\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Width: 80\n"), std::string::npos) << t_info;
    EXPECT_EQ(prop(t_menu, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_POPUP_MENU\n");
}

// Both kinds run the same steps and differ in the command and the mode reported. What is tested is
// that the opening handler stands still at the command while the dialog itself still runs its
// scripts and answers requests.
TEST_F(StackWindowProgram, ModalStackRunsItsLoopUntilItCloses)
{
    // A sheet is modal too, against its parent: here the default stack.
    struct Case
    {
        const char *command;
        const char *mode;
    } const t_cases[] = {{"modal", "5"}, {"sheet", "6"}};
    for (const Case &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.command);
        // The statement after the command prints the dialog's mode. It sits in the same handler,
        // so the moment its line appears shows when the command returned.
        std::string t_file = MakeStack(
            m_folder.path,
            "  set the rect of stack \"Quiz\" to 100,100,300,200\n" +
                Substack("Dialog", "0,0,120,80",
                         AnnounceAs("dialog") +
                             "on closeStack\n  write \"dialog closed\" & return to stdout\nend closeStack\n"),
            std::string("on openStack\n") + kAnnounceLine + "  " + t_case.command +
                " stack \"Dialog\"\n  write \"after modal \" & the mode of stack \"Dialog\" & return to stdout\nend "
                "openStack\n");
        DesktopRun t_run(t_file);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        std::string t_dialog = t_run.awaitLine(std::string("dialog ") + t_case.mode + " ").value_or("");
        ASSERT_NE(t_dialog, "");
        // Centred on the stack in front, transient for its window.
        std::string t_info = info(t_dialog);
        // Centring on the 200 by 100 parent at 100,100 puts the 120 by 80 dialog at 100 + (200 -
        // 120) / 2 = 140 and 100 + (100 - 80) / 2 = 110.
        EXPECT_NE(t_info.find("Absolute upper-left X:  140\n"), std::string::npos) << t_info;
        EXPECT_NE(t_info.find("Absolute upper-left Y:  110\n"), std::string::npos) << t_info;
        char t_owner[32];
        // The script gives the id in decimal and xprop prints it in hexadecimal, so it is
        // converted before the comparison.
        snprintf(t_owner, sizeof t_owner, "0x%lx", std::stoul(t_window));
        EXPECT_EQ(prop(t_dialog, "WM_TRANSIENT_FOR"),
                  std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") + t_owner + "\n");
        EXPECT_EQ(prop(t_dialog, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n");
        // The handler that opened the dialog goes on only once it has closed.
        ASSERT_TRUE(RequestClose(m_server.display(), t_dialog));
        // A stack that is closed has mode 0, so the line also shows that the dialog was gone when
        // the handler went on.
        EXPECT_EQ(t_run.awaitLine("after modal "), "0");
        // The order is the point here: "dialog closed" has to stand before "after modal 0". If the
        // command returned at once, the last line would come before the close.
        std::vector<std::string> t_expected = {"window " + t_window,
                                               std::string("dialog ") + t_case.mode + " " + t_dialog, "dialog closed",
                                               "after modal 0"};
        EXPECT_EQ(t_run.lines(), t_expected);
    }
}

// Tests both directions with one window: first the script sets a rectangle and the window has to
// match, then a tool changes the window and the stack has to match. The announcement follows the
// set, so the first readings already see the new rectangle.
TEST_F(StackWindowProgram, WindowFollowsTheStackAndTheStackFollowsTheWindow)
{
    std::string t_file = MakeStack(
        m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
        std::string("on openStack\n  set the rect of this stack to 200,150,500,350\n") + kAnnounceLine +
            "end openStack\n"
            "on resizeStack pNewWidth, pNewHeight, pOldWidth, pOldHeight\n"
            "  write \"resized \" & pNewWidth,pNewHeight,pOldWidth,pOldHeight && the width of this card & return to stdout\n"
            "end resizeStack\n"
            "on moveStack pLeft, pTop\n"
            "  write \"moved \" & pLeft,pTop && the rect of this stack & return to stdout\n"
            "end moveStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // The script's rectangle reaches the window.
    std::string t_info = info(t_window);
    EXPECT_NE(t_info.find("Absolute upper-left X:  200\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Absolute upper-left Y:  150\n"), std::string::npos) << t_info;
    // 500 - 200 = 300 wide and 350 - 150 = 200 high; the saved rectangle would give 200 by 100.
    EXPECT_NE(t_info.find("Width: 300\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 200\n"), std::string::npos) << t_info;
    // Resized and moved from outside: the stack and its card follow, and
    // the script hears of it.
    CommandOutput("xdotool windowsize " + t_window + " 250 120");
    // The new size, then the old one, then the card's width, which has to be the new 250 by the
    // time resizeStack is sent. Waiting for this line also keeps the resize and the move that
    // follows apart.
    EXPECT_EQ(t_run.awaitLine("resized "), "250,120,300,200 250");
    CommandOutput("xdotool windowmove " + t_window + " 40 60");
    // The rectangle keeps the size from the resize before: 40 + 250 = 290 and 60 + 120 = 180.
    // Falling back to the 300 by 200 set by script would give 340,260.
    EXPECT_EQ(t_run.awaitLine("moved "), "40,60 40,60,290,180");
}

// The file is saved with the opposite settings: fixed size and half transparent. What is read
// below can therefore only come from the changes openStack makes before it prints the window line.
TEST_F(StackWindowProgram, SettingsChangedWhileOpenReachTheWindow)
{
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
                                   "  set the decorations of stack \"Quiz\" to \"default\"\n"
                                   "  set the resizable of stack \"Quiz\" to false\n"
                                   "  set the blendLevel of stack \"Quiz\" to 50\n",
                                   std::string("on openStack\n"
                                               "  set the resizable of this stack to true\n"
                                               "  set the maxWidth of this stack to 400\n"
                                               "  set the blendLevel of this stack to 0\n") +
                                       kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Against the fixed stack's 0x2c, the functions 0x3e gain resize (0x2) and maximize (0x10).
    // The decorations 0x7c, against 0x3a, gain the resize handles (0x4) and the maximize button
    // (0x40) and lose the plain border (0x2).
    EXPECT_EQ(prop(t_window, "_MOTIF_WM_HINTS"), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x3e, 0x7c, 0x0, 0x0\n");
    std::string t_hints = prop(t_window, "WM_NORMAL_HINTS");
    // Only the width was given a limit, so the height keeps the 65535 of a resizable stack without
    // limits.
    EXPECT_NE(t_hints.find("program specified maximum size: 400 by 65535"), std::string::npos) << t_hints;
    // Opaque again: no opacity left for the compositor.
    EXPECT_EQ(prop(t_window, "_NET_WM_WINDOW_OPACITY"), "_NET_WM_WINDOW_OPACITY:  not found.\n");
}

// The drawer is made 500 wide on purpose, more than its parent's 200, so that the cut to the
// parent's width can be seen. Its height of 80 stays as it was.
TEST_F(StackWindowProgram, DrawerIsCutToItsParentAndPlacedOnItsSide)
{
    std::string t_file =
        MakeStackOpening(m_folder.path, "Drawer", "0,0,500,80", "drawer", "drawer stack \"Drawer\" at \"bottom\"");
    DesktopRun t_run(t_file);
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");
    std::string t_drawer = t_run.awaitLine("drawer 13 ").value_or("");
    ASSERT_NE(t_drawer, "");
    // As wide as the parent, 25 pixels below it.
    std::string t_info = info(t_drawer);
    EXPECT_NE(t_info.find("Absolute upper-left X:  100\n"), std::string::npos) << t_info;
    // The parent's bottom edge is at 100 + 100 = 200, and 25 more gives 225.
    EXPECT_NE(t_info.find("Absolute upper-left Y:  225\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Width: 200\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 80\n"), std::string::npos) << t_info;
    EXPECT_EQ(prop(t_drawer, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG\n");
}

// The same under a window manager, which frames, iconifies and stacks the
// windows.
class StackWindowManaged : public StackWindowProgram
{
protected:
    void SetUp() override
    {
        // An override replaces the base version, so it has to be called here for the check of the
        // X server to run at all.
        StackWindowProgram::SetUp();
        ASSERT_TRUE(m_manager.ready()) << "openbox did not start";
    }

    // The window as xprop names it.
    static std::string Hex(const std::string &window)
    {
        // xprop prints window ids in hexadecimal with a 0x in front, while the script prints them
        // in decimal. The buffer holds the longest result, two characters, sixteen digits and the
        // closing null.
        char t_hex[32];
        snprintf(t_hex, sizeof t_hex, "0x%lx", std::stoul(window));
        return t_hex;
    }

    // As a member of the derived class it is built after m_server and destroyed before it, so the
    // display it is given exists for as long as the manager does. Moving it into the base class in
    // front of m_server would break that.
    testsupport::WindowManager m_manager{m_server.display()};
};

TEST_F(StackWindowManaged, IconifiedAndRestoredThroughTheWindowManager)
{
    // The first restore sends iconifyAgain with a delay of 0, so the script iconifies the stack
    // after the uniconifyStack handler has ended and not inside it. The counter keeps the second
    // restore from doing the same, which would go on forever.
    std::string t_file = MakeStack(
        m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
        kAnnounce +
            "on iconifyStack\n"
            "  write \"iconified \" & the iconic of this stack && the mode of this stack & return to stdout\n"
            "end iconifyStack\n"
            "on uniconifyStack\n"
            "  global gRestored\n"
            "  add 1 to gRestored\n"
            "  write \"restored \" & the iconic of this stack && the mode of this stack & return to stdout\n"
            "  if gRestored = 1 then send \"iconifyAgain\" to me in 0 milliseconds\n"
            "end uniconifyStack\n"
            "on iconifyAgain\n"
            "  set the iconic of this stack to true\n"
            "  write \"set \" & the iconic of this stack && the mode of this stack & return to stdout\n"
            "end iconifyAgain\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Serves both as the condition to wait for and as the final check, because AwaitOutput also
    // returns output when the condition was never met.
    auto t_iconic = [](const std::string &state) { return state.find("window state: Iconic") != std::string::npos; };
    std::string t_state_command = "xprop -display " + m_server.display() + " -id " + t_window + " WM_STATE";

    // The user iconifies: the stack hears of it and reports mode 12.
    CommandOutput("xdotool windowminimize " + t_window);
    // Here the change comes from outside, and the stack's own properties must already show it
    // while iconifyStack runs: iconic is true and the mode is 12.
    EXPECT_EQ(t_run.awaitLine("iconified "), "true 12");
    // Restored: the script hears of that too.
    CommandOutput("xdotool windowactivate " + t_window);
    EXPECT_EQ(t_run.awaitLine("restored "), "false 1");
    // The script iconifies: the window manager iconifies the window; the
    // stack knew already, so no second "iconifyStack".
    EXPECT_EQ(t_run.awaitLine("set "), "true 12");
    // The script's line tells only what the stack believes. The window manager acts on its own
    // time, so its WM_STATE property is polled until it agrees.
    EXPECT_TRUE(t_iconic(AwaitOutput(t_run, t_state_command, t_iconic)));
    CommandOutput("xdotool windowactivate " + t_window);
    EXPECT_EQ(t_run.awaitLine("restored "), "false 1");
    EXPECT_NE(info(t_window).find("Map State: IsViewable"), std::string::npos);
    // With every line listed, a second "iconified" after "set true 12" would make this fail. That
    // is the line that would appear if the stack took the manager's answer to its own request for
    // a new event.
    std::vector<std::string> t_expected = {"window " + t_window, "iconified true 12", "restored false 1",
                                           "set true 12", "restored false 1"};
    EXPECT_EQ(t_run.lines(), t_expected);
}

// Two things are checked: the property that ties the palette to the document window, and the order
// the manager really keeps once the document window has been activated.
TEST_F(StackWindowManaged, PalettesStayInFrontOfTheDocumentWindow)
{
    std::string t_file = MakeStackOpening(m_folder.path, "Tools", "0,0,120,80", "palette", "palette stack \"Tools\"");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    std::string t_palette = t_run.awaitLine("palette 4 ").value_or("");
    ASSERT_NE(t_palette, "");
    EXPECT_EQ(prop(t_palette, "WM_TRANSIENT_FOR"),
              "WM_TRANSIENT_FOR(WINDOW): window id # " + Hex(t_window) + "\n");
    // The document window brought forward: the palette stays above it.
    CommandOutput("xdotool windowactivate " + t_window);
    std::string t_root = "xprop -display " + m_server.display() + " -root ";
    // The newline after the id matters: without it, an id that is the beginning of a longer one
    // would be taken for a match. The same test is used for waiting and for the assertion.
    auto t_is_active = [&t_window](const std::string &active) {
        return active.find(Hex(t_window) + "\n") != std::string::npos;
    };
    // Activation goes through the window manager and takes a while. Reading the stacking order
    // before the document window is active could catch the order from before it was brought
    // forward.
    std::string t_active = AwaitOutput(t_run, t_root + "_NET_ACTIVE_WINDOW", t_is_active);
    ASSERT_TRUE(t_is_active(t_active)) << t_active;
    // Bottom to top, each id followed by a comma or the end of the line.
    std::string t_stacking = CommandOutput(t_root + "_NET_CLIENT_LIST_STACKING");
    // The last id in the list ends with a newline and the others with a comma. With a comma after
    // each of them, one search for the id and its comma finds it at any place and can't stop at a
    // longer id.
    std::replace(t_stacking.begin(), t_stacking.end(), '\n', ',');
    size_t t_document_at = t_stacking.find(Hex(t_window) + ",");
    size_t t_palette_at = t_stacking.find(Hex(t_palette) + ",");
    ASSERT_NE(t_document_at, std::string::npos) << t_stacking;
    ASSERT_NE(t_palette_at, std::string::npos) << t_stacking;
    // The list runs from the bottom up, so the later position in the text is the window further in
    // front.
    EXPECT_GT(t_palette_at, t_document_at) << t_stacking;
}

// Sized from outside beyond the stack's limits (no window manager enforces
// the hints here), the window is sized back to them.
TEST_F(StackWindowProgram, WindowBeyondTheStackLimitsIsSizedBack)
{
    std::string t_file = MakeStack(
        m_folder.path,
        "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
        "  set the maxWidth of stack \"Quiz\" to 320\n"
        "  set the maxHeight of stack \"Quiz\" to 150\n"
        "  set the minWidth of stack \"Quiz\" to 120\n",
        kAnnounce + "on resizeStack pNewWidth, pNewHeight\n"
                    "  write \"resized \" & pNewWidth,pNewHeight & return to stdout\n"
                    "end resizeStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // Both sides are beyond a limit, 500 against 320 and 400 against 150, so both have to be cut
    // back. Without a window manager the server carries out the resize as asked, and bringing the
    // window back is left to the program.
    CommandOutput("xdotool windowsize " + t_window + " 500 400");
    EXPECT_EQ(t_run.awaitLine("resized 320,150"), "");
    // The stack's line and the window's size don't change at the same instant, so the size is
    // polled until both measures are right.
    std::string t_info =
        AwaitOutput(t_run, "xwininfo -display " + m_server.display() + " -id " + t_window, [](const std::string &i) {
            return i.find("Width: 320\n") != std::string::npos && i.find("Height: 150\n") != std::string::npos;
        });
    EXPECT_NE(t_info.find("Width: 320\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 150\n"), std::string::npos) << t_info;
    CommandOutput("xdotool windowsize " + t_window + " 50 100");
    // Here one side breaks a limit: 50 is raised to the minimum width of 120, while the height of
    // 100 lies under the maximum of 150 and is kept.
    EXPECT_EQ(t_run.awaitLine("resized 120,100"), "");
}

// A backdrop set while a stack is open keeps the stack's window above it
// (transient for it); taken away, the window belongs to nothing again.
TEST_F(StackWindowProgram, BackdropHoldsTheOpenStacksAboveIt)
{
    // Each click toggles the backdrop and prints its new state, so the test can follow two changes
    // in one run.
    std::string t_file = MakeStack(m_folder.path, "  set the rect of stack \"Quiz\" to 100,100,300,200\n",
                                   kAnnounce + "on mouseUp\n"
                                               "  if the backdrop is \"none\" then set the backdrop to \"red\"\n"
                                               "  else set the backdrop to \"none\"\n"
                                               "  write \"backdrop \" & the backdrop & return to stdout\n"
                                               "end mouseUp\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    // The starting point: without a backdrop the window names no owner. Otherwise the check after
    // the first click could pass without any change.
    EXPECT_EQ(prop(t_window, "WM_TRANSIENT_FOR").find("window id"), std::string::npos);
    CommandOutput("xdotool mousemove 150 150 click 1");
    EXPECT_EQ(t_run.awaitLine("backdrop "), "red");
    // The script's line comes from inside the handler and the property may follow later, so it is
    // polled and not read once.
    std::string t_transient = AwaitOutput(t_run, "xprop -display " + m_server.display() + " -id " + t_window +
                                                     " WM_TRANSIENT_FOR",
                                          [](const std::string &p) { return p.find("window id") != std::string::npos; });
    EXPECT_NE(t_transient.find("window id"), std::string::npos) << t_transient;
    // Away from the first click: not a double click.
    CommandOutput("xdotool mousemove 180 170 click 1");
    EXPECT_EQ(t_run.awaitLine("backdrop "), "none");
    // The condition is turned round: this one waits for the owner to disappear from the property.
    std::string t_none = AwaitOutput(t_run, "xprop -display " + m_server.display() + " -id " + t_window +
                                                " WM_TRANSIENT_FOR",
                                     [](const std::string &p) { return p.find("window id") == std::string::npos; });
    EXPECT_EQ(t_none.find("window id"), std::string::npos) << t_none;
}

}  // namespace

namespace
{

// Paints the window's area green from outside the program, as another
// client could: nothing tells the program, so it redraws there only what it
// redraws anyway.
bool PaintGreen(const std::string &display, const std::string &window, int width, int height)
{
    // Loaded at run time like the Xlib functions of RequestClose, with a separate connection to
    // the server, so the painting comes from a client the program knows nothing about.
    void *t_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (t_x11 == nullptr)
        return false;
    typedef void *(*OpenDisplay)(const char *);
    typedef void *(*CreateGC)(void *, unsigned long, unsigned long, void *);
    typedef int (*SetForeground)(void *, void *, unsigned long);
    typedef int (*FillRectangle)(void *, unsigned long, void *, int, int, unsigned int, unsigned int);
    typedef int (*FreeGC)(void *, void *);
    typedef int (*Sync)(void *, int);
    typedef int (*Display1)(void *);
    auto t_open = reinterpret_cast<OpenDisplay>(dlsym(t_x11, "XOpenDisplay"));
    auto t_create = reinterpret_cast<CreateGC>(dlsym(t_x11, "XCreateGC"));
    auto t_foreground = reinterpret_cast<SetForeground>(dlsym(t_x11, "XSetForeground"));
    auto t_fill = reinterpret_cast<FillRectangle>(dlsym(t_x11, "XFillRectangle"));
    auto t_free = reinterpret_cast<FreeGC>(dlsym(t_x11, "XFreeGC"));
    // XSync and not XFlush: it returns when the server has carried out the requests. The green is
    // then in the window before the caller reads a pixel or goes on to change something.
    auto t_sync = reinterpret_cast<Sync>(dlsym(t_x11, "XSync"));
    auto t_close = reinterpret_cast<Display1>(dlsym(t_x11, "XCloseDisplay"));
    void *t_display = t_open != nullptr ? t_open(display.c_str()) : nullptr;
    if (t_display == nullptr || t_create == nullptr || t_foreground == nullptr || t_fill == nullptr ||
        t_free == nullptr || t_sync == nullptr || t_close == nullptr)
        return false;
    unsigned long t_window = std::stoul(window);
    void *t_gc = t_create(t_display, t_window, 0, nullptr);
    // The colour is given as a raw pixel value, which is green where a pixel holds red, green and
    // blue bytes in this order.
    t_foreground(t_display, t_gc, 0x00FF00);
    // Coordinates count from the window's own top left corner, so 0, 0 with the window's width and
    // height covers it completely.
    t_fill(t_display, t_window, t_gc, 0, 0, unsigned(width), unsigned(height));
    t_free(t_display, t_gc);
    t_sync(t_display, 0);
    t_close(t_display);
    return true;
}

// Two graphics far apart change colour: the window gets their two areas
// again, not the rectangle round both.
TEST_F(StackWindowProgram, AChangeRedrawsOnlyTheAreasItTouches)
{
    // The defaultStack is set before any graphic is made, so that the graphics land on the card of
    // "Quiz".
    std::string t_setup = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                          "  set the backColor of card 1 of stack \"Quiz\" to \"255,255,255\"\n"
                          "  set the defaultStack to \"Quiz\"\n";
    for (const char *t_name : {"A", "B"})
        t_setup += std::string("  create graphic \"") + t_name + "\"\n" + "  set the style of graphic \"" + t_name +
                   "\" to \"rectangle\"\n" + "  set the filled of graphic \"" + t_name + "\" to true\n" +
                   "  set the backColor of graphic \"" + t_name + "\" to \"255,0,0\"\n";
    // The rectangle round both graphics is 10,10 to 290,190. The places checked for leftover green
    // at the end, 150,100, 100,25 and 265,100, all lie inside it but outside both graphics, so a
    // redraw of that rectangle would be noticed.
    t_setup += "  set the rect of graphic \"A\" to 10,10,50,40\n"
               "  set the rect of graphic \"B\" to 240,150,290,190\n";
    std::string t_script = kAnnounce + "on mouseUp\n"
                                       "  set the backColor of graphic \"A\" to \"0,0,255\"\n"
                                       "  set the backColor of graphic \"B\" to \"0,0,255\"\n"
                                       "  write \"changed\" & return to stdout\n"
                                       "end mouseUp\n";
    std::string t_file = MakeStack(m_folder.path, t_setup, t_script);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string kDisplay = m_server.display();
    // Waits until the first painting is on the screen. If the green went on earlier, the program's
    // own first drawing could still cover it and the test would blame the wrong redraw.
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 30, 25, "srgb(255,0,0)"), "srgb(255,0,0)");
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 150, 100, "srgb(255,255,255)"), "srgb(255,255,255)");
    ASSERT_TRUE(PaintGreen(kDisplay, t_window, 300, 200));
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 150, 100, "srgb(0,255,0)"), "srgb(0,255,0)");

    (void)CommandOutput("DISPLAY=" + kDisplay + " xdotool mousemove 250 200 click 1");
    // The click at 250,200 on the screen is 150,100 in the window, on bare card between the
    // graphics. The line it prints confirms that both colours were set.
    ASSERT_TRUE(t_run.awaitLine("changed").has_value());
    // About the middle of each graphic: A spans 10 to 50 by 10 to 40, and B spans 240 to 290 by
    // 150 to 190.
    EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, 30, 25, "srgb(0,0,255)"), "srgb(0,0,255)");
    EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, 265, 170, "srgb(0,0,255)"), "srgb(0,0,255)");
    // Between them, and beside each, the window keeps the outside paint.
    for (auto [x, y] : {std::pair{150, 100}, std::pair{100, 25}, std::pair{265, 100}})
        EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, x, y, "srgb(0,255,0)"), "srgb(0,255,0)") << x << "," << y;
}

// In full screen with "letterbox" a 400 by 200 stack fills the 1024 by 768
// display's width, scaled by 2.56 and centred: black bars of 128 pixels
// above and below.
TEST_F(StackWindowProgram, ALetterboxedFullScreenStackHasBlackBars)
{
    // The factor is 1024 / 400 = 2.56, which makes the height 200 x 2.56 = 512. The (768 - 512) /
    // 2 = 128 pixels left on each side put the card between y = 128 and y = 640.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,500,300\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n",
                                   std::string("on openStack\n"
                                               "  set the fullscreenMode of this stack to \"letterbox\"\n"
                                               "  set the fullscreen of this stack to true\n") +
                                       kAnnounceLine + "end openStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string kDisplay = m_server.display();
    // The centre and two points close to opposite corners of the card: 130 is just below its upper
    // edge at 128, and 636 just above its lower edge at 640.
    for (auto [x, y] : {std::pair{512, 384}, std::pair{5, 130}, std::pair{1018, 636}})
        EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, x, y, "srgb(255,0,0)"), "srgb(255,0,0)") << x << "," << y;
    // 124 and 645 lie a few pixels outside the same edges, so a card scaled or centred slightly
    // wrong would show red here or black in the points before.
    for (auto [x, y] : {std::pair{512, 5}, std::pair{512, 124}, std::pair{10, 645}, std::pair{1000, 760}})
        EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, x, y, "srgb(0,0,0)"), "srgb(0,0,0)") << x << "," << y;
    std::string t_info = info(t_window);
    EXPECT_NE(t_info.find("Width: 1024\n"), std::string::npos) << t_info;
    EXPECT_NE(t_info.find("Height: 768\n"), std::string::npos) << t_info;
}

// A slow wipe to the next card in a real window: it starts from the card
// as the handler left it (green, not yet drawn when the card changes) and
// ends on the next card.
TEST_F(StackWindowProgram, AWipeGoesFromTheChangedCardToTheNextOne)
{
    // The setup ends by going back to card 1, because creating the second card moves there. The
    // mouseUp handler changes the colour, prints, and only then starts the effect, so the green
    // card has had no chance to be drawn when the wipe begins.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,0,0\"\n"
                                   "  set the defaultStack to \"Quiz\"\n"
                                   "  create card\n"
                                   "  set the backColor of card 2 of stack \"Quiz\" to \"0,0,255\"\n"
                                   "  go card 1 of stack \"Quiz\"\n",
                                   kAnnounce + "on mouseUp\n"
                                               "  set the backColor of this card to \"0,255,0\"\n"
                                               "  set the effectRate to 4000\n"
                                               "  write \"wiping\" & return to stdout\n"
                                               "  visual effect wipe right very slowly\n"
                                               "  go next card\n"
                                               "  write \"wiped \" & the number of this card & return to stdout\n"
                                               "end mouseUp\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string kDisplay = m_server.display();
    // The red has to be on the screen before the click, so that the green seen later is known to
    // come from the handler's change.
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 290, 150, "srgb(255,0,0)"), "srgb(255,0,0)");
    (void)CommandOutput("DISPLAY=" + kDisplay + " xdotool mousemove 150 150 click 1");
    // Printed just before the effect starts. The very slow speed and the high effectRate leave
    // time to look at the window while the wipe is still under way.
    ASSERT_TRUE(t_run.awaitLine("wiping").has_value());
    // The right edge shows the start picture until the wipe reaches it.
    EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, 295, 150, "srgb(0,255,0)"), "srgb(0,255,0)");
    // Printed after "go next card", so the card has changed when the last pixel is read.
    EXPECT_EQ(t_run.awaitLine("wiped "), "2");
    EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, 295, 150, "srgb(0,0,255)"), "srgb(0,0,255)");
}

// A window made larger from outside: the program paints the strips it
// gained and leaves the rest of the window as it was.
TEST_F(StackWindowProgram, AResizedWindowPaintsOnlyWhatItGained)
{
    // The card is plain yellow and the window is painted green from outside, so afterwards each
    // pixel tells who drew it last: yellow is the program, green is the outside paint that was
    // left alone.
    std::string t_file = MakeStack(m_folder.path,
                                   "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                                   "  set the backColor of card 1 of stack \"Quiz\" to \"255,255,0\"\n",
                                   kAnnounce + "on resizeStack pNewWidth, pNewHeight\n"
                                               "  write \"resized \" & pNewWidth,pNewHeight & return to stdout\n"
                                               "end resizeStack\n");
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");
    const std::string kDisplay = m_server.display();
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 150, 100, "srgb(255,255,0)"), "srgb(255,255,0)");
    ASSERT_TRUE(PaintGreen(kDisplay, t_window, 300, 200));
    ASSERT_EQ(PixelOf(t_run, kDisplay, t_window, 150, 100, "srgb(0,255,0)"), "srgb(0,255,0)");

    (void)CommandOutput("DISPLAY=" + kDisplay + " xdotool windowsize " + t_window + " 380 260");
    // The script's line confirms that the stack has taken the new size before the pixels are
    // looked at.
    ASSERT_EQ(t_run.awaitLine("resized "), "380,260");
    // The window grew from 300 by 200 to 380 by 260. The points lie in the strip on the right (x
    // from 300), in the one below (y from 200), and on the last pixel of the corner the two share.
    for (auto [x, y] : {std::pair{340, 100}, std::pair{150, 230}, std::pair{379, 259}})
        EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, x, y, "srgb(255,255,0)"), "srgb(255,255,0)")
            << x << "," << y;
    // 299,199 is the last pixel of the old area, right next to both strips, so strips that start
    // one pixel too early would show here.
    for (auto [x, y] : {std::pair{150, 100}, std::pair{10, 10}, std::pair{299, 199}})
        EXPECT_EQ(PixelOf(t_run, kDisplay, t_window, x, y, "srgb(0,255,0)"), "srgb(0,255,0)") << x << "," << y;
}

}  // namespace

namespace
{

// "go ... in window": the substack takes the window "Quiz" had, with its
// rectangle, after "Quiz" heard its card and stack close; "Quiz" is closed.
// The window is named by its stack's name or by the id `the windowId` gives.
TEST_F(StackWindowProgram, AStackGoneToInAnotherStacksWindowTakesItOver)
{
    // The second expression is evaluated by the script when the click arrives, so the id is the
    // one the window has at that time.
    for (const char *t_window_expression : {"\"Quiz\"", "(the windowId of stack \"Quiz\")"})
    {
        SCOPED_TRACE(t_window_expression);
        // "Two" has its own size, 150 by 80 at 0,0, and its own blue card. Both differ from
        // "Quiz", so the checks can tell whether the window's rectangle and the new card's content
        // were used.
        std::string t_file = MakeStack(
            m_folder.path,
            "  set the rect of stack \"Quiz\" to 100,100,300,200\n"
            "  set the backColor of card 1 of stack \"Quiz\" to \"255,255,255\"\n" +
                Substack("Two", "0,0,150,80", AnnounceAs("two")) +
                "  set the backColor of card 1 of stack \"Two\" to \"0,0,255\"\n",
            kAnnounce + "on mouseUp\n"
                        "  go stack \"Two\" in window " + t_window_expression + "\n"
                        "  write \"taken \" & the mode of stack \"Quiz\" && the rect of stack \"Two\" & return to stdout\n"
                        "end mouseUp\n"
                        "on closeCard\n  write \"quiz closeCard\" & return to stdout\nend closeCard\n"
                        "on closeStack\n  write \"quiz closeStack\" & return to stdout\nend closeStack\n");
        DesktopRun t_run(t_file);
        std::string t_window = t_run.awaitLine("window ").value_or("");
        ASSERT_NE(t_window, "");
        // Waits for the white card of "Quiz" to be painted, so the blue read at the end can't be
        // there from the start.
        ASSERT_EQ(PixelOf(t_run, m_server.display(), t_window, 10, 10, "gray(255)"), "gray(255)");
        (void)CommandOutput("DISPLAY=" + m_server.display() + " xdotool mousemove 150 150 click 1");
        // The prefix stops in the middle of the word, so the rest shows which message came. Two
        // waits in a row check the order: the card is closed before its stack.
        EXPECT_EQ(t_run.awaitLine("quiz close"), "Card");
        EXPECT_EQ(t_run.awaitLine("quiz close"), "Stack");
        std::string t_two = t_run.awaitLine("two ").value_or("");
        // The rest of the line is the mode, a space and the id, and the part after the space must
        // be the id "Quiz" had. If the line never came, find returns npos, adding 1 wraps to 0,
        // and the comparison fails on an empty string with no exception thrown.
        EXPECT_EQ(t_two.substr(t_two.find(' ') + 1), t_window);
        // Mode 0 means that "Quiz" is closed, and the rectangle of "Two" is now the one "Quiz"
        // had, not its own 0,0,150,80.
        EXPECT_EQ(t_run.awaitLine("taken "), "0 100,100,300,200");
        EXPECT_EQ(PixelOf(t_run, m_server.display(), t_window, 10, 10, "srgb(0,0,255)"), "srgb(0,0,255)");
        std::string t_info = info(t_window);
        // Still 200 wide, where the substack's own rectangle would have made it 150: the window
        // keeps its size and the stack adapts to it.
        EXPECT_NE(t_info.find("Width: 200\n"), std::string::npos) << t_info;
        EXPECT_NE(t_info.find("Map State: IsViewable"), std::string::npos) << t_info;
    }
}

}  // namespace
