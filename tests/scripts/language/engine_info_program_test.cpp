// The engine information functions in a headless run of the program: a
// script-only stack's "startUp" puts what it finds and quits. Driven by the
// program's standard output, within 30 seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

constexpr int kLimitSeconds = 30;

// Reads the link to the running test binary and swaps its file name for runvane, so /x/tests
// becomes /x/runvane: the program has to sit in the same directory as the tests. The result is
// empty when the link can't be read.
std::string ProgramPath()
{
    char t_self[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length.
    ssize_t t_length = readlink("/proc/self/exe", t_self, sizeof t_self - 1);
    if (t_length <= 0)
        return "";
    std::string t_path(t_self, size_t(t_length));
    return t_path.substr(0, t_path.rfind('/')) + "/runvane";
}

// Standard output of "runvane -ui <file>" until the program ends.
std::string RunHeadless(const std::string &file)
{
    std::string t_program = ProgramPath();
    std::string t_option = "-ui";
    std::string t_file = file;
    char *t_argv[] = {t_program.data(), t_option.data(), t_file.data(), nullptr};
    int t_pipe[2];
    if (pipe(t_pipe) != 0)
        return "<pipe failed>";
    pid_t t_child = fork();
    if (t_child == 0)
    {
        dup2(t_pipe[1], 1);
        close(t_pipe[0]);
        close(t_pipe[1]);
        execve(t_program.c_str(), t_argv, environ);
        // Reached only when execve fails; _exit leaves without running the exit handlers and
        // stream buffers the child copied from the test process.
        _exit(127);
    }
    // The parent has to drop its own write end, or read would never report end of file after the
    // child is gone.
    close(t_pipe[1]);
    std::string t_output;
    auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
    for (;;)
    {
        auto t_left =
            std::chrono::duration_cast<std::chrono::milliseconds>(t_deadline - std::chrono::steady_clock::now());
        if (t_left.count() <= 0)
        {
            // Killing the child lets waitpid return, and the added text makes the caller's
            // comparison fail while keeping the output so far.
            kill(t_child, SIGKILL);
            t_output += "<limit reached>";
            break;
        }
        pollfd t_poll{t_pipe[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, and each wait gets
        // just the time that remains.
        if (poll(&t_poll, 1, int(t_left.count())) <= 0)
            continue;
        char t_buffer[4096];
        ssize_t t_read = read(t_pipe[0], t_buffer, sizeof t_buffer);
        if (t_read <= 0)
            break;
        t_output.append(t_buffer, size_t(t_read));
    }
    int t_status = 0;
    waitpid(t_child, &t_status, 0);
    close(t_pipe[0]);
    return t_output;
}

TEST(EngineInfoProgram, ParamsEngineValuesAndCommandArgumentZero)
{
    char t_path[] = "/tmp/engine-info.XXXXXX";
    int t_fd = mkstemp(t_path);
    ASSERT_GE(t_fd, 0);
    const std::string t_script = "script \"app\"\n"
                                 "on startUp\n"
                                 "  foo\n"
                                 "  foo 1, \"a\"\n"
                                 "  put the environment & \"/\" & the version & \"/\" & the buildNumber & \"/\" & "
                                 "the platform\n"
                                 "  try\n    get commandArguments(0)\n  catch e\n"
                                 "    put \"caught \" & item 1 of line 1 of e\n  end try\n"
                                 "  quit\n"
                                 "end startUp\n"
                                 "on foo\n  put \"[\" & the params & \"]\"\nend foo\n";
    ASSERT_EQ(write(t_fd, t_script.data(), t_script.size()), ssize_t(t_script.size()));
    close(t_fd);
    std::string t_output = RunHeadless(t_path);
    unlink(t_path);
    // The params gives the message name, a space and the quoted parameters, so a bare foo keeps
    // its trailing space and the number 1 comes back as "1".
    EXPECT_EQ(t_output, "[foo ]\n[foo \"1\",\"a\"]\ncommand line/8.1.0/1/Linux\ncaught 862\n");
}

}  // namespace
