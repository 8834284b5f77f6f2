// The program as a process: its command line, its start-up failures and what
// it writes on standard error.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace
{

// The program beside the test executable, as a full path.
std::string ProgramPath()
{
    char t_self[PATH_MAX];
    ssize_t t_length = readlink("/proc/self/exe", t_self, sizeof t_self - 1);
    if (t_length <= 0)
        return "";
    std::string t_path(t_self, size_t(t_length));
    return t_path.substr(0, t_path.rfind('/')) + "/runvane";
}

struct Outcome
{
    int status;
    std::string error;
};

Outcome RunProgram(const std::vector<std::string> &args)
{
    std::string t_program = ProgramPath();
    std::vector<char *> t_argv;
    t_argv.push_back(t_program.data());
    std::vector<std::string> t_args = args;
    for (std::string &t_arg : t_args)
        t_argv.push_back(t_arg.data());
    t_argv.push_back(nullptr);

    int t_pipe[2];
    if (pipe(t_pipe) != 0)
        return {-1, "pipe failed"};
    pid_t t_child = fork();
    if (t_child == 0)
    {
        dup2(t_pipe[1], 2);
        close(t_pipe[0]);
        close(t_pipe[1]);
        execve(t_program.c_str(), t_argv.data(), environ);
        _exit(127);
    }
    close(t_pipe[1]);
    std::string t_error;
    char t_buffer[4096];
    ssize_t t_read;
    while ((t_read = read(t_pipe[0], t_buffer, sizeof t_buffer)) > 0)
        t_error.append(t_buffer, size_t(t_read));
    close(t_pipe[0]);
    int t_wait_status = 0;
    waitpid(t_child, &t_wait_status, 0);
    return {WIFEXITED(t_wait_status) ? WEXITSTATUS(t_wait_status) : -1, t_error};
}

TEST(Program, BadOptionsEndStartUp)
{
    const std::string t_path = ProgramPath();
    const std::string t_unknown = "Fatal: unknown startup error\n";
    const struct
    {
        std::vector<std::string> args;
        const char *line;
    } t_cases[] = {
        {{"-d"}, ": bad display name\n"},
        {{"-display", "-x"}, ": bad display name\n"},
        {{"-u", "-v", "abc"}, ": bad visual id\n"},
        {{"-visualid"}, ": bad visual id\n"},
        {{"-u", "-g"}, ": bad geometry\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.args.back());
        Outcome t_outcome = RunProgram(t_case.args);
        EXPECT_EQ(t_outcome.status, 255);
        EXPECT_EQ(t_outcome.error, t_path + t_case.line + t_unknown);
    }
}

// Each of these ends with exactly one line: nothing leaks, nothing else is
// reported.
TEST(Program, StartUpWithoutApplication)
{
    const struct
    {
        std::vector<std::string> args;
        const char *error;
    } t_cases[] = {
        {{"-u"}, "Startup error - no stackfile to run\n"},
        {{"-ui", "-g", "100x100", "-v", "7"}, "Startup error - no stackfile to run\n"},
        {{"-u", "app.kwx"}, "Startup error - failed to read stackfile\n"},
    };
    for (const auto &t_case : t_cases)
    {
        SCOPED_TRACE(t_case.args.back());
        Outcome t_outcome = RunProgram(t_case.args);
        EXPECT_EQ(t_outcome.status, 255);
        EXPECT_EQ(t_outcome.error, t_case.error);
    }
}

}  // namespace
