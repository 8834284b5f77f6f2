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
using trainer_desktop::BoxOf;
using trainer_desktop::MinimumOf;
using trainer_desktop::Size;
using trainer_desktop::TitleOf;
using trainer_desktop::TrainerRun;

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
        Size t_size{BoxOf(t_window).width, BoxOf(t_window).height};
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
