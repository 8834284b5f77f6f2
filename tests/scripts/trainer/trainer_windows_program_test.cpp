// Every window the deliverable opens, on a German desktop, as the X server
// sees it: a German title in WM_NAME, and in WM_NORMAL_HINTS a minimum size
// that keeps every button in view.

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"
#include "tests/scripts/trainer/trainer-run-support.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using desktop_run::kImageTolerance;
using script_run::CommandOutput;
using trainer_desktop::AwaitStart;
using trainer_desktop::AwaitWindow;
using trainer_desktop::TrainerRun;

struct Size
{
    int width = 0;
    int height = 0;
};

// The title between the quotes of xprop's WM_NAME line, read as UTF-8.
std::string TitleOf(const std::string &window)
{
    std::string t_line = CommandOutput("LC_ALL=C.UTF-8 xprop -id " + window + " WM_NAME");
    size_t t_open = t_line.find("= \"");
    size_t t_close = t_line.rfind('"');
    if (t_open == std::string::npos || t_close <= t_open + 2)
        return "(none: " + t_line + ")";
    return t_line.substr(t_open + 3, t_close - t_open - 3);
}

// The program's minimum size in WM_NORMAL_HINTS; zero when it sets none.
Size MinimumOf(const std::string &window)
{
    std::string t_hints = CommandOutput("xprop -id " + window + " WM_NORMAL_HINTS");
    Size t_size;
    size_t t_at = t_hints.find("minimum size: ");
    if (t_at != std::string::npos)
        sscanf(t_hints.c_str() + t_at, "minimum size: %d by %d", &t_size.width, &t_size.height);
    return t_size;
}

Size SizeOf(const std::string &window)
{
    std::string t_geometry = CommandOutput("xdotool getwindowgeometry " + window);
    Size t_size;
    size_t t_at = t_geometry.find("Geometry: ");
    if (t_at != std::string::npos)
        sscanf(t_geometry.c_str() + t_at, "Geometry: %dx%d", &t_size.width, &t_size.height);
    return t_size;
}

struct WindowCase
{
    const char *what;
    // The point of "Start" whose button opens the window; none for the
    // trainer's own window.
    trainer_desktop::Point at;
    const char *title;
    // Our cards and dialogs are laid out to their size, so that is their
    // minimum; GTK's print dialog lays itself out within its own.
    bool fixed_layout;
};

class TrainerWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.running()) << m_server.error();
        const char *t_lang = getenv("LANG");
        m_lang = t_lang != nullptr ? t_lang : "";
        m_had_lang = t_lang != nullptr;
        setenv("LANG", "de_DE.UTF-8", 1);
    }
    void TearDown() override
    {
        if (m_had_lang)
            setenv("LANG", m_lang.c_str(), 1);
        else
            unsetenv("LANG");
    }

private:
    testsupport::XvfbServer m_server{24, 1024, 768};
    std::string m_lang;
    bool m_had_lang = false;
};

TEST_F(TrainerWindows, EveryWindowHasAGermanTitleAndKeepsItsButtonsInView)
{
    const WindowCase t_cases[] = {
        {"the trainer", {0, 0}, "Kopfrechentrainer", true},
        // "Ergebnisse drucken" asks for the printer.
        {"the printer choice", trainer_desktop::kStartPrint, "Drucken", false},
    };
    for (const WindowCase &c : t_cases)
    {
        SCOPED_TRACE(c.what);
        TrainerRun t_trainer;
        std::string t_window = t_trainer.window;
        if (c.at.x != 0 && !t_window.empty())
        {
            // Drawn first, so the click meets the button.
            EXPECT_LT(AwaitStart(t_trainer.run(), t_trainer.window), kImageTolerance);
            t_trainer.click(c.at);
            t_window = AwaitWindow(t_trainer.run(), c.title);
            EXPECT_NE(t_window, t_trainer.window);
        }
        if (t_window.empty())
        {
            ADD_FAILURE() << "no window titled " << c.title;
            continue;
        }
        EXPECT_EQ(TitleOf(t_window), c.title);
        Size t_minimum = MinimumOf(t_window);
        Size t_size = SizeOf(t_window);
        EXPECT_GT(t_size.width, 0);
        if (c.fixed_layout)
        {
            EXPECT_EQ(t_minimum.width, t_size.width);
            EXPECT_EQ(t_minimum.height, t_size.height);
        }
        else
        {
            EXPECT_GT(t_minimum.width, 0);
            EXPECT_GT(t_minimum.height, 0);
            EXPECT_LE(t_minimum.width, t_size.width);
            EXPECT_LE(t_minimum.height, t_size.height);
        }
    }
}

}  // namespace
