// Whole-program runs on a stack file with the desktop: a stack made and
// saved by a -u run, then the program started on it without -u, read line
// by line as it prints. Every wait ends 30 seconds after the start.
#pragma once

#include "tests/support/piped-child.h"
#include "tests/support/script-run-support.h"
#include "tests/support/stack-scripts.h"
#include "tests/support/xvfb.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace desktop_run
{

using stack_scripts::ScriptExpression;

// Makes and saves a stack with a -u run: `setup` are statements about
// stack "Quiz" (made already), `script` becomes its script. Answers the
// file's path.
inline std::string MakeStack(const std::string &folder, const std::string &setup, const std::string &script)
{
    std::string t_path = folder + "/quiz.kwx";
    std::string t_maker = stack_scripts::StackMaker(t_path, setup, script);
    script_run::Outcome t_outcome = script_run::RunScriptIn(folder, t_maker, nullptr, "maker.kwxs");
    // Quitting closes the new stack: its own handlers may speak after.
    EXPECT_EQ(t_outcome.out.substr(0, 6), "saved\n") << t_outcome.error;
    return t_path;
}

// The program running on a stack file with the desktop; killed when the
// object ends. Every wait ends 30 seconds after the start at the latest.
class DesktopRun
{
public:
    explicit DesktopRun(const std::string &stack_file)
    {
        m_deadline = time(nullptr) + 30;
        m_pid = testsupport::StartWithPipedOutput({script_run::ProgramPath(), stack_file}, m_out);
    }

    // Another program, with its arguments.
    DesktopRun(const std::string &program, std::vector<std::string> arguments)
    {
        m_deadline = time(nullptr) + 30;
        arguments.insert(arguments.begin(), program);
        m_pid = testsupport::StartWithPipedOutput(arguments, m_out);
    }

    ~DesktopRun() { testsupport::EndPipedChild(m_pid, m_out); }

    DesktopRun(const DesktopRun &) = delete;
    DesktopRun &operator=(const DesktopRun &) = delete;

    // The rest of the first line printed that starts with the prefix; none
    // when the program ends or the time is up first.
    std::optional<std::string> awaitLine(const std::string &prefix)
    {
        for (;;)
        {
            size_t t_end;
            while ((t_end = m_text.find('\n')) != std::string::npos)
            {
                std::string t_line = m_text.substr(0, t_end);
                m_text.erase(0, t_end + 1);
                m_lines.push_back(t_line);
                if (t_line.compare(0, prefix.size(), prefix) == 0)
                    return t_line.substr(prefix.size());
            }
            if (!readMore())
                return std::nullopt;
        }
    }

    // As awaitLine, giving up after the seconds (or the run's time) are up.
    std::optional<std::string> awaitLineWithin(const std::string &prefix, int seconds)
    {
        const time_t t_saved = m_deadline;
        m_deadline = std::min(t_saved, time(nullptr) + seconds);
        std::optional<std::string> t_line = awaitLine(prefix);
        m_deadline = t_saved;
        return t_line;
    }

    // Whether the program ends by itself before the time is up; its status.
    bool awaitExit(int &r_status)
    {
        while (readMore())
        {
        }
        if (time(nullptr) >= m_deadline)
            return false;
        int t_status;
        if (waitpid(m_pid, &t_status, 0) != m_pid || !WIFEXITED(t_status))
            return false;
        m_pid = -1;
        r_status = WEXITSTATUS(t_status);
        return true;
    }

    bool timeLeft() const { return time(nullptr) < m_deadline; }
    pid_t pid() const { return m_pid; }
    const std::vector<std::string> &lines() const { return m_lines; }

private:
    bool readMore()
    {
        if (m_out < 0)
            return false;
        time_t t_now = time(nullptr);
        if (t_now >= m_deadline)
            return false;
        pollfd t_poll{m_out, POLLIN, 0};
        if (poll(&t_poll, 1, int(m_deadline - t_now) * 1000) <= 0)
            return false;
        char t_buffer[1024];
        ssize_t t_read = read(m_out, t_buffer, sizeof t_buffer);
        if (t_read <= 0)
        {
            close(m_out);
            m_out = -1;
            return false;
        }
        m_text.append(t_buffer, size_t(t_read));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    time_t m_deadline;
    std::string m_text;
    std::vector<std::string> m_lines;
};

using stack_scripts::kAnnounce;
using stack_scripts::kAnnounceLine;
// A handler that tells the test where the pointer first moved to, in card
// coordinates: "moved x,y".
inline const char kFirstMoveHandler[] = "on mouseMove x, y\n"
                                        "  global gMoved\n"
                                        "  if gMoved is empty then\n"
                                        "    put true into gMoved\n"
                                        "    write \"moved \" & x & \",\" & y & return to stdout\n"
                                        "  end if\n"
                                        "end mouseMove\n";

// The command's output once it satisfies the test, or its last when the
// run's time is up first: for what other programs (the X server, the window
// manager) do in their own time.
template <typename Test>
std::string AwaitOutput(DesktopRun &run, const std::string &command, Test test)
{
    std::string t_output;
    do
        t_output = script_run::CommandOutput(command);
    while (!test(t_output) && run.timeLeft());
    return t_output;
}

// The colour of a window pixel as ImageMagick names it; the window is
// painted once the program has handled its exposure, so this looks until
// it sees `wanted` or the run's time is up.
inline std::string PixelOf(DesktopRun &run, const std::string &display, const std::string &window, int x, int y,
                           const std::string &wanted)
{
    std::string t_command = "import -display " + display + " -window " + window +
                            " png:- 2>/dev/null | convert png:- -format '%[pixel:p{" + std::to_string(x) + "," +
                            std::to_string(y) + "}]' info: 2>/dev/null";
    return AwaitOutput(run, t_command, [&wanted](const std::string &pixel) { return pixel == wanted; });
}

// ImageMagick's normalised root-mean-square difference, the number in
// brackets of "1234 (0.0188)"; 1 when it cannot say.
inline double ImageDifference(const std::string &output)
{
    size_t t_open = output.find('(');
    return t_open == std::string::npos ? 1.0 : atof(output.c_str() + t_open + 1);
}

// A picture committed beside the tests, named from tests/.
inline std::string ReferenceImage(const std::string &name)
{
    return std::string(RUNVANE_SOURCE_DIR) + "/tests/" + name;
}

constexpr double kImageTolerance = 0.03;

// The window's picture, changed by ImageMagick's `operations`, against a
// reference, looked at until it is within the tolerance or the time is up:
// the last difference.
inline double AwaitImage(DesktopRun &run, const std::string &window, const std::string &operations,
                         const std::string &reference)
{
    std::string t_compare = "import -window " + window + " png:- 2>/dev/null | convert png:- " + operations +
                            " png:- 2>/dev/null | compare -metric RMSE png:- " + ReferenceImage(reference) +
                            " null: 2>&1";
    return ImageDifference(
        AwaitOutput(run, t_compare, [](const std::string &out) { return ImageDifference(out) < kImageTolerance; }));
}

// The part at x,y of width x height.
inline double AwaitCrop(DesktopRun &run, const std::string &window, int x, int y, int width, int height,
                        const std::string &reference)
{
    return AwaitImage(run, window,
                      "-crop " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" +
                          std::to_string(y) + " +repage",
                      reference);
}

// A test with its own X server and scratch folder, driving input with
// xdotool on that server.
class ProgramTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_server.running()) << m_server.error(); }
    void xdotool(const std::string &arguments)
    {
        (void)script_run::CommandOutput("DISPLAY=" + m_server.display() + " xdotool " + arguments + " 2>&1");
    }

    // Input sent to the program, and what it must then print: the rest of
    // the line that starts with the prefix. Empty input sends nothing.
    struct InputStep
    {
        const char *input;
        const char *prefix;
        const char *rest;
    };
    // Each step once the program has printed what the one before caused.
    template <size_t kCount> void play(DesktopRun &run, const InputStep (&steps)[kCount])
    {
        for (const InputStep &t_step : steps)
        {
            if (*t_step.input != '\0')
                xdotool(t_step.input);
            EXPECT_EQ(run.awaitLine(t_step.prefix), t_step.rest) << t_step.input;
        }
    }

    testsupport::XvfbServer m_server{24, 1024, 768};
    script_run::ScratchFolder m_folder;
};

}  // namespace desktop_run
