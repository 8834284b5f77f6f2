// Whole-program benchmarks: a process run to its end with its output sent
// nowhere.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench
{

// The first word is the program, looked up on PATH when it has no "/". Its
// standard input is empty and its standard error goes nowhere, its standard
// output too unless keep_output. Returns the exit status, -1 when it could
// not be run or did not exit.
inline int RunQuietly(const std::vector<std::string> &words, bool keep_output = true)
{
    std::vector<char *> t_arguments;
    for (const std::string &t_word : words)
        t_arguments.push_back(const_cast<char *>(t_word.c_str()));
    t_arguments.push_back(nullptr);
    posix_spawn_file_actions_t t_actions;
    posix_spawn_file_actions_init(&t_actions);
    posix_spawn_file_actions_addopen(&t_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!keep_output)
        posix_spawn_file_actions_addopen(&t_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&t_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t t_pid;
    int t_error = posix_spawnp(&t_pid, words[0].c_str(), &t_actions, nullptr, t_arguments.data(), environ);
    posix_spawn_file_actions_destroy(&t_actions);
    if (t_error != 0)
        return -1;
    int t_status = 0;
    if (waitpid(t_pid, &t_status, 0) != t_pid || !WIFEXITED(t_status))
        return -1;
    return WEXITSTATUS(t_status);
}

}  // namespace bench
