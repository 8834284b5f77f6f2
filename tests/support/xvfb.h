// A private X server for desktop tests: Xvfb on the first free display, which
// it names itself through -displayfd once it accepts connections, so nothing
// waits by the clock. While the server lives DISPLAY names it; the destructor
// stops the server and puts DISPLAY back.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace testsupport
{

class XvfbServer
{
public:
    // Starts the server with one screen of the given size and depth; running()
    // tells whether it came up, error() why not.
    explicit XvfbServer(int depth = 24, int width = 1024, int height = 768)
    {
        const char *t_previous = std::getenv("DISPLAY");
        m_had_display = t_previous != nullptr;
        if (m_had_display)
            m_previous_display = t_previous;
        start(depth, width, height);
    }

    ~XvfbServer()
    {
        if (m_pid <= 0)
            return;
        stop();
        if (m_had_display)
            setenv("DISPLAY", m_previous_display.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool running() const { return !m_display.empty(); }
    // ":N", the display the server answers on.
    const std::string &display() const { return m_display; }
    pid_t pid() const { return m_pid; }
    const std::string &error() const { return m_error; }

private:
    // How long the server may take to come up before the test gives up on it.
    static constexpr int kStartLimitMs = 30000;
    // How long it may take to go after being told; then it is killed.
    static constexpr int kStopLimitMs = 5000;

    // A terminate that arrives before the server's loop first waits is only
    // seen when that wait ends (minutes later), so it is told again until it
    // goes.
    void stop()
    {
        for (int t_waited = 0; t_waited < kStopLimitMs; t_waited += 50)
        {
            kill(m_pid, SIGTERM);
            if (reaped(WNOHANG))
                return;
            struct timespec t_pause = {0, 50 * 1000 * 1000};
            nanosleep(&t_pause, nullptr);
        }
        kill(m_pid, SIGKILL);
        reaped(0);
    }

    bool reaped(int options)
    {
        int t_status;
        pid_t t_done;
        while ((t_done = waitpid(m_pid, &t_status, options)) < 0 && errno == EINTR)
        {
        }
        return t_done != 0;
    }

    void start(int depth, int width, int height)
    {
        int t_pipe[2];
        if (pipe2(t_pipe, O_CLOEXEC) != 0)
        {
            m_error = "no pipe";
            return;
        }
        std::string t_screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
        // The child's end stays open across exec under a fixed number.
        const int kChildFd = 3;
        pid_t t_pid = fork();
        if (t_pid == 0)
        {
            if (dup2(t_pipe[1], kChildFd) < 0)
                _exit(127);
            int t_null = open("/dev/null", O_WRONLY);
            if (t_null >= 0)
            {
                dup2(t_null, STDOUT_FILENO);
                dup2(t_null, STDERR_FILENO);
            }
            // Its own process group: a terminal's interrupt meant for the
            // tests does not take the server down under them.
            setpgid(0, 0);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", t_screen.c_str(), "-nolisten", "tcp",
                   "-noreset", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(t_pipe[1]);
        if (t_pid < 0)
        {
            close(t_pipe[0]);
            m_error = "no fork";
            return;
        }
        m_pid = t_pid;

        // The server writes its display number and a line end when it is ready;
        // it closes the pipe without a word when it fails.
        std::string t_number;
        bool t_complete = false;
        while (!t_complete)
        {
            pollfd t_poll = {t_pipe[0], POLLIN, 0};
            int t_ready = poll(&t_poll, 1, kStartLimitMs);
            if (t_ready < 0 && errno == EINTR)
                continue;
            if (t_ready <= 0)
            {
                m_error = "Xvfb did not come up in time";
                break;
            }
            char t_buffer[32];
            ssize_t t_count = read(t_pipe[0], t_buffer, sizeof t_buffer);
            if (t_count < 0 && errno == EINTR)
                continue;
            if (t_count <= 0)
            {
                m_error = "Xvfb ended before naming its display (is it installed?)";
                break;
            }
            for (ssize_t i = 0; i < t_count && !t_complete; i++)
            {
                if (t_buffer[i] == '\n')
                    t_complete = true;
                else
                    t_number += t_buffer[i];
            }
        }
        close(t_pipe[0]);
        if (!t_complete || t_number.empty())
            return;
        m_display = ":" + t_number;
        setenv("DISPLAY", m_display.c_str(), 1);
    }

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
    bool m_had_display = false;
    std::string m_previous_display;
};

}  // namespace testsupport
