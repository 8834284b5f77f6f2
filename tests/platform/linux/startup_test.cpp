// Start-up with a script file or a script-only stack, as a process: what it
// writes on standard error and whether it goes on. Driven by that output,
// within 30 seconds.

#include "tests/support/xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{

constexpr int kLimitSeconds = 30;

// A program beside the test executable, as a full path.
std::string ProgramPath(const char *name = "runvane")
{
    char t_self[PATH_MAX];
    ssize_t t_length = readlink("/proc/self/exe", t_self, sizeof t_self - 1);
    if (t_length <= 0)
        return "";
    std::string t_path(t_self, size_t(t_length));
    return t_path.substr(0, t_path.rfind('/')) + "/" + name;
}

class Script
{
public:
    explicit Script(const std::string &text)
    {
        char t_template[] = "/tmp/startup-script.XXXXXX";
        int t_fd = mkstemp(t_template);
        path = t_template;
        if (t_fd >= 0)
        {
            ssize_t t_written = write(t_fd, text.data(), text.size());
            (void)t_written;
            close(t_fd);
        }
    }
    ~Script() { unlink(path.c_str()); }
    std::string path;
};

// Runs the program headless on the file and reads its standard error until
// it ends, or until the stop text has been seen the given number of times
// (then the program must still be running, and is ended).
struct Outcome
{
    bool exited;
    int status;
    bool still_running;
    std::string error;
};

size_t CountOf(const std::string &text, const std::string &part)
{
    size_t t_count = 0;
    for (size_t i = text.find(part); i != std::string::npos; i = text.find(part, i + part.size()))
        t_count++;
    return t_count;
}

// With an empty option the program runs with the display DISPLAY names.
Outcome RunProgram(const std::string &option, const std::string &file, const std::string &stop = "", size_t stop_count = 0,
            std::string program = ProgramPath())
{
    std::string t_program = program;
    std::string t_option = option;
    std::string t_file = file;
    std::vector<char *> t_argv{t_program.data()};
    if (!t_option.empty())
        t_argv.push_back(t_option.data());
    if (!file.empty())
        t_argv.push_back(t_file.data());
    t_argv.push_back(nullptr);
    int t_pipe[2];
    if (pipe(t_pipe) != 0)
        return {false, -1, false, "pipe failed"};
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
    Outcome t_outcome{false, -1, false, ""};
    auto t_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kLimitSeconds);
    for (;;)
    {
        if (stop_count != 0 && CountOf(t_outcome.error, stop) >= stop_count)
        {
            int t_status = 0;
            t_outcome.still_running = waitpid(t_child, &t_status, WNOHANG) == 0;
            kill(t_child, SIGKILL);
            if (t_outcome.still_running)
                waitpid(t_child, &t_status, 0);
            break;
        }
        auto t_left = std::chrono::duration_cast<std::chrono::milliseconds>(t_deadline - std::chrono::steady_clock::now());
        if (t_left.count() <= 0)
        {
            kill(t_child, SIGKILL);
            int t_status = 0;
            waitpid(t_child, &t_status, 0);
            t_outcome.error += "<limit reached>";
            break;
        }
        pollfd t_poll{t_pipe[0], POLLIN, 0};
        if (poll(&t_poll, 1, int(t_left.count())) <= 0)
            continue;
        char t_buffer[4096];
        ssize_t t_read = read(t_pipe[0], t_buffer, sizeof t_buffer);
        if (t_read <= 0)
        {
            int t_status = 0;
            waitpid(t_child, &t_status, 0);
            t_outcome.exited = WIFEXITED(t_status);
            t_outcome.status = t_outcome.exited ? WEXITSTATUS(t_status) : -1;
            break;
        }
        t_outcome.error.append(t_buffer, size_t(t_read));
    }
    close(t_pipe[0]);
    return t_outcome;
}

Outcome RunHeadless(const std::string &file, const std::string &stop = "", size_t stop_count = 0,
                    std::string program = ProgramPath())
{
    return RunProgram("-ui", file, stop, stop_count, program);
}

// A script without handlers is no script to run: start-up fails.
TEST(Startup, ScriptWithoutHandlersFails)
{
    Script t_script("put 1 into x\n");
    Outcome t_outcome = RunHeadless(t_script.path);
    EXPECT_TRUE(t_outcome.exited);
    EXPECT_EQ(t_outcome.status, 255);
    EXPECT_EQ(t_outcome.error, ProgramPath() + ": Script has no handlers\nStartup error - failed to read stackfile\n");
}

TEST(Startup, ScriptThatDoesNotParseFails)
{
    Script t_script("on startUp\n  if\nend startUp\n");
    Outcome t_outcome = RunHeadless(t_script.path);
    EXPECT_TRUE(t_outcome.exited);
    EXPECT_EQ(t_outcome.status, 255);
    EXPECT_NE(t_outcome.error.find(": Script parsing error at line 2, column "), std::string::npos) << t_outcome.error;
    EXPECT_NE(t_outcome.error.find("Startup error - failed to read stackfile\n"), std::string::npos);
}

// A script that does not parse is never silent, with the desktop or
// without: a plain script file fails start-up, a script-only stack says so
// when "startUp" finds its script broken and start-up goes on.
TEST(Startup, ScriptThatDoesNotParseIsReportedWithTheDesktopToo)
{
    testsupport::XvfbServer t_server;
    ASSERT_TRUE(t_server.running()) << t_server.error();
    const char *t_handlers = "on startUp\n  if\nend startUp\n";
    for (const char *t_option : {"-ui", ""})
    {
        SCOPED_TRACE(t_option);
        Script t_plain(t_handlers);
        Outcome t_failed = RunProgram(t_option, t_plain.path);
        EXPECT_TRUE(t_failed.exited) << t_failed.error;
        EXPECT_EQ(t_failed.status, 255);
        EXPECT_NE(t_failed.error.find(": Script parsing error at line 2, column "), std::string::npos) << t_failed.error;
        EXPECT_NE(t_failed.error.find("Startup error - failed to read stackfile\n"), std::string::npos);

        Script t_stack("script \"app\"\n" + std::string(t_handlers));
        Outcome t_outcome = RunProgram(t_option, t_stack.path, "Script parsing error at line", 1);
        EXPECT_TRUE(t_outcome.still_running) << t_outcome.error;
        EXPECT_NE(t_outcome.error.find(ProgramPath() + ": Script parsing error at line 2, column "), std::string::npos)
            << t_outcome.error;
        EXPECT_EQ(t_outcome.error.find("Startup error"), std::string::npos) << t_outcome.error;
    }
}

// An uncaught error in "startUp" goes to standard error and start-up goes
// on: the stack opens ("openCard" fails the same way) and the program
// waits, for a plain script file and a script-only stack alike.
TEST(Startup, ErrorInStartUpIsReportedAndStartUpGoesOn)
{
    const char *t_handlers = "on startUp\n  nosuchcommand\nend startUp\n"
                             "on openCard\n  nosuchcommand\nend openCard\n";
    for (const std::string &t_text : {std::string(t_handlers), "script \"app\"\n" + std::string(t_handlers)})
    {
        Script t_script(t_text);
        Outcome t_outcome = RunHeadless(t_script.path, "Script execution error at line", 2);
        SCOPED_TRACE(t_text);
        EXPECT_TRUE(t_outcome.still_running) << t_outcome.error;
        EXPECT_NE(t_outcome.error.find("Script execution error at line 2, column"), std::string::npos)
            << t_outcome.error;
        EXPECT_EQ(t_outcome.error.find("Startup error"), std::string::npos);
    }
}

// The link with the word -1 reads its capsule from "<program>.dat" beside
// it: here a copy of the program in a folder of its own, with a capsule the
// project's tool made.
TEST(Startup, CapsuleBesideTheProgram)
{
    char t_template[] = "/tmp/startup-dat.XXXXXX";
    ASSERT_NE(mkdtemp(t_template), nullptr);
    std::string t_folder = t_template;
    std::string t_program = t_folder + "/app";
    std::filesystem::copy_file(ProgramPath("runvane-dat"), t_program);
    std::filesystem::permissions(t_program, std::filesystem::perms::owner_all);

    Outcome t_missing = RunHeadless("", "", 0, t_program);
    EXPECT_TRUE(t_missing.exited);
    EXPECT_EQ(t_missing.status, 255);
    EXPECT_NE(t_missing.error.find("tartup error"), std::string::npos) << t_missing.error;

    Script t_stack("script \"app\"\non startUp\n  nosuchcommand\nend startUp\n");
    std::string t_command = std::string(RUNVANE_CAPSULE_TOOL) + " -o " + t_program + ".dat --main-script " +
                            t_stack.path;
    ASSERT_EQ(system(t_command.c_str()), 0);
    Outcome t_outcome = RunHeadless("", "Script execution error at line", 1, t_program);
    EXPECT_TRUE(t_outcome.still_running) << t_outcome.error;
    EXPECT_EQ(t_outcome.error.find("Startup error"), std::string::npos) << t_outcome.error;
    std::filesystem::remove_all(t_folder);
}

}  // namespace
