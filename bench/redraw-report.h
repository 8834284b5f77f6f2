// What the benchmarks that redraw stacks in real windows share: stack and
// script texts made from templates, and the report a redrawing program
// prints ("redraws <count> ms <milliseconds>").
#pragma once

#include "tests/support/piped-child.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench
{

// The text with every key replaced by the value.
inline std::string Substitute(std::string text, const std::string &key, const std::string &value)
{
    for (size_t t_at; (t_at = text.find(key)) != std::string::npos;)
        text.replace(t_at, key.size(), value);
    return text;
}

// Runs the program with the arguments and reads its report of count
// redraws: the milliseconds they took, or a negative number when it printed
// none within 60 seconds. The program is ended either way.
inline double RunRedrawReport(const std::vector<std::string> &arguments, int count)
{
    int t_out = -1;
    pid_t t_pid = testsupport::StartWithPipedOutput(arguments, t_out);
    if (t_pid < 0)
        return -1;
    std::string t_text;
    double t_ms = -1;
    for (;;)
    {
        pollfd t_poll{t_out, POLLIN, 0};
        if (poll(&t_poll, 1, 60000) <= 0)
            break;
        char t_buffer[256];
        ssize_t t_read = read(t_out, t_buffer, sizeof t_buffer);
        if (t_read <= 0)
            break;
        t_text.append(t_buffer, size_t(t_read));
        int t_count = 0;
        if (sscanf(t_text.c_str(), "redraws %d ms %lf", &t_count, &t_ms) == 2 && t_count == count)
            break;
        t_ms = -1;
    }
    close(t_out);
    kill(t_pid, SIGKILL);
    int t_status;
    waitpid(t_pid, &t_status, 0);
    return t_ms;
}

}  // namespace bench
