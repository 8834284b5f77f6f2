// Composing a character with GTK's input method in a real window: the
// simple context's hexadecimal entry (control-shift-u, the digits, space)
// shows its preedit in the field and commits the character as a key press.

#include "tests/support/desktop-run-support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{

using desktop_run::AwaitOutput;
using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The widest run of pixels that differ between the insides of the two
// fields in one row: ImageMagick's text form of the window, pixel by pixel.
int WidestDifferingRow(const std::string &pixels)
{
    std::map<std::pair<int, int>, std::string> t_colours;
    size_t t_at = 0;
    while (t_at < pixels.size())
    {
        size_t t_end = pixels.find('\n', t_at);
        std::string t_line = pixels.substr(t_at, t_end == std::string::npos ? std::string::npos : t_end - t_at);
        t_at = t_end == std::string::npos ? pixels.size() : t_end + 1;
        int t_x = 0, t_y = 0;
        size_t t_hash = t_line.find('#');
        if (sscanf(t_line.c_str(), "%d,%d:", &t_x, &t_y) == 2 && t_hash != std::string::npos)
            t_colours[{t_x, t_y}] = t_line.substr(t_hash, 7);
    }
    int t_widest = 0;
    // Inside the frames (focus and border) of both fields.
    for (int y = 26; y < 54; y++)
    {
        int t_run = 0;
        for (int x = 26; x < 214; x++)
        {
            bool t_differs = t_colours[{x, y}] != t_colours[{x, y + 60}];
            t_run = t_differs ? t_run + 1 : 0;
            t_widest = std::max(t_widest, t_run);
        }
    }
    return t_widest;
}

// The window lies at (100, 100): "Note" covers (120, 120)-(320, 160).
// "Twin", 60 pixels lower, shows the preedit's text as plain text.
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n"
                      "  create field \"Twin\"\n"
                      "  set the rect of field \"Twin\" to 20,80,220,120\n"
                      "  put \"u20ac\" into field \"Twin\"\n";

// What the field shows is printed as code points whenever it changes.
const char kScript[] = "local sShown\n"
                       "on openStack\n"
                       "  write \"window \" & the windowId of this stack & return to stdout\n"
                       "  send \"poll\" to me in 20 milliseconds\n"
                       "end openStack\n"
                       "on poll\n"
                       "  put field \"Note\" into t\n"
                       "  if t is not sShown then\n"
                       "    put t into sShown\n"
                       "    put empty into tCodes\n"
                       "    repeat for each char c in t\n"
                       "      put codepointToNum(c) & comma after tCodes\n"
                       "    end repeat\n"
                       "    write \"shows \" & tCodes & return to stdout\n"
                       "  end if\n"
                       "  send \"poll\" to me in 20 milliseconds\n"
                       "end poll\n"
                       "on openField\n"
                       "  write \"open\" & return to stdout\n"
                       "end openField\n"
                       "on rawKeyDown k\n"
                       "  write \"raw \" & k & return to stdout\n"
                       "  pass rawKeyDown\n"
                       "end rawKeyDown\n";

class FieldCompositionProgram : public desktop_run::ProgramTest
{
protected:
    // GTK's own context composes control-shift-u entries; the locale's
    // default could be another.
    void SetUp() override
    {
        ProgramTest::SetUp();
        const char *t_module = getenv("GTK_IM_MODULE");
        m_saved_module = t_module != nullptr ? std::optional<std::string>(t_module) : std::nullopt;
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    }
    void TearDown() override
    {
        if (m_saved_module.has_value())
            setenv("GTK_IM_MODULE", m_saved_module->c_str(), 1);
        else
            unsetenv("GTK_IM_MODULE");
    }
    std::optional<std::string> m_saved_module;
};

TEST_F(FieldCompositionProgram, HexadecimalEntryCommitsTheEuroSign)
{
    std::string t_file = MakeStack(m_folder.path, kSetup, kScript);
    DesktopRun t_run(t_file);
    std::string t_window = t_run.awaitLine("window ").value_or("");
    ASSERT_NE(t_window, "");

    const InputStep kComposing[] = {
        {"mousemove 150 135 click 1", "open", ""},
        // The preedit shows in the field while it is composed.
        {"key ctrl+shift+u", "shows 117,", ""},
        {"key 2 0 a c", "shows 117,50,48,97,99,", ""},
    };
    play(t_run, kComposing);
    // Underlined: a row of the composing field differs from its twin over
    // the width of the text (the caret differs in a pixel or two at most).
    const std::string kPixels = "import -display " + m_server.display() + " -window " + t_window +
                                " png:- 2>/dev/null | convert png:- -crop 220x130+0+0 +repage txt:- 2>/dev/null";
    std::string t_pixels =
        AwaitOutput(t_run, kPixels, [](const std::string &pixels) { return WidestDifferingRow(pixels) >= 20; });
    EXPECT_GE(WidestDifferingRow(t_pixels), 20);

    const InputStep kCommitted[] = {
        // Committed: one key press of the character outside the native set.
        {"key space", "raw ", "16785580"},
        {"", "shows 8364,", ""},
        // Plain typing still goes through the input method.
        {"type x", "shows 8364,120,", ""},
    };
    play(t_run, kCommitted);
}

}  // namespace
