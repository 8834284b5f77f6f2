// Running the program on whole scripts: `runvane -ui <file>` with a
// command-line script or a script-only stack, what it prints on standard
// output and standard error, and its exit status. A script whose "startUp"
// ends in an error leaves the program waiting: the run ends once the expected
// error line has been printed. Every run is killed after 30 seconds.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace script_run
{

inline std::string ProgramPath()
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
    // The exit status; -1 when the run was ended from here.
    int status = -1;
    std::string out;
    std::string error;
    bool timed_out = false;
};

// Runs the program (or another build of it) on the text written to a file
// in `folder`, which the caller owns. With `until`, the run is ended once
// standard error holds that text.
inline Outcome RunScriptIn(const std::string &folder, const std::string &text, const char *until = nullptr,
                           const char *file_name = "script.kwxs",
                           const std::vector<std::string> &options = {"-ui"}, const std::string &program = "")
{
    Outcome t_outcome;
    std::string t_file = folder + "/" + file_name;
    FILE *t_stream = fopen(t_file.c_str(), "w");
    if (t_stream == nullptr)
        return t_outcome;
    fwrite(text.data(), 1, text.size(), t_stream);
    fclose(t_stream);

    std::string t_program = program.empty() ? ProgramPath() : program;
    std::vector<std::string> t_options = options;
    std::vector<char *> t_argv = {t_program.data()};
    for (std::string &t_option : t_options)
        t_argv.push_back(t_option.data());
    t_argv.push_back(t_file.data());
    t_argv.push_back(nullptr);
    int t_out[2], t_err[2];
    if (pipe(t_out) != 0 || pipe(t_err) != 0)
        return t_outcome;
    pid_t t_child = fork();
    if (t_child == 0)
    {
        dup2(t_out[1], 1);
        dup2(t_err[1], 2);
        close(t_out[0]);
        close(t_out[1]);
        close(t_err[0]);
        close(t_err[1]);
        execve(t_program.c_str(), t_argv.data(), environ);
        _exit(127);
    }
    close(t_out[1]);
    close(t_err[1]);
    time_t t_deadline = time(nullptr) + 30;
    bool t_out_open = true, t_err_open = true, t_ended_here = false;
    while (t_out_open || t_err_open)
    {
        if (until != nullptr && t_outcome.error.find(until) != std::string::npos)
        {
            kill(t_child, SIGKILL);
            t_ended_here = true;
            break;
        }
        if (time(nullptr) >= t_deadline)
        {
            kill(t_child, SIGKILL);
            t_outcome.timed_out = true;
            t_ended_here = true;
            break;
        }
        pollfd t_fds[2] = {{t_out_open ? t_out[0] : -1, POLLIN, 0}, {t_err_open ? t_err[0] : -1, POLLIN, 0}};
        if (poll(t_fds, 2, 1000) < 0)
            break;
        char t_buffer[4096];
        for (int i = 0; i < 2; i++)
        {
            if ((t_fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            ssize_t t_read = read(i == 0 ? t_out[0] : t_err[0], t_buffer, sizeof t_buffer);
            if (t_read <= 0)
                (i == 0 ? t_out_open : t_err_open) = false;
            else
                (i == 0 ? t_outcome.out : t_outcome.error).append(t_buffer, size_t(t_read));
        }
    }
    close(t_out[0]);
    close(t_err[0]);
    int t_wait_status = 0;
    waitpid(t_child, &t_wait_status, 0);
    if (!t_ended_here && WIFEXITED(t_wait_status))
        t_outcome.status = WEXITSTATUS(t_wait_status);
    unlink(t_file.c_str());
    return t_outcome;
}

// What a shell command prints on standard output; empty when it fails.
inline std::string CommandOutput(const std::string &command)
{
    std::string t_text;
    FILE *t_pipe = popen(command.c_str(), "r");
    if (t_pipe == nullptr)
        return t_text;
    char t_buffer[4096];
    size_t t_count;
    while ((t_count = fread(t_buffer, 1, sizeof t_buffer, t_pipe)) > 0)
        t_text.append(t_buffer, t_count);
    pclose(t_pipe);
    return t_text;
}

// A fresh folder, removed with what is left in it when the object ends.
struct ScratchFolder
{
    std::string path;
    ScratchFolder()
    {
        char t_template[] = "/tmp/runvane-script-XXXXXX";
        if (mkdtemp(t_template) != nullptr)
            path = t_template;
    }
    ~ScratchFolder()
    {
        if (!path.empty())
            std::filesystem::remove_all(path);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
};

// Runs the program on the text in a folder of its own.
inline Outcome RunScript(const std::string &text, const char *until = nullptr, const char *file_name = "script.kwxs")
{
    ScratchFolder t_folder;
    if (t_folder.path.empty())
        return Outcome();
    return RunScriptIn(t_folder.path, text, until, file_name);
}

// A script expression for text of several lines: quoted lines joined with
// return, in parentheses.
inline std::string LinesExpression(const std::string &text)
{
    std::string t_expression = "(\"";
    for (char c : text)
    {
        if (c == '\n')
            t_expression += "\" & return & \"";
        else
            t_expression += c;
    }
    return t_expression + "\")";
}

inline std::string StartUp(const std::string &body, const std::string &handlers = "")
{
    return "on startUp\n" + body + "end startUp\n" + handlers;
}

// A run that printed exactly `out`, nothing on standard error, and quit 0.
inline void ExpectCleanRun(const Outcome &outcome, const std::string &out)
{
    EXPECT_EQ(outcome.out, out);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.status, 0);
}

// A script function: the error codes of a caught error, one per line of it,
// separated by spaces.
inline const char *const kCodesOfFunction = "function codesOf e\n"
                                            "  repeat for each line l in e\n"
                                            "    put item 1 of l & \" \" after r\n"
                                            "  end repeat\n"
                                            "  return word 1 to -1 of r\n"
                                            "end codesOf\n";

struct CleanCase
{
    const char *what;
    const char *body;
    const char *out;
};

// Each body runs as the start-up handler, beside codesOf, then quits 0: a
// clean run that prints `out`.
inline void RunCleanCases(const CleanCase *cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        SCOPED_TRACE(cases[i].what);
        Outcome t_outcome = RunScript(StartUp(std::string(cases[i].body) + "  quit 0\n", kCodesOfFunction));
        EXPECT_FALSE(t_outcome.timed_out);
        ExpectCleanRun(t_outcome, cases[i].out);
    }
}

}  // namespace script_run
