// The deliverable, the trainer, on a private X server with a known seed: its
// windows found by their titles and clicked by xdotool.
#pragma once

#include "tests/support/desktop-run-support.h"
#include "tests/support/script-run-support.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace trainer_run
{

// The seed the tests start the deliverable with, for known tasks.
inline const char kSeed[] = "7";

inline std::string DeliverablePath()
{
    std::string t_program = script_run::ProgramPath();
    return t_program.substr(0, t_program.rfind('/')) + "/app/runvane";
}

// The id of the shown window with exactly this title, once there is one.
inline std::string AwaitWindow(desktop_run::DesktopRun &run, const std::string &title)
{
    std::string t_search = "xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1";
    std::string t_window = desktop_run::AwaitOutput(run, t_search, [](const std::string &out) { return !out.empty(); });
    if (!t_window.empty())
        t_window.pop_back();
    return t_window;
}

// "Start", the whole window scaled down to the reference's size.
inline double AwaitStart(desktop_run::DesktopRun &run, const std::string &window)
{
    return desktop_run::AwaitImage(run, window, "-resize 160x120!", "scripts/trainer/trainer-start.png");
}

// The deliverable with the known seed, its window found.
class TrainerRun
{
public:
    TrainerRun()
    {
        setenv("KOPFRECHEN_SEED", kSeed, 1);
        m_run = std::make_unique<desktop_run::DesktopRun>(DeliverablePath(), std::vector<std::string>{});
        unsetenv("KOPFRECHEN_SEED");
        window = AwaitWindow(*m_run, "Kopfrechentrainer");
    }
    desktop_run::DesktopRun &run() { return *m_run; }
    void click(int x, int y, const std::string &in_window)
    {
        script_run::CommandOutput("xdotool mousemove --window " + in_window + " " + std::to_string(x) + " " +
                                  std::to_string(y) + " click 1");
    }
    void click(int x, int y) { click(x, y, window); }

    std::string window;

private:
    std::unique_ptr<desktop_run::DesktopRun> m_run;
};

}  // namespace trainer_run
