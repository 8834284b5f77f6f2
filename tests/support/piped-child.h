// Starts a program with its standard output on a pipe the caller reads, for
// tests that wait on what another process prints.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testsupport
{

// The child's id (negative when it could not start) and the reading end of
// its output in r_out (-1 then). The program is looked up on PATH.
inline pid_t StartWithPipedOutput(std::vector<std::string> arguments, int &r_out)
{
    r_out = -1;
    std::vector<char *> t_argv;
    for (std::string &t_argument : arguments)
        t_argv.push_back(t_argument.data());
    t_argv.push_back(nullptr);
    int t_out[2];
    if (t_argv.size() < 2 || pipe(t_out) != 0)
        return -1;
    pid_t t_pid = fork();
    if (t_pid == 0)
    {
        dup2(t_out[1], 1);
        close(t_out[0]);
        close(t_out[1]);
        execvp(t_argv[0], t_argv.data());
        _exit(127);
    }
    close(t_out[1]);
    if (t_pid < 0)
        close(t_out[0]);
    else
        r_out = t_out[0];
    return t_pid;
}

// Kills and reaps the child when it was started, and closes its output when
// open; both are marked gone.
inline void EndPipedChild(pid_t &x_pid, int &x_out)
{
    if (x_pid > 0)
    {
        kill(x_pid, SIGKILL);
        int t_status;
        waitpid(x_pid, &t_status, 0);
    }
    if (x_out >= 0)
        close(x_out);
    x_pid = -1;
    x_out = -1;
}

}  // namespace testsupport
