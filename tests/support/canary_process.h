// A child process in a process group of its own that only waits to be
// killed: what a kill must not reach by accident.
#pragma once

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace testsupport
{

// The child's id once it runs in its own group; -1 when it could not start.
inline pid_t StartCanary()
{
    int t_ready[2];
    if (pipe(t_ready) != 0)
        return -1;
    pid_t t_canary = fork();
    if (t_canary == 0)
    {
        setpgid(0, 0);
        ssize_t t_ignored = write(t_ready[1], "r", 1);
        (void)t_ignored;
        for (;;)
            pause();
    }
    char t_byte;
    bool t_ready_read = t_canary > 0 && read(t_ready[0], &t_byte, 1) == 1;
    close(t_ready[0]);
    close(t_ready[1]);
    if (t_canary > 0 && !t_ready_read)
    {
        kill(t_canary, SIGKILL);
        return -1;
    }
    return t_canary;
}

}  // namespace testsupport
