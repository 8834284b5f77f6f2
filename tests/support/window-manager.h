// A window manager (openbox) on a private X server, for tests of what a
// managed window goes through: frames, iconifying, stacking. Ready once it
// has run its start-up command, which prints a word on its output, so
// nothing waits by the clock; stopped with the object.
#pragma once

#include "tests/support/piped-child.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

class WindowManager
{
public:
    explicit WindowManager(const std::string &display)
    {
        // Kept open: the manager may write to its output until it stops.
        m_pid = StartWithPipedOutput(
            {"env", "DISPLAY=" + display, "openbox", "--sm-disable", "--startup", "echo window-manager-ready"}, m_out);
        if (m_pid < 0)
            return;
        time_t t_deadline = time(nullptr) + 30;
        std::string t_text;
        while (t_text.find("window-manager-ready") == std::string::npos)
        {
            time_t t_now = time(nullptr);
            pollfd t_poll{m_out, POLLIN, 0};
            if (t_now >= t_deadline || poll(&t_poll, 1, int(t_deadline - t_now) * 1000) <= 0)
                return;
            char t_buffer[256];
            ssize_t t_read = read(m_out, t_buffer, sizeof t_buffer);
            if (t_read <= 0)
                return;
            t_text.append(t_buffer, size_t(t_read));
        }
        m_ready = true;
    }

    ~WindowManager()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            int t_status;
            while (waitpid(m_pid, &t_status, 0) < 0 && errno == EINTR)
            {
            }
        }
        if (m_out >= 0)
            close(m_out);
    }

    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    bool m_ready = false;
};

}  // namespace testsupport
