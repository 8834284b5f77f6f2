// What the trainer's benchmarks share: where the build put the two programs
// and the trainer's stack file, the clock they measure with, and programs
// started with their output on a pipe, read line by line as they print.
#pragma once

#include "tests/support/piped-child.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace bench
{

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline std::string BuildFolder()
{
    std::string t_program = RUNVANE_PROGRAM;
    return t_program.substr(0, t_program.rfind('/'));
}

// The deliverable, which carries the trainer in its capsule.
inline std::string DeliverablePath()
{
    return BuildFolder() + "/app/runvane";
}

// The main stack the build makes from app/build-stack.kwxs.
inline std::string TrainerStackPath()
{
    return BuildFolder() + "/project/Kopfrechentrainer.kwx";
}

// A program running with its standard output on a pipe; killed when the
// object ends.
class PipedProgram
{
public:
    explicit PipedProgram(const std::vector<std::string> &arguments)
    {
        m_pid = testsupport::StartWithPipedOutput(arguments, m_out);
    }

    ~PipedProgram() { testsupport::EndPipedChild(m_pid, m_out); }

    PipedProgram(const PipedProgram &) = delete;
    PipedProgram &operator=(const PipedProgram &) = delete;

    bool started() const { return m_pid > 0; }

    // The next whole line, waiting at most until the deadline; false when
    // the program ends or the time is up first.
    bool nextLine(Clock::time_point deadline, std::string &r_line)
    {
        for (;;)
        {
            size_t t_end = m_text.find('\n');
            if (t_end != std::string::npos)
            {
                r_line = m_text.substr(0, t_end);
                m_text.erase(0, t_end + 1);
                return true;
            }
            auto t_left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd t_poll{m_out, POLLIN, 0};
            if (m_out < 0 || t_left <= 0 || poll(&t_poll, 1, int(t_left)) <= 0)
                return false;
            char t_buffer[512];
            ssize_t t_read = read(m_out, t_buffer, sizeof t_buffer);
            if (t_read <= 0)
                return false;
            m_text.append(t_buffer, size_t(t_read));
        }
    }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_text;
};

}  // namespace bench
