// Composing a character with GTK's input method in a real window: the
// simple context's hexadecimal entry (control-shift-u, the digits, space)
// shows its preedit in the field and commits the character as a key press.

#include "tests/platform/linux/desktop-run-support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using desktop_run::DesktopRun;
using desktop_run::MakeStack;

// The window lies at (100, 100): "Note" covers (120, 120)-(320, 160).
const char kSetup[] = "  set the rect of stack \"Quiz\" to 100,100,400,300\n"
                      "  set the defaultStack to \"Quiz\"\n"
                      "  create field \"Note\"\n"
                      "  set the rect of field \"Note\" to 20,20,220,60\n";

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
    ASSERT_NE(t_run.awaitLine("window ").value_or(""), "");

    const InputStep kSteps[] = {
        {"mousemove 150 135 click 1", "open", ""},
        // The preedit shows in the field while it is composed.
        {"key ctrl+shift+u", "shows 117,", ""},
        {"key 2 0 a c", "shows 117,50,48,97,99,", ""},
        // Committed: one key press of the character outside the native set.
        {"key space", "raw ", "16785580"},
        {"", "shows 8364,", ""},
        // Plain typing still goes through the input method.
        {"type x", "shows 8364,120,", ""},
    };
    play(t_run, kSteps);
}

}  // namespace
