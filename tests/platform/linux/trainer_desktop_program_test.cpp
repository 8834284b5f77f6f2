// The deliverable itself on a private X server: it opens the trainer from its
// capsule, shows "Start" under its own title, and "Beenden" ends it with
// status 0. What other programs (the X server, ImageMagick) see is looked at
// until it matches or the run's 30 seconds are up.

#include "tests/platform/linux/script-run-support.h"
#include "tests/support/piped-child.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using script_run::CommandOutput;

std::string DeliverablePath()
{
    std::string t_program = script_run::ProgramPath();
    return t_program.substr(0, t_program.rfind('/')) + "/app/runvane";
}

// The deliverable running with a known seed; killed when the object ends.
class DeliverableRun
{
public:
    DeliverableRun()
    {
        m_deadline = time(nullptr) + 30;
        setenv("KOPFRECHEN_SEED", "7", 1);
        m_pid = testsupport::StartWithPipedOutput({DeliverablePath()}, m_out);
        unsetenv("KOPFRECHEN_SEED");
    }
    ~DeliverableRun()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            int t_status;
            waitpid(m_pid, &t_status, 0);
        }
        if (m_out >= 0)
            close(m_out);
    }
    DeliverableRun(const DeliverableRun &) = delete;
    DeliverableRun &operator=(const DeliverableRun &) = delete;

    // The command's output once it satisfies the test, or its last when the
    // time is up first.
    std::string await(const std::string &command, const std::function<bool(const std::string &)> &test)
    {
        std::string t_output;
        do
            t_output = CommandOutput(command);
        while (!test(t_output) && time(nullptr) < m_deadline);
        return t_output;
    }

    // Whether the program ends by itself in time; its status.
    bool awaitExit(int &r_status)
    {
        while (m_out >= 0 && time(nullptr) < m_deadline)
        {
            pollfd t_poll{m_out, POLLIN, 0};
            if (poll(&t_poll, 1, int(m_deadline - time(nullptr)) * 1000) <= 0)
                return false;
            char t_buffer[256];
            if (read(m_out, t_buffer, sizeof t_buffer) <= 0)
            {
                close(m_out);
                m_out = -1;
            }
        }
        int t_status;
        if (m_out >= 0 || waitpid(m_pid, &t_status, 0) != m_pid || !WIFEXITED(t_status))
            return false;
        m_pid = -1;
        r_status = WEXITSTATUS(t_status);
        return true;
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    time_t m_deadline;
};

// ImageMagick's normalised root-mean-square difference, the number in
// brackets of "1234 (0.0188)"; 1 when it cannot say.
double Difference(const std::string &output)
{
    size_t t_open = output.find('(');
    return t_open == std::string::npos ? 1.0 : atof(output.c_str() + t_open + 1);
}

TEST(TrainerDesktop, OpensStartFromItsCapsuleAndEndsOnBeenden)
{
    testsupport::XvfbServer t_server{24, 1024, 768};
    ASSERT_TRUE(t_server.running()) << t_server.error();
    DeliverableRun t_run;
    std::string t_window = t_run.await("xdotool search --name '^Kopfrechentrainer$' 2>/dev/null | head -1",
                                       [](const std::string &out) { return !out.empty(); });
    ASSERT_FALSE(t_window.empty());
    t_window.pop_back();
    EXPECT_EQ(CommandOutput("xprop -id " + t_window + " WM_NAME"), "WM_NAME(STRING) = \"Kopfrechentrainer\"\n");

    // The card scaled down to the reference's size, against the reference.
    std::string t_reference = std::string(RUNVANE_SOURCE_DIR) + "/tests/platform/linux/trainer-start.png";
    std::string t_compare = "import -window " + t_window + " png:- 2>/dev/null | convert png:- -resize 160x120! png:- " +
                            "2>/dev/null | compare -metric RMSE png:- " + t_reference + " null: 2>&1";
    std::string t_difference =
        t_run.await(t_compare, [](const std::string &out) { return Difference(out) < 0.03; });
    EXPECT_LT(Difference(t_difference), 0.03) << t_difference;

    // "Beenden" sits at 330,270 to 585,320 of the card.
    CommandOutput("xdotool mousemove --window " + t_window + " 457 294 click 1");
    int t_status = -1;
    ASSERT_TRUE(t_run.awaitExit(t_status));
    EXPECT_EQ(t_status, 0);
}

}  // namespace
